#pragma once

#include <QString>
#include <QTemporaryDir>

// The run's own folder below the system's temporary location, removed with its content when the
// run ends. Its name carries the process id ("DatabaseConverter-<pid>-XXXXXX"), and the run holds
// a lock on it for as long as it lives: a run that was killed cannot remove its folder (with a
// partial database in it), so every run first removes the folders of this naming that no live run
// holds and whose process is gone. A process id alone proves nothing about a run in another
// process namespace that shares the temporary folder; the lock does.
class RunDirectory
{
public:
    RunDirectory();
    ~RunDirectory();
    RunDirectory(const RunDirectory&) = delete;
    RunDirectory& operator=(const RunDirectory&) = delete;

    bool isValid() const;
    QString path() const;

private:
    static QString templateAfterRemovingStale();
    static void removeStale(const QString& prefix);

    QTemporaryDir directory_;
    // The open folder whose lock says that this run is alive.
    int lock_ = -1;
    // A cleaning run took the new folder for a stale one before this run held it.
    bool taken_ = false;
};
