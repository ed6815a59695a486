#pragma once
// What the window shows of the mouse the session holds: the header's logo,
// link and charge, the profile bar's model and controls, the pages' model,
// the tray's mouse line and tooltip, and the no-mouse overlay while none is
// open (over a window in view only, and never in front of the update view).
#include "platform/WinTypes.h"

#include <QObject>

class DeviceSession;
class HeaderBar;
class PageStack;
class ProfileBar;
class TrayFlow;
class WindowDialogs;

class MouseView : public QObject
{
    Q_OBJECT
public:
    MouseView(DeviceSession *session, HeaderBar *header, ProfileBar *bar, PageStack *pages, TrayFlow *tray,
              WindowDialogs *dialogs, QObject *parent = nullptr);

    // The session opened a mouse of this model, by cable or receiver.
    void opened(int mouseType, bool wireless);
    // No mouse is open any more.
    void closed();
    void batteryRead(DWORD value);
    // The tray's tooltip (mouse, charge, configuration) and its menu's mouse line.
    void describeTray();
    void showOverlayIfNoMouse();

private:
    void setControlsEnabled(bool enabled);

    DeviceSession *m_session;
    HeaderBar *m_header;
    ProfileBar *m_bar;
    PageStack *m_pages;
    TrayFlow *m_tray;
    WindowDialogs *m_dialogs;
};
