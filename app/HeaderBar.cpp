#include "app/HeaderBar.h"

#include "app/BatteryIndicator.h"
#include "model/ProductTable.h"
#include "store/TextTable.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

namespace {

// The picture behind one widget alone: a rule without a selector would also
// reach the widget's tooltip, which would draw its text over the picture.
QString borderImage(const QWidget *widget, const QString &resource)
{
    return QStringLiteral("#%1 { border-image:url(%2); }").arg(widget->objectName(), resource);
}

} // namespace

HeaderBar::HeaderBar(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("HeaderWidget"));
    setAttribute(Qt::WA_StyledBackground);
    setFixedHeight(64);

    m_logoLabel = new QLabel(this);
    m_logoLabel->setObjectName(QStringLiteral("LogoLabel"));
    m_logoLabel->setFixedSize(160, 32);

    const struct { const char *name; int text; } pages[kPageCount] = {
        {"MainSettingButton", TextTable::TextPageMainSetting},
        {"LightSettingButton", TextTable::TextPageLightSetting},
        {"MacroEditButton", TextTable::TextPageMacroEdit},
        {"SupportButton", TextTable::TextPageSupport},
        {"CloudSyncButton", TextTable::TextPageCloudSync},
    };
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(4);
    for (int page = 0; page < kPageCount; ++page) {
        auto *button = new QPushButton(TextTable::text(pages[page].text), this);
        button->setObjectName(QLatin1String(pages[page].name));
        button->setProperty("pageButton", true);
        button->setCursor(Qt::PointingHandCursor);
        button->setFocusPolicy(Qt::TabFocus);
        button->setMinimumWidth(96);
        button->setFixedHeight(64);
        connect(button, &QPushButton::clicked, this, [this, page] { emit pageRequested(page); });
        m_pageButtons.append(button);
        buttons->addWidget(button);
    }

    m_wireStateLabel = new QLabel(this);
    m_wireStateLabel->setObjectName(QStringLiteral("WireStateLabel"));
    m_wireStateLabel->setFixedSize(24, 24);
    m_wireStateLabel->hide();
    m_battery = new BatteryIndicator(this);

    // As wide as the logo, so the page buttons stay centred whatever it shows.
    auto *indicators = new QWidget(this);
    indicators->setFixedWidth(m_logoLabel->width());
    auto *right = new QHBoxLayout(indicators);
    right->setContentsMargins(0, 0, 0, 0);
    right->setSpacing(8);
    right->addStretch();
    right->addWidget(m_wireStateLabel);
    right->addWidget(m_battery->icon());
    right->addWidget(m_battery->percentLabel());

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(24, 0, 24, 0);
    layout->setSpacing(10);
    layout->addWidget(m_logoLabel);
    layout->addStretch();
    layout->addLayout(buttons);
    layout->addStretch();
    layout->addWidget(indicators);
}

void HeaderBar::setSelectedPage(int page)
{
    for (int i = 0; i < m_pageButtons.size(); ++i) {
        QPushButton *b = m_pageButtons.at(i);
        b->setProperty("selected", i == page);
        b->style()->unpolish(b);
        b->style()->polish(b);
    }
}

void HeaderBar::setPageButtonsVisible(bool visible)
{
    for (QPushButton *button : qAsConst(m_pageButtons))
        button->setVisible(visible);
}

void HeaderBar::setPageButtonsEnabled(bool enabled)
{
    for (QPushButton *button : qAsConst(m_pageButtons))
        button->setEnabled(enabled);
}

void HeaderBar::showMouse(int mouseType, bool wireless)
{
    m_wireStateLabel->setStyleSheet(borderImage(m_wireStateLabel, wireless
                                                    ? QStringLiteral(":/picture/picture/connection/wireless.png")
                                                    : QStringLiteral(":/picture/picture/connection/wire.png")));
    m_wireStateLabel->setToolTip(TextTable::text(wireless ? TextTable::TextWirelessTip : TextTable::TextWiredTip));
    m_wireStateLabel->show();
    const QString group = Products::logoGroup(mouseType);
    const QString logo = QStringLiteral(":/picture/%1/picture/%2/logo_korvan.png").arg(group, group.toUpper());
    m_logoLabel->setStyleSheet(borderImage(m_logoLabel, logo));
    m_logoLabel->setProperty("logo", logo);
}
