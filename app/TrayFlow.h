#pragma once
// The tray icon and its menu: bring the window back, the mouse the menu is
// about, the five configurations (choosing one loads it, the mark follows the
// mouse's own), and Exit; its tooltip tells the mouse, its charge and its
// configuration at a glance.
#include <QList>
#include <QObject>
#include <QString>
#include <QSystemTrayIcon>

#include <functional>

class QAction;
class QWidget;

class TrayFlow : public QObject
{
    Q_OBJECT
public:
    // window: the menu's parent; configurationCaption(n) names configuration n.
    TrayFlow(QWidget *window, int configurationCount, std::function<QString(int)> configurationCaption);

    QSystemTrayIcon *icon() const { return m_icon; }
    // Whether the desktop shows the icon (a tray runs).
    bool isShown() const { return m_icon->isVisible(); }
    void hide() { m_icon->hide(); }

    // What the tray tells: the mouse ("Kestrel (cable)", empty for none), its
    // charge (a tooltip line, empty for none) and its configuration (0 for none).
    void describe(const QString &mouse, const QString &charge, int configuration);
    // The menu's mark: the configuration the pages show.
    void markConfiguration(int number);
    void setConfigurationsEnabled(bool enabled);

signals:
    void showWindowRequested();
    void configurationChosen(int number);
    void exitRequested();
    void activated(QSystemTrayIcon::ActivationReason reason);

private:
    QSystemTrayIcon *m_icon;
    QAction *m_mouseAction = nullptr;
    QList<QAction *> m_configurations; // 1..n
    std::function<QString(int)> m_caption;
};
