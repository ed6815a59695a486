#include "app/BatteryIndicator.h"

#include "store/TextTable.h"

#include <QLabel>
#include <limits>

namespace {

// The first row holding the value decides.
struct BatteryLook
{
    DWORD from;
    DWORD to;
    const char *image;
    bool showsPercent;
};

const BatteryLook kBatteryLooks[] = {
    {0, 0, "top_icon_battery0.png", false},
    {103, 103, "top_icon_battery0.png", false}, // no valid reading
    {102, 102, "top_icon_charging_full.png", false},
    {101, 101, "top_icon_charging.png", false},
    {81, std::numeric_limits<DWORD>::max(), "top_icon_battery5.png", true},
    {61, 80, "top_icon_battery4.png", true},
    {41, 60, "top_icon_battery3.png", true},
    {21, 40, "top_icon_battery2.png", true},
    {1, 20, "top_icon_battery.png", true},
};

} // namespace

BatteryIndicator::BatteryIndicator(QWidget *parent) : QObject(parent), m_icon(new QLabel(parent)), m_percent(new QLabel(parent))
{
    m_icon->setObjectName(QStringLiteral("BatteryLabel"));
    m_icon->setFixedSize(32, 16);
    m_percent->setObjectName(QStringLiteral("BatteryPercentLabel"));
    m_percent->setFixedWidth(36);
    m_icon->hide();
    m_percent->hide();
}

void BatteryIndicator::setValue(DWORD value)
{
    for (const BatteryLook &look : kBatteryLooks) {
        if (value >= look.from && value <= look.to) {
            setLook(QLatin1String(look.image), look.showsPercent ? QString::number(value) + QLatin1Char('%') : QString());
            m_known = true;
            showOrHide();
            return;
        }
    }
}

void BatteryIndicator::setMouse(bool open, bool wireless)
{
    m_open = open;
    m_wireless = wireless;
    m_known = false;
    if (!open)
        setLook(QStringLiteral("top_icon_battery0.png"), QString());
    showOrHide();
}

QString BatteryIndicator::percent() const
{
    return m_known ? m_percent->text() : QString();
}

void BatteryIndicator::setLook(const QString &image, const QString &percent)
{
    // The picture behind the label alone: a rule without a selector would
    // also reach its tooltip.
    m_icon->setStyleSheet(QStringLiteral("#%1 { border-image:url(:/picture/picture/%2); }").arg(m_icon->objectName(), image));
    m_percent->setText(percent);
    m_icon->setToolTip(percent.isEmpty() ? QString() : TextTable::textWith(TextTable::TextBatteryTip, percent));
}

void BatteryIndicator::showOrHide()
{
    const bool shown = m_open && m_wireless && m_known;
    m_icon->setVisible(shown);
    m_percent->setVisible(shown);
}
