// Deposits and withdrawals in the running balances of "Статистика" and the risk tab: where each
// money row is taken, a hand-worked statement, and a real one whose account was funded over time.
#include "analysis/moneybeforerows.h"
#include "analysis/riskresults.h"
#include "analysis/sessionstatistics.h"
#include "formats/statementimport.h"
#include "realstatements.h"
#include "statementfixture.h"

#include <QJsonObject>
#include <QTest>

#include <algorithm>

namespace {

Order closed(const QString &type, const QString &closeDate, const QString &closeTime,
             const QString &profit)
{
    Order o;
    o.type = type;
    o.openDate = QStringLiteral("2020.01.02");
    o.closeDate = closeDate;
    o.closeTime = closeTime;
    o.profit = profit;
    return o;
}

BalanceOperation money(const QString &time, double amount,
                       BalanceOperation::Kind kind = BalanceOperation::Balance)
{
    BalanceOperation op;
    op.kind = kind;
    op.time = time;
    op.amount = amount;
    return op;
}

// The hand-worked statement. In table order (not close order):
//   row 1  BUY      closed 01-10 12:00  +100  protected: stop 0.0100 below the open
//   row 2  SELL     closed 01-08 09:00   -50
//   row 3  BUYSTOP  closed 01-20 00:00     0  (a deleted pending order: never takes money)
//   row 4  BUY      closed 01-20 12:00  -300  protected: stop 0.0050 below the open
//   row 5  SELL     closed 01-25 12:00   +40
StatementTable handWorkedTable()
{
    Order first = closed(QStringLiteral("BUY"), QStringLiteral("2020.01.10"),
                         QStringLiteral("12:00:00"), QStringLiteral("100"));
    first.stopLoss = QStringLiteral("1.1900");
    first.takeProfit = QStringLiteral("1.2100");
    first.closePrice = QStringLiteral("1.2100");
    Order fourth = closed(QStringLiteral("BUY"), QStringLiteral("2020.01.20"),
                          QStringLiteral("12:00:00"), QStringLiteral("-300"));
    fourth.stopLoss = QStringLiteral("1.1950");
    fourth.takeProfit = QStringLiteral("1.2100");
    fourth.closePrice = QStringLiteral("1.1700");
    return TableOf({first,
                    closed(QStringLiteral("SELL"), QStringLiteral("2020.01.08"),
                           QStringLiteral("09:00:00"), QStringLiteral("-50")),
                    closed(QStringLiteral("BUYSTOP "), QStringLiteral("2020.01.20"),
                           QStringLiteral("00:00:00"), QStringLiteral("0")),
                    fourth,
                    closed(QStringLiteral("SELL"), QStringLiteral("2020.01.25"),
                           QStringLiteral("12:00:00"), QStringLiteral("40"))});
}

// Its money rows, in the order a statement may list them:
//   01-01 00:00  +1000  before the earliest close (01-08 09:00): in the starting balance
//   01-15 00:00   -200  first row closed later: row 3 is pending, so row 4
//   01-08 09:00   +500  at row 2's close, not before it; row 1 (table order) closed later
//   02-01 00:00   +999  later than every trade: not taken
//   01-15 00:00    +50  credit, at the same time as the withdrawal: after it, before row 4
std::vector<BalanceOperation> handWorkedMoney()
{
    return {money(QStringLiteral("2020.01.01 00:00:00"), 1000),
            money(QStringLiteral("2020.01.15 00:00:00"), -200),
            money(QStringLiteral("2020.01.08 09:00:00"), 500),
            money(QStringLiteral("2020.02.01 00:00:00"), 999),
            money(QStringLiteral("2020.01.15 00:00:00"), 50, BalanceOperation::Credit)};
}

} // namespace

class TestMoneyBeforeRows : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void placesEachMoneyRow();
    void noMoneyRowsNoSteps();
    void statisticsEquityTakesTheMoney_data();
    void statisticsEquityTakesTheMoney();
    void riskShareIsOfTheMoneyInTheAccount();
    void realStatementFundedOverTime();
};

void TestMoneyBeforeRows::placesEachMoneyRow()
{
    const std::vector<MoneyStep> steps = MoneyBeforeRows(handWorkedTable(), handWorkedMoney());
    QCOMPARE(steps.size(), size_t(3));
    QCOMPARE(steps[0].row, 1);
    QCOMPARE(steps[0].amount, 500.0);
    QCOMPARE(steps[1].row, 4);
    QCOMPARE(steps[1].amount, -200.0);
    QCOMPARE(steps[2].row, 4);
    QCOMPARE(steps[2].amount, 50.0);
}

void TestMoneyBeforeRows::noMoneyRowsNoSteps()
{
    // A semicolon statement has no money rows; a table of pending orders only takes none.
    QVERIFY(MoneyBeforeRows(handWorkedTable(), {}).empty());
    const StatementTable pending =
        TableOf({closed(QStringLiteral("SELLSTOP"), QStringLiteral("2020.01.20"),
                        QStringLiteral("00:00:00"), QStringLiteral("0"))});
    QVERIFY(MoneyBeforeRows(pending, handWorkedMoney()).empty());
}

void TestMoneyBeforeRows::statisticsEquityTakesTheMoney_data()
{
    QTest::addColumn<bool>("statementBalance");
    QTest::addColumn<std::vector<double>>("equity");
    // The statement's own start, 1000 (the deposit before the first close):
    // 1000 + 500 + 100, -50, +0, -200 + 50 - 300, +40.
    QTest::newRow("statement's balance")
        << true << std::vector<double>{1600, 1550, 1550, 1100, 1140};
    // A typed start replaces the statement's, which held the first deposit; the later money
    // rows are still taken.
    QTest::newRow("typed balance") << false << std::vector<double>{2600, 2550, 2550, 2100, 2140};
}

void TestMoneyBeforeRows::statisticsEquityTakesTheMoney()
{
    QFETCH(bool, statementBalance);
    QFETCH(std::vector<double>, equity);
    StatisticsSettings settings;
    settings.initialBalance = QStringLiteral("2000");
    if (statementBalance)
        settings.startingBalance = 1000;
    settings.operations = handWorkedMoney();
    const StatisticsResult r = CalculateSessionStatistics(handWorkedTable(), settings);
    QVERIFY(!r.error);
    QCOMPARE(r.equity.values, equity);
    QCOMPARE(r.equity.rows, (std::vector<int>{1, 2, 3, 4, 5}));
    // Nothing else of the tab reads the money: the sums are the trades'.
    settings.operations.clear();
    const StatisticsResult without = CalculateSessionStatistics(handWorkedTable(), settings);
    QCOMPARE(r.winSum, without.winSum);
    QCOMPARE(r.lossSum, without.lossSum);
    QCOMPARE(r.net, without.net);
    QCOMPARE(r.sessionTexts[0].rows(), without.sessionTexts[0].rows());
}

void TestMoneyBeforeRows::riskShareIsOfTheMoneyInTheAccount()
{
    RiskSettings settings;
    settings.startingBalance = 1000;
    settings.operations = handWorkedMoney();
    const RiskResult r = CalculateRiskResults(handWorkedTable(), settings);
    QVERIFY(!r.error);
    QCOMPARE(r.riskShare.rows, (std::vector<int>{1, 4}));
    // Row 1: 0.0100 at risk, 100 / 0.0100 = 10000 a price unit: 100 of 1600 is 6.25 %.
    // Row 4: 0.0050 at risk, 300 / 0.0300 = 10000 a price unit: 50 of 1100 is 4.545... %.
    QVERIFY(qFuzzyCompare(r.riskShare.values[0], 100.0 / 1600 * 100));
    QVERIFY(qFuzzyCompare(r.riskShare.values[1], 50.0 / 1100 * 100));
    // Without the money rows row 4 would be measured against 1000 + 100 - 50 - 300 = 750.
    settings.operations.clear();
    const RiskResult without = CalculateRiskResults(handWorkedTable(), settings);
    QVERIFY(qFuzzyCompare(without.riskShare.values[1], 50.0 / 750 * 100));
}

void TestMoneyBeforeRows::realStatementFundedOverTime()
{
    // statement-10: ten years of small trades with 126 balance rows among them. Its running
    // balance ends where the statement's closing balance stands, less the money rows after the
    // last trade; without the money rows it ran far below zero.
    const QString file = QStringLiteral("statement-10.htm");
    const ImportResult imported = ImportStatement(RealStatementsDir() + QLatin1Char('/') + file);
    QVERIFY(imported.table && imported.account);
    const StatementTable &table = *imported.table;
    const AccountOperations &account = *imported.account;
    QCOMPARE(account.operations.size(), size_t(126));
    StatisticsSettings settings;
    settings.startingBalance = account.startingBalance;
    settings.operations = account.operations;
    const StatisticsResult r = CalculateSessionStatistics(table, settings);
    QVERIFY(!r.error);

    QString lastClose;
    for (int row = 1; row < table.rowCount(); ++row)
        lastClose = std::max(lastClose, table.cell(row, Column::CloseDate) + QLatin1Char(' ') +
                                            table.cell(row, Column::CloseTime));
    double afterLastTrade = 0;
    for (const BalanceOperation &op : account.operations)
        if (op.time >= lastClose)
            afterLastTrade += op.amount;
    const double closing = RealStatementsExpected()
                               .value(file)
                               .toObject()
                               .value(QStringLiteral("summary"))
                               .toObject()
                               .value(QStringLiteral("Balance"))
                               .toObject()
                               .value(QStringLiteral("value"))
                               .toDouble();
    QVERIFY2(std::abs(r.equity.values.back() - (closing - afterLastTrade)) < 0.005,
             qPrintable(QStringLiteral("%1 against %2 - %3")
                            .arg(r.equity.values.back())
                            .arg(closing)
                            .arg(afterLastTrade)));
    const double lowest = *std::min_element(r.equity.values.begin(), r.equity.values.end());
    settings.operations.clear();
    const StatisticsResult without = CalculateSessionStatistics(table, settings);
    const double lowestWithout =
        *std::min_element(without.equity.values.begin(), without.equity.values.end());
    QVERIFY2(lowestWithout < -1000, qPrintable(QString::number(lowestWithout)));
    // The statement's own record: the broker set a balance of -208.40 back to 0 at once.
    QVERIFY2(lowest > -210, qPrintable(QString::number(lowest)));
}

QTEST_GUILESS_MAIN(TestMoneyBeforeRows)
#include "tst_moneybeforerows.moc"
