// The points of a curve as drawn: thinned when long, and the point nearest the pointer.
#include "charts/seriespoints.h"

#include <QXYSeries>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

// ThinnedPoints with point i at x = x(i).
template <typename X>
QList<QPointF> thinnedPoints(X x, const std::vector<double> &values, size_t begin, size_t end)
{
    // Clamps end to the data, so a range reaching past the last value is cut short. An empty or
    // inverted range yields no points.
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
        // Each slice keeps at most four points, so 1000 slices keep the drawn count within
        // kMaxDrawnPoints.
        const size_t slices = kMaxDrawnPoints / 4;
        // The slice length rounds up, so the slices cover the whole stretch. For example, 10,000
        // points give per = 10: 1000 slices of 10, at most 4000 points drawn.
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
            // The kept indices are in ascending order (first, the earlier extreme, the later
            // extreme, last), so the line still runs left to right.
            size_t keep[4] = {first, std::min(low, high), std::max(low, high), stop - 1};
            // Because keep is sorted, equal indices sit side by side. Skipping a repeat drops a
            // duplicate point, such as when the first point is also the lowest or when a slice
            // holds a single point.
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

} // namespace

QList<QPointF> ThinnedPoints(const std::vector<double> &values, size_t begin, size_t end)
{
    return thinnedPoints([](size_t i) { return double(i); }, values, begin, end);
}

QList<QPointF> ThinnedPoints(const std::vector<double> &xs, const std::vector<double> &values,
                             size_t begin, size_t end)
{
    return thinnedPoints([&xs](size_t i) { return xs[i]; }, values, begin, end);
}

void SetSeriesPoints(QXYSeries *series, const std::vector<double> &values)
{
    series->replace(ThinnedPoints(values, 0, values.size()));
}

void SetSeriesPoints(QXYSeries *series, const std::vector<double> &xs,
                     const std::vector<double> &values)
{
    series->replace(ThinnedPoints(xs, values, 0, values.size()));
}

int NearestPointIndex(size_t count, const QPointF &position)
{
    if (count == 0)
        return -1;
    // Rounds to the nearest whole x. The negated test sends zero, negatives and NaN to the first
    // point.
    const double x = std::round(position.x());
    if (!(x > 0))
        return 0;
    if (x >= double(count - 1))
        return int(count - 1);
    return int(x);
}

int NearestPointIndex(const std::vector<double> &xs, const QPointF &position)
{
    if (xs.empty())
        return -1;
    // lower_bound gives the first x at or right of the pointer. The <= comparison below then picks
    // the left point when both neighbours are equally far.
    const auto after = std::lower_bound(xs.begin(), xs.end(), position.x());
    if (after == xs.begin())
        return 0;
    if (after == xs.end())
        return int(xs.size() - 1);
    const auto before = after - 1;
    return int((position.x() - *before <= *after - position.x() ? before : after) - xs.begin());
}
