// History file records handed over one by one or a block at a time.
#include "quotes/historyfilestream.h"

void HistoryFileStream::seek(qint64 time)
{
    m_index = m_reader.lowerBound(time);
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
