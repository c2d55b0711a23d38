// Returns over calendar time: months and years, days, hours, holding times, the underwater curve
// and the loss limits of a funded account.
#pragma once

#include "analysis/accountsummary.h"
#include "analysis/chartdata.h"
#include "analysis/gridshading.h"
#include "statement/cellerror.h"
#include "statement/rowselection.h"
#include "statement/statementtable.h"

#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <vector>

/// The tab's caption, also the title of its messages and its report section: "Доходность".
QString ReturnsCaption();
/// "Янв" ... "Дек".
QStringList ReturnsMonthNames();
/// The eight holding-time buckets, shortest first: "< 1 мин" ... ">= 7 дн".
QStringList HoldingBucketNames();
/// The fields' captions, as messages about them name them.
QString DailyLimitCaption();
QString MaxLimitCaption();

/// The limits at start, in percent of the initial deposit.
constexpr int kDefaultDailyLimitPercent = 5;
constexpr int kDefaultMaxLimitPercent = 10;

struct ReturnsSettings {
    /// Where the balance starts and the balance and credit rows that move it, taken exactly as
    /// "Сводка" takes them; its decimal separator reads the fields and writes every text.
    SummarySettings account;
    /// "Дневной лимит убытка, %" and "Максимальный убыток, %": numbers of percent, decimals
    /// allowed, not below 0.
    QString dailyLimitPercent = QString::number(kDefaultDailyLimitPercent);
    QString maxLimitPercent = QString::number(kDefaultMaxLimitPercent);
};

/// The trades of one hour or one holding bucket.
struct ReturnsGroup {
    int trades = 0;
    int wins = 0; ///< results >= 0
    double net = 0;
    QString tradesText, netText, winPercentText; ///< win percent "0.00" without trades
};

/// One row of the monthly table. A month (or year) without trades has empty texts; one whose
/// trades all met an empty account shows "0.00".
struct ReturnsYear {
    int year = 0;
    std::array<int, 12> trades{};
    std::array<double, 12> percent{}; ///< gain of the month's measured trades
    std::array<double, 12> money{};   ///< sum of all its results
    std::array<QString, 12> percentText, moneyText;
    int yearTrades = 0;
    double yearPercent = 0, yearMoney = 0;
    QString yearPercentText, yearMoneyText;
};

/// One day (CloseDate) with trades.
struct ReturnsDay {
    qint64 day = 0; ///< days since 1970-01-01
    QString date;   ///< "YYYY.MM.DD"
    int trades = 0;
    double net = 0;
    double gainPercent = 0; ///< of its measured trades
    double loss = 0;        ///< how far the running sum of its results fell below 0
    bool breach = false;    ///< the loss is above the daily limit
    QString tradesText, netText, gainText;
    size_t firstTrade = 0; ///< its trades are dayTrades[firstTrade, firstTrade + trades)
};

struct ReturnsLimits {
    QString dailyLimitPercentText, maxLimitPercentText; ///< the limits, 2 decimals
    double dailyLimitMoney = 0; ///< the daily limit in money: initial deposit × percent / 100
    double maxLossLevel = 0;    ///< initial deposit × (1 − percent / 100)
    QString worstDay;           ///< earliest day of the largest loss; "" when no day lost
    double worstDayLoss = 0;
    QString worstDayLossText;
    QStringList breachDays; ///< days whose loss is above the daily limit, ascending
    /// Ticket and row of the first trade after which the balance is below maxLossLevel; ""
    /// and -1 when none.
    QString maxLossBreachedAt;
    int maxLossBreachedRow = -1;
};

struct ReturnsResult {
    std::optional<CellError> error; ///< set when the calculation failed; nothing else is
    double initialDeposit = 0;
    QString initialDepositText;
    double gainPercent = 0;
    QString gainPercentText;
    int unmeasured = 0; ///< trades met with a balance of 0 or less
    QString unmeasuredText;
    std::vector<ReturnsYear> monthly; ///< every year from the first trade's to the last's
    std::vector<ReturnsDay> daily;    ///< days with trades, ascending
    std::vector<int> dayTrades;       ///< statement rows, day by day, in close order
    std::array<ReturnsGroup, 24> hours;
    std::array<ReturnsGroup, 8> holding;
    /// After each trade in close order: the fall below the running peak in percent of the peak
    /// (0 or below), labelled with the trade's row.
    TradeCurve underwater;
    std::vector<qint64> underwaterMsecs; ///< each point's close instant, ms since 1970 UTC
    qint64 longestUnderwaterSeconds = 0;
    QString longestUnderwaterDaysText; ///< days, one decimal
    ReturnsLimits limits;
};

/// Returns of the statement table over calendar time. Trades are the rows that are not deleted
/// pending orders, in order of close time (CloseDate and CloseTime as text, equal times in table
/// order). The balance starts at the initial deposit of "Сводка" and moves by every trade result
/// and every balance and credit row at its time (a row at the same time as a trade's close
/// first). A trade's return is its result over the balance just before it; a trade met with a
/// balance of 0 or less (in whole cents) has none and is left out of every gain. Gains are
/// time-weighted: (Π (1 + r) − 1) × 100. The underwater curve follows the account rule of
/// "Сводка": money paid in or out is neither a drawdown nor its end.
///
/// Errors: a field that is no number ("Начальный баланс" when the statement has no balance of
/// its own, then the two limits), then the first trade row in table order with a bad OpenDate,
/// OpenTime, CloseDate or CloseTime (dates and times read as the quote chart reads them), a
/// close before the open (named by CloseTime), or a Profit that is not a number.
ReturnsResult CalculateReturns(const StatementTable &table, const ReturnsSettings &settings,
                               const RowSelection &rows = RowSelection());

/// The monthly table as a grid: row 0 "", "Янв" ... "Дек", "Год"; then one row per year with
/// the percentages (or with `money` the sums). Months are shaded green or red against the
/// largest month of the table, the year column against the largest year.
struct ReturnsGrid {
    std::vector<QStringList> grid;
    ShadeGrid shades;
};
ReturnsGrid ReturnsMonthlyGrid(const ReturnsResult &result, bool money);

/// One month of the calendar: row 0 "Пн" ... "Вс", then its weeks Monday to Sunday. A day's
/// cell is its number, and beneath it the day's net result when it had trades, shaded green
/// or red by its size against the largest daily result of the month. `days[week][weekday]`
/// is the index into ReturnsResult::daily of the cell's day, or -1.
struct ReturnsCalendar {
    std::vector<QStringList> grid;
    ShadeGrid shades;
    std::vector<std::array<int, 7>> days;
};
ReturnsCalendar ReturnsCalendarMonth(const ReturnsResult &result, int year, int month,
                                     QChar decimalSeparator);

/// The index into ReturnsResult::daily of `day` (days since 1970-01-01), or -1.
int ReturnsDayIndex(const ReturnsResult &result, qint64 day);

/// The limit check in words, one line each, as the tab lists it and the text report prints it:
/// the two limits in money, the worst day, every breach day, where the overall limit was broken,
/// and "лимиты не нарушены" when neither limit was.
QStringList ReturnsLimitLines(const ReturnsResult &result, QChar decimalSeparator);
