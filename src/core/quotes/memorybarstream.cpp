// Bars in memory handed over one by one.
#include "quotes/memorybarstream.h"

#include <algorithm>

// Hands out a vector's bars by index. seek binary-searches for the first bar opening at or after a
// time, which relies on ascending order, and next advances from there.
void MemoryBarStream::seek(qint64 time)
{
    m_index = size_t(std::lower_bound(m_bars.begin(), m_bars.end(), time,
                                      [](const HistoryBar &b, qint64 t) { return b.time < t; }) -
                     m_bars.begin());
}

bool MemoryBarStream::next(HistoryBar &bar)
{
    if (m_index >= m_bars.size())
        return false;
    bar = m_bars[m_index++];
    return true;
}
