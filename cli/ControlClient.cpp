#include "cli/ControlClient.h"

#include "cli/ControlBus.h"
#include "cli/InterruptWatch.h"
#include "platform/SessionBus.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QThread>
#include <QTimer>
#include <QUuid>

namespace ControlClient {

namespace {

// How long the program may take to claim its name after it has started.
constexpr int kNameWaitMs = 5000;
// A command's longest wait is pairing (20 s); imports and resets are quicker.
constexpr int kCallTimeoutMs = 10 * 60 * 1000;

// Prints the Output signals of one run, the ones carrying its token.
class OutputPrinter : public QObject
{
    Q_OBJECT
public:
    OutputPrinter(const QString &token, QTextStream &out, QTextStream &err) : m_token(token), m_out(out), m_err(err) { }

public slots:
    void print(const QString &token, const QString &text, bool error)
    {
        if (token != m_token)
            return;
        QTextStream &to = error ? m_err : m_out;
        to << text;
        to.flush();
    }

private:
    QString m_token;
    QTextStream &m_out;
    QTextStream &m_err;
};

} // namespace

int forward(const QStringList &arguments, QTextStream &out, QTextStream &err, QString *why)
{
    // A bus that accepts and never answers must not hang the terminal.
    if (!SessionBus::setAsideIfSilent(2000, why))
        return -1;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        *why = bus.lastError().message();
        if (why->isEmpty())
            *why = QStringLiteral("no session bus");
        return -1;
    }
    // Just started, it may not have claimed its name yet.
    QElapsedTimer waited;
    waited.start();
    while (!bus.interface()->isServiceRegistered(ControlBus::kService)) {
        if (waited.elapsed() > kNameWaitMs) {
            *why = QStringLiteral("no %1 on the bus").arg(ControlBus::kService);
            return -1;
        }
        QThread::msleep(100);
    }

    const QString token = QUuid::createUuid().toString(QUuid::WithoutBraces);
    OutputPrinter printer(token, out, err);
    if (!bus.connect(ControlBus::kService, ControlBus::kManagerPath, ControlBus::kManagerInterface,
                     QStringLiteral("Output"), &printer, SLOT(print(QString, QString, bool)))) {
        *why = bus.lastError().message();
        return -1;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(ControlBus::kService, ControlBus::kManagerPath,
                                                       ControlBus::kManagerInterface, QStringLiteral("Run"));
    call << token << arguments << QDir::currentPath();
    QDBusPendingCallWatcher watcher(bus.asyncCall(call, kCallTimeoutMs));
    QEventLoop loop;
    QObject::connect(&watcher, &QDBusPendingCallWatcher::finished, &loop, &QEventLoop::quit);
    // Ctrl-C asks the program to stop the command (pairing leaves the receiver
    // listening otherwise), and the answer still comes back as usual.
    const InterruptWatch interrupt;
    QTimer watch;
    bool stopSent = false;
    QObject::connect(&watch, &QTimer::timeout, &loop, [&] {
        if (stopSent || !InterruptWatch::interrupted())
            return;
        stopSent = true;
        bus.call(QDBusMessage::createMethodCall(ControlBus::kService, ControlBus::kManagerPath,
                                                ControlBus::kManagerInterface, QStringLiteral("Stop"))
                     << token,
                 QDBus::NoBlock);
    });
    watch.start(100);
    if (!watcher.isFinished())
        loop.exec();
    // Output sent before the answer is delivered before it, but make sure it is printed.
    QCoreApplication::sendPostedEvents(&printer);
    bus.disconnect(ControlBus::kService, ControlBus::kManagerPath, ControlBus::kManagerInterface,
                   QStringLiteral("Output"), &printer, SLOT(print(QString, QString, bool)));
    const QDBusPendingReply<int> reply = watcher;
    if (reply.isError()) {
        *why = reply.error().message();
        return -1;
    }
    return reply.value();
}

} // namespace ControlClient

#include "ControlClient.moc"
