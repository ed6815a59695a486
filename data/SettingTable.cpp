#include "data/SettingTable.h"

#include "device/ScreenSettings.h"
#include "device/USBDriverManger.h"
#include "model/CpiTables.h"
#include "model/ProductTable.h"
#include "store/TextTable.h"

#include <algorithm>

namespace SettingTable {

namespace {

// A choice whose caption is its word and unit ("1000Hz").
constexpr int kNoCaption = -1;

bool everyModel(int mouseType) { return Products::byType(mouseType) != nullptr; }

bool readRate(USBDriverManger &m, int bank, int *value)
{
    DWORD index = 0;
    if (!m.GetReportRate(&index, bank))
        return false;
    *value = int(index);
    return true;
}

bool writeRate(USBDriverManger &m, int bank, int value) { return m.SetReportRate(value, bank); }

// The screen's settings come with the profile read at open and are kept in
// step by every write, so reading them asks the manager, not the mouse.
bool readScreen(USBDriverManger &m, int, int *value)
{
    *value = m.GetOLEDScreenParameter();
    return true;
}

bool writeScreen(USBDriverManger &m, int, int value) { return m.SetOLEDScreenParameter(value); }

bool readScreenBrightness(USBDriverManger &m, int, int *value)
{
    *value = m.GetOLEDScreenLightIntensity();
    return true;
}

bool writeScreenBrightness(USBDriverManger &m, int, int value) { return m.SetOLEDScreenLightIntensity(value); }

} // namespace

const QVector<Setting> &all()
{
    static const QVector<Setting> table = {
        {"rate", "Report rate", "Hz", "how often the mouse reports, in reports per second", Kind::Choice,
         TextTable::TextMainReportRate,
         {{0, "125", kNoCaption}, {1, "250", kNoCaption}, {2, "500", kNoCaption}, {3, "1000", kNoCaption}}, 0, 0,
         everyModel, readRate, writeRate},
        {"screen", "Screen", "", "what the mouse's screen shows: the CPI level, your APM, the stored picture, or nothing",
         Kind::Choice, TextTable::TextDrawScreenShows,
         {{1, "cpi", TextTable::TextDrawShowCpi},
          {2, "apm", TextTable::TextDrawShowApm},
          {8, "picture", TextTable::TextMainScreenButton},
          {3, "off", TextTable::TextDrawScreenOff}},
         0, 0, CpiTables::hasScreenButton, readScreen, writeScreen},
        {"screen-brightness", "Screen brightness", "%", "how bright the mouse's screen is", Kind::Range,
         TextTable::TextDrawBrightness, {}, ScreenSettings::kMinIntensity, ScreenSettings::kMaxIntensity,
         CpiTables::hasScreenButton, readScreenBrightness, writeScreenBrightness},
    };
    return table;
}

const Setting *find(const QString &id)
{
    for (const Setting &s : all())
        if (id == QLatin1String(s.id))
            return &s;
    return nullptr;
}

QVector<const Setting *> takenBy(int mouseType)
{
    QVector<const Setting *> taken;
    for (const Setting &s : all())
        if (s.takes(mouseType))
            taken << &s;
    return taken;
}

bool accepts(const Setting &setting, int value)
{
    if (setting.kind == Kind::Range)
        return value >= setting.minimum && value <= setting.maximum;
    return std::any_of(setting.choices.cbegin(), setting.choices.cend(),
                       [value](const Choice &c) { return c.value == value; });
}

bool parse(const Setting &setting, const QString &word, int *value)
{
    if (setting.kind == Kind::Range) {
        bool ok = false;
        const int v = word.toInt(&ok);
        if (!ok || !accepts(setting, v))
            return false;
        *value = v;
        return true;
    }
    for (const Choice &c : setting.choices) {
        if (word.compare(QLatin1String(c.word), Qt::CaseInsensitive) == 0) {
            *value = c.value;
            return true;
        }
    }
    return false;
}

QString word(const Setting &setting, int value)
{
    for (const Choice &c : setting.choices)
        if (c.value == value)
            return QLatin1String(c.word);
    return QString::number(value);
}

QString valuesText(const Setting &setting)
{
    if (setting.kind == Kind::Range)
        return QStringLiteral("%1 to %2").arg(setting.minimum).arg(setting.maximum);
    QStringList words;
    for (const Choice &c : setting.choices)
        words << QLatin1String(c.word);
    const QString last = words.takeLast();
    return words.isEmpty() ? last : words.join(QStringLiteral(", ")) + QStringLiteral(" or ") + last;
}

QStringList ids()
{
    QStringList words;
    for (const Setting &s : all())
        words << QLatin1String(s.id);
    return words;
}

} // namespace SettingTable
