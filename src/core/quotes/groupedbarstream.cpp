// Finer bars grouped into longer ones.
#include "quotes/groupedbarstream.h"

#include "quotes/bardatetime.h"

#include <algorithm>

// Groups a finer stream's bars by their floored group start. The first finer bar of the next group
// is carried in m_pending between calls, so no finer bar is lost or read twice; seek drops that
// carry.
GroupedBarStream::GroupedBarStream(std::unique_ptr<BarStream> finer, int minutes)
    : m_finer(std::move(finer)), m_seconds(qint64(minutes) * 60)
{
}

qint64 GroupedBarStream::groupStart(qint64 time, qint64 seconds)
{
    return FloorDiv(time, seconds) * seconds;
}

void GroupedBarStream::seek(qint64 time)
{
    qint64 start = groupStart(time, m_seconds);
    // A time inside a group moves on to the next group's start, so seek never lands mid-group:
    // with 3600-second groups, 5400 goes to 7200.
    if (start < time)
        start += m_seconds;
    m_finer->seek(start);
    m_hasPending = false;
}

bool GroupedBarStream::next(HistoryBar &bar)
{
    if (!m_hasPending && !m_finer->next(m_pending))
        return false;
    bar = m_pending;
    bar.time = groupStart(m_pending.time, m_seconds);
    m_hasPending = false;
    HistoryBar finer;
    while (m_finer->next(finer)) {
        if (groupStart(finer.time, m_seconds) != bar.time) {
            m_pending = finer;
            m_hasPending = true;
            break;
        }
        bar.high = std::max(bar.high, finer.high);
        bar.low = std::min(bar.low, finer.low);
        bar.close = finer.close;
    }
    return true;
}
