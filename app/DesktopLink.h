#pragma once
// What the program hands to the desktop: notifications (the support page's
// switch, remembered between runs, and the end of a firmware update), the
// start with the desktop session (the support page's other switch), and
// the settings page's pointer speed and wheel lines, which are the
// desktop's own settings rather than the mouse's.
#include <QObject>

class FirmwareFlow;
class MainSettingWidget;
class Notifier;
class SupportWidget;

class DesktopLink : public QObject
{
    Q_OBJECT
public:
    DesktopLink(Notifier *notifier, SupportWidget *support, MainSettingWidget *settings, FirmwareFlow *firmware,
                QObject *parent = nullptr);

    // The desktop's pointer speed (1..20) and wheel lines; a desktop that
    // refuses is logged and left as it was.
    static void setPointerSpeed(int value);
    static void setWheelLines(int value);

private:
    Notifier *m_notifier;
    SupportWidget *m_support;
};
