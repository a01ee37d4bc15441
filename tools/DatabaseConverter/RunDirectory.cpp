#include "RunDirectory.h"

#include <QCoreApplication>
#include <QDir>
#include <QLoggingCategory>
#include <QRegularExpression>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <cerrno>
#include <csignal>
#endif

Q_LOGGING_CATEGORY(RUNDIRECTORY, "quorin.RunDirectory")

namespace {

QString folderPrefix()
{
    return QCoreApplication::applicationName().isEmpty() ? QStringLiteral("DatabaseConverter")
                                                         : QCoreApplication::applicationName();
}

// Only a process known to be gone counts; one that cannot be asked about is left alone.
bool isGone(qint64 processId)
{
#ifdef Q_OS_WIN
    HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, DWORD(processId));
    if (process == nullptr)
        return GetLastError() == ERROR_INVALID_PARAMETER;
    const bool ended = WaitForSingleObject(process, 0) == WAIT_OBJECT_0;
    CloseHandle(process);
    return ended;
#else
    return ::kill(pid_t(processId), 0) != 0 && errno == ESRCH;
#endif
}

} // namespace

RunDirectory::RunDirectory()
    : directory_(templateAfterRemovingStale())
{
}

QString RunDirectory::templateAfterRemovingStale()
{
    removeStale(folderPrefix());
    return QDir::tempPath() + QLatin1Char('/') + folderPrefix() + QStringLiteral("-%1-XXXXXX").arg(QCoreApplication::applicationPid());
}

bool RunDirectory::isValid() const
{
    return directory_.isValid();
}

QString RunDirectory::path() const
{
    return directory_.path();
}

void RunDirectory::removeStale(const QString& prefix)
{
    const QRegularExpression naming(QLatin1Char('^') + QRegularExpression::escape(prefix)
                                    + QStringLiteral("-(\\d+)-[A-Za-z0-9]{6}$"));
    const QDir temporary(QDir::tempPath());
    for (const QString& name : temporary.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::NoSymLinks)) {
        const QRegularExpressionMatch match = naming.match(name);
        bool isNumber = false;
        const qint64 processId = match.hasMatch() ? match.captured(1).toLongLong(&isNumber) : 0;
        if (!isNumber || processId == QCoreApplication::applicationPid() || !isGone(processId))
            continue;
        if (QDir(temporary.filePath(name)).removeRecursively())
            qCInfo(RUNDIRECTORY) << "Removed" << name << "left behind by a run that did not finish";
        else
            qCWarning(RUNDIRECTORY) << "Could not remove" << name << "left behind by a run that did not finish";
    }
}
