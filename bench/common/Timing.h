#pragma once
// The benchmarks' clocks and figures: what a run takes, by the wall clock or
// by CPU time, the best and the median of several runs, and the BENCH line.
// Plain C++: the load benchmark's own program links no Qt.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <functional>
#include <limits>
#include <vector>

namespace bench {

enum class Clock {
    Wall,
    // This thread's CPU time: steadier than the wall clock on a machine
    // shared with other work, for work that stays on the calling thread.
    ThreadCpu,
    // The whole process's CPU time, user and system, page faults and other
    // threads included: for a start measured from nothing loaded.
    ProcessCpu,
};

// Now on `clock`, in milliseconds from a start of the clock's own.
inline double nowMs(Clock clock)
{
    if (clock == Clock::Wall)
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
    timespec t{};
    clock_gettime(clock == Clock::ThreadCpu ? CLOCK_THREAD_CPUTIME_ID : CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// Milliseconds `run` takes on `clock`.
inline double timed(Clock clock, const std::function<void()>& run)
{
    const double begin = nowMs(clock);
    run();
    return nowMs(clock) - begin;
}

inline double timed(const std::function<void()>& run)
{
    return timed(Clock::Wall, run);
}

// The middle run, or the mean of the middle two of an even count.
inline double median(std::vector<double> runs)
{
    std::sort(runs.begin(), runs.end());
    const size_t n = runs.size();
    return n == 0 ? 0 : n % 2 ? runs[n / 2] : (runs[n / 2 - 1] + runs[n / 2]) / 2;
}

// "BENCH <name> ours_ms=<x> baseline_ms=<y> ratio=<x/y>", the times with
// `decimals` places.
inline void benchLine(const char* name, double ours, double base, int decimals = 2)
{
    std::printf("BENCH %s ours_ms=%.*f baseline_ms=%.*f ratio=%.3f\n", name, decimals, ours, decimals, base,
                ours / base);
}

// The best (shortest) of several runs of ours and of the baseline.
struct Best {
    double ours = std::numeric_limits<double>::max();
    double base = std::numeric_limits<double>::max();
    void line(const char* name) const { benchLine(name, ours, base); }
};

} // namespace bench
