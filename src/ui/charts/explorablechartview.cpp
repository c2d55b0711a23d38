// Zoom, pan, reset, pointer text and point picking on the analysis charts.
#include "charts/explorablechartview.h"

#include "charts/axislabels.h"
#include "charts/dateaxislabels.h"
#include "charts/seriespoints.h"

#include <QAbstractAxis>
#include <QAbstractBarSeries>
#include <QAreaSeries>
#include <QBarSet>
#include <QCandlestickSeries>
#include <QCategoryAxis>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QGraphicsEllipseItem>
#include <QKeyEvent>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QPainter>
#include <QRubberBand>
#include <QScatterSeries>
#include <QToolTip>
#include <QValueAxis>
#include <QWheelEvent>
#include <QXYSeries>

#include <algorithm>
#include <cmath>

namespace {

// A drag shorter than this is a click.
constexpr double kDragThreshold = 4;
// A curve set to dots is drawn as dots when more points than this fall on a pixel of the plot.
constexpr double kDotsPerPixel = 0.5;
// Diameter of a dot, in pixels.
constexpr double kDotSize = 3.5;

// Empty means nothing to draw: an XY series with no points, an area series with no upper line or
// an empty one, a candlestick series with no sets, or a bar series whose sets all have no values.
// Any other kind of series counts as empty.
bool seriesEmpty(const QAbstractSeries *series)
{
    if (const auto *xy = qobject_cast<const QXYSeries *>(series))
        return xy->count() == 0;
    if (const auto *area = qobject_cast<const QAreaSeries *>(series))
        return !area->upperSeries() || area->upperSeries()->count() == 0;
    if (const auto *candles = qobject_cast<const QCandlestickSeries *>(series))
        return candles->count() == 0;
    if (const auto *bars = qobject_cast<const QAbstractBarSeries *>(series)) {
        for (const QBarSet *set : bars->barSets())
            if (set->count() > 0)
                return false;
        return true;
    }
    return true;
}

// Projects p onto the line through a and b, clamps the projection to the segment and measures to
// that point; a segment of zero length measures to a. For example, p (1,1) with a (0,0) and b
// (2,0) gives t = 0.5, the foot (1,0) and a distance of 1.
double DistanceToSegment(const QPointF &p, const QPointF &a, const QPointF &b)
{
    const QPointF ab = b - a;
    const double length2 = QPointF::dotProduct(ab, ab);
    double t = length2 > 0 ? QPointF::dotProduct(p - a, ab) / length2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    const QPointF d = p - (a + t * ab);
    return std::hypot(d.x(), d.y());
}

} // namespace

// This class does its own zoom, pan and rubber band, so QChartView's are switched off. Mouse
// tracking delivers moves with no button held, for the tooltip and the hover marker. Strong focus
// lets the arrow and zoom keys reach keyPressEvent.
ExplorableChartView::ExplorableChartView(QChart *chart, QWidget *parent) : QChartView(chart, parent)
{
    setRubberBand(NoRubberBand);
    setDragMode(NoDrag);
    // Axis labels are items of their own: a partial update can leave the old ones on the screen
    // beside the new ones when a range changes.
    setViewportUpdateMode(FullViewportUpdate);
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setMouseTracking(true);
    m_rubberBand = new QRubberBand(QRubberBand::Rectangle, viewport());
    m_rubberBand->hide();
    // The marker is a white ring 8 pixels across, a child item of the chart drawn above the
    // series, at the picked or hovered point.
    m_marker = new QGraphicsEllipseItem(chart);
    m_marker->setRect(-4, -4, 8, 8);
    m_marker->setBrush(Qt::white);
    m_marker->setZValue(1000);
    m_marker->hide();
    connect(chart, &QChart::plotAreaChanged, this, &ExplorableChartView::updateMarker);
    // Only value axes already in the chart when the view is made are followed.
    for (QAbstractAxis *axis : chart->axes()) {
        if (auto *value = qobject_cast<QValueAxis *>(axis))
            connect(value, &QValueAxis::rangeChanged, this,
                    [this, value] { onAxisRangeChanged(value); });
    }
}

int ExplorableChartView::addCurve(QXYSeries *series, CurveValues values, PointText text)
{
    // A curve without its own x values is drawn at x equal to the point number.
    return addCurve(series, std::move(values), std::move(text), CurveValues());
}

int ExplorableChartView::addCurve(QXYSeries *series, CurveValues values, PointText text,
                                  CurveValues xs)
{
    // Curves are numbered in the order they are added, and that number is what the signals and the
    // text callback use. The other fields start empty.
    const int curve = int(m_curves.size());
    m_curves.append({series, std::move(values), std::move(text), std::move(xs), {}, nullptr, {}});
    connect(series, &QXYSeries::clicked, this, [this, curve](const QPointF &point) {
        // A hit on the line: the point nearest to it by x.
        const Drawn d = drawn(curve);
        if (d.size() == 0)
            return;
        // lowerBound gives the first drawn x at or after the click, and the point before it wins
        // when it is closer. For example, with xs 3 and 5 and a click at 3.8, lowerBound gives 5,
        // then 3.8 - 3 < 5 - 3.8 picks 3.
        size_t i = std::min(d.lowerBound(point.x()), d.size() - 1);
        if (i > 0 && point.x() - d.xAt(i - 1) < d.xAt(i) - point.x())
            --i;
        // originalIndex maps a place on the time-sorted track back to the caller's point number.
        selectPoint(curve, d.originalIndex(i));
    });
    return curve;
}

size_t ExplorableChartView::Drawn::lowerBound(double value) const
{
    // Without x values, point i sits at x = i, so the first point at or after `value` is
    // ceil(value) clamped to [0, size]: 2.3 gives 3 and -1 gives 0. With x values the binary
    // search needs them in ascending order.
    if (!x) {
        const double i = std::ceil(value);
        return i <= 0 ? 0 : i >= double(size()) ? size() : size_t(i);
    }
    return size_t(std::lower_bound(x->begin(), x->end(), value) - x->begin());
}

ExplorableChartView::Drawn ExplorableChartView::drawn(int curve) const
{
    const Curve &c = m_curves[curve];
    // On the time axis, a curve with times draws its time-sorted track. Otherwise it draws the
    // caller's values at their own x or at their numbers, with no index mapping.
    if (m_xAxis == XAxis::Time && c.times)
        return {&c.track.x, &c.track.y, &c.track.original};
    return {c.xs ? &c.xs() : nullptr, &c.values(), nullptr};
}

void ExplorableChartView::setCurveTimes(int curve, PointTime times)
{
    // The times take effect at the next showCurves. Only the first curve given times creates the
    // date labels and the axis switch; later calls only store their times, and nothing is made
    // without a horizontal value axis.
    m_curves[curve].times = std::move(times);
    if (m_dateLabels)
        return;
    QValueAxis *x = valueAxis(Qt::Horizontal);
    if (!x)
        return;
    m_dateLabels = new DateAxisLabels(chart(), x);
    m_dateLabels->axis()->setObjectName(objectName() + QStringLiteral("Dates"));
    m_dateLabels->setShown(m_xAxis == XAxis::Time);
    m_axisSwitch = new QComboBox(this);
    m_axisSwitch->setObjectName(QStringLiteral("xAxisSwitch"));
    m_axisSwitch->addItems({tr("Ось X: сделки"), tr("Ось X: время")});
    m_axisSwitch->setToolTip(tr("По горизонтали: номер сделки по порядку или время её закрытия"));
    m_axisSwitch->setFocusPolicy(Qt::NoFocus);
    m_axisSwitch->adjustSize();
    // activated fires only on the user's choice, so setXAxis setting the index back does not loop.
    connect(m_axisSwitch, &QComboBox::activated, this,
            [this](int index) { setXAxis(index == 1 ? XAxis::Time : XAxis::PointNumber); });
    placeAxisSwitch();
}

void ExplorableChartView::setDenseAsDots(int curve)
{
    // Runs once per curve. It adds a scatter series in the curve's colour, on the same axes and
    // hidden from the legend, which drawStretch fills instead of the line when the points are too
    // dense.
    Curve &c = m_curves[curve];
    if (c.dots)
        return;
    c.dots = new QScatterSeries(chart());
    c.dots->setObjectName(c.series->objectName() + QStringLiteral("Dots"));
    c.dots->setColor(c.series->color());
    c.dots->setBorderColor(Qt::transparent);
    c.dots->setMarkerShape(QScatterSeries::MarkerShapeCircle);
    c.dots->setMarkerSize(kDotSize);
    chart()->addSeries(c.dots);
    for (const Qt::Orientation o : {Qt::Horizontal, Qt::Vertical})
        if (QValueAxis *axis = valueAxis(o))
            c.dots->attachAxis(axis);
    if (QLegend *legend = chart()->legend())
        for (QLegendMarker *marker : legend->markers(c.dots))
            marker->setVisible(false);
    // A wider or narrower plot may turn the dots into a line or back.
    connect(chart(), &QChart::plotAreaChanged, c.dots, [this, curve] { redrawCurve(curve); });
    // A click on a dot gives that very point.
    connect(c.dots, &QXYSeries::clicked, this, [this, curve](const QPointF &point) {
        // A dot's own x is looked up directly, since lowerBound lands exactly on it.
        const Drawn d = drawn(curve);
        const size_t i = std::min(d.lowerBound(point.x()), d.size() - 1);
        if (d.size() > 0)
            selectPoint(curve, d.originalIndex(i));
    });
}

QScatterSeries *ExplorableChartView::dotsOf(int curve) const
{
    return m_curves[curve].dots;
}

void ExplorableChartView::setXAxis(XAxis axis)
{
    // The switch is synced even when the axis stays the same. A change swaps the date labels,
    // rebuilds all curves (which also clears the picks and refits the axes), then tells listeners.
    if (m_axisSwitch)
        m_axisSwitch->setCurrentIndex(axis == XAxis::Time ? 1 : 0);
    if (axis == m_xAxis)
        return;
    m_xAxis = axis;
    if (m_dateLabels)
        m_dateLabels->setShown(axis == XAxis::Time);
    showCurves();
    Q_EMIT xAxisChanged(axis);
}

double ExplorableChartView::curveX(int curve, int index) const
{
    const Curve &c = m_curves[curve];
    // Gives the x where point `index` is drawn now: its place on the time track through drawnAt,
    // its own x, or its number.
    if (m_xAxis == XAxis::Time && c.times && size_t(index) < c.track.drawnAt.size())
        return c.track.x[size_t(c.track.drawnAt[size_t(index)])];
    if (c.xs && size_t(index) < c.xs().size())
        return c.xs()[size_t(index)];
    return double(index);
}

std::vector<double> ExplorableChartView::PointTimes(size_t count, const PointTime &time)
{
    // Fills the gaps in the times. A point without a time takes the last known time before it, and
    // leading points without one take the first known time: none, 5, none, 9 give 5, 5, 5, 9. With
    // no times at all, every point gets 0.
    std::vector<double> times(count, 0.0);
    std::optional<double> last;
    size_t unknownAtStart = 0;
    for (size_t i = 0; i < count; ++i) {
        if (const std::optional<qint64> t = time(int(i)))
            last = double(*t);
        if (last)
            times[i] = *last;
        else
            ++unknownAtStart;
    }
    for (size_t i = 0; i < unknownAtStart && last; ++i)
        times[i] = times[unknownAtStart];
    return times;
}

void ExplorableChartView::buildTrack(int curve)
{
    Curve &c = m_curves[curve];
    const std::vector<double> &values = c.values();
    Track track;
    const std::vector<double> times = PointTimes(values.size(), c.times);
    track.original.resize(values.size());
    for (size_t i = 0; i < values.size(); ++i)
        track.original[i] = int(i);
    // The stable sort keeps points with equal times in their point order. For example, times 9, 5,
    // 7 give original 1, 2, 0 and drawnAt 2, 0, 1.
    std::stable_sort(track.original.begin(), track.original.end(),
                     [&times](int a, int b) { return times[size_t(a)] < times[size_t(b)]; });
    track.x.reserve(values.size());
    track.y.reserve(values.size());
    track.drawnAt.resize(values.size());
    for (size_t k = 0; k < track.original.size(); ++k) {
        const size_t i = size_t(track.original[k]);
        track.x.push_back(times[i]);
        track.y.push_back(values[i]);
        track.drawnAt[i] = int(k);
    }
    c.track = std::move(track);
}

void ExplorableChartView::drawStretch(int curve, size_t from, size_t to)
{
    Curve &c = m_curves[curve];
    // Draws the inclusive index range from..to, reduced by ThinnedPoints, into either the line or
    // the dots.
    const Drawn d = drawn(curve);
    QList<QPointF> points;
    if (d.size() > 0 && from <= to)
        points = d.x ? ThinnedPoints(*d.x, *d.y, from, std::min(to + 1, d.size()))
                     : ThinnedPoints(*d.y, from, std::min(to + 1, d.size()));
    // The plot's width once laid out; before that, about what the view will give it.
    double width = isVisible() ? chart()->plotArea().width() : 0;
    if (!(width > 0))
        width = std::max(1, this->width() - 60);
    // Dots take over when the stretch holds more than half a point per pixel of plot width, that
    // is, more than 300 points on a 600-pixel plot.
    const bool dots = c.dots && double(std::min(to + 1, d.size()) - std::min(from, d.size())) >
                                    kDotsPerPixel * width;
    // Only one of the two series holds points at a time, so the emptied one never draws over the
    // other.
    if (dots) {
        c.series->clear();
        c.dots->replace(points);
    } else {
        if (c.dots)
            c.dots->clear();
        c.series->replace(points);
    }
}

void ExplorableChartView::showCurves()
{
    // Each curve is rebuilt for the current x axis. A track is built only on the time axis for
    // curves with times, then every point is drawn; redrawCurve later narrows long curves to the
    // visible range. FitAxes sets the ranges outside setRanges, so they become the new starting
    // view.
    for (int c = 0; c < m_curves.size(); ++c) {
        Curve &curve = m_curves[c];
        if (m_xAxis == XAxis::Time && curve.times)
            buildTrack(c);
        else
            curve.track = Track();
        const size_t count = drawn(c).size();
        drawStretch(c, 0, count == 0 ? 0 : count - 1);
    }
    m_selected = m_marked = PickedPoint();
    FitAxes(this);
    updateMarker();
    viewport()->update();
}

void ExplorableChartView::setEmptyText(const QString &text)
{
    m_emptyText = text;
    viewport()->update();
}

bool ExplorableChartView::showsEmptyText() const
{
    // The hint shows only when there is text and every series is empty.
    return !m_emptyText.isEmpty() && !hasPoints();
}

bool ExplorableChartView::hasPoints() const
{
    const QList<QAbstractSeries *> all = chart()->series();
    return !std::all_of(all.begin(), all.end(), seriesEmpty);
}

void ExplorableChartView::drawForeground(QPainter *painter, const QRectF &rect)
{
    QChartView::drawForeground(painter, rect);
    if (!showsEmptyText())
        return;
    // After the chart is drawn, the empty text goes centred in the plot area, 8 pixels in. It is
    // light grey on a dark background and darker grey on a light one, and at least 12 pixels high:
    // a font sized in points reports a pixel size of -1, so it gets 12.
    const QRectF plot = chart()->mapRectToScene(chart()->plotArea());
    painter->save();
    const bool dark = chart()->backgroundBrush().color().lightness() < 128;
    painter->setPen(dark ? QColor(200, 200, 200) : QColor(110, 110, 110));
    QFont font = this->font();
    font.setPixelSize(std::max(12, font.pixelSize() + 2));
    painter->setFont(font);
    painter->drawText(plot.adjusted(8, 8, -8, -8), Qt::AlignCenter | Qt::TextWordWrap, m_emptyText);
    painter->restore();
}

void ExplorableChartView::placeAxisSwitch()
{
    if (!m_axisSwitch)
        return;
    // Places the switch 4 pixels from the right edge and 3 from the top, raised above the chart;
    // this runs again on each resize.
    m_axisSwitch->move(width() - m_axisSwitch->width() - 4, 3);
    m_axisSwitch->raise();
}

void ExplorableChartView::resizeEvent(QResizeEvent *event)
{
    QChartView::resizeEvent(event);
    placeAxisSwitch();
}

QValueAxis *ExplorableChartView::valueAxis(Qt::Orientation orientation) const
{
    const QList<QAbstractAxis *> axes = chart()->axes(orientation);
    return axes.isEmpty() ? nullptr : qobject_cast<QValueAxis *>(axes.first());
}

QPointF ExplorableChartView::toChart(const QPointF &viewportPosition) const
{
    // Converts viewport pixels to chart item coordinates, the ones plotArea uses; toViewport does
    // the reverse.
    return chart()->mapFromScene(viewportTransform().inverted().map(viewportPosition));
}

QPointF ExplorableChartView::toViewport(const QPointF &chartPosition) const
{
    return viewportTransform().map(chart()->mapToScene(chartPosition));
}

double ExplorableChartView::axisValue(const QValueAxis *axis, const QPointF &position) const
{
    // A linear map from the plot rectangle to the axis range, measured from the bottom for y since
    // values grow upward. For example, a range of 0..100 on a plot from x 50 to 450 gives 25 at x
    // 150. Positions outside the plot extend the same line.
    const QRectF plot = chart()->plotArea();
    const double span = axis->max() - axis->min();
    if (axis->orientation() == Qt::Horizontal)
        return axis->min() + (position.x() - plot.left()) / plot.width() * span;
    return axis->min() + (plot.bottom() - position.y()) / plot.height() * span;
}

std::optional<ExplorableChartView::Mapping> ExplorableChartView::mapping() const
{
    const QValueAxis *x = valueAxis(Qt::Horizontal);
    const QValueAxis *y = valueAxis(Qt::Vertical);
    const QRectF plot = chart()->plotArea();
    // Returns nothing when an axis is missing or is not a value axis, the plot is empty, or a
    // range is empty; picking and the marker then do nothing.
    if (!x || !y || plot.isEmpty() || !(x->max() > x->min()) || !(y->max() > y->min()))
        return std::nullopt;
    return Mapping{plot, x->min(), x->max(), y->min(), y->max()};
}

void ExplorableChartView::setRanges(const QList<AxisRange> &ranges)
{
    if (ranges.isEmpty())
        return;
    // The first change of an exploration saves each axis' range as home for resetView.
    // m_settingRanges tells onAxisRangeChanged that these changes are the user's, so the picks and
    // the exploring flag stay.
    if (!m_explored) {
        m_home.clear();
        for (const Qt::Orientation o : {Qt::Horizontal, Qt::Vertical}) {
            if (QValueAxis *axis = valueAxis(o))
                m_home.append({axis, axis->min(), axis->max()});
        }
    }
    m_settingRanges = true;
    for (const AxisRange &r : ranges)
        SetAxisRange(r.axis, r.min, r.max);
    m_settingRanges = false;
    m_explored = true;
}

QList<ExplorableChartView::AxisValue> ExplorableChartView::valuesAt(const QPointF &position) const
{
    QList<AxisValue> values;
    for (const Qt::Orientation o : {Qt::Horizontal, Qt::Vertical}) {
        if (QValueAxis *axis = valueAxis(o))
            values.append({axis, axisValue(axis, toChart(position))});
    }
    return values;
}

void ExplorableChartView::keepUnder(const QList<AxisValue> &values, const QPointF &position)
{
    // New ranges may change the width of the axis labels and so move the plot area; a second
    // round, seldom a third, puts the values back under the pointer.
    for (int round = 0; round < 3; ++round) {
        QList<AxisRange> ranges;
        for (const AxisValue &v : values) {
            const double shift = v.value - axisValue(v.axis, toChart(position));
            // A shift under a trillionth of the span counts as already in place.
            if (std::abs(shift) > 1e-12 * (v.axis->max() - v.axis->min()))
                ranges.append({v.axis, v.axis->min() + shift, v.axis->max() + shift});
        }
        if (ranges.isEmpty())
            return;
        setRanges(ranges);
    }
}

void ExplorableChartView::zoomAt(const QPointF &position, double factor,
                                 Qt::Orientations orientations)
{
    // A factor above 1 zooms in, dividing the span around the value under the pointer. For
    // example, a range of 0..100 with the pointer at 40 and a factor of 2 gives 20..70. The values
    // under the pointer are taken first so keepUnder can undo the small moves that the new label
    // widths cause.
    const QPointF at = toChart(position);
    const QList<AxisValue> centres = valuesAt(position);
    QList<AxisRange> ranges;
    for (const Qt::Orientation o : {Qt::Horizontal, Qt::Vertical}) {
        QValueAxis *axis = valueAxis(o);
        if (!axis || !(orientations & o))
            continue;
        const double centre = axisValue(axis, at);
        const double min = centre - (centre - axis->min()) / factor;
        const double max = centre + (axis->max() - centre) / factor;
        // Stop where the doubles no longer tell the ends apart.
        if (!(max - min > 1e-9 * std::max(1.0, std::abs(centre))) || !std::isfinite(max - min))
            continue;
        ranges.append({axis, min, max});
    }
    setRanges(ranges);
    keepUnder(centres, position);
}

void ExplorableChartView::zoomToRectangle(const QRectF &rectangle)
{
    // The y axis takes the rectangle's bottom edge as its min because values grow upward. A side
    // under 4 pixels leaves that axis as it is, so a flat drag zooms along x only.
    const QRectF r =
        QRectF(toChart(rectangle.topLeft()), toChart(rectangle.bottomRight())).normalized();
    QList<AxisRange> ranges;
    QValueAxis *x = valueAxis(Qt::Horizontal);
    if (x && r.width() >= kDragThreshold)
        ranges.append({x, axisValue(x, r.topLeft()), axisValue(x, r.bottomRight())});
    QValueAxis *y = valueAxis(Qt::Vertical);
    if (y && r.height() >= kDragThreshold)
        ranges.append({y, axisValue(y, r.bottomRight()), axisValue(y, r.topLeft())});
    setRanges(ranges);
}

void ExplorableChartView::pan(const QPointF &pixels)
{
    const QRectF plot = chart()->plotArea();
    if (plot.isEmpty())
        return;
    QList<AxisRange> ranges;
    if (QValueAxis *x = valueAxis(Qt::Horizontal); x && pixels.x() != 0) {
        // Content moves with the pixels, so the range moves against them. For example, 100 px to
        // the right on a 500 px plot spanning 0..50 shifts the range to -10..40. y runs the other
        // way because screen y grows downward.
        const double shift = -pixels.x() / plot.width() * (x->max() - x->min());
        ranges.append({x, x->min() + shift, x->max() + shift});
    }
    if (QValueAxis *y = valueAxis(Qt::Vertical); y && pixels.y() != 0) {
        const double shift = pixels.y() / plot.height() * (y->max() - y->min());
        ranges.append({y, y->min() + shift, y->max() + shift});
    }
    setRanges(ranges);
}

void ExplorableChartView::resetView()
{
    // Goes back to the ranges saved when the exploration began; a view already at home is left
    // alone.
    if (!m_explored)
        return;
    m_settingRanges = true;
    for (const AxisRange &r : std::as_const(m_home))
        SetAxisRange(r.axis, r.min, r.max);
    m_settingRanges = false;
    m_explored = false;
}

void ExplorableChartView::onAxisRangeChanged(QValueAxis *axis)
{
    // A range the tab sets (new figures) is the new starting view, and the points picked in the
    // old figures are gone.
    if (!m_settingRanges) {
        m_explored = false;
        m_selected = m_marked = PickedPoint();
    }
    // Only a horizontal change redraws the curves, since which points get drawn depends only on
    // the x range.
    if (axis->orientation() == Qt::Horizontal) {
        for (int c = 0; c < m_curves.size(); ++c)
            redrawCurve(c);
    }
    updateMarker();
}

void ExplorableChartView::redrawCurve(int curve)
{
    // A long curve is drawn only over the visible x range plus neighbours. For example, with
    // integer xs 0..1000 and an axis of 10.5..20.2, lowerBound gives 11, which steps back to 10;
    // to is 21 + 1 = 22; the points drawn run from 9 to 22.
    const Drawn d = drawn(curve);
    const QValueAxis *x = valueAxis(Qt::Horizontal);
    // A curve short enough is drawn whole once and left alone, unless it may turn into dots.
    if (!x || d.size() == 0 || (d.size() <= kMaxDrawnPoints && !m_curves[curve].dots))
        return;
    // From the point at or left of each edge, one more on either side: the line runs on to the
    // edges of the plot.
    size_t left = std::min(d.lowerBound(x->min()), d.size() - 1);
    if (left > 0 && d.xAt(left) > x->min())
        --left;
    const size_t to = std::min(d.lowerBound(x->max()) + 1, d.size() - 1);
    drawStretch(curve, left > 0 ? left - 1 : 0, to);
}

ExplorableChartView::PickedPoint ExplorableChartView::pointAt(const QPointF &position) const
{
    // A point within kPickRadius pixels beats any segment, and the nearest point wins, with a tie
    // keeping the earlier curve. Until a point is found, a line segment passing within the radius
    // picks its nearer end. Hidden and empty curves are skipped.
    PickedPoint best;
    const std::optional<Mapping> map = mapping();
    const QPointF at = toChart(position);
    if (!map ||
        !map->plot.adjusted(-kPickRadius, -kPickRadius, kPickRadius, kPickRadius).contains(at))
        return best;
    // Starting at the radius means nothing farther away is ever taken.
    double bestDistance = kPickRadius;
    bool onVertex = false;
    for (int c = 0; c < m_curves.size(); ++c) {
        if (!m_curves[c].series->isVisible())
            continue;
        const Drawn d = drawn(c);
        if (d.size() == 0)
            continue;
        // Only points within the radius left and right of the pointer can be near it; one more on
        // each side gives the line segments that pass by (none between dots).
        const bool dots = m_curves[c].dots && m_curves[c].dots->count() > 0;
        const size_t last = d.size() - 1;
        const size_t left = std::min(d.lowerBound(map->valueX(at.x() - kPickRadius)), last);
        const size_t from = left > 0 ? left - 1 : 0;
        const size_t to = std::min(d.lowerBound(map->valueX(at.x() + kPickRadius)), last);
        QPointF previous;
        for (size_t i = from; i <= to; ++i) {
            const QPointF p = map->position(d.xAt(i), (*d.y)[i]);
            const double distance = std::hypot(p.x() - at.x(), p.y() - at.y());
            if (distance <= kPickRadius && (!onVertex || distance < bestDistance)) {
                best = {c, d.originalIndex(i)};
                bestDistance = distance;
                onVertex = true;
            } else if (!onVertex && !dots && i > from) {
                // The line between two points far apart: the nearer end of the segment.
                const double s = DistanceToSegment(at, previous, p);
                if (s <= bestDistance) {
                    const double toPrevious =
                        std::hypot(previous.x() - at.x(), previous.y() - at.y());
                    best = {c, d.originalIndex(distance < toPrevious ? i : i - 1)};
                    bestDistance = s;
                }
            }
            previous = p;
        }
    }
    return best;
}

int ExplorableChartView::barAt(const QPointF &position) const
{
    const QList<QAbstractSeries *> series = chart()->series();
    if (series.isEmpty() || !chart()->plotArea().contains(toChart(position)))
        return -1;
    // Bars sit at x 0, 1, 2 and so on, so the x value under the pointer, rounded, is the category:
    // 1.4 gives 1.
    const double x = chart()->mapToValue(toChart(position), series.first()).x();
    return int(std::lround(x));
}

QString ExplorableChartView::textAt(const QPointF &position) const
{
    const PickedPoint point = pointAt(position);
    // Point text comes first; failing that, the text of the bar or of the value under the pointer.
    return point.isValid() ? m_curves[point.curve].text(point.index) : barTextAt(position);
}

QString ExplorableChartView::barTextAt(const QPointF &position) const
{
    // A bar under the pointer gives its text. Otherwise the value text gives the axis values at
    // the pointer inside the plot. With neither, the result is empty, which hides the tooltip.
    const int bar = m_barText ? barAt(position) : -1;
    if (bar >= 0)
        return m_barText(bar);
    const QValueAxis *x = valueAxis(Qt::Horizontal);
    const QValueAxis *y = valueAxis(Qt::Vertical);
    const QPointF at = toChart(position);
    if (!m_valueText || !x || !y || !chart()->plotArea().contains(at))
        return QString();
    return m_valueText(QPointF(axisValue(x, at), axisValue(y, at)));
}

void ExplorableChartView::selectPoint(int curve, int index)
{
    // The selected point stays marked when the pointer leaves or hovers over nothing.
    m_selected = {curve, index};
    showMarker(m_selected);
    Q_EMIT pointSelected(curve, index);
}

void ExplorableChartView::showMarker(const PickedPoint &point)
{
    m_marked = point;
    updateMarker();
}

void ExplorableChartView::updateMarker()
{
    const std::optional<Mapping> map = mapping();
    // The marker hides when nothing is marked, the curve or the point no longer exists, or the
    // plot cannot map. It also hides while the point lies outside the visible ranges.
    if (!m_marked.isValid() || m_marked.curve >= m_curves.size() || !map) {
        m_marker->hide();
        return;
    }
    const Curve &curve = m_curves[m_marked.curve];
    const std::vector<double> &values = curve.values();
    if (size_t(m_marked.index) >= values.size()) {
        m_marker->hide();
        return;
    }
    const QPointF p =
        map->position(curveX(m_marked.curve, m_marked.index), values[size_t(m_marked.index)]);
    m_marker->setPen(QPen(curve.series->color(), 2));
    m_marker->setPos(p);
    m_marker->setVisible(map->plot.contains(p));
}

void ExplorableChartView::wheelEvent(QWheelEvent *event)
{
    // One wheel notch is 120 units, so one notch zooms by kZoomStep, two by its square, and
    // turning backwards by the reciprocal. A purely horizontal wheel gives 0 and goes to the
    // parent.
    const double steps = event->angleDelta().y() / 120.0;
    if (steps == 0) {
        event->ignore();
        return;
    }
    // Shift zooms along the x axis only, Ctrl along the y axis only.
    Qt::Orientations orientations = Qt::Horizontal | Qt::Vertical;
    if (event->modifiers() & Qt::ShiftModifier)
        orientations = Qt::Horizontal;
    else if (event->modifiers() & Qt::ControlModifier)
        orientations = Qt::Vertical;
    zoomAt(event->position(), std::pow(kZoomStep, steps), orientations);
    event->accept();
}

void ExplorableChartView::mousePressEvent(QMouseEvent *event)
{
    m_pressPosition = m_lastPosition = event->position();
    QToolTip::hideText();
    // The left button starts a rubber band, which becomes a zoom only past the drag threshold and
    // otherwise a click. The right and middle buttons grab the axis values under the pointer for
    // panning.
    if (event->button() == Qt::LeftButton) {
        m_drag = Drag::RubberBand;
    } else if (event->button() == Qt::RightButton || event->button() == Qt::MiddleButton) {
        m_drag = Drag::Pan;
        m_grabbed = valuesAt(m_pressPosition);
        viewport()->setCursor(Qt::ClosedHandCursor);
    }
    event->accept();
}

void ExplorableChartView::mouseMoveEvent(QMouseEvent *event)
{
    const QPointF position = event->position();
    if (m_drag == Drag::RubberBand) {
        if ((position - m_pressPosition).manhattanLength() >= kDragThreshold) {
            m_rubberBand->setGeometry(QRectF(m_pressPosition, position).normalized().toRect());
            m_rubberBand->show();
        }
    } else if (m_drag == Drag::Pan) {
        // Panning keeps the grabbed values under the pointer, so the chart follows the hand even
        // when new labels move the plot.
        keepUnder(m_grabbed, position);
    } else {
        const PickedPoint point = pointAt(position);
        // Hovering marks the point under the pointer, or falls back to the selected point.
        showMarker(point.isValid() ? point : m_selected);
        const QString text =
            point.isValid() ? m_curves[point.curve].text(point.index) : barTextAt(position);
        if (text.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(event->globalPosition().toPoint(), text, this);
    }
    m_lastPosition = position;
    event->accept();
}

void ExplorableChartView::mouseReleaseEvent(QMouseEvent *event)
{
    const QPointF position = event->position();
    if (m_drag == Drag::RubberBand && event->button() == Qt::LeftButton) {
        m_drag = Drag::None;
        // The rubber band shows only after a drag past the threshold, so its visibility tells a
        // zoom apart from a click that selects a point.
        if (m_rubberBand->isVisible()) {
            m_rubberBand->hide();
            zoomToRectangle(QRectF(m_pressPosition, position));
        } else if (const PickedPoint point = pointAt(position); point.isValid()) {
            selectPoint(point.curve, point.index);
        }
    } else if (m_drag == Drag::Pan && event->button() != Qt::LeftButton) {
        // Releasing any button but the left one ends a pan.
        m_drag = Drag::None;
        m_grabbed.clear();
        viewport()->unsetCursor();
    }
    event->accept();
}

void ExplorableChartView::mouseDoubleClickEvent(QMouseEvent *event)
{
    // When something listens for pointActivated, a double-click on a point activates that point.
    // Otherwise, or when no point is under the pointer, a left double-click goes back home.
    if (event->button() == Qt::LeftButton &&
        isSignalConnected(QMetaMethod::fromSignal(&ExplorableChartView::pointActivated))) {
        if (const PickedPoint point = pointAt(event->position()); point.isValid()) {
            Q_EMIT pointActivated(point.curve, point.index);
            event->accept();
            return;
        }
    }
    if (event->button() == Qt::LeftButton)
        resetView();
    event->accept();
}

void ExplorableChartView::keyPressEvent(QKeyEvent *event)
{
    const QRectF plot = chart()->plotArea();
    const QPointF centre = toViewport(plot.center());
    // The arrow keys move the view a tenth of the plot, and Left shows smaller x values. Plus and
    // equals zoom in at the plot centre, minus zooms out and Home resets. Other keys go to
    // QChartView.
    const double dx = plot.width() / 10, dy = plot.height() / 10;
    switch (event->key()) {
    case Qt::Key_Left:
        pan({dx, 0});
        break;
    case Qt::Key_Right:
        pan({-dx, 0});
        break;
    case Qt::Key_Up:
        pan({0, dy});
        break;
    case Qt::Key_Down:
        pan({0, -dy});
        break;
    case Qt::Key_Plus:
    case Qt::Key_Equal:
        zoomAt(centre, kZoomStep);
        break;
    case Qt::Key_Minus:
        zoomAt(centre, 1 / kZoomStep);
        break;
    case Qt::Key_Home:
        resetView();
        break;
    default:
        QChartView::keyPressEvent(event);
        return;
    }
    event->accept();
}

void ExplorableChartView::contextMenuEvent(QContextMenuEvent *event)
{
    // The right button pans; no menu of a parent widget opens under it.
    event->accept();
}

void ExplorableChartView::leaveEvent(QEvent *event)
{
    // Leaving hands the marker back to the selected point and hides the tooltip.
    showMarker(m_selected);
    QToolTip::hideText();
    QChartView::leaveEvent(event);
}
