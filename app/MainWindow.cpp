#include "app/MainWindow.h"

#include "app/AnalyticsRelay.h"
#include "app/BridgeHost.h"
#include "app/DesktopLink.h"
#include "app/ControlService.h"
#include "app/DeviceSession.h"
#include "app/FirmwareFlow.h"
#include "app/HeaderBar.h"
#include "app/LoadingDialog.h"
#include "app/MouseView.h"
#include "app/NeedDeviceDialog.h"
#include "app/Notifier.h"
#include "app/PageStack.h"
#include "app/PairingFlow.h"
#include "app/ProfileBar.h"
#include "app/ProfileFlow.h"
#include "app/ScreenFit.h"
#include "app/Startup.h"
#include "app/TitleBar.h"
#include "app/TrayFlow.h"
#include "app/UpdateMouseDialog.h"
#include "app/VersionCheckFlow.h"
#include "app/WindowDialogs.h"
#include "app/WindowPresence.h"
#include "app/WarningDialog.h"
#include "data/DCDataHandle.h"
#include "device/CheckDevice.h"
#include "model/Warning.h"
#include "online/ServiceAddress.h"
#include "pages/CloudSyncWidget.h"
#include "pages/DrawDialog.h"
#include "pages/KeySettingDialog.h"
#include "pages/MacroEditWidget.h"
#include "pages/MainSettingWidget.h"
#include "pages/SupportWidget.h"
#include "pages/TabOrder.h"
#include "platform/AppPaths.h"
#include "platform/Log.h"
#include "platform/Process.h"
#include "store/SettingsFiles.h"
#include "store/TextTable.h"

#include <QCloseEvent>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

static_assert(int(MainWindow::MatchCodePage) == int(PageStack::MatchCodePage), "the window names the stack's pages");

namespace {

const char kRestarterProgram[] = "TestRestart3.exe";
// The page buttons' names by page, as their usage events carry them.
const char *const kPageButtons[] = {"MainSettingButton", "LightSettingButton", "MacroEditButton", "SupportButton",
                                    "CloudSyncButton"};
static_assert(sizeof(kPageButtons) / sizeof(*kPageButtons) == HeaderBar::kPageCount, "a name for every page button");

} // namespace

MainWindow::MainWindow(QWidget *parent) : QMainWindow(parent)
{
    Startup::initResources();
    m_firmwareFlow = new FirmwareFlow(this);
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
    disconnect(m_dialogs, nullptr, this, nullptr);
    m_session->batteryTimer()->stop();
    m_session->presence()->stopTheTimer();
    // Before the pages go: the bridge may still be answering them.
    delete m_host;
}

// ---------------------------------------------------------------- widgets

void MainWindow::buildWidgets()
{
    setWindowTitle(QStringLiteral("HarrierDriver"));

    auto *central = new QWidget(this);
    central->setObjectName(QStringLiteral("CentralWidget"));
    setCentralWidget(central);

    m_titleBar = new TitleBar(central);
    connect(m_titleBar->minimumButton(), &QPushButton::clicked, this, &MainWindow::on_minimumButton_clicked);
    connect(m_titleBar->quitButton(), &QPushButton::clicked, this, &MainWindow::on_quitButton_clicked);

    m_pages = new PageStack(central);
    connect(m_pages, &PageStack::attached, this, &MainWindow::orderTabStops);

    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("WindowContent"));
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildHeader());
    column->addWidget(m_pages, 1);
    column->addWidget(buildFooter());
    auto *layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_titleBar);
    layout->addWidget(ScreenFit::scrollingFrame(content, kWindowSize - QSize(0, m_titleBar->height())), 1);
    m_screenFit = new ScreenFit(this, kWindowSize);
    m_screenFit->fit();

    m_pairing = new PairingFlow(m_pages, m_header, this);
    connect(m_pairing, &PairingFlow::warning, this, &MainWindow::slot_showWarningDialog);
    SupportWidget *support = m_pages->support();
    connect(support, &SupportWidget::sig_ShowFirmwareUpdate, this, [this] { showFirmwareUpdateForOpenMouse(true, false); });
    connect(support, &SupportWidget::sig_GoToMatchCode, this, &MainWindow::slot_GoToMatchCodePage);
    MainSettingWidget *settings = m_pages->mainSetting();
    connect(settings, &MainSettingWidget::sig_showKeySettingDialog, this, &MainWindow::slot_showKeySettingDialog);
    connect(settings, &MainSettingWidget::sig_showDrawDialog, this, &MainWindow::slot_showDrawDialog);
}

QWidget *MainWindow::buildHeader()
{
    m_header = new HeaderBar;
    connect(m_header, &HeaderBar::pageRequested, this, &MainWindow::openPage);
    // The pairing page is reached from the support page: no page button is marked then.
    connect(m_pages, &QStackedWidget::currentChanged, this, &MainWindow::SetMenuButtonStyleSheet);
    return m_header;
}

QWidget *MainWindow::buildFooter()
{
    m_profileBar = new ProfileBar;
    connect(m_profileBar, &ProfileBar::configurationClicked, this, &MainWindow::setCurrentConfigure);
    return m_profileBar;
}

void MainWindow::createTrayIcon()
{
    m_tray = new TrayFlow(this, ProfileBar::kConfigCount, ProfileBar::caption);
    connect(m_tray, &TrayFlow::activated, this, &MainWindow::on_activatedSysTrayIcon);

    m_profiles = new ProfileFlow(m_profileBar, m_tray, m_pages->mainSetting(), this);
    connect(m_profiles, &ProfileFlow::warning, this, &MainWindow::sig_WarningTypeOnMainWindow);
    connect(m_profiles, &ProfileFlow::warningWithMessage, this, &MainWindow::slot_showWarningDialogWithSpecifyMessage);
    connect(m_profiles, &ProfileFlow::usage, this, &MainWindow::sig_SendEventMessageToGA);
    // The window's own names for what the profiles ask of the bridge.
    connect(m_profiles, &ProfileFlow::loadRequested, this, &MainWindow::sig_LoadFileAndeWriteIntoMouse);
    connect(m_profiles, &ProfileFlow::convertRequested, this, &MainWindow::sig_TurnOldTxtFileToNewJsonFile);
    connect(m_profiles, &ProfileFlow::resetRequested, this, &MainWindow::sig_ResetAllConfigFile);
    connect(m_profiles, &ProfileFlow::exportRequested, this, &MainWindow::sig_ExportConfiguration);
    connect(m_profiles, &ProfileFlow::importRequested, this, &MainWindow::sig_ImportConfiguration);
}

void MainWindow::initDesktop()
{
    m_notifier = new Notifier(m_tray->icon(), this);
    new DesktopLink(m_notifier, m_pages->support(), m_pages->mainSetting(), m_firmwareFlow, this);
}

void MainWindow::createDialogs()
{
    m_dialogs = new WindowDialogs(this, centralWidget(), m_firmwareFlow);
    m_presence = new WindowPresence(this, m_tray, m_notifier, m_firmwareFlow, m_dialogs->update(), m_titleBar->quitButton());
    connect(m_presence, &WindowPresence::quitRequested, this, &MainWindow::QuitTheApplication);
    connect(m_dialogs->needDevice(), &NeedDeviceDialog::sig_closeWindow, this, &MainWindow::slot_needDeviceDialogClienk);
    connect(m_dialogs->needDevice(), &NeedDeviceDialog::sig_ShowUpdateWidget, this, &MainWindow::slot_ShowUpdateFirmwareWidget);
    connect(this, &MainWindow::sig_WarningTypeOnMainWindow, this, &MainWindow::slot_showWarningDialog);
    connect(this, &MainWindow::sig_ShowWarningWidgetWithSpecifyMessage, this,
            &MainWindow::slot_showWarningDialogWithSpecifyMessage);
    m_dialogs->follow(this);
    connect(m_dialogs->keys(), &KeySettingDialog::sig_MacroNamesGiven, m_pages->mainSetting(),
            &MainSettingWidget::slot_RememberMacroNames);
    connect(m_pages->macros(), &MacroEditWidget::sig_ShowWarningWidgetOnMacroEditWidget, this,
            &MainWindow::slot_showWarningDialog);
    // No page change while a macro is being recorded.
    connect(m_pages->macros(), &MacroEditWidget::sig_BanClickTopButton, this,
            [this](bool state, bool) { slot_SetHeaderButtonEnabled(!state); });

    WarningDialog *w = m_dialogs->warnings();
    connect(w, &WarningDialog::sig_ResetMouseToOriginal, this, &MainWindow::slot_ResetMouseToOriginal);
    connect(w, &WarningDialog::sig_QuitUser, this, &MainWindow::slot_quitUser);
    connect(w, &WarningDialog::sig_exitSoftware, this, &MainWindow::exitSoftware);
    connect(w, &WarningDialog::sig_ShowUpdateWidget, this, [this] { showFirmwareUpdateForOpenMouse(true, false); });
    connect(w, &WarningDialog::sig_GoToMatchCodePage, this, &MainWindow::slot_GoToMatchCodePage);
    connect(w, &WarningDialog::sig_DownloadAndUpdateFirmwareNow, this, [this] { showFirmwareUpdateForOpenMouse(false, true); });
    connect(w, &WarningDialog::sig_GoToSupportWidget, this, [this] { showPage(SupportPage); });
    connect(w, &WarningDialog::sig_RestartSoftware, this, &MainWindow::slot_startWattingProcess);
    connect(w, &WarningDialog::sig_ConfigRevcover, this, &MainWindow::slot_ShowCurrentConfigButton);
}

void MainWindow::initMouseDataHandle()
{
    // The bus service starts once the widgets stand: their first
    // accessibility call opens the session bus on this thread, and a second
    // thread opening it at the same moment can leave both waiting inside
    // Qt's bus manager.
    m_host = new BridgeHost(this);
    m_session = new DeviceSession(m_firmwareFlow, this);
    m_view = new MouseView(m_session, m_header, m_profileBar, m_pages, m_tray, m_dialogs, this);
    connect(m_profiles, &ProfileFlow::shown, m_view, &MouseView::describeTray);
    connect(m_dialogs, &WindowDialogs::updateClosed, m_view, &MouseView::showOverlayIfNoMouse);
    DCDataHandle *h = m_host->bridge();
    // Each page connects its own requests and answers.
    for (BridgePage *page : m_pages->bridgePages())
        page->connectBridge(h);
    m_dialogs->connectBridge(h);
    m_session->connectBridge(h);
    m_pairing->connectBridge(h);
    m_profiles->connectBridge(h);
    // What the flows ask of the bridge goes out under the window's own names.
    connect(m_session, &DeviceSession::openRequested, this, &MainWindow::sig_OpenDevice);
    connect(m_session->batteryTimer(), &QTimer::timeout, this, &MainWindow::sig_GetBatteryPower);
    connect(m_pairing, &PairingFlow::startRequested, this, &MainWindow::sig_startCode);
    connect(m_pairing, &PairingFlow::stopRequested, this, &MainWindow::sig_stopCode);
    m_host->serve(this);

    // Answers.
    connect(h, &DCDataHandle::sig_BatteryPower, m_view, &MouseView::batteryRead);
    connect(h, &DCDataHandle::sig_BatteryPower, m_notifier, &Notifier::batteryValue);
    connect(h, &DCDataHandle::sig_VersionNumber, this, &MainWindow::slot_GetCurrentFirmVersion);
    connect(h, &DCDataHandle::sig_CloseUpdateMouseDialog, this, &MainWindow::sig_CloseUpdateMouseDialog);
    connect(h, &DCDataHandle::sig_ShowUpdateWidget, this, &MainWindow::slot_ShowUpdateFirmwareWidget);
    m_host->start();
}

void MainWindow::initCheckDevice()
{
    connect(m_session, &DeviceSession::bootLoaderFound, this,
            [this](int mouseType) { slot_ShowUpdateFirmwareWidget(true, true, mouseType, true); });
    connect(m_session, &DeviceSession::arriving, m_pages->macros(), &MacroEditWidget::resetRecordState);
    connect(m_session, &DeviceSession::gone, this, [this] {
        m_pairing->stop();
        m_pages->macros()->resetRecordState();
        needDeviceDialogShow();
        emit sig_DissMissAllThings();
        emit sig_RemoveWarningWidget();
        emit sig_CloseKeySettingDialog();
    });
    connect(m_session, &DeviceSession::opened, this, &MainWindow::showOpenMouse);
    // The pages show the old mouse's values while another is opened: a click
    // then would be taken for the new one. They take input once it is read.
    connect(m_session, &DeviceSession::switching, this, [this] { setPagesTakeInput(false); });
    connect(m_session, &DeviceSession::filled, this, [this] { setPagesTakeInput(true); });
    connect(m_session->presence(), &CheckDevice::sigMiceChanged, m_host->control(), &ControlService::setPresentMice);
    m_session->attachChooser(m_titleBar->mouseChooser());
}

void MainWindow::initOnline()
{
    CloudSyncWidget *cloud = m_pages->cloud();
    connect(cloud, &CloudSyncWidget::sig_ShowWarningDialogOnCloudSyncWidget, this,
            &MainWindow::slot_showWarningDialogWithSpecifyMessage);
    connect(cloud, &CloudSyncWidget::sig_LoadConfigFileAfterDownloadSucced, this,
            [this] { m_profiles->loadAfterDownload(m_profiles->current()); });
    // The transfers pump events while they wait: start them once the warning's click is over.
    connect(m_dialogs->warnings(), &WarningDialog::sig_StarToDownloadFile, cloud, &CloudSyncWidget::slot_StartDownload,
            Qt::QueuedConnection);

    m_versionCheck = new VersionCheckFlow(this);
    m_versionCheck->attach(m_pages->support(), m_dialogs->warnings(), m_firmwareFlow);
    connect(m_versionCheck, &VersionCheckFlow::checkAsked, this, [this] {
        sendEvent(QStringLiteral("CheckSoftwareVersion"));
        emit sig_CheckLastSoftwareVersion(QStringLiteral("harrier"));
    });
    connect(this, &MainWindow::sig_CheckLastSoftwareVersion, m_versionCheck, &VersionCheckFlow::checkRequested);
    connect(m_versionCheck, &VersionCheckFlow::warning, this, &MainWindow::slot_showWarningDialog);
    connect(m_versionCheck, &VersionCheckFlow::warningWithMessage, this, &MainWindow::slot_showWarningDialogWithSpecifyMessage);

    auto *relay = new AnalyticsRelay(this);
    relay->relay(this, &MainWindow::sig_SendEventMessageToGA);
    relay->relayAll(m_pages, m_dialogs, m_host->bridge());
}

// ---------------------------------------------------------------- pages

void MainWindow::SetMenuButtonStyleSheet(int button)
{
    m_header->setSelectedPage(button);
}

void MainWindow::attachDeferredPages()
{
    m_pages->attachDeferredPages();
}

void MainWindow::orderTabStops()
{
    // Pages that join later would come after the profile bar in the focus
    // chain: Tab goes title bar, header, pages in their order, profile bar instead.
    QList<QWidget *> areas{m_titleBar, m_header};
    for (int i = 0; i < m_pages->count(); ++i)
        areas << m_pages->widget(i);
    areas << m_profileBar;
    chainTabOrderByArea(this, areas);
}

WarningDialog *MainWindow::warningDialog() const { return m_dialogs->warnings(); }
UpdateMouseDialog *MainWindow::updateMouseDialog() const { return m_dialogs->update(); }
NeedDeviceDialog *MainWindow::needDeviceDialog() const { return m_dialogs->needDevice(); }
int MainWindow::currentConfigNumber() const { return m_profileBar->current(); }
int MainWindow::currentFirmwareVersion() const { return m_versionCheck->firmwareVersion(); }
bool MainWindow::isManualVersionCheck() const { return m_versionCheck->isManual(); }
USHORT MainWindow::currentPid() const { return m_session->pid(); }
int MainWindow::arrivalCount() const { return m_session->arrivalCount(); }
bool MainWindow::isBatteryTimerRunning() const { return m_session->batteryTimer()->isActive(); }
int MainWindow::batteryInterval() const { return m_session->batteryTimer()->interval(); }
bool MainWindow::isLoggedIn() const { return m_pages->cloud()->isLoggedIn(); }
bool MainWindow::isDeviceOpen() const { return m_session->isOpen(); }
bool MainWindow::isPageFilled() const { return m_session->isFilled(); }
bool MainWindow::pagesTakeInput() const { return m_pages->takesInput(); }
void MainWindow::setPagesTakeInput(bool take) { m_pages->setTakesInput(take); }
void MainWindow::startPresence() { m_session->presence()->checkDeviceOnce(); }

void MainWindow::showPage(int page)
{
    m_pages->showPage(page);
    SetMenuButtonStyleSheet(page);
    m_header->setPageButtonsVisible(page != MatchCodePage);
}

void MainWindow::on_MainSettingButton_clicked() { openPage(MainSettingPage); }
void MainWindow::on_LightSettingButton_clicked() { openPage(LightSettingPage); }
void MainWindow::on_MacroEditButton_clicked() { openPage(MacroEditPage); }
void MainWindow::on_SupportButton_clicked() { openPage(SupportPage); }
void MainWindow::on_CloudSyncButton_clicked() { openPage(CloudSyncPage); }

void MainWindow::openPage(int page)
{
    if (page < 0 || page > CloudSyncPage)
        return;
    sendEvent(QLatin1String(kPageButtons[page]));
    if (page == MacroEditPage)
        m_pages->macros()->reloadLists();
    showPage(page);
    // The page itself says when cloud sync is not set up; asking to log in
    // is worth a dialog only where a service is configured, and once a run.
    if (page == CloudSyncPage && !isLoggedIn() && !m_loginAsked && ServiceAddress::status() == ServiceAddress::Status::Ok) {
        m_loginAsked = true;
        slot_showWarningDialog(warningNumber(WarningId::NeedsLogIn));
    }
}

void MainWindow::slot_GoToMatchCodePage() { m_pairing->goToPage(); }
void MainWindow::slot_stopCode() { m_pairing->stop(); }
void MainWindow::slot_startCode(bool started) { m_pairing->started(started); }
void MainWindow::slot_finishCode(bool paired) { m_pairing->finished(paired); }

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

void MainWindow::slot_SetSysPointSpeed(int value) { DesktopLink::setPointerSpeed(value); }
void MainWindow::slot_SetSysTrolleyValue(int value) { DesktopLink::setWheelLines(value); }

void MainWindow::slot_showKeySettingDialog(int changedButton, int buttonChangeType, int buttonTrueValue, int modifyKeyValue)
{
    m_dialogs->showKeys(m_session->mouseType(), changedButton, buttonChangeType, buttonTrueValue, modifyKeyValue);
}

void MainWindow::slot_showDrawDialog()
{
    m_dialogs->showDraw(m_session->mouseType(), m_profileBar->current());
}

// ---------------------------------------------------------------- profiles

void MainWindow::on_ConfigureButton_1_clicked() { setCurrentConfigure(1); }
void MainWindow::on_ConfigureButton_2_clicked() { setCurrentConfigure(2); }
void MainWindow::on_ConfigureButton_3_clicked() { setCurrentConfigure(3); }
void MainWindow::on_ConfigureButton_4_clicked() { setCurrentConfigure(4); }
void MainWindow::on_ConfigureButton_5_clicked() { setCurrentConfigure(5); }
void MainWindow::setCurrentConfigure(int configNumber) { m_profiles->choose(configNumber); }
void MainWindow::setCurrentConfigButton(int configNumber) { m_profiles->select(configNumber); }
void MainWindow::showCurrentConfigButton(int configNumber) { m_profiles->show(configNumber); }
void MainWindow::slot_ShowCurrentConfigButton(int configureButton) { m_profiles->select(configureButton); }
void MainWindow::slot_LoadConfigFileAfterDownloadSucced(int configureButton) { m_profiles->loadAfterDownload(configureButton); }
void MainWindow::on_ResetToOriginalButton_clicked() { m_profiles->askReset(); }
void MainWindow::slot_ResetMouseToOriginal() { m_profiles->reset(); }
void MainWindow::exportConfiguration(int configNumber) { m_profileBar->askExport(configNumber); }
void MainWindow::importConfiguration(int configNumber) { m_profileBar->askImport(configNumber); }

// ---------------------------------------------------------------- device state

void MainWindow::SetCurrentPid(USHORT currentPid) { m_session->setPid(currentPid); }
void MainWindow::slot_WarningDeviceNotInsert(bool isfind, uint Pid, uint Vid) { m_session->presenceChanged(isfind, Pid, Vid); }
void MainWindow::slot_OpenDeviceResult(bool result, int mouseType, bool isWirelessState) { m_session->openAnswered(result, mouseType, isWirelessState); }

void MainWindow::showOpenMouse(int mouseType, bool wireless)
{
    emit sig_CheckLastSoftwareVersion(QStringLiteral("harrier"));
    setPagesTakeInput(false);
    m_notifier->mouseOpened();
    showPage(MainSettingPage);
    m_view->opened(mouseType, wireless);
}

void MainWindow::needDeviceDialogShow()
{
    emit sig_RemoveReloadWidget();
    m_session->markClosed();
    m_versionCheck->firmwareRead(0, 0);
    m_view->closed();
}

void MainWindow::needDeviceDialogHide() { m_dialogs->needDevice()->hide(); }
void MainWindow::slot_BatteryPower(DWORD value) { m_view->batteryRead(value); }

void MainWindow::setTimerIntervals(int batteryMs, int presenceMs)
{
    m_session->batteryTimer()->setInterval(qMax(1, batteryMs));
    m_session->presence()->setPollInterval(presenceMs);
}

// ---------------------------------------------------------------- versions

void MainWindow::slot_LastSoftWareVersionRet(int rCode, QString rMsg, QString version, QString path, QString)
{
    m_versionCheck->softwareAnswered(rCode, rMsg, version, path);
}

void MainWindow::slot_GetCurrentFirmVersion(int version)
{
    m_versionCheck->firmwareRead(m_session->mouseType(), version);
}

void MainWindow::slot_LastFirmWareVersionRet(int rCode, QString, QString version, QString)
{
    m_versionCheck->firmwareAnswered(rCode, version);
}

// ---------------------------------------------------------------- warnings and the update view

void MainWindow::slot_showWarningDialog(int warningType)
{
    emit sig_RemoveReloadWidget();
    m_dialogs->showWarning(warningType);
}

void MainWindow::slot_showWarningDialogWithSpecifyMessage(int warningType, QString warningMessage)
{
    emit sig_RemoveReloadWidget();
    m_dialogs->showWarning(warningType, warningMessage);
}

void MainWindow::slot_ShowUpdateFirmwareWidget(bool isChangeable, bool isLocalUpdateState, int mouseType, bool isUpdateNow)
{
    m_dialogs->showUpdate(isChangeable, isLocalUpdateState, mouseType, isUpdateNow);
}

void MainWindow::showFirmwareUpdateForOpenMouse(bool isLocalUpdateState, bool isUpdateNow)
{
    // The open mouse is the one to update; only without one may the user pick a model.
    const int mouseType = m_session->isOpen() ? m_session->mouseType() : 0;
    slot_ShowUpdateFirmwareWidget(mouseType == 0, isLocalUpdateState, mouseType, isUpdateNow);
}

// ---------------------------------------------------------------- window, tray, account

void MainWindow::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    m_screenFit->follow();
    m_view->showOverlayIfNoMouse();
}

bool MainWindow::event(QEvent *event)
{
    const bool handled = QMainWindow::event(event);
    // Once the window has been painted, the other pages join it.
    if (event->type() == QEvent::UpdateRequest && m_pages->hasDeferredPages())
        QTimer::singleShot(0, this, &MainWindow::attachDeferredPages);
    return handled;
}

void MainWindow::hideEvent(QHideEvent *event)
{
    QMainWindow::hideEvent(event);
    if (!isMinimized())
        m_dialogs->needDevice()->hide();
}

void MainWindow::on_minimumButton_clicked()
{
    sendEvent(QStringLiteral("minimumButton"));
    showMinimized();
}

void MainWindow::on_quitButton_clicked()
{
    sendEvent(QStringLiteral("quitButton"));
    m_presence->closeClicked();
}

void MainWindow::on_activatedSysTrayIcon(QSystemTrayIcon::ActivationReason reason)
{
    if (reason == QSystemTrayIcon::Trigger)
        m_presence->bringToFront();
}

void MainWindow::slotMessageReceived(const QString &msg)
{
    // Starting the program again is asking for its window: it comes to the
    // front, as the tray icon brings it, with no box to dismiss.
    qCDebug(lcApp).noquote() << "another start asked for the window:" << msg;
    m_presence->bringToFront();
}

void MainWindow::slot_needDeviceDialogClienk()
{
    exitSoftware();
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    if (m_presence->deferQuit())
        return event->ignore();
    QMainWindow::closeEvent(event);
}

void MainWindow::exitSoftware()
{
    m_presence->quit();
}

void MainWindow::slot_startWattingProcess()
{
    needDeviceDialogShow();
    const QString restarter = AppPaths::shippedPath(QStringLiteral("/") + QLatin1String(kRestarterProgram));
    if (!Process::startDetached(restarter))
        qCWarning(lcApp) << "the restarter cannot start:" << restarter;
}

void MainWindow::checkTokenIsExit()
{
    m_pages->cloud()->refreshAccount();
}

void MainWindow::slot_quitUser()
{
    SettingsFiles::removeSystemIni();
    m_pages->cloud()->refreshAccount();
    showPage(MainSettingPage);
}

void MainWindow::sendEvent(const QString &action, const QString &label)
{
    emit sig_SendEventMessageToGA(QStringLiteral("MainWindow"), action, label, QStringLiteral("MainWindow"));
}
