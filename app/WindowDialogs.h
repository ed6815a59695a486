#pragma once
// The boxes and views that sit over the window's pages: the loading box,
// the numbered warnings, the no-mouse overlay, the firmware update view and
// the button and screen editors. It puts each where it belongs (the update
// view in front of the overlay, the overlay back once the view closes) and
// takes a mouse's boxes away with the mouse, all but the result of a
// firmware update, which the user still has to read.
#include <QObject>
#include <QString>

class DCDataHandle;
class DrawDialog;
class FirmwareFlow;
class KeySettingDialog;
class LoadingDialog;
class MainWindow;
class NeedDeviceDialog;
class QWidget;
class UpdateMouseDialog;
class WarningDialog;

class WindowDialogs : public QObject
{
    Q_OBJECT
public:
    // window: the boxes' parent; area: the widget the loading box and the update view cover.
    WindowDialogs(QWidget *window, QWidget *area, FirmwareFlow *firmware);

    LoadingDialog *loading() const { return m_loading; }
    WarningDialog *warnings() const { return m_warnings; }
    UpdateMouseDialog *update() const { return m_update; }
    NeedDeviceDialog *needDevice() const { return m_needDevice; }
    KeySettingDialog *keys() const { return m_keys; }
    DrawDialog *draw() const { return m_draw; }

    // The bridge's warnings, loading box and update progress; the warning boxes' requests.
    void connectBridge(DCDataHandle *bridge);
    // The window's named signals for its boxes: the loading box's and a
    // mouse's boxes' end, the editors' close, and the update view's start,
    // button and close (the warning boxes ask for those through the window).
    void follow(MainWindow *window);

    // A numbered warning (one of the update's moves its flow on), with the
    // loading box taken away: the box is the answer it was waiting for.
    void showWarning(int warning);
    void showWarning(int warning, const QString &message);
    // The update view over the pages (model 0: the user picks one); `now` starts the update.
    void showUpdate(bool changeable, bool local, int mouseType, bool now);
    // The button-assignment editor for one button of the open model, with what the mouse holds for it.
    void showKeys(int mouseType, int button, int changeType, int trueValue, int modifierKey);
    // The screen editor for the open model's configuration n, centred on the window.
    void showDraw(int mouseType, int configuration);
    // The no-mouse overlay, over a window in view and not in front of the update view.
    void showNeedDevice();
    // The mouse went away: its boxes go with it, and the button and screen
    // editors, whose pictures have nowhere to go.
    void removeMouseWarnings();
    void closeEditors();

signals:
    // The update view closed: the overlay may be due again.
    void updateClosed();

private:
    QWidget *m_window;
    QWidget *m_area;
    FirmwareFlow *m_firmware;
    LoadingDialog *m_loading;
    WarningDialog *m_warnings;
    UpdateMouseDialog *m_update;
    NeedDeviceDialog *m_needDevice;
    KeySettingDialog *m_keys;
    DrawDialog *m_draw;
};
