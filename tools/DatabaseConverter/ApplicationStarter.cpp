#include "ApplicationStarter.h"

#include <QFileInfo>
#include <QProcess>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace applicationstarter {

QString parameterText(const QStringList& arguments)
{
    QString text;
    for (int i = 1; i < arguments.size(); ++i)
        text += QStringLiteral(" \"") + arguments.at(i) + QLatin1Char('"');
    return text;
}

LaunchResult launchWithoutShell(const QString& program, const QStringList& arguments)
{
    const QFileInfo file(program);
    if (file.exists() && !file.isExecutable())
        return LaunchResult::ACCESS_DENIED;
    return QProcess::startDetached(program, arguments) ? LaunchResult::STARTED : LaunchResult::FAILED;
}

void startDetached(const QStringList& arguments, const Launcher& launcher)
{
    const QString program = arguments.value(0);
    if (program.isEmpty())
        return;
    // The entries go across one by one, exactly as given: without a shell there is no text to
    // split, and nothing in an entry can become a command.
    const QStringList programArguments = arguments.mid(1);
    if (launcher(program, programArguments) == LaunchResult::ACCESS_DENIED)
        launcher(QStringLiteral("pkexec"), QStringList{program} + programArguments);
}

} // namespace applicationstarter

void startApplicationDetached(const QStringList& arguments)
{
#ifdef Q_OS_WIN
    const QString program = arguments.value(0);
    if (program.isEmpty())
        return;
    // The wide-character call takes any path; the 8-bit one would read UTF-8 bytes in the local
    // code page and miss a path with non-ASCII characters.
    const QString parameters = applicationstarter::parameterText(arguments);
    const auto* const programText = reinterpret_cast<const wchar_t*>(program.utf16());
    const auto* const parameterText = reinterpret_cast<const wchar_t*>(parameters.utf16());
    constexpr INT_PTR accessDenied = 5;
    const auto result = reinterpret_cast<INT_PTR>(
        ShellExecuteW(nullptr, L"open", programText, parameterText, nullptr, SW_SHOWNORMAL));
    if (result == accessDenied)
        ShellExecuteW(nullptr, L"runas", programText, parameterText, nullptr, SW_SHOWNORMAL);
#else
    applicationstarter::startDetached(arguments, applicationstarter::launchWithoutShell);
#endif
}
