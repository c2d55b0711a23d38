// The exit outcomes tab: both grids.
#include "tabtestutil.h"

#include <QTest>

// Checks that one press of calculate fills both grids of OutcomesTab and that a bad profit cell
// leaves them as they were.
class TestOutcomesTab : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init() { m_errors.clear(); }
    void outcomesPressFillsBothGrids();

private:
    QStringList m_errors;
};

void TestOutcomesTab::initTestCase()
{
    // Every error the tab reports is appended to m_errors, and init empties it before each test,
    // so the counts below belong to one test only.
    SetErrorSink([this](const QString &, const QString &text) { m_errors.append(text); });
}

void TestOutcomesTab::outcomesPressFillsBothGrids()
{
    OrderListModel orders(QLatin1Char('.'));
    // Two EURUSD trades, one with a loss of -50 and one with a profit of 100, give a single row in
    // the outcomes grid and two rows in the groups grid.
    orders.setTable(TableOf(
        {riskTrade("1", "EURUSD", "1.1950", "-50"), riskTrade("2", "EURUSD", "1.2100", "100")}));
    OutcomesTab tab(&orders);
    tab.calculate();
    QVERIFY(m_errors.isEmpty());
    QAbstractItemModel *outcomes = gridOf(&tab, "st5");
    QAbstractItemModel *groups = gridOf(&tab, "st6");
    QCOMPARE(outcomes->rowCount(), 1);
    QCOMPARE(outcomes->index(0, 1).data().toString(), QStringLiteral("1"));
    QCOMPARE(outcomes->index(0, 2).data().toString(), QStringLiteral("1"));
    QCOMPARE(outcomes->index(0, 7).data().toString(), QStringLiteral("2"));
    QCOMPARE(outcomes->index(0, 1).data(ShadeRole).value<QColor>(), QColor(255, 25, 25));
    QCOMPARE(outcomes->index(0, 3).data(ShadeRole).value<QColor>(), QColor(255, 255, 255));
    QCOMPARE(groups->rowCount(), 2);
    QCOMPARE(groups->index(1, 0).data().toString(), QStringLiteral("Итого"));
    QCOMPARE(groups->index(1, 2).data().toString(), QStringLiteral("1"));

    // The profit "1..0" is not a number, so the second press must report exactly one error and
    // keep the row counts and cells from the first press.
    orders.setData(orders.index(1, int(Column::Profit)), QStringLiteral("1..0"), Qt::EditRole);
    tab.calculate();
    QCOMPARE(m_errors.size(), 1);
    QCOMPARE(groups->rowCount(), 2);
    QCOMPARE(outcomes->index(0, 7).data().toString(), QStringLiteral("2"));
}

QTEST_MAIN(TestOutcomesTab)
#include "tst_outcomestab.moc"
