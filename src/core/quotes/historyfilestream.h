// The bars of an opened history file (.hst) as a stream.
#pragma once

#include "quotes/barstream.h"
#include "quotes/historyreader.h"

/// Reads an opened HistoryReader's records in file order from the position a seek found.
class HistoryFileStream : public BarStream {
public:
    /// `reader` must be open; it stays the caller's and must outlive the stream.
    explicit HistoryFileStream(const HistoryReader &reader) : m_reader(reader) {}

    /// Binary search over the whole file (HistoryReader::lowerBound).
    void seek(qint64 time) override;
    bool next(HistoryBar &bar) override;
    size_t read(HistoryBar *bars, size_t count) override;

private:
    const HistoryReader &m_reader;
    qint64 m_index = 0;
};
