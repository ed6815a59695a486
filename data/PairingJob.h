#pragma once
// Pairing a mouse with the 2.4 GHz receiver, on the bridge's thread: the
// receiver is told to forget its mouse and listen on an address of our
// choosing, then asked every 100 ms whether a mouse has paired, for up to
// 20 s. The job holds the receiver's channel for as long as the bridge has
// a receiver open; a pairing left open is ended before the channel goes.
#include "device/ReceiverChannel.h"

#include <QObject>
#include <QTimer>
#include <memory>

class PairingJob : public QObject
{
    Q_OBJECT
public:
    static constexpr int kTimeoutMs = 20000;
    static constexpr int kPollMs = 100;

    explicit PairingJob(QObject *parent = nullptr);
    ~PairingJob() override;

    // The open receiver's channel (null: none). A pairing still open is
    // ended first when `tell` (the receiver is still there to hear it).
    void setReceiver(std::unique_ptr<ReceiverChannel> receiver, bool tell = true);
    bool hasReceiver() const { return bool(m_receiver); }
    // The receiver was told to listen and no mouse has paired yet.
    bool isRunning() const { return m_running; }

    // Sends one command to the receiver; false without one or without its acknowledgement.
    bool send(ReceiverChannel::Command command, quint32 argument = 0);
    // Starts listening (started(true)), or says it could not (started(false)).
    void start();
    // The user gave up: the receiver stops listening.
    void stop();
    // One poll of the receiver's work mode (the timer's tick).
    void poll();
    // The receiver forgets its mouse and is paired with none.
    bool unpair();

signals:
    void started(bool started);
    void finished(bool paired);
    // The poll timer, as the bridge names it.
    void timerStarted(int interval);
    void timerStopped();
    // Usage events: "PairingFailed", "PairingSucceeded", "Unpaired".
    void event(const QString &action);

private:
    void leave();
    void fail();

    std::unique_ptr<ReceiverChannel> m_receiver;
    QTimer m_timer;
    int m_ticks = 0;
    bool m_running = false;
};
