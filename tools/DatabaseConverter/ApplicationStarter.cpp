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
    const QByteArray program = arguments.value(0).toUtf8();
    if (program.isEmpty())
        return;
    const QByteArray parameters = applicationstarter::parameterText(arguments).toUtf8();
    constexpr INT_PTR accessDenied = 5;
    const auto result = reinterpret_cast<INT_PTR>(
        ShellExecuteA(nullptr, "open", program.constData(), parameters.constData(), nullptr, SW_SHOWNORMAL));
    if (result == accessDenied)
        ShellExecuteA(nullptr, "runas", program.constData(), parameters.constData(), nullptr, SW_SHOWNORMAL);
#else
    applicationstarter::startDetached(arguments, applicationstarter::launchWithoutShell);
#endif
}
