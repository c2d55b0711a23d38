// Reading many bars of a stream at once.
#include "quotes/barstream.h"

size_t BarStream::read(HistoryBar *bars, size_t count)
{
    size_t i = 0;
    while (i < count && next(bars[i]))
        ++i;
    return i;
}
