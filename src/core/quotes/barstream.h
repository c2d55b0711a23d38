// Bars of one symbol and timeframe read front to back, whatever file they come from.
#pragma once

#include "quotes/historyreader.h"

#include <QtGlobal>

#include <cstddef>

/// A source of bars in time order. The quote chart and the excursion analysis read every kind of
/// bar file through this one interface.
class BarStream {
public:
    virtual ~BarStream() = default;
    /// Goes to the first bar that opens at or after `time` (seconds since 1970-01-01 00:00 UTC).
    virtual void seek(qint64 time) = 0;
    /// The next bar into `bar`; false at the end.
    virtual bool next(HistoryBar &bar) = 0;
    /// Up to `count` next bars into `bars`; how many, 0 at the end. For readers of many bars.
    virtual size_t read(HistoryBar *bars, size_t count);
};
