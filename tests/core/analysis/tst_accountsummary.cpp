// Account summary: every Details figure of the ten real statements against what the terminal
// printed, the report texts, run rules, close-time order, the account's true drawdowns, errors.
#include "analysis/accountsummary.h"
#include "formats/statementimport.h"

#include "realstatements.h"
#include "statementfixture.h"

#include <QJsonArray>
#include <QTest>

#include <cmath>
#include <functional>

// Qt Test runs each private slot as a test case, and a slot ending in `_data` supplies the rows
// for the slot of the same name without it. The summary is built from real statement files, from
// the `TableOf` fixture or from `tradesClosingAt` tables. Its numbers are compared by their
// formatted texts, read through `FigureText` and `FindFigure` by report key.
class TestAccountSummary : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void realStatements_data();
    void realStatements();
    void reportTextsOfStatement01();
    void runs_data();
    void runs();
    void closeTimeOrder_data();
    void closeTimeOrder();
    void layoutPlacesEveryFigureOnce();
    void trueDrawdownWithLaterDepositAndWithdrawal();
    void peakNotAboveZero();
    void errors_data();
    void errors();
};

namespace {

// "19.06 (1.89%)" -> {"19.06", "1.89"}; "45.74" -> {"45.74"}; "" -> {""}.
QStringList printedParts(const QString &printed)
{
    QStringList parts;
    const qsizetype open = printed.indexOf(QLatin1Char('('));
    if (open < 0) {
        parts.append(printed.trimmed());
    } else {
        parts.append(printed.left(open).trimmed());
        parts.append(
            printed.mid(open + 1, printed.lastIndexOf(QLatin1Char(')')) - open - 1).trimmed());
    }
    // Runs after the split, so a percent sign or thousands space in either part is stripped before
    // the parts are compared as numbers.
    for (QString &p : parts)
        p.remove(QLatin1Char('%')).remove(QLatin1Char(' '));
    return parts;
}

// The texts of the summary's numbers with these report keys.
QStringList textsOf(const AccountSummaryResult &r, std::initializer_list<const char *> keys)
{
    // The texts come back in the order of `keys`, so a test's expected list follows the order of
    // the keys it names. The order in the report does not matter here.
    QStringList texts;
    for (const char *key : keys)
        texts.append(FigureText(r.texts, key));
    return texts;
}

// The texts of all the summary's numbers, in the report's order.
QStringList allTexts(const AccountSummaryResult &r)
{
    // Flattens every number of every figure in `r.texts`, so the result also checks the report's
    // order and the count of numbers per figure.
    QStringList texts;
    for (const Figure &figure : r.texts)
        for (const FigureNumber &number : figure.numbers)
            texts.append(number.text);
    return texts;
}

// The statement row of each point of the balance curve (-1: the start or a money row).
std::vector<int> curveRows(const AccountSummaryResult &r)
{
    // Collects only the row of each point, so a comparison with it checks the order in which
    // trades and money rows entered the curve.
    std::vector<int> rows;
    for (const BalancePoint &p : r.curve)
        rows.push_back(p.row);
    return rows;
}

// The summary's figure for a figure of the terminal's Details block, by its English caption.
const Figure *figureOfDetail(const QString &caption, const AccountSummaryResult &r)
{
    // Built once. It holds 23 captions, the number `realStatements` requires of each file's
    // details. A caption missing from the map gives nullptr, and the QVERIFY2 in `realStatements`
    // then fails with the file and caption.
    static const std::map<QString, const char *> keys{
        {"Gross Profit", "gross_profit"},
        {"Gross Loss", "gross_loss"},
        {"Total Net Profit", "net_profit"},
        {"Profit Factor", "profit_factor"},
        {"Expected Payoff", "expected_payoff"},
        {"Absolute Drawdown", "absolute_drawdown"},
        {"Maximal Drawdown", "maximal_drawdown"},
        {"Relative Drawdown", "relative_drawdown_percent"},
        {"Total Trades", "trades"},
        {"Short Positions (won %)", "short_positions"},
        {"Long Positions (won %)", "long_positions"},
        {"Profit Trades (% of total)", "profit_trades"},
        {"Loss trades (% of total)", "loss_trades"},
        {"Largest profit trade", "largest_profit_trade"},
        {"Largest loss trade", "largest_loss_trade"},
        {"Average profit trade", "average_profit_trade"},
        {"Average loss trade", "average_loss_trade"},
        {"Maximum consecutive wins ($)", "max_consecutive_wins"},
        {"Maximum consecutive losses ($)", "max_consecutive_losses"},
        {"Maximal consecutive profit (count)", "maximal_consecutive_profit"},
        {"Maximal consecutive loss (count)", "maximal_consecutive_loss"},
        {"Average consecutive wins", "average_consecutive_wins"},
        {"Average consecutive losses", "average_consecutive_losses"},
    };
    const auto it = keys.find(caption);
    return it == keys.end() ? nullptr : FindFigure(r.texts, it->second);
}

// Imports a real statement and passes its starting balance and money operations to the summary, so
// deposits, withdrawals and credit count as the terminal counted them. An import without a table
// or an account ends the whole test program. `separator` sets the decimal mark of the texts.
AccountSummaryResult summaryOfFile(const QString &file, const QChar separator = QLatin1Char('.'))
{
    const ImportResult imported = ImportStatement(RealStatementsDir() + QLatin1Char('/') + file);
    if (!imported.table || !imported.account)
        qFatal("cannot import %s", qPrintable(file));
    SummarySettings settings;
    settings.startingBalance = imported.account->startingBalance;
    settings.operations = imported.account->operations;
    settings.decimalSeparator = separator;
    return CalculateAccountSummary(*imported.table, settings);
}

// A table of trades with the given close times and results, in the order given.
StatementTable tradesClosingAt(const std::vector<std::pair<QString, QString>> &closeAndResult)
{
    // The header row holds only "Ticket"; each trade row has the same fourteen cells, in the same
    // order, as the `TableOf` rows. Every trade opens at 2024.01.01 00:00:00, and tickets count
    // from 1 in the order given. Each close is split at its space into date and time cells.
    std::vector<QStringList> rows{{"Ticket"}};
    int ticket = 1;
    for (const auto &[close, result] : closeAndResult) {
        const QStringList dateTime = close.split(QLatin1Char(' '));
        rows.push_back({QString::number(ticket++), "2024.01.01", "00:00:00", "BUY", "0.10",
                        "EURUSD", "1.1", "0", "0", dateTime[0], dateTime[1], "1.1", "0.00",
                        result});
    }
    return StatementTable::fromRows(rows);
}

} // namespace

// One row per statement file the directory listing finds by name, sorted, so a file added there is
// tested without a change here.
void TestAccountSummary::realStatements_data()
{
    QTest::addColumn<QString>("file");
    for (const QString &file : RealStatementFiles())
        QTest::newRow(qPrintable(file)) << file;
}

// For each file, every Details figure must have a summary figure with as many numbers as the
// printed text. Each value must lie within half a unit of the printed last decimal, and each text
// within that plus 0.005.
void TestAccountSummary::realStatements()
{
    QFETCH(QString, file);
    const QJsonObject expected = RealStatementsExpected().value(file).toObject();
    const AccountSummaryResult result = summaryOfFile(file);
    QVERIFY(!result.error);

    const QJsonObject details = expected.value(QStringLiteral("details")).toObject();
    QCOMPARE(details.size(), 23);
    for (auto it = details.begin(); it != details.end(); ++it) {
        const QString key = it.key();
        const QString printed = it.value().toObject().value(QStringLiteral("printed")).toString();
        const QStringList parts = printedParts(printed);
        const Figure *figure = figureOfDetail(key, result);
        QVERIFY2(figure && int(figure->numbers.size()) == parts.size(),
                 qPrintable(file + QLatin1String(": ") + key));
        for (int i = 0; i < parts.size(); ++i) {
            const FigureNumber &number = figure->numbers[size_t(i)];
            const QString where = QStringLiteral("%1: %2 printed «%3», computed %4 / «%5»")
                                      .arg(file, key, printed)
                                      .arg(number.value.value_or(NAN), 0, 'f', 6)
                                      .arg(number.text);
            // An empty printed part comes from an empty printed text, as with Profit Factor when
            // there is no loss, and needs both no value and an empty text.
            if (parts[i].isEmpty()) { // Profit Factor without a loss
                QVERIFY2(!number.value && number.text.isEmpty(), qPrintable(where));
                continue;
            }
            QVERIFY2(number.value, qPrintable(where));
            // Example: "19.06" has 2 decimals, so the value may differ by up to 0.0050001 and the
            // text by up to 0.0100001. For "10" with no decimals, the value may differ by up to
            // 0.5000001.
            const double value = parts[i].toDouble();
            // Within the printed rounding; our own texts round once more, to 2 decimals.
            const double tolerance = 0.5 * std::pow(10.0, -PrintedDecimals(parts[i])) + 1e-7;
            QVERIFY2(std::fabs(*number.value - value) <= tolerance, qPrintable(where));
            QVERIFY2(std::fabs(number.text.toDouble() - value) <= tolerance + 0.005,
                     qPrintable(where));
        }
    }

    // The money rows against the Summary block: Deposit/Withdrawal and Credit Facility.
    const QJsonObject summary = expected.value(QStringLiteral("summary")).toObject();
    // Withdrawals are negative in the summary, so deposits plus withdrawals is the net money,
    // compared with the one Deposit/Withdrawal line to within half a cent.
    const double paidInOut = summary.value(QStringLiteral("Deposit/Withdrawal"))
                                 .toObject()
                                 .value(QStringLiteral("value"))
                                 .toDouble();
    QVERIFY(std::fabs(result.figures.deposits + result.figures.withdrawals - paidInOut) < 0.005);
    // Credit is compared exactly, and only for files whose Summary block prints a Credit Facility
    // line.
    if (summary.contains(QStringLiteral("Credit Facility")))
        QCOMPARE(result.figures.credit, summary.value(QStringLiteral("Credit Facility"))
                                            .toObject()
                                            .value(QStringLiteral("value"))
                                            .toDouble());
    // Without money paid in or out once trading began, the account's drawdowns are the terminal's.
    QString firstClose;
    // Entry 8 of each closed trade is its close time, and the earliest close is found by comparing
    // these texts.
    for (const QJsonValue &trade : expected.value(QStringLiteral("closed_trades")).toArray()) {
        const QString close = trade.toArray().at(8).toString();
        if (firstClose.isEmpty() || close < firstClose)
            firstClose = close;
    }
    bool moneyLater = false;
    // Entry 1 of each balance row is its time. One money row at or after the first close is enough
    // to skip the comparison below.
    for (const QJsonValue &row : expected.value(QStringLiteral("balance_rows")).toArray())
        moneyLater = moneyLater || row.toArray().at(1).toString() >= firstClose;
    // With all money paid in before the first close, the account's drawdowns must print exactly as
    // the terminal's: maximal money and percent, relative percent and money.
    if (!moneyLater) {
        QCOMPARE(
            textsOf(result, {"account_maximal_drawdown", "account_maximal_drawdown_percent",
                             "account_relative_drawdown_percent", "account_relative_drawdown"}),
            textsOf(result, {"maximal_drawdown", "maximal_drawdown_percent",
                             "relative_drawdown_percent", "relative_drawdown"}));
    }
}

// Uses statement-01 with a comma as decimal mark, so every text must carry a comma. The 41
// expected texts cover the report's whole summary in order, and the last four repeat the
// terminal's drawdowns for the account.
void TestAccountSummary::reportTextsOfStatement01()
{
    const AccountSummaryResult r =
        summaryOfFile(QStringLiteral("statement-01.htm"), QLatin1Char(','));
    // Every number of the report's summary, in its order.
    const QStringList texts = allTexts(r);
    // The terminal's own figures, and the same for the account: its one deposit precedes every
    // trade.
    const QStringList expected{"10",    "81,94",  "36,20", "45,74", "2,26",  "4,57",    "8,56",
                               "19,06", "1,89",   "1,89",  "19,06", "10",    "60,00",   "0",
                               "0,00",  "6",      "60,00", "4",     "40,00", "38,40",   "-10,28",
                               "13,66", "-9,05",  "3",     "20,59", "2",     "-19,06",  "38,40",
                               "1",     "-19,06", "2",     "2",     "1",     "1000,00", "1000,00",
                               "0,00",  "0,00",   "19,06", "1,89",  "1,89",  "19,06"};
    QCOMPARE(texts, expected);
}

// Row 1: the win runs are [1,1], [5,5] and [1,1]. The second, of equal length, replaces the first
// because its sum 10 beats the record 2, and the third does not. Row 2: [2,2] sums 4, below the
// record 10 from [10], so the longest stays [1,1] at 2.00. Row 3: [2,3] and [5] both sum 5, and
// the earlier one (count 2) is kept. Row 4: zeros join win runs, giving [0,1] and [0], so wins
// average (2 + 1) / 2 = 1.5, shown as 2. Row 5: losses [-1] and four -1s average 2.5, shown as 3.
void TestAccountSummary::runs_data()
{
    QTest::addColumn<QStringList>("results"); // in close-time order
    // longest win run (count, money), maximal profit (money, count), average wins, then losses
    QTest::addColumn<QStringList>("wins");
    QTest::addColumn<QStringList>("losses");
    QTest::newRow("a later run of equal length replaces the longest when it is a new record")
        << QStringList{"1", "1", "-1", "5", "5", "-1", "1", "1"}
        << QStringList{"2", "10.00", "10.00", "2", "2"}
        << QStringList{"1", "-1.00", "-1.00", "1", "1"};
    QTest::newRow("a larger sum that is no record does not replace it")
        << QStringList{"10", "-1", "1", "1", "-1", "2", "2"}
        << QStringList{"2", "2.00", "10.00", "1", "2"}
        << QStringList{"1", "-1.00", "-1.00", "1", "1"};
    QTest::newRow("equal extreme sums: the earliest run")
        << QStringList{"2", "3", "-1", "5", "-4", "-1", "1", "-5"}
        << QStringList{"2", "5.00", "5.00", "2", "1"}
        << QStringList{"2", "-5.00", "-5.00", "2", "1"};
    QTest::newRow("a zero result continues a profit run")
        << QStringList{"-1", "0", "1", "-1", "0"} << QStringList{"2", "1.00", "1.00", "2", "2"}
        << QStringList{"1", "-1.00", "-1.00", "1", "1"};
    QTest::newRow("average run length rounded half away from zero")
        << QStringList{"1", "-1", "1", "1", "-1", "-1", "-1", "-1"}
        << QStringList{"2", "2.00", "2.00", "2", "2"}
        << QStringList{"4", "-4.00", "-4.00", "4", "3"};
    QTest::newRow("no trades") << QStringList{} << QStringList{"0", "0.00", "0.00", "0", "0"}
                               << QStringList{"0", "0.00", "0.00", "0", "0"};
}

void TestAccountSummary::runs()
{
    QFETCH(QStringList, results);
    QFETCH(QStringList, wins);
    QFETCH(QStringList, losses);
    std::vector<Order> orders;
    for (const QString &r : results)
        orders.push_back(Trade(QStringLiteral("EURUSD"), r));
    // Default settings, so only the results decide the runs; each result becomes one trade, and
    // the rows keep the order of `results`.
    const AccountSummaryResult result = CalculateAccountSummary(TableOf(orders), SummarySettings{});
    QVERIFY(!result.error);
    QCOMPARE(textsOf(result, {"max_consecutive_wins", "max_consecutive_wins_money",
                              "maximal_consecutive_profit", "maximal_consecutive_profit_count",
                              "average_consecutive_wins"}),
             wins);
    QCOMPARE(textsOf(result, {"max_consecutive_losses", "max_consecutive_losses_money",
                              "maximal_consecutive_loss", "maximal_consecutive_loss_count",
                              "average_consecutive_losses"}),
             losses);
}

// Row 1 sorts by close time to rows 5, 4, 2, 3, 1. Rows 2 and 3 close at the same second, stay in
// table order and form the two-loss run of -25. Row 2 sorts the close texts as text: "…02 09:…" <
// "…02 10:…" < "…02 9:…" (rows 1 then 5) < "…01.1 …". From 100 that gives 104, 102, 101, 96, 93.
// The fall is 11 from 104 (10.58 %), 7 below the start, and the last four trades are losses
// summing -11.
void TestAccountSummary::closeTimeOrder_data()
{
    QTest::addColumn<QStringList>("closes"); // in table order, rows 1, 2, ...
    QTest::addColumn<QStringList>("results");
    QTest::addColumn<std::vector<int>>("rows"); // of the balance curve's points
    // maximal drawdown and percent, absolute drawdown, maximum consecutive losses and money
    QTest::addColumn<QStringList>("figures");
    // The runs and the drawdown follow the close times, from 100: 100, 99, 109, 104, 84, 114,
    // the fall from 109 to 84.
    QTest::newRow("listed newest first, two trades closing at the same second in table order")
        << QStringList{"2024.01.05 10:00:00", "2024.01.03 09:00:00", "2024.01.03 09:00:00",
                       "2024.01.02 12:00:00", "2024.01.01 12:00:00"}
        << QStringList{"30", "-5", "-20", "10", "-1"} << std::vector<int>{-1, 5, 4, 2, 3, 1}
        << QStringList{"25.00", "22.94", "16.00", "2", "-25.00"};
    QTest::newRow("times written otherwise take their place as texts, equal ones in table order")
        << QStringList{"2024.01.02 9:00:00", "2024.01.02 10:00:00", "2024.01.1 00:00:00",
                       "2024.01.02 09:00:00", "2024.01.02 9:00:00"}
        << QStringList{"-1", "-2", "-3", "4", "-5"} << std::vector<int>{-1, 4, 2, 1, 5, 3}
        << QStringList{"11.00", "10.58", "7.00", "4", "-11.00"};
}

void TestAccountSummary::closeTimeOrder()
{
    QFETCH(QStringList, closes);
    QFETCH(QStringList, results);
    QFETCH(std::vector<int>, rows);
    QFETCH(QStringList, figures);
    std::vector<std::pair<QString, QString>> trades;
    for (int i = 0; i < closes.size(); ++i)
        trades.emplace_back(closes[i], results[i]);
    SummarySettings settings;
    // A text, as the user's balance field would give it, and the start of every curve in these
    // rows.
    settings.initialBalance = QStringLiteral("100");
    const AccountSummaryResult r = CalculateAccountSummary(tradesClosingAt(trades), settings);
    QVERIFY(!r.error);
    // Point -1 is the start, then one point per trade row in the order the summary took them.
    QCOMPARE(curveRows(r), rows);
    QCOMPARE(textsOf(r, {"maximal_drawdown", "maximal_drawdown_percent", "absolute_drawdown",
                         "max_consecutive_losses", "max_consecutive_losses_money"}),
             figures);
}

// Every key the layout places must name a figure, and the sorted lists must match. A figure placed
// twice or never therefore fails, while null keys in a line are skipped.
void TestAccountSummary::layoutPlacesEveryFigureOnce()
{
    const std::vector<Figure> figures = SummaryFigureTexts(nullptr, QLatin1Char('.'));
    QStringList placed;
    for (const FigureLine &line : SummaryLayout())
        for (const char *key : line.keys)
            if (key) {
                QVERIFY2(FindFigure(figures, key), key);
                placed.append(QString::fromLatin1(key));
            }
    QStringList all;
    for (const Figure &figure : figures)
        all.append(QString::fromLatin1(figure.key()));
    placed.sort();
    all.sort();
    QCOMPARE(placed, all);
}

// The later deposit and withdrawals move the account's curve but not the terminal's. The two
// curves must give different drawdowns, and the money rows must not open or close a fall.
void TestAccountSummary::trueDrawdownWithLaterDepositAndWithdrawal()
{
    // A first deposit, two trades, a second deposit, a trade, a withdrawal, two trades.
    const StatementTable table = tradesClosingAt({{"2024.01.02 10:00:00", "100"},
                                                  {"2024.01.03 10:00:00", "-200"},
                                                  {"2024.01.05 10:00:00", "250"},
                                                  {"2024.01.07 10:00:00", "-630"},
                                                  {"2024.01.08 10:00:00", "10"}});
    SummarySettings settings;
    // The first operation's 1000 also sets the starting balance, so the terminal curve starts at
    // 1000 while the account curve starts at 0 and rises with that deposit.
    settings.startingBalance = 1000; // the first deposit, as the import gives it
    settings.operations = {
        {BalanceOperation::Balance, "1", "2024.01.01 09:00:00", 1000, "Deposit"},
        {BalanceOperation::Balance, "2", "2024.01.04 09:00:00", 5000, "Deposit"},
        {BalanceOperation::Balance, "3", "2024.01.06 09:00:00", -2000, "Withdrawal"},
        {BalanceOperation::Credit, "4", "2024.01.09 09:00:00", -1765, "Credit out"},
        {BalanceOperation::Balance, "5", "2024.01.10 09:00:00", -1765, "Withdrawal"}};
    const AccountSummaryResult r = CalculateAccountSummary(table, settings);
    QVERIFY(!r.error);
    // The terminal's curve leaves the later money out: 1000, 1100, 900, 1150, 520, 530.
    QCOMPARE(textsOf(r, {"maximal_drawdown", "maximal_drawdown_percent",
                         "relative_drawdown_percent", "relative_drawdown", "absolute_drawdown"}),
             (QStringList{"630.00", "54.78", "54.78", "630.00", "480.00"}));
    // The account: 1000, 1100, 900 (200 below 1100), +5000, 6150, -2000 (no drawdown), 3520
    // (630 below 4150), 3530 (620 below), then half the money out, taking half the fall (310
    // below 2075), and the rest, taking all of it. The withdrawals are no falls, the deposit
    // does not end one, and emptying the account is no 100 % drawdown.
    QCOMPARE(textsOf(r, {"account_maximal_drawdown", "account_maximal_drawdown_percent",
                         "account_relative_drawdown_percent", "account_relative_drawdown"}),
             (QStringList{"630.00", "15.18", "18.18", "200.00"}));
    // Deposits count the first deposit, 1000 + 5000. Withdrawals take the balance operations,
    // -2000 - 1765; credit takes only the Credit row.
    QCOMPARE(textsOf(r, {"initial_deposit", "deposits", "withdrawals", "credit"}),
             (QStringList{"1000.00", "6000.00", "-3765.00", "-1765.00"}));

    std::vector<double> balance, peak, terminal;
    for (const BalancePoint &p : r.curve) {
        balance.push_back(p.balance);
        peak.push_back(p.peak);
        terminal.push_back(p.terminalBalance);
    }
    // Eleven points: the start, five trades and five money rows. The Credit row also halves the
    // account balance, 3530 to 1765, and its peak, 4150 to 2075. The terminal column stays flat
    // across every money row.
    QCOMPARE(balance,
             (std::vector<double>{0, 1000, 1100, 900, 5900, 6150, 4150, 3520, 3530, 1765, 0}));
    QCOMPARE(peak,
             (std::vector<double>{0, 1000, 1100, 1100, 6100, 6150, 4150, 4150, 4150, 2075, 0}));
    QCOMPARE(terminal,
             (std::vector<double>{1000, 1000, 1100, 900, 900, 1150, 1150, 520, 530, 530, 530}));
    QCOMPARE(int(r.drawdowns.size()), 2);
    // Begin and end index points of the curve: the first fall runs from 1100 at point 2 to 6150 at
    // point 5. The second runs from 4150 at point 6 to the last point.
    QCOMPARE((std::vector<int>{r.drawdowns[0].begin, r.drawdowns[0].end, r.drawdowns[1].begin,
                               r.drawdowns[1].end}),
             (std::vector<int>{2, 5, 6, 10}));
    QVERIFY(r.drawdowns[0].recovered);
    QVERIFY(r.drawdowns[1].recovered);
    QCOMPARE(r.drawdowns[0].depth, 200.0);
    QCOMPARE(r.drawdowns[1].depth, 630.0);

    // Without the curve, as the report asks: the same figures, no points and no periods.
    settings.balanceCurve = false;
    const AccountSummaryResult bare = CalculateAccountSummary(table, settings);
    QVERIFY(!bare.error);
    QVERIFY(bare.curve.empty() && bare.drawdowns.empty());
    QCOMPARE(allTexts(bare), allTexts(r));
}

// The balance goes 0, -10, -5. The fall of 10 counts in money for both maximal and absolute
// drawdown, but the peak is 0, so the percentages and the relative money are "0.00". Profit factor
// is 5 / 10 = 0.50.
void TestAccountSummary::peakNotAboveZero()
{
    // Starting at 0, the balance falls first: the fall counts, its percentage is "0.00".
    SummarySettings settings;
    settings.initialBalance = QStringLiteral("0");
    const AccountSummaryResult r =
        CalculateAccountSummary(TableOf({Trade("EURUSD", "-10"), Trade("EURUSD", "5")}), settings);
    QVERIFY(!r.error);
    QCOMPARE(
        textsOf(r, {"maximal_drawdown", "maximal_drawdown_percent", "relative_drawdown_percent",
                    "relative_drawdown", "absolute_drawdown", "profit_factor"}),
        (QStringList{"10.00", "0.00", "0.00", "0.00", "10.00", "0.50"}));
}

// `row` 0 expects no error, and -1 expects the error in the balance field rather than a table row;
// `column` is then the field's caption as the error names it.
void TestAccountSummary::errors_data()
{
    QTest::addColumn<QStringList>("profits");
    QTest::addColumn<QStringList>("types");
    QTest::addColumn<QString>("balance");
    QTest::addColumn<bool>("statementBalance");
    QTest::addColumn<int>("row"); // 0: no error
    QTest::addColumn<QString>("column");
    const QStringList trades{"BUY", "SELL", "BUY", "SELL"};
    // Rows 2 ("x") and 4 (empty) are both unreadable; only the first in table order, row 2, is
    // reported.
    QTest::newRow("first bad Profit cell in table order")
        << QStringList{"1", "x", "2", ""} << trades << "2000" << false << 2 << "Profit";
    // The "x" and "y" profits sit on BUYSTOP and SELLSTOP rows, which are not read, so there is no
    // error and only the BUY and SELL rows count as trades.
    QTest::newRow("deleted pending orders are not read")
        << QStringList{"1", "x", "2", "y"} << QStringList{"BUY", "BUYSTOP ", "SELL", "SELLSTOP"}
        << "2000" << false << 0 << "";
    QTest::newRow("balance field not a whole number")
        << QStringList{"1"} << QStringList{"BUY"} << "1000.5" << false << -1 << "Начальный баланс";
    // With a balance from the statement, "abc" in the field raises no error, as the field is not
    // read.
    QTest::newRow("the statement's balance leaves the field unread")
        << QStringList{"1"} << QStringList{"BUY"} << "abc" << true << 0 << "";
}

// Builds one EURUSD trade per profit, with the row's types. It checks either the error's row and
// column, with no curve and no texts, or the trade count.
void TestAccountSummary::errors()
{
    QFETCH(QStringList, profits);
    QFETCH(QStringList, types);
    QFETCH(QString, balance);
    QFETCH(bool, statementBalance);
    QFETCH(int, row);
    QFETCH(QString, column);
    std::vector<Order> orders;
    for (int i = 0; i < profits.size(); ++i) {
        Order o = Trade(QStringLiteral("EURUSD"), profits[i]);
        o.type = types[i];
        orders.push_back(o);
    }
    SummarySettings settings;
    settings.initialBalance = balance;
    if (statementBalance)
        settings.startingBalance = 500.0;
    const AccountSummaryResult r = CalculateAccountSummary(TableOf(orders), settings);
    QCOMPARE(bool(r.error), row != 0);
    if (row != 0) {
        QCOMPARE(r.error->row, row);
        QCOMPARE(r.error->column, column);
        QVERIFY(r.curve.empty());
        QVERIFY(r.texts.empty());
    } else {
        // Counts exact "BUY" and "SELL" types, so the trailing space in "BUYSTOP " keeps that row
        // out of the expected 2.
        QCOMPARE(FigureText(r.texts, "trades"),
                 QString::number(types.count(QStringLiteral("BUY")) +
                                 types.count(QStringLiteral("SELL"))));
    }
}

QTEST_GUILESS_MAIN(TestAccountSummary)
#include "tst_accountsummary.moc"
