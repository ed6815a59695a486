#include "app/ControlService.h"

#include "cli/ControlBus.h"
#include "cli/CtlFormat.h"
#include "cli/HarrierCtl.h"
#include "data/DCDataHandle.h"
#include "model/ProductTable.h"
#include "platform/Log.h"
#include "platform/SessionBus.h"

#include <QIODevice>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QTextCodec>
#include <QThread>
#include <QTimer>
#include <utility>
#include <functional>

namespace {

// What a command writes, handed on as it is flushed.
class ChunkDevice : public QIODevice
{
public:
    explicit ChunkDevice(std::function<void(const QString &)> take) : m_take(std::move(take))
    {
        open(QIODevice::WriteOnly);
    }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *data, qint64 size) override
    {
        m_take(QString::fromUtf8(data, int(size)));
        return size;
    }

private:
    std::function<void(const QString &)> m_take;
};

// harrierctl's words to a terminal, as a D-Bus error's message: without the
// program's name in front and the pointer to its help behind.
QString errorMessage(const QString &errors)
{
    QStringList lines;
    for (QString line : errors.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        if (line.startsWith(QLatin1String("harrierctl: ")))
            line = line.mid(12);
        line.remove(QRegularExpression(QStringLiteral(" \\(harrierctl [^)]*--help\\)$")));
        lines << line;
    }
    return lines.join(QLatin1Char('\n'));
}

QString errorName(int code)
{
    switch (code) {
    case HarrierCtl::ExitBadArguments:
        return ControlBus::kErrorInvalidArgs;
    case HarrierCtl::ExitUnknownModel:
    case HarrierCtl::ExitNoMouse:
        return ControlBus::kErrorNoMouse;
    case HarrierCtl::ExitRefused:
        return ControlBus::kErrorRefused;
    case HarrierCtl::ExitCannotOpen:
        return ControlBus::kErrorCannotOpen;
    default:
        return ControlBus::kErrorFailed;
    }
}

QString lightText(const LightColorParam &l)
{
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(&l), int(sizeof l)).toHex());
}

constexpr QDBusConnection::RegisterOptions kExported =
    QDBusConnection::ExportScriptableSlots | QDBusConnection::ExportScriptableSignals
    | QDBusConnection::ExportScriptableProperties;

} // namespace

// ---------------------------------------------------------------- the manager

ControlService::ControlService(DCDataHandle *windowBridge, QObject *parent) : QObject(parent), m_bridge(windowBridge)
{
    m_runnerThread = new QThread(this);
    m_runnerThread->setObjectName(QStringLiteral("harrierctl-served"));
    m_runner = new QObject;
    m_runner->moveToThread(m_runnerThread);
    connect(m_runnerThread, &QThread::finished, m_runner, &QObject::deleteLater);
    m_runnerThread->start();

    // The window's mouse: which it is, and what changes on it (from the
    // window or from a caller), told only when a value really changes.
    DCDataHandle *b = windowBridge;
    connect(b, &DCDataHandle::sig_OpenDeviceResult, this, [this](bool ok, int mouseType, bool wireless) {
        const ProductInfo *product = Products::byType(mouseType);
        const USHORT before = m_shownPid;
        m_shownPid = ok && product ? (wireless ? product->receiverPid : product->wiredPid) : 0;
        m_lastSettings.clear();
        if (before == m_shownPid)
            return;
        for (USHORT pid : {before, m_shownPid})
            if (ControlMouse *mouse = m_mice.value(pid))
                propertyChanged(ControlBus::mousePath(mouse->mouseName()), ControlBus::kMouseInterface,
                                QStringLiteral("Shown"), mouse->shown());
    });
    connect(b, &DCDataHandle::sig_SettingWritten, this, &ControlService::announce);
    connect(b, &DCDataHandle::sig_SetCurrentCpiListValueOnPage, this, [this](const QList<DWORD> &list) {
        QStringList values;
        for (DWORD v : list)
            values << QString::number(v);
        noteSetting(QStringLiteral("cpi"), values.join(QLatin1Char(' ')));
    });
    // Every described setting (the report rate, the screen's) as the mouse holds it.
    connect(b, &DCDataHandle::sig_SettingRead, this,
            [this](const QString &setting, int value) { noteSetting(setting, QString::number(value)); });
    connect(b, &DCDataHandle::sig_SetLightParameterOnPage, this,
            [this](const LightColorParam &light) { noteSetting(QStringLiteral("light"), lightText(light)); });
    connect(b, &DCDataHandle::sig_SetCurrentConfigure, this,
            [this](int number) { noteSetting(QStringLiteral("configuration"), QString::number(number)); });
    // A changed button is told twice, "not its factory job" and then what it
    // does: only the latter is its value.
    connect(b, &DCDataHandle::sig_CurrentButtonIsOriginalButton, this, [this](bool original, int button) {
        if (original)
            noteSetting(QStringLiteral("buttons/%1").arg(button), QStringLiteral("default"));
    });
    connect(b, &DCDataHandle::sig_TrueMouseValue, this, [this](int button, int changeType, int value, int modifiers) {
        noteSetting(QStringLiteral("buttons/%1").arg(button),
                    QStringLiteral("%1 %2 %3").arg(changeType).arg(value).arg(modifiers));
    });
}

ControlService::~ControlService()
{
    shutDown();
}

void ControlService::shutDown()
{
    if (m_shutDown)
        return;
    m_shutDown = true;
    for (const auto &stop : qAsConst(m_stops))
        stop->store(true);
    // A command under way finishes through the bridge, which is still there.
    m_runnerThread->quit();
    m_runnerThread->wait();
}

void ControlService::start()
{
    SessionBus::withBus([](QDBusConnection &) { return QString(); }, this, [this](bool ok, const QString &why) {
        if (!ok) {
            // Without a session bus (a bare X session, a test) the window just runs unserved.
            qCInfo(lcApp).noquote() << "harrierctl and scripts cannot reach the mice through this window:" << why;
            emit started(false, why);
            return;
        }
        // The connection is up: registering objects on it does not wait.
        QDBusConnection bus = QDBusConnection::sessionBus();
        if (!bus.registerObject(ControlBus::kManagerPath, this, kExported)) {
            emit started(false, bus.lastError().message());
            return;
        }
        for (ControlMouse *mouse : qAsConst(m_mice))
            bus.registerObject(ControlBus::mousePath(mouse->mouseName()), mouse, kExported);
        m_registered = true;
        // Claiming the name is an exchange with the bus: on the bus's thread.
        SessionBus::withBus(
            [](QDBusConnection &connection) {
                if (connection.registerService(ControlBus::kService))
                    return QString();
                const QString error = connection.lastError().message();
                return error.isEmpty() ? QStringLiteral("the name %1 is taken").arg(ControlBus::kService) : error;
            },
            this, [this](bool claimed, const QString &reason) {
                if (claimed)
                    qCInfo(lcApp).noquote() << "serving harrierctl and scripts on the session bus as" << ControlBus::kService;
                else
                    qCWarning(lcApp).noquote() << "harrierctl and scripts cannot reach the mice through this window:" << reason;
                emit started(claimed, reason);
            });
    });
}

QList<QDBusObjectPath> ControlService::mice() const
{
    QList<QDBusObjectPath> paths;
    for (USHORT pid : m_present)
        paths << QDBusObjectPath(ControlBus::mousePath(m_mice.value(pid)->mouseName()));
    return paths;
}

void ControlService::setPresentMice(const QList<USHORT> &pids)
{
    for (USHORT pid : m_mice.keys()) {
        if (pids.contains(pid))
            continue;
        ControlMouse *mouse = m_mice.take(pid);
        const QString path = ControlBus::mousePath(mouse->mouseName());
        if (m_registered)
            QDBusConnection::sessionBus().unregisterObject(path);
        delete mouse;
        emit MouseRemoved(QDBusObjectPath(path));
    }
    for (USHORT pid : pids) {
        if (m_mice.contains(pid) || !Products::byPid(pid))
            continue;
        auto *mouse = new ControlMouse(this, pid);
        m_mice.insert(pid, mouse);
        const QString path = ControlBus::mousePath(mouse->mouseName());
        if (m_registered)
            QDBusConnection::sessionBus().registerObject(path, mouse, kExported);
        emit MouseAdded(QDBusObjectPath(path));
    }
    const QList<USHORT> before = m_present;
    m_present.clear();
    for (USHORT pid : pids)
        if (m_mice.contains(pid))
            m_present << pid;
    if (m_present != before)
        propertyChanged(ControlBus::kManagerPath, ControlBus::kManagerInterface, QStringLiteral("Mice"),
                        QVariant::fromValue(mice()));
}

void ControlService::propertyChanged(const QString &path, const QString &interface, const QString &property,
                                     const QVariant &value)
{
    if (!m_registered)
        return;
    QDBusMessage changed = QDBusMessage::createSignal(path, QStringLiteral("org.freedesktop.DBus.Properties"),
                                                      QStringLiteral("PropertiesChanged"));
    changed << interface << QVariantMap{{property, value}} << QStringList();
    send(changed);
}

void ControlService::noteSetting(const QString &setting, const QString &value)
{
    const auto known = m_lastSettings.constFind(setting);
    const bool changed = known != m_lastSettings.constEnd() && *known != value;
    m_lastSettings.insert(setting, value);
    if (changed)
        announce(setting.section(QLatin1Char('/'), 0, 0));
}

void ControlService::announce(const QString &setting)
{
    // A write and the read-back that follows it are one change to a listener.
    if (m_announced.isEmpty())
        QTimer::singleShot(100, this, [this] {
            const QSet<QString> settings = std::exchange(m_announced, {});
            if (!m_mice.contains(m_shownPid))
                return;
            const QDBusObjectPath mouse(ControlBus::mousePath(m_mice.value(m_shownPid)->mouseName()));
            for (const QString &changed : settings)
                emit SettingChanged(mouse, changed);
        });
    m_announced.insert(setting);
}

int ControlService::Run(const QString &token, const QStringList &arguments, const QString &workingDirectory,
                        const QDBusMessage &message)
{
    message.setDelayedReply(true);
    Job job;
    job.token = token;
    job.arguments = arguments;
    job.workingDirectory = workingDirectory;
    job.message = message;
    enqueue(job);
    return 0;
}

void ControlService::Stop(const QString &token)
{
    if (const auto stop = m_stops.value(token))
        stop->store(true);
}

void ControlService::runFor(const QDBusMessage &message, const QStringList &arguments)
{
    message.setDelayedReply(true);
    Job job;
    job.arguments = arguments;
    job.message = message;
    job.typed = true;
    enqueue(job);
}

void ControlService::enqueue(Job job)
{
    if (m_shutDown) {
        send(job.message.createErrorReply(ControlBus::kErrorFailed, QStringLiteral("HarrierDriver is closing")));
        return;
    }
    job.stop = std::make_shared<std::atomic_bool>(false);
    if (!job.token.isEmpty())
        m_stops.insert(job.token, job.stop);
    // One at a time, in the order they came, on the runner's thread.
    QMetaObject::invokeMethod(
        m_runner,
        [this, job] {
            QString output;
            QString errors;
            const auto taker = [this, &job](QString *kept, bool error) {
                return [this, kept, error, token = job.token, typed = job.typed](const QString &text) {
                    if (typed) {
                        *kept += text;
                        return;
                    }
                    QMetaObject::invokeMethod(
                        this, [this, token, text, error] { emit Output(token, text, error); }, Qt::QueuedConnection);
                };
            };
            ChunkDevice outDevice(taker(&output, false));
            ChunkDevice errDevice(taker(&errors, true));
            QTextStream out(&outDevice);
            QTextStream err(&errDevice);
            out.setCodec("UTF-8");
            err.setCodec("UTF-8");
            HarrierCtl::Served served;
            served.windowBridge = m_bridge;
            served.workingDirectory = job.workingDirectory;
            served.stopRequested = [stop = job.stop] { return stop->load(); };
            const int code = HarrierCtl::runServed(job.arguments, out, err, served);
            out.flush();
            err.flush();
            QMetaObject::invokeMethod(
                this, [this, job, code, output, errors] { finish(job, code, output, errors); }, Qt::QueuedConnection);
        },
        Qt::QueuedConnection);
}

void ControlService::finish(const Job &job, int code, const QString &output, const QString &errors)
{
    m_stops.remove(job.token);
    if (!job.typed)
        send(job.message.createReply(code));
    else if (code == HarrierCtl::ExitOk)
        send(job.message.createReply(output));
    else
        send(job.message.createErrorReply(errorName(code), errorMessage(errors)));
}

void ControlService::send(const QDBusMessage &message)
{
    // From this thread, as the Output signals go, so a caller gets them in order.
    QDBusConnection::sessionBus().send(message);
}

// ---------------------------------------------------------------- one mouse

ControlMouse::ControlMouse(ControlService *service, USHORT pid) : QObject(service), m_service(service), m_pid(pid) { }

QString ControlMouse::mouseName() const
{
    const ProductInfo *product = Products::byPid(m_pid);
    const QString model = QLatin1String(product->name);
    return Products::isReceiverPid(m_pid) ? model + QStringLiteral("-receiver") : model;
}

QString ControlMouse::model() const
{
    return QLatin1String(Products::byPid(m_pid)->name);
}

QString ControlMouse::connection() const
{
    return Products::isReceiverPid(m_pid) ? QStringLiteral("receiver") : QStringLiteral("cable");
}

bool ControlMouse::shown() const
{
    return m_service->shownPid() == m_pid;
}

QString ControlMouse::capabilities() const
{
    return QString::fromUtf8(
        QJsonDocument(CtlFormat::capabilitiesJson(Products::byPid(m_pid))).toJson(QJsonDocument::Compact));
}

QString ControlMouse::run(const QDBusMessage &message, QStringList arguments)
{
    arguments << QStringLiteral("--mouse") << mouseName();
    m_service->runFor(message, arguments);
    return QString();
}

QString ControlMouse::Show(const QDBusMessage &message)
{
    return run(message, {QStringLiteral("show"), QStringLiteral("--json")});
}

QString ControlMouse::SetCpi(const QList<int> &levels, const QDBusMessage &message)
{
    QStringList arguments{QStringLiteral("set"), QStringLiteral("cpi")};
    for (int level : levels)
        arguments << (level == 0 ? QStringLiteral("off") : QString::number(level));
    return run(message, arguments);
}

QString ControlMouse::SetReportRate(uint hz, const QDBusMessage &message)
{
    return run(message, {QStringLiteral("set"), QStringLiteral("rate"), QString::number(hz)});
}

QString ControlMouse::SetLight(const QVariantMap &options, const QDBusMessage &message)
{
    QStringList arguments{QStringLiteral("set"), QStringLiteral("light")};
    for (auto it = options.cbegin(); it != options.cend(); ++it)
        arguments << QStringLiteral("--%1=%2").arg(it.key(), it.value().toString());
    return run(message, arguments);
}

QString ControlMouse::SetButton(uint button, const QString &action, const QStringList &arguments,
                                const QDBusMessage &message)
{
    return run(message, QStringList{QStringLiteral("set"), QStringLiteral("button"), QString::number(button), action}
                            + arguments);
}

QString ControlMouse::LoadConfiguration(uint number, const QDBusMessage &message)
{
    return run(message, {QStringLiteral("load"), QString::number(number)});
}

QString ControlMouse::Pair(const QDBusMessage &message)
{
    return run(message, {QStringLiteral("pair"), QStringLiteral("--json")});
}

QString ControlMouse::Unpair(const QDBusMessage &message)
{
    return run(message, {QStringLiteral("unpair"), QStringLiteral("--json")});
}
