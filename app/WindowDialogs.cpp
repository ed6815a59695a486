#include "app/WindowDialogs.h"

#include "app/FirmwareFlow.h"
#include "app/LoadingDialog.h"
#include "app/MainWindow.h"
#include "app/NeedDeviceDialog.h"
#include "app/UpdateMouseDialog.h"
#include "app/WarningDialog.h"
#include "data/DCDataHandle.h"
#include "model/Warning.h"
#include "pages/DrawDialog.h"
#include "pages/KeySettingDialog.h"
#include "platform/Log.h"
#include "store/TextTable.h"

WindowDialogs::WindowDialogs(QWidget *window, QWidget *area, FirmwareFlow *firmware)
    : QObject(window), m_window(window), m_area(area), m_firmware(firmware), m_loading(new LoadingDialog(area)),
      m_warnings(new WarningDialog(window)), m_update(new UpdateMouseDialog(area)),
      m_needDevice(new NeedDeviceDialog(window)), m_keys(new KeySettingDialog(window)), m_draw(new DrawDialog(window))
{
    m_update->hide();
    m_keys->hide();
    m_draw->hide();
    connect(m_update, &UpdateMouseDialog::sig_Closed, this, &WindowDialogs::updateClosed);
    connect(m_update, &UpdateMouseDialog::sig_UpdateFirmwareKorvan, m_firmware, &FirmwareFlow::updateRequested);
    connect(m_keys, &KeySettingDialog::sig_ShowWarningDialog, this, qOverload<int>(&WindowDialogs::showWarning));
    connect(m_draw, &DrawDialog::sig_WarningTypeOnMainWindow, this, qOverload<int>(&WindowDialogs::showWarning));
    // "Updating the firmware, do not unplug" no longer holds once the
    // transfer is over: it goes, so the result is what the user sees. A
    // refusal is said by its own box alone.
    connect(m_firmware, &FirmwareFlow::stateChanged, m_warnings, [this](FirmwareFlow::State state) {
        using State = FirmwareFlow::State;
        if (state == State::Verifying || state == State::Done || state == State::Failed || state == State::Refused)
            m_warnings->withdraw(warningNumber(WarningId::UpdateStarting));
    });
}

void WindowDialogs::connectBridge(DCDataHandle *h)
{
    for (BridgePage *page : {static_cast<BridgePage *>(m_keys), static_cast<BridgePage *>(m_draw)})
        page->connectBridge(h);
    connect(h, &DCDataHandle::sig_ShowWarningDialog, this, qOverload<int>(&WindowDialogs::showWarning));
    connect(h, &DCDataHandle::sig_RemoveReloadWidget, m_loading, &LoadingDialog::slot_End);
    connect(h, &DCDataHandle::sig_ShowLoadingDialog, m_loading, &LoadingDialog::slot_Show);
    connect(h, &DCDataHandle::sig_EndLoadingDialog, m_loading, &LoadingDialog::slot_End);
    connect(h, &DCDataHandle::sig_ProcessVaule, m_update, &UpdateMouseDialog::slot_ProcessValue);
    connect(h, &DCDataHandle::sig_closeUpdatingWidget, this, [this] {
        m_update->slot_UpdateFinished();
        m_firmware->transferEnded();
    });
    connect(m_update, &UpdateMouseDialog::sig_UpdateFirmwareKorvan, h, &DCDataHandle::slot_UpdateFirmwareKorvan);
    // A mouse that is there but cannot be opened says why, and where the
    // cause is the node's permission, what to do about it.
    connect(h, &DCDataHandle::sig_DeviceCannotOpen, this, [this](bool permission, const QString &reason) {
        const int text = permission ? TextTable::TextCannotOpenPermission : TextTable::TextCannotOpen;
        showWarning(warningNumber(WarningId::FailedWithReason), TextTable::textWith(text, reason));
    });
    connect(m_warnings, &WarningDialog::sig_GetMouseProfileAgain, h, &DCDataHandle::slot_GetProfileFromMouse);
    connect(m_warnings, &WarningDialog::sig_OpenMouseAgain, h, &DCDataHandle::slot_OpenDeviceAgain);
    connect(m_warnings, &WarningDialog::sig_SaveCurrentProfileFileToConfig1, h, &DCDataHandle::slot_SaveProfileToConfig1);
    // The text files exist for the upload alone; left behind, they would be
    // taken for an older configuration at the next start.
    connect(m_warnings, &WarningDialog::sig_ChangeConfiFileBeforeStartToUploadFile, h,
            &DCDataHandle::slot_TurnNewFileToOldFile);
}

void WindowDialogs::follow(MainWindow *window)
{
    connect(window, &MainWindow::sig_RemoveReloadWidget, m_loading, &LoadingDialog::slot_End);
    connect(window, &MainWindow::sig_RemoveWarningWidget, this, &WindowDialogs::removeMouseWarnings);
    connect(window, &MainWindow::sig_CloseKeySettingDialog, this, &WindowDialogs::closeEditors);
    connect(m_warnings, &WarningDialog::sig_UpdateFirmwareNow, window, &MainWindow::sig_UpdateFirmwareNow);
    connect(m_warnings, &WarningDialog::sig_UpdateFirmwareNow_Tern, window, &MainWindow::sig_UpdateFirmwareNow_Tern);
    connect(m_warnings, &WarningDialog::sig_UpdateButtonEnable, window, &MainWindow::sig_UpdateButtonEnable);
    connect(window, &MainWindow::sig_UpdateFirmwareNow, m_update, &UpdateMouseDialog::startUpdate);
    connect(window, &MainWindow::sig_UpdateFirmwareNow_Tern, m_update, &UpdateMouseDialog::startUpdate);
    connect(window, &MainWindow::sig_UpdateButtonEnable, m_update, &UpdateMouseDialog::slot_EnableUpdateButton);
    connect(window, &MainWindow::sig_CloseUpdateMouseDialog, m_update, &UpdateMouseDialog::hide);
}

void WindowDialogs::showWarning(int warning)
{
    m_firmware->warningRaised(warning);
    m_loading->slot_End();
    m_warnings->showWarning(warning);
}

void WindowDialogs::showWarning(int warning, const QString &message)
{
    m_loading->slot_End();
    m_warnings->showWarning(warning, message);
}

void WindowDialogs::showUpdate(bool changeable, bool local, int mouseType, bool now)
{
    qCDebug(lcApp) << "update view" << changeable << local << mouseType << now;
    m_update->setGeometry(m_area->rect());
    m_update->setChangeable(changeable);
    m_update->setLocalUpdateState(local);
    m_needDevice->hide();
    m_update->selectModel(mouseType);
    m_update->show();
    m_update->raise();
    if (mouseType != 0 && now)
        m_update->startUpdate();
}

void WindowDialogs::showKeys(int mouseType, int button, int changeType, int trueValue, int modifierKey)
{
    m_keys->setMouseType(mouseType);
    m_keys->setButton(button);
    m_keys->setTrueMouseValue(changeType, trueValue, modifierKey);
    m_keys->show();
}

void WindowDialogs::showDraw(int mouseType, int configuration)
{
    m_draw->initDrawDialog(mouseType, configuration);
    m_draw->move(m_window->geometry().center() - m_draw->rect().center());
    m_draw->show();
}

void WindowDialogs::showNeedDevice()
{
    // Shown over the window only: a window resting in the tray stays out of sight.
    if (m_window->isVisible() && !m_update->isVisible())
        m_needDevice->show();
}

void WindowDialogs::removeMouseWarnings()
{
    // The mouse leaves and comes back as a firmware update ends: "updated"
    // would be taken away before anyone could read it.
    m_warnings->removeAllExcept({warningNumber(WarningId::UpdateSucceeded), warningNumber(WarningId::UpdateFailed)});
}

void WindowDialogs::closeEditors()
{
    m_keys->close();
    m_draw->close();
}
