/*
 * Times callables with QElapsedTimer, keeps the fastest of repeated runs, and reads the process's
 * peak resident memory from Linux's /proc/self/status.
 */
#include "BenchmarkClock.h"

#include <QElapsedTimer>
#include <QFile>

#include <algorithm>

double BenchmarkClock::seconds(const std::function<void()>& call)
{
    QElapsedTimer timer;
    timer.start();
    call();
    return timer.nsecsElapsed() / 1e9;
}

double BenchmarkClock::best(int runs, const std::function<void()>& call)
{
    return best(runs, call, [] {});
}

double BenchmarkClock::best(int runs, const std::function<void()>& call, const std::function<void()>& before)
{
    // 1e300 is above any real timing; with zero or negative runs it comes back unchanged.
    double fastest = 1e300;
    for (int run = 0; run < runs; ++run) {
        before();
        fastest = std::min(fastest, seconds(call));
    }
    return fastest;
}

long BenchmarkClock::peakKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    return -1;
}
