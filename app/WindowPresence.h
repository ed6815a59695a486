#pragma once
// How the window comes and goes. The close button hides it to the tray
// (saying so the first time) or, with no tray to come back from, quits, and
// its name says which. The tray and a second start bring it to the front.
// No way out ends the program while a firmware image is being sent: the
// update's progress comes to the front instead, and the program ends with
// the transfer.
#include <QObject>

class FirmwareFlow;
class Notifier;
class QPushButton;
class QWidget;
class TrayFlow;

class WindowPresence : public QObject
{
    Q_OBJECT
public:
    // updateView: the firmware update's view, brought forward when a quit has to wait.
    WindowPresence(QWidget *window, TrayFlow *tray, Notifier *notifier, FirmwareFlow *firmware, QWidget *updateView,
                   QPushButton *closeButton);

    void bringToFront();
    // The close button: to the tray, or quit without one.
    void closeClicked();
    // Every way out of the program comes here.
    void quit();
    // True (and the quit remembered) while a firmware image is being sent.
    bool deferQuit();

signals:
    // Leave through the event loop, so the bridge's thread is joined first.
    void quitRequested();

private:
    QWidget *m_window;
    TrayFlow *m_tray;
    Notifier *m_notifier;
    FirmwareFlow *m_firmware;
    QWidget *m_updateView;
};
