// The currency pairs tab: its grid, the curves of the first thirteen pairs and their legend.
#include "tabtestutil.h"

#include <QTest>

// Tests for PairsTab: its grid, its per-pair curves, the cap of thirteen curves, and a legend with
// full names and well-separated colours.
class TestPairsTab : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init() { m_errors.clear(); }
    void pairsPressFillsGridAndCurves();
    void pairsMoreThanThirteen();
    void pairsErrorLeavesTabUnchanged();
    void pairsLegendShowsThirteenFullNamesInDistinctColours();

private:
    QStringList m_errors;
};

void TestPairsTab::initTestCase()
{
    // Errors reach m_errors instead of a dialog, and init clears the list before each test.
    SetErrorSink([this](const QString &, const QString &text) { m_errors.append(text); });
}

void TestPairsTab::pairsPressFillsGridAndCurves()
{
    OrderListModel orders(QLatin1Char('.'));
    orders.setTable(TableOf(sampleOrders()));
    PairsTab tab(&orders);
    tab.calculate();
    QVERIFY(m_errors.isEmpty());
    QAbstractItemModel *grid = tab.findChild<QTableView *>(QStringLiteral("st2"))->model();
    QCOMPARE(grid->rowCount(), 2);
    QCOMPARE(grid->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Profit"));
    QCOMPARE(grid->index(0, 1).data().toString(), QStringLiteral("7.00"));
    // Each row is shaded by its result: row 0 gets the green shade and row 1 the light red one.
    QCOMPARE(grid->index(0, 1).data(ShadeRole).value<QColor>(), QColor(25, 255, 25));
    QCOMPARE(grid->index(1, 1).data(ShadeRole).value<QColor>(), QColor(255, 91, 91));
    QCOMPARE(tab.series().at(0)->name(), QStringLiteral("EURUSD"));
    // series() is indexed like the grid's pairs, and each curve is named after its pair.
    QCOMPARE(tab.series().at(0)->points(), (QList<QPointF>{{0, 10}, {1, 7}}));
    QCOMPARE(tab.series().at(1)->points(), (QList<QPointF>{{0, -5}}));
    QCOMPARE(tab.series().at(2)->count(), 0);
    // A second press gives the same curves, not doubled ones.
    tab.calculate();
    // After the second press the first curve still has 2 points, so calculate replaces the points
    // rather than appending to them.
    QCOMPARE(tab.series().at(0)->count(), 2);
}

void TestPairsTab::pairsMoreThanThirteen()
{
    std::vector<Order> many;
    // This makes fifteen pairs, P0 to P14, each with one trade of profit 1.
    for (int i = 0; i < 15; ++i)
        many.push_back(Trade(QStringLiteral("P%1").arg(i), "1"));
    OrderListModel orders(QLatin1Char('.'));
    orders.setTable(TableOf(many));
    PairsTab tab(&orders);
    tab.calculate();
    QAbstractItemModel *grid = tab.findChild<QTableView *>(QStringLiteral("st2"))->model();
    // The grid lists all fifteen pairs, but only thirteen curves are made, and the last of them is
    // P12.
    QCOMPARE(grid->rowCount(), 15);
    QCOMPARE(grid->index(14, 2).data().toString(), QStringLiteral("1"));
    QCOMPARE(tab.series().size(), 13);
    QCOMPARE(tab.series().at(12)->name(), QStringLiteral("P12"));
    QCOMPARE(tab.series().at(12)->count(), 1);
}

void TestPairsTab::pairsErrorLeavesTabUnchanged()
{
    OrderListModel orders(QLatin1Char('.'));
    orders.setTable(TableOf(sampleOrders()));
    PairsTab tab(&orders);
    tab.calculate();
    // An empty profit in row index 0 is reported as "Строка 1", so the message counts rows from 1.
    orders.setData(orders.index(0, int(Column::Profit)), QString(), Qt::EditRole);
    tab.calculate();
    QCOMPARE(m_errors.size(), 1);
    QVERIFY(m_errors.first().startsWith(QStringLiteral("Строка 1, столбец Profit")));
    QAbstractItemModel *grid = tab.findChild<QTableView *>(QStringLiteral("st2"))->model();
    // After the failed press, the grid and curves must still hold the values from the first press.
    QCOMPARE(grid->index(0, 1).data().toString(), QStringLiteral("7.00"));
    QCOMPARE(tab.series().at(0)->count(), 2);
}

void TestPairsTab::pairsLegendShowsThirteenFullNamesInDistinctColours()
{
    std::vector<Order> trades;
    QStringList names;
    for (int i = 0; i < 13; ++i) {
        // These are thirteen long names of the form "EURUSDmicro.ecn". The legend must show each
        // one whole.
        names.append(QStringLiteral("%1micro.ecn")
                         .arg(QStringList{"EURUSD", "GBPUSD", "USDJPY", "USDCHF", "AUDUSD",
                                          "NZDUSD", "USDCAD", "EURJPY", "GBPJPY", "EURGBP",
                                          "XAUUSD", "XAGUSD", "SYDUSD"}[i]));
        // The profits are 1000, 2000, up to 13000, one per pair.
        trades.push_back(Trade(names.last(), QString::number(1000 * (i + 1))));
    }
    OrderListModel orders(QLatin1Char('.'));
    orders.setTable(TableOf(trades));
    PairsTab tab(&orders);
    // The tab is shown and events are processed so that the chart lays out its legend before its
    // texts are read.
    showTab(&tab);
    QVERIFY(tab.calculate());
    QApplication::processEvents();
    const QStringList texts = chartTexts(tab.findChild<QChartView *>(QStringLiteral("Chart1")));
    for (const QString &name : names)
        QVERIFY2(texts.contains(name),
                 qPrintable(name + QStringLiteral(" in ") + texts.join(QLatin1Char('|'))));

    // Every colour its own, well apart; the fixed ones that did not repeat are kept.
    QList<QColor> colours;
    for (const QLineSeries *series : tab.series())
        colours.append(series->pen().color());
    for (int i = 0; i < colours.size(); ++i)
        for (int j = i + 1; j < colours.size(); ++j) {
            // The distance between two colours is the sum of the channel differences. For example,
            // (255,128,64) against (0,0,255) gives 255+128+191 = 574, which passes the limit of
            // 100.
            const int distance = std::abs(colours[i].red() - colours[j].red()) +
                                 std::abs(colours[i].green() - colours[j].green()) +
                                 std::abs(colours[i].blue() - colours[j].blue());
            QVERIFY2(distance >= 100,
                     qPrintable(QStringLiteral("Series%1 and Series%2").arg(i + 1).arg(j + 1)));
        }
    const QList<QColor> kept{{255, 128, 64}, {0, 0, 255},   {128, 128, 0}, {0, 255, 0},
                             {255, 0, 255},  {0, 128, 128}, {0, 0, 128},   {128, 0, 0}};
    // Series 3 to 10, at indexes 2 to 9, must keep these fixed colours in this order, and series
    // 13 must be purple.
    QCOMPARE(colours.mid(2, 8), kept);
    QCOMPARE(colours[12], QColor(128, 0, 128));
}

QTEST_MAIN(TestPairsTab)
#include "tst_pairstab.moc"
