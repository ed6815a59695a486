#include "cli/CtlFormat.h"

#include "data/SettingTable.h"

#include "data/ButtonFunctions.h"
#include "data/LightZoneNames.h"
#include "data/MouseButtonLayout.h"
#include "model/CpiTables.h"
#include "platform/AppPaths.h"
#include "store/TextTable.h"
#include "platform/KeyCodes.h"

#include <QColor>
#include <QKeySequence>
#include <QRegularExpression>
#include <QStringList>
#include <QVariant>
#include <QtEndian>

namespace CtlFormat {

namespace {

const char *const kLightModes[] = {"off", "steady", "breathing", "apm-breathing", "spectrum", "colourful"};

// Modifier bits and their names, Ctrl first as the key dialog shows them.
const struct
{
    int bit;
    const char *name;
} kModifiers[] = {{1, "ctrl"}, {2, "shift"}, {4, "alt"}, {8, "win"}};

QString connectionOf(bool bootLoader, bool viaReceiver)
{
    if (bootLoader)
        return QStringLiteral("update-mode");
    return viaReceiver ? QStringLiteral("receiver") : QStringLiteral("cable");
}

QString modelOf(const ProductInfo *product)
{
    return product ? QLatin1String(product->name) : QStringLiteral("unknown");
}

QJsonValue batteryJson(int battery)
{
    switch (battery) {
    case BatteryCharging:
        return QStringLiteral("charging");
    case BatteryFull:
        return QStringLiteral("full");
    default:
        return battery >= 0 && battery <= 100 ? QJsonValue(battery) : QJsonValue();
    }
}

QString batteryText(int battery)
{
    const QJsonValue v = batteryJson(battery);
    return v.isString() ? v.toString() : v.isDouble() ? QStringLiteral("%1%").arg(battery) : QStringLiteral("-");
}

struct Zone
{
    int mode;
    int speed;
    int brightness;
    QRgb colour;
};

Zone zoneOf(const ProductInfo *product, const LightColorParam &light, bool wheel)
{
    const BYTE *c = wheel ? light.wheelColors : light.colors;
    const COLORREF ref = qFromLittleEndian<quint32>(c);
    const int raw = wheel ? light.wheelSpeed : light.breathSpeed;
    return {wheel ? light.wheelMode : light.lightMode, qMax(0, breathingMaximum(product) - raw),
            wheel ? light.wheelDegree : light.lightDegree, qRgb(ref & 0xFF, (ref >> 8) & 0xFF, (ref >> 16) & 0xFF)};
}

QJsonObject zoneJson(const Zone &z)
{
    return {{QStringLiteral("mode"), lightModeName(z.mode)},
            {QStringLiteral("colour"), QColor(z.colour).name()},
            {QStringLiteral("brightness"), z.brightness},
            {QStringLiteral("speed"), z.speed}};
}

QString zoneText(const Zone &z)
{
    return QStringLiteral("%1, colour %2, brightness %3, speed %4")
        .arg(lightModeName(z.mode), QColor(z.colour).name())
        .arg(z.brightness)
        .arg(z.speed);
}

bool hasWheelZone(const ProductInfo *product)
{
    return product && product->family != Family::Kestrel;
}

QString modifierText(int modifiers)
{
    QStringList parts;
    for (const auto &m : kModifiers)
        if (modifiers & m.bit)
            parts << QLatin1String(m.name);
    return parts.join(QLatin1Char('+'));
}

QJsonObject assignmentJson(const ShownButton &b)
{
    QJsonObject o{{QStringLiteral("button"), b.number}};
    if (b.original) {
        o.insert(QStringLiteral("assignment"), QStringLiteral("default"));
        return o;
    }
    switch (b.changeType) {
    case ChangeKey: {
        QJsonArray modifiers;
        for (const auto &m : kModifiers)
            if (b.modifiers & m.bit)
                modifiers.append(QLatin1String(m.name));
        o.insert(QStringLiteral("assignment"), QStringLiteral("key"));
        o.insert(QStringLiteral("key"), KeyCodes::keyName(b.value));
        o.insert(QStringLiteral("keyCode"), b.value);
        o.insert(QStringLiteral("modifiers"), modifiers);
        break;
    }
    case ChangeFunction: {
        const ButtonFunctions::Function *f = ButtonFunctions::byCode(b.value);
        o.insert(QStringLiteral("assignment"), QStringLiteral("function"));
        o.insert(QStringLiteral("function"), f ? QJsonValue(QLatin1String(f->name)) : QJsonValue(b.value));
        break;
    }
    case ChangeMacro:
        o.insert(QStringLiteral("assignment"), QStringLiteral("macro"));
        break;
    case ChangeDisabled:
        o.insert(QStringLiteral("assignment"), QStringLiteral("disabled"));
        break;
    default:
        o.insert(QStringLiteral("assignment"), QStringLiteral("other"));
        o.insert(QStringLiteral("changeType"), b.changeType);
        o.insert(QStringLiteral("value"), b.value);
        break;
    }
    return o;
}

} // namespace

QString listText(const QVector<ListedMouse> &mice)
{
    QString text;
    for (const ListedMouse &m : mice) {
        QString line = QStringLiteral("%1  %2  %3")
                           .arg(modelOf(m.product).leftJustified(10))
                           .arg(QStringLiteral("%1").arg(m.pid, 4, 16, QLatin1Char('0')))
                           .arg(connectionOf(m.bootLoader, m.viaReceiver).leftJustified(11));
        if (!m.bootLoader) {
            line += m.opened ? QStringLiteral("  firmware %1  battery %2")
                                   .arg(Products::firmwareText(m.product ? m.product->mouseType : 0, m.firmware),
                                        batteryText(m.battery))
                             : QStringLiteral("  cannot be opened");
        }
        text += line.trimmed() + QLatin1Char('\n');
    }
    return text;
}

QJsonArray listJson(const QVector<ListedMouse> &mice)
{
    QJsonArray list;
    for (const ListedMouse &m : mice) {
        QJsonObject o{{QStringLiteral("model"), m.product ? QJsonValue(modelOf(m.product)) : QJsonValue()},
                      {QStringLiteral("pid"), QStringLiteral("%1").arg(m.pid, 4, 16, QLatin1Char('0'))},
                      {QStringLiteral("connection"), connectionOf(m.bootLoader, m.viaReceiver)}};
        if (!m.bootLoader) {
            o.insert(QStringLiteral("opened"), m.opened);
            o.insert(QStringLiteral("firmware"), m.opened ? QJsonValue(m.firmware) : QJsonValue());
            o.insert(QStringLiteral("firmwareText"),
                     m.opened ? QJsonValue(Products::firmwareText(m.product ? m.product->mouseType : 0, m.firmware))
                              : QJsonValue());
            o.insert(QStringLiteral("battery"), batteryJson(m.battery));
        }
        list.append(o);
    }
    return list;
}

QString cpiText(const QList<int> &levels)
{
    QStringList parts;
    for (int l : levels)
        parts << (l == 0 ? QStringLiteral("off") : QString::number(l));
    return parts.join(QLatin1Char(' '));
}

QString showText(const Shown &s)
{
    QString text;
    text += QStringLiteral("Mouse:         %1 (%2), firmware %3\n")
                .arg(modelOf(s.product), connectionOf(false, s.wireless),
                     Products::firmwareText(s.product ? s.product->mouseType : 0, s.firmware));
    text += QStringLiteral("Configuration: %1\n")
                .arg(s.configuration ? QString::number(s.configuration)
                                     : QStringLiteral("none: the mouse matches no stored configuration; "
                                                      "\"harrierctl load N\" writes one into it"));
    text += QStringLiteral("CPI levels:    %1\n").arg(cpiText(s.cpi));
    text += QStringLiteral("Report rate:   %1 Hz\n").arg(s.rateHz);
    if (s.hasLight) {
        text += QStringLiteral("Light, main:   %1\n").arg(zoneText(zoneOf(s.product, s.light, false)));
        if (hasWheelZone(s.product))
            text += QStringLiteral("Light, wheel:  %1\n").arg(zoneText(zoneOf(s.product, s.light, true)));
    }
    text += QStringLiteral("Buttons:\n");
    for (const ShownButton &b : s.buttons)
        text += QStringLiteral("  %1  %2\n")
                    .arg(b.number, 2)
                    .arg(assignmentText(b.original, b.changeType, b.value, b.modifiers));
    return text;
}

QJsonObject showJson(const Shown &s)
{
    QJsonArray cpi;
    for (int l : s.cpi)
        cpi.append(l);
    QJsonObject light;
    if (s.hasLight) {
        light.insert(QStringLiteral("main"), zoneJson(zoneOf(s.product, s.light, false)));
        if (hasWheelZone(s.product))
            light.insert(QStringLiteral("wheel"), zoneJson(zoneOf(s.product, s.light, true)));
    }
    QJsonArray buttons;
    for (const ShownButton &b : s.buttons)
        buttons.append(assignmentJson(b));
    return {{QStringLiteral("model"), modelOf(s.product)},
            {QStringLiteral("connection"), connectionOf(false, s.wireless)},
            {QStringLiteral("firmware"), s.firmware},
            {QStringLiteral("firmwareText"), Products::firmwareText(s.product ? s.product->mouseType : 0, s.firmware)},
            {QStringLiteral("configuration"), s.configuration ? QJsonValue(s.configuration) : QJsonValue()},
            {QStringLiteral("cpi"), cpi},
            {QStringLiteral("reportRate"), s.rateHz},
            {QStringLiteral("light"), light},
            {QStringLiteral("buttons"), buttons}};
}

void loadTextsIfNeeded()
{
    if (TextTable::size() == 0)
        TextTable::loadTextTable(AppPaths::shippedPath(QStringLiteral("/Language/translate.json")),
                                 TextTable::kEnglishSlot);
}

QList<int> pageButtons(const ProductInfo *product)
{
    QList<int> buttons;
    for (int button = kFirstPageButton; button <= kLastPageButton; ++button)
        if (!MouseButtonLayout::plate(product->mouseType, button).isEmpty())
            buttons << button;
    return buttons;
}

QStringList zoneWords(const ProductInfo *product, bool wheel)
{
    return LightZoneNames::words(product->mouseType, wheel);
}

namespace {

// A setting's caption as the page shows it, without the colon that leads to its control.
QString settingCaption(const SettingTable::Setting &setting)
{
    QString caption = TextTable::text(setting.caption).trimmed();
    while (caption.endsWith(QLatin1Char(':')) || caption.endsWith(QChar(0xFF1A)))
        caption.chop(1);
    return caption;
}

} // namespace

QJsonObject capabilitiesJson(const ProductInfo *product)
{
    loadTextsIfNeeded();
    const int type = product->mouseType;
    const CpiTables::CpiRange range = CpiTables::rangeFor(type);
    QJsonObject cpi{{QStringLiteral("minimum"), range.minimum},
                    {QStringLiteral("maximum"), range.maximum},
                    {QStringLiteral("step"), range.step},
                    {QStringLiteral("levels"), CpiTables::levelCount(type)}};
    if (range.twoSteps) {
        cpi.insert(QStringLiteral("largeStepFrom"), range.threshold);
        cpi.insert(QStringLiteral("largeStep"), range.largeStep);
    }
    QJsonArray rates;
    for (int hz : kReportRates)
        rates.append(hz);
    // The described settings the model takes, as "harrierctl set" takes them.
    QJsonArray settings;
    for (const SettingTable::Setting *setting : SettingTable::takenBy(type)) {
        QJsonObject o{{QStringLiteral("setting"), QLatin1String(setting->id)},
                      {QStringLiteral("name"), settingCaption(*setting)}};
        if (*setting->unit)
            o.insert(QStringLiteral("unit"), QLatin1String(setting->unit));
        if (setting->kind == SettingTable::Kind::Range) {
            o.insert(QStringLiteral("minimum"), setting->minimum);
            o.insert(QStringLiteral("maximum"), setting->maximum);
        } else {
            QJsonArray values;
            for (const SettingTable::Choice &c : setting->choices)
                values.append(QLatin1String(c.word));
            o.insert(QStringLiteral("values"), values);
        }
        settings.append(o);
    }
    QJsonArray buttons;
    for (int button : pageButtons(product)) {
        QJsonArray functions;
        for (const ButtonFunctions::Function *f = ButtonFunctions::begin(); f != ButtonFunctions::end(); ++f)
            if (f->offered && ButtonFunctions::isOfferedFor(*f, button, type))
                functions.append(QLatin1String(f->name));
        buttons.append(QJsonObject{{QStringLiteral("button"), button - kFirstPageButton + 1},
                                   {QStringLiteral("name"), MouseButtonLayout::dialogTitle(type, button)},
                                   {QStringLiteral("macros"), ButtonFunctions::macroLimit(button, type)},
                                   {QStringLiteral("functions"), functions}});
    }
    QJsonArray zones;
    QJsonArray modes;
    for (int m = 0; m < int(std::size(kLightModes)); ++m)
        if (m != kColourfulMode || Products::hasColourfulLight(type))
            modes.append(QLatin1String(kLightModes[m]));
    for (bool wheel : {false, true}) {
        if (wheel && !hasWheelZone(product))
            continue;
        zones.append(QJsonObject{{QStringLiteral("zone"), wheel ? QStringLiteral("wheel") : QStringLiteral("main")},
                                 {QStringLiteral("name"), TextTable::text(LightZoneNames::caption(type, wheel))},
                                 {QStringLiteral("words"), QJsonArray::fromStringList(zoneWords(product, wheel))}});
    }
    return {{QStringLiteral("model"), modelOf(product)},
            {QStringLiteral("cpi"), cpi},
            {QStringLiteral("reportRates"), rates},
            {QStringLiteral("settings"), settings},
            {QStringLiteral("buttons"), buttons},
            {QStringLiteral("light"), QJsonObject{{QStringLiteral("zones"), zones},
                                                 {QStringLiteral("modes"), modes},
                                                 {QStringLiteral("brightness"), QJsonArray{0, 9}},
                                                 {QStringLiteral("speed"), QJsonArray{0, breathingMaximum(product)}}}}};
}

namespace {

// A JSON array of strings as a list.
QStringList strings(const QJsonValue &array)
{
    return QVariant(array.toArray().toVariantList()).toStringList();
}

} // namespace

QString capabilitiesText(const ProductInfo *product)
{
    const QJsonObject c = capabilitiesJson(product);
    const QJsonObject cpi = c.value(QStringLiteral("cpi")).toObject();
    QString text = QStringLiteral("Mouse:         %1\n").arg(modelOf(product));
    QString range = QStringLiteral("%1 to %2 in steps of %3")
                        .arg(cpi.value(QStringLiteral("minimum")).toInt())
                        .arg(cpi.value(QStringLiteral("maximum")).toInt())
                        .arg(cpi.value(QStringLiteral("step")).toInt());
    if (cpi.contains(QStringLiteral("largeStep")))
        range += QStringLiteral(", from %1 in steps of %2")
                     .arg(cpi.value(QStringLiteral("largeStepFrom")).toInt())
                     .arg(cpi.value(QStringLiteral("largeStep")).toInt());
    text += QStringLiteral("CPI:           %1; %2 levels\n").arg(range).arg(cpi.value(QStringLiteral("levels")).toInt());
    for (const QJsonValue &v : c.value(QStringLiteral("settings")).toArray()) {
        const QJsonObject setting = v.toObject();
        const QString values = setting.contains(QStringLiteral("values"))
            ? strings(setting.value(QStringLiteral("values"))).join(QStringLiteral(", "))
            : QStringLiteral("%1 to %2").arg(setting.value(QStringLiteral("minimum")).toInt()).arg(setting.value(QStringLiteral("maximum")).toInt());
        const QString unit = setting.value(QStringLiteral("unit")).toString();
        text += QStringLiteral("Setting:       %1 (%2): %3%4\n")
                    .arg(setting.value(QStringLiteral("setting")).toString(), setting.value(QStringLiteral("name")).toString(),
                         values, unit.isEmpty() ? QString() : QLatin1Char(' ') + unit);
    }
    const QJsonObject light = c.value(QStringLiteral("light")).toObject();
    for (const QJsonValue &z : light.value(QStringLiteral("zones")).toArray()) {
        const QJsonObject zone = z.toObject();
        text += QStringLiteral("Light zone:    %1 (--zone %2)\n")
                    .arg(zone.value(QStringLiteral("name")).toString(),
                         strings(zone.value(QStringLiteral("words"))).join(QStringLiteral(" or ")));
    }
    text += QStringLiteral("Light modes:   %1; brightness 0-9, speed 0-%2\n")
                .arg(strings(light.value(QStringLiteral("modes"))).join(QStringLiteral(", ")))
                .arg(breathingMaximum(product));
    text += QStringLiteral("Buttons:\n");
    for (const QJsonValue &b : c.value(QStringLiteral("buttons")).toArray()) {
        const QJsonObject button = b.toObject();
        const QStringList functions = strings(button.value(QStringLiteral("functions")));
        text += QStringLiteral("  %1  %2: key, %3 macro(s), disable, default; functions: %4\n")
                    .arg(button.value(QStringLiteral("button")).toInt(), 2)
                    .arg(button.value(QStringLiteral("name")).toString())
                    .arg(button.value(QStringLiteral("macros")).toInt())
                    .arg(functions.isEmpty() ? QStringLiteral("none") : functions.join(QStringLiteral(", ")));
    }
    return text;
}

int lightModeOfName(const QString &name)
{
    for (int m = 0; m < int(std::size(kLightModes)); ++m)
        if (name.compare(QLatin1String(kLightModes[m]), Qt::CaseInsensitive) == 0)
            return m;
    return -1;
}

QString lightModeName(int mode)
{
    return mode >= 0 && mode < int(std::size(kLightModes)) ? QLatin1String(kLightModes[mode]) : QString::number(mode);
}

int breathingMaximum(const ProductInfo *product)
{
    return product ? Products::breathSpeedMaximum(product->mouseType) : 9;
}

QString lightText(const ProductInfo *product, const LightColorParam &light, bool wheel)
{
    return QStringLiteral("Light, %1: %2")
        .arg(wheel ? QStringLiteral("wheel") : QStringLiteral("main"), zoneText(zoneOf(product, light, wheel)));
}

bool parseColour(const QString &text, QRgb *colour)
{
    static const QRegularExpression hex(QStringLiteral("^#?([0-9a-fA-F]{6})$"));
    const QRegularExpressionMatch m = hex.match(text);
    if (!m.hasMatch())
        return false;
    *colour = QRgb(m.captured(1).toUInt(nullptr, 16)) | 0xFF000000u;
    return true;
}

COLORREF colorRef(QRgb colour)
{
    return COLORREF(qRed(colour)) | COLORREF(qGreen(colour)) << 8 | COLORREF(qBlue(colour)) << 16;
}

bool parseKey(const QString &text, int *virtualKey, int *modifiers, QString *error)
{
    // "+" and "ctrl++" name the plus key itself.
    QStringList parts;
    if (text == QLatin1String("+"))
        parts << text;
    else if (text.endsWith(QLatin1String("++")))
        parts = text.chopped(2).split(QLatin1Char('+')) << QStringLiteral("+");
    else
        parts = text.split(QLatin1Char('+'));
    int bits = 0;
    QString key;
    for (const QString &part : qAsConst(parts)) {
        int bit = 0;
        const QString lower = part.trimmed().toLower();
        for (const auto &m : kModifiers)
            if (lower == QLatin1String(m.name))
                bit = m.bit;
        if (lower == QLatin1String("control"))
            bit = 1;
        else if (lower == QLatin1String("super") || lower == QLatin1String("meta"))
            bit = 8;
        if (bit && key.isEmpty()) {
            bits |= bit;
            continue;
        }
        if (!key.isEmpty() || part.trimmed().isEmpty()) {
            *error = QStringLiteral("\"%1\" is no key: modifiers first, then one key, such as ctrl+shift+a").arg(text);
            return false;
        }
        key = part.trimmed();
    }

    int code = 0;
    if (!key.isEmpty()) {
        // The names show prints come back as they were printed.
        for (int vk = 1; vk < 256 && !code; ++vk)
            if (KeyCodes::keyName(vk).compare(key, Qt::CaseInsensitive) == 0)
                code = vk;
        if (!code) {
            const QKeySequence sequence = QKeySequence::fromString(key, QKeySequence::PortableText);
            if (sequence.count() == 1) {
                const int qtKey = sequence[0] & ~int(Qt::KeyboardModifierMask);
                code = KeyCodes::virtualKey(qtKey, Qt::NoModifier, 0);
            }
        }
        if (!code) {
            *error = QStringLiteral("no key is called \"%1\"").arg(key);
            return false;
        }
    }
    if (!code && !bits) {
        *error = QStringLiteral("\"%1\" names no key").arg(text);
        return false;
    }
    *virtualKey = code;
    *modifiers = bits;
    return true;
}

QString assignmentText(bool original, int changeType, int value, int modifiers)
{
    ShownButton b;
    b.original = original;
    b.changeType = changeType;
    b.value = value;
    b.modifiers = modifiers;
    const QJsonObject o = assignmentJson(b);
    const QString kind = o.value(QStringLiteral("assignment")).toString();
    if (kind == QLatin1String("key")) {
        QString spec = modifierText(modifiers);
        const QString key = o.value(QStringLiteral("key")).toString();
        if (!key.isEmpty())
            spec += (spec.isEmpty() ? QString() : QStringLiteral("+")) + key;
        return QStringLiteral("key ") + spec;
    }
    if (kind == QLatin1String("function"))
        return QStringLiteral("function ") + o.value(QStringLiteral("function")).toVariant().toString();
    if (kind == QLatin1String("other"))
        return QStringLiteral("other (kind %1, value %2)").arg(changeType).arg(value);
    return kind;
}

} // namespace CtlFormat
