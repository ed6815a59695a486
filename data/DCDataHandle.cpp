#include "data/DCDataHandle.h"

#include "data/FirmwareJob.h"
#include "data/PairingJob.h"
#include "data/SettingTable.h"

#include "device/DeviceMetaTypes.h"

#include "device/FamilyTable.h"
#include "device/hidparse/HidParse.h"
#include "model/ProductTable.h"
#include "platform/DeviceClock.h"
#include "platform/Log.h"
#include "platform/hid/HidBackend.h"
#include "store/GearHandle.h"
#include "store/JsonHandle.h"
#include "store/SafeFile.h"
#include "store/TextTable.h"
#include "model/Warning.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QTime>
#include <iterator>
#include <memory>
#include <cstdlib>
#include <string>

namespace {

// Seven CPI level positions on the pages.
constexpr int kCpiLevels = 7;
// Firmware update requests one run may make before the user is told to restart.
// 200 polls of 100 ms: pairing gives up after 20 s.
// A manager that failed this many profile reads in a row offers a firmware repair.
constexpr int kRepairErrorCount = 4;
// The screen picture mode of the OLED behaviour.
constexpr int kOledPictureMode = 8;
// Configuration 0 is the factory configuration.
constexpr int kFactoryConfig = 0;
constexpr int kConfigCount = 5;

QString categoryDevice() { return QStringLiteral("Device"); }
QString screenBridge() { return QStringLiteral("DCDataHandle"); }

} // namespace

DCDataHandle::DCDataHandle(QObject *parent)
    : QObject(parent), m_jsonHandle(new JsonHandle(this)), m_pairingJob(new PairingJob(this)),
      m_gearHandle(new GearHandle(this))
{
    connect(m_pairingJob, &PairingJob::started, this, &DCDataHandle::sig_startCode);
    connect(m_pairingJob, &PairingJob::finished, this, &DCDataHandle::sig_finishCode);
    connect(m_pairingJob, &PairingJob::timerStarted, this, &DCDataHandle::sig_startTimer);
    connect(m_pairingJob, &PairingJob::timerStopped, this, &DCDataHandle::sig_stopTimer);
    connect(m_pairingJob, &PairingJob::event, this,
            [this](const QString &action) { sendEvent(action, Products::modelName(m_mouseType)); });

    m_firmwareJob = new FirmwareJob(this);
    FirmwareJob *job = m_firmwareJob;
    connect(job, &FirmwareJob::warning, this, &DCDataHandle::sig_ShowWarningDialog);
    connect(job, &FirmwareJob::presencePaused, this, &DCDataHandle::sig_StopCheckDeviceTimer);
    connect(job, &FirmwareJob::presenceResumed, this, &DCDataHandle::sig_StartCheckDeviceTimer);
    connect(job, &FirmwareJob::progress, this, &DCDataHandle::sig_ProcessVaule);
    connect(job, &FirmwareJob::transferEnded, this, &DCDataHandle::sig_closeUpdatingWidget);
    connect(job, &FirmwareJob::viewClosed, this, &DCDataHandle::sig_CloseUpdateMouseDialog);
    connect(job, &FirmwareJob::imageSent, this, &DCDataHandle::sig_Update);
    connect(job, &FirmwareJob::event, this,
            [this](const QString &action) { sendEvent(action, Products::modelName(m_mouseType)); });
    // The mouse went through its boot loader, so the open handle is stale:
    // open it again once it is back in normal mode (a mouse left in its boot
    // loader is found as such by the presence scan).
    connect(job, &FirmwareJob::transferFinished, this, [this] {
        if (m_manager && m_pid != 0 && FindHidDevice(Products::pathFilter(m_pid)))
            slot_OpenDeviceAgain();
    });
}

void DCDataHandle::setPublishesOpenMouse(bool publishes)
{
    m_publishes = publishes;
}

void DCDataHandle::setMouseType(int mouseType)
{
    m_mouseType = mouseType;
    if (m_publishes)
        MouseType::setCurrent(mouseType);
}

QJsonObject DCDataHandle::gear() const
{
    // The window's settings page edits the published gear in place.
    return m_publishes ? SharedGear::current() : m_gear;
}

void DCDataHandle::setGear(const QJsonObject &gear)
{
    m_gear = gear;
    if (m_publishes)
        SharedGear::setCurrent(gear);
}

DCDataHandle::OpenMouse DCDataHandle::openMouse() const
{
    OpenMouse open;
    if (!m_manager)
        return open;
    open.pid = m_pid;
    open.mouseType = m_mouseType;
    open.wireless = m_isWireless;
    open.firmware = m_fwVersion;
    open.configuration = m_configKnown ? m_configNumber : 0;
    open.busy = m_firmwareJob->isBusy() || m_pairingJob->isRunning();
    return open;
}

DCDataHandle::~DCDataHandle()
{
    dropManager();
    // The transfer's thread is joined before the bridge goes.
    delete m_firmwareJob;
}

void DCDataHandle::registerMetaTypes()
{
    registerDeviceMetaTypes();
}

void DCDataHandle::setFirmwareTransferMaker(FirmwareTransferMaker maker)
{
    m_firmwareJob->setTransferMaker(std::move(maker));
}

// ---------------------------------------------------------------- helpers

void DCDataHandle::sendEvent(const QString &action, const QString &label)
{
    emit sig_SendOperationEventMessageToGA(categoryDevice(), action, label, screenBridge());
}

void DCDataHandle::dropManager()
{
    if (!m_manager)
        return;
    disconnectSignal();
    m_pairingJob->setReceiver(nullptr);
    m_manager.reset();
}

bool DCDataHandle::managerRequest(OnFailure onFailure, const std::function<bool(USBDriverManger &)> &call)
{
    if (!m_manager)
        return false;
    emit sig_ShowLoadingDialog();
    const bool ok = call(*m_manager);
    if (!ok && onFailure == OnFailure::Warn) {
        warningReadOrWriteError();
        resyncAfterRefusedWrite();
    }
    emit sig_EndLoadingDialog();
    return ok;
}

// ---------------------------------------------------------------- slots

void DCDataHandle::slot_removeOldTxtFile()
{
    if (!m_manager)
        return;
    m_manager->RemoveOldTxtFile();
}

void DCDataHandle::slot_TurnNewFileToOldFile()
{
    if (!m_manager)
        return;
    qCDebug(lcData) << "slot_TurnNewFileToOldFile Start";
    m_manager->TurnNewFileToOldFile();
    emit sig_StartToUploadFile();
    qCDebug(lcData) << "slot_TurnNewFileToOldFile End";
}

void DCDataHandle::slot_TurnOldTxtFileToNewJsonFile()
{
    if (!m_manager)
        return;
    m_manager->TurnOldTxtFileToNewJsonFile();
}

void DCDataHandle::slot_setCPIListValueOnMouse(QList<DWORD> dwordList)
{
    if (managerRequest(OnFailure::Warn, [&](USBDriverManger &manager) {
        const bool ok = manager.SetCPIList(dwordList, m_bank);
        if (ok)
            SetGearLevelsEnabled(dwordList);
        qCDebug(lcData) << (ok ? "slot_setDPIValueOnMouse is True" : "slot_setDPIValueOnMouse is False");
        qCDebug(lcData) << "slot_setCPIListValueOnMouse" << dwordList;
        return ok;
    }))
        emit sig_SettingWritten(QStringLiteral("cpi"));
}

void DCDataHandle::slot_OpenDevice(USHORT Pid, USHORT Vid)
{
    // A mouse in its boot loader belongs to the firmware update, not to us.
    if (Pid == Products::kKestrelBootPid)
        return;
    if (!openManager(Pid, Vid))
        return;
    const int mouseType = m_mouseType;
    if (!CheckReceiverPairing(Pid))
        return;
    connectSignal();
    m_pid = Pid;
    emit sig_OpenDeviceResult(true, mouseType, m_isWireless);
    GetProfileFromMouse();
    sendEvent(QStringLiteral("OpenDeviceSucceeded"), Products::modelName(mouseType));
}

void DCDataHandle::openDeviceForIdentity(USHORT Pid, USHORT Vid)
{
    if (Pid == Products::kKestrelBootPid)
        return;
    if (!openManager(Pid, Vid))
        return;
    // Reads only: no pairing repair, no profile, nothing written.
    m_pid = Pid;
    emit sig_OpenDeviceResult(true, m_mouseType, m_isWireless);
    DWORD version = 0;
    if (m_manager->GetFwVersion(&version)) {
        m_fwVersion = int(version);
        emit sig_VersionNumber(int(version));
    }
}

bool DCDataHandle::openManager(USHORT Pid, USHORT Vid)
{
    m_isWireless = false;
    setMouseType(0);
    dropManager();
    m_pid = 0;

    qCDebug(lcData).noquote() << QString::asprintf("openDevice Pid 0x%x", unsigned(Pid));
    ++m_openCount;
    qCDebug(lcData) << "openDevice Count" << m_openCount;

    const ProductInfo *product = Products::byPid(Pid);
    const FamilyEntry *family = product ? Families::find(product->family) : nullptr;
    if (!family) {
        emit sig_OpenDeviceResult(false, m_mouseType, m_isWireless);
        return false;
    }
    FamilyRequest request;
    request.product = product;
    request.viaReceiver = Pid == product->receiverPid;
    request.wiredFilter = Products::pathFilter(product->wiredPid);
    if (product->receiverPid)
        request.receiverFilter = Products::pathFilter(product->receiverPid);
    buildFamilyParts(*family, request);
    setMouseType(product->mouseType);
    m_isWireless = request.viaReceiver;
    if (!m_manager) {
        emit sig_OpenDeviceResult(false, m_mouseType, m_isWireless);
        return false;
    }

    const int mouseType = m_mouseType;
    const QString name = Products::modelName(mouseType);
    m_manager->SetMouseTypeName(name);
    m_manager->SetMousePid(Pid, Vid);
    qCDebug(lcData) << "openDevice" << name;
    sendEvent(QStringLiteral("OpenDevice"), name);

    if (!m_manager->InitDevice()) {
        const Hid::OpenFailure why = Hid::lastOpenFailure();
        qCWarning(lcData).noquote() << "the" << name << "cannot be opened:" << (why.text.isEmpty() ? QStringLiteral("-") : why.text);
        emit sig_DeviceCannotOpen(why.permission, why.text);
        sendEvent(QStringLiteral("OpenDeviceFailed"), name);
        emit sig_OpenDeviceResult(false, mouseType, m_isWireless);
        return false;
    }
    m_manager->SetCurrentBank(m_bank);
    return true;
}

void DCDataHandle::createAKorvanInitObject(KorvanUSBDriver *, int mosueType, const wchar_t *wireless,
                                           const wchar_t *wired, bool isWireless)
{
    const FamilyEntry *family = Families::find(Family::Kestrel);
    if (!family)
        return;
    FamilyRequest request;
    request.product = Products::byType(mosueType);
    request.viaReceiver = isWireless;
    request.wiredFilter = QString::fromWCharArray(wireless);
    request.receiverFilter = QString::fromWCharArray(wired);
    buildFamilyParts(*family, request);
    setMouseType(mosueType);
}

void DCDataHandle::buildFamilyParts(const FamilyEntry &family, const FamilyRequest &request)
{
    dropManager();
    FamilyParts parts = family.make(request);
    m_manager = std::move(parts.manager);
    m_pairingJob->setReceiver(m_manager ? std::move(parts.receiver) : nullptr);
}

void DCDataHandle::slot_OpenDeviceAgain()
{
    slot_OpenDevice(m_pid, Products::kVendorId);
}

void DCDataHandle::releaseObject()
{
    dropManager();
    m_pid = 0;
}

void DCDataHandle::setCPIValueOnPage()
{
    readCpiToPage();
}

bool DCDataHandle::readCpiToPage(bool warn)
{
    if (!m_manager)
        return false;
    DWORD levels[kCpiLevels] = {};
    if (!m_manager->GetCPIStageMatrix(levels, m_bank)) {
        qCDebug(lcData) << "DCDataHandle setDPIValueOnPage false";
        if (warn)
            warningReadOrWriteError();
        return false;
    }
    QList<DWORD> list;
    for (DWORD level : levels)
        list.append(level);
    emit sig_SetCurrentCpiListValueOnPage(list);
    qCDebug(lcData) << "DCDataHandle setDPIValueOnPage" << list;
    return true;
}

void DCDataHandle::SetSilentHeightOnPage()
{
    if (!m_manager)
        return;
    DWORD value = 0;
    m_manager->GetSilentHeight(&value, m_bank);
}

void DCDataHandle::slotSetMouseSilentHeigh(int value)
{
    if (!m_manager)
        return;
    m_manager->SetSilentHeight(value, m_bank);
}

void DCDataHandle::setUsbReportRateOnPage()
{
    readReportRateToPage();
}

bool DCDataHandle::readReportRateToPage(bool warn)
{
    int index = 0;
    const SettingOutcome outcome = readSetting(QStringLiteral("rate"), &index);
    if (outcome == SettingOutcome::Refused && warn)
        warningReadOrWriteError();
    return outcome == SettingOutcome::Done;
}

DCDataHandle::SettingOutcome DCDataHandle::readSetting(const QString &id, int *value)
{
    const SettingTable::Setting *setting = SettingTable::find(id);
    if (!m_manager)
        return SettingOutcome::NoMouse;
    if (!setting || !setting->takes(m_mouseType)) {
        qCInfo(lcData) << "readSetting: the open mouse has no setting" << id;
        return SettingOutcome::NotSupported;
    }
    int read = 0;
    if (!setting->read(*m_manager, m_bank, &read))
        return SettingOutcome::Refused;
    if (value)
        *value = read;
    emit sig_SettingRead(id, read);
    // The page's own signal, which the report-rate buttons and other callers connect to.
    if (id == QLatin1String("rate"))
        emit sig_SetCurrentReportRate(read);
    return SettingOutcome::Done;
}

DCDataHandle::SettingOutcome DCDataHandle::writeSetting(const QString &id, int value)
{
    const SettingTable::Setting *setting = SettingTable::find(id);
    if (!m_manager)
        return SettingOutcome::NoMouse;
    if (!setting || !setting->takes(m_mouseType)) {
        qCWarning(lcData) << "writeSetting: the open mouse has no setting" << id;
        return SettingOutcome::NotSupported;
    }
    if (!SettingTable::accepts(*setting, value)) {
        qCWarning(lcData) << "writeSetting:" << id << "does not take" << value;
        return SettingOutcome::OutOfRange;
    }
    if (!managerRequest(OnFailure::Warn, [&](USBDriverManger &manager) { return setting->write(manager, m_bank, value); }))
        return SettingOutcome::Refused;
    emit sig_SettingRead(id, value);
    emit sig_SettingWritten(id);
    return SettingOutcome::Done;
}

void DCDataHandle::slot_WriteSetting(QString setting, int value)
{
    writeSetting(setting, value);
}

void DCDataHandle::setLightParameterOnPage()
{
    managerRequest(OnFailure::Ignore, [this](USBDriverManger &manager) {
        manager.GetLightParameter(&m_lightParam, m_bank);
        emit sig_SetLightParameterOnPage(m_lightParam);
        return true;
    });
}

void DCDataHandle::setMouseButtonOnPage()
{
    managerRequest(OnFailure::Ignore, [](USBDriverManger &manager) {
        manager.CheckAllMouseButtonIsOriginalMouseButton();
        return true;
    });
}

void DCDataHandle::slot_SetMouseColor(bool isWheelLightChange, QList<COLORREF> colorList)
{
    if (managerRequest(OnFailure::Warn, [&](USBDriverManger &manager) {
        qCDebug(lcData) << "slot_SetMouseColor";
        return manager.SetMouseColorList(isWheelLightChange, colorList, m_bank);
    }))
        emit sig_SettingWritten(QStringLiteral("light"));
}

void DCDataHandle::slot_ChangeUsbReportRate(int value)
{
    writeSetting(QStringLiteral("rate"), value);
}

void DCDataHandle::slot_setMouseLightMode(bool isWheelLightChange, int value)
{
    if (managerRequest(OnFailure::Warn,
                   [&](USBDriverManger &manager) { return manager.SetMouseLightMode(isWheelLightChange, value); }))
        emit sig_SettingWritten(QStringLiteral("light"));
}

void DCDataHandle::slot_MouseContinueLightDegree(bool isWheelLightChange, int value)
{
    if (managerRequest(OnFailure::Warn,
                   [&](USBDriverManger &manager) { return manager.SetMouseLightDegree(isWheelLightChange, value); }))
        emit sig_SettingWritten(QStringLiteral("light"));
}

void DCDataHandle::slot_MouseBreathSpeed(bool isWheelLightChange, int value)
{
    if (managerRequest(OnFailure::Warn,
                   [&](USBDriverManger &manager) { return manager.SetMouseBreathSpeed(isWheelLightChange, value); }))
        emit sig_SettingWritten(QStringLiteral("light"));
}

void DCDataHandle::slot_ChangeButtonToKey(int button, uint vkCode, int modifyKey, int changeType)
{
    if (managerRequest(OnFailure::Warn, [&](USBDriverManger &manager) {
            return manager.SetChangeButtonToKey(button, vkCode, modifyKey, changeType, m_bank);
        }))
        emit sig_SettingWritten(QStringLiteral("buttons"));
    else if (m_manager)
        qCDebug(lcData) << "slot_ChangeButtonToKey failed";
}

void DCDataHandle::slot_ChangeButtonToMacro(int macroType, int button, uint)
{
    // The manager chooses the macro slot itself; the page's address never reaches the mouse.
    managerRequest(OnFailure::Ignore, [&](USBDriverManger &manager) {
        return manager.SetChangeButtonToMacro(button, 0, uint(macroType));
    });
}

void DCDataHandle::slot_WriteSingleMacro(int button, QString path)
{
    const bool ok = managerRequest(OnFailure::Warn,
                                   [&](USBDriverManger &manager) { return manager.WriteSingleMacro(button, path); });
    if (m_manager)
        qCDebug(lcData) << (ok ? "slot_WriteSingleMacro True" : "slot_WriteSingleMacro False");
    if (ok)
        emit sig_SettingWritten(QStringLiteral("buttons"));
}

void DCDataHandle::slot_WriteListMacro(QStringList macroList)
{
    if (managerRequest(OnFailure::Ignore, [&](USBDriverManger &manager) {
        const bool ok = manager.WriteListMacro(macroList);
        if (ok)
            emit sig_ShowWarningDialog(warningNumber(WarningId::MacroListWritten));
        return ok;
    }))
        emit sig_SettingWritten(QStringLiteral("buttons"));
}

void DCDataHandle::slot_LoadLocalConfigFileAndWriteIntoMouse(int number)
{
    loadConfiguration(number, false);
}

void DCDataHandle::slot_LoadOnlyLocalMouseConfigFileAndWriteIntoMouse(int number)
{
    loadConfiguration(number, true);
}

bool DCDataHandle::loadConfiguration(int number, bool profileOnly)
{
    if (!m_manager)
        return false;
    if (number < 1 || number > kConfigCount) {
        qCWarning(lcData) << "loadConfiguration: no configuration" << number;
        return false;
    }
    emit sig_ShowLoadingDialog();
    m_configNumber = number;
    m_configKnown = true;
    qCDebug(lcData) << (profileOnly ? "slot_LoadOnlyLocalMouseConfigFileAndWriteIntoMouse m_configNumber"
                             : "slot_LoadLocalConfigFileAndWriteIntoMouse m_configNumber")
             << m_configNumber;
    LoadGearJson(number);

    emit sig_ShowLoadingDialog();
    m_manager->SetCurrentConfigNumber(number);
    const bool loaded = profileOnly ? m_manager->LoadOnlyMouseConfigFileByNumber(number)
                                    : m_manager->LoadConfigFileByNumber(number);
    if (loaded) {
        RefreshPages();
        emit sig_EndLoadingDialog();
    } else {
        warningReadOrWriteError();
        resyncAfterRefusedWrite();
    }

    const int mouseType = m_mouseType;
    if (loaded && Products::hasScreenPicture(mouseType) && m_manager->GetOLEDScreenParameter() == kOledPictureMode) {
        managerRequest(OnFailure::Warn, [&](USBDriverManger &manager) {
            return manager.WriteImageToMouse(mouseType, QString::number(m_configNumber), 0, 1);
        });
    }
    emit sig_EndLoadingDialog();
    return loaded;
}

ConfigPackage::Outcome DCDataHandle::exportConfiguration(int number, const QString &path)
{
    using namespace ConfigPackage;
    const int mouseType = m_mouseType;
    if (!m_manager)
        return Outcome{Problem::NoMouse, QString()};
    if (number < 1 || number > kConfigCount)
        return Outcome{Problem::NothingToExport, QString::number(number)};
    // The folder is the user's to make: a typo must not create one (as root, anywhere).
    const QString folder = QFileInfo(path).absolutePath();
    if (!QFileInfo(folder).isDir())
        return Outcome{Problem::NoFolder, folder, true};
    // The configuration the mouse holds may not have been written down yet.
    if (number == m_configNumber && !QFile::exists(JsonHandle::currentConfigJsonFilePath(mouseType, number)))
        m_manager->SaveConfigFileByConfigureNumber(number);
    Contents contents;
    Outcome outcome = collect(mouseType, number, &contents);
    // What we write must be what we would take back.
    const QByteArray bytes = outcome.ok() ? serialise(mouseType, contents) : QByteArray();
    if (outcome.ok())
        outcome = parse(bytes, mouseType, &contents);
    if (outcome.ok() && !SafeFile::writeAtomically(path, bytes))
        outcome = Outcome{Problem::WriteFailed, path};
    qCDebug(lcData) << "exportConfiguration" << number << path << int(outcome.problem) << outcome.detail;
    outcome.exporting = true;
    return outcome;
}

ConfigPackage::Outcome DCDataHandle::importConfiguration(int number, const QString &path)
{
    using namespace ConfigPackage;
    const int mouseType = m_mouseType;
    if (!m_manager)
        return Outcome{Problem::NoMouse, QString()};
    if (number < 1 || number > kConfigCount)
        return Outcome{Problem::BadValue, QString::number(number)};
    Contents contents;
    Outcome outcome = readFile(path, mouseType, &contents);
    qCDebug(lcData) << "importConfiguration" << number << path << int(outcome.problem) << outcome.detail;
    if (!outcome.ok())
        return outcome;
    const Saved before = save(mouseType, number);
    outcome = install(mouseType, number, contents);
    if (!outcome.ok())
        return outcome;
    if (!loadConfiguration(number, false)) {
        // The mouse was read back by the failed load; its files go back too.
        restore(before);
        LoadGearJson(m_configNumber);
        return Outcome{Problem::MouseRefused, QString()};
    }
    emit sig_SetCurrentConfigure(number);
    return outcome;
}

void DCDataHandle::slot_ExportConfiguration(int number, QString path)
{
    const ConfigPackage::Outcome outcome = exportConfiguration(number, path);
    emit sig_ConfigurationExported(outcome.ok(), outcome.ok() ? TextTable::textWith(TextTable::TextConfigExported, path)
                                                             : outcome.message(m_mouseType));
}

void DCDataHandle::slot_ImportConfiguration(int number, QString path)
{
    const ConfigPackage::Outcome outcome = importConfiguration(number, path);
    emit sig_ConfigurationImported(outcome.ok(), outcome.ok() ? TextTable::textWith(TextTable::TextConfigImported,
                                                                                   QString::number(number))
                                                             : outcome.message(m_mouseType));
}

void DCDataHandle::slot_SaveProfileToConfig1()
{
    // The user keeps what the mouse holds as configuration 1: from now on
    // its changes are saved there, and its CPI values become that file's.
    managerRequest(OnFailure::Ignore, [](USBDriverManger &manager) {
        qCDebug(lcData) << "slot_SaveProfileToConfig1";
        manager.SetCurrentConfigNumber(1);
        manager.SaveConfigFileByConfigureNumber(1);
        manager.SaveProfileToConfig1();
        return true;
    });
    if (m_manager) {
        m_configNumber = 1;
        m_configKnown = true;
        m_gearHandle->WriteGearFile(m_mouseType, 1, gear());
        emit sig_SetCurrentConfigure(1);
    }
    RefreshPages();
}

void DCDataHandle::slot_GetBatteryPower()
{
    if (!m_manager || !m_isWireless)
        return;
    DWORD value = 0;
    if (!m_manager->GetBatteryPower(&value)) {
        qCDebug(lcData) << QString::fromUtf8("读取电量失败");
        emit sig_BatteryPower(BatteryFilter::kNoReading);
        m_batteryFilter.reopenAgreement();
        return;
    }
    if (Products::batteryIsSteady(m_mouseType, m_fwVersion))
        emit sig_BatteryPower(value);
    else
        FilterTheQuantityOfElectricCharge(value);
}

void DCDataHandle::FilterTheQuantityOfElectricCharge(DWORD value)
{
    DWORD published = 0;
    if (m_batteryFilter.FilterTheQuantityOfElectricCharge(value, &published))
        emit sig_BatteryPower(published);
}

void DCDataHandle::slot_ResetConfigToOriginal()
{
    if (!m_manager)
        return;
    const int mouseType = m_mouseType;
    sendEvent(QStringLiteral("ResetConfigToOriginal"), Products::modelName(mouseType));
    emit sig_ShowLoadingDialog();
    if (!m_manager->LoadConfigFileByNumber(kFactoryConfig)) {
        warningReadOrWriteError();
        resyncAfterRefusedWrite();
        emit sig_EndLoadingDialog();
        return;
    }
    for (int n = 1; n <= kConfigCount; ++n) {
        m_manager->SaveConfigFileByConfigureNumber(n);
        resetGearFile(mouseType, n);
        const QString picture = picturePath(mouseType, n);
        qCDebug(lcData) << "slot_ResetConfigToOriginal" << picture;
        QFile::remove(picture);
    }
    if (Products::clearsPictureOnReset(mouseType)) {
        managerRequest(OnFailure::Warn, [&](USBDriverManger &manager) {
            return manager.WriteImageToMouse(mouseType, QStringLiteral("0"), 0, 1);
        });
    }
    // All five are the factory's now: the mouse starts on configuration 1.
    m_configNumber = 1;
    m_configKnown = true;
    m_manager->SetCurrentConfigNumber(1);
    LoadGearJson(1);
    emit sig_SetCurrentConfigure(1);
    RefreshPages();
    emit sig_FactorySettingsRestored();
    emit sig_EndLoadingDialog();
}

void DCDataHandle::slot_WriteImageToMouse(QString configNumber)
{
    if (!m_manager)
        return;
    emit sig_ShowLoadingDialog();
    m_manager->WriteImageToMouse(m_mouseType, configNumber, 0, 1);
    emit sig_EndLoadingDialog();
}

bool DCDataHandle::ImageToByteArr(QImage, unsigned char *, int)
{
    return true;
}

void DCDataHandle::connectSignal()
{
    if (!m_manager)
        return;
    USBDriverManger *manager = m_manager.get();
    connect(manager, &USBDriverManger::sig_CurrentButtonIsOriginalButton, this,
            &DCDataHandle::sig_CurrentButtonIsOriginalButton, Qt::UniqueConnection);
    connect(manager, &USBDriverManger::sig_WarningOnlyLeftButton, this,
            &DCDataHandle::sig_ShowWarningDialog, Qt::UniqueConnection);
    connect(manager, &USBDriverManger::sig_KorvanMouseUpdateResult, this,
            &DCDataHandle::OnFirmwareUpdateResult, Qt::UniqueConnection);
    connect(manager, &USBDriverManger::sig_TrueMouseValue, this, &DCDataHandle::sig_TrueMouseValue,
            Qt::UniqueConnection);
}

void DCDataHandle::disconnectSignal()
{
    USBDriverManger *manager = m_manager.get();
    disconnect(manager, &USBDriverManger::sig_CurrentButtonIsOriginalButton, this,
               &DCDataHandle::sig_CurrentButtonIsOriginalButton);
    disconnect(manager, &USBDriverManger::sig_WarningOnlyLeftButton, this,
               &DCDataHandle::sig_ShowWarningDialog);
    disconnect(manager, &USBDriverManger::sig_KorvanMouseUpdateResult, this,
               &DCDataHandle::OnFirmwareUpdateResult);
    disconnect(manager, &USBDriverManger::sig_TrueMouseValue, this, &DCDataHandle::sig_TrueMouseValue);
}

void DCDataHandle::destroyUselessThings()
{
    emit sig_RemoveReloadWidget();
    qCDebug(lcData) << "DCDataHandle::destroyUselessThings()";
    if (m_firmwareJob->isBusy() || !m_manager)
        return;
    disconnectSignal();
    m_pairingJob->setReceiver(nullptr, false); // the receiver is gone: nothing to tell it
    m_manager->UnInitDevice();
    m_manager.reset();
    m_pid = 0;
    qCDebug(lcData) << "DCDataHandle::destroyUselessThings() End";
}

void DCDataHandle::slot_UpdateFirmwareKorvan(QString path, QString mouseType)
{
    m_firmwareJob->request(path, mouseType, m_isWireless);
}

void DCDataHandle::StartFirmwareUpdate(const QString &path, const QString &mouseType)
{
    m_firmwareJob->start(path, mouseType);
}

void DCDataHandle::OnFirmwareUpdateResult(bool ok)
{
    m_firmwareJob->finish(ok);
}

void DCDataHandle::slot_OLEDScreenpParameter(int behaviour)
{
    writeSetting(QStringLiteral("screen"), behaviour);
}

void DCDataHandle::slot_SetOLEDScreenLightIntensity(int intensity)
{
    writeSetting(QStringLiteral("screen-brightness"), intensity);
}

void DCDataHandle::slot_startCode()
{
    m_pairingJob->start();
}

bool DCDataHandle::unpairReceiver()
{
    return m_pairingJob->unpair();
}

void DCDataHandle::slot_stopCode()
{
    m_pairingJob->stop();
}

void DCDataHandle::slot_codetimerout()
{
    m_pairingJob->poll();
}

void DCDataHandle::slot_GetProfileFromMouse()
{
    managerRequest(OnFailure::Ignore, [this](USBDriverManger &) {
        GetProfileFromMouse();
        return true;
    });
}

void DCDataHandle::GetProfileFromMouse()
{
    if (!m_manager)
        return;
    const int mouseType = m_mouseType;
    emit sig_ShowLoadingDialog();
    qCDebug(lcData) << "GetProfileFromMouse";
    if (m_manager->GetProfileData()) {
        DWORD version = 0;
        m_manager->GetFwVersion(&version);
        emit sig_VersionNumber(int(version));
        m_fwVersion = int(version);
        qCDebug(lcData) << "GetProfileFromMouse GetFwVersion" << version;
        m_manager->TurnOldTxtFileToNewJsonFile();
        int number = 0;
        if (m_manager->CompareMouseAndLocalFileData(&number)) {
            // Later CPI changes edit the gear file of the configuration the mouse holds.
            m_configNumber = number;
            m_configKnown = true;
            emit sig_SetCurrentConfigure(number);
            LoadGearJson(number);
            RefreshPages();
        } else {
            m_configKnown = false;
            useDefaultGear(mouseType);
            emit sig_ShowWarningDialog(warningNumber(WarningId::NoMatchingConfiguration));
        }
    } else {
        warningReadOrWriteError();
        emit sig_VersionNumber(Products::fallbackFirmware(mouseType));
        qCDebug(lcData) << "slot_GetProfileFromMouse failed";
    }
    m_batteryFilter.restart();
    sendEvent(QStringLiteral("GetProfileFromMouse"), Products::modelName(mouseType));
    emit sig_EndLoadingDialog();
    // The page shows what was read; what the open still owes the mouse
    // follows, before any request the user makes meanwhile (a failure is
    // logged by the manager; the open itself stands).
    m_manager->FinishOpen();
}

void DCDataHandle::warningReadOrWriteError()
{
    emit sig_ShowWarningDialog(warningNumber(WarningId::ReadOrWrite));
    m_batteryFilter.reopenAgreement();
    const int mouseType = m_mouseType;
    if (m_manager && m_manager->GetErrorCount() >= kRepairErrorCount)
        emit sig_ShowUpdateWidget(true, true, mouseType, false);
    sendEvent(QStringLiteral("ReadOrWriteError"), Products::modelName(mouseType));
}

// ---------------------------------------------------------------- flows

void DCDataHandle::resyncAfterRefusedWrite()
{
    // A mouse that is gone has nothing to read; the presence scan ends it.
    if (!m_manager || m_manager->IsDeviceLost())
        return;
    qCDebug(lcData) << "resyncAfterRefusedWrite";
    if (!m_manager->GetProfileData())
        return;
    // A damaged answer can hide a write the mouse took: what it holds now
    // goes into its configuration's files too, so page, files and mouse agree.
    if (m_configKnown) {
        m_manager->SaveConfigFileByConfigureNumber(m_configNumber);
        DWORD levels[kCpiLevels] = {};
        if (m_manager->GetCPIStageMatrix(levels, m_bank))
            SetGearLevelsEnabled(QList<DWORD>(std::begin(levels), std::end(levels)));
    }
    RefreshPages(false);
}

void DCDataHandle::RefreshPages(bool warnOnFailure)
{
    if (!m_manager)
        return;
    // A value the mouse refuses, or one we cannot read, leaves only its own
    // page as it was: the others still fill. A mouse that is gone ends the
    // refresh. Either way one warning is enough.
    bool failed = false;
    auto goOn = [this, &failed](bool ok) {
        failed = failed || !ok;
        return ok || !m_manager->IsDeviceLost();
    };
    bool alive = goOn(readCpiToPage(false)) && goOn(readReportRateToPage(false));
    // The other described settings: answered from the profile just read.
    for (const SettingTable::Setting *setting : SettingTable::takenBy(m_mouseType)) {
        if (alive && QLatin1String(setting->id) != QLatin1String("rate"))
            alive = goOn(readSetting(QLatin1String(setting->id), nullptr) == SettingOutcome::Done);
    }
    if (alive) {
        emit sig_ShowLoadingDialog();
        alive = goOn(m_manager->GetLightParameter(&m_lightParam, m_bank));
        if (alive)
            emit sig_SetLightParameterOnPage(m_lightParam);
        emit sig_EndLoadingDialog();
    }
    if (alive) {
        emit sig_ShowLoadingDialog();
        m_manager->CheckAllMouseButtonIsOriginalMouseButton();
        emit sig_EndLoadingDialog();
    }
    if (failed && warnOnFailure)
        warningReadOrWriteError();
}

bool DCDataHandle::CheckReceiverPairing(USHORT pid)
{
    const USHORT expected = Products::wiredPidOfReceiver(pid);
    if (expected == 0)
        return true;
    const ProductInfo *product = Products::byPid(pid);
    int paired = 0;
    m_manager->GetMousePid(&paired);
    if (paired == 0 || paired == expected)
        return true;

    // Paired with another model: put the receiver back into its pairing state.
    if (SendCommandDongle(ReceiverChannel::EnterPairing))
        qCDebug(lcData) << "CheckReceiverPairing EnterPairing sent";
    if (SendCommandDongle(ReceiverChannel::LeavePairing))
        qCDebug(lcData) << "CheckReceiverPairing LeavePairing sent";
    emit sig_ShowWarningDialog(warningNumber(WarningId::ReceiverPairedElsewhere));
    sendEvent(QStringLiteral("ReceiverPairedElsewhere"), Products::modelName(product->mouseType));
    return false;
}

bool DCDataHandle::SendCommandDongle(ReceiverChannel::Command command, quint32 argument)
{
    return m_pairingJob->send(command, argument);
}

// ---------------------------------------------------------------- family and files

void DCDataHandle::LoadGearJson(int number)
{
    const int mouseType = m_mouseType;
    const QString path = GearHandle::gearFilePath(mouseType, number);
    setGear(QFile::exists(path) ? m_gearHandle->ReadGearFile(mouseType, number)
                                               : m_gearHandle->CreateDefaultGearFile(mouseType, number));
}

void DCDataHandle::SetGearLevelsEnabled(const QList<DWORD> &list)
{
    const int mouseType = m_mouseType;
    QJsonObject levels = gear();
    for (int i = 0; i < list.size(); ++i) {
        qCDebug(lcData) << "setGearHanlePositionEnable level value" << i << list.at(i);
        m_gearHandle->SetGearEnable(mouseType, m_configNumber, levels, i, list.at(i) != 0);
    }
    setGear(levels);
}

void DCDataHandle::resetGearFile(int mouseType, int number)
{
    setGear(m_gearHandle->CreateDefaultGearFile(mouseType, number));
}

void DCDataHandle::useDefaultGear(int mouseType)
{
    setGear(m_gearHandle->BuildDefaultGear(mouseType));
}

QString DCDataHandle::picturePath(int mouseType, int number) const
{
    return JsonHandle::currentPicturePath(mouseType, number);
}
