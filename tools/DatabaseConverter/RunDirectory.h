#pragma once

#include <QString>
#include <QTemporaryDir>

// The run's own folder below the system's temporary location, removed with its content when the
// run ends. Its name carries the process id ("DatabaseConverter-<pid>-XXXXXX"): a run that was
// killed cannot remove its folder (with a partial database in it), so every run first removes the
// folders of this naming whose process is gone.
class RunDirectory
{
public:
    RunDirectory();

    bool isValid() const;
    QString path() const;

private:
    static QString templateAfterRemovingStale();
    static void removeStale(const QString& prefix);

    QTemporaryDir directory_;
};
