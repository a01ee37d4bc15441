#pragma once

// Timing for the benchmarks: the machine is shared, so the best of several runs shows the code.

#include <functional>

class BenchmarkClock
{
public:
    static double seconds(const std::function<void()>& call);
    // The fastest of `runs` timings of `call`.
    static double best(int runs, const std::function<void()>& call);
    // As best(), running `before` untimed ahead of every run: to release what the last run
    // returned (a caller frees a result after reading it, not as part of the read) or to reset.
    static double best(int runs, const std::function<void()>& call, const std::function<void()>& before);
    // The process's peak resident memory so far, or -1.
    static long peakKiB();
};
