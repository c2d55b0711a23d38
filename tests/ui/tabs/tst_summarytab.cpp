// The summary tab: its figures, its chart and its starting balance.
#include "tabtestutil.h"

#include <QDateTime>
#include <QTest>

#include <memory>

class TestSummaryTab : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init() { m_errors.clear(); }
    void summaryPressFillsFiguresAndChart();
    void summaryStartsFromTheStatisticsBalance();
    void summaryChartByTime();

private:
    QStringList m_errors;
};

namespace {

/// The sample orders from a balance of 2000 with a deposit of 500 after their close, and the
/// summary tab over them starting from the statement's balance.
struct DepositAfterTrades {
    DepositAfterTrades()
    {
        AccountOperations account;
        account.startingBalance = 2000;
        account.operations = {
            {BalanceOperation::Balance, "9", "2010.05.24 23:30:00", 500, "Deposit"}};
        orders.setTable(TableOf(sampleOrders()), TextEncoding::Utf8, account);
        balance.setStatementBalance(account.startingBalance, QLatin1Char('.'));
        tab = std::make_unique<SummaryTab>(&orders, &balance);
    }
    OrderListModel orders{QLatin1Char('.')};
    QLineEdit edit{QStringLiteral("2000")};
    StatementBalanceField balance{&edit};
    std::unique_ptr<SummaryTab> tab;
};

} // namespace

void TestSummaryTab::initTestCase()
{
    SetErrorSink([this](const QString &, const QString &text) { m_errors.append(text); });
}

void TestSummaryTab::summaryPressFillsFiguresAndChart()
{
    // A deposit after the first trade: the account's curve takes it, the terminal's does not.
    DepositAfterTrades fixture;
    OrderListModel &orders = fixture.orders;
    SummaryTab &tab = *fixture.tab;
    QCOMPARE(labelText(&tab, "gross_profit"), QString());
    QVERIFY(tab.calculate());
    QVERIFY(m_errors.isEmpty());
    QCOMPARE(labelText(&tab, "trades"), QStringLiteral("3"));
    QCOMPARE(labelText(&tab, "gross_loss"), QStringLiteral("8.00"));
    QCOMPARE(labelText(&tab, "maximal_drawdown"), QStringLiteral("8.00 (0.40%)"));
    QCOMPARE(labelText(&tab, "relative_drawdown_percent"), QStringLiteral("0.40% (8.00)"));
    QCOMPARE(labelText(&tab, "deposits"), QStringLiteral("500.00"));
    QCOMPARE(labelText(&tab, "max_consecutive_losses"), QStringLiteral("2 (-8.00)"));
    // Start, the three trades (all closing 23:00), the deposit after them.
    QCOMPARE(tab.balanceSeries()->count(), 5);
    QCOMPARE(tab.balanceSeries()->at(4), QPointF(4, 2502));
    QCOMPARE(tab.terminalSeries()->at(4), QPointF(4, 2002));
    QCOMPARE(tab.drawdownArea()->upperSeries()->at(3), QPointF(3, 2010));
    QCOMPARE(tab.drawdownArea()->lowerSeries()->at(3), QPointF(3, 2002));
    // The pointer describes the trade of a balance point, the amount of a money row.
    showTab(&tab);
    auto *view = tab.findChild<ExplorableChartView *>(QStringLiteral("Chart12"));
    const auto pixelOf = [view, &tab](int point) {
        const QPointF position =
            view->chart()->mapToPosition(tab.balanceSeries()->at(point), tab.balanceSeries());
        return view->mapFromScene(view->chart()->mapToScene(position)) + QPoint(2, -2);
    };
    QCOMPARE(view->textAt(pixelOf(2)), QStringLiteral("1002   2010.05.24 23:00:00   2005.00"));
    QCOMPARE(view->textAt(pixelOf(4)), QStringLiteral("2502.00"));

    // An error leaves the figures as they were; reset empties them.
    orders.setData(orders.index(1, int(Column::Profit)), QStringLiteral("abc"), Qt::EditRole);
    QVERIFY(!tab.calculate());
    QCOMPARE(m_errors.size(), 1);
    QCOMPARE(labelText(&tab, "trades"), QStringLiteral("3"));
    tab.reset();
    QCOMPARE(labelText(&tab, "trades"), QString());
    QCOMPARE(tab.balanceSeries()->count(), 0);
}

void TestSummaryTab::summaryStartsFromTheStatisticsBalance()
{
    // A semicolon statement: the summary starts where the statistics tab's field says, with the
    // field's rule (a whole number).
    OrderListModel orders(QLatin1Char('.'));
    orders.setTable(TableOf(sampleOrders()));
    StatisticsTab statistics(&orders);
    SummaryTab tab(&orders, &statistics.balanceField());
    statistics.findChild<QLineEdit *>(QStringLiteral("Edit2"))->setText(QStringLiteral("100"));
    QVERIFY(tab.calculate());
    QCOMPARE(labelText(&tab, "initial_deposit"), QStringLiteral("100.00"));
    QCOMPARE(labelText(&tab, "maximal_drawdown"), QStringLiteral("8.00 (7.27%)"));
    statistics.findChild<QLineEdit *>(QStringLiteral("Edit2"))->setText(QStringLiteral("100.5"));
    QVERIFY(!tab.calculate());
    QCOMPARE(m_errors.size(), 1);
    QVERIFY(m_errors.first().contains(QStringLiteral("Начальный баланс")));
}

void TestSummaryTab::summaryChartByTime()
{
    // On the date axis every series of the chart stands at the points' times: the trades at
    // their close, the deposit at its own time, the start with the first of them.
    DepositAfterTrades fixture;
    SummaryTab &tab = *fixture.tab;
    auto *view = tab.findChild<ExplorableChartView *>(QStringLiteral("Chart12"));
    view->setXAxis(ExplorableChartView::XAxis::Time);
    QVERIFY(tab.calculate());
    const double close =
        double(QDateTime(QDate(2010, 5, 24), QTime(23, 0), Qt::UTC).toMSecsSinceEpoch());
    const double deposit = close + 30 * 60 * 1000;
    const QList<double> times{close, close, close, close, deposit};
    for (const QLineSeries *series :
         {tab.balanceSeries(), tab.terminalSeries(), tab.drawdownArea()->upperSeries(),
          tab.drawdownArea()->lowerSeries()}) {
        QCOMPARE(series->count(), times.size());
        for (int i = 0; i < series->count(); ++i)
            QCOMPARE(series->at(i).x(), times.at(i));
    }
    QCOMPARE(tab.balanceSeries()->at(4).y(), 2502.0);
    // Back to the points' numbers, without a new press.
    view->setXAxis(ExplorableChartView::XAxis::PointNumber);
    QCOMPARE(tab.terminalSeries()->at(4), QPointF(4, 2002));
}

QTEST_MAIN(TestSummaryTab)
#include "tst_summarytab.moc"
