// Risk tab layout and rendering of a RiskResult.
#include "tabs/risktab.h"

#include "analysis/sessionstatistics.h"
#include "anchorlayout.h"
#include "charts/axislabels.h"
#include "charts/chartfactory.h"
#include "charts/seriespoints.h"
#include "gridview.h"
#include "orderlistmodel.h"
#include "pagesize.h"
#include "readoutbar.h"
#include "resultgridmodel.h"
#include "statement/tradereadout.h"

#include <QChart>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

namespace {
// Pixel widths of the pair grid's columns.
const QList<int> kGridWidths = {73, 75, 76, 64};
}

RiskTab::RiskTab(OrderListModel *orders, QWidget *parent) : AnalysisTab(orders, parent)
{
    setObjectName(QStringLiteral("TabSheet5"));
    // One entry per chart, in the order curve() returns them: riskRatio, riskShare, shortfall.
    // Each entry gives an object name, a series name, a base geometry and a title marked for
    // translation, which tr translates at creation.
    const ChartLayout layouts[] = {
        {"Chart9",
         "Series16",
         {-8, 8, 617, 185},
         QT_TRANSLATE_NOOP("RiskTab", "Риск-менеджмент(TP/SL)")},
        {"Chart10",
         "LineSeries1",
         {0, 192, 609, 185},
         QT_TRANSLATE_NOOP("RiskTab", "Мани-менеджмент(% риска в сделках)")},
        {"Chart11",
         "LineSeries2",
         {-8, 376, 617, 179},
         QT_TRANSLATE_NOOP("RiskTab", "Недоборы в пунктах")},
    };
    // Each lambda captures i by value, so every chart keeps reading its own curve.
    for (int i = 0; i < 3; ++i) {
        const ChartLayout &l = layouts[i];
        ExplorableChartView *view =
            CreateChartView(this, QString::fromLatin1(l.name), l.geometry, tr(l.title));
        view->chart()->setPlotAreaBackgroundBrush(Qt::white);
        view->chart()->setPlotAreaBackgroundVisible(true);
        QLineSeries *series = AddLineSeries(view, QString::fromLatin1(l.series));
        // The values are read from m_result each time they are asked for. After a new result,
        // calculate only needs to call showCurves.
        view->addCurve(
            series, [this, i]() -> const std::vector<double> & { return curve(i).values; },
            [this, i](int index) { return pointText(i, index); });
        // A point's time is found through its trade's row in the order table.
        view->setCurveTimes(0, [this, i](int index) {
            return curve(i).closeMsecs(this->orders()->table(), size_t(index));
        });
        // One value per trade: a long run of them reads as dots, not as a filled band.
        view->setDenseAsDots(0);
        connect(view, &ExplorableChartView::pointSelected, this,
                [this, i](int, int index) { showTradeOfPoint(i, index); });
        m_curveCharts.append(view);
        m_curves.append(series);
    }

    auto *caption = new QLabel(tr("Усредненные значения по валютным парам"), this);
    caption->setObjectName(QStringLiteral("Label122"));
    caption->move(632, 16);
    caption->adjustSize(); // the tab's layout keeps the size a widget has
    m_pairGridModel = new ResultGridModel(this);
    m_pairGridModel->setHeader(RiskGridHeader());
    m_pairGrid = CreateResultGrid(this, QStringLiteral("st4"), {608, 32, 320, 473}, kGridWidths);
    SetGridModel(m_pairGrid, m_pairGridModel, kGridWidths);

    auto *balanceCaption = new QLabel(InitialBalanceCaption(), this);
    balanceCaption->setObjectName(QStringLiteral("Label121"));
    balanceCaption->move(696, 512);
    balanceCaption->adjustSize();
    m_initialBalance = new QLineEdit(QString::number(kDefaultRiskBalance), this);
    m_initialBalance->setObjectName(QStringLiteral("Edit3"));
    m_balanceField = StatementBalanceField(m_initialBalance);
    m_initialBalance->setGeometry(696, 528, 105, 21);

    createCalculateButton(QStringLiteral("Button4"), {616, 523, 75, 24});

    m_tradeReadout = new ReadoutBar(this);
    m_tradeReadout->setObjectName(QStringLiteral("sb1"));
    m_tradeReadout->setGeometry(0, 554, 936, 19);

    // The three curves share the height and most of the width; the grid and its fields the rest.
    auto *layout = new AnchorLayout(this, kPageSize);
    for (int i = 0; i < 3; ++i)
        layout->anchor(m_curveCharts[i], {0, i / 3.0, 0.6, 1 / 3.0});
    layout->anchor(caption, {0.6, 0, 0, 0});
    // The grid and the fields below it move right by 0.6 of the extra width. The fields also move
    // down with the bottom edge.
    layout->anchor(m_pairGrid, {0.6, 0, 0.4, 1});
    for (QWidget *w :
         {static_cast<QWidget *>(balanceCaption), static_cast<QWidget *>(m_initialBalance),
          static_cast<QWidget *>(calculateButton())})
        layout->anchor(w, {0.6, 1, 0, 0});
    layout->anchor(m_tradeReadout, AnchorLayout::BottomStretchWidth);
}

// Returns false and keeps the shown result when select() gives nothing or the result carries an
// error.
bool RiskTab::calculate()
{
    const std::optional<TabSelection> selection = select();
    if (!selection)
        return false;
    RiskSettings settings;
    settings.initialBalance = m_balanceField.text();
    settings.startingBalance = m_balanceField.statementBalance();
    if (selection->account)
        settings.operations = selection->account->operations;
    settings.decimalSeparator = orders()->decimalSeparator();
    RiskResult result = CalculateRiskResults(orders()->table(), settings, selection->rows);
    if (showError(result.error))
        return false;
    m_result = std::move(result);
    // The labels are rebuilt before showCurves, because pointText and showTradeOfPoint index into
    // them.
    m_pairGridModel->setGrid(m_result.grid);
    for (int i = 0; i < 3; ++i) {
        m_labels[i] = PointLabels(orders()->table(), curve(i));
        m_curveCharts[i]->showCurves();
    }
    return true;
}

void RiskTab::reset()
{
    // A new statement: its own starting balance, when it has one, goes into the balance field.
    m_balanceField.setStatementBalance(orders()->filteredStartingBalance(),
                                       orders()->decimalSeparator());
    m_result = RiskResult();
    // A grid with only its header row.
    m_pairGridModel->setGrid({RiskGridHeader()});
    for (int i = 0; i < 3; ++i) {
        m_labels[i] = PointLabels();
        m_curveCharts[i]->showCurves();
    }
    m_tradeReadout->clear();
}

// i must be 0..2. It indexes a fixed table of three curves.
const TradeCurve &RiskTab::curve(int i) const
{
    const TradeCurve *curves[3] = {&m_result.riskRatio, &m_result.riskShare, &m_result.shortfall};
    return *curves[i];
}

QString RiskTab::pointText(int curveIndex, int index) const
{
    const TradeCurve &points = curve(curveIndex);
    // Both the labels and the curve must hold the index. Either one being shorter gives empty
    // text.
    if (index < 0 || size_t(index) >= m_labels[curveIndex].size() || size_t(index) >= points.size())
        return QString();
    return TradePointText(orders()->table(), m_labels[curveIndex].at(size_t(index)),
                          points.rows[size_t(index)], points.values[size_t(index)],
                          orders()->decimalSeparator());
}

void RiskTab::showTradeOfPoint(int curve, int index)
{
    // Rejects a curve outside 0..2 or a point without a label, so a click on a stale index shows
    // nothing.
    if (curve < 0 || curve > 2 || index < 0 || size_t(index) >= m_labels[curve].size())
        return;
    // The readout shows the table row found for the point's ticket.
    m_tradeReadout->showLastRowWithTicket(orders()->table(), m_labels[curve].at(size_t(index)));
}
