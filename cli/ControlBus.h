#pragma once
// Where the running HarrierDriver serves the mice on the session bus: its
// name, its objects and interfaces, and the errors its methods answer with.
// The interfaces are described in docs/dbus/org.harrierdriver.harrierdriver.xml.
#include <QString>

namespace ControlBus {

inline const QString kService = QStringLiteral("org.harrierdriver.harrierdriver");
inline const QString kManagerPath = QStringLiteral("/org/harrierdriver/harrierdriver");
inline const QString kManagerInterface = QStringLiteral("org.harrierdriver.harrierdriver.Manager1");
inline const QString kMouseInterface = QStringLiteral("org.harrierdriver.harrierdriver.Mouse1");

// One object per mouse present, named for the model and how it is connected
// ("kestrel", "kestrel_receiver"): /org/harrierdriver/harrierdriver/mouse/kestrel_receiver.
inline QString mousePath(const QString &mouseName)
{
    QString part = mouseName;
    part.replace(QLatin1Char('-'), QLatin1Char('_'));
    return kManagerPath + QStringLiteral("/mouse/") + part;
}

// Errors, by what went wrong (as harrierctl's exit codes tell it).
inline const QString kErrorInvalidArgs = QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs");
inline const QString kErrorNoMouse = QStringLiteral("org.harrierdriver.harrierdriver.Error.NoMouse");
inline const QString kErrorRefused = QStringLiteral("org.harrierdriver.harrierdriver.Error.Refused");
inline const QString kErrorCannotOpen = QStringLiteral("org.harrierdriver.harrierdriver.Error.CannotOpen");
inline const QString kErrorFailed = QStringLiteral("org.harrierdriver.harrierdriver.Error.Failed");

} // namespace ControlBus
