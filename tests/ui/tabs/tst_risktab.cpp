// The risk tab: its point clicks and its errors.
#include "tabtestutil.h"

#include <QTest>

// Every error text sent to the sink lands in m_errors, and init() empties it before each test
// function, so each test counts only its own errors.
class TestRiskTab : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init() { m_errors.clear(); }
    void riskPointClicksShowTrade_data();
    void riskPointClicksShowTrade();
    void riskErrorLeavesTabUnchanged();

private:
    QStringList m_errors;
};

void TestRiskTab::initTestCase()
{
    // The first argument of the sink is ignored; only the message text is kept.
    SetErrorSink([this](const QString &, const QString &text) { m_errors.append(text); });
}

// Each row names a curve by its index in tab.series(), a point on it, and the ticket the readout
// must then show first.
void TestRiskTab::riskPointClicksShowTrade_data()
{
    QTest::addColumn<int>("curve");
    QTest::addColumn<int>("point");
    QTest::addColumn<QString>("ticket");
    QTest::newRow("risk ratio, first point") << 0 << 0 << "1001";
    QTest::newRow("risk share, second point") << 1 << 1 << "1002";
    QTest::newRow("shortfall, only point") << 2 << 0 << "1002";
}

void TestRiskTab::riskPointClicksShowTrade()
{
    QFETCH(int, curve);
    QFETCH(int, point);
    QFETCH(QString, ticket);
    OrderListModel orders(QLatin1Char('.'));
    orders.setTable(TableOf({riskTrade("1001", "EURUSD", "1.1950", "-50"),
                             riskTrade("1002", "GBPUSD", "1.2050", "50")}));
    RiskTab tab(&orders);
    tab.calculate();
    QVERIFY(m_errors.isEmpty());
    QLineSeries *series = tab.series().at(curve);
    QVERIFY(series->count() > point);
    // The click's x is 0.3 past the point's, so the readout has to come from the point nearest the
    // click and not from an exact hit.
    Q_EMIT series->clicked(QPointF(point + 0.3, series->at(point).y()));
    const QStringList texts = tab.findChild<ReadoutBar *>(QStringLiteral("sb1"))->texts();
    QCOMPARE(texts.at(0), ticket);
    // Field 13 of the readout must equal that trade's Profit cell: ticket 1001 sits in table row 1
    // and 1002 in row 2.
    QCOMPARE(texts.at(13),
             orders.table().cell(ticket == QLatin1String("1001") ? 1 : 2, Column::Profit));
}

void TestRiskTab::riskErrorLeavesTabUnchanged()
{
    OrderListModel orders(QLatin1Char('.'));
    orders.setTable(TableOf({riskTrade("1001", "EURUSD", "1.2100", "100")}));
    RiskTab tab(&orders);
    tab.calculate();
    QAbstractItemModel *grid = gridOf(&tab, "st4");
    QCOMPARE(grid->index(0, 1).data().toString(), QStringLiteral("200.00"));
    // A non-numeric starting balance must raise one error naming the field, and the grid and first
    // curve keep what the first press put there.
    tab.findChild<QLineEdit *>(QStringLiteral("Edit3"))->setText(QStringLiteral("abc"));
    tab.calculate();
    QCOMPARE(m_errors.size(), 1);
    QVERIFY(m_errors.first().contains(QStringLiteral("Начальный баланс")));
    QCOMPARE(grid->index(0, 1).data().toString(), QStringLiteral("200.00"));
    QCOMPARE(tab.series().at(0)->count(), 1);
}

QTEST_MAIN(TestRiskTab)
#include "tst_risktab.moc"
