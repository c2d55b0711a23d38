// The timings the benchmarks print: a run's milliseconds, and the fastest and median of runs.
#pragma once

#include <QElapsedTimer>

#include <algorithm>
#include <vector>

/// The times of several runs of one piece of work, in milliseconds.
struct Times {
    std::vector<double> ms;
    double fastest() const { return *std::min_element(ms.begin(), ms.end()); }
    double median() const
    {
        std::vector<double> sorted = ms;
        std::sort(sorted.begin(), sorted.end());
        return sorted[sorted.size() / 2];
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
