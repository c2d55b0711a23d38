// The Results figures against what the terminal printed in six real reports, and by hand.
#include "analysis/mt5results.h"
#include "formats/mt5trades.h"
#include "mt5reports.h"
#include "statementfixture.h"

#include <QRegularExpression>
#include <QTest>

#include <cmath>
#include <map>

// initTestCase computes each report's results once into m_computed, and printedFigures reads them
// by file name. The other slots build their own tables and opening deals.
class TestMt5Results : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void printedFigures_data();
    void printedFigures();
    void handWorked();
    void runTies();
    void withoutLossesOrTrades();
    void openingDealsPastTheTable();
    void badProfitCell();

private:
    // Filled in initTestCase, which QTest runs before any data row, and keyed by report file name.
    std::map<QString, Mt5Results> m_computed;
};

namespace {

// The terminal's order of its 25 figures.
const char *const kFigureNames[25] = {"Total Net Profit",
                                      "Gross Profit",
                                      "Gross Loss",
                                      "Profit Factor",
                                      "Expected Payoff",
                                      "Recovery Factor",
                                      "Sharpe Ratio",
                                      "Balance Drawdown Absolute",
                                      "Balance Drawdown Maximal",
                                      "Balance Drawdown Relative",
                                      "Total Trades",
                                      "Short Trades (won %)",
                                      "Long Trades (won %)",
                                      "Profit Trades (% of total)",
                                      "Loss Trades (% of total)",
                                      "Largest profit trade",
                                      "Largest loss trade",
                                      "Average profit trade",
                                      "Average loss trade",
                                      "Maximum consecutive wins ($)",
                                      "Maximum consecutive losses ($)",
                                      "Maximal consecutive profit (count)",
                                      "Maximal consecutive loss (count)",
                                      "Average consecutive wins",
                                      "Average consecutive losses"};

// The numbers of figure `index`, in the order the terminal prints them ("money (percent%)").
QList<double> figure(const Mt5Results &f, int index)
{
    // Returns the numbers in the terminal's printed order: index 9 gives the percent first, 19 and
    // 20 give the count first, and 21 and 22 give the money first. An empty optional becomes NaN,
    // which no printed number can match within the tolerance.
    switch (index) {
    case 0:
        return {f.netProfit};
    case 1:
        return {f.grossProfit};
    case 2:
        return {f.grossLoss};
    case 3:
        return {f.profitFactor.value_or(NAN)};
    case 4:
        return {f.expectedPayoff};
    case 5:
        return {f.recoveryFactor.value_or(NAN)};
    case 6:
        return {f.sharpeRatio};
    case 7:
        return {f.balanceDrawdownAbsolute};
    case 8:
        return {f.balanceDrawdownMaximal, f.balanceDrawdownMaximalPercent};
    case 9:
        return {f.balanceDrawdownRelativePercent, f.balanceDrawdownRelative};
    case 10:
        return {double(f.trades)};
    case 11:
        return {double(f.shortTrades), f.shortTradesWonPercent};
    case 12:
        return {double(f.longTrades), f.longTradesWonPercent};
    case 13:
        return {double(f.profitTrades), f.profitTradesPercent};
    case 14:
        return {double(f.lossTrades), f.lossTradesPercent};
    case 15:
        return {f.largestProfitTrade};
    case 16:
        return {f.largestLossTrade};
    case 17:
        return {f.averageProfitTrade};
    case 18:
        return {f.averageLossTrade};
    case 19:
        return {double(f.maxConsecutiveWins), f.maxConsecutiveWinsMoney};
    case 20:
        return {double(f.maxConsecutiveLosses), f.maxConsecutiveLossesMoney};
    case 21:
        return {f.maximalConsecutiveProfit, double(f.maximalConsecutiveProfitCount)};
    case 22:
        return {f.maximalConsecutiveLoss, double(f.maximalConsecutiveLossCount)};
    case 23:
        return {double(f.averageConsecutiveWins)};
    default:
        return {double(f.averageConsecutiveLosses)};
    }
}

// "1 111.16 (0.55%)" -> its number texts without blanks and percent signs: "1111.16", "0.55".
QStringList printedParts(const QString &printed)
{
    // The lazy first group stops at the blanks before a parenthesized tail at the end. So "1
    // 111.16 (0.55%)" splits into "1 111.16" and "0.55%", while text without such a tail stays one
    // part.
    static const QRegularExpression composite(QStringLiteral("^(.*?)\\s*\\((.*)\\)$"));
    const QRegularExpressionMatch m = composite.match(printed.trimmed());
    QStringList parts =
        m.hasMatch() ? QStringList{m.captured(1), m.captured(2)} : QStringList{printed.trimmed()};
    for (QString &p : parts)
        p.remove(QLatin1Char(' ')).remove(QLatin1Char('%'));
    return parts;
}

// Counts the characters after the first dot: "1111.16" gives 2 and "12" gives 0.
int decimalsOf(const QString &number)
{
    const qsizetype dot = number.indexOf(QLatin1Char('.'));
    return dot < 0 ? 0 : int(number.size() - dot - 1);
}

// Makes one EURUSD trade for each type and profit pair, in the given order.
StatementTable tableOf(std::initializer_list<std::pair<const char *, const char *>> trades)
{
    std::vector<Order> orders;
    for (const auto &[type, profit] : trades) {
        Order o = Trade(QStringLiteral("EURUSD"), QString::fromLatin1(profit));
        o.type = QString::fromLatin1(type);
        orders.push_back(o);
    }
    return TableOf(orders);
}

// Each pair is a deal's amount and the number of trades before it, so {-2, 3} falls before the
// fourth trade.
Mt5OpeningDeals openingDeals(double balanceBefore,
                             std::initializer_list<std::pair<double, int>> amountsAndPlaces)
{
    Mt5OpeningDeals deals;
    deals.balanceBefore = balanceBefore;
    for (const auto &[amount, before] : amountsAndPlaces)
        deals.deals.push_back({QString(), QString(), amount, before});
    return deals;
}

} // namespace

// A report that cannot be read fails here with the reader's error text. Otherwise its trades and
// opening deals are computed with '.' as the decimal point.
void TestMt5Results::initTestCase()
{
    for (const QString &file : Mt5ReportFiles()) {
        const Mt5ReportReading reading = ReadMt5Report(Mt5ReportBytes(file));
        QVERIFY2(reading.report, qPrintable(reading.error));
        const Mt5Trades trades = TradesOfMt5Report(*reading.report);
        const Mt5Results f =
            CalculateMt5Results(trades.table, trades.openingDeals, QLatin1Char('.'));
        QVERIFY(!f.error);
        m_computed[file] = f;
    }
}

// Adds one row for each printed figure of each report, named by file and figure. A figure's index
// is its position in the report's "results" array, which follows kFigureNames.
void TestMt5Results::printedFigures_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("printed");
    const QJsonObject expected = Mt5ReportsExpected();
    for (const QString &file : Mt5ReportFiles()) {
        const QJsonArray results =
            expected.value(file).toObject().value(QStringLiteral("results")).toArray();
        for (int i = 0; i < results.size(); ++i)
            QTest::addRow("%s %s", qPrintable(file), kFigureNames[i])
                << file << i << results[i].toString();
    }
}

void TestMt5Results::printedFigures()
{
    // Each number agrees with the printed one within its printed rounding: the HTML's two
    // decimals, the Excel export's six.
    QFETCH(QString, file);
    QFETCH(int, index);
    QFETCH(QString, printed);
    const QList<double> computed = figure(m_computed.at(file), index);
    const QStringList parts = printedParts(printed);
    // A printed text with a parenthesized part must meet a figure that returns two numbers.
    QCOMPARE(parts.size(), computed.size());
    for (int k = 0; k < parts.size(); ++k) {
        bool ok = false;
        const double value = parts[k].toDouble(&ok);
        QVERIFY2(ok, qPrintable(parts[k]));
        // The tolerance is half a unit of the last printed decimal, plus a little for double
        // error, so "0.55" allows 0.005 + 1e-9.
        const double tolerance = 0.5 * std::pow(10.0, -decimalsOf(parts[k])) + 1e-9;
        QVERIFY2(std::fabs(computed[k] - value) <= tolerance,
                 qPrintable(QStringLiteral("printed %1, computed %2")
                                .arg(printed)
                                .arg(computed[k], 0, 'f', 8)));
    }
}

void TestMt5Results::handWorked()
{
    // Start 1000; an opening deal costs 1 before the first trade and 2 before the fourth.
    // Curve: 999, 1009, 1004, 999, 997, 997, 1000.
    const StatementTable table =
        tableOf({{"BUY", "10"}, {"SELL", "-5"}, {"BUY", "-5"}, {"SELL", "0"}, {"BUY", "3.00"}});
    const Mt5Results f =
        CalculateMt5Results(table, openingDeals(1000, {{-1, 0}, {-2, 3}}), QLatin1Char('.'));
    QVERIFY(!f.error);
    QCOMPARE(f.trades, 5);
    QCOMPARE(f.grossProfit, 13.0);
    // The trades give -5 - 5 and the opening deals give -1 - 2, for -13 in all. This makes net 0,
    // profit factor 13 / 13 = 1 and recovery 0 / 12.
    QCOMPARE(f.grossLoss, -13.0); // both opening deals are in it
    QCOMPARE(f.netProfit, 0.0);
    QCOMPARE(*f.profitFactor, 1.0);
    QCOMPARE(f.expectedPayoff, 0.0);
    // The lowest point, 997, lies 3 below the start of 1000.
    QCOMPARE(f.balanceDrawdownAbsolute, 3.0);
    // From the peak of 1009 down to 997 is 12, which is 1200 / 1009 percent.
    QCOMPARE(f.balanceDrawdownMaximal, 12.0);
    QCOMPARE(f.balanceDrawdownMaximalPercent, 1200.0 / 1009);
    QCOMPARE(f.balanceDrawdownRelativePercent, 1200.0 / 1009);
    QCOMPARE(f.balanceDrawdownRelative, 12.0);
    QCOMPARE(*f.recoveryFactor, 0.0);
    QCOMPARE(f.shortTrades, 2);
    QCOMPARE(f.shortTradesWonPercent, 50.0); // a result of 0 is a profit trade
    QCOMPARE(f.longTrades, 3);
    QCOMPARE(f.longTradesWonPercent, 200.0 / 3);
    QCOMPARE(f.profitTrades, 3);
    QCOMPARE(f.profitTradesPercent, 60.0);
    QCOMPARE(f.lossTrades, 2);
    QCOMPARE(f.lossTradesPercent, 40.0);
    QCOMPARE(f.largestProfitTrade, 10.0);
    QCOMPARE(f.largestLossTrade, -5.0);
    QCOMPARE(f.averageProfitTrade, 13.0 / 3);
    // The gross loss of -13 is spread over two loss trades. So the opening deals count here, but
    // not in the largest loss of -5.
    QCOMPARE(f.averageLossTrade, -6.5);
    // Runs: +10 | -5 -5 | 0 +3.
    QCOMPARE(f.maxConsecutiveWins, 2);
    // The longest winning run is 0 then +3, which sums to 3. The run with the largest sum is +10
    // alone.
    QCOMPARE(f.maxConsecutiveWinsMoney, 3.0);
    QCOMPARE(f.maxConsecutiveLosses, 2);
    QCOMPARE(f.maxConsecutiveLossesMoney, -10.0);
    QCOMPARE(f.maximalConsecutiveProfit, 10.0);
    QCOMPARE(f.maximalConsecutiveProfitCount, 1);
    QCOMPARE(f.maximalConsecutiveLoss, -10.0);
    QCOMPARE(f.maximalConsecutiveLossCount, 2);
    QCOMPARE(f.averageConsecutiveWins, 2); // 1.5 rounds half up
    QCOMPARE(f.averageConsecutiveLosses, 2);
    // Each result over the curve balance just before it; population deviation.
    const double r[5] = {10 / 999.0, -5 / 1009.0, -5 / 1004.0, 0 / 997.0, 3 / 997.0};
    double mean = 0, variance = 0;
    for (const double x : r)
        mean += x / 5;
    for (const double x : r)
        variance += (x - mean) * (x - mean) / 5;
    QVERIFY(std::fabs(f.sharpeRatio - mean / std::sqrt(variance)) < 1e-12);
}

void TestMt5Results::runTies()
{
    // Two winning runs of 2: the first is the longest; the larger sum is the maximal one.
    // A deleted pending order inside a run neither breaks it nor counts (its Profit unread).
    Order deleted = Trade(QStringLiteral("EURUSD"), QStringLiteral("abc"));
    deleted.type = QStringLiteral("BUYSTOP ");
    std::vector<Order> orders = {Trade(QStringLiteral("EURUSD"), QStringLiteral("1")),
                                 deleted,
                                 Trade(QStringLiteral("EURUSD"), QStringLiteral("1")),
                                 Trade(QStringLiteral("EURUSD"), QStringLiteral("-1")),
                                 Trade(QStringLiteral("EURUSD"), QStringLiteral("5")),
                                 Trade(QStringLiteral("EURUSD"), QStringLiteral("5")),
                                 Trade(QStringLiteral("EURUSD"), QStringLiteral("-2")),
                                 Trade(QStringLiteral("EURUSD"), QStringLiteral("-1"))};
    const Mt5Results f =
        CalculateMt5Results(TableOf(orders), openingDeals(100, {}), QLatin1Char('.'));
    QVERIFY(!f.error);
    // Seven trades are counted, because the deleted "BUYSTOP " row is left out.
    QCOMPARE(f.trades, 7);
    QCOMPARE(f.maxConsecutiveWins, 2);
    // The first run of 2 sums to 2. The maximal run is 5 + 5, with its count of 2.
    QCOMPARE(f.maxConsecutiveWinsMoney, 2.0);
    QCOMPARE(f.maximalConsecutiveProfit, 10.0);
    QCOMPARE(f.maximalConsecutiveProfitCount, 2);
    QCOMPARE(f.maxConsecutiveLosses, 2);
    // The longer losing run, -2 then -1, sums to -3.
    QCOMPARE(f.maxConsecutiveLossesMoney, -3.0);
    QCOMPARE(f.averageConsecutiveLosses, 2); // runs of 1 and 2: 1.5 -> 2
}

void TestMt5Results::withoutLossesOrTrades()
{
    // The balance goes 50, 54, 60 with no loss and no drawdown. Both ratios are therefore empty
    // optionals, and the loss figures stay 0.
    const Mt5Results wins = CalculateMt5Results(tableOf({{"BUY", "4"}, {"SELL", "6"}}),
                                                openingDeals(50, {}), QLatin1Char('.'));
    QVERIFY(!wins.profitFactor);
    QVERIFY(!wins.recoveryFactor); // no drawdown either
    QCOMPARE(wins.averageLossTrade, 0.0);
    QCOMPARE(wins.largestLossTrade, 0.0);
    QCOMPARE(wins.maxConsecutiveLosses, 0);
    QCOMPARE(wins.averageConsecutiveLosses, 0);

    // An empty table with a start of 0 still succeeds, and every count and ratio checked is 0.
    const Mt5Results none = CalculateMt5Results(TableOf({}), openingDeals(0, {}), QLatin1Char('.'));
    QVERIFY(!none.error);
    QCOMPARE(none.trades, 0);
    QCOMPARE(none.sharpeRatio, 0.0);
    QCOMPARE(none.expectedPayoff, 0.0);
    QCOMPARE(none.profitTradesPercent, 0.0);
}

void TestMt5Results::openingDealsPastTheTable()
{
    // A table edited down to fewer trades than the report had: the opening deals that came
    // after them are still counted, at the end of the curve.
    const Mt5Results f = CalculateMt5Results(
        tableOf({{"BUY", "5"}}), openingDeals(100, {{-1, 0}, {-3, 4}}), QLatin1Char('.'));
    // The curve runs 100, then 99 after the first opening deal, then 104 after the trade, then 101
    // after the deal placed after four trades. Gross loss is -1 - 3 = -4, and net is 5 - 4 = 1.
    QCOMPARE(f.grossLoss, -4.0);
    QCOMPARE(f.netProfit, 1.0);
    QCOMPARE(f.balanceDrawdownMaximal, 3.0);  // 104 -> 101
    QCOMPARE(f.balanceDrawdownAbsolute, 1.0); // 99 after the first opening deal
    // The opening deals lower the curve but are not loss trades.
    QCOMPARE(f.lossTrades, 0);
}

void TestMt5Results::badProfitCell()
{
    // With ',' as the decimal point, "5,5x" still cannot be read.
    const Mt5Results f = CalculateMt5Results(tableOf({{"BUY", "5"}, {"SELL", "5,5x"}}),
                                             openingDeals(100, {}), QLatin1Char(','));
    // The error names row 2, the Profit column and the cell text, and no trades are counted.
    QVERIFY(f.error);
    QCOMPARE(f.error->row, 2);
    QCOMPARE(f.error->column, QStringLiteral("Profit"));
    QCOMPARE(f.error->text, QStringLiteral("5,5x"));
    QCOMPARE(f.trades, 0);
}

QTEST_GUILESS_MAIN(TestMt5Results)
#include "tst_mt5results.moc"
