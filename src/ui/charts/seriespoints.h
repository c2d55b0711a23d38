// The points of a curve as drawn: thinned when long, and the point nearest the pointer.
#pragma once

#include <QList>
#include <QPointF>

#include <vector>

class QXYSeries;

/// A curve longer than this is thinned for drawing.
constexpr size_t kMaxDrawnPoints = 4000;

/// The points (i, values[i]) for i in [begin, end), at most about kMaxDrawnPoints of them: a longer
/// stretch keeps the first, lowest, highest and last point of each slice, so the drawn line covers
/// every value and a million trades draw as fast as a thousand.
QList<QPointF> ThinnedPoints(const std::vector<double> &values, size_t begin, size_t end);

/// The same for a curve whose point i lies at x = xs[i] (ascending).
QList<QPointF> ThinnedPoints(const std::vector<double> &xs, const std::vector<double> &values,
                             size_t begin, size_t end);

/// Replaces the series' points with ThinnedPoints of the whole curve.
void SetSeriesPoints(QXYSeries *series, const std::vector<double> &values);
void SetSeriesPoints(QXYSeries *series, const std::vector<double> &xs,
                     const std::vector<double> &values);

/// Index of the point whose x is nearest to `position.x()` on a curve of `count` points at
/// x = 0, 1, 2, ...; -1 for an empty curve.
int NearestPointIndex(size_t count, const QPointF &position);

/// Index of the point whose x is nearest to `position.x()` on a curve whose point i lies at
/// x = xs[i] (ascending; the left one on a tie); -1 for an empty curve.
int NearestPointIndex(const std::vector<double> &xs, const QPointF &position);
