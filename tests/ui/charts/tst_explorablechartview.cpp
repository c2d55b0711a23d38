// The explorable chart view: wheel and rubber-band zoom, pan, reset, pointer text, point picking.
#include "charts/axislabels.h"
#include "charts/chartfactory.h"
#include "charts/dateaxislabels.h"
#include "charts/explorablechartview.h"
#include "charts/seriespoints.h"

#include <QApplication>
#include <QCategoryAxis>
#include <QChart>
#include <QComboBox>
#include <QDateTime>
#include <QLineSeries>
#include <QScatterSeries>
#include <QSignalSpy>
#include <QTest>
#include <QToolTip>
#include <QValueAxis>
#include <QWheelEvent>

#include <algorithm>
#include <memory>

// Qt Test case for ExplorableChartView. init gives each test a new view with one curve fed from
// m_values, and cleanup destroys it, so no test sees another test's zoom or data.
class TestExplorableChartView : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void wheelZoomsAboutThePointer_data();
    void wheelZoomsAboutThePointer();
    void rubberBandZoomsToTheRectangle();
    void dragAndArrowKeysPan();
    void doubleClickResetsToTheTabsRange();
    void clickSelectsNearestPointWithinFewPixels_data();
    void clickSelectsNearestPointWithinFewPixels();
    void lineHitBetweenDistantPointsSelectsNearerEnd();
    void pointerFindsPointsLeftOutOfTheDrawing();
    void zoomRedrawsLongCurveFromFullData();
    void pointerShowsPointText();
    void axesFitTheirData();
    void timeAxisPlacesPointsAtTheirTimes();
    void timeAxisIsKeptForNewData();
    void denseCurveDrawsAsDots();
    void emptyChartShowsItsHint();
    void dateLabels_data();
    void dateLabels();
    void curveAtGivenXs();

private:
    /// A chart of m_values (point i at x = i), shown at 600 x 300 with its axes fitted.
    void showCurve(std::vector<double> values);
    QWidget *viewport() const { return m_view->viewport(); }
    /// The viewport pixel of value (x, y).
    QPoint pixelOf(double x, double y) const;
    // The inverse of pixelOf: the viewport pixel goes to scene, then to chart coordinates, then to
    // values on the axes of m_series.
    QPointF valueAt(const QPoint &pixel) const;
    /// Where `pixel` lies in the plot area, 0..1 from the left and from the bottom.
    QPointF fractionAt(const QPoint &pixel) const;
    /// Where `value` lies in the axes' ranges, 0..1 from their minimum.
    QPointF fractionOf(const QPointF &value) const;
    // Returns the first axis of that orientation. qobject_cast gives null if that axis is not a
    // QValueAxis.
    QValueAxis *axis(Qt::Orientation orientation) const;
    // Sends one wheel event straight to the viewport, so the zoom has been applied by the time
    // this returns.
    void wheel(const QPoint &pixel, int delta, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

    // The test owns the view, so cleanup can destroy the window between tests.
    std::unique_ptr<ExplorableChartView> m_view;
    QLineSeries *m_series = nullptr;
    // The curve's full data. The view reads it through the callback set in init, so assigning new
    // values here is seen by the next showCurves or FitAxes.
    std::vector<double> m_values;
};

void TestExplorableChartView::init()
{
    // A 600 by 300 view. showCurve checks that its plot area gets more than 300 pixels of that
    // width.
    m_view.reset(CreateChartView(nullptr, QStringLiteral("Chart"), {0, 0, 600, 300},
                                 QStringLiteral("Curve")));
    m_series = AddLineSeries(m_view.get(), QStringLiteral("Series"));
    // The data callback returns m_values by const reference, so the view always reads the current
    // vector. The text callback writes point i as its index and value, which is the text the
    // tooltip and textAt checks expect.
    m_view->addCurve(
        m_series, [this]() -> const std::vector<double> & { return m_values; },
        [this](int i) { return QStringLiteral("point %1: %2").arg(i).arg(m_values[size_t(i)]); });
}

void TestExplorableChartView::cleanup()
{
    m_view.reset();
    m_values.clear();
}

void TestExplorableChartView::showCurve(std::vector<double> values)
{
    m_values = std::move(values);
    // The series gets the points, thinned for long data, while m_values keeps every value for
    // picking and for zoomed redraws.
    SetSeriesPoints(m_series, m_values);
    FitAxes(m_view.get());
    m_view->show();
    // Pixel mapping needs real geometry, so the test waits until the window is exposed and its
    // pending events have run.
    QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
    QApplication::processEvents();
    // Fails early if the plot area did not get most of the 600-pixel width.
    QVERIFY(m_view->chart()->plotArea().width() > 300);
}

QValueAxis *TestExplorableChartView::axis(Qt::Orientation orientation) const
{
    return qobject_cast<QValueAxis *>(m_view->chart()->axes(orientation).constFirst());
}

QPoint TestExplorableChartView::pixelOf(double x, double y) const
{
    // Maps a value to its chart position on the axes of m_series, then to scene and to viewport
    // coordinates. Rounding to whole pixels makes the result approximate.
    const QPointF chartPosition = m_view->chart()->mapToPosition(QPointF(x, y), m_series);
    return m_view->mapFromScene(m_view->chart()->mapToScene(chartPosition));
}

QPointF TestExplorableChartView::valueAt(const QPoint &pixel) const
{
    return m_view->chart()->mapToValue(m_view->chart()->mapFromScene(m_view->mapToScene(pixel)),
                                       m_series);
}

QPointF TestExplorableChartView::fractionAt(const QPoint &pixel) const
{
    const QPointF p = m_view->chart()->mapFromScene(m_view->mapToScene(pixel));
    const QRectF plot = m_view->chart()->plotArea();
    // Pixel y grows downward, so the vertical fraction is measured up from the plot's bottom, to
    // match fractionOf.
    return {(p.x() - plot.left()) / plot.width(), (plot.bottom() - p.y()) / plot.height()};
}

QPointF TestExplorableChartView::fractionOf(const QPointF &value) const
{
    const QValueAxis *x = axis(Qt::Horizontal), *y = axis(Qt::Vertical);
    // When fractionAt and fractionOf give equal fractions, the value sits at that spot in the
    // plot. The zoom and pan checks rely on this, so they do not depend on the axis ranges.
    return {(value.x() - x->min()) / (x->max() - x->min()),
            (value.y() - y->min()) / (y->max() - y->min())};
}

void TestExplorableChartView::wheel(const QPoint &pixel, int delta, Qt::KeyboardModifiers modifiers)
{
    // The angle delta is vertical only. 120 is one wheel notch, and the tests use positive deltas
    // to zoom in and negative deltas to zoom out.
    QWheelEvent event(pixel, viewport()->mapToGlobal(pixel), QPoint(), QPoint(0, delta),
                      Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
    QApplication::sendEvent(viewport(), &event);
}

void TestExplorableChartView::wheelZoomsAboutThePointer_data()
{
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("zoomsX");
    QTest::addColumn<bool>("zoomsY");
    // Without modifiers both axes zoom. Shift limits the zoom to x, and Control limits it to y.
    QTest::newRow("both axes") << int(Qt::NoModifier) << true << true;
    QTest::newRow("shift: x only") << int(Qt::ShiftModifier) << true << false;
    QTest::newRow("ctrl: y only") << int(Qt::ControlModifier) << false << true;
}

void TestExplorableChartView::wheelZoomsAboutThePointer()
{
    QFETCH(int, modifiers);
    QFETCH(bool, zoomsX);
    QFETCH(bool, zoomsY);
    showCurve({0, 100, 50, 200, 150, 1000, 300, 20, 80, 40});
    const double spanX = axis(Qt::Horizontal)->max() - axis(Qt::Horizontal)->min();
    const double spanY = axis(Qt::Vertical)->max() - axis(Qt::Vertical)->min();
    // The pointer is placed at x 3 and value 400, away from the plot centre, so a zoom about the
    // centre would fail the check below.
    const QPoint pointer = pixelOf(3, 400);
    const QPointF under = valueAt(pointer);

    wheel(pointer, 120, Qt::KeyboardModifiers(modifiers));
    QVERIFY(m_view->isExplored());
    const double newSpanX = axis(Qt::Horizontal)->max() - axis(Qt::Horizontal)->min();
    const double newSpanY = axis(Qt::Vertical)->max() - axis(Qt::Vertical)->min();
    // One notch divides the span by kZoomStep. An axis that is not zoomed keeps its span exactly.
    QCOMPARE(newSpanX, zoomsX ? spanX / ExplorableChartView::kZoomStep : spanX);
    QCOMPARE(newSpanY, zoomsY ? spanY / ExplorableChartView::kZoomStep : spanY);
    // The value under the pointer stays under it.
    const QPointF at = fractionAt(pointer), after = fractionOf(under);
    QVERIFY(std::abs(after.x() - at.x()) < 1e-9);
    QVERIFY(std::abs(after.y() - at.y()) < 1e-9);

    // Turning the wheel back zooms out again.
    wheel(pointer, -120, Qt::KeyboardModifiers(modifiers));
    // After zooming back, only the x span is checked, and only to a tolerance, because dividing
    // and then multiplying by kZoomStep need not round-trip exactly.
    QVERIFY(std::abs(axis(Qt::Horizontal)->max() - axis(Qt::Horizontal)->min() - spanX) < 1e-9);
}

void TestExplorableChartView::rubberBandZoomsToTheRectangle()
{
    showCurve({0, 100, 50, 200, 150, 1000, 300, 20, 80, 40});
    // The band runs from the upper left (x 2, value 600) to the lower right (x 6, value 100).
    const QPoint from = pixelOf(2, 600);
    const QPoint to = pixelOf(6, 100);
    const QPointF fromValue = valueAt(from), toValue = valueAt(to);
    QTest::mousePress(viewport(), Qt::LeftButton, {}, from);
    QTest::mouseMove(viewport(), (from + to) / 2);
    QTest::mouseMove(viewport(), to);
    QTest::mouseRelease(viewport(), Qt::LeftButton, {}, to);
    // x takes the band's left and right ends. Because the drag went downward, y takes its lower
    // edge from the release point and its upper edge from the press point.
    QVERIFY(std::abs(axis(Qt::Horizontal)->min() - fromValue.x()) < 1e-9);
    QVERIFY(std::abs(axis(Qt::Horizontal)->max() - toValue.x()) < 1e-9);
    QVERIFY(std::abs(axis(Qt::Vertical)->min() - toValue.y()) < 1e-6);
    QVERIFY(std::abs(axis(Qt::Vertical)->max() - fromValue.y()) < 1e-6);
}

void TestExplorableChartView::dragAndArrowKeysPan()
{
    showCurve({0, 100, 50, 200, 150, 1000, 300, 20, 80, 40});
    const double minX = axis(Qt::Horizontal)->min(), maxX = axis(Qt::Horizontal)->max();
    const double minY = axis(Qt::Vertical)->min();
    const QPoint start = pixelOf(5, 500);
    const QPointF grabbed = valueAt(start);
    // Right and middle buttons both pan. The view is reset after each drag, so the second drag
    // starts from the fitted ranges.
    for (const Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton}) {
        QTest::mousePress(viewport(), button, {}, start);
        QTest::mouseMove(viewport(), start + QPoint(30, 10));
        QTest::mouseMove(viewport(), start + QPoint(60, -20));
        QTest::mouseRelease(viewport(), button, {}, start + QPoint(60, -20));
        // The value that was under the pointer moved with it; the spans stay.
        const QPointF at = fractionAt(start + QPoint(60, -20)), now = fractionOf(grabbed);
        QVERIFY(std::abs(now.x() - at.x()) < 1e-9);
        QVERIFY(std::abs(now.y() - at.y()) < 1e-9);
        QVERIFY(std::abs(axis(Qt::Horizontal)->max() - axis(Qt::Horizontal)->min() -
                         (maxX - minX)) < 1e-9);
        m_view->resetView();
        QCOMPARE(axis(Qt::Horizontal)->min(), minX);
    }

    m_view->setFocus();
    // The view needs focus to get keys. The right arrow shifts only x, the up arrow shifts only y,
    // and Home brings both back to the fitted ranges.
    QTest::keyClick(m_view.get(), Qt::Key_Right);
    QVERIFY(axis(Qt::Horizontal)->min() > minX);
    QCOMPARE(axis(Qt::Vertical)->min(), minY);
    QTest::keyClick(m_view.get(), Qt::Key_Up);
    QVERIFY(axis(Qt::Vertical)->min() > minY);
    QTest::keyClick(m_view.get(), Qt::Key_Home);
    QCOMPARE(axis(Qt::Horizontal)->min(), minX);
    QCOMPARE(axis(Qt::Vertical)->min(), minY);
}

void TestExplorableChartView::doubleClickResetsToTheTabsRange()
{
    showCurve({0, 100, 50, 200, 150, 1000, 300, 20, 80, 40});
    const double minX = axis(Qt::Horizontal)->min(), maxX = axis(Qt::Horizontal)->max();
    const double minY = axis(Qt::Vertical)->min(), maxY = axis(Qt::Vertical)->max();
    const QPoint centre =
        m_view->mapFromScene(m_view->chart()->mapToScene(m_view->chart()->plotArea().center()));
    // Two notches in, then a right-button pan, leave the view explored with moved ranges.
    wheel(centre, 240);
    QTest::mousePress(viewport(), Qt::RightButton, {}, centre);
    QTest::mouseMove(viewport(), centre + QPoint(40, 40));
    QTest::mouseRelease(viewport(), Qt::RightButton, {}, centre + QPoint(40, 40));
    QVERIFY(axis(Qt::Horizontal)->min() != minX);

    // A left double-click restores the exact fitted ranges and clears the explored state.
    QTest::mouseDClick(viewport(), Qt::LeftButton, {}, centre);
    QVERIFY(!m_view->isExplored());
    QCOMPARE(axis(Qt::Horizontal)->min(), minX);
    QCOMPARE(axis(Qt::Horizontal)->max(), maxX);
    QCOMPARE(axis(Qt::Vertical)->min(), minY);
    QCOMPARE(axis(Qt::Vertical)->max(), maxY);

    // New figures while zoomed in: their range is where a reset goes back to.
    wheel(centre, 120);
    m_values = {0, 5000, 10};
    SetSeriesPoints(m_series, m_values);
    // Fitting new data while zoomed in ends exploring and makes the new ranges the home that a
    // reset returns to.
    FitAxes(m_view.get());
    const double newMaxY = axis(Qt::Vertical)->max();
    QVERIFY(newMaxY >= 5000);
    QVERIFY(!m_view->isExplored());
    wheel(centre, 120);
    // The zoom made after the new fit is undone back to the new maximum, not the earlier one.
    QTest::mouseDClick(viewport(), Qt::LeftButton, {}, centre);
    QCOMPARE(axis(Qt::Vertical)->max(), newMaxY);
}

void TestExplorableChartView::clickSelectsNearestPointWithinFewPixels_data()
{
    QTest::addColumn<QPoint>("offset");
    QTest::addColumn<int>("selected");
    QTest::newRow("on the point") << QPoint(0, 0) << 4;
    QTest::newRow("3 px right, 2 px up") << QPoint(3, -2) << 4;
    QTest::newRow("5 px below") << QPoint(0, 5) << 4;
    // 12 pixels below the trough, or 9 left and 9 below, is too far from point 4 and from the
    // lines leading to it, so nothing is selected.
    QTest::newRow("12 px below, off the line") << QPoint(0, 12) << -1;
    QTest::newRow("9 px left and below, off the line") << QPoint(-9, 9) << -1;
}

void TestExplorableChartView::clickSelectsNearestPointWithinFewPixels()
{
    QFETCH(QPoint, offset);
    QFETCH(int, selected);
    // A zigzag: each point is a sharp peak or trough, far from its neighbours' lines.
    std::vector<double> zigzag;
    // Even indices sit at 0 and odd ones at 100, so point 4 is a trough between the peaks at 3 and
    // 5.
    for (int i = 0; i < 12; ++i)
        zigzag.push_back(i % 2 ? 100 : 0);
    showCurve(zigzag);
    QSignalSpy spy(m_view.get(), &ExplorableChartView::pointSelected);
    // Each click is placed relative to the pixel of point 4 at value 0.
    QTest::mouseClick(viewport(), Qt::LeftButton, {}, pixelOf(4, 0) + offset);
    if (selected < 0) {
        QCOMPARE(spy.count(), 0);
        QVERIFY(!m_view->selectedPoint().isValid());
    } else {
        QCOMPARE(spy.count(), 1);
        // The signal carries the curve index first, 0 for the only curve, and then the point
        // index.
        QCOMPARE(spy.at(0).at(0).toInt(), 0);
        QCOMPARE(spy.at(0).at(1).toInt(), selected);
        QCOMPARE(m_view->selectedPoint().index, selected);
    }
    // A click never zooms.
    QVERIFY(!m_view->isExplored());
}

void TestExplorableChartView::lineHitBetweenDistantPointsSelectsNearerEnd()
{
    // Points 1 and 2 are far apart on screen and are joined by a steep segment from 0 to 100.
    showCurve({0, 0, 100, 100});
    QSignalSpy spy(m_view.get(), &ExplorableChartView::pointSelected);
    // On the rising segment from point 1 to point 2, a third of the way: far from both ends.
    const QPoint a = pixelOf(1, 0), b = pixelOf(2, 100);
    // A hit on a segment far from both ends selects whichever end is nearer: a third of the way
    // along gives 1, and three quarters along gives 2.
    QTest::mouseClick(viewport(), Qt::LeftButton, {}, a + (b - a) / 3 + QPoint(1, 0));
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(1).toInt(), 1);
    QTest::mouseClick(viewport(), Qt::LeftButton, {}, a + (b - a) * 3 / 4);
    QCOMPARE(spy.at(1).at(1).toInt(), 2);

    // The series' own click signal (a hit on the line, in values) picks the point nearest by x.
    Q_EMIT m_series->clicked(QPointF(2.6, 100));
    QCOMPARE(spy.at(2).at(1).toInt(), 3);
}

void TestExplorableChartView::pointerFindsPointsLeftOutOfTheDrawing()
{
    // 10,000 points: drawn thinned to the first, lowest, highest and last of each 10. In the slice
    // 5000..5009 only 5000, 5003 and 5009 are drawn; point 5005 (50) is not.
    std::vector<double> values(10000, 0.0);
    values[5003] = 100;
    values[5005] = 50;
    showCurve(values);
    QList<double> drawnX;
    for (const QPointF &p : m_series->points())
        drawnX.append(p.x());
    QVERIFY(drawnX.contains(5003));
    QVERIFY(!drawnX.contains(5005));

    // Lookup and text use the full m_values, so point 5005 is still found at its own value even
    // though it is not drawn.
    const QPoint pixel = pixelOf(5005, 50);
    QCOMPARE(m_view->pointAt(pixel).index, 5005);
    QCOMPARE(m_view->textAt(pixel), QStringLiteral("point 5005: 50"));
    QSignalSpy spy(m_view.get(), &ExplorableChartView::pointSelected);
    // A click 2 pixels off the point selects it too.
    QTest::mouseClick(viewport(), Qt::LeftButton, {}, pixel + QPoint(0, 2));
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(1).toInt(), 5005);
}

void TestExplorableChartView::zoomRedrawsLongCurveFromFullData()
{
    std::vector<double> values;
    // Values cycle through 0 to 6, so each drawn point can be checked as its x modulo 7.
    for (int i = 0; i < 100000; ++i)
        values.push_back(i % 7);
    showCurve(values);
    QVERIFY(m_series->count() <= int(kMaxDrawnPoints));
    QVERIFY(m_series->count() < 100000);

    // Zoomed in to 40 points, the curve is drawn point for point from the full data.
    m_view->zoomAt(pixelOf(50000, 3), 2500, Qt::Horizontal);
    QVERIFY(axis(Qt::Horizontal)->max() - axis(Qt::Horizontal)->min() < 41);
    // The redraw covers every index from one before the axis minimum to one after its maximum, so
    // the line runs past both plot edges.
    const int first = int(std::floor(axis(Qt::Horizontal)->min())) - 1;
    const int last = int(std::ceil(axis(Qt::Horizontal)->max())) + 1;
    QCOMPARE(m_series->count(), last - first + 1);
    // Every drawn point carries its own full-data value, with none thinned out.
    for (const QPointF &p : m_series->points())
        QCOMPARE(p.y(), double(int(p.x()) % 7));

    // Back at the start, the whole curve is drawn thinned again.
    m_view->resetView();
    QVERIFY(m_series->count() <= int(kMaxDrawnPoints));
    // Thinning keeps the first and last points, so the whole x range is still drawn.
    QCOMPARE(m_series->points().constFirst().x(), 0.0);
    QCOMPARE(m_series->points().constLast().x(), 99999.0);
}

void TestExplorableChartView::pointerShowsPointText()
{
    std::vector<double> zigzag;
    for (int i = 0; i < 12; ++i)
        zigzag.push_back(i % 2 ? 100 : 0);
    showCurve(zigzag);
    // Two pixels off the peak of point 7 is close enough to show its text. The tooltip appears
    // through the event loop, hence the retrying compare.
    QTest::mouseMove(viewport(), pixelOf(7, 100) + QPoint(2, 2));
    QTRY_COMPARE(QToolTip::text(), QStringLiteral("point 7: 100"));
    // Away from every point the text goes.
    QTest::mouseMove(viewport(), pixelOf(7, 50) + QPoint(0, 0));
    QCOMPARE(m_view->textAt(pixelOf(7, 50)), QString());
    QTRY_VERIFY(QToolTip::text().isEmpty());
}

void TestExplorableChartView::axesFitTheirData()
{
    // 2,100 points run edge to edge, not to 4,000; the values keep a little room.
    std::vector<double> values;
    for (int i = 0; i < 2100; ++i)
        values.push_back(1000 + (i % 50));
    showCurve(values);
    // x runs exactly from 0 to 2099. y spans 1000 to 1049 with a margin of under 5 on each side.
    m_view->showCurves();
    QCOMPARE(axis(Qt::Horizontal)->min(), 0.0);
    QCOMPARE(axis(Qt::Horizontal)->max(), 2099.0);
    QVERIFY(axis(Qt::Vertical)->min() < 1000 && axis(Qt::Vertical)->min() > 995);
    QVERIFY(axis(Qt::Vertical)->max() > 1049 && axis(Qt::Vertical)->max() < 1054);
}

void TestExplorableChartView::timeAxisPlacesPointsAtTheirTimes()
{
    // Four trades in table order; the second closed first, the fourth's time is unknown.
    const qint64 day = 86400 * 1000;
    const qint64 start = QDateTime(QDate(2021, 3, 1), QTime(0, 0), Qt::UTC).toMSecsSinceEpoch();
    const std::vector<std::optional<qint64>> times = {start + 2 * day, start, start + 5 * day,
                                                      std::nullopt};
    // Times are set for curve 0 before its data is shown. The lambda captures times by reference,
    // so the vector must outlive every call made in this test.
    m_view->setCurveTimes(0, [&times](int i) { return times[size_t(i)]; });
    showCurve({10, 20, 30, 40});
    m_view->showCurves();
    auto *toggle = m_view->findChild<QComboBox *>(QStringLiteral("xAxisSwitch"));
    QVERIFY(toggle && toggle->isVisible());
    // Index 0 of the switch is x by table index and index 1 is time. The view starts on index 0
    // with the date labels hidden.
    QCOMPARE(toggle->currentIndex(), 0);
    QVERIFY(!m_view->dateLabels()->isShown());
    QSignalSpy switched(m_view.get(), &ExplorableChartView::xAxisChanged);

    // Emitting the combo box's activated signal directly acts as a user choice, and xAxisChanged
    // is emitted once.
    toggle->activated(1);
    QCOMPARE(m_view->xAxis(), ExplorableChartView::XAxis::Time);
    QCOMPARE(switched.size(), 1);
    QVERIFY(m_view->dateLabels()->isShown());
    // In time order; the unknown time takes the time of the point before it.
    QCOMPARE(m_series->points(), (QList<QPointF>{{double(start), 20},
                                                 {double(start + 2 * day), 10},
                                                 {double(start + 5 * day), 30},
                                                 {double(start + 5 * day), 40}}));
    QCOMPARE(axis(Qt::Horizontal)->min(), double(start));
    QCOMPARE(axis(Qt::Horizontal)->max(), double(start + 5 * day));
    // curveX gives a point's x by its table index: for point 0 that is its time, two days after
    // start.
    QCOMPARE(m_view->curveX(0, 0), double(start + 2 * day));
    // The pointer and a click name the trade's own point.
    const QPoint pixel = pixelOf(double(start), 20);
    // The leftmost drawn point is table point 1, the earliest time, and both the pointer text and
    // the click name that table index.
    QCOMPARE(m_view->textAt(pixel), QStringLiteral("point 1: 20"));
    QSignalSpy selected(m_view.get(), &ExplorableChartView::pointSelected);
    QTest::mouseClick(viewport(), Qt::LeftButton, {}, pixel);
    QCOMPARE(selected.size(), 1);
    QCOMPARE(selected.first().at(1).toInt(), 1);
    const QStringList labels = m_view->dateLabels()->axis()->categoriesLabels();
    // Date labels are written as day, month and two-digit year, and the day after start is among
    // them.
    QVERIFY(labels.contains(QStringLiteral("02.03.21")));

    // Back on index x, the points return to table order at x 0 to 3, and the value axis labels
    // show again.
    toggle->activated(0);
    QCOMPARE(m_series->points(), (QList<QPointF>{{0, 10}, {1, 20}, {2, 30}, {3, 40}}));
    QCOMPARE(axis(Qt::Horizontal)->max(), 3.0);
    QVERIFY(!m_view->dateLabels()->isShown());
    QVERIFY(axis(Qt::Horizontal)->labelsVisible());
}

void TestExplorableChartView::timeAxisIsKeptForNewData()
{
    // The choice belongs to the chart: a new calculation is drawn on the same axis.
    const qint64 start = QDateTime(QDate(2021, 3, 1), QTime(0, 0), Qt::UTC).toMSecsSinceEpoch();
    // Point i is i hours after start.
    m_view->setCurveTimes(0, [start](int i) { return start + qint64(i) * 3600 * 1000; });
    showCurve({1, 2, 3});
    m_view->setXAxis(ExplorableChartView::XAxis::Time);
    m_values = {5, 6, 7, 8, 9};
    // showCurves with new data keeps the time axis. All 5 points are placed at their hours, and
    // the switch still shows index 1.
    m_view->showCurves();
    QCOMPARE(m_view->xAxis(), ExplorableChartView::XAxis::Time);
    QCOMPARE(m_series->count(), 5);
    QCOMPARE(m_series->at(4).x(), double(start + 4 * 3600 * 1000));
    QCOMPARE(m_view->findChild<QComboBox *>(QStringLiteral("xAxisSwitch"))->currentIndex(), 1);
}

void TestExplorableChartView::denseCurveDrawsAsDots()
{
    // 120,000 values of a per-trade measure: zoomed out they are dots (thinned), not a line
    // that fills the plot; zoomed in to a few dozen the line is back.
    m_view->setDenseAsDots(0);
    std::vector<double> values;
    for (int i = 0; i < 120000; ++i)
        values.push_back((i * 7919) % 101);
    showCurve(values);
    m_view->showCurves();
    QScatterSeries *dots = m_view->dotsOf(0);
    QVERIFY(dots);
    // Zoomed out, the line series is empty, and a separate scatter series in the same colour holds
    // the thinned points.
    QCOMPARE(m_series->count(), 0);
    QVERIFY(dots->count() > 1000 && dots->count() <= int(kMaxDrawnPoints));
    QCOMPARE(dots->color(), m_series->color());
    // A factor of 3000 along x leaves about 40 x units, few enough that the dots go and the line
    // returns.
    m_view->zoomAt(pixelOf(60000, 50), 3000, Qt::Horizontal);
    QVERIFY(axis(Qt::Horizontal)->max() - axis(Qt::Horizontal)->min() < 41);
    QCOMPARE(dots->count(), 0);
    QVERIFY(m_series->count() > 30);
    // A dot is picked like a point of the line.
    m_view->resetView();
    QVERIFY(dots->count() > 0);
    // Dots sit at an x equal to their point index, so the selected index equals the dot's x.
    Q_EMIT dots->clicked(dots->at(10));
    QCOMPARE(m_view->selectedPoint().index, int(dots->at(10).x()));
}

void TestExplorableChartView::emptyChartShowsItsHint()
{
    // No hint text has been set yet, so none shows even though there is no data.
    QVERIFY(!m_view->showsEmptyText()); // no text: nothing to show
    m_view->setEmptyText(QStringLiteral("Импортируйте выписку"));
    QVERIFY(m_view->showsEmptyText());
    showCurve({1, 2, 3});
    // Data hides the hint, and emptying the data and redrawing brings it back.
    QVERIFY(!m_view->showsEmptyText());
    m_values.clear();
    m_view->showCurves();
    QVERIFY(m_view->showsEmptyText());
    // The hint is drawn in the plot, and only there.
    const QImage withHint = m_view->grab().toImage();
    m_view->setEmptyText(QString());
    const QImage without = m_view->grab().toImage();
    // The plot area mapped to viewport pixels. Only the strip above its top is compared.
    const QRect plot =
        m_view->mapFromScene(m_view->chart()->mapRectToScene(m_view->chart()->plotArea()))
            .boundingRect();
    QVERIFY(withHint != without);
    // The strip above the plot is the same with and without the hint, while the whole images
    // differ.
    QCOMPARE(withHint.copy(0, 0, withHint.width(), plot.top()),
             without.copy(0, 0, without.width(), plot.top()));
}

void TestExplorableChartView::dateLabels_data()
{
    QTest::addColumn<QDateTime>("from");
    QTest::addColumn<QDateTime>("to");
    QTest::addColumn<QStringList>("labels");
    const auto at = [](int y, int m, int d, int h = 0, int min = 0) {
        return QDateTime(QDate(y, m, d), QTime(h, min), Qt::UTC);
    };
    // Labels fall on round steps at or after the start, so a start at 9:10 gives a first label at
    // 10:00.
    QTest::newRow("hours") << at(2021, 3, 1, 9, 10) << at(2021, 3, 1, 14, 0)
                           << QStringList{"01.03.21 10:00", "01.03.21 11:00", "01.03.21 12:00",
                                          "01.03.21 13:00", "01.03.21 14:00"};
    QTest::newRow("days") << at(2021, 3, 1, 12) << at(2021, 3, 6)
                          << QStringList{"02.03.21", "03.03.21", "04.03.21", "05.03.21",
                                         "06.03.21"};
    QTest::newRow("months") << at(2020, 11, 20) << at(2021, 4, 2)
                            << QStringList{"12.2020", "01.2021", "02.2021", "03.2021", "04.2021"};
    // Over more than eight years the step grows to two years, so the labels land on the even years
    // 2014 to 2022.
    QTest::newRow("years") << at(2013, 12, 31) << at(2022, 6, 1)
                           << QStringList{"2014", "2016", "2018", "2020", "2022"};
}

void TestExplorableChartView::dateLabels()
{
    // Round UTC moments, whatever the computer's zone.
    QFETCH(QDateTime, from);
    QFETCH(QDateTime, to);
    QFETCH(QStringList, labels);
    QStringList texts;
    // Labels returns pairs of text and position for a range in milliseconds, with 5 as the label
    // count asked for. Only the texts are compared.
    for (const auto &[text, at] : DateAxisLabels::Labels(double(from.toMSecsSinceEpoch()),
                                                         double(to.toMSecsSinceEpoch()), 5))
        texts.append(text);
    QCOMPARE(texts, labels);
}

void TestExplorableChartView::curveAtGivenXs()
{
    // 10,000 points at uneven x (times, say): point i at 1000 + 3 i + (i % 3), the same rules as
    // a curve at x = i, on the given x.
    std::vector<double> xs, values(10000, 0.0);
    // x grows by 4, 4 and then 1 in turn, so it always increases, and lower_bound below finds each
    // drawn x exactly.
    for (int i = 0; i < 10000; ++i)
        xs.push_back(1000.0 + 3 * i + i % 3);
    values[5003] = 100;
    values[5005] = 50;
    std::unique_ptr<ExplorableChartView> view(CreateChartView(
        nullptr, QStringLiteral("Timed"), {0, 0, 600, 300}, QStringLiteral("Timed")));
    QLineSeries *series = AddLineSeries(view.get(), QStringLiteral("TimedSeries"));
    // The fourth callback supplies the x values, so picking and redraws use xs in place of the
    // index.
    view->addCurve(
        series, [&values]() -> const std::vector<double> & { return values; },
        [&values](int i) { return QStringLiteral("point %1: %2").arg(i).arg(values[size_t(i)]); },
        [&xs]() -> const std::vector<double> & { return xs; });
    SetSeriesPoints(series, xs, values);
    FitAxes(view.get());
    view->show();
    QVERIFY(QTest::qWaitForWindowExposed(view.get()));
    QApplication::processEvents();
    QVERIFY(series->count() <= int(kMaxDrawnPoints));
    // Thinning keeps the first point at x 1000 and the last at the final x.
    QCOMPARE(series->points().constFirst(), QPointF(1000, 0));
    QCOMPARE(series->points().constLast().x(), xs.back());

    // The same mapping as pixelOf, for this view and series, at the point's own x.
    const auto pixelOfPoint = [&](size_t i) {
        const QPointF p = view->chart()->mapToPosition(QPointF(xs[i], values[i]), series);
        return view->mapFromScene(view->chart()->mapToScene(p));
    };
    // A point left out of the drawing is still found, at its own x.
    QCOMPARE(view->pointAt(pixelOfPoint(5005)).index, 5005);
    QCOMPARE(view->textAt(pixelOfPoint(5005)), QStringLiteral("point 5005: 50"));

    // Zoomed in, the curve is drawn point for point from the full data, at the given x.
    view->zoomAt(pixelOfPoint(5004), 1000, Qt::Horizontal);
    const QValueAxis *x = qobject_cast<QValueAxis *>(view->chart()->axes(Qt::Horizontal).at(0));
    // Each drawn point is an exact pair taken from xs and values.
    for (const QPointF &p : series->points()) {
        const auto i = size_t(std::lower_bound(xs.begin(), xs.end(), p.x()) - xs.begin());
        QCOMPARE(xs[i], p.x());
        QCOMPARE(values[i], p.y());
    }
    // The redraw reaches to the first point at or past each axis edge.
    QVERIFY(series->points().constFirst().x() <= x->min());
    QVERIFY(series->points().constLast().x() >= x->max());
    QVERIFY(series->count() < 100);

    // The series' own click (a hit on the line) picks the point nearest by x.
    QSignalSpy spy(view.get(), &ExplorableChartView::pointSelected);
    // xs[5004] is 16012 and xs[5005] is 16016, so the midpoint between them is at +2: +1.9 picks
    // 5004, and +2.1 picks 5005.
    Q_EMIT series->clicked(QPointF(xs[5004] + 1.9, 0));
    QCOMPARE(spy.at(0).at(1).toInt(), 5004);
    Q_EMIT series->clicked(QPointF(xs[5004] + 2.1, 0));
    QCOMPARE(spy.at(1).at(1).toInt(), 5005);
}

// QTEST_MAIN creates a QApplication, which the widgets, tooltips and grabs in these tests need.
QTEST_MAIN(TestExplorableChartView)
#include "tst_explorablechartview.moc"
