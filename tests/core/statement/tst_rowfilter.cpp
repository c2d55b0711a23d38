// The row filter: which rows pass, a CloseDate it can't read, and calculations over its rows.
#include "analysis/accountsummary.h"
#include "analysis/exitoutcomes.h"
#include "analysis/filteredaccount.h"
#include "analysis/pairresults.h"
#include "analysis/returns.h"
#include "analysis/riskresults.h"
#include "analysis/sessionstatistics.h"
#include "analysis/streaks.h"
#include "analysis/weekdayresults.h"
#include "formats/statementimport.h"
#include "realstatements.h"
#include "statement/filterkeys.h"
#include "statement/rowfilter.h"
#include "statementfixture.h"

#include <QTest>

#include <functional>

// Registers RowFilter with Qt's metatype system so it can be a QTest data column and be read back
// with QFETCH.
Q_DECLARE_METATYPE(RowFilter)

class TestRowFilter : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // QtTest runs each *_data slot before the slot of the same name, then runs that test once per
    // row added; symbolRowCounts has no data slot and runs once.
    void passingRows_data();
    void passingRows();
    void unreadableCloseDate_data();
    void unreadableCloseDate();
    void keysFollowEdits_data();
    void keysFollowEdits();
    void calculationsNameRowsOfWholeTable_data();
    void calculationsNameRowsOfWholeTable();
    void calculationsEqualCutTable_data();
    void calculationsEqualCutTable();
    void summaryStartsAtPeriodBalance_data();
    void summaryStartsAtPeriodBalance();
    void symbolRowCounts();
    void filterDates_data();
    void filterDates();
};

namespace {

// Sets openDate to the close date as well, so each order opens and closes on one day. Prices, stop
// loss and take profit are the same for every row, so rows differ only in ticket, type, symbol,
// date and profit.
Order row(const char *ticket, const char *type, const char *symbol, const char *closeDate,
          const char *profit)
{
    Order o;
    o.ticket = QString::fromLatin1(ticket);
    o.type = QString::fromLatin1(type);
    o.symbol = QString::fromLatin1(symbol);
    o.openDate = QString::fromLatin1(closeDate);
    o.closeDate = QString::fromLatin1(closeDate);
    o.profit = QString::fromLatin1(profit);
    o.openPrice = QStringLiteral("1.2000");
    o.closePrice = QStringLiteral("1.2010");
    o.stopLoss = QStringLiteral("1.1950");
    o.takeProfit = QStringLiteral("1.2100");
    return o;
}

// One small statement: two months and a day at the year's end, three pairs, both directions,
// a deleted pending order of each direction.
std::vector<Order> fixtureOrders()
{
    // The tests count table rows with the header as row 0, so ticket 1001 is row 1 and 1007 is row
    // 7. Row 5 is 1005 (GBPUSD, BUY) and row 6 is 1006 (EURUSD). The type of 1003 carries a
    // trailing space, yet the Buy cases below still expect it to pass.
    return {
        row("1001", "BUY", "EURUSD", "2024.01.10", "10"),
        row("1002", "SELL", "GBPUSD", "2024.01.31", "-5"),
        row("1003", "BUYSTOP ", "EURUSD", "2024.02.01", "0"),
        row("1004", "SELLSTOP", "GBPUSD", "2024.02.15", "0"),
        row("1005", "BUY", "GBPUSD", "2024.02.29", "7"),
        row("1006", "SELL", "EURUSD", "2024.03.01", "-2"),
        row("1007", "BUY", "USDJPY", "2024.12.31", "3"),
    };
}

// Dereferences the parsed optional directly, so callers give only dates written as ParseFilterDate
// accepts them, as in "2024.02.29".
QDate day(const char *text)
{
    return *ParseFilterDate(QString::fromLatin1(text));
}

// A null pointer leaves that bound unset, giving a period open at that end; both null gives a
// filter with no period.
RowFilter period(const char *from, const char *to)
{
    RowFilter f;
    if (from)
        f.from = day(from);
    if (to)
        f.to = day(to);
    return f;
}

// Only the symbol list is set. Period and side stay at their defaults, so those two criteria let
// every row through.
RowFilter pairs(const QStringList &symbols)
{
    RowFilter f;
    f.symbols = symbols;
    return f;
}

// Only the direction is set; period and symbols stay at their defaults.
RowFilter side(TradeSide s)
{
    RowFilter f;
    f.side = s;
    return f;
}

// Collects the Ticket cell of each selected row, in the order RowSelection::of yields them. The
// expected lists are written in table order.
QStringList ticketsOf(const StatementTable &table, const RowSelection &rows)
{
    QStringList tickets;
    for (const int r : rows.of(table))
        tickets.append(table.cell(r, Column::Ticket));
    return tickets;
}

// The table of only the rows given, header first, in table order.
StatementTable cutTable(const StatementTable &table, const RowSelection &rows)
{
    // Row 0 of the source is copied first as the header, so the cut table has the same columns.
    // The selection yields only data rows.
    std::vector<QStringList> kept{table.rowTexts(0)};
    for (const int r : rows.of(table))
        kept.push_back(table.rowTexts(r));
    return StatementTable::fromRows(kept);
}

} // namespace

// Each row pairs a filter with the tickets expected to pass, in table order. Bounds are inclusive:
// "from 2024.02.01" keeps 1003, which closes that day. A period whose start is after its end
// passes nothing and is not an error.
void TestRowFilter::passingRows_data()
{
    QTest::addColumn<RowFilter>("filter");
    QTest::addColumn<QStringList>("tickets");
    const QStringList all{"1001", "1002", "1003", "1004", "1005", "1006", "1007"};
    QTest::newRow("nothing chosen") << RowFilter() << all;
    QTest::newRow("from only, its day included")
        << period("2024.02.01", nullptr) << QStringList{"1003", "1004", "1005", "1006", "1007"};
    QTest::newRow("to only, its day included")
        << period(nullptr, "2024.01.31") << QStringList{"1001", "1002"};
    QTest::newRow("one day") << period("2024.02.29", "2024.02.29") << QStringList{"1005"};
    QTest::newRow("across a month's end")
        << period("2024.01.31", "2024.02.15") << QStringList{"1002", "1003", "1004"};
    QTest::newRow("period covering all") << period("2000.01.01", "2099.12.31") << all;
    QTest::newRow("from after to") << period("2024.03.01", "2024.02.01") << QStringList();
    QTest::newRow("period before every row") << period(nullptr, "2023.12.31") << QStringList();
    QTest::newRow("one pair") << pairs({"EURUSD"}) << QStringList{"1001", "1003", "1006"};
    QTest::newRow("two pairs") << pairs({"USDJPY", "EURUSD"})
                               << QStringList{"1001", "1003", "1006", "1007"};
    // An empty symbol list passes no row at all. It is not treated as "no pair chosen".
    QTest::newRow("no pair chosen") << pairs({}) << QStringList();
    QTest::newRow("pair not in the table") << pairs({"AUDUSD"}) << QStringList();
    // Neither the lowercase name nor the name with a trailing space matches "EURUSD", so symbols
    // are compared with no case folding or trimming.
    QTest::newRow("pair compared exactly") << pairs({"eurusd", "EURUSD "}) << QStringList();
    // Pending rows count by their direction: BUYSTOP goes with Buy and SELLSTOP with Sell.
    QTest::newRow("buy, deleted BUYSTOP included")
        << side(TradeSide::Buy) << QStringList{"1001", "1003", "1005", "1007"};
    QTest::newRow("sell, deleted SELLSTOP included")
        << side(TradeSide::Sell) << QStringList{"1002", "1004", "1006"};
    // The period 02.01–06.30 keeps 1003 to 1006, and both pairs keep all four. Sell then leaves
    // 1004 (SELLSTOP) and 1006.
    RowFilter together = period("2024.02.01", "2024.06.30");
    together.symbols = QStringList{"EURUSD", "GBPUSD"};
    together.side = TradeSide::Sell;
    QTest::newRow("all three together") << together << QStringList{"1004", "1006"};
    // The period 02.01–02.15 keeps 1003 and 1004; Buy then drops the SELLSTOP, leaving 1003.
    RowFilter pendingOnly = period("2024.02.01", "2024.02.15");
    pendingOnly.side = TradeSide::Buy;
    QTest::newRow("period and direction: a deleted order alone")
        << pendingOnly << QStringList{"1003"};
}

// Checks that four paths agree on the same filter. These are SelectRows, RowTest over the cells,
// FilterKeys::Test over the keys, and FilterKeys::select.
void TestRowFilter::passingRows()
{
    QFETCH(RowFilter, filter);
    QFETCH(QStringList, tickets);
    const StatementTable table = TableOf(fixtureOrders());
    const RowFilterResult result = SelectRows(table, filter);
    QVERIFY(!result.error);
    QCOMPARE(ticketsOf(table, result.rows), tickets);
    // The selection's count must equal the number of rows that of() yields.
    QCOMPARE(result.rows.count(table), int(tickets.size()));
    // The list decides row by row the same way, from the cells and from the keys the window
    // keeps beside the table.
    const RowTest test(filter);
    const FilterKeys keys(table);
    const FilterKeys::Test keyTest(keys, filter);
    QStringList passing, passingByKeys;
    // Starts at 1 to skip the header row.
    for (int r = 1; r < table.rowCount(); ++r) {
        if (test(table, r) == RowVerdict::Pass)
            passing.append(table.cell(r, Column::Ticket));
        if (keyTest(r) == RowVerdict::Pass)
            passingByKeys.append(table.cell(r, Column::Ticket));
    }
    QCOMPARE(passing, tickets);
    QCOMPARE(passingByKeys, tickets);
    QCOMPARE(ticketsOf(table, keys.select(table, filter).rows), tickets);
}

// Each case edits row 5's CloseDate and states whether the filter must report it. The tickets
// column is checked only when errorRow is 0.
void TestRowFilter::unreadableCloseDate_data()
{
    QTest::addColumn<QString>("closeDate");
    QTest::addColumn<RowFilter>("filter");
    QTest::addColumn<int>("errorRow"); // 0: no error
    QTest::addColumn<QStringList>("tickets");
    const RowFilter from = period("2024.02.01", nullptr);
    const RowFilter to = period(nullptr, "2024.12.31");
    RowFilter pairsAndSide = pairs({"GBPUSD"});
    pairsAndSide.side = TradeSide::Buy;
    // "2024.02.30" fails because the day does not exist. "29.02.2024" fails because it is day
    // first. The empty cell fails as well. Each case sets a period, so the date must be read.
    QTest::newRow("no such day, with a period") << "2024.02.30" << from << 5 << QStringList();
    QTest::newRow("day first, with an end only") << "29.02.2024" << to << 5 << QStringList();
    QTest::newRow("empty, with a period") << "" << from << 5 << QStringList();
    // A row the other tests leave out is still read: its date decides nothing, but it is wrong.
    RowFilter otherPair = from;
    otherPair.symbols = QStringList{"USDJPY"};
    // Row 5 is GBPUSD, but the filter wants USDJPY. The error is still reported, so with a period
    // set the date is checked before the pair can rule the row out.
    QTest::newRow("on a row of another pair") << "2024.13.01" << otherPair << 5 << QStringList();
    // Without a period the bad date is ignored. GBPUSD with Buy leaves only 1005, because 1002 is
    // SELL and 1004 is SELLSTOP.
    QTest::newRow("without a period, not read")
        << "2024.02.30" << pairsAndSide << 0 << QStringList{"1005"};
    QTest::newRow("no filter, not read")
        << "garbage" << RowFilter() << 0
        << QStringList{"1001", "1002", "1003", "1004", "1005", "1006", "1007"};
}

void TestRowFilter::unreadableCloseDate()
{
    QFETCH(QString, closeDate);
    QFETCH(RowFilter, filter);
    QFETCH(int, errorRow);
    QFETCH(QStringList, tickets);
    StatementTable table = TableOf(fixtureOrders());
    // The keys are built before the edit. They are then refreshed for row 5 alone, which tests
    // that update picks up the new cell.
    FilterKeys keys(table);
    table.setCell(5, int(Column::CloseDate), closeDate);
    // The keys follow the edit of the row, as the window keeps them.
    keys.update(table, 5);
    const RowFilterResult byKeys = keys.select(table, filter);
    const RowFilterResult result = SelectRows(table, filter);
    // The key path must match SelectRows in whether an error occurs, in the rows kept and in the
    // error's description.
    QCOMPARE(bool(byKeys.error), bool(result.error));
    QCOMPARE(ticketsOf(table, byKeys.rows), ticketsOf(table, result.rows));
    if (result.error)
        QCOMPARE(byKeys.error->describe(), result.error->describe());
    if (errorRow == 0) {
        QVERIFY(!result.error);
        QCOMPARE(ticketsOf(table, result.rows), tickets);
        return;
    }
    QVERIFY(result.error);
    // The error names the table row (header counted as row 0), the column by name, and the cell
    // text exactly as written.
    QCOMPARE(result.error->row, errorRow);
    QCOMPARE(result.error->column, QStringLiteral("CloseDate"));
    QCOMPARE(result.error->text, closeDate);
    // The description must begin with the prefix shown, which carries row 5 and the column name.
    QVERIFY2(result.error->describe().startsWith(QStringLiteral("Строка 5, столбец CloseDate")),
             qPrintable(result.error->describe()));
    // The list shows the row, so the trader can find it.
    QCOMPARE(RowTest(filter)(table, 5), RowVerdict::Unreadable);
}

// Each case edits one cell, then filters on the edited value. Setting row 7 (1007, dated
// 2024.12.31) to 2024.01.15 brings it into January beside 1001 and 1002.
void TestRowFilter::keysFollowEdits_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("text");
    QTest::addColumn<RowFilter>("filter");
    QTest::addColumn<QStringList>("tickets");
    QTest::newRow("a symbol new to the table")
        << 2 << int(Column::Symbol) << "AUDUSD" << pairs({"AUDUSD"}) << QStringList{"1002"};
    QTest::newRow("a symbol moved to another pair")
        << 1 << int(Column::Symbol) << "USDJPY" << pairs({"USDJPY"}) << QStringList{"1001", "1007"};
    // With 1001 changed to SELL, the Sell filter keeps 1001, 1002, 1004 and 1006.
    QTest::newRow("BUY made SELL") << 1 << int(Column::Type) << "SELL" << side(TradeSide::Sell)
                                   << QStringList{"1001", "1002", "1004", "1006"};
    QTest::newRow("a date moved into the period")
        << 7 << int(Column::CloseDate) << "2024.01.15" << period("2024.01.01", "2024.01.31")
        << QStringList{"1001", "1002", "1007"};
}

// After one setCell and an update of that row only, the keys must select what a fresh SelectRows
// selects from the edited table.
void TestRowFilter::keysFollowEdits()
{
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(QString, text);
    QFETCH(RowFilter, filter);
    QFETCH(QStringList, tickets);
    StatementTable table = TableOf(fixtureOrders());
    FilterKeys keys(table);
    table.setCell(row, column, text);
    keys.update(table, row);
    QCOMPARE(ticketsOf(table, keys.select(table, filter).rows), tickets);
    QCOMPARE(ticketsOf(table, SelectRows(table, filter).rows), tickets);
}

using Calculation =
    std::function<std::optional<CellError>(const StatementTable &, const RowSelection &)>;
// Lets a std::function be stored as a QTest data column, so one test can run over every
// calculation.
Q_DECLARE_METATYPE(Calculation)

namespace {

// The '.' character handed to each calculation that takes a QChar argument.
const QChar kDot = QLatin1Char('.');

// Each analysis over a selection, as its error (nothing when it computed).
const std::pair<const char *, Calculation> kCalculations[] = {
    {"statistics",
     [](const StatementTable &t, const RowSelection &r) {
         // Each entry runs its analysis with default settings over the given selection and keeps
         // only the error, which is empty when the analysis computed.
         return CalculateSessionStatistics(t, StatisticsSettings{}, r).error;
     }},
    {"pairs", [](const StatementTable &t,
                 const RowSelection &r) { return CalculatePairResults(t, kDot, r).error; }},
    {"weekdays", [](const StatementTable &t,
                    const RowSelection &r) { return CalculateWeekdayResults(t, kDot, r).error; }},
    {"risk",
     [](const StatementTable &t, const RowSelection &r) {
         return CalculateRiskResults(t, RiskSettings{}, r).error;
     }},
    {"outcomes", [](const StatementTable &t,
                    const RowSelection &r) { return CalculateExitOutcomes(t, kDot, r).error; }},
    {"streaks", [](const StatementTable &t,
                   const RowSelection &r) { return CalculateStreaks(t, kDot, r).error; }},
    {"summary",
     [](const StatementTable &t, const RowSelection &r) {
         return CalculateAccountSummary(t, SummarySettings{}, r).error;
     }},
    {"returns",
     [](const StatementTable &t, const RowSelection &r) {
         return CalculateReturns(t, ReturnsSettings{}, r).error;
     }},
};

} // namespace

// Adds one data row per entry, named by its label.
void TestRowFilter::calculationsNameRowsOfWholeTable_data()
{
    QTest::addColumn<Calculation>("calculation");
    for (const auto &[name, calculation] : kCalculations)
        QTest::newRow(name) << calculation;
}

// The filter keeps rows 1, 3 and 6, so the bad cell is third in the selection. Each calculation
// must still report it as row 6, its index in the whole table.
void TestRowFilter::calculationsNameRowsOfWholeTable()
{
    QFETCH(Calculation, calculation);
    // Row 6 (EURUSD) has a bad Profit; the filter keeps rows 1, 3 and 6.
    StatementTable table = TableOf(fixtureOrders());
    table.setCell(6, int(Column::Profit), QStringLiteral("x2"));
    const RowFilterResult rows = SelectRows(table, pairs({"EURUSD"}));
    QVERIFY(!rows.error);
    const std::optional<CellError> error = calculation(table, rows.rows);
    QVERIFY(error);
    QCOMPARE(error->row, 6);
    QCOMPARE(error->column, QStringLiteral("Profit"));
    QVERIFY(error->describe().startsWith(QStringLiteral("Строка 6,")));
    // Left out by the filter, the same row is not read at all.
    QVERIFY(!calculation(table, SelectRows(table, pairs({"GBPUSD"})).rows));
}

// Filters of each kind, and one combining a period with a direction, whose selections are compared
// against cut tables.
void TestRowFilter::calculationsEqualCutTable_data()
{
    QTest::addColumn<RowFilter>("filter");
    QTest::newRow("period") << period("2024.01.31", "2024.03.01");
    QTest::newRow("pairs") << pairs({"GBPUSD", "USDJPY"});
    QTest::newRow("direction") << side(TradeSide::Sell);
    RowFilter together = period("2024.02.01", nullptr);
    together.side = TradeSide::Buy;
    QTest::newRow("period and direction") << together;
}

// Runs each analysis twice: over the full table with the selection, and over a table holding only
// the selected rows with no selection. Only outputs that do not carry row numbers are compared,
// because row indices differ between the two tables.
void TestRowFilter::calculationsEqualCutTable()
{
    QFETCH(RowFilter, filter);
    const StatementTable table = TableOf(fixtureOrders());
    const RowSelection rows = SelectRows(table, filter).rows;
    const StatementTable cut = cutTable(table, rows);
    // Grids, curves and shading over the selection are those of a table of only its rows.
    const PairsResult pairsOver = CalculatePairResults(table, kDot, rows);
    const PairsResult pairsCut = CalculatePairResults(cut, kDot);
    QCOMPARE(pairsOver.grid, pairsCut.grid);
    QVERIFY(pairsOver.shades == pairsCut.shades);
    // The curve counts must match before the points are compared one curve at a time.
    QCOMPARE(pairsOver.curves.size(), pairsCut.curves.size());
    for (size_t i = 0; i < pairsOver.curves.size(); ++i)
        QCOMPARE(pairsOver.curves[i].points.values, pairsCut.curves[i].points.values);
    const OutcomesResult outcomesOver = CalculateExitOutcomes(table, kDot, rows);
    const OutcomesResult outcomesCut = CalculateExitOutcomes(cut, kDot);
    QCOMPARE(outcomesOver.outcomesGrid, outcomesCut.outcomesGrid);
    QCOMPARE(outcomesOver.groupsGrid, outcomesCut.groupsGrid);
    const WeekdaysResult weekdaysOver = CalculateWeekdayResults(table, kDot, rows);
    QCOMPARE(weekdaysOver.grid, CalculateWeekdayResults(cut, kDot).grid);
    QVERIFY(weekdaysOver.shades == CalculateWeekdayResults(cut, kDot).shades);
    QCOMPARE(CalculateStreaks(table, kDot, rows).wins, CalculateStreaks(cut, kDot).wins);
    const StatisticsResult statisticsOver =
        CalculateSessionStatistics(table, StatisticsSettings{}, rows);
    const StatisticsResult statisticsCut = CalculateSessionStatistics(cut, StatisticsSettings{});
    QCOMPARE(statisticsOver.net, statisticsCut.net);
    QCOMPARE(statisticsOver.equity.values, statisticsCut.equity.values);
    QCOMPARE(CalculateRiskResults(table, RiskSettings{}, rows).grid,
             CalculateRiskResults(cut, RiskSettings{}).grid);
    const AccountSummaryResult summaryOver =
        CalculateAccountSummary(table, SummarySettings{}, rows);
    const AccountSummaryResult summaryCut = CalculateAccountSummary(cut, SummarySettings{});
    // Compares the shown text of each summary figure in order, after checking that both lists have
    // the same length.
    QCOMPARE(summaryOver.texts.size(), summaryCut.texts.size());
    for (size_t i = 0; i < summaryOver.texts.size(); ++i)
        QCOMPARE(summaryOver.texts[i].shown(), summaryCut.texts[i].shown());
    QCOMPARE(CalculateReturns(table, ReturnsSettings{}, rows).gainPercentText,
             CalculateReturns(cut, ReturnsSettings{}).gainPercentText);
}

void TestRowFilter::summaryStartsAtPeriodBalance_data()
{
    QTest::addColumn<RowFilter>("filter");
    QTest::addColumn<QString>("initialDeposit");
    QTest::addColumn<QString>("deposits");
    // A value of -1 skips the trade-count check. From 04.05 the starting balance is 200000 + 40 −
    // 500 = 199540. From 04.08 it is 199540 − 860 = 198680. Deposits then count only the 300000
    // made inside the period.
    QTest::addColumn<int>("trades");
    // statement-02.htm: a deposit of 200 000 on 2019.04.04, trades closing on 04.04 (+40, -500)
    // and 04.05 (-860), then one at 04.08 01:42 before the second deposit of 300 000 at 08:28.
    QTest::newRow("no filter: the statement's")
        << RowFilter() << QStringLiteral("200000.00") << QStringLiteral("500000.00") << -1;
    // Before 04.05: the first deposit and the two trades of 04.04.
    QTest::newRow("from 04.05") << period("2019.04.05", nullptr) << QStringLiteral("199540.00")
                                << QStringLiteral("300000.00") << -1;
    // Before 04.08: all three; the deposit inside the period comes after its first trade.
    QTest::newRow("from 04.08") << period("2019.04.08", nullptr) << QStringLiteral("198680.00")
                                << QStringLiteral("300000.00") << -1;
    // Other pairs' trades before the period count all the same.
    RowFilter onePair = period("2019.04.08", nullptr);
    // The period is the same as the case above. Restricting the pair does not change the starting
    // balance of 198680.
    onePair.symbols = QStringList{"jp225"};
    QTest::newRow("from 04.08, one pair")
        << onePair << QStringLiteral("198680.00") << QStringLiteral("300000.00") << -1;
    // A period ending before the second deposit leaves it out; the first, inside the period and
    // before its first trade, starts the balance as it starts the statement's.
    QTest::newRow("04.04 to 04.05")
        << period("2019.04.04", "2019.04.05") << QStringLiteral("200000.00")
        << QStringLiteral("200000.00") << 3;
    // Pairs or direction alone keep the statement's initial deposit.
    QTest::newRow("one pair only")
        << pairs({"jp225"}) << QStringLiteral("200000.00") << QStringLiteral("500000.00") << -1;
    // With no period set, nothing comes before the selection, so the initial deposit stays 200000
    // and deposits stay 200000 + 300000.
    QTest::newRow("sells only") << side(TradeSide::Sell) << QStringLiteral("200000.00")
                                << QStringLiteral("500000.00") << -1;
}

// FilterAccount must run before the summary. It supplies the starting balance and the operations
// for the period, and these replace the defaults in SummarySettings.
void TestRowFilter::summaryStartsAtPeriodBalance()
{
    QFETCH(RowFilter, filter);
    QFETCH(QString, initialDeposit);
    QFETCH(QString, deposits);
    QFETCH(int, trades);
    const ImportResult imported =
        ImportStatement(RealStatementsDir() + QStringLiteral("/statement-02.htm"));
    // If the import gives no table, the failure message is the import's error text.
    QVERIFY2(imported.table, qPrintable(imported.error));
    const StatementTable &table = *imported.table;
    const RowFilterResult rows = SelectRows(table, filter);
    QVERIFY(!rows.error);
    const FilteredAccount account =
        FilterAccount(table, filter, rows.rows, imported.account, imported.mt5, kDot);
    QVERIFY(!account.error);
    SummarySettings settings;
    settings.startingBalance = account.account->startingBalance;
    settings.operations = account.account->operations;
    const AccountSummaryResult summary = CalculateAccountSummary(table, settings, rows.rows);
    QVERIFY(!summary.error);
    QCOMPARE(FigureText(summary.texts, "initial_deposit"), initialDeposit);
    QCOMPARE(FigureText(summary.texts, "deposits"), deposits);
    if (trades >= 0)
        QCOMPARE(summary.figures.trades, trades);
}

// Expects EURUSD 3 (1001, 1003, 1006), GBPUSD 3 (1002, 1004, 1005) and USDJPY 1. This order is
// both alphabetical and the order of first appearance in the fixture, so the test does not tell
// the two apart.
void TestRowFilter::symbolRowCounts()
{
    const auto counts = SymbolRowCounts(TableOf(fixtureOrders()));
    const std::vector<std::pair<QString, int>> expected{
        {"EURUSD", 3}, {"GBPUSD", 3}, {"USDJPY", 1}};
    QCOMPARE(counts, expected);
}

void TestRowFilter::filterDates_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::newRow("plain") << "2024.02.29" << true;
    QTest::newRow("no leap day") << "2023.02.29" << false;
    // "2024.1.5" is rejected, so month and day must each have two digits.
    QTest::newRow("short month") << "2024.1.5" << false;
    QTest::newRow("words") << "today" << false;
    QTest::newRow("empty") << "" << false;
}

void TestRowFilter::filterDates()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    const std::optional<QDate> date = ParseFilterDate(text);
    QCOMPARE(bool(date), valid);
    // A parsed date must format back to exactly the text it came from.
    if (date)
        QCOMPARE(FilterDateText(*date), text);
}

// Provides main with a non-GUI Qt application. The .moc include is needed because the Q_OBJECT
// class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestRowFilter)
#include "tst_rowfilter.moc"
