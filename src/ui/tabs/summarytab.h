// The "Сводка" tab: the terminal's Details figures, the account's own drawdowns, a balance chart.
#pragma once

#include "analysis/accountsummary.h"
#include "tabs/analysistab.h"

#include <utility>
#include <vector>

class AnchorLayout;
class QAreaSeries;
class ExplorableChartView;
class QLabel;
class QLineSeries;
class StatementBalanceField;

class SummaryTab : public AnalysisTab {
    Q_OBJECT
public:
    /// `initialBalance` is the statistics tab's "Начальный баланс", where a statement without a
    /// balance of its own starts.
    SummaryTab(OrderListModel *orders, const StatementBalanceField *initialBalance,
               QWidget *parent = nullptr);

    const AccountSummaryResult &result() const { return m_result; }
    QLineSeries *balanceSeries() const { return m_balanceCurve; }
    QLineSeries *terminalSeries() const { return m_terminalCurve; }
    /// The drawdowns: the area between the running peak and the balance.
    QAreaSeries *drawdownArea() const { return m_drawdownArea; }

    QString caption() const override { return SummaryCaption(); }
    /// Button12.
    bool calculate() override;
    void reset() override;

private:
    /// Lays the figures out as the statement's kind of summary lays them out (the newer
    /// terminal's for a Trade History Report, under its account line), the chart below them.
    void layOutFigures();
    void show(AccountSummaryResult result);
    /// The balance chart of the result shown, on the x axis chosen.
    void drawCurves();
    QString pointText(int index) const;

    const StatementBalanceField *m_initialBalance;
    AnchorLayout *m_layout;
    SummaryKind m_kind = SummaryKind::Mt4;
    QWidget *m_figures = nullptr; ///< the figures' captions and values, of m_kind's layout
    QLabel *m_account = nullptr;  ///< the report's account line (the newer terminal's layout)
    /// The value label of each figure of SummaryLayout, line by line, with the figure's key.
    std::vector<std::pair<const char *, QLabel *>> m_values;
    ExplorableChartView *m_balanceChart; // Chart12
    QLineSeries *m_balanceCurve;
    QLineSeries *m_terminalCurve;
    QLineSeries *m_peakEdge;    // upper edge of the drawdown area
    QLineSeries *m_balanceEdge; // lower edge
    QAreaSeries *m_drawdownArea;
    AccountSummaryResult m_result;
    size_t m_firstDrawn = 0;             // the curve's point at x = 0
    std::vector<double> m_balanceValues; // the balance from that point on, for the pointer
};
