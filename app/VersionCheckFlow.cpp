#include "app/VersionCheckFlow.h"

#include "app/FirmwareFlow.h"
#include "app/WarningDialog.h"
#include "model/ProductTable.h"
#include "model/Warning.h"
#include "online/AccountOperations.h"
#include "pages/SupportWidget.h"
#include "platform/Log.h"
#include "store/SettingsFiles.h"

#include <QCoreApplication>

VersionCheckFlow::VersionCheckFlow(QObject *parent)
    : QObject(parent), m_software(new LastVersion(this)), m_firmware(new LastVersion(this))
{
    connect(m_software, &LastVersion::sigLastVersionRet, this,
            [this](int rCode, const QString &message, const QString &version, const QString &path, const QString &) {
                softwareAnswered(rCode, message, version, path);
            });
    connect(m_firmware, &LastVersion::sigLastVersionRet, this,
            [this](int rCode, const QString &, const QString &version, const QString &, const QString &) {
                firmwareAnswered(rCode, version);
            });
}

void VersionCheckFlow::attach(SupportWidget *support, WarningDialog *warnings, FirmwareFlow *firmware)
{
    connect(support, &SupportWidget::sig_CheckSoftwareVersion, this, [this, support] {
        support->setUpdateButtonEnabled(false);
        m_manualNext = true;
        emit checkAsked();
    });
    connect(this, &VersionCheckFlow::softwareCheckEnded, support, [support] { support->setUpdateButtonEnabled(true); });
    connect(this, &VersionCheckFlow::downloadOffered, warnings, &WarningDialog::setDownloadPath);
    connect(this, &VersionCheckFlow::firmwareCheckStarted, firmware, &FirmwareFlow::versionCheckStarted);
    connect(this, &VersionCheckFlow::firmwareCheckEnded, firmware, &FirmwareFlow::versionCheckEnded);
}

void VersionCheckFlow::checkRequested()
{
    // A check the support page's button asked for says every outcome.
    checkSoftware(m_manualNext);
    m_manualNext = false;
}

void VersionCheckFlow::checkSoftware(bool manual)
{
    m_manual = manual;
    m_software->KvLastSoftwareVersionJson(QStringLiteral("harrier"));
}

void VersionCheckFlow::firmwareRead(int mouseType, int version)
{
    m_firmwareVersion = version;
    if (Products::firmwareTooOld(mouseType, version))
        emit warning(warningNumber(WarningId::FirmwareTooOld));
    const QString model = Products::modelName(mouseType);
    if (version > 0 && !model.isEmpty()) {
        emit firmwareCheckStarted();
        m_firmware->KvLastFirmVersionJson(model);
    }
}

void VersionCheckFlow::softwareAnswered(int rCode, const QString &message, const QString &version, const QString &path)
{
    const QString current = QCoreApplication::applicationVersion();
    qCDebug(lcApp) << "software version answer" << rCode << message << version << path << current;
    emit softwareCheckEnded();
    if (rCode == 0 && !version.isEmpty() && version != current) {
        if (m_manual || SettingsFiles::notRemind() != 1) {
            emit downloadOffered(path);
            emit warning(warningNumber(m_manual ? WarningId::NewerSoftwareOnRequest : WarningId::NewerSoftware));
        }
        return;
    }
    if (!m_manual)
        return;
    if (rCode == 0)
        emit warning(warningNumber(WarningId::SoftwareUpToDate));
    else
        emit warningWithMessage(warningNumber(WarningId::VersionCheckFailed), message);
}

void VersionCheckFlow::firmwareAnswered(int rCode, const QString &version)
{
    qCDebug(lcApp) << "firmware version answer" << rCode << version;
    emit firmwareCheckEnded();
    if (rCode == 0 && !version.isEmpty() && version.toInt() > m_firmwareVersion)
        emit warning(warningNumber(WarningId::NewerFirmware));
}
