// Risk results: protected trades, risk ratio and share, shortfall in points, per-pair averages.
#include "analysis/riskresults.h"
#include "statementfixture.h"

#include <QTest>

// QTest runs each private slot as a test function; a slot ending in _data fills rows that its
// namesake reads with QFETCH, once per row.
class TestRiskResults : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void buyExample();
    void protection_data();
    void protection();
    void shortfall_data();
    void shortfall();
    void losingProtectedTradeStillMeasured();
    void headerOnlyStatement();
    void errors_data();
    void errors();
    void statementStartingBalance();
    void valuePerPriceUnit();
};

namespace {
// Builds one closed order from price and profit texts. Every field not set here keeps what Order
// gives it by default, and the ticket defaults to "1001" so that single-order tests need not pass
// one.
Order priced(const QString &type, const QString &open, const QString &stop, const QString &target,
             const QString &close, const QString &profit,
             const QString &ticket = QStringLiteral("1001"))
{
    Order o;
    o.type = type;
    o.openPrice = open;
    o.stopLoss = stop;
    o.takeProfit = target;
    o.closePrice = close;
    o.profit = profit;
    o.ticket = ticket;
    return o;
}
} // namespace

void TestRiskResults::buyExample()
{
    // A winning BUY closed exactly on its target: the risk is 1.2000 - 1.1950 = 0.0050 and the
    // reward is 1.2100 - 1.2000 = 0.0100.
    const RiskResult r = CalculateRiskResults(
        TableOf({priced("BUY", "1.2000", "1.1950", "1.2100", "1.2100", "100")}), {});
    QVERIFY(!r.error);
    QCOMPARE(r.riskRatio.size(), size_t(1));
    // The ratio is reward over risk as a percentage: 0.0100 / 0.0050 = 2, so 200.
    QVERIFY(qFuzzyCompare(r.riskRatio.values[0], 200.0));
    // Money at risk is the 0.0050 stop distance times the 10000 that a profit of 100 over a 0.0100
    // move is worth per price unit, which is 50. Divided by 8100 and times 100 that is about
    // 0.617, and a tolerance absorbs the rounding of the computed expectation.
    QVERIFY(std::fabs(r.riskShare.values[0] - 0.005 * 10000 / 8100 * 100) < 1e-9);
    // Closing on the target leaves no shortfall.
    QCOMPARE(r.shortfall.values, (std::vector<double>{0.0}));
    // Series rows point back into the statement table, whose row 0 is the header, so the only
    // order is row 1.
    QCOMPARE(r.riskRatio.rows, (std::vector<int>{1}));
    // Averages over the pair's protected trades (one here), the shortfall summed.
    QCOMPARE(r.grid[1], (QStringList{"EURUSD", "200.00", "0.62", "0.00"}));
}

// Protection needs a nonzero target and a stop on the losing side of the open: below it for BUY,
// above it for SELL. The open is 1.2000 in every row.
void TestRiskResults::protection_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("stop");
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("isProtected");
    QTest::newRow("buy below open") << "BUY"
                                    << "1.1950"
                                    << "1.2100" << true;
    // A stop of "0" means no stop.
    QTest::newRow("buy without stop") << "BUY"
                                      << "0"
                                      << "1.2100" << false;
    // A stop exactly at the open does not count as protection.
    QTest::newRow("buy stop at open") << "BUY"
                                      << "1.2000"
                                      << "1.2100" << false;
    QTest::newRow("buy stop above open") << "BUY"
                                         << "1.2050"
                                         << "1.2100" << false;
    QTest::newRow("buy without target") << "BUY"
                                        << "1.1950"
                                        << "0" << false;
    QTest::newRow("sell above open") << "SELL"
                                     << "1.2050"
                                     << "1.1900" << true;
    QTest::newRow("sell below open") << "SELL"
                                     << "1.1950"
                                     << "1.1900" << false;
    // A pending order type, here with a trailing space, is not a protected trade.
    QTest::newRow("pending order") << "BUYSTOP "
                                   << "1.1950"
                                   << "1.2100" << false;
    // The type text is matched with its case, so lower-case "buy" is not taken as a buy.
    QTest::newRow("lower case") << "buy"
                                << "1.1950"
                                << "1.2100" << false;
}

// Close 1.2010 and profit 10 are the same in every row, so only type, stop and target decide the
// outcome.
void TestRiskResults::protection()
{
    QFETCH(QString, type);
    QFETCH(QString, stop);
    QFETCH(QString, target);
    QFETCH(bool, isProtected);
    const RiskResult r =
        CalculateRiskResults(TableOf({priced(type, "1.2000", stop, target, "1.2010", "10")}), {});
    QVERIFY(!r.error);
    // One protected order gives one entry in both series; an unprotected order gives none.
    QCOMPARE(r.riskRatio.size(), size_t(isProtected ? 1 : 0));
    QCOMPARE(r.riskShare.size(), size_t(isProtected ? 1 : 0));
    // The pair still gets its grid row, and its ratio column reads 0.00 when it has no protected
    // trade.
    if (!isProtected)
        QCOMPARE(r.grid[1][1], QStringLiteral("0.00"));
}

// Shortfall is the distance from the close to the target in points of the price's last decimal. It
// is kept only for a winning trade with a target; the stop is "0" in every row, so no protection
// is needed.
void TestRiskResults::shortfall_data()
{
    QTest::addColumn<QString>("open");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("close");
    QTest::addColumn<QString>("profit");
    QTest::addColumn<int>("points"); // -1 = no point
    // Rounding matters here: the double difference 1.2350 - 1.2345 need not be exactly 0.0005, and
    // truncating a quotient just under 5 would give 4.
    QTest::newRow("five points, rounded not truncated") << "1.2300"
                                                        << "1.2350"
                                                        << "1.2345"
                                                        << "5" << 5;
    // 1.3000 - 1.2950 = 0.0050, which is fifty points of 0.0001.
    QTest::newRow("fifty points") << "1.2900"
                                  << "1.3000"
                                  << "1.2950"
                                  << "5" << 50;
    // Three decimals make the point 0.001, so 91.300 - 91.275 = 0.025 is 25 points.
    QTest::newRow("three decimals") << "91.250"
                                    << "91.300"
                                    << "91.275"
                                    << "5" << 25;
    QTest::newRow("no target, no point") << "1.2300"
                                         << "0"
                                         << "1.2345"
                                         << "5" << -1;
    // These are the same prices as the first row, but a negative profit leaves the trade out of
    // the series.
    QTest::newRow("losing trade, no point") << "1.2300"
                                            << "1.2350"
                                            << "1.2345"
                                            << "-5" << -1;
    // A profit of exactly 0 is not treated as winning for the shortfall.
    QTest::newRow("zero result, no point") << "1.2300"
                                           << "1.2350"
                                           << "1.2345"
                                           << "0" << -1;
}

void TestRiskResults::shortfall()
{
    QFETCH(QString, open);
    QFETCH(QString, target);
    QFETCH(QString, close);
    QFETCH(QString, profit);
    QFETCH(int, points);
    const RiskResult r =
        CalculateRiskResults(TableOf({priced("BUY", open, "0", target, close, profit)}), {});
    QVERIFY(!r.error);
    // The -1 sentinel means the series is empty and column 3 of the pair's row reads 0.00.
    if (points < 0) {
        QCOMPARE(r.shortfall.size(), size_t(0));
        QCOMPARE(r.grid[1][3], QStringLiteral("0.00"));
    } else {
        // With one trade, the pair's summed shortfall equals that trade's points, written with two
        // decimals.
        QCOMPARE(r.shortfall.values, (std::vector<double>{double(points)}));
        QCOMPARE(r.grid[1][3], QStringLiteral("%1.00").arg(points));
    }
}

// Both trades are protected, and their ratios come from their prices, not their outcome. A loss at
// the stop and a close at the open are still measured.
void TestRiskResults::losingProtectedTradeStillMeasured()
{
    const RiskResult r = CalculateRiskResults(
        TableOf({priced("BUY", "1.2000", "1.1950", "1.2100", "1.1950", "-50", "1"),
                 priced("BUY", "1.2000", "1.1900", "1.2100", "1.2000", "0", "2")}),
        {});
    QVERIFY(!r.error);
    QCOMPARE(r.riskRatio.size(), size_t(2));
    // For the second trade the reward is 0.0100 and the risk is 1.2000 - 1.1900 = 0.0100, which
    // gives 100. The first trade gives 200, as in buyExample.
    QVERIFY(qFuzzyCompare(r.riskRatio.values[1], 100.0));
    QCOMPARE(r.riskShare.values[1], 0.0); // close = open: nothing per price unit
    // The pair's grid cell averages the two ratios: (200 + 100) / 2 = 150.
    QCOMPARE(r.grid[1][1], QStringLiteral("150.00"));
}

// A table holding only its header yields a grid with just the header row, empty series and no
// error.
void TestRiskResults::headerOnlyStatement()
{
    const RiskResult r = CalculateRiskResults(TableOf({}), {});
    QVERIFY(!r.error);
    QCOMPARE(r.grid.size(), size_t(1));
    QCOMPARE(r.riskRatio.size() + r.riskShare.size() + r.shortfall.size(), size_t(0));
}

// The first order, a SELL without stop or target, is valid in every row, so a bad value in the
// second order reports row 2.
void TestRiskResults::errors_data()
{
    QTest::addColumn<QString>("close");
    QTest::addColumn<QString>("profit");
    QTest::addColumn<QString>("balance");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("column");
    // With the default decimal point, a comma inside the close price makes it unreadable.
    QTest::newRow("bad close price") << "1,2.0"
                                     << "5"
                                     << "8000" << 2 << "ClosePrice";
    QTest::newRow("empty profit") << "1.2010"
                                  << ""
                                  << "8000" << 2 << "Profit";
    // The balance field is not a table cell, so the error has row -1 and names the field's label
    // instead of a column.
    QTest::newRow("balance not whole") << "1.2010"
                                       << "5"
                                       << "8000.5" << -1 << "Начальный баланс";
    // 8000 plus the first order's 5, minus 8005, leaves 0. The error lands on the profit that
    // brings the balance there.
    QTest::newRow("balance reaches zero") << "1.2010"
                                          << "-8005"
                                          << "8000" << 2 << "Profit";
}

void TestRiskResults::errors()
{
    QFETCH(QString, close);
    QFETCH(QString, profit);
    QFETCH(QString, balance);
    QFETCH(int, row);
    QFETCH(QString, column);
    // Only the typed balance is set; every other setting stays at its RiskSettings default.
    RiskSettings settings;
    settings.initialBalance = balance;
    const RiskResult r =
        CalculateRiskResults(TableOf({priced("SELL", "1.2000", "0", "0", "1.1990", "5"),
                                      priced("BUY", "1.2000", "1.1950", "1.2100", close, profit)}),
                             settings);
    QVERIFY(r.error);
    QCOMPARE(r.error->row, row);
    QCOMPARE(r.error->column, column);
    // Nothing partial comes back with an error: the grid and the shortfall series stay empty.
    QVERIFY(r.grid.empty());
    QVERIFY(r.shortfall.values.empty());
}

void TestRiskResults::statementStartingBalance()
{
    // The statement's own balance stands in for the field, which is then not read.
    const StatementTable table =
        TableOf({priced("BUY", "1.2000", "1.1950", "1.2100", "1.1950", "-50"),
                 priced("SELL", "1.2000", "1.2050", "1.1900", "1.1900", "100")});
    // Run a reads 5000 from the typed text. Run b gets the same 5000 as a number, with text that
    // would fail if it were read.
    RiskSettings typed;
    typed.initialBalance = "5000";
    RiskSettings statement;
    statement.initialBalance = "not read";
    statement.startingBalance = 5000;
    const RiskResult a = CalculateRiskResults(table, typed),
                     b = CalculateRiskResults(table, statement);
    QVERIFY(!a.error && !b.error);
    // Equal shares show that startingBalance takes the place of the typed text.
    QCOMPARE(b.riskShare.values, a.riskShare.values);
    statement.startingBalance = 2500;
    const RiskResult c = CalculateRiskResults(table, statement);
    QVERIFY(!c.error);
    QVERIFY(c.riskShare.values.front() >
            1.9 * a.riskShare.values.front()); // about half the money at stake
}

// The value per price unit is profit over the price move: 100 / (1.21 - 1.2) = 10000.
void TestRiskResults::valuePerPriceUnit()
{
    QVERIFY(qFuzzyCompare(ValuePerPriceUnit(1.2, 1.21, 100), 10000.0));
    // A reversed move with a negative profit gives the same positive value.
    QVERIFY(qFuzzyCompare(ValuePerPriceUnit(1.21, 1.2, -100), 10000.0));
    // A zero move gives 0 rather than a division by zero.
    QCOMPARE(ValuePerPriceUnit(1.2, 1.2, 100), 0.0);
}

QTEST_GUILESS_MAIN(TestRiskResults)
#include "tst_riskresults.moc"
