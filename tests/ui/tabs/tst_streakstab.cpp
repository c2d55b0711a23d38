// The streaks tab: both grids and their reset.
#include "tabtestutil.h"

#include <QTest>

// Checks that the streaks tab over three sample trades starts with empty grids and a catch-all
// ">12" column header. A press fills its wins and losses grids with one row per pair plus a totals
// row. When a bad profit makes the press fail, it reports exactly one message and keeps those
// rows, and reset then empties both grids. Error texts reach m_errors through a sink set once in
// initTestCase, and init clears it before every test, so each count covers one test only.
class TestStreaksTab : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init() { m_errors.clear(); }
    void streaksPressFillsBothGridsAndResetEmptiesThem();

private:
    QStringList m_errors;
};

void TestStreaksTab::initTestCase()
{
    SetErrorSink([this](const QString &, const QString &text) { m_errors.append(text); });
}

void TestStreaksTab::streaksPressFillsBothGridsAndResetEmptiesThem()
{
    OrderListModel orders(QLatin1Char('.'));
    orders.setTable(TableOf(sampleOrders()));
    StreaksTab tab(&orders);
    QCOMPARE(tab.caption(), QStringLiteral("Серии"));
    QAbstractItemModel *wins = gridOf(&tab, "StringGrid1");
    QAbstractItemModel *losses = gridOf(&tab, "StringGrid2");
    QCOMPARE(wins->headerData(13, Qt::Horizontal).toString(), QStringLiteral(">12"));
    QCOMPARE(wins->rowCount(), 0);
    QVERIFY(tab.calculate());
    QCOMPARE(wins->rowCount(), 3); // EURUSD, GBPUSD, "Итого"
    QCOMPARE(wins->index(2, 0).data().toString(), QStringLiteral("Итого"));
    QCOMPARE(losses->index(2, 2).data().toString(), QStringLiteral("1")); // -5, -3 in a row
    QCOMPARE(losses->index(0, 1).data().toString(), QStringLiteral("1"));

    orders.setData(orders.index(1, int(Column::Profit)), QStringLiteral("x"), Qt::EditRole);
    QVERIFY(!tab.calculate());
    QCOMPARE(m_errors.size(), 1);
    QVERIFY(m_errors.first().startsWith(QStringLiteral("Строка 2, столбец Profit")));
    QCOMPARE(wins->rowCount(), 3);

    tab.reset();
    QCOMPARE(wins->rowCount(), 0);
    QCOMPARE(losses->rowCount(), 0);
}

QTEST_MAIN(TestStreaksTab)
#include "tst_streakstab.moc"
