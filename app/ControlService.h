#pragma once
// The running HarrierDriver as the one owner of the mice: harrierctl and
// scripts reach them through it on the session bus, never beside it.
//
// A manager object (Manager1) lists the mice present and runs harrierctl's
// commands for harrierctl itself (Run, with the output sent back as it is
// written); one object per mouse present (Mouse1) offers the same commands
// as typed methods for scripts. Every command runs on a thread of the
// service's own and reaches the mice through the window's bridge, on the
// bridge's thread and in turn with the window's own requests: the window's
// thread never waits on a mouse, callers are served one after another, and
// what a command changes shows on the pages at once. The interfaces are
// described in docs/dbus/org.harrierdriver.harrierdriver.xml.
#include "device/DeviceTypes.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QHash>
#include <QMap>
#include <QObject>
#include <QSet>
#include <QStringList>
#include <QVariantMap>
#include <atomic>
#include <memory>

class DCDataHandle;
class ControlMouse;
class QThread;

class ControlService : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.harrierdriver.harrierdriver.Manager1")
    Q_PROPERTY(QList<QDBusObjectPath> Mice READ mice)
public:
    explicit ControlService(DCDataHandle *windowBridge, QObject *parent = nullptr);
    ~ControlService() override;

    // Puts the objects on the session bus and claims the name; started()
    // tells how it went. Without a session bus the program runs on, unserved.
    void start();
    // Stops what runs (asking a pairing to end) and waits for it; call
    // before the window's bridge goes.
    void shutDown();

    QList<QDBusObjectPath> mice() const;
    // The mouse the window shows now (0 for none).
    USHORT shownPid() const { return m_shownPid; }

    // How a typed method answers: with the command's output, or an error named for its exit code.
    void runFor(const QDBusMessage &message, const QStringList &arguments);

public slots:
    // The mice present changed (the presence poll's list).
    void setPresentMice(const QList<USHORT> &pids);

    // Runs harrierctl's arguments; what the command writes comes as Output
    // signals carrying token, and the answer is its exit code.
    Q_SCRIPTABLE int Run(const QString &token, const QStringList &arguments, const QString &workingDirectory,
                         const QDBusMessage &message);
    // Asks the run with this token to stop (pairing ends, the receiver stops listening).
    Q_SCRIPTABLE void Stop(const QString &token);

signals:
    Q_SCRIPTABLE void Output(const QString &token, const QString &text, bool error);
    Q_SCRIPTABLE void MouseAdded(const QDBusObjectPath &mouse);
    Q_SCRIPTABLE void MouseRemoved(const QDBusObjectPath &mouse);
    // A setting of the mouse the window shows changed, from the window or
    // from any caller: "cpi", "rate", "light", "buttons" or "configuration".
    Q_SCRIPTABLE void SettingChanged(const QDBusObjectPath &mouse, const QString &setting);
    // The name was claimed (true), or could not be (false, why).
    void started(bool ok, const QString &why);

private:
    struct Job
    {
        QString token;
        QStringList arguments;
        QString workingDirectory;
        QDBusMessage message;
        bool typed = false; // a Mouse1 method: the output is the answer
        std::shared_ptr<std::atomic_bool> stop;
    };
    void enqueue(Job job);
    void finish(const Job &job, int code, const QString &output, const QString &errors);
    void noteSetting(const QString &setting, const QString &value);
    void announce(const QString &setting);
    // Tells listeners a property's new value, as org.freedesktop.DBus.Properties does.
    void propertyChanged(const QString &path, const QString &interface, const QString &property,
                         const QVariant &value);
    void send(const QDBusMessage &message);

    DCDataHandle *m_bridge;
    QThread *m_runnerThread = nullptr;
    QObject *m_runner = nullptr;
    QHash<QString, std::shared_ptr<std::atomic_bool>> m_stops;
    QMap<USHORT, ControlMouse *> m_mice;
    QList<USHORT> m_present;
    USHORT m_shownPid = 0;
    QHash<QString, QString> m_lastSettings;
    QSet<QString> m_announced;
    bool m_registered = false;
    bool m_shutDown = false;
};

// One mouse present, for scripts: what it is, and the commands as typed methods.
class ControlMouse : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.harrierdriver.harrierdriver.Mouse1")
    Q_PROPERTY(QString Model READ model)
    Q_PROPERTY(QString Connection READ connection)
    Q_PROPERTY(bool Shown READ shown)
    Q_PROPERTY(QString Capabilities READ capabilities)
public:
    ControlMouse(ControlService *service, USHORT pid);

    // The model's name as harrierctl's --mouse takes it ("kestrel-receiver" behind the receiver).
    QString mouseName() const;
    QString model() const;
    QString connection() const;
    bool shown() const;
    QString capabilities() const;

public slots:
    // What the mouse holds, as harrierctl show --json prints it.
    Q_SCRIPTABLE QString Show(const QDBusMessage &message);
    // The changes answer with what the mouse holds afterwards, in harrierctl's words.
    Q_SCRIPTABLE QString SetCpi(const QList<int> &levels, const QDBusMessage &message);
    Q_SCRIPTABLE QString SetReportRate(uint hz, const QDBusMessage &message);
    Q_SCRIPTABLE QString SetLight(const QVariantMap &options, const QDBusMessage &message);
    Q_SCRIPTABLE QString SetButton(uint button, const QString &action, const QStringList &arguments,
                                   const QDBusMessage &message);
    Q_SCRIPTABLE QString LoadConfiguration(uint number, const QDBusMessage &message);
    Q_SCRIPTABLE QString Pair(const QDBusMessage &message);
    Q_SCRIPTABLE QString Unpair(const QDBusMessage &message);

private:
    QString run(const QDBusMessage &message, QStringList arguments);
    ControlService *m_service;
    USHORT m_pid;
};
