/*
 * Makes written data and folder entries reach the device: on Unix through fsync on the file and on
 * the folder holding it, elsewhere only through flushing Qt's buffers.
 */
#include "FileSystem.h"

#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <unistd.h>
#endif

namespace FileSystem {

bool syncFile(QFile& file)
{
#ifdef Q_OS_UNIX
    // flush() only empties Qt's buffer into the descriptor; fsync then waits for the device.
    return file.flush() && ::fsync(file.handle()) == 0;
#else
    return file.flush();
#endif
}

bool syncFolderOf(const QString& path)
{
#ifdef Q_OS_UNIX
    const QFileInfo file(path);
    // canonicalFilePath() is empty when a link's target does not exist, in which case the folder
    // of `path` itself is synced.
    const QString resolved = file.isSymLink() ? file.canonicalFilePath() : file.absoluteFilePath();
    // O_DIRECTORY makes the open fail when the parent is no folder, so the function then returns
    // false instead of syncing something else.
    const int folder = ::open(QFile::encodeName(QFileInfo(resolved.isEmpty() ? path : resolved).absolutePath()).constData(),
                              O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0)
        return false;
    const bool synced = ::fsync(folder) == 0;
    ::close(folder);
    return synced;
#else
    Q_UNUSED(path);
    // Nothing to sync off Unix, so callers see success.
    return true;
#endif
}

} // namespace FileSystem
