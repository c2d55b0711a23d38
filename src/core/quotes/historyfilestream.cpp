// History file records handed over one by one.
#include "quotes/historyfilestream.h"

#include <algorithm>

void HistoryFileStream::seek(qint64 time)
{
    // Seeks of one pass only move forward: the search then skips the part already passed.
    const qint64 from = time >= m_lastSeek ? std::min(m_index, m_reader.barCount()) : 0;
    m_index = m_reader.lowerBound(time, from);
    m_lastSeek = time;
}

bool HistoryFileStream::next(HistoryBar &bar)
{
    if (m_index >= m_reader.barCount())
        return false;
    bar = m_reader.bar(m_index++);
    return true;
}

size_t HistoryFileStream::read(HistoryBar *bars, size_t count)
{
    const qint64 read = m_reader.bars(m_index, qint64(count), bars);
    m_index += read;
    return size_t(read);
}
