// The timings the benchmarks print: a run's milliseconds, the fastest and median of runs, the
// processor time they took and the process's peak memory.
#pragma once

#include <QElapsedTimer>

#include <sys/resource.h>

#include <algorithm>
#include <vector>

/// Processor time of all the process's threads so far, in milliseconds.
inline double CpuMs()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
}

/// The process's peak resident memory so far, in MiB.
inline double PeakMiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

/// The times of several runs of one piece of work, in milliseconds.
struct Times {
    std::vector<double> ms; ///< wall time of each run, in order
    double cpuMs = 1e30;    ///< processor time, least of the runs timed by TimeRun
    double fastest() const { return *std::min_element(ms.begin(), ms.end()); }
    double median() const
    {
        std::vector<double> sorted = ms;
        std::sort(sorted.begin(), sorted.end());
        return sorted.empty() ? 0.0 : sorted[sorted.size() / 2];
    }
};

/// How long `work` takes, in milliseconds.
template <typename Work> double timeMs(Work &&work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return double(timer.nsecsElapsed()) / 1e6;
}

/// Runs `work` once, adding its wall time and processor time to `times`.
template <typename Work> void TimeRun(Times *times, Work &&work)
{
    const double cpuBefore = CpuMs();
    times->ms.push_back(timeMs(work));
    times->cpuMs = std::min(times->cpuMs, CpuMs() - cpuBefore);
}
