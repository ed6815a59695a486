#include "data/LightZoneNames.h"

#include "model/ProductTable.h"
#include "store/TextTable.h"

namespace LightZoneNames {

namespace {

struct ZoneCaptions
{
    LightZones zones;
    int first;
    int second;
};
const ZoneCaptions kZoneCaptions[] = {
    {LightZones::MainOnly, TextTable::TextLightZoneWheel, TextTable::TextLightZoneLogo},
    {LightZones::WheelAndLogo, TextTable::TextLightZoneWheel, TextTable::TextLightZoneLogo},
    {LightZones::LogoAndStrip, TextTable::TextLightZoneLogoFirst, TextTable::TextLightZoneStrip},
    {LightZones::WheelAndStrip, TextTable::TextLightZoneWheel, TextTable::TextLightZoneStrip},
};

QString shortWord(int text)
{
    switch (text) {
    case TextTable::TextLightZoneWheel:
        return QStringLiteral("wheel");
    case TextTable::TextLightZoneStrip:
        return QStringLiteral("strip");
    default:
        return QStringLiteral("logo");
    }
}

} // namespace

int caption(int mouseType, bool firstGroup)
{
    const LightZones zones = Products::lightZones(mouseType);
    for (const ZoneCaptions &z : kZoneCaptions)
        if (z.zones == zones)
            return firstGroup ? z.first : z.second;
    return firstGroup ? TextTable::TextLightZoneWheel : TextTable::TextLightZoneLogo;
}

QStringList words(int mouseType, bool firstGroup)
{
    QStringList taken{shortWord(caption(mouseType, firstGroup))};
    const QString older = firstGroup ? QStringLiteral("wheel") : QStringLiteral("main");
    if (!taken.contains(older))
        taken << older;
    return taken;
}

} // namespace LightZoneNames
