#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// Starts the application again after a conversion, detached from the tool.
void startApplicationDetached(const QStringList& arguments);

namespace applicationstarter {

enum class LaunchResult { STARTED, ACCESS_DENIED, FAILED };
using Launcher = std::function<LaunchResult(const QString& program, const QStringList& arguments)>;

// " \"x\" \"y\"" for the entries after the program: the parameter text the Windows shell gets.
QString parameterText(const QStringList& arguments);
// The same start with a launcher of the caller's choice; off Windows, a start refused for lack
// of rights is tried once more through pkexec.
void startDetached(const QStringList& arguments, const Launcher& launcher);
// Starts without a shell, so that no entry is ever read as a command.
LaunchResult launchWithoutShell(const QString& program, const QStringList& arguments);

} // namespace applicationstarter
