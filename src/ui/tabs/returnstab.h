// The "Доходность" tab: returns by month and year, a calendar of days, daily results, the
// underwater curve, hours and holding times, and the loss limits of a funded account.
#pragma once

#include "analysis/returns.h"
#include "tabs/analysistab.h"
#include "tabs/statementbalancefield.h"

#include <vector>

class ExplorableChartView;
class QAreaSeries;
class QBarSet;
class QLabel;
class QLineEdit;
class QLineSeries;
class QListWidget;
class QPushButton;
class QTabWidget;
class QTableView;
class ResultGridModel;

class ReturnsTab : public AnalysisTab {
    Q_OBJECT
public:
    explicit ReturnsTab(OrderListModel *orders, QWidget *parent = nullptr);

    /// The result now shown (empty before the first complete press).
    const ReturnsResult &result() const { return m_result; }
    /// The underwater curve: x the close instant in ms since 1970 UTC, y the percent.
    QLineSeries *underwaterSeries() const { return m_underwaterCurve; }
    /// The daily results' bars (areas over each day) and the points the pointer finds on them.
    QAreaSeries *gainBars() const { return m_gainBars; }
    QAreaSeries *lossBars() const { return m_lossBars; }
    QLineSeries *dailyPoints() const { return m_dailyPoints; }
    /// Net result per hour 0..23 and per holding bucket.
    QBarSet *hourBars() const { return m_hourBars; }
    QBarSet *holdingBars() const { return m_holdingBars; }

    /// The month the calendar shows (year * 12 + month - 1), or -1 before a result.
    int shownMonth() const { return m_shownMonth; }
    /// Shows month `monthIndex` (year * 12 + month - 1) in the calendar.
    void showMonth(int monthIndex);
    /// Lists the trades of day `index` of result().daily beside the calendar.
    void showDay(int index);
    /// The same, and turns the calendar to the day's month.
    void showDayAndMonth(int index);

    QString caption() const override { return ReturnsCaption(); }
    bool calculate() override;
    void reset() override;

private:
    void show(ReturnsResult result);
    void showMonthlyTable();
    void showDailyChart();
    void showUnderwaterChart();
    QString underwaterText(int index) const;
    QString dailyText(int index) const;
    QString groupText(const QString &name, const ReturnsGroup &group) const;
    QChar separator() const;

    QTabWidget *m_pages; // the tables and the calendar; the charts
    QLineEdit *m_initialBalance;
    StatementBalanceField m_balanceField{nullptr}; // what m_initialBalance stands for
    QLineEdit *m_dailyLimit;
    QLineEdit *m_maxLimit;
    QTableView *m_monthly;
    ResultGridModel *m_monthlyModel;
    QPushButton *m_moneyToggle; // checked: the monthly table shows money
    QLabel *m_totals;
    QListWidget *m_limits;
    QListWidget *m_dayTrades;
    QPushButton *m_previousMonth;
    QPushButton *m_nextMonth;
    QLabel *m_monthCaption;
    QTableView *m_calendar;
    ResultGridModel *m_calendarModel;
    std::vector<std::array<int, 7>> m_calendarDays; // per calendar row, the day index or -1
    ExplorableChartView *m_dailyChart;
    QAreaSeries *m_gainBars;
    QAreaSeries *m_lossBars;
    QLineSeries *m_dailyPoints;
    ExplorableChartView *m_underwaterChart;
    QLineSeries *m_underwaterCurve;
    ExplorableChartView *m_hoursChart;
    QBarSet *m_hourBars;
    ExplorableChartView *m_holdingChart;
    QBarSet *m_holdingBars;

    ReturnsResult m_result;
    PointLabels m_underwaterLabels;     // the tickets of the underwater points when shown
    std::vector<double> m_underwaterXs; // close instants, ms
    std::vector<double> m_dailyXs;      // noon of each day, ms
    std::vector<double> m_dailyValues;  // net result of each day
    int m_shownMonth = -1;
};
