#include "app/WindowPresence.h"

#include "app/FirmwareFlow.h"
#include "app/Notifier.h"
#include "app/TrayFlow.h"
#include "store/TextTable.h"

#include <QPushButton>
#include <QWidget>

WindowPresence::WindowPresence(QWidget *window, TrayFlow *tray, Notifier *notifier, FirmwareFlow *firmware,
                               QWidget *updateView, QPushButton *closeButton)
    : QObject(window), m_window(window), m_tray(tray), m_notifier(notifier), m_firmware(firmware),
      m_updateView(updateView)
{
    connect(m_tray, &TrayFlow::showWindowRequested, this, [this] {
        m_window->raise();
        m_window->showNormal();
    });
    connect(m_tray, &TrayFlow::exitRequested, this, &WindowPresence::quit);
    connect(m_firmware, &FirmwareFlow::quitNow, this, &WindowPresence::quit);
    // "Close to tray" with a tray, "Exit" without.
    const int name = m_tray->isShown() ? TextTable::TextCloseTip : TextTable::TextTrayExit;
    closeButton->setToolTip(TextTable::text(name));
    closeButton->setAccessibleName(TextTable::text(name));
}

void WindowPresence::bringToFront()
{
    m_window->setWindowFlags(m_window->windowFlags() | Qt::WindowStaysOnTopHint);
    m_window->show();
    m_window->setWindowFlags(m_window->windowFlags() & ~Qt::WindowStaysOnTopHint);
    m_window->showNormal();
    m_window->raise();
    m_window->activateWindow();
}

void WindowPresence::closeClicked()
{
    // Without a tray there would be no way back to a hidden window.
    if (!m_tray->isShown())
        return quit();
    m_window->hide();
    // The first time, say where the program went: a window that vanishes
    // while the program runs on is otherwise easy to take for a quit.
    m_notifier->keptInTray();
}

void WindowPresence::quit()
{
    if (deferQuit())
        return;
    m_tray->hide();
    emit quitRequested();
}

bool WindowPresence::deferQuit()
{
    // Stopping half way through the image would leave the mouse without a
    // working firmware: the program ends once the transfer has, with its
    // progress in view meanwhile.
    if (!m_firmware->deferQuit())
        return false;
    bringToFront();
    m_updateView->show();
    m_updateView->raise();
    return true;
}
