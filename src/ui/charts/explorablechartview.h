// A chart view the trader can explore: zoom, pan, reset, the trade under the pointer, point
// picking.
#pragma once

#include <QChartView>
#include <QList>
#include <QtGlobal>

#include <functional>
#include <optional>
#include <vector>

class DateAxisLabels;
class QComboBox;
class QGraphicsEllipseItem;
class QRubberBand;
class QScatterSeries;
class QValueAxis;
class QXYSeries;

/// Wheel or rubber-band drag (left button) zooms, right- or middle-drag and the arrow keys pan,
/// +/- zoom, a double-click (away from a point, when pointActivated() is connected) or Home goes
/// back to the view the tab set. Curves are value-axis
/// series whose point i lies at x = i; their full data comes from the tab, so a curve drawn
/// thinned is redrawn from the full data for the part in view, and the pointer finds the true
/// nearest point. A curve whose points have times can be drawn over a date axis instead (the
/// switch in the chart's corner, kept for as long as the chart lives). A bar chart zooms and pans
/// its value axis only. While the chart has no points it shows a hint in the middle.
class ExplorableChartView : public QChartView {
    Q_OBJECT
public:
    /// The full data of a curve (point i at x = i), asked afresh on every use.
    using CurveValues = std::function<const std::vector<double> &()>;
    /// The text shown under the pointer for point (or bar) i.
    using PointText = std::function<QString(int)>;
    /// When point i happened, in milliseconds since 1970-01-01 00:00 UTC; nothing when unknown.
    using PointTime = std::function<std::optional<qint64>(int)>;
    /// The text for a place of the plot (axis values) where no curve point is near.
    using ValueText = std::function<QString(const QPointF &)>;

    /// What the x axis of the curves counts.
    enum class XAxis { PointNumber, Time };

    /// How far from the pointer, in pixels, a point is still picked.
    static constexpr double kPickRadius = 6;
    /// Zoom factor of one wheel step or one +/- key press.
    static constexpr double kZoomStep = 1.25;

    explicit ExplorableChartView(QChart *chart, QWidget *parent = nullptr);

    /// Lets the pointer explore `series`, drawn from `values`; `text` describes a point. Returns
    /// the curve's number, as pointSelected() reports it. A click signal of the series (a hit on
    /// the line) selects the point nearest to it by x.
    int addCurve(QXYSeries *series, CurveValues values, PointText text);
    /// The same for a curve whose point i lies at x = xs[i] (ascending: times, for example);
    /// `xs` is asked afresh on every use, like `values`.
    int addCurve(QXYSeries *series, CurveValues values, PointText text, CurveValues xs);
    /// Describes bar i (0-based along the category axis) under the pointer.
    void setBarText(PointText text) { m_barText = std::move(text); }
    /// Describes any other place of the plot under the pointer (a candle, say).
    void setValueText(ValueText text) { m_valueText = std::move(text); }

    /// Gives curve `curve` times, which makes the chart offer a date axis: the points then lie at
    /// their times in time order (a point whose time is unknown at the time of the point before
    /// it in its curve, the first ones at the first known time).
    void setCurveTimes(int curve, PointTime times);
    /// Draws curve `curve` as dots instead of a line whenever more than one point falls on each
    /// two pixels of the plot's width: per-trade values then stay apart instead of merging into
    /// a solid block.
    void setDenseAsDots(int curve);
    /// The dots of curve `curve` (null unless setDenseAsDots).
    QScatterSeries *dotsOf(int curve) const;

    XAxis xAxis() const { return m_xAxis; }
    /// Switches the x axis (also the switch in the corner); the curves are drawn anew.
    void setXAxis(XAxis axis);
    /// The x at which point `index` of curve `curve` is drawn on the present axis.
    double curveX(int curve, int index) const;
    /// The date labels of the time axis (null unless a curve has times).
    DateAxisLabels *dateLabels() const { return m_dateLabels; }

    /// Draws every curve from its full data on the present axis and fits the axes to the chart's
    /// points: after the tab has new data (or none).
    void showCurves();

    /// The hint shown while no series has a point.
    void setEmptyText(const QString &text);
    QString emptyText() const { return m_emptyText; }
    /// True when the hint is drawn: it has a text and no series has a point.
    bool showsEmptyText() const;
    /// True when a series of the chart has a point (a bar chart: a bar).
    bool hasPoints() const;

    /// The times of `count` points as drawn on a date axis: point i at `time(i)`, a point whose
    /// time is unknown at the time of the point before it, the first ones at the first known time
    /// (all at 0 when none is known).
    static std::vector<double> PointTimes(size_t count, const PointTime &time);

    /// Zooms by `factor` (above 1 in) about `position` (viewport pixels), on the axes given.
    void zoomAt(const QPointF &position, double factor,
                Qt::Orientations orientations = Qt::Horizontal | Qt::Vertical);
    /// Shows the part of the plot inside `rectangle` (viewport pixels).
    void zoomToRectangle(const QRectF &rectangle);
    /// Moves the view by `pixels`: the plot follows the pointer.
    void pan(const QPointF &pixels);
    /// Back to the ranges the tab set last.
    void resetView();
    /// True after a zoom or pan, until the reset or the tab's next range.
    bool isExplored() const { return m_explored; }

    struct PickedPoint {
        int curve = -1;
        int index = -1;
        bool isValid() const { return curve >= 0 && index >= 0; }
    };
    /// The point nearest to `position` (viewport pixels) within kPickRadius on screen, or a
    /// point of the line passing that close; searched in the curves' full data.
    PickedPoint pointAt(const QPointF &position) const;
    /// The text the pointer at `position` shows: a curve point's, a bar's, or empty.
    QString textAt(const QPointF &position) const;
    /// The point last selected (by a click or a hit on a line), or an invalid one.
    PickedPoint selectedPoint() const { return m_selected; }

    /// Draws `series` from the part of the curve's full data in view, thinned.
    void redrawCurve(int curve);

Q_SIGNALS:
    /// A click selected point `index` of curve `curve`.
    void pointSelected(int curve, int index);
    /// A double-click fell on point `index` of curve `curve`. While this signal has a receiver,
    /// a double-click on a point emits it instead of going back to the tab's view.
    void pointActivated(int curve, int index);
    /// The x axis was switched (the curves are already drawn on it).
    void xAxisChanged(XAxis axis);

protected:
    void wheelEvent(QWheelEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void drawForeground(QPainter *painter, const QRectF &rect) override;

private:
    /// A curve's points in time order, for the date axis.
    struct Track {
        std::vector<double> x, y;
        std::vector<int> original; // drawn point -> the curve's point
        std::vector<int> drawnAt;  // the curve's point -> drawn point
    };
    struct Curve {
        QXYSeries *series;
        CurveValues values;
        PointText text;
        CurveValues xs; // empty: point i lies at x = i (or at its time, see times)
        PointTime times;
        QScatterSeries *dots = nullptr;
        Track track;
    };
    /// The points of a curve as drawn on the present axis.
    struct Drawn {
        const std::vector<double> *x; // null: point i at x = i
        const std::vector<double> *y;
        const std::vector<int> *original; // null: the same numbering
        size_t size() const { return y->size(); }
        double xAt(size_t i) const { return x ? (*x)[i] : double(i); }
        int originalIndex(size_t i) const { return original ? (*original)[i] : int(i); }
        /// The first drawn point at or right of `value`.
        size_t lowerBound(double value) const;
    };
    struct AxisRange {
        QValueAxis *axis;
        double min, max;
    };
    struct AxisValue {
        QValueAxis *axis;
        double value;
    };
    enum class Drag { None, RubberBand, Pan };

    // Values to chart coordinates over the plot area, from the axes' ranges (faster than asking
    // the chart for every point of a long curve).
    struct Mapping {
        QRectF plot;
        double minX, maxX, minY, maxY;
        QPointF position(double x, double y) const
        {
            return {plot.left() + (x - minX) / (maxX - minX) * plot.width(),
                    plot.bottom() - (y - minY) / (maxY - minY) * plot.height()};
        }
        double valueX(double chartX) const
        {
            return minX + (chartX - plot.left()) / plot.width() * (maxX - minX);
        }
    };

    QValueAxis *valueAxis(Qt::Orientation orientation) const;
    /// The value of `axis` at chart coordinate `position` (x or y by the axis' orientation).
    double axisValue(const QValueAxis *axis, const QPointF &position) const;
    std::optional<Mapping> mapping() const;
    QPointF toChart(const QPointF &viewportPosition) const;
    QPointF toViewport(const QPointF &chartPosition) const;
    int barAt(const QPointF &position) const;
    QString barTextAt(const QPointF &position) const;
    void setRanges(const QList<AxisRange> &ranges);
    /// The value axes' values at `position` (viewport pixels).
    QList<AxisValue> valuesAt(const QPointF &position) const;
    /// Shifts the axes so that `values` lie under `position` again.
    void keepUnder(const QList<AxisValue> &values, const QPointF &position);
    void onAxisRangeChanged(QValueAxis *axis);
    void selectPoint(int curve, int index);
    void showMarker(const PickedPoint &point);
    void updateMarker();
    Drawn drawn(int curve) const;
    /// The curve's track on the date axis, made anew from its data and times.
    void buildTrack(int curve);
    /// Fills the curve's line (or its dots) with the thinned points of drawn [from, to].
    void drawStretch(int curve, size_t from, size_t to);
    void placeAxisSwitch();

    QList<Curve> m_curves;
    PointText m_barText;
    ValueText m_valueText;
    XAxis m_xAxis = XAxis::PointNumber;
    QComboBox *m_axisSwitch = nullptr;
    DateAxisLabels *m_dateLabels = nullptr;
    QString m_emptyText;
    QList<AxisRange> m_home; // the ranges the tab set, kept from the first zoom or pan
    bool m_explored = false;
    bool m_settingRanges = false;
    Drag m_drag = Drag::None;
    QPointF m_pressPosition, m_lastPosition;
    QList<AxisValue> m_grabbed; // the values under the pointer when a pan started
    QRubberBand *m_rubberBand;
    QGraphicsEllipseItem *m_marker; // the point under the pointer or the selected one
    PickedPoint m_marked, m_selected;
};
