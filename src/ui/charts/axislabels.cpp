// Value axes labelled as plain numbers, their ranges and the fit of a chart's axes to its points.
#include "charts/axislabels.h"

#include <QChart>
#include <QChartView>
#include <QValueAxis>
#include <QXYSeries>

#include <algorithm>
#include <cmath>

namespace {

// Room above the highest and below the lowest value, as a share of their span.
constexpr double kValueRoom = 0.04;

// 1, 2 or 5 times a power of ten, near `x`.
double RoundStep(double x)
{
    const double power = std::pow(10.0, std::floor(std::log10(x)));
    const double q = x / power;
    return (q < 1.5 ? 1 : q < 3 ? 2 : q < 7 ? 5 : 10) * power;
}

} // namespace

QLocale ChartLocale()
{
    // The system's own, as the program's numbers: its digit grouping ("15 000" in Russian).
    QLocale locale = QLocale::system();
    // The C locale omits the group separator unless told otherwise.
    locale.setNumberOptions(QLocale::DefaultNumberOptions);
    return locale;
}

void LabelAxisPlainly(QValueAxis *axis, bool wholeNumbers)
{
    const auto update = [axis, wholeNumbers] {
        const double span = axis->max() - axis->min();
        if (!(span > 0) || !std::isfinite(span))
            return;
        double step = RoundStep(span / 4);
        if (wholeNumbers)
            step = std::max(step, 1.0);
        const int decimals = std::clamp(int(-std::floor(std::log10(step) + 1e-9)), 0, 15);
        axis->setTickInterval(step);
        axis->setLabelFormat(QStringLiteral("%.%1f").arg(decimals));
    };
    update();
    axis->setTickAnchor(0);
    axis->setTickType(QValueAxis::TicksDynamic);
    QObject::connect(axis, &QValueAxis::rangeChanged, axis, update);
}

void SetAxisRange(QValueAxis *axis, double min, double max)
{
    // The chart lays the labels out as soon as the range changes, before the range's own
    // handlers can set the step that suits it.
    const double span = std::max(axis->max() - axis->min(), max - min);
    if (axis->tickType() == QValueAxis::TicksDynamic && span > 0 && std::isfinite(span)) {
        const double step = RoundStep(span / 4);
        if (step > axis->tickInterval())
            axis->setTickInterval(step);
    }
    axis->setRange(min, max);
}

void FitAxes(QChartView *view)
{
    double minX = 0, maxX = 1, minY = 0, maxY = 1;
    bool any = false;
    for (QAbstractSeries *abstract : view->chart()->series()) {
        auto *series = qobject_cast<QXYSeries *>(abstract);
        if (!series)
            continue;
        for (const QPointF &p : series->points()) {
            if (!any) {
                minX = maxX = p.x();
                minY = maxY = p.y();
                any = true;
            }
            minX = std::min(minX, p.x());
            maxX = std::max(maxX, p.x());
            minY = std::min(minY, p.y());
            maxY = std::max(maxY, p.y());
        }
    }
    if (maxX - minX < 1)
        maxX = minX + 1;
    if (maxY - minY < 1e-9) {
        minY -= 1;
        maxY += 1;
    }
    // The curve runs from edge to edge (rounding the ends out to nice numbers could double the
    // axis: 2,100 points on an axis to 4,000); the values keep a little room above and below.
    const double room = (maxY - minY) * kValueRoom;
    const QList<QAbstractAxis *> xs = view->chart()->axes(Qt::Horizontal);
    const QList<QAbstractAxis *> ys = view->chart()->axes(Qt::Vertical);
    if (auto *x = xs.isEmpty() ? nullptr : qobject_cast<QValueAxis *>(xs.first()))
        SetAxisRange(x, minX, maxX);
    if (auto *y = ys.isEmpty() ? nullptr : qobject_cast<QValueAxis *>(ys.first()))
        SetAxisRange(y, minY - room, maxY + room);
}
