#include "data/FirmwareJob.h"

#include "device/fwupdate/FirmwareUpdateRun.h"
#include "model/ProductTable.h"
#include "model/Warning.h"
#include "platform/DeviceClock.h"
#include "platform/Log.h"

#include <QPointer>

FirmwareJob::FirmwareJob(QObject *parent) : QObject(parent) {}

FirmwareJob::~FirmwareJob() = default;

void FirmwareJob::request(const QString &path, const QString &mouseType, bool wireless)
{
    m_busy = true;
    qCDebug(lcData) << "slot_UpdateFirmwareKorvan" << path << mouseType;
    ++m_requests;
    qCDebug(lcData) << "UpdateTimes" << m_requests;
    if (m_requests >= kMaxRequests) {
        emit warning(warningNumber(WarningId::TooManyUpdates));
        m_busy = false;
        return;
    }
    emit presencePaused();
    if (wireless) {
        emit presenceResumed();
        emit viewClosed();
        emit warning(warningNumber(WarningId::UpdateNeedsCable));
    } else {
        start(path, mouseType);
    }
    m_busy = false;
}

void FirmwareJob::start(const QString &path, const QString &mouseType)
{
    qCDebug(lcData) << "FirmwareUpdate" << path;
    emit warning(warningNumber(WarningId::UpdateStarting));
    m_run.reset();

    // Only the Kestrel family's models are updated by the transfer; the others get no paths.
    const ProductInfo *product = Products::byName(mouseType);
    const bool kestrelFamily = product && product->family == Family::Kestrel;
    const QString normalPath = kestrelFamily ? Products::pathFilter(product->wiredPid) : QString();
    const QString bootPath = kestrelFamily ? Products::pathFilter(Products::kKestrelBootPid) : QString();
    std::unique_ptr<FirmwareTransfer> transfer = m_maker ? m_maker() : nullptr;
    if (!transfer) {
        qCWarning(lcData) << "FirmwareUpdate: no firmware transfer available";
        finish(false);
        return;
    }
    transfer->SetDevicePaths(normalPath, bootPath);
    m_run = std::make_unique<FirmwareUpdateRun>(std::move(transfer));
    FirmwareTransfer *running = m_run->transfer();
    connect(this, &FirmwareJob::imageSent, running, &FirmwareTransfer::slotUpdate);
    // The transfer tells its progress packet by packet; the window hears of
    // it only when the percentage it shows changes.
    auto shown = std::make_shared<int>(-1);
    connect(running, &FirmwareTransfer::sigPercent, this, [this, shown](uint percent) {
        if (int(percent) == *shown)
            return;
        *shown = int(percent);
        qCDebug(lcData) << "updateFirmwareKestrel percent" << percent;
        emit progress(int(percent));
    });
    const QPointer<FirmwareTransfer> from(running);
    connect(running, &FirmwareTransfer::sigUpdateResult, this, [this, from](bool ok) { transferResult(from, ok); });
    emit imageSent(path);
}

void FirmwareJob::transferResult(const FirmwareTransfer *from, bool ok)
{
    // A transfer that a newer request replaced has already been ended with its run.
    if (from && m_run && m_run->transfer() == from)
        m_run.reset();
    finish(ok);
    emit transferFinished();
}

void FirmwareJob::finish(bool ok)
{
    qCDebug(lcData) << "FirmWareUpdateResult" << ok;
    DeviceClock::sleep(500);
    emit transferEnded();
    if (ok) {
        qCDebug(lcData) << "firmWareUpdateResult TRUE";
        emit warning(warningNumber(WarningId::UpdateSucceeded));
        emit viewClosed();
        emit event(QStringLiteral("FirmwareUpdateSucceeded"));
    } else {
        qCDebug(lcData) << "firmWareUpdateResult FALSE";
        emit warning(warningNumber(WarningId::UpdateFailed));
        emit event(QStringLiteral("FirmwareUpdateFailed"));
    }
    emit presenceResumed();
    DeviceClock::sleep(100);
}
