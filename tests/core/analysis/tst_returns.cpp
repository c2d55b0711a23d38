// Returns over calendar time: hand-worked gains with money paid in and out, months and years,
// an emptied account, holding buckets, hours, the underwater curve, both loss limits, errors and
// the ten real statements.
#include "analysis/returns.h"
#include "formats/statementimport.h"

#include "realstatements.h"

#include <QTest>

#include <cmath>

// Each slot builds a statement with tableOf, runs CalculateReturns with settings from
// accountSettings or typedSettings, and compares the text figures, groups, curves, limits or error
// it gets back.
class TestReturns : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void gainWithDepositAndWithdrawal();
    void monthsYearsAndEmptyYear();
    void balanceReachesZero();
    void wholeCentsEmptyTheAccount();
    void holdingBuckets_data();
    void holdingBuckets();
    void hoursAndWinPercent();
    void underwaterSpells();
    void peakNotAboveZero();
    void dailyLimit();
    void overallLimit();
    void limitsNotBroken();
    void closeOrderOfOtherSeparators();
    void noTrades();
    void errors_data();
    void errors();
    void calendarMonth();
    void monthlyGrid();
    void realStatements_data();
    void realStatements();
};

namespace {

// One trade: open and close as "YYYY.MM.DD HH:MM:SS".
struct Deal {
    // Tickets appear in results as maxLossBreachedAt, so the tests give them distinct values.
    QString ticket;
    QString open;
    QString close;
    // Profit stays text so that bad numbers can reach the parser.
    QString profit;
    // A pending type such as "SELLSTOP" or "BUYSTOP " marks a deleted pending order, which the
    // calculation skips.
    QString type = QStringLiteral("BUY");
};

StatementTable tableOf(const std::vector<Deal> &deals)
{
    // The header names the fourteen statement columns, with "Price" twice, once for opening and
    // once for closing. Only the ticket, dates, times, type and profit vary per deal.
    std::vector<QStringList> rows{{"Ticket", "Open Date", "Open Time", "Type", "Size", "Item",
                                   "Price", "S / L", "T / P", "Close Date", "Close Time", "Price",
                                   "Swap", "Profit"}};
    for (const Deal &d : deals)
        rows.push_back({d.ticket, d.open.left(10), d.open.mid(11), d.type, "0.10", "EURUSD",
                        "1.1000", "0", "0", d.close.left(10), d.close.mid(11), "1.1000", "0.00",
                        d.profit});
    // The header row goes first, so the first deal is data row 1, which is how row numbers in the
    // results count.
    return StatementTable::fromRows(rows);
}

// A statement with its own starting balance and money rows, as the HTML import gives them.
ReturnsSettings accountSettings(double startingBalance,
                                std::vector<BalanceOperation> operations = {})
{
    // These settings carry the figures as an imported account gives them: a starting balance plus
    // dated money operations.
    ReturnsSettings settings;
    settings.account.startingBalance = startingBalance;
    settings.account.operations = std::move(operations);
    return settings;
}

// A semicolon statement: the balance typed into "Начальный баланс".
ReturnsSettings typedSettings(const QString &balance)
{
    ReturnsSettings settings;
    // Here only the balance text is set, as a user would type it; the tests parse it with the
    // default separator.
    settings.account.initialBalance = balance;
    return settings;
}

BalanceOperation money(const QString &time, double amount)
{
    // Positive amounts pay money in and negative ones take it out, as the −800 below shows. Ticket
    // "9" and the empty last field are fixed.
    return {BalanceOperation::Balance, QStringLiteral("9"), time, amount, QString()};
}

QStringList percents(const ReturnsYear &y)
{
    // Copies a year's twelve month texts into a list so that QCOMPARE can match it against
    // months().
    return QStringList(y.percentText.begin(), y.percentText.end());
}

QStringList sums(const ReturnsYear &y)
{
    return QStringList(y.moneyText.begin(), y.moneyText.end());
}

QStringList dayRow(const ReturnsDay &d)
{
    // Puts a day's date, trade count, net money and gain percent together in one row for a single
    // comparison.
    return {d.date, d.tradesText, d.netText, d.gainText};
}

QStringList months(std::initializer_list<std::pair<int, const char *>> set)
{
    // Returns twelve empty strings and fills only the listed months, counted from 1, so months({})
    // stands for a year without trades.
    QStringList texts(12);
    for (const auto &[month, text] : set)
        texts[month - 1] = QString::fromUtf8(text);
    return texts;
}

} // namespace

void TestReturns::gainWithDepositAndWithdrawal()
{
    // 1000 paid in before the first trade; +10 %, then 900 more paid in, -10 %, 800 taken out,
    // +5 %. Time-weighted: 1.1 × 0.9 × 1.05 − 1 = 3.95 %, whatever the money did.
    const StatementTable table = tableOf({
        {"1", "2024.01.10 09:00:00", "2024.01.10 12:00:00", "100"},
        {"2", "2024.01.20 09:00:00", "2024.01.20 12:00:00", "-200"},
        {"3", "2024.02.10 09:00:00", "2024.02.10 12:00:00", "50"},
    });
    // The expected figures treat the balance before trade 1 as 1000. The +100 is +10 %, the 900
    // paid in lifts 1100 to 2000, −200 is −10 %, taking out 800 leaves 1000, and +50 is +5 %.
    const ReturnsResult r =
        CalculateReturns(table, accountSettings(1000, {money("2024.01.02 10:00:00", 1000),
                                                       money("2024.01.15 12:00:00", 900),
                                                       money("2024.02.01 12:00:00", -800)}));
    QVERIFY(!r.error);
    QCOMPARE(r.initialDepositText, QStringLiteral("1000.00"));
    QCOMPARE(r.gainPercentText, QStringLiteral("3.95"));
    // No trade met an empty account, so every trade has a measured return.
    QCOMPARE(r.unmeasuredText, QStringLiteral("0"));
    QCOMPARE(r.monthly.size(), size_t(1));
    // January compounds 1.1 × 0.9 = 0.99, giving −1.00 %, with money 100 − 200 = −100. February
    // holds only the +5 % trade.
    QCOMPARE(percents(r.monthly[0]), months({{1, "-1.00"}, {2, "5.00"}}));
    QCOMPARE(sums(r.monthly[0]), months({{1, "-100.00"}, {2, "50.00"}}));
    QCOMPARE(r.monthly[0].yearPercentText, QStringLiteral("3.95"));
    QCOMPARE(r.monthly[0].yearMoneyText, QStringLiteral("-50.00"));

    // The deposit is not a recovery: after it the fall is 200 of a peak of 2000. Taking out 800
    // of 1800 takes 8/18 of the fall with it: the peak is 1111.11, and 1050 is 5.5 % below it.
    QCOMPARE(r.underwater.size(), size_t(3));
    QCOMPARE(r.underwater.values[0], 0.0);
    QCOMPARE(r.underwater.values[1], -10.0);
    QVERIFY(std::abs(r.underwater.values[2] + 5.5) < 1e-9);
    // The curve has one point per trade, and each point carries the statement row of that trade.
    QCOMPARE(r.underwater.rows, (std::vector<int>{1, 2, 3}));
    // Each curve point also carries its trade's close time in milliseconds since the epoch.
    QCOMPARE(r.underwaterMsecs[0], qint64(1704888000000)); // 2024-01-10 12:00 UTC
    // Below the peak from the first trade to the last: 31 days.
    QCOMPARE(r.longestUnderwaterDaysText, QStringLiteral("31.0"));
}

void TestReturns::monthsYearsAndEmptyYear()
{
    // +1 % closing on New Year's Eve, -1 % opened that night and closed on New Year's Day, +5 %
    // two years later: 2021, 2022, an empty 2023, 2024.
    const StatementTable table = tableOf({
        {"1", "2021.12.31 23:00:00", "2021.12.31 23:59:59", "20"},
        {"2", "2021.12.31 23:30:00", "2022.01.01 00:00:00", "-20.20"},
        {"3", "2024.03.01 10:00:00", "2024.03.01 11:00:00", "99.99"},
    });
    // The balance is 2000. +20 is 1 %, giving 2020; −20.20 is 1 % of 2020, giving 1999.80; and
    // 99.99 is 5 % of that.
    const ReturnsResult r = CalculateReturns(table, typedSettings(QStringLiteral("2000")));
    QVERIFY(!r.error);
    QCOMPARE(r.initialDepositText, QStringLiteral("2000.00"));
    QCOMPARE(r.gainPercentText, QStringLiteral("4.99")); // 1.01 × 0.99 × 1.05 − 1
    // Every year from the first trade to the last gets a row, including 2023, which has no trade.
    QCOMPARE(r.monthly.size(), size_t(4));
    const int years[] = {2021, 2022, 2023, 2024};
    for (size_t i = 0; i < 4; ++i)
        QCOMPARE(r.monthly[i].year, years[i]);
    QCOMPARE(percents(r.monthly[0]), months({{12, "1.00"}}));
    QCOMPARE(sums(r.monthly[0]), months({{12, "20.00"}}));
    // Trade 2 opened in 2021 but closed in 2022, and it lands in January 2022, so trades are
    // grouped by close date.
    QCOMPARE(percents(r.monthly[1]), months({{1, "-1.00"}}));
    QCOMPARE(sums(r.monthly[1]), months({{1, "-20.20"}}));
    QCOMPARE(r.monthly[1].yearMoneyText, QStringLiteral("-20.20"));
    // A year without a trade is empty, months and year alike.
    QCOMPARE(percents(r.monthly[2]), months({}));
    QCOMPARE(sums(r.monthly[2]), months({}));
    QCOMPARE(r.monthly[2].yearPercentText, QString());
    QCOMPARE(r.monthly[2].yearMoneyText, QString());
    QCOMPARE(percents(r.monthly[3]), months({{3, "5.00"}}));
    QCOMPARE(r.monthly[3].yearPercentText, QStringLiteral("5.00"));

    // Only days with a closed trade get a row, dated by the close date.
    QCOMPARE(r.daily.size(), size_t(3));
    QCOMPARE(dayRow(r.daily[0]), (QStringList{"2021.12.31", "1", "20.00", "1.00"}));
    QCOMPARE(dayRow(r.daily[1]), (QStringList{"2022.01.01", "1", "-20.20", "-1.00"}));
    QCOMPARE(dayRow(r.daily[2]), (QStringList{"2024.03.01", "1", "99.99", "5.00"}));
}

void TestReturns::balanceReachesZero()
{
    // 100 lost whole in January; February's trade meets an empty account (no return); March
    // gains 10 % on 50.
    const StatementTable table = tableOf({
        {"1", "2024.01.10 09:00:00", "2024.01.10 10:00:00", "-100"},
        {"2", "2024.02.10 09:00:00", "2024.02.10 10:00:00", "50"},
        {"3", "2024.03.10 09:00:00", "2024.03.10 10:00:00", "5"},
    });
    // −100 empties the 100. The +50 then meets a zero balance, so it is counted as unmeasured, and
    // the +5 is 10 % of 50.
    const ReturnsResult r = CalculateReturns(table, typedSettings(QStringLiteral("100")));
    QVERIFY(!r.error);
    QCOMPARE(r.unmeasuredText, QStringLiteral("1"));
    // The product of returns is 0 × 1.10 = 0 after January, so the overall gain stays −100 %
    // whatever follows.
    QCOMPARE(r.gainPercentText, QStringLiteral("-100.00"));
    // A month whose trades all met an empty account shows 0.00, its money as it was.
    QCOMPARE(percents(r.monthly[0]), months({{1, "-100.00"}, {2, "0.00"}, {3, "10.00"}}));
    QCOMPARE(sums(r.monthly[0]), months({{1, "-100.00"}, {2, "50.00"}, {3, "5.00"}}));
    QCOMPARE(dayRow(r.daily[1]), (QStringList{"2024.02.10", "1", "50.00", "0.00"}));
    // Win percents and the underwater curve take every trade.
    QCOMPARE(r.hours[9].tradesText, QStringLiteral("3"));
    QCOMPARE(r.hours[9].winPercentText, QStringLiteral("66.67"));
    // The peak stays at the starting 100: 0 is −100 %, 50 is −50 % and 55 is −45 %.
    QCOMPARE(r.underwater.values, (std::vector<double>{-100.0, -50.0, -45.0}));
}

void TestReturns::wholeCentsEmptyTheAccount()
{
    // 150 − 100.10 − 49.90 is 5.7e-15 in doubles, 0 in cents: the third trade has no return.
    const StatementTable table = tableOf({
        {"1", "2024.01.10 09:00:00", "2024.01.10 10:00:00", "-100.10"},
        {"2", "2024.01.11 09:00:00", "2024.01.11 10:00:00", "-49.90"},
        {"3", "2024.01.12 09:00:00", "2024.01.12 10:00:00", "10"},
    });
    // The balance is compared in whole cents, so the float remainder after trade 2 counts as
    // empty.
    const ReturnsResult r = CalculateReturns(table, typedSettings(QStringLiteral("150")));
    QVERIFY(!r.error);
    QCOMPARE(r.unmeasured, 1);
    QCOMPARE(dayRow(r.daily[2]), (QStringList{"2024.01.12", "1", "10.00", "0.00"}));
}

void TestReturns::holdingBuckets_data()
{
    // The rows pin each bucket's lower bound: under 1 min, 1 min, 5 min, 15 min, 1 h, 4 h, 1 day
    // and 7 days. Each bound belongs to the upper bucket.
    QTest::addColumn<QString>("open");
    QTest::addColumn<QString>("close");
    QTest::addColumn<int>("bucket");
    QTest::newRow("0 s") << "2024.01.10 09:00:00"
                         << "2024.01.10 09:00:00" << 0;
    // The spans cross a year end and 29 February, so durations are measured as elapsed seconds
    // rather than calendar fields.
    QTest::newRow("59 s over New Year") << "2023.12.31 23:59:30"
                                        << "2024.01.01 00:00:29" << 0;
    QTest::newRow("1 min") << "2024.01.10 09:00:00"
                           << "2024.01.10 09:01:00" << 1;
    QTest::newRow("5 min less 1 s") << "2024.01.10 09:00:00"
                                    << "2024.01.10 09:04:59" << 1;
    QTest::newRow("5 min") << "2024.01.10 09:00:00"
                           << "2024.01.10 09:05:00" << 2;
    QTest::newRow("15 min less 1 s") << "2024.01.10 09:00:00"
                                     << "2024.01.10 09:14:59" << 2;
    QTest::newRow("15 min") << "2024.01.10 09:00:00"
                            << "2024.01.10 09:15:00" << 3;
    QTest::newRow("1 h less 1 s") << "2024.01.10 09:00:00"
                                  << "2024.01.10 09:59:59" << 3;
    QTest::newRow("1 h") << "2024.01.10 09:00:00"
                         << "2024.01.10 10:00:00" << 4;
    QTest::newRow("4 h less 1 s") << "2024.01.10 09:00:00"
                                  << "2024.01.10 12:59:59" << 4;
    QTest::newRow("4 h") << "2024.01.10 09:00:00"
                         << "2024.01.10 13:00:00" << 5;
    QTest::newRow("1 day less 1 s") << "2024.01.10 09:00:00"
                                    << "2024.01.11 08:59:59" << 5;
    QTest::newRow("1 day") << "2024.01.10 09:00:00"
                           << "2024.01.11 09:00:00" << 6;
    QTest::newRow("7 days less 1 s over 29 February") << "2024.02.25 09:00:00"
                                                      << "2024.03.03 08:59:59" << 6;
    QTest::newRow("7 days over 29 February") << "2024.02.25 09:00:00"
                                             << "2024.03.03 09:00:00" << 7;
    QTest::newRow("a year") << "2023.01.10 09:00:00"
                            << "2024.01.10 09:00:00" << 7;
}

void TestReturns::holdingBuckets()
{
    QFETCH(QString, open);
    QFETCH(QString, close);
    QFETCH(int, bucket);
    // A single losing trade of −5 must land in exactly one bucket, and a loss keeps every win
    // percent at 0.00.
    const ReturnsResult r = CalculateReturns(tableOf({{"1", open, close, "-5"}}),
                                             typedSettings(QStringLiteral("2000")));
    QVERIFY(!r.error);
    for (int b = 0; b < 8; ++b) {
        const ReturnsGroup &g = r.holding[size_t(b)];
        // Empty buckets still report "0" trades and "0.00" money rather than blank text.
        QCOMPARE(g.tradesText, b == bucket ? QStringLiteral("1") : QStringLiteral("0"));
        QCOMPARE(g.netText, b == bucket ? QStringLiteral("-5.00") : QStringLiteral("0.00"));
        QCOMPARE(g.winPercentText, QStringLiteral("0.00"));
    }
    // Every bucket index used above has a name to show.
    QCOMPARE(HoldingBucketNames().at(bucket).isEmpty(), false);
}

void TestReturns::hoursAndWinPercent()
{
    // Hours of OpenTime as the statement gives it; a result of 0 is a win; a deleted pending
    // order is no trade.
    const StatementTable table = tableOf({
        {"1", "2024.01.10 00:00:00", "2024.01.10 01:00:00", "10"},
        {"2", "2024.01.10 00:59:59", "2024.01.10 02:00:00", "0"},
        {"3", "2024.01.10 00:30:00", "2024.01.10 03:00:00", "-4"},
        {"4", "2024.01.10 23:59:59", "2024.01.11 01:00:00", "-1.5"},
        {"5", "2024.01.10 13:00:00", "2024.01.10 14:00:00", "0", "BUYSTOP "},
    });
    // Trades 1 to 3 open in hour 0 and net 10 + 0 − 4 = 6; the 10 and the 0 both count as wins.
    // Trade 4 closes the next day but is grouped by its opening hour, 23.
    const ReturnsResult r = CalculateReturns(table, typedSettings(QStringLiteral("2000")));
    QVERIFY(!r.error);
    const auto row = [&r](int hour) {
        const ReturnsGroup &g = r.hours[size_t(hour)];
        return QStringList{g.tradesText, g.netText, g.winPercentText};
    };
    QCOMPARE(row(0), (QStringList{"3", "6.00", "66.67"}));
    QCOMPARE(row(23), (QStringList{"1", "-1.50", "0.00"}));
    // Trade 5's type ends with a space yet is still skipped as pending, so hour 13 stays empty and
    // the curve holds only four points.
    QCOMPARE(row(13), (QStringList{"0", "0.00", "0.00"}));
    QCOMPARE(r.underwater.size(), size_t(4));
}

void TestReturns::underwaterSpells()
{
    // A spell from the trade that set the peak to the one that regained it (2.5 days), then one
    // that lasts to the last trade (7.25 days, shown 7.3). A deposit while below the peak does
    // not end a spell.
    const StatementTable table = tableOf({
        {"1", "2024.01.01 09:00:00", "2024.01.01 12:00:00", "100"},
        {"2", "2024.01.02 09:00:00", "2024.01.02 12:00:00", "-50"},
        {"3", "2024.01.03 09:00:00", "2024.01.04 00:00:00", "50"},
        {"4", "2024.01.05 09:00:00", "2024.01.05 12:00:00", "-10"},
        {"5", "2024.01.11 05:00:00", "2024.01.11 06:00:00", "-1"},
    });
    // Trade 1 sets the peak at 1100 and trade 3 regains it on January 4 at 00:00. The second spell
    // starts there and runs to January 11 at 06:00, which is 7 days and 6 hours.
    const ReturnsResult r =
        CalculateReturns(table, accountSettings(1000, {money("2024.01.06 00:00:00", 5000)}));
    QVERIFY(!r.error);
    QCOMPARE(r.longestUnderwaterSeconds, qint64(7 * 86400 + 6 * 3600));
    // Spell lengths are shown in days with one decimal, so 7.25 becomes 7.3.
    QCOMPARE(r.longestUnderwaterDaysText, QStringLiteral("7.3"));
    QCOMPARE(r.underwater.values[0], 0.0);
    // Trade 3 brings the balance back to 1100, exactly the peak, so it counts as 0 % and not as
    // below.
    QCOMPARE(r.underwater.values[2], 0.0);
    QVERIFY(std::abs(r.underwater.values[1] + 50.0 / 1100 * 100) < 1e-9);
    // After the deposit the peak is 6100 and the balance 6089.
    QVERIFY(std::abs(r.underwater.values[4] + 11.0 / 6100 * 100) < 1e-9);
}

void TestReturns::peakNotAboveZero()
{
    // From 0: the fall is no percentage of anything; both trades meet no money.
    const StatementTable table = tableOf({
        {"1", "2024.01.01 09:00:00", "2024.01.01 12:00:00", "-10"},
        {"2", "2024.01.02 09:00:00", "2024.01.02 12:00:00", "20"},
    });
    // The balances run 0, −10, 10. No balance a trade met was above zero, so both trades are
    // unmeasured and the curve reports no percentage.
    const ReturnsResult r = CalculateReturns(table, typedSettings(QStringLiteral("0")));
    QVERIFY(!r.error);
    QCOMPARE(r.underwater.values, (std::vector<double>{0.0, 0.0}));
    QCOMPARE(r.unmeasured, 2);
    QCOMPARE(r.gainPercentText, QStringLiteral("0.00"));
    // The span from trade 1's close to trade 2's close, while −10 sat below the earlier level, is
    // one day.
    QCOMPARE(r.longestUnderwaterDaysText, QStringLiteral("1.0"));
}

void TestReturns::dailyLimit()
{
    // 5 % of 1000 is 50.00. Day 1 ends in profit but fell 55 below 0 on the way (in close order;
    // in table order the fall would be 70): a breach. Day 2 loses exactly 50.00: near, no
    // breach. Day 3 loses 50.01: a breach. Day 4 falls 55 again, later: not the worst day.
    const StatementTable table = tableOf({
        {"11", "2024.03.04 08:00:00", "2024.03.04 10:00:00", "-70"},
        {"12", "2024.03.04 08:00:00", "2024.03.04 09:00:00", "30"},
        {"13", "2024.03.04 08:00:00", "2024.03.04 12:00:00", "100"},
        {"14", "2024.03.04 08:00:00", "2024.03.04 11:00:00", "-15"},
        {"21", "2024.03.05 08:00:00", "2024.03.05 09:00:00", "-20"},
        {"22", "2024.03.05 08:00:00", "2024.03.05 10:00:00", "-30"},
        {"31", "2024.03.06 08:00:00", "2024.03.06 09:00:00", "-25"},
        {"32", "2024.03.06 08:00:00", "2024.03.06 10:00:00", "-25.01"},
        {"41", "2024.03.07 08:00:00", "2024.03.07 09:00:00", "-55"},
    });
    // Day 1 sorted by close time runs +30, −70, −15, +100, with running sums 30, −40, −55 and 45.
    // Its rows in that order are 2, 1, 4 and 3. The final balance is 1000 + 45 − 50 − 50.01 − 55 =
    // 889.99.
    const ReturnsResult r = CalculateReturns(table, typedSettings(QStringLiteral("1000")));
    QVERIFY(!r.error);
    const ReturnsLimits &l = r.limits;
    QCOMPARE(l.dailyLimitPercentText, QStringLiteral("5.00"));
    QCOMPARE(l.maxLimitPercentText, QStringLiteral("10.00"));
    // Day 4's fall of 55 only ties day 1's, so the earlier day stays the worst.
    QCOMPARE(l.worstDay, QStringLiteral("2024.03.04"));
    QCOMPARE(l.worstDayLossText, QStringLiteral("55.00"));
    QCOMPARE(l.breachDays, (QStringList{"2024.03.04", "2024.03.06", "2024.03.07"}));
    QCOMPARE(r.daily[0].netText, QStringLiteral("45.00"));
    // Loss here is the day's deepest fall as a positive number, and it must exceed the limit to be
    // a breach.
    QCOMPARE(r.daily[1].loss, 50.0);
    QVERIFY(!r.daily[1].breach);
    // The balance falls to 889.99 after the last trade: below 900.
    QCOMPARE(l.maxLossBreachedAt, QStringLiteral("41"));
    // The trades of a day, in close order.
    QCOMPARE(std::vector<int>(r.dayTrades.begin(), r.dayTrades.begin() + 4),
             (std::vector<int>{2, 1, 4, 3}));

    // A limit with decimals, typed with the separator.
    ReturnsSettings settings = typedSettings(QStringLiteral("1000"));
    // With ',' as the separator, "5,5" reads as 5.5 %, which is 55.00 of 1000. No day's fall goes
    // beyond 55, so nothing breaches, and the figure is shown back with ','.
    settings.account.decimalSeparator = QLatin1Char(',');
    settings.dailyLimitPercent = QStringLiteral("5,5");
    const ReturnsResult wider = CalculateReturns(table, settings);
    QVERIFY(!wider.error);
    QCOMPARE(wider.limits.dailyLimitPercentText, QStringLiteral("5,50"));
    QCOMPARE(wider.limits.breachDays, QStringList());
    // The overall limit does not depend on the daily setting, so trade 41 still breaks it.
    QCOMPARE(ReturnsLimitLines(wider, QLatin1Char(',')).last(),
             QStringLiteral("Максимальный убыток превышен после сделки 41"));
}

void TestReturns::overallLimit()
{
    // 10 % of 1000: the level is 900. Reaching 900 is not below it; 899.99 is. Money paid in
    // later does not move the level.
    const StatementTable table = tableOf({
        {"1", "2024.01.01 09:00:00", "2024.01.01 12:00:00", "-60"},
        {"2", "2024.01.02 09:00:00", "2024.01.02 12:00:00", "-40"},
        {"3", "2024.01.03 09:00:00", "2024.01.03 12:00:00", "10"},
        {"4", "2024.01.04 09:00:00", "2024.01.04 12:00:00", "-10.01"},
        {"5", "2024.01.05 09:00:00", "2024.01.05 12:00:00", "-100"},
    });
    // The balances run 940, 900, 910, 899.99 and 799.99. Sitting at 900 is not a breach, so the
    // first breach is trade 4.
    ReturnsResult r = CalculateReturns(table, typedSettings(QStringLiteral("1000")));
    QVERIFY(!r.error);
    QCOMPARE(r.limits.maxLossBreachedAt, QStringLiteral("4"));
    QCOMPARE(r.limits.maxLossBreachedRow, 4);
    QCOMPARE(r.limits.maxLossLevel, 900.0);
    // Days 1 and 5 lost more than 50 each.
    QCOMPARE(r.limits.breachDays, (QStringList{"2024.01.01", "2024.01.05"}));
    // Day 1 loses 60 and day 5 loses 100, both beyond 50, and the larger loss makes day 5 the
    // worst.
    QCOMPARE(r.limits.worstDay, QStringLiteral("2024.01.05"));

    // A deposit of 200 before trade 4 keeps the balance above 900 until the last trade.
    r = CalculateReturns(table, accountSettings(1000, {money("2024.01.04 00:00:00", 200)}));
    // After 200 is paid in, the balances run 1110, 1099.99 and 999.99, so none goes below 900.
    QVERIFY(!r.error);
    QCOMPARE(r.limits.maxLossBreachedAt, QString());
    // With only 50 paid in, the balances run 960, 949.99 and 849.99, so trade 5 breaks the
    // unchanged 900 level.
    r = CalculateReturns(table, accountSettings(1000, {money("2024.01.04 00:00:00", 50)}));
    QCOMPARE(r.limits.maxLossBreachedAt, QStringLiteral("5"));
}

void TestReturns::limitsNotBroken()
{
    const StatementTable table = tableOf({
        {"1", "2024.01.01 09:00:00", "2024.01.01 12:00:00", "10"},
        {"2", "2024.01.02 09:00:00", "2024.01.02 12:00:00", "20"},
    });
    // With a balance of 2000, the limits are 100.00 a day and a floor of 1800.00. Both trades win,
    // so there is no worst day and the loss shows as 0.00.
    const ReturnsResult r = CalculateReturns(table, typedSettings(QStringLiteral("2000")));
    QVERIFY(!r.error);
    QCOMPARE(r.limits.worstDay, QString());
    QCOMPARE(r.limits.worstDayLossText, QStringLiteral("0.00"));
    QCOMPARE(r.limits.breachDays, QStringList());
    QCOMPARE(r.limits.maxLossBreachedAt, QString());
    const QStringList lines = ReturnsLimitLines(r, QLatin1Char('.'));
    QCOMPARE(lines.last(), QStringLiteral("лимиты не нарушены"));
    QCOMPARE(lines.first(), QStringLiteral("Дневной лимит убытка 5.00% = 100.00; максимальный "
                                           "убыток 10.00%: баланс не ниже 1800.00"));
}

void TestReturns::closeOrderOfOtherSeparators()
{
    // Written with '-', the later date sorts first as text, as "Сводка" orders it: the curve
    // follows that order, the days stay in calendar order.
    const StatementTable table = tableOf({
        {"1", "2024.03.05 09:00:00", "2024.03.05 10:00:00", "100"},
        {"2", "2024-03-06 09:00:00", "2024-03-06 10:00:00", "-110"},
    });
    // '-' sorts before '.' as a character, so the text "2024-03-06" comes before "2024.03.05", and
    // row 2 enters the curve first.
    const ReturnsResult r = CalculateReturns(table, typedSettings(QStringLiteral("1000")));
    QVERIFY(!r.error);
    QCOMPARE(r.underwater.rows, (std::vector<int>{2, 1}));
    // 1000 − 110 = 890 is −11 % of 1000; the later +100 gives 990, still below the peak.
    QCOMPARE(r.underwater.values[0], -11.0);
    QCOMPARE(r.daily.size(), size_t(2));
    // The day dated with '-' is shown with '.' and placed in calendar order.
    QCOMPARE(r.daily[0].date, QStringLiteral("2024.03.05"));
    QCOMPARE(r.daily[1].date, QStringLiteral("2024.03.06"));
    QCOMPARE(r.daily[0].gainText, QStringLiteral("11.24")); // 100 / 890
}

void TestReturns::noTrades()
{
    // Only a deleted pending order: every list empty, every figure 0, nothing broken.
    const ReturnsResult r = CalculateReturns(
        tableOf({{"1", "2024.01.10 09:00:00", "2024.01.10 10:00:00", "0", "SELLSTOP"}}),
        accountSettings(500, {money("2024.01.02 10:00:00", 500)}));
    // The only row is a deleted pending order, so no trade is read. The money operation and
    // starting balance still give a deposit of 500.
    QVERIFY(!r.error);
    QVERIFY(r.monthly.empty() && r.daily.empty() && r.underwater.size() == 0);
    QCOMPARE(r.initialDepositText, QStringLiteral("500.00"));
    QCOMPARE(r.gainPercentText, QStringLiteral("0.00"));
    QCOMPARE(r.longestUnderwaterDaysText, QStringLiteral("0.0"));
    QCOMPARE(r.hours[0].winPercentText, QStringLiteral("0.00"));
    QCOMPARE(r.holding[7].tradesText, QStringLiteral("0"));
    QCOMPARE(r.limits.worstDayLossText, QStringLiteral("0.00"));
    QCOMPARE(ReturnsLimitLines(r, QLatin1Char('.')).last(), QStringLiteral("лимиты не нарушены"));
    // A grid with no years keeps only its header row.
    QCOMPARE(ReturnsMonthlyGrid(r, false).grid.size(), size_t(1));
}

void TestReturns::errors_data()
{
    QTest::addColumn<QStringList>("row1");
    // Each row list holds open, close, profit and type. The expected row is −1 when the error
    // concerns a settings field rather than a table cell.
    QTest::addColumn<QStringList>("row2"); // open, close, profit, type
    QTest::addColumn<QString>("dailyLimit");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("message");
    const QStringList good{"2024.01.10 09:00:00", "2024.01.10 10:00:00", "5", "BUY"};
    // The open date is checked before the profit, so the bad date is reported even though "abc" is
    // also wrong.
    QTest::newRow("open date not a calendar date")
        << QStringList{"2024.02.30 09:00:00", "2024.03.01 10:00:00", "abc", "BUY"} << good << "5"
        << 1 << "OpenDate"
        << "Строка 1, столбец OpenDate: «2024.02.30» — не дата ГГГГ.ММ.ДД";
    QTest::newRow("open time hour 24")
        << QStringList{"2024.01.10 24:00:00", "2024.01.10 10:00:00", "abc", "SELL"} << good << "5"
        << 1 << "OpenTime"
        << "Строка 1, столбец OpenTime: «24:00:00» — не время ЧЧ:ММ:СС";
    // A date written with '/' is rejected outright, and month 13 fails as well.
    QTest::newRow("close date month 13")
        << good << QStringList{"2024.01.10 09:00:00", "2024/13/01 10:00:00", "5", "BUY"} << "5" << 2
        << "CloseDate"
        << "Строка 2, столбец CloseDate: «2024/13/01» — не дата ГГГГ.ММ.ДД";
    QTest::newRow("close time minute 60")
        << good << QStringList{"2024.01.10 09:00:00", "2024.01.10 12:60:00", "5", "BUY"} << "5" << 2
        << "CloseTime"
        << "Строка 2, столбец CloseTime: «12:60:00» — не время ЧЧ:ММ:СС";
    // The close-before-open check runs before the profit is read.
    QTest::newRow("closed before opened, before the bad profit")
        << good << QStringList{"2024.01.10 09:00:00", "2024.01.10 08:59:59", "x", "BUY"} << "5" << 2
        << "CloseTime"
        << "Строка 2, столбец CloseTime: «08:59:59» — закрыта раньше открытия";
    QTest::newRow("profit not a number")
        << good << QStringList{"2024.01.10 09:00:00", "2024.01.10 10:00:00", "1,5x", "BUY"} << "5"
        << 2 << "Profit"
        << "Строка 2, столбец Profit: «1,5x» — не число";
    // A pending row is skipped before any of its cells are parsed, so the error comes from row 2.
    QTest::newRow("deleted pending rows are not read")
        << QStringList{"bad", "bad", "bad", "SELLSTOP"}
        << QStringList{"2024.01.10 09:00:00", "2024.01.10 10:00:00", "?", "BUY"} << "5" << 2
        << "Profit"
        << "Строка 2, столбец Profit: «?» — не число";
    // The daily limit field is parsed before any table row; row 2 is all "x", yet the field's
    // error is the one reported.
    QTest::newRow("the limit field before any cell")
        << good << QStringList{"x", "x", "x", "BUY"} << "пять" << -1 << "Дневной лимит убытка, %"
        << "Поле «Дневной лимит убытка, %»: «пять» — не число";
    // A negative limit is rejected even though both rows are valid.
    QTest::newRow("a limit below 0") << good << good << "-1" << -1 << "Дневной лимит убытка, %"
                                     << "Поле «Дневной лимит убытка, %»: «-1» — меньше нуля";
}

void TestReturns::errors()
{
    QFETCH(QStringList, row1);
    QFETCH(QStringList, row2);
    QFETCH(QString, dailyLimit);
    QFETCH(int, row);
    QFETCH(QString, column);
    QFETCH(QString, message);
    const StatementTable table = tableOf(
        {{"1", row1[0], row1[1], row1[2], row1[3]}, {"2", row2[0], row2[1], row2[2], row2[3]}});
    // Every case uses a balance of 2000, so only the rows and the limit text differ between cases.
    ReturnsSettings settings = typedSettings(QStringLiteral("2000"));
    settings.dailyLimitPercent = dailyLimit;
    const ReturnsResult r = CalculateReturns(table, settings);
    QVERIFY(r.error);
    QCOMPARE(r.error->row, row);
    QCOMPARE(r.error->column, column);
    QCOMPARE(r.error->describe(), message);
    // On an error, every result list stays empty.
    QVERIFY(r.daily.empty() && r.monthly.empty() && r.underwater.size() == 0);
}

void TestReturns::calendarMonth()
{
    // March 2024 begins on a Friday: five weeks. The 4th lost 40, the 7th gained 80.
    const StatementTable table = tableOf({
        {"1", "2024.03.04 09:00:00", "2024.03.04 10:00:00", "-40"},
        {"2", "2024.03.07 09:00:00", "2024.03.07 10:00:00", "80"},
        {"3", "2024.04.01 09:00:00", "2024.04.01 10:00:00", "1000"},
    });
    const ReturnsResult r = CalculateReturns(table, typedSettings(QStringLiteral("2000")));
    const ReturnsCalendar c = ReturnsCalendarMonth(r, 2024, 3, QLatin1Char(','));
    // The header plus the weeks of 4–10, 11–17, 18–24 and 25–31 March gives six rows. February
    // 2021 starts on a Monday and has 28 days, so it gives a header plus four weeks.
    QCOMPARE(c.grid.size(), size_t(6));
    QCOMPARE(c.grid[0], (QStringList{"Пн", "Вт", "Ср", "Чт", "Пт", "Сб", "Вс"}));
    QCOMPARE(c.grid[1], (QStringList{"", "", "", "", "1", "2", "3"}));
    // A cell holds the day number and, on a trading day, the day's net money after a newline,
    // written with the given separator.
    QCOMPARE(c.grid[2].at(0), QStringLiteral("4\n-40,00"));
    QCOMPARE(c.grid[2].at(3), QStringLiteral("7\n80,00"));
    QCOMPARE(c.grid[5].at(6), QStringLiteral("31"));
    // Shaded against the month's largest day (80), not April's 1000.
    QCOMPARE(c.shades[2][3], std::optional<Shade>(GreenShade(230)));
    // The month's largest absolute day, 80, gets k = 230, and 40 gets 40 / 80 × 230 = 115. A day
    // without trades has no shade.
    QCOMPARE(c.shades[2][0], std::optional<Shade>(RedShade(115)));
    QCOMPARE(c.shades[2][1], std::optional<Shade>());
    // days is indexed by week from 0, with no header row, and holds the index into r.daily, or −1
    // where there are no trades.
    QCOMPARE(c.days[1][0], 0);
    QCOMPARE(c.days[1][3], 1);
    QCOMPARE(c.days[1][1], -1);
    QCOMPARE(c.days[0][0], -1);
    // February 2021 fills four weeks exactly.
    QCOMPARE(ReturnsCalendarMonth(r, 2021, 2, QLatin1Char('.')).grid.size(), size_t(5));
}

void TestReturns::monthlyGrid()
{
    const StatementTable table = tableOf({
        {"1", "2023.12.04 09:00:00", "2023.12.04 10:00:00", "-40"},
        {"2", "2024.01.07 09:00:00", "2024.01.07 10:00:00", "80"},
    });
    // The grid has a header row of an empty corner, month names and "Год", then one row per year.
    // Column 12 is December: −40 of 2000 is −2.00.
    const ReturnsResult r = CalculateReturns(table, typedSettings(QStringLiteral("2000")));
    const ReturnsGrid percent = ReturnsMonthlyGrid(r, false);
    QCOMPARE(percent.grid.size(), size_t(3));
    QCOMPARE(percent.grid[0].first(), QString());
    QCOMPARE(percent.grid[0].at(1), QStringLiteral("Янв"));
    QCOMPARE(percent.grid[0].last(), QStringLiteral("Год"));
    QCOMPARE(percent.grid[1].first(), QStringLiteral("2023"));
    QCOMPARE(percent.grid[1].at(12), QStringLiteral("-2.00"));
    QCOMPARE(percent.grid[1].at(11), QString());
    QCOMPARE(percent.shades[1][11], std::optional<Shade>());
    // January 2024's 80 of 1960 is about 4.08 %, the largest value in the grid, so it gets the
    // full green.
    QCOMPARE(percent.shades[2][1], std::optional<Shade>(GreenShade(230)));
    const ReturnsGrid money = ReturnsMonthlyGrid(r, true);
    // In the money grid, January 2024 and its year total are both 80.00. December 2023's −40
    // against that 80 gives red k = 115.
    QCOMPARE(money.grid[2].at(1), QStringLiteral("80.00"));
    QCOMPARE(money.grid[2].last(), QStringLiteral("80.00"));
    QCOMPARE(money.shades[1][12], std::optional<Shade>(RedShade(115)));
}

void TestReturns::realStatements_data()
{
    QTest::addColumn<QString>("file");
    // One data row per statement file is added, named after the file.
    for (const QString &file : RealStatementFiles())
        QTest::newRow(qPrintable(file)) << file;
}

void TestReturns::realStatements()
{
    QFETCH(QString, file);
    // Each real statement is imported and both calculations run on the same table with the same
    // account settings, so their figures can be compared.
    const ImportResult imported = ImportStatement(RealStatementsDir() + QLatin1Char('/') + file);
    QVERIFY(imported.table && imported.account);
    ReturnsSettings settings =
        accountSettings(imported.account->startingBalance, imported.account->operations);
    const ReturnsResult r = CalculateReturns(*imported.table, settings);
    QVERIFY2(!r.error, qPrintable(r.error ? r.error->describe() : QString()));
    // The same trades and the same deposit as "Сводка".
    const AccountSummaryResult summary = CalculateAccountSummary(*imported.table, settings.account);
    // The initial deposit must match the summary's text, and there must be one curve point per
    // trade the summary counts.
    QCOMPARE(r.initialDepositText, FigureText(summary.texts, "initial_deposit"));
    QCOMPARE(int(r.underwater.size()), summary.figures.trades);
    int trades = 0;
    double net = 0;
    for (const ReturnsYear &y : r.monthly) {
        trades += y.yearTrades;
        net += y.yearMoney;
    }
    QCOMPARE(trades, summary.figures.trades);
    // Yearly totals are summed as doubles, so the net is compared within half a cent.
    QVERIFY(std::abs(net - summary.figures.netProfit) < 0.005);
    // The account's deepest fall below its peak is the summary's relative drawdown.
    double deepest = 0;
    for (const double v : r.underwater.values)
        deepest = std::min(deepest, v);
    // The deepest point of the curve may be no deeper than the summary's relative drawdown, with
    // 1e-6 of slack.
    QVERIFY2(-deepest <= summary.figures.accountRelativeDrawdownPercent + 1e-6,
             qPrintable(QString::number(deepest)));
}

QTEST_MAIN(TestReturns)
#include "tst_returns.moc"
