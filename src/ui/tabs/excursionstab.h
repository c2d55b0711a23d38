// The "MAE/MFE" tab: how far each trade went against and for the trader, per pair and as points.
#pragma once

#include "analysis/chartdata.h"
#include "analysis/excursions.h"

#include "tabs/analysistab.h"

#include <vector>

class ExplorableChartView;
class QLabel;
class QScatterSeries;
class QTableView;
class QuoteChartPage;
class ReadoutBar;
class ResultGridModel;

class ExcursionsTab : public AnalysisTab {
    Q_OBJECT
public:
    /// The history folder and the GMT shift are read from `chartPage`, which also draws a trade
    /// double-clicked on a chart.
    ExcursionsTab(OrderListModel *orders, QuoteChartPage *chartPage, QWidget *parent = nullptr);

    const ExcursionsResult &result() const { return m_result; }
    QString caption() const override { return ExcursionsCaption(); }
    /// excursionsCalculate. With "Путь к котировкам" empty nothing is computed and the note beside
    /// the grid asks for the folder (no message box).
    bool calculate() override;
    void reset() override;

    /// maeChart (0) and mfeChart (1).
    ExplorableChartView *chart(int chart) const { return m_charts[chart]; }
    /// The winners (group 0, green) or losers (group 1, red) of chart `chart`.
    QScatterSeries *series(int chart, int group) const { return m_series[chart][group]; }
    /// The measured trade (position in result().trades) of point `index` of that curve; -1 for
    /// none.
    int tradeOfPoint(int chart, int group, int index) const;
    /// Shows the trade of a point in the readout bar.
    void showTradeOfPoint(int chart, int group, int index);
    /// Draws the trade of a point on "На графике"; false when its row is gone.
    bool drawTradeOfPoint(int chart, int group, int index);

Q_SIGNALS:
    /// A trade was drawn on "На графике": the window shows that page.
    void tradeDrawn();

private:
    /// One scatter curve: its points sorted by x, and the trade of each.
    struct Curve {
        std::vector<double> x, y;
        std::vector<int> trades;
    };
    void fillCurves();
    QString pointText(int chart, int group, int index) const;
    QString noteText() const;

    QuoteChartPage *m_chartPage;
    ExplorableChartView *m_charts[2];
    QScatterSeries *m_series[2][2];
    Curve m_curves[2][2];
    QTableView *m_grid;
    ResultGridModel *m_gridModel;
    QLabel *m_note;
    ReadoutBar *m_readout;
    ExcursionsResult m_result;
    PointLabels m_tickets; // the ticket of each measured trade, taken when it was shown
};
