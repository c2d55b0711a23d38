// The points of a curve as drawn: thinned when long, and the point nearest the pointer.
#include "charts/seriespoints.h"

#include <QXYSeries>

#include <algorithm>
#include <cmath>
#include <cstdint>

QList<QPointF> ThinnedPoints(const std::vector<double> &values, size_t begin, size_t end,
                             const std::vector<double> *xs)
{
    const auto x = [xs](size_t i) { return xs ? (*xs)[i] : double(i); };
    end = std::min(end, values.size());
    QList<QPointF> drawn;
    if (begin >= end)
        return drawn;
    const size_t count = end - begin;
    if (count <= kMaxDrawnPoints) {
        drawn.reserve(qsizetype(count));
        for (size_t i = begin; i < end; ++i)
            drawn.append(QPointF(x(i), values[i]));
    } else {
        const size_t slices = kMaxDrawnPoints / 4;
        const size_t per = (count + slices - 1) / slices;
        drawn.reserve(qsizetype(kMaxDrawnPoints));
        for (size_t first = begin; first < end; first += per) {
            const size_t stop = std::min(end, first + per);
            size_t low = first, high = first;
            for (size_t i = first; i < stop; ++i) {
                if (values[i] < values[low])
                    low = i;
                if (values[i] > values[high])
                    high = i;
            }
            size_t keep[4] = {first, std::min(low, high), std::max(low, high), stop - 1};
            size_t last = SIZE_MAX;
            for (size_t i : keep) {
                if (i != last)
                    drawn.append(QPointF(x(i), values[i]));
                last = i;
            }
        }
    }
    return drawn;
}

void SetSeriesPoints(QXYSeries *series, const std::vector<double> &values)
{
    series->replace(ThinnedPoints(values, 0, values.size()));
}

int NearestPointIndex(size_t count, const QPointF &position)
{
    if (count == 0)
        return -1;
    const double x = std::round(position.x());
    if (!(x > 0))
        return 0;
    if (x >= double(count - 1))
        return int(count - 1);
    return int(x);
}
