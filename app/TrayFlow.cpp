#include "app/TrayFlow.h"

#include "store/TextTable.h"

#include <QActionGroup>
#include <QMenu>
#include <QWidget>

TrayFlow::TrayFlow(QWidget *window, int configurationCount, std::function<QString(int)> configurationCaption)
    : QObject(window),
      m_icon(new QSystemTrayIcon(QIcon(QStringLiteral(":/icon/picture/128-128.png")), this)),
      m_caption(std::move(configurationCaption))
{
    m_icon->setToolTip(QStringLiteral("HarrierDriver"));
    connect(m_icon, &QSystemTrayIcon::activated, this, &TrayFlow::activated);

    auto *menu = new QMenu(window);
    menu->setObjectName(QStringLiteral("TrayMenu"));
    QAction *showAction = menu->addAction(TextTable::text(TextTable::TextTrayShow));
    showAction->setObjectName(QStringLiteral("TrayShowAction"));
    connect(showAction, &QAction::triggered, this, &TrayFlow::showWindowRequested);
    menu->addSeparator();
    // Which mouse the configurations below belong to (several may be present).
    m_mouseAction = menu->addAction(QString());
    m_mouseAction->setObjectName(QStringLiteral("TrayMouseAction"));
    m_mouseAction->setEnabled(false);
    m_mouseAction->setVisible(false);
    auto *group = new QActionGroup(menu);
    for (int n = 1; n <= configurationCount; ++n) {
        QAction *action = menu->addAction(m_caption(n));
        action->setObjectName(QStringLiteral("TrayConfigAction_%1").arg(n));
        action->setCheckable(true);
        action->setActionGroup(group);
        connect(action, &QAction::triggered, this, [this, n] { emit configurationChosen(n); });
        m_configurations.append(action);
    }
    menu->addSeparator();
    QAction *exitAction = menu->addAction(TextTable::text(TextTable::TextTrayExit));
    exitAction->setObjectName(QStringLiteral("TrayExitAction"));
    connect(exitAction, &QAction::triggered, this, &TrayFlow::exitRequested);
    m_icon->setContextMenu(menu);
    if (QSystemTrayIcon::isSystemTrayAvailable())
        m_icon->setVisible(true);
}

void TrayFlow::describe(const QString &mouse, const QString &charge, int configuration)
{
    QStringList lines{QStringLiteral("HarrierDriver")};
    if (!mouse.isEmpty())
        lines << mouse;
    if (!charge.isEmpty())
        lines << charge;
    if (configuration >= 1 && configuration <= m_configurations.size())
        lines << m_caption(configuration);
    m_icon->setToolTip(lines.join(QLatin1Char('\n')));
    m_mouseAction->setText(mouse);
    m_mouseAction->setVisible(!mouse.isEmpty());
}

void TrayFlow::markConfiguration(int number)
{
    for (int n = 1; n <= m_configurations.size(); ++n)
        m_configurations.at(n - 1)->setChecked(n == number);
}

void TrayFlow::setConfigurationsEnabled(bool enabled)
{
    for (QAction *action : qAsConst(m_configurations))
        action->setEnabled(enabled);
}
