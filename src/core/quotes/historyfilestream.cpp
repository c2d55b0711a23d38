// History file records handed over one by one.
#include "quotes/historyfilestream.h"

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
