#include "RunDirectory.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QRegularExpression>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <cerrno>
#include <csignal>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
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

#ifndef Q_OS_WIN
bool removeEntry(int parent, const char* name, int depth);

// Empties the open folder `folder` (the handle is kept open) by handle: no link is ever followed,
// also one swapped in for a folder while the removal runs.
bool removeContents(int folder, int depth)
{
    const int listed = depth < 16 ? ::dup(folder) : -1;
    DIR* entries = listed < 0 ? nullptr : ::fdopendir(listed);
    if (entries == nullptr) {
        if (listed >= 0)
            ::close(listed);
        return false;
    }
    bool removed = true;
    while (const dirent* entry = ::readdir(entries)) {
        if (qstrcmp(entry->d_name, ".") != 0 && qstrcmp(entry->d_name, "..") != 0)
            removed = removeEntry(folder, entry->d_name, depth + 1) && removed;
    }
    ::closedir(entries);
    return removed;
}

// Removes the entry `name` of the open folder `parent` and, for a folder, all it holds.
bool removeEntry(int parent, const char* name, int depth)
{
    if (::unlinkat(parent, name, 0) == 0)
        return true;
    if (errno != EISDIR && errno != EPERM)
        return false;
    const int folder = ::openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folder < 0)
        // A link that took the folder's place: the link goes, what it names stays.
        return (errno == ELOOP || errno == ENOTDIR) && ::unlinkat(parent, name, 0) == 0;
    const bool emptied = removeContents(folder, depth);
    ::close(folder);
    return emptied && ::unlinkat(parent, name, AT_REMOVEDIR) == 0;
}

// The folder `name` of the open temporary folder, when it is a folder of this user's that no run
// holds: returned open and locked, so that no run can take it while it is removed; -1 otherwise.
int openUnheldFolder(int temporary, const QString& name)
{
    const int folder = ::openat(temporary, QFile::encodeName(name).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folder < 0)
        return -1;
    struct stat status;
    if (::fstat(folder, &status) != 0 || status.st_uid != ::geteuid() || ::flock(folder, LOCK_EX | LOCK_NB) != 0) {
        ::close(folder);
        return -1;
    }
    return folder;
}
#endif

} // namespace

RunDirectory::RunDirectory()
    : directory_(templateAfterRemovingStale())
{
#ifndef Q_OS_WIN
    if (!directory_.isValid())
        return;
    lock_ = ::open(QFile::encodeName(directory_.path()).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    const bool locked = lock_ >= 0 && ::flock(lock_, LOCK_EX | LOCK_NB) == 0;
    // A file system without locks leaves the run as alive as its process id says.
    if (lock_ >= 0 && !locked && errno != EWOULDBLOCK)
        return;
    struct stat opened;
    struct stat named;
    // A run that cleans up at this very moment may have taken the new folder for a stale one: then
    // the lock is its, or the folder under the name is no longer the one opened here.
    taken_ = !locked || ::fstat(lock_, &opened) != 0 || ::lstat(QFile::encodeName(directory_.path()).constData(), &named) != 0
        || opened.st_dev != named.st_dev || opened.st_ino != named.st_ino;
    if (taken_) {
        qCWarning(RUNDIRECTORY) << "Another run took the run's folder" << directory_.path();
        directory_.setAutoRemove(false);
    }
#endif
}

RunDirectory::~RunDirectory()
{
#ifndef Q_OS_WIN
    // The folder goes while the lock is still held.
    if (isValid())
        directory_.remove();
    if (lock_ >= 0)
        ::close(lock_);
#endif
}

QString RunDirectory::templateAfterRemovingStale()
{
    removeStale(folderPrefix());
    return QDir::tempPath() + QLatin1Char('/') + folderPrefix() + QStringLiteral("-%1-XXXXXX").arg(QCoreApplication::applicationPid());
}

bool RunDirectory::isValid() const
{
    return directory_.isValid() && !taken_;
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
#ifndef Q_OS_WIN
    const int temporaryFolder = ::open(QFile::encodeName(temporary.absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (temporaryFolder < 0)
        return;
#endif
    for (const QString& name : temporary.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::NoSymLinks)) {
        const QRegularExpressionMatch match = naming.match(name);
        bool isNumber = false;
        const qint64 processId = match.hasMatch() ? match.captured(1).toLongLong(&isNumber) : 0;
        if (!isNumber || processId == QCoreApplication::applicationPid() || !isGone(processId))
            continue;
#ifdef Q_OS_WIN
        const bool removed = QDir(temporary.filePath(name)).removeRecursively();
#else
        const int folder = openUnheldFolder(temporaryFolder, name);
        if (folder < 0)
            continue;
        // Only this user can rename an entry of this user's folder in a shared temporary folder,
        // so the name still names the folder that was opened and locked.
        const bool removed =
            removeContents(folder, 0) && ::unlinkat(temporaryFolder, QFile::encodeName(name).constData(), AT_REMOVEDIR) == 0;
        ::close(folder);
#endif
        if (removed)
            qCInfo(RUNDIRECTORY) << "Removed" << name << "left behind by a run that did not finish";
        else
            qCWarning(RUNDIRECTORY) << "Could not remove" << name << "left behind by a run that did not finish";
    }
#ifndef Q_OS_WIN
    ::close(temporaryFolder);
#endif
}
