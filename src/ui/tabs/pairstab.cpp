// Pairs tab layout and rendering of a PairsResult.
#include "tabs/pairstab.h"

#include "anchorlayout.h"
#include "charts/axislabels.h"
#include "charts/chartfactory.h"
#include "charts/seriespoints.h"
#include "gridview.h"
#include "orderlistmodel.h"
#include "pagesize.h"
#include "resultgridmodel.h"
#include "statement/tradereadout.h"

#include <QChart>
#include <QLegend>
#include <QLegendMarker>
#include <QPushButton>
#include <QTableView>

namespace {
// Column widths of the pair grid, given both when the grid is created and when its model is
// attached.
const QList<int> kGridWidths = {83, 56, 51};
}

// Builds Chart1 with kPairCurveCount line series, then the pair grid and the calculate button, and
// anchors them so the chart stretches with the page while the grid and button keep to their edges.
PairsTab::PairsTab(OrderListModel *orders, QWidget *parent) : AnalysisTab(orders, parent)
{
    setObjectName(QStringLiteral("TabSheet2"));
    m_profitChart = CreateChartView(this, QStringLiteral("Chart1"), {8, 8, 689, 497},
                                    tr("График профита по валютам"));
    QLegend *legend = m_profitChart->chart()->legend();
    legend->setAlignment(Qt::AlignRight);
    QFont legendFont = legend->font();
    legendFont.setBold(true);
    legendFont.setPixelSize(12);
    legend->setFont(legendFont);
    legend->show();

    // Series 1 and 2 take the chart's own colours; the rest are fixed, each its own: series 11
    // and 12 would repeat the lime and olive of series 6 and 5 and get red and grey instead.
    // clang-format off
    const QColor colours[kPairCurveCount] = {
        QColor(), QColor(), QColor(255, 128, 64), QColor(0, 0, 255), QColor(128, 128, 0),
        QColor(0, 255, 0), QColor(255, 0, 255), QColor(0, 128, 128), QColor(0, 0, 128),
        QColor(128, 0, 0), QColor(255, 0, 0), QColor(128, 128, 128), QColor(128, 0, 128)};
    // clang-format on
    for (int i = 0; i < kPairCurveCount; ++i) {
        QLineSeries *series =
            AddLineSeries(m_profitChart, QStringLiteral("Series%1").arg(i + 1), colours[i]);
        series->setName(QStringLiteral("Series%1").arg(i + 1));
        m_pairCurves.append(series);
        // Every curve's legend marker starts hidden; calculate shows it only while the curve has a
        // pair, and reset hides it again.
        legend->markers(series).constFirst()->setVisible(false);
        // The lambdas capture only this and the slot index, so the chart always reads the current
        // m_result and m_labels through curveValues and pointText.
        m_profitChart->addCurve(
            series, [this, i]() -> const std::vector<double> & { return curveValues(i); },
            [this, i](int index) { return pointText(i, index); });
    }

    m_pairGridModel = new ResultGridModel(this);
    m_pairGridModel->setHeader(PairsGridHeader());
    m_pairGrid = CreateResultGrid(this, QStringLiteral("st2"), {703, 8, 209, 497}, kGridWidths);
    SetGridModel(m_pairGrid, m_pairGridModel, kGridWidths);

    createCalculateButton(QStringLiteral("Button1"), {24, 512, 113, 25});

    auto *layout = new AnchorLayout(this, kPageSize);
    layout->anchor(m_profitChart, AnchorLayout::Stretch);
    layout->anchor(m_pairGrid, {1, 0, 0, 1});
    layout->anchor(calculateButton(), AnchorLayout::Bottom);
}

// Returns false and keeps the previous result on screen when no selection is made or the
// calculation reports an error; only a successful result replaces m_result.
bool PairsTab::calculate()
{
    const std::optional<TabSelection> selection = select();
    if (!selection)
        return false;
    PairsResult result =
        CalculatePairResults(orders()->table(), orders()->decimalSeparator(), selection->rows);
    if (showError(result.error))
        return false;
    m_result = std::move(result);
    // Every slot is rebuilt. Slots past the result's curve count get empty labels, so pointText
    // never reads labels left from an earlier, longer result: with 5 pairs, slots 5 to 12 are
    // emptied.
    for (size_t i = 0; i < m_labels.size(); ++i)
        m_labels[i] = i < m_result.curves.size()
                          ? PointLabels(orders()->table(), m_result.curves[i].points)
                          : PointLabels();
    m_pairGridModel->setGrid(m_result.grid, m_result.shades);
    QLegend *legend = m_profitChart->chart()->legend();
    for (int i = 0; i < kPairCurveCount; ++i) {
        QLineSeries *series = m_pairCurves[i];
        const bool drawn = size_t(i) < m_result.curves.size();
        // Series without a pair keep their earlier title and stay empty, out of the legend.
        if (drawn)
            series->setName(m_result.curves[size_t(i)].title);
        // For a slot without a pair, curveValues returns the shared empty vector, so that series
        // is left with no points.
        SetSeriesPoints(series, curveValues(i));
        legend->markers(series).constFirst()->setVisible(drawn);
    }
    FitAxes(m_profitChart);
    return true;
}

const std::vector<double> &PairsTab::curveValues(int i) const
{
    // Static so the returned reference stays valid after the call when the curve has no pair.
    static const std::vector<double> none;
    return size_t(i) < m_result.curves.size() ? m_result.curves[size_t(i)].points.values : none;
}

QString PairsTab::pointText(int curve, int index) const
{
    // Gives empty text for a slot with no pair or for an index outside that curve's labels, such
    // as a hover on a series whose result is shorter.
    if (size_t(curve) >= m_result.curves.size() || index < 0 ||
        size_t(index) >= m_labels[size_t(curve)].size())
        return QString();
    const PairCurve &pair = m_result.curves[size_t(curve)];
    // The text is the pair's title, three spaces, then the readout of the trade behind that point,
    // using its source row and cumulative value.
    return pair.title + QStringLiteral("   ") +
           TradePointText(orders()->table(), m_labels[size_t(curve)].at(size_t(index)),
                          pair.points.rows[size_t(index)], pair.points.values[size_t(index)],
                          orders()->decimalSeparator());
}

void PairsTab::reset()
{
    // The result and labels are cleared first, so the chart lambdas find no curves while the
    // series are emptied.
    m_result = PairsResult();
    m_labels.fill(PointLabels());
    // The grid keeps only its header row.
    m_pairGridModel->setGrid({PairsGridHeader()});
    QLegend *legend = m_profitChart->chart()->legend();
    for (QLineSeries *series : std::as_const(m_pairCurves)) {
        series->clear();
        legend->markers(series).constFirst()->setVisible(false);
    }
    // The axes are refitted once, after every series is empty.
    FitAxes(m_profitChart);
}
