#include "data/PairingJob.h"

#include "platform/DeviceClock.h"
#include "platform/Log.h"

#include <QTime>
#include <cstdlib>

PairingJob::PairingJob(QObject *parent) : QObject(parent), m_timer(this)
{
    connect(&m_timer, &QTimer::timeout, this, &PairingJob::poll);
}

PairingJob::~PairingJob() = default;

void PairingJob::setReceiver(std::unique_ptr<ReceiverChannel> receiver, bool tell)
{
    if (tell)
        leave();
    m_running = false;
    m_timer.stop();
    m_receiver = std::move(receiver);
}

bool PairingJob::send(ReceiverChannel::Command command, quint32 argument)
{
    return m_receiver && m_receiver->SendCommand(command, argument);
}

void PairingJob::start()
{
    m_ticks = 0;
    if (!m_receiver) {
        emit started(false);
        return;
    }
    leave(); // a pairing still open from before ends first
    bool listening = false;
    if (send(ReceiverChannel::EnterPairing)) {
        m_running = true;
        qCDebug(lcData) << QString::fromUtf8("对码命令A0发送成功");
        // The receiver listens for a mouse on an address of our choosing.
        std::srand(unsigned(QTime(0, 0).secsTo(QTime::currentTime())));
        // Receivers have only ever seen addresses in the classic C range 0..32767.
        const int addr = std::rand() & 0x7FFF;
        qCDebug(lcData).noquote() << "addr:" << QString::number(addr, 16);
        listening = send(ReceiverChannel::ListenOn, quint32(addr));
    }
    if (!listening) {
        leave();
        emit started(false);
        return;
    }
    qCDebug(lcData) << QString::fromUtf8("开始对码");
    // On the virtual clock the polls run back to back, each counted as the
    // interval it stands for, so a pairing time-out costs no waiting.
    m_timer.start(DeviceClock::isVirtual() ? 0 : kPollMs);
    emit timerStarted(kPollMs);
    emit started(true);
}

void PairingJob::leave()
{
    if (!m_running)
        return;
    m_running = false;
    if (send(ReceiverChannel::LeavePairing))
        qCDebug(lcData) << "leavePairing: the receiver stopped listening";
    else
        qCWarning(lcData) << "leavePairing: the receiver did not confirm it stopped listening";
}

void PairingJob::stop()
{
    m_timer.stop();
    emit timerStopped();
    leave();
    qCDebug(lcData) << QString::fromUtf8("停止对码");
}

void PairingJob::fail()
{
    m_timer.stop();
    emit timerStopped();
    leave();
    qCDebug(lcData) << QString::fromUtf8("对码失败");
    emit event(QStringLiteral("PairingFailed"));
    emit finished(false);
}

void PairingJob::poll()
{
    if (DeviceClock::isVirtual() && m_timer.isActive())
        DeviceClock::sleep(kPollMs);
    if (++m_ticks >= kTimeoutMs / kPollMs)
        return fail();
    int mode = 0;
    if (!m_receiver || !m_receiver->ReadWorkMode(&mode))
        return fail();
    if (mode != 0)
        return;
    m_timer.stop();
    emit timerStopped();
    m_running = false; // the receiver left pairing by itself
    qCDebug(lcData) << QString::fromUtf8("对码完成");
    emit event(QStringLiteral("PairingSucceeded"));
    emit finished(true);
}

bool PairingJob::unpair()
{
    // As for a receiver paired with another model: it forgets its mouse and
    // leaves pairing again, paired with none.
    if (!m_receiver)
        return false;
    const bool forgot = send(ReceiverChannel::EnterPairing);
    const bool left = send(ReceiverChannel::LeavePairing);
    emit event(QStringLiteral("Unpaired"));
    return forgot && left;
}
