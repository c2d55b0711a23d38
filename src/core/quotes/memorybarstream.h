// Bars held in memory (read from a text export, or built from finer bars) as a stream.
#pragma once

#include "quotes/barstream.h"

#include <vector>

/// Bars in ascending time order, read from memory.
class MemoryBarStream : public BarStream {
public:
    explicit MemoryBarStream(std::vector<HistoryBar> bars) : m_bars(std::move(bars)) {}

    void seek(qint64 time) override;
    bool next(HistoryBar &bar) override;

private:
    std::vector<HistoryBar> m_bars;
    size_t m_index = 0;
};
