#include "app/MainWindow.h"

#include "analytics/GAnalytics.h"
#include "app/BatteryIndicator.h"
#include "app/ControlService.h"
#include "app/FirmwareFlow.h"
#include "app/HeaderBar.h"
#include "app/LoadingDialog.h"
#include "app/NeedDeviceDialog.h"
#include "app/ProfileBar.h"
#include "app/ScreenFit.h"
#include "app/Notifier.h"
#include "app/Startup.h"
#include "app/TitleBar.h"
#include "app/TrayFlow.h"
#include "app/UpdateMouseDialog.h"
#include "app/VersionCheckFlow.h"
#include "app/WarningDialog.h"
#include "data/DCDataHandle.h"
#include "device/CheckDevice.h"
#include "device/fwupdate/FirmwareTransfer.h"
#include "model/ProductTable.h"
#include "online/AccountOperations.h"
#include "online/ServiceAddress.h"
#include "pages/CloudSyncWidget.h"
#include "pages/CodeWidget.h"
#include "pages/DrawDialog.h"
#include "pages/KeySettingDialog.h"
#include "pages/LightSettingWidget.h"
#include "pages/MacroEditWidget.h"
#include "pages/MainSettingWidget.h"
#include "pages/SupportWidget.h"
#include "pages/TabOrder.h"
#include "platform/AppPaths.h"
#include "platform/Autostart.h"
#include "platform/Log.h"
#include "platform/PointerSettings.h"
#include "platform/Process.h"
#include "store/JsonHandle.h"
#include "store/OperateToken.h"
#include "store/SettingsFiles.h"
#include "store/TextTable.h"
#include "model/Warning.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QComboBox>
#include <QFileDialog>
#include <QSignalBlocker>
#include <QScreen>
#include <QScrollArea>
#include <QWindow>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QStyle>
#include <QThread>
#include <QTimerEvent>
#include <QVBoxLayout>
#include <QVariant>

namespace {

const char kUpdaterProgram[] = "KorvanUpdataOnce.exe";
const char kRestarterProgram[] = "TestRestart3.exe";

} // namespace

MainWindow::MainWindow(QWidget *parent) : QMainWindow(parent)
{
    Startup::initResources();
    m_firmwareFlow = new FirmwareFlow(this);
    connect(m_firmwareFlow, &FirmwareFlow::quitNow, this, &MainWindow::exitSoftware);
    buildWidgets();
    createTrayIcon();
    initDesktop();
    createDialogs();
    initMouseDataHandle();
    initCheckDevice();
    initOnline();
    setWindowFlags(Qt::FramelessWindowHint | Qt::Window | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    showPage(MainSettingPage);
    // The window itself holds the keyboard focus at first, so nothing shows
    // a focus edge until Tab is pressed: then the header, the page and the
    // profile bar follow in that order.
    centralWidget()->setFocusPolicy(Qt::ClickFocus);
    centralWidget()->setFocus();
    // Black through the palette: the style sheet (myStyle.qss, which paints
    // the window black too) is set once at start-up. A first sheet set here
    // and replaced later leaves the pages' labels without their colours.
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);

    // A restarter left from a restart has done its work.
    Process::endAll(QLatin1String(kRestarterProgram));
    checkTokenIsExit();
    needDeviceDialogShow();
}

MainWindow::~MainWindow()
{
    // Children hidden while the window is taken apart must not call back into it.
    disconnect(m_updateDialog, nullptr, this, nullptr);
    m_batteryTimer->stop();
    if (m_checkDevice)
        m_checkDevice->stopTheTimer();
    // Commands from the session bus go first: they wait on the bridge.
    m_controlService->shutDown();
    // The bridge finishes the request it is running; its thread then deletes it.
    m_dataThread->quit();
    m_dataThread->wait();
    // Pages that never joined the window are nobody's children.
    qDeleteAll(m_deferredPages);
}

// ---------------------------------------------------------------- widgets

void MainWindow::buildWidgets()
{
    setWindowTitle(QStringLiteral("HarrierDriver"));

    auto *central = new QWidget(this);
    central->setObjectName(QStringLiteral("CentralWidget"));
    setCentralWidget(central);

    m_titleBar = new TitleBar(central);
    m_titleBar->minimumButton()->setToolTip(TextTable::text(TextTable::TextMinimiseTip));
    m_titleBar->minimumButton()->setAccessibleName(TextTable::text(TextTable::TextMinimiseTip));
    m_titleBar->quitButton()->setToolTip(TextTable::text(TextTable::TextCloseTip));
    m_titleBar->quitButton()->setAccessibleName(TextTable::text(TextTable::TextCloseTip));
    connect(m_titleBar->minimumButton(), &QPushButton::clicked, this, &MainWindow::on_minimumButton_clicked);
    connect(m_titleBar->quitButton(), &QPushButton::clicked, this, &MainWindow::on_quitButton_clicked);

    m_stackedWidget = new QStackedWidget(central);
    m_stackedWidget->setObjectName(QStringLiteral("stackedWidget"));
    m_mainSettingWidget = new MainSettingWidget;
    m_lightSettingWidget = new LightSettingWidget;
    m_macroEditWidget = new MacroEditWidget;
    m_supportWidget = new SupportWidget;
    m_cloudSyncWidget = new CloudSyncWidget;
    m_codeWidget = new CodeWidget;
    // The settings page is shown first; the others join the window (in page
    // order, so each sits at its fixed index) once it is on screen, so the
    // style sheet is not applied to them before the window can be seen.
    m_stackedWidget->addWidget(m_mainSettingWidget);
    m_deferredPages = {m_lightSettingWidget, m_macroEditWidget, m_supportWidget, m_cloudSyncWidget, m_codeWidget};

    // The pages keep their designed size; on a screen too small for it (a
    // large scale factor) the window shrinks to the screen and the content
    // scrolls under the title bar, which stays in view.
    m_content = new QWidget;
    m_content->setObjectName(QStringLiteral("WindowContent"));
    m_content->setFixedSize(kWindowSize.width(), kWindowSize.height() - m_titleBar->height());
    auto *content = new QVBoxLayout(m_content);
    content->setContentsMargins(0, 0, 0, 0);
    content->setSpacing(0);
    content->addWidget(buildHeader());
    content->addWidget(m_stackedWidget, 1);
    content->addWidget(buildFooter());
    m_contentScroll = new QScrollArea(central);
    m_contentScroll->setObjectName(QStringLiteral("WindowScrollArea"));
    m_contentScroll->setFrameShape(QFrame::NoFrame);
    // Only a frame that scrolls on small screens: not a Tab stop of its own
    // (it still brings the focused control into view).
    m_contentScroll->setFocusPolicy(Qt::NoFocus);
    m_contentScroll->setWidget(m_content);

    auto *layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_titleBar);
    layout->addWidget(m_contentScroll, 1);
    m_batteryTimer = new QTimer(this);
    m_batteryTimer->setTimerType(Qt::CoarseTimer);
    m_batteryTimer->setInterval(3000);
    connect(m_batteryTimer, &QTimer::timeout, this, &MainWindow::sig_GetBatteryPower);
    m_screenFit = new ScreenFit(this, kWindowSize);
    m_screenFit->fit();

    connect(m_supportWidget, &SupportWidget::sig_CheckSoftwareVersion, this, [this] {
        m_supportWidget->setUpdateButtonEnabled(false);
        sendEvent(QStringLiteral("CheckSoftwareVersion"));
        m_manualCheckNext = true;
        emit sig_CheckLastSoftwareVersion(QStringLiteral("harrier"));
    });
    connect(m_supportWidget, &SupportWidget::sig_ShowFirmwareUpdate, this,
            [this] { showFirmwareUpdateForOpenMouse(true, false); });
    connect(m_supportWidget, &SupportWidget::sig_GoToMatchCode, this, &MainWindow::slot_GoToMatchCodePage);
    MainSettingWidget *settings = m_mainSettingWidget;
    connect(settings, &MainSettingWidget::sig_SetPointSpeed, this, &MainWindow::slot_SetSysPointSpeed);
    connect(settings, &MainSettingWidget::sig_SetTrolleySpeed, this, &MainWindow::slot_SetSysTrolleyValue);
    connect(settings, &MainSettingWidget::sig_showKeySettingDialog, this, &MainWindow::slot_showKeySettingDialog);
    connect(settings, &MainSettingWidget::sig_showDrawDialog, this, &MainWindow::slot_showDrawDialog);
    connect(settings, &MainSettingWidget::sig_SendEventMessageToGA, this, &MainWindow::sig_SendEventMessageToGA);
    connect(m_codeWidget, &CodeWidget::sig_startCode, this, &MainWindow::sig_startCode);
    connect(m_codeWidget, &CodeWidget::sig_stopCode, this, &MainWindow::slot_stopCode);
    connect(m_codeWidget, &CodeWidget::sig_SendUIEventMessageToGA, this, &MainWindow::sig_SendEventMessageToGA);
    connect(m_lightSettingWidget, &LightSettingWidget::sig_SendEventMessageToGA, this,
            &MainWindow::sig_SendEventMessageToGA);
}

QWidget *MainWindow::buildHeader()
{
    m_header = new HeaderBar;
    void (MainWindow::*clicked[HeaderBar::kPageCount])() = {
        &MainWindow::on_MainSettingButton_clicked, &MainWindow::on_LightSettingButton_clicked,
        &MainWindow::on_MacroEditButton_clicked, &MainWindow::on_SupportButton_clicked,
        &MainWindow::on_CloudSyncButton_clicked,
    };
    connect(m_header, &HeaderBar::pageRequested, this, [this, clicked](int page) { (this->*clicked[page])(); });
    return m_header;
}

QWidget *MainWindow::buildFooter()
{
    m_profileBar = new ProfileBar;
    void (MainWindow::*clicked[ProfileBar::kConfigCount])() = {
        &MainWindow::on_ConfigureButton_1_clicked, &MainWindow::on_ConfigureButton_2_clicked,
        &MainWindow::on_ConfigureButton_3_clicked, &MainWindow::on_ConfigureButton_4_clicked,
        &MainWindow::on_ConfigureButton_5_clicked,
    };
    connect(m_profileBar, &ProfileBar::configurationClicked, this, [this, clicked](int n) { (this->*clicked[n - 1])(); });
    connect(m_profileBar, &ProfileBar::resetClicked, this, &MainWindow::on_ResetToOriginalButton_clicked);
    connect(m_profileBar, &ProfileBar::exportChosen, this, &MainWindow::sig_ExportConfiguration);
    connect(m_profileBar, &ProfileBar::importChosen, this, &MainWindow::sig_ImportConfiguration);
    connect(m_profileBar, &ProfileBar::nothingToExport, this, [this](int n) {
        slot_showWarningDialogWithSpecifyMessage(warningNumber(WarningId::FailedWithReason),
                                                 TextTable::textWith(TextTable::TextConfigNothingToExport, QString::number(n)));
    });
    return m_profileBar;
}

void MainWindow::createTrayIcon()
{
    m_tray = new TrayFlow(this, ProfileBar::kConfigCount, ProfileBar::caption);
    connect(m_tray, &TrayFlow::activated, this, &MainWindow::on_activatedSysTrayIcon);
    connect(m_tray, &TrayFlow::showWindowRequested, this, [this] {
        raise();
        showNormal();
    });
    connect(m_tray, &TrayFlow::configurationChosen, this, &MainWindow::setCurrentConfigure);
    connect(m_tray, &TrayFlow::exitRequested, this, &MainWindow::exitSoftware);
    m_tray->markConfiguration(m_profileBar->current());
    describeCloseButton();
}

void MainWindow::initDesktop()
{
    m_notifier = new Notifier(m_tray->icon(), this);
    m_notifier->setEnabled(SettingsFiles::notificationsEnabled());
    connect(m_firmwareFlow, &FirmwareFlow::stateChanged, m_notifier, [this](FirmwareFlow::State state) {
        using State = FirmwareFlow::State;
        // "Updating the firmware, do not unplug" no longer holds once the
        // transfer is over: it goes, so the result is what the user sees,
        // before the desktop is told. A refusal is said by its own box alone.
        if (state == State::Verifying || state == State::Done || state == State::Failed || state == State::Refused)
            m_warningDialog->withdraw(warningNumber(WarningId::UpdateStarting));
        // The result's box is shown by the same warning a moment later in
        // this turn of the event loop: the desktop hears of it after that.
        if (state == State::Done || state == State::Failed)
            QTimer::singleShot(0, m_notifier, [this, state] { m_notifier->firmwareUpdateEnded(state == State::Done); });
    });
    m_supportWidget->setNotificationsEnabled(m_notifier->isEnabled());
    m_supportWidget->setAutostartEnabled(Autostart::isEnabled());
    connect(m_supportWidget, &SupportWidget::sig_NotificationsChanged, this, [this](bool enabled) {
        m_notifier->setEnabled(enabled);
        SettingsFiles::setNotificationsEnabled(enabled);
    });
    connect(m_supportWidget, &SupportWidget::sig_AutostartChanged, this, [this](bool enabled) {
        QString why;
        if (!Autostart::setEnabled(enabled, Autostart::programBesideThisOne(), &why))
            qCWarning(lcApp).noquote() << "autostart could not be changed:" << why;
        m_supportWidget->setAutostartEnabled(Autostart::isEnabled());
    });
}

void MainWindow::createDialogs()
{
    m_loadingDialog = new LoadingDialog(centralWidget());
    m_warningDialog = new WarningDialog(this);
    m_updateDialog = new UpdateMouseDialog(centralWidget());
    m_updateDialog->hide();
    m_needDeviceDialog = new NeedDeviceDialog(this);
    connect(m_needDeviceDialog, &NeedDeviceDialog::sig_closeWindow, this, &MainWindow::slot_needDeviceDialogClienk);
    connect(m_needDeviceDialog, &NeedDeviceDialog::sig_ShowUpdateWidget, this,
            &MainWindow::slot_ShowUpdateFirmwareWidget);
    // The overlay gives way to the update view and comes back when it closes.
    connect(m_updateDialog, &UpdateMouseDialog::sig_Closed, this, &MainWindow::showNeedDeviceDialogIfNoDevice);

    connect(this, &MainWindow::sig_WarningTypeOnMainWindow, this, &MainWindow::slot_showWarningDialog);
    connect(this, &MainWindow::sig_ShowWarningWidgetWithSpecifyMessage, this,
            &MainWindow::slot_showWarningDialogWithSpecifyMessage);
    connect(this, &MainWindow::sig_RemoveReloadWidget, m_loadingDialog, &LoadingDialog::slot_End);
    // A mouse leaving takes its boxes with it, but not the result of a
    // firmware update: the mouse leaves and comes back as the update ends,
    // and "updated" was being taken away before anyone could read it.
    connect(this, &MainWindow::sig_RemoveWarningWidget, m_warningDialog, [this] {
        m_warningDialog->removeAllExcept({warningNumber(WarningId::UpdateSucceeded), warningNumber(WarningId::UpdateFailed)});
    });

    m_keySettingDialog = new KeySettingDialog(this);
    m_keySettingDialog->hide();
    connect(m_keySettingDialog, &KeySettingDialog::sig_ShowWarningDialog, this, &MainWindow::slot_showWarningDialog);
    connect(m_keySettingDialog, &KeySettingDialog::sig_MacroNamesGiven, m_mainSettingWidget,
            &MainSettingWidget::slot_RememberMacroNames);
    connect(this, &MainWindow::sig_CloseKeySettingDialog, m_keySettingDialog, &QDialog::close);
    m_drawDialog = new DrawDialog(this);
    m_drawDialog->hide();
    connect(m_drawDialog, &DrawDialog::sig_WarningTypeOnMainWindow, this, &MainWindow::slot_showWarningDialog);
    connect(m_drawDialog, &DrawDialog::sig_SendEventMessageToGA, this, &MainWindow::sig_SendEventMessageToGA);
    // A screen picture for a mouse that went away has nowhere to go.
    connect(this, &MainWindow::sig_CloseKeySettingDialog, m_drawDialog, &QDialog::close);
    connect(m_macroEditWidget, &MacroEditWidget::sig_ShowWarningWidgetOnMacroEditWidget, this,
            &MainWindow::slot_showWarningDialog);
    // No page change while a macro is being recorded.
    connect(m_macroEditWidget, &MacroEditWidget::sig_BanClickTopButton, this,
            [this](bool state, bool) { slot_SetHeaderButtonEnabled(!state); });

    WarningDialog *w = m_warningDialog;
    connect(w, &WarningDialog::sig_ResetMouseToOriginal, this, &MainWindow::slot_ResetMouseToOriginal);
    connect(w, &WarningDialog::sig_QuitUser, this, &MainWindow::slot_quitUser);
    connect(w, &WarningDialog::sig_UpdateButtonEnable, this, &MainWindow::sig_UpdateButtonEnable);
    connect(w, &WarningDialog::sig_exitSoftware, this, &MainWindow::exitSoftware);
    connect(w, &WarningDialog::sig_ShowUpdateWidget, this, [this] { showFirmwareUpdateForOpenMouse(true, false); });
    connect(w, &WarningDialog::sig_GoToMatchCodePage, this, &MainWindow::slot_GoToMatchCodePage);
    connect(w, &WarningDialog::sig_DownloadAndUpdateFirmwareNow, this,
            [this] { showFirmwareUpdateForOpenMouse(false, true); });
    connect(w, &WarningDialog::sig_GoToSupportWidget, this, [this] { showPage(SupportPage); });
    connect(w, &WarningDialog::sig_UpdateFirmwareNow, this, &MainWindow::sig_UpdateFirmwareNow);
    connect(w, &WarningDialog::sig_UpdateFirmwareNow_Tern, this, &MainWindow::sig_UpdateFirmwareNow_Tern);
    connect(w, &WarningDialog::sig_RestartSoftware, this, &MainWindow::slot_startWattingProcess);
    connect(w, &WarningDialog::sig_ConfigRevcover, this, &MainWindow::slot_ShowCurrentConfigButton);
    connect(w, &WarningDialog::sig_SendEventMessageToGA, this, &MainWindow::sig_SendEventMessageToGA);

    UpdateMouseDialog *u = m_updateDialog;
    connect(this, &MainWindow::sig_UpdateFirmwareNow, u, &UpdateMouseDialog::startUpdate);
    connect(this, &MainWindow::sig_UpdateFirmwareNow_Tern, u, &UpdateMouseDialog::startUpdate);
    connect(this, &MainWindow::sig_UpdateButtonEnable, u, &UpdateMouseDialog::slot_EnableUpdateButton);
    connect(this, &MainWindow::sig_CloseUpdateMouseDialog, u, &UpdateMouseDialog::hide);
    connect(u, &UpdateMouseDialog::sig_UpdateFirmwareKorvan, m_firmwareFlow, &FirmwareFlow::updateRequested);
    connect(u, &UpdateMouseDialog::sig_SendEventMessageToGA, this, &MainWindow::sig_SendEventMessageToGA);
}

void MainWindow::initMouseDataHandle()
{
    DCDataHandle::registerMetaTypes();
    m_dataHandle = new DCDataHandle;
    m_dataHandle->setFirmwareTransferMaker(FirmwareTransfers::shipped());
    m_dataThread = new QThread(this);
    m_dataThread->setObjectName(QStringLiteral("DCDataHandle"));
    m_dataHandle->moveToThread(m_dataThread);
    connect(m_dataThread, &QThread::finished, m_dataHandle, &QObject::deleteLater);
    // harrierctl and scripts reach the mice through this bridge too.
    m_controlService = new ControlService(m_dataHandle, this);
    m_controlService->start();

    DCDataHandle *h = m_dataHandle;
    connect(this, &MainWindow::sig_ExportConfiguration, h, &DCDataHandle::slot_ExportConfiguration);
    connect(this, &MainWindow::sig_ImportConfiguration, h, &DCDataHandle::slot_ImportConfiguration);
    const auto tell = [this](bool ok, const QString &message) {
        slot_showWarningDialogWithSpecifyMessage(ok ? warningNumber(WarningId::Notice) : warningNumber(WarningId::FailedWithReason), message);
    };
    connect(h, &DCDataHandle::sig_ConfigurationExported, this, tell);
    connect(h, &DCDataHandle::sig_ConfigurationImported, this, tell);
    // Each page connects its own requests and answers.
    for (BridgePage *page : std::initializer_list<BridgePage *>{m_mainSettingWidget, m_lightSettingWidget,
                                                                m_macroEditWidget, m_supportWidget,
                                                                m_cloudSyncWidget, m_codeWidget,
                                                                m_keySettingDialog, m_drawDialog})
        page->connectBridge(h);
    // Requests: every one crosses to the worker thread as a queued call.
    connect(this, &MainWindow::sig_OpenDevice, h,
            [h](uint pid, uint vid) { h->slot_OpenDevice(USHORT(pid), USHORT(vid)); });
    connect(this, &MainWindow::sig_GetBatteryPower, h, &DCDataHandle::slot_GetBatteryPower);
    connect(this, &MainWindow::sig_LoadFileAndeWriteIntoMouse, h,
            &DCDataHandle::slot_LoadLocalConfigFileAndWriteIntoMouse, Qt::QueuedConnection);
    connect(this, &MainWindow::sig_LoadOnlyMouseFileIntoMouse, h,
            &DCDataHandle::slot_LoadOnlyLocalMouseConfigFileAndWriteIntoMouse, Qt::QueuedConnection);
    connect(this, &MainWindow::sig_LoadCurrentConfigImage, h, &DCDataHandle::slot_WriteImageToMouse);
    connect(this, &MainWindow::sig_ResetAllConfigFile, h, &DCDataHandle::slot_ResetConfigToOriginal);
    connect(this, &MainWindow::sig_DissMissAllThings, h, &DCDataHandle::destroyUselessThings);
    connect(this, &MainWindow::sig_startCode, h, &DCDataHandle::slot_startCode);
    connect(this, &MainWindow::sig_stopCode, h, &DCDataHandle::slot_stopCode);
    connect(m_warningDialog, &WarningDialog::sig_GetMouseProfileAgain, h, &DCDataHandle::slot_GetProfileFromMouse);
    connect(m_warningDialog, &WarningDialog::sig_OpenMouseAgain, h, &DCDataHandle::slot_OpenDeviceAgain);
    connect(m_warningDialog, &WarningDialog::sig_SaveCurrentProfileFileToConfig1, h,
            &DCDataHandle::slot_SaveProfileToConfig1);
    connect(m_warningDialog, &WarningDialog::sig_ChangeConfiFileBeforeStartToUploadFile, h,
            &DCDataHandle::slot_TurnNewFileToOldFile);
    // The text files exist for the upload alone; left behind, they would be
    // taken for an older configuration at the next start.
    connect(m_updateDialog, &UpdateMouseDialog::sig_UpdateFirmwareKorvan, h, &DCDataHandle::slot_UpdateFirmwareKorvan);

    // Answers.
    connect(h, &DCDataHandle::sig_OpenDeviceResult, this, &MainWindow::slot_OpenDeviceResult);
    // A mouse that is there but cannot be opened says why, and where the
    // cause is the node's permission, what to do about it.
    connect(h, &DCDataHandle::sig_FactorySettingsRestored, this, [this] {
        slot_showWarningDialogWithSpecifyMessage(warningNumber(WarningId::Notice), TextTable::text(TextTable::TextFactoryRestored));
    });
    connect(h, &DCDataHandle::sig_DeviceCannotOpen, this, [this](bool permission, const QString &reason) {
        const QString message = permission ? TextTable::textWith(TextTable::TextCannotOpenPermission, reason)
                                           : TextTable::textWith(TextTable::TextCannotOpen, reason);
        slot_showWarningDialogWithSpecifyMessage(warningNumber(WarningId::FailedWithReason), message);
    });
    connect(h, &DCDataHandle::sig_ShowWarningDialog, this, &MainWindow::slot_showWarningDialog);
    connect(h, &DCDataHandle::sig_BatteryPower, this, &MainWindow::slot_BatteryPower);
    connect(h, &DCDataHandle::sig_BatteryPower, m_notifier, &Notifier::batteryValue);
    connect(h, &DCDataHandle::sig_VersionNumber, this, &MainWindow::slot_GetCurrentFirmVersion);
    connect(h, &DCDataHandle::sig_SetCurrentConfigure, this, &MainWindow::showCurrentConfigButton);
    connect(h, &DCDataHandle::sig_RemoveReloadWidget, m_loadingDialog, &LoadingDialog::slot_End);
    connect(h, &DCDataHandle::sig_ShowLoadingDialog, m_loadingDialog, &LoadingDialog::slot_Show);
    connect(h, &DCDataHandle::sig_EndLoadingDialog, m_loadingDialog, &LoadingDialog::slot_End);
    // Said once per open: the start-up bench times the program by this line.
    connect(h, &DCDataHandle::sig_EndLoadingDialog, this, [this] {
        if (m_deviceOpen && m_pageFillPending) {
            m_pageFillPending = false;
            setPagesTakeInput(true);
            qCInfo(lcApp) << "settings page filled";
        }
    });
    connect(h, &DCDataHandle::sig_startCode, this, &MainWindow::slot_startCode);
    connect(h, &DCDataHandle::sig_finishCode, this, &MainWindow::slot_finishCode);
    connect(h, &DCDataHandle::sig_ShowWarningDialog, m_firmwareFlow, &FirmwareFlow::warningRaised);
    connect(h, &DCDataHandle::sig_closeUpdatingWidget, this, [this] {
        m_updateDialog->slot_UpdateFinished();
        m_firmwareFlow->transferEnded();
    });
    connect(h, &DCDataHandle::sig_ProcessVaule, m_updateDialog, &UpdateMouseDialog::slot_ProcessValue);
    connect(h, &DCDataHandle::sig_CloseUpdateMouseDialog, this, &MainWindow::sig_CloseUpdateMouseDialog);
    connect(h, &DCDataHandle::sig_ShowUpdateWidget, this, &MainWindow::slot_ShowUpdateFirmwareWidget);
    connect(h, &DCDataHandle::sig_SendOperationEventMessageToGA, this, &MainWindow::sig_SendEventMessageToGA);

    m_dataThread->start(QThread::InheritPriority);
}

void MainWindow::initCheckDevice()
{
    m_checkDevice = new CheckDevice(this);
    connect(m_checkDevice, &CheckDevice::sigFound, this, &MainWindow::slot_WarningDeviceNotInsert);
    connect(m_checkDevice, &CheckDevice::sigMiceChanged, this, &MainWindow::showMouseChoice);
    connect(m_checkDevice, &CheckDevice::sigMiceChanged, m_controlService, &ControlService::setPresentMice);
    QComboBox *chooser = m_titleBar->mouseChooser();
    chooser->setAccessibleName(TextTable::text(TextTable::TextChooserName));
    connect(chooser, qOverload<int>(&QComboBox::activated), this, [this, chooser](int index) {
        const auto pid = USHORT(chooser->itemData(index).toUInt());
        if (pid == 0 || (m_deviceOpen && pid == m_currentPid))
            return;
        // The mouse open now is reported gone and the chosen one found: the
        // bridge closes the first after what it is still writing, then opens
        // the other with its own profiles.
        // The pages still show the old mouse's values: a click now would be
        // taken for the new one. They take input again once it is read.
        setPagesTakeInput(false);
        m_checkDevice->setPreferredPid(pid);
        m_checkDevice->checkDeviceOnce();
    });
    connect(m_checkDevice, &CheckDevice::sigBlootDescriptor, this,
            [this](int mouseType) { m_bootMouseType = mouseType; });
    connect(m_dataHandle, &DCDataHandle::sig_StartCheckDeviceTimer, m_checkDevice, &CheckDevice::startTheTimer);
    connect(m_dataHandle, &DCDataHandle::sig_StopCheckDeviceTimer, m_checkDevice, &CheckDevice::stopTheTimer);
}

void MainWindow::initOnline()
{
    CloudSyncWidget *cloud = m_cloudSyncWidget;
    connect(cloud, &CloudSyncWidget::sig_ShowWarningDialogOnCloudSyncWidget, this,
            &MainWindow::slot_showWarningDialogWithSpecifyMessage);
    connect(cloud, &CloudSyncWidget::sig_LoginStateChanged, this, [this](bool loggedIn) { m_isLoggedIn = loggedIn; });
    connect(cloud, &CloudSyncWidget::sig_LoadConfigFileAfterDownloadSucced, this,
            [this] { slot_LoadConfigFileAfterDownloadSucced(m_profileBar->current()); });
    // The transfers pump events while they wait: start them once the warning's click is over.
    connect(m_warningDialog, &WarningDialog::sig_StarToDownloadFile, cloud, &CloudSyncWidget::slot_StartDownload,
            Qt::QueuedConnection);
    connect(this, &MainWindow::sig_TurnOldTxtFileToNewJsonFile, m_dataHandle,
            &DCDataHandle::slot_TurnOldTxtFileToNewJsonFile);

    m_versionCheck = new VersionCheckFlow(this);
    // A check the support page's button asked for says every outcome.
    connect(this, &MainWindow::sig_CheckLastSoftwareVersion, m_versionCheck, [this] {
        m_versionCheck->checkSoftware(m_manualCheckNext);
        m_manualCheckNext = false;
    });
    connect(m_versionCheck, &VersionCheckFlow::softwareCheckEnded, this,
            [this] { m_supportWidget->setUpdateButtonEnabled(true); });
    connect(m_versionCheck, &VersionCheckFlow::downloadOffered, m_warningDialog, &WarningDialog::setDownloadPath);
    connect(m_versionCheck, &VersionCheckFlow::warning, this, &MainWindow::slot_showWarningDialog);
    connect(m_versionCheck, &VersionCheckFlow::warningWithMessage, this, &MainWindow::sig_ShowWarningWidgetWithSpecifyMessage);
    connect(m_versionCheck, &VersionCheckFlow::firmwareCheckStarted, m_firmwareFlow, &FirmwareFlow::versionCheckStarted);
    connect(m_versionCheck, &VersionCheckFlow::firmwareCheckEnded, m_firmwareFlow, &FirmwareFlow::versionCheckEnded);

    // One relay: every page, dialog and the bridge report through the
    // window's own signal (connected where each is made), and only it
    // reaches the analytics client, so each event is sent once.
    m_analytics = new GAnalytics(this);
    connect(this, &MainWindow::sig_SendEventMessageToGA, m_analytics, &GAnalytics::slot_SendEventMessageToGA);
    connect(m_macroEditWidget, &MacroEditWidget::sig_SendEventMessageToGA, this, &MainWindow::sig_SendEventMessageToGA);
    connect(m_cloudSyncWidget, &CloudSyncWidget::sig_SendEventMessageToGA, this, &MainWindow::sig_SendEventMessageToGA);
    connect(m_keySettingDialog, &KeySettingDialog::sig_SendEventMessageToGA, this,
            &MainWindow::sig_SendEventMessageToGA);
}

// ---------------------------------------------------------------- pages

void MainWindow::SetMenuButtonStyleSheet(int button)
{
    m_header->setSelectedPage(button);
}

void MainWindow::attachDeferredPages()
{
    if (m_deferredPages.isEmpty())
        return;
    for (QWidget *page : qAsConst(m_deferredPages))
        m_stackedWidget->addWidget(page);
    m_deferredPages.clear();
    orderTabStops();
}

void MainWindow::orderTabStops()
{
    // Pages that join later would come after the profile bar in the focus
    // chain: Tab goes title bar, header, pages in their order, profile bar instead.
    QList<QWidget *> chain;
    for (QWidget *w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain())
        chain << w;
    QList<QWidget *> areas{m_titleBar, m_header};
    for (int i = 0; i < m_stackedWidget->count(); ++i)
        areas << m_stackedWidget->widget(i);
    areas << m_profileBar;
    QList<QWidget *> stops;
    for (QWidget *area : qAsConst(areas)) {
        for (QWidget *w : qAsConst(chain)) {
            if (!(w->focusPolicy() & Qt::TabFocus) || !area->isAncestorOf(w))
                continue;
            // A field inside a compound control moves with it.
            bool inner = false;
            for (QWidget *p = w->parentWidget(); p && p != area; p = p->parentWidget())
                inner = inner || (p->focusPolicy() & Qt::TabFocus);
            if (!inner)
                stops << w;
        }
    }
    chainTabOrder(stops);
}

int MainWindow::currentConfigNumber() const
{
    return m_profileBar->current();
}

int MainWindow::currentFirmwareVersion() const
{
    return m_versionCheck->firmwareVersion();
}

bool MainWindow::isManualVersionCheck() const
{
    return m_versionCheck->isManual();
}

void MainWindow::startPresence()
{
    m_checkDevice->checkDeviceOnce();
}

void MainWindow::showPage(int page)
{
    if (page != MainSettingPage)
        attachDeferredPages();
    m_stackedWidget->setCurrentIndex(page);
    SetMenuButtonStyleSheet(page);
}

void MainWindow::setHeaderVisible(bool visible)
{
    m_header->setPageButtonsVisible(visible);
}

void MainWindow::on_MainSettingButton_clicked()
{
    sendEvent(QStringLiteral("MainSettingButton"));
    showPage(MainSettingPage);
}

void MainWindow::on_LightSettingButton_clicked()
{
    sendEvent(QStringLiteral("LightSettingButton"));
    showPage(LightSettingPage);
}

void MainWindow::on_MacroEditButton_clicked()
{
    sendEvent(QStringLiteral("MacroEditButton"));
    m_macroEditWidget->reloadLists();
    showPage(MacroEditPage);
}

void MainWindow::on_SupportButton_clicked()
{
    sendEvent(QStringLiteral("SupportButton"));
    showPage(SupportPage);
}

void MainWindow::on_CloudSyncButton_clicked()
{
    sendEvent(QStringLiteral("CloudSyncButton"));
    showPage(CloudSyncPage);
    // The page itself says when cloud sync is not set up; asking to log in
    // is worth a dialog only where a service is configured, and once a run.
    if (!m_isLoggedIn && !m_loginAsked && ServiceAddress::status() == ServiceAddress::Status::Ok) {
        m_loginAsked = true;
        slot_showWarningDialog(warningNumber(WarningId::NeedsLogIn));
    }
}

void MainWindow::slot_GoToMatchCodePage()
{
    m_codeWidget->showCodeStep(0);
    showPage(MatchCodePage);
    setHeaderVisible(false);
}

void MainWindow::slot_stopCode()
{
    if (m_stackedWidget->currentIndex() != MatchCodePage)
        return;
    emit sig_stopCode();
    m_codeWidget->showCodeStep(0);
    showPage(SupportPage);
    setHeaderVisible(true);
}

void MainWindow::slot_startCode(bool started)
{
    qCDebug(lcApp) << "slot_startCode" << started;
    m_codeWidget->showCodeStep(started ? 1 : 0);
    if (!started)
        slot_showWarningDialog(warningNumber(WarningId::PairingCannotStart));
}

void MainWindow::slot_finishCode(bool paired)
{
    qCDebug(lcApp) << "slot_finishCode" << paired;
    m_codeWidget->showCodeStep(0);
    if (m_stackedWidget->currentIndex() == MatchCodePage) {
        showPage(SupportPage);
        setHeaderVisible(true);
    }
    slot_showWarningDialog(warningNumber(paired ? WarningId::PairingSucceeded : WarningId::PairingFailed));
}

void MainWindow::slot_BanTopButtonClick(bool state, bool isTransparent)
{
    qCDebug(lcApp) << "slot_BanTopButtonClick" << state << isTransparent;
    m_header->setPageButtonsEnabled(!state);
    m_profileBar->setControlsEnabled(!state);
}

void MainWindow::slot_SetHeaderButtonEnabled(bool state)
{
    m_header->setPageButtonsEnabled(state);
}

void MainWindow::slot_SetSysPointSpeed(int value)
{
    qCDebug(lcApp) << "slot_SetSysPointSpeed" << value;
    if (!PointerSettings::system().setPointerSpeed(value))
        qCWarning(lcApp) << "slot_SetSysPointSpeed not applied" << value;
}

void MainWindow::slot_SetSysTrolleyValue(int value)
{
    qCDebug(lcApp) << "slot_SetSysTrolleyValue" << value;
    if (!PointerSettings::system().setWheelLines(value))
        qCWarning(lcApp) << "slot_SetSysTrolleyValue not applied" << value;
}

void MainWindow::slot_showKeySettingDialog(int changedButton, int buttonChangeType, int buttonTrueValue,
                                           int modifyKeyValue)
{
    qCDebug(lcApp) << "slot_showKeySettingDialog" << changedButton << buttonChangeType << buttonTrueValue
             << modifyKeyValue;
    m_keySettingDialog->setMouseType(m_mouseType);
    m_keySettingDialog->setButton(changedButton);
    m_keySettingDialog->setTrueMouseValue(buttonChangeType, buttonTrueValue, modifyKeyValue);
    m_keySettingDialog->show();
}

void MainWindow::slot_showDrawDialog()
{
    qCDebug(lcApp) << "slot_showDrawDialog" << m_mouseType << m_profileBar->current();
    m_drawDialog->initDrawDialog(m_mouseType, m_profileBar->current());
    m_drawDialog->move(geometry().center() - m_drawDialog->rect().center());
    m_drawDialog->show();
}

// ---------------------------------------------------------------- profiles

void MainWindow::on_ConfigureButton_1_clicked() { setCurrentConfigure(1); }
void MainWindow::on_ConfigureButton_2_clicked() { setCurrentConfigure(2); }
void MainWindow::on_ConfigureButton_3_clicked() { setCurrentConfigure(3); }
void MainWindow::on_ConfigureButton_4_clicked() { setCurrentConfigure(4); }
void MainWindow::on_ConfigureButton_5_clicked() { setCurrentConfigure(5); }

void MainWindow::setCurrentConfigure(int configNumber)
{
    sendEvent(QStringLiteral("ConfigureButton"), TextTable::text(TextTable::TextConfiguration + configNumber));
    setCurrentConfigButton(configNumber);
}

void MainWindow::exportConfiguration(int configNumber)
{
    m_profileBar->askExport(configNumber);
}

void MainWindow::importConfiguration(int configNumber)
{
    m_profileBar->askImport(configNumber);
}

void MainWindow::showCurrentConfigButton(int configNumber)
{
    if (!m_profileBar->showCurrent(configNumber)) {
        qCWarning(lcApp) << "showCurrentConfigButton out of range" << configNumber;
        return;
    }
    m_mainSettingWidget->setCurrentConfigNumber(configNumber);
    if (m_tray) {
        m_tray->markConfiguration(configNumber);
        describeTray();
    }
}

void MainWindow::setCurrentConfigButton(int configNumber)
{
    if (configNumber < 1 || configNumber > ProfileBar::kConfigCount)
        return;
    showCurrentConfigButton(configNumber);
    emit sig_LoadFileAndeWriteIntoMouse(configNumber);
}

void MainWindow::slot_ShowCurrentConfigButton(int configureButton)
{
    setCurrentConfigButton(configureButton);
}

void MainWindow::slot_LoadConfigFileAfterDownloadSucced(int configureButton)
{
    // Queued to the bridge in this order, so the profiles are converted before one is loaded.
    emit sig_TurnOldTxtFileToNewJsonFile();
    setCurrentConfigButton(configureButton);
}

// ---------------------------------------------------------------- device state

void MainWindow::SetCurrentPid(USHORT currentPid)
{
    m_currentPid = currentPid;
}

void MainWindow::showMouseChoice()
{
    QComboBox *chooser = m_titleBar->mouseChooser();
    const QList<USHORT> mice = m_checkDevice->presentMice();
    const QSignalBlocker quiet(chooser);
    chooser->clear();
    for (USHORT pid : mice) {
        const ProductInfo *product = Products::byPid(pid);
        const QString name = UpdateMouseDialog::displayName(QLatin1String(product->name));
        chooser->addItem(TextTable::text(Products::isReceiverPid(pid) ? TextTable::TextChooserReceiver
                                                                       : TextTable::TextChooserCable)
                             .arg(name),
                         uint(pid));
    }
    const int current = chooser->findData(uint(m_currentPid));
    chooser->setCurrentIndex(current >= 0 ? current : 0);
    // With one mouse there is nothing to choose.
    chooser->setVisible(mice.size() > 1);
}

void MainWindow::slot_WarningDeviceNotInsert(bool isfind, uint Pid, uint Vid)
{
    qCDebug(lcApp) << "slot_WarningDeviceNotInsert";
    qCDebug(lcApp).noquote() << QString::asprintf("vid %x, pid %x ", Vid, Pid);
    qCDebug(lcApp) << "=======================";
    SetCurrentPid(static_cast<USHORT>(Pid));

    if (isfind) {
        bool updateMode = Pid == Products::kKestrelBootPid && !m_firmwareFlow->ownsBootLoader();
        if (Pid == Products::kOspreyBootPid) {
            const bool updaterRuns = Process::isRunning(QLatin1String(kUpdaterProgram));
            qCDebug(lcApp) << "checkIsTernMouseEnter" << updaterRuns;
            updateMode = !updaterRuns;
        }
        if (updateMode) {
            // The boot loader's own identity names the model; when it names
            // none, the user chooses rather than a stale model being flashed.
            slot_ShowUpdateFirmwareWidget(true, true, m_bootMouseType, true);
            return;
        }
        m_macroEditWidget->resetRecordState();
        ++m_arrivalCount;
        emit sig_OpenDevice(Pid, Vid);
        m_batteryTimer->start();
        return;
    }

    m_bootMouseType = 0;
    if (m_stackedWidget->currentIndex() == MatchCodePage) {
        emit sig_stopCode();
        m_codeWidget->showCodeStep(0);
        showPage(SupportPage);
        setHeaderVisible(true);
    }
    m_macroEditWidget->resetRecordState();
    needDeviceDialogShow();
    emit sig_DissMissAllThings();
    emit sig_RemoveWarningWidget();
    emit sig_CloseKeySettingDialog();
    m_batteryTimer->stop();
}

void MainWindow::slot_OpenDeviceResult(bool result, int mouseType, bool isWirelessState)
{
    qCDebug(lcApp) << "slot_OpenDeviceResult" << result << mouseType << isWirelessState;
    if (!result)
        return;

    emit sig_CheckLastSoftwareVersion(QStringLiteral("harrier"));
    m_deviceOpen = true;
    // The model comes with the bridge's answer, not from the process-wide value the bridge's thread writes.
    m_mouseType = mouseType;
    m_pageFillPending = true;
    setPagesTakeInput(false);
    showMouseChoice();
    m_notifier->mouseOpened();
    needDeviceDialogHide();

    m_header->showMouse(mouseType, isWirelessState);
    m_profileBar->setMouseType(mouseType);
    // A mouse on its cable reports no charge; the indicator would only mislead.
    // Nor is an empty outline shown until the first reading has come in.
    m_isWireless = isWirelessState;
    m_header->battery()->setMouse(true, isWirelessState);
    setDeviceControlsEnabled(true);
    describeTray();

    showPage(MainSettingPage);
    setHeaderVisible(true);
    m_macroEditWidget->setMouseType(mouseType);
    m_lightSettingWidget->setMouseType(mouseType);
    m_mainSettingWidget->setMouseType(mouseType);
    m_cloudSyncWidget->setMouseType(mouseType);

    m_lightSettingWidget->setKestrelLayout(Products::usesKestrelLightPage(mouseType));
}

bool MainWindow::pagesTakeInput() const
{
    return m_mainSettingWidget && m_mainSettingWidget->isEnabled();
}

void MainWindow::setPagesTakeInput(bool take)
{
    // The settings pages only: the title bar, support page and dialogs stay usable.
    for (QWidget *page : {static_cast<QWidget *>(m_mainSettingWidget), static_cast<QWidget *>(m_lightSettingWidget),
                          static_cast<QWidget *>(m_macroEditWidget)})
        if (page)
            page->setEnabled(take);
}

void MainWindow::needDeviceDialogShow()
{
    emit sig_RemoveReloadWidget();
    m_deviceOpen = false;
    showNeedDeviceDialogIfNoDevice();
    m_header->battery()->setMouse(false, false);
    m_profileBar->setMouseType(0);
    m_versionCheck->firmwareRead(0, 0);
    m_supportWidget->setFirmwareVersion(0);
    m_supportWidget->setPairingAvailable(false);
    m_cloudSyncWidget->setMouseType(0);
    setDeviceControlsEnabled(false);
    describeTray();
}

void MainWindow::needDeviceDialogHide()
{
    m_needDeviceDialog->hide();
}

void MainWindow::showNeedDeviceDialogIfNoDevice()
{
    // Shown over the window only: a window resting in the tray stays out of sight.
    if (!m_deviceOpen && isVisible() && !m_updateDialog->isVisible())
        m_needDeviceDialog->show();
}

void MainWindow::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    m_screenFit->follow();
    showNeedDeviceDialogIfNoDevice();
}

bool MainWindow::event(QEvent *event)
{
    const bool handled = QMainWindow::event(event);
    // Once the window has been painted, the other pages join it.
    if (event->type() == QEvent::UpdateRequest && !m_deferredPages.isEmpty())
        QTimer::singleShot(0, this, &MainWindow::attachDeferredPages);
    return handled;
}

void MainWindow::hideEvent(QHideEvent *event)
{
    QMainWindow::hideEvent(event);
    if (!isMinimized())
        m_needDeviceDialog->hide();
}

void MainWindow::setDeviceControlsEnabled(bool enabled)
{
    m_profileBar->setControlsEnabled(enabled);
    m_tray->setConfigurationsEnabled(enabled);
}

void MainWindow::setTimerIntervals(int batteryMs, int presenceMs)
{
    m_batteryTimer->setInterval(qMax(1, batteryMs));
    m_checkDevice->setPollInterval(presenceMs);
}

void MainWindow::slot_BatteryPower(DWORD value)
{
    qCDebug(lcApp) << "slot_BatteryPower" << value;
    m_header->battery()->setValue(value);
    describeTray();
}

// ---------------------------------------------------------------- factory reset

void MainWindow::on_ResetToOriginalButton_clicked()
{
    sendEvent(QStringLiteral("ResetToOriginalButton"), TextTable::text(TextTable::TextRestoreFactory));
    emit sig_WarningTypeOnMainWindow(warningNumber(WarningId::ResetToFactory));
}

void MainWindow::slot_ResetMouseToOriginal()
{
    sendEvent(QStringLiteral("ResetMouse"));
    emit sig_ResetAllConfigFile();
    qCDebug(lcApp) << "deleteHighestFile";
    if (QFile::exists(SettingsFiles::highestFunctionIniPath())) {
        SettingsFiles::removeHighestFunctionIni();
        if (!QFile::exists(SettingsFiles::highestFunctionIniPath()))
            qCDebug(lcApp) << "deleteHighestFile ok";
    }
}

// ---------------------------------------------------------------- versions

void MainWindow::slot_LastSoftWareVersionRet(int rCode, QString rMsg, QString version, QString path, QString)
{
    m_versionCheck->softwareAnswered(rCode, rMsg, version, path);
}

void MainWindow::slot_GetCurrentFirmVersion(int version)
{
    m_versionCheck->firmwareRead(m_mouseType, version);
}

void MainWindow::slot_LastFirmWareVersionRet(int rCode, QString, QString version, QString)
{
    m_versionCheck->firmwareAnswered(rCode, version);
}

// ---------------------------------------------------------------- warnings and dialogs

void MainWindow::slot_showWarningDialog(int warningType)
{
    // The window's own warnings of the update move its flow on too.
    m_firmwareFlow->warningRaised(warningType);
    emit sig_RemoveReloadWidget();
    m_warningDialog->showWarning(warningType);
}

void MainWindow::slot_showWarningDialogWithSpecifyMessage(int warningType, QString warningMessage)
{
    emit sig_RemoveReloadWidget();
    m_warningDialog->showWarning(warningType, warningMessage);
}

void MainWindow::slot_ShowUpdateFirmwareWidget(bool isChangeable, bool isLocalUpdateState, int mouseType,
                                               bool isUpdateNow)
{
    qCDebug(lcApp) << "slot_ShowUpdateFirmwareWidget" << isChangeable << isLocalUpdateState << mouseType << isUpdateNow;
    m_updateDialog->setGeometry(centralWidget()->rect());
    m_updateDialog->move(0, 0);
    m_updateDialog->setChangeable(isChangeable);
    m_updateDialog->setLocalUpdateState(isLocalUpdateState);
    m_needDeviceDialog->hide();
    m_updateDialog->selectModel(mouseType);
    m_updateDialog->show();
    m_updateDialog->raise();
    if (mouseType != 0 && isUpdateNow)
        m_updateDialog->startUpdate();
}

void MainWindow::showFirmwareUpdateForOpenMouse(bool isLocalUpdateState, bool isUpdateNow)
{
    // The open mouse is the one to update; only without one may the user pick a model.
    const int mouseType = m_deviceOpen ? m_mouseType : 0;
    slot_ShowUpdateFirmwareWidget(mouseType == 0, isLocalUpdateState, mouseType, isUpdateNow);
}

// ---------------------------------------------------------------- window, tray, account

void MainWindow::on_minimumButton_clicked()
{
    sendEvent(QStringLiteral("minimumButton"));
    showMinimized();
}

void MainWindow::on_quitButton_clicked()
{
    sendEvent(QStringLiteral("quitButton"));
    // Without a tray there would be no way back to a hidden window.
    if (m_tray->isShown()) {
        hide();
        // The first time, say where the program went: a window that vanishes
        // while the program runs on is otherwise easy to take for a quit.
        m_notifier->keptInTray();
    } else {
        // No tray to come back from: closing the window is quitting, and
        // the button says so (describeCloseButton).
        exitSoftware();
    }
}

void MainWindow::describeTray()
{
    QString mouse;
    QString charge;
    if (m_deviceOpen) {
        if (const ProductInfo *product = Products::byPid(m_currentPid))
            mouse = TextTable::text(Products::isReceiverPid(m_currentPid) ? TextTable::TextChooserReceiver
                                                                          : TextTable::TextChooserCable)
                        .arg(UpdateMouseDialog::displayName(QLatin1String(product->name)));
        if (m_isWireless && !m_header->battery()->percent().isEmpty())
            charge = TextTable::textWith(TextTable::TextBatteryTip, m_header->battery()->percent());
    }
    m_tray->describe(mouse, charge, m_deviceOpen ? m_profileBar->current() : 0);
}

void MainWindow::describeCloseButton()
{
    const int text = m_tray && m_tray->isShown() ? TextTable::TextCloseTip : TextTable::TextTrayExit;
    m_titleBar->quitButton()->setToolTip(TextTable::text(text));
    m_titleBar->quitButton()->setAccessibleName(TextTable::text(text));
}

void MainWindow::bringToFront()
{
    setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint);
    show();
    setWindowFlags(windowFlags() & ~Qt::WindowStaysOnTopHint);
    showNormal();
    raise();
    activateWindow();
}

void MainWindow::on_activatedSysTrayIcon(QSystemTrayIcon::ActivationReason reason)
{
    if (reason == QSystemTrayIcon::Trigger)
        bringToFront();
}

void MainWindow::slotMessageReceived(const QString &msg)
{
    // Starting the program again is asking for its window: it comes to the
    // front, as the tray icon brings it, with no box to dismiss.
    qCDebug(lcApp).noquote() << "another start asked for the window:" << msg;
    bringToFront();
}

void MainWindow::slot_needDeviceDialogClienk()
{
    exitSoftware();
}

bool MainWindow::deferQuitWhileUpdating()
{
    // Stopping half way through the image would leave the mouse without a
    // working firmware: the program ends once the transfer has, with its
    // progress in view meanwhile.
    if (!m_firmwareFlow->deferQuit())
        return false;
    bringToFront();
    m_updateDialog->show();
    m_updateDialog->raise();
    return true;
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    if (deferQuitWhileUpdating()) {
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
}

void MainWindow::exitSoftware()
{
    if (deferQuitWhileUpdating())
        return;
    // Leave through the event loop (start-up connects this to quit), so the
    // bridge finishes the request it is running and its thread is joined
    // before the process ends.
    m_tray->hide();
    emit QuitTheApplication();
}

void MainWindow::slot_startWattingProcess()
{
    needDeviceDialogShow();
    const QString restarter = AppPaths::shippedPath(QStringLiteral("/") + QLatin1String(kRestarterProgram));
    if (!Process::startDetached(restarter))
        qCWarning(lcApp) << "slot_startWattingProcess cannot start" << restarter;
}

void MainWindow::checkTokenIsExit()
{
    OperateToken token;
    const QString stored = token.GetToken();
    m_isLoggedIn = !stored.isEmpty() && stored != QLatin1String("NULL");
}

void MainWindow::slot_quitUser()
{
    m_isLoggedIn = false;
    SettingsFiles::removeSystemIni();
    m_cloudSyncWidget->refreshAccount();
    showPage(MainSettingPage);
}

void MainWindow::sendEvent(const QString &action, const QString &label)
{
    emit sig_SendEventMessageToGA(QStringLiteral("MainWindow"), action, label, QStringLiteral("MainWindow"));
}
