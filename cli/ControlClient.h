#pragma once
// harrierctl's side of the running HarrierDriver: a command sent over the
// session bus, run there, its output printed here as it comes.
#include <QStringList>
#include <QTextStream>

namespace ControlClient {

// Runs harrierctl's arguments in the running HarrierDriver (Manager1.Run),
// printing what it writes as it writes it; Ctrl-C asks it to stop. Returns
// the command's exit code, or -1 with why when the program cannot be reached.
int forward(const QStringList &arguments, QTextStream &out, QTextStream &err, QString *why);

} // namespace ControlClient
