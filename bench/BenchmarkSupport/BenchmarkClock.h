#pragma once

// Timing for the benchmarks: the machine is shared, so the best of several runs shows the code.

#include <functional>

class BenchmarkClock
{
public:
    static double seconds(const std::function<void()>& call);
    // The fastest of `runs` timings of `call`.
    static double best(int runs, const std::function<void()>& call);
    // The process's peak resident memory so far, or -1.
    static long peakKiB();
};
