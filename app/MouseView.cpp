#include "app/MouseView.h"

#include "app/BatteryIndicator.h"
#include "app/DeviceSession.h"
#include "app/HeaderBar.h"
#include "app/NeedDeviceDialog.h"
#include "app/PageStack.h"
#include "app/ProfileBar.h"
#include "app/TrayFlow.h"
#include "app/WindowDialogs.h"
#include "pages/SupportWidget.h"
#include "store/TextTable.h"

MouseView::MouseView(DeviceSession *session, HeaderBar *header, ProfileBar *bar, PageStack *pages, TrayFlow *tray,
                     WindowDialogs *dialogs, QObject *parent)
    : QObject(parent), m_session(session), m_header(header), m_bar(bar), m_pages(pages), m_tray(tray),
      m_dialogs(dialogs)
{
}

void MouseView::opened(int mouseType, bool wireless)
{
    m_dialogs->needDevice()->hide();
    m_header->showMouse(mouseType, wireless);
    m_bar->setMouseType(mouseType);
    // A mouse on its cable reports no charge; the indicator would only mislead.
    // Nor is an empty outline shown until the first reading has come in.
    m_header->battery()->setMouse(true, wireless);
    setControlsEnabled(true);
    describeTray();
    m_pages->setMouseType(mouseType);
}

void MouseView::closed()
{
    showOverlayIfNoMouse();
    m_header->battery()->setMouse(false, false);
    m_bar->setMouseType(0);
    m_pages->support()->setFirmwareVersion(0);
    m_pages->support()->setPairingAvailable(false);
    m_pages->setMouseType(0);
    setControlsEnabled(false);
    describeTray();
}

void MouseView::batteryRead(DWORD value)
{
    m_header->battery()->setValue(value);
    describeTray();
}

void MouseView::describeTray()
{
    const bool open = m_session->isOpen();
    const QString percent = m_header->battery()->percent();
    const QString charge = open && m_session->isWireless() && !percent.isEmpty()
                               ? TextTable::textWith(TextTable::TextBatteryTip, percent)
                               : QString();
    m_tray->describe(m_session->openMouseName(), charge, open ? m_bar->current() : 0);
}

void MouseView::showOverlayIfNoMouse()
{
    if (!m_session->isOpen())
        m_dialogs->showNeedDevice();
}

void MouseView::setControlsEnabled(bool enabled)
{
    m_bar->setControlsEnabled(enabled);
    m_tray->setConfigurationsEnabled(enabled);
}
