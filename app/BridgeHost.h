#pragma once
// The bridge on a thread of its own, and the session bus's way to it: the
// window and harrierctl's commands reach the mice only through queued calls
// into it, so the window's thread never waits on a mouse. Taken down in
// that order too: the bus's commands first (they wait on the bridge), then
// the bridge after the request it is running.
#include <QObject>

class ControlService;
class DCDataHandle;
class MainWindow;
class QThread;

class BridgeHost : public QObject
{
    Q_OBJECT
public:
    explicit BridgeHost(QObject *parent = nullptr);
    ~BridgeHost() override;

    DCDataHandle *bridge() const { return m_bridge; }
    ControlService *control() const { return m_control; }
    // The window's named requests, each a queued call into the bridge: a
    // configuration chosen while the bridge answers another is taken in turn.
    void serve(MainWindow *window);
    // Starts the bridge's thread, once every connection to it is made.
    void start();

private:
    DCDataHandle *m_bridge;
    QThread *m_thread;
    ControlService *m_control;
};
