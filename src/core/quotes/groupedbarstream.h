// Longer bars built from the bars of a finer timeframe while they are read.
#pragma once

#include "quotes/barstream.h"

#include <memory>

/// Groups the bars of `finer` into bars of `minutes` by the UTC start of each group, t − t mod
/// (minutes × 60) (for D1 the UTC date): the open of the first, the highest high, the lowest low,
/// the close of the last. A group starts at its first finer bar, so gaps (nights, weekends) give
/// no empty bars.
class GroupedBarStream : public BarStream {
public:
    GroupedBarStream(std::unique_ptr<BarStream> finer, int minutes);

    /// Goes to the first group that starts at or after `time`.
    void seek(qint64 time) override;
    bool next(HistoryBar &bar) override;

    /// The start of the group of bar time `time` for groups of `seconds`.
    static qint64 groupStart(qint64 time, qint64 seconds);

private:
    std::unique_ptr<BarStream> m_finer;
    qint64 m_seconds;
    HistoryBar m_pending; // the finer bar read last, not yet in a group
    bool m_hasPending = false;
};
