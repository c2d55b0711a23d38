// Session statistics: session boundaries, totals and averages, profit factors, the equity curve.
#include "analysis/sessionstatistics.h"
#include "statementfixture.h"

#include <QTest>

// As in the other test classes, each _data slot supplies rows to the slot named after it.
class TestSessionStatistics : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void sessionOfTime_data();
    void sessionOfTime();
    void totalsAndSessions();
    void zeroProfitCountsAsWinning();
    void zeroCountAveragesAreZero();
    void profitFactorTexts();
    void equityCurve();
    void statementStartingBalance();
    void errors_data();
    void errors();
    void doublePrecisionKeepsCents();
    void commaLocale();
};

// The session comes from the hour after the offset is subtracted. Before 06:00 is Asian (0), from
// 06:00 Asian-European (1), from 09:00 European (2), from 13:30 European-American (3), from 15:30
// American (4), and from 21:00 Asian again.
void TestSessionStatistics::sessionOfTime_data()
{
    QTest::addColumn<QString>("time");
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("session"); // -1 = not a time
    QTest::newRow("05:59 asian") << "05:59:00" << 0 << 0;
    QTest::newRow("06:00 asian-european") << "06:00:00" << 0 << 1;
    QTest::newRow("08:59 asian-european") << "08:59:59" << 0 << 1;
    QTest::newRow("09:00 european") << "09:00:00" << 0 << 2;
    QTest::newRow("13:29 european") << "13:29:59" << 0 << 2;
    QTest::newRow("13:30 european-american") << "13:30:00" << 0 << 3;
    QTest::newRow("14:45 european-american") << "14:45:00" << 0 << 3;
    QTest::newRow("15:29 european-american") << "15:29:00" << 0 << 3;
    QTest::newRow("15:30 american") << "15:30:00" << 0 << 4;
    QTest::newRow("20:59 american") << "20:59:00" << 0 << 4;
    QTest::newRow("21:00 back to asian") << "21:00:00" << 0 << 0;
    // 00:15 minus one hour falls before midnight and still counts as Asian.
    QTest::newRow("offset 1, 00:15 is hour -1") << "00:15:00" << 1 << 0;
    QTest::newRow("offset 1, 06:30 is hour 5") << "06:30:00" << 1 << 0;
    // 23:10 minus three hours is 20:10, which is in the American session.
    QTest::newRow("offset 3, 23:10 is hour 20") << "23:10:00" << 3 << 4;
    // A negative offset adds hours: 20:30 plus one hour is 21:30, past the American session's end.
    QTest::newRow("negative offset") << "20:30:00" << -1 << 0;
    // Text that is not a clock time yields no session, which the test maps to -1.
    QTest::newRow("too short") << "10:0" << 0 << -1;
    QTest::newRow("letters") << "ab:cd:ef" << 0 << -1;
}

void TestSessionStatistics::sessionOfTime()
{
    QFETCH(QString, time);
    QFETCH(int, offset);
    QFETCH(int, session);
    // SessionOfTime takes a std::string_view over UTF-8 bytes. The local QByteArray keeps those
    // bytes alive for the whole call.
    const QByteArray utf8 = time.toUtf8();
    QCOMPARE(
        SessionOfTime(std::string_view(utf8.constData(), size_t(utf8.size())), offset).value_or(-1),
        session);
}

void TestSessionStatistics::totalsAndSessions()
{
    Order a = Trade("EURUSD", "10");
    a.openTime = "10:00:00"; // hour 9 with offset 1: European
    Order b = Trade("EURUSD", "5.25");
    b.openTime = "11:00:00";
    Order c = Trade("GBPUSD", "-4");
    c.openTime = "02:00:00"; // Asian
    Order d = Trade("GBPUSD", "-1.5");
    d.openTime = "16:00:00"; // hour 15:00: European-American
    // Wins are 10 + 5.25 = 15.25, losses are -4 - 1.5 = -5.50, and the net is 9.75. Sessions come
    // from the open times under the default settings' offset.
    const StatisticsResult r = CalculateSessionStatistics(TableOf({a, b, c, d}), {});
    QVERIFY(!r.error);
    QCOMPARE(r.winCount, QStringLiteral("2"));
    QCOMPARE(r.winSum, QStringLiteral("15.25"));
    QCOMPARE(r.winAverage, QStringLiteral("7.63")); // 7.625 rounds away from zero
    QCOMPARE(r.lossCount, QStringLiteral("2"));
    QCOMPARE(r.lossSum, QStringLiteral("-5.50"));
    QCOMPARE(r.lossAverage, QStringLiteral("-2.75"));
    QCOMPARE(r.net, QStringLiteral("9.75"));
    // Index 2 is European. Only a and b fall there, so its losing side is empty and reads 0 and
    // 0.00.
    const SessionTexts &european = r.sessionTexts[2];
    QCOMPARE(european.trades, QStringLiteral("2"));
    QCOMPARE(european.profit, QStringLiteral("15.25"));
    QCOMPARE(european.maxProfit, QStringLiteral("10.00"));
    QCOMPARE(european.averageProfit, QStringLiteral("7.63"));
    QCOMPARE(european.losing, QStringLiteral("0"));
    QCOMPARE(european.maxLoss, QStringLiteral("0.00"));
    // c is alone in the Asian session and d alone in the European-American one; no trade falls in
    // the American session.
    QCOMPARE(r.sessionTexts[0].loss, QStringLiteral("-4.00"));
    QCOMPARE(r.sessionTexts[3].maxLoss, QStringLiteral("-1.50"));
    QCOMPARE(r.sessionTexts[4].trades, QStringLiteral("0"));
}

// Both trades keep the fixture's default open time, which lands in session 2. The zero profit
// joins the wins, so the session shows 2 winning trades and averages (10 + 0) / 2 = 5.00.
void TestSessionStatistics::zeroProfitCountsAsWinning()
{
    const StatisticsResult r =
        CalculateSessionStatistics(TableOf({Trade("A", "10"), Trade("A", "0")}), {});
    QVERIFY(!r.error);
    const SessionTexts &s = r.sessionTexts[2];
    QCOMPARE(s.winning, QStringLiteral("2"));
    QCOMPARE(s.maxProfit, QStringLiteral("10.00"));
    QCOMPARE(s.averageProfit, QStringLiteral("5.00"));
}

void TestSessionStatistics::zeroCountAveragesAreZero()
{
    // One losing trade and no winner: the overall averages of an empty side read 0.00.
    Order loss = Trade("EURUSD", "-50.00");
    const StatisticsResult r = CalculateSessionStatistics(TableOf({loss}), {});
    QVERIFY(!r.error);
    QCOMPARE(r.winCount, QStringLiteral("0"));
    QCOMPARE(r.winSum, QStringLiteral("0.00"));
    QCOMPARE(r.winAverage, QStringLiteral("0.00"));
    QCOMPARE(r.lossAverage, QStringLiteral("-50.00"));
    QCOMPARE(r.net, QStringLiteral("-50.00"));
    // After the -50 loss the equity is 1950, which implies a default starting balance of 2000.
    QCOMPARE(r.equity.values, (std::vector<double>{1950.0}));

    // With no trades both sides are empty, so every average and the net read 0.00.
    const StatisticsResult empty = CalculateSessionStatistics(TableOf({}), {});
    QVERIFY(!empty.error);
    QCOMPARE(empty.lossAverage, QStringLiteral("0.00"));
    QCOMPARE(empty.net, QStringLiteral("0.00"));
}

// Under the default offset, open times 10:00 and 10:30 are European, 03:00 is Asian and 18:00 is
// American.
void TestSessionStatistics::profitFactorTexts()
{
    Order win = Trade("A", "30");
    win.openTime = "10:00:00";
    Order loss = Trade("A", "-20");
    loss.openTime = "10:30:00";
    Order asianLoss = Trade("A", "-5");
    asianLoss.openTime = "03:00:00";
    Order americanWin = Trade("A", "5");
    americanWin.openTime = "18:00:00";
    const StatisticsResult r =
        CalculateSessionStatistics(TableOf({win, loss, asianLoss, americanWin}), {});
    QVERIFY(!r.error);
    // The profit factor is wins over the size of losses: 30 / 20 = 1.50.
    QCOMPARE(r.sessionTexts[2].profitFactor, QStringLiteral("1.50"));
    QCOMPARE(r.sessionTexts[0].profitFactor, QStringLiteral("0.00")); // losses, no wins
    QCOMPARE(r.sessionTexts[4].profitFactor, QString());              // wins, no losses
    QCOMPARE(r.sessionTexts[1].profitFactor, QString());              // no trades
}

// The equity runs 1000 + 10 = 1010, then - 4 = 1006, then + 2.5 = 1008.5. The repeated ticket 1001
// still gets its own point, one per table row.
void TestSessionStatistics::equityCurve()
{
    StatisticsSettings settings;
    settings.initialBalance = "1000";
    const StatisticsResult r = CalculateSessionStatistics(
        TableOf({Trade("A", "10", "1001"), Trade("B", "-4", "1002"), Trade("A", "2.5", "1001")}),
        settings);
    QVERIFY(!r.error);
    QCOMPARE(r.equity.values, (std::vector<double>{1010.0, 1006.0, 1008.5}));
    QCOMPARE(r.equity.rows, (std::vector<int>{1, 2, 3}));
}

void TestSessionStatistics::statementStartingBalance()
{
    // An HTML statement brings its own balance, with cents: the field's text is not read.
    StatisticsSettings settings;
    settings.initialBalance = "not read";
    settings.startingBalance = 2484.53;
    const StatisticsResult r =
        CalculateSessionStatistics(TableOf({Trade("A", "10"), Trade("B", "-4")}), settings);
    QVERIFY(!r.error);
    // 2484.53 + 10 = 2494.53, then - 4 = 2490.53. The cents survive here, although a typed balance
    // must be whole.
    QCOMPARE(r.equity.values, (std::vector<double>{2494.53, 2490.53}));
}

// The good first trade makes a bad second trade report row 2. Settings errors report row -1 with
// the field's label as the column. The text column holds the offending input exactly as written.
void TestSessionStatistics::errors_data()
{
    QTest::addColumn<QString>("profit");
    QTest::addColumn<QString>("openTime");
    QTest::addColumn<QString>("balance");
    QTest::addColumn<QString>("offset");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("text");
    QTest::newRow("profit not a number") << "abc"
                                         << "10:00:00"
                                         << "2000"
                                         << "1" << 2 << "Profit"
                                         << "abc";
    QTest::newRow("empty profit") << ""
                                  << "10:00:00"
                                  << "2000"
                                  << "1" << 2 << "Profit"
                                  << "";
    // "10" has no minutes, so the open time is refused.
    QTest::newRow("short open time") << "5"
                                     << "10"
                                     << "2000"
                                     << "1" << 2 << "OpenTime"
                                     << "10";
    // A typed starting balance must be a whole number.
    QTest::newRow("balance with decimals") << "5"
                                           << "10:00:00"
                                           << "2000.5"
                                           << "1" << -1 << "Начальный баланс"
                                           << "2000.5";
    QTest::newRow("offset not a number") << "5"
                                         << "10:00:00"
                                         << "2000"
                                         << "x" << -1 << "Смещение сервера(GTM)"
                                         << "x";
}

void TestSessionStatistics::errors()
{
    QFETCH(QString, profit);
    QFETCH(QString, openTime);
    QFETCH(QString, balance);
    QFETCH(QString, offset);
    QFETCH(int, row);
    QFETCH(QString, column);
    QFETCH(QString, text);
    Order bad = Trade("A", profit);
    bad.openTime = openTime;
    StatisticsSettings settings;
    settings.initialBalance = balance;
    settings.serverOffset = offset;
    const StatisticsResult r =
        CalculateSessionStatistics(TableOf({Trade("A", "1"), bad}), settings);
    QVERIFY(r.error);
    QCOMPARE(r.error->row, row);
    QCOMPARE(r.error->column, column);
    QCOMPARE(r.error->text, text);
    // The description carries the column name, so the message points the user at the cell.
    QVERIFY(r.error->describe().contains(column));
    // Nothing partial comes back with an error.
    QVERIFY(r.equity.values.empty());
    QVERIFY(r.winCount.isEmpty());
}

void TestSessionStatistics::doublePrecisionKeepsCents()
{
    // 100,000 trades of 0.01: single precision drifts by dollars, double stays exact to the cent.
    std::vector<Order> orders(100000, Trade("EURUSD", "0.01"));
    const StatisticsResult r = CalculateSessionStatistics(TableOf(orders), {});
    QVERIFY(!r.error);
    // 100000 × 0.01 = 1000.00, exact to the cent.
    QCOMPARE(r.winSum, QStringLiteral("1000.00"));
    QCOMPARE(r.net, QStringLiteral("1000.00"));
}

// With a comma separator, "1,5" reads as 1.5 and "2.25" is still read with its point. Their sum
// 3.75 is written back with a comma.
void TestSessionStatistics::commaLocale()
{
    StatisticsSettings settings;
    settings.decimalSeparator = QLatin1Char(',');
    const StatisticsResult r =
        CalculateSessionStatistics(TableOf({Trade("A", "1,5"), Trade("A", "2.25")}), settings);
    QVERIFY(!r.error);
    QCOMPARE(r.winSum, QStringLiteral("3,75"));
}

QTEST_GUILESS_MAIN(TestSessionStatistics)
#include "tst_sessionstatistics.moc"
