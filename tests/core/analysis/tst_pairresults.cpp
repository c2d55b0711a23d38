// Pair results: sums and counts per pair, curves of the first 13 pairs, profit shading.
#include "analysis/pairresults.h"
#include "statementfixture.h"

#include <QTest>

// Every slot passes CalculatePairResults a small table built with TableOf and Trade, using '.' as
// the decimal separator. It then checks the grid, the curves, the shades or the error that comes
// back.
class TestPairResults : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void workedExample();
    void shadingOfProfitColumn();
    void moreThanThirteenPairs();
    void caseSensitiveSymbols();
    void zeroSumNotShaded();
    void lossBeyondScaleGetsStrongestRed();
    void errorNamesRowAndColumn();
};

void TestPairResults::workedExample()
{
    // EURUSD sums 10 − 3 = 7 over two trades and GBPUSD sums −5 over one. Rows follow the order in
    // which each symbol first appears, so EURUSD comes first even though GBPUSD also has trades.
    const PairsResult r = CalculatePairResults(
        TableOf({Trade("EURUSD", "10"), Trade("GBPUSD", "-5"), Trade("EURUSD", "-3")}),
        QLatin1Char('.'));
    QVERIFY(!r.error);
    const std::vector<QStringList> expected{
        {"Symbol", "Profit", "Count"}, {"EURUSD", "7.00", "2"}, {"GBPUSD", "-5.00", "1"}};
    QCOMPARE(r.grid, expected);
    QCOMPARE(r.curves.size(), size_t(2));
    QCOMPARE(r.curves[0].title, QStringLiteral("EURUSD"));
    // A curve holds a running sum per trade of its pair, not one point per pair: 10, then 10 − 3 =
    // 7.
    QCOMPARE(r.curves[0].points.values, (std::vector<double>{10.0, 7.0}));
    QCOMPARE(r.curves[1].points.values, (std::vector<double>{-5.0}));
    // Each point carries the statement row of its trade.
    QCOMPARE(r.curves[0].points.rows, (std::vector<int>{1, 3}));
    QCOMPARE(r.curves[1].points.rows, (std::vector<int>{2}));
}

void TestPairResults::shadingOfProfitColumn()
{
    const PairsResult r = CalculatePairResults(
        TableOf({Trade("EURUSD", "10"), Trade("GBPUSD", "-5"), Trade("EURUSD", "-3")}),
        QLatin1Char('.'));
    // The scale is the largest absolute profit, 7. The expected shades keep 255 on the sign's own
    // channel and 255 − k on the others: 255 − 230 = 25 and 255 − 164 = 91.
    QVERIFY(r.shades[1][1] == (Shade{25, 255, 25})); // 7.00 against scale 7: k = 230
    QVERIFY(r.shades[2][1] == (Shade{255, 91, 91})); // -5.00: k = trunc(5 / 7 * 230) = 164
    // Shades are indexed as [grid row][column], with row 0 the header, and a cell without a shade
    // tests false.
    QVERIFY(!r.shades[1][0] && !r.shades[1][2]);     // only the Profit column
}

void TestPairResults::moreThanThirteenPairs()
{
    std::vector<Order> orders;
    // P0 to P14 get profits 1 to 15. P14 then gets a second trade of 1.5, so it sums 15 + 1.5 =
    // 16.5 over two trades.
    for (int i = 0; i < 15; ++i)
        orders.push_back(Trade(QStringLiteral("P%1").arg(i), QString::number(i + 1)));
    orders.push_back(Trade("P14", "1.5"));
    const PairsResult r = CalculatePairResults(TableOf(orders), QLatin1Char('.'));
    QVERIFY(!r.error);
    // One header row plus fifteen pair rows gives 16; only P0 to P12 get a curve.
    QCOMPARE(r.grid.size(), size_t(16));
    QCOMPARE(r.curves.size(), size_t(13));
    QCOMPARE(r.curves.back().title, QStringLiteral("P12"));
    // Pairs past the 13th still get their profit and count.
    QCOMPARE(r.grid[14], (QStringList{"P13", "14.00", "1"}));
    QCOMPARE(r.grid[15], (QStringList{"P14", "16.50", "2"}));
}

void TestPairResults::caseSensitiveSymbols()
{
    // Symbols differing only in case count as separate pairs: header plus two rows.
    const PairsResult r = CalculatePairResults(
        TableOf({Trade("EURUSD", "1"), Trade("eurusd", "2")}), QLatin1Char('.'));
    QCOMPARE(r.grid.size(), size_t(3));
    QCOMPARE(r.grid[2][0], QStringLiteral("eurusd"));
}

void TestPairResults::zeroSumNotShaded()
{
    // A sums 5 − 5 = 0 and gets no shade. B's 3 is then the largest absolute profit, so it sets
    // the scale and gets the full green.
    const PairsResult r = CalculatePairResults(
        TableOf({Trade("A", "5"), Trade("A", "-5"), Trade("B", "3")}), QLatin1Char('.'));
    QCOMPARE(r.grid[1][1], QStringLiteral("0.00"));
    QVERIFY(!r.shades[1][1]);
    QVERIFY(r.shades[2][1] == (Shade{25, 255, 25}));
}

void TestPairResults::lossBeyondScaleGetsStrongestRed()
{
    // Every pair lost: the scale is the smallest loss, larger losses are capped at k = 230.
    const PairsResult r =
        CalculatePairResults(TableOf({Trade("A", "-2"), Trade("B", "-10")}), QLatin1Char('.'));
    // With the scale at 2, −2 gives k = 230 and −10 would give 1150, which the shading caps at
    // 230.
    QVERIFY(r.shades[1][1] == (Shade{255, 25, 25}));
    QVERIFY(r.shades[2][1] == (Shade{255, 25, 25}));
}

void TestPairResults::errorNamesRowAndColumn()
{
    // "x1" sits on the third trade; rows count from 1 for the first trade, as the curve rows do.
    // On an error the grid stays empty.
    const PairsResult r = CalculatePairResults(
        TableOf({Trade("A", "1"), Trade("A", "1"), Trade("B", "x1")}), QLatin1Char('.'));
    QVERIFY(r.error);
    QCOMPARE(r.error->row, 3);
    QCOMPARE(r.error->column, QStringLiteral("Profit"));
    QCOMPARE(r.error->describe(), QStringLiteral("Строка 3, столбец Profit: «x1» — не число"));
    QVERIFY(r.grid.empty());
}

QTEST_GUILESS_MAIN(TestPairResults)
#include "tst_pairresults.moc"
