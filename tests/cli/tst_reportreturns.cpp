// veltrano-report's returns section: a hand-worked statement field by field and in key order,
// the limit options, the text block, the initial deposit of the summary, errors and bad options.
#include "reportrun.h"
#include "tempfile.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

class TestReportReturns : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void handWorkedStatement();
    void keysInOrder();
    void limitOptions_data();
    void limitOptions();
    void textBlock();
    void initialDepositOfTheSummary_data();
    void initialDepositOfTheSummary();
    void badCellIsTheSectionsError();
    void badOptions_data();
    void badOptions();

private:
    using Run = ReportRun;
    // Reads the "returns" object from stdout. It is empty if the output is not JSON or has no such
    // section.
    static QJsonObject returnsOf(const Run &r);
};

namespace {

// Six rows from 1000: +100 (January), -55 and +10 on 1 February, a deleted BUYSTOP "closed"
// before it was opened (not a trade: never checked), -60 in April (March has no trade), -100 on
// 2 January 2025.
const QString kFixture = QStringLiteral(TEST_DATA_DIR "/report-returns.csv");

QJsonArray strings(const QStringList &texts)
{
    QJsonArray array;
    for (const QString &t : texts)
        array.append(t);
    return array;
}

// Fills a 12-entry list of empty strings at 1-based months. Example: {{1, "10.00"}, {4, "-5.69"}}
// sets entries 0 and 3 and leaves the other ten "". Months must be 1 to 12.
QJsonArray twelve(std::initializer_list<std::pair<int, const char *>> set)
{
    QStringList texts(12);
    for (const auto &[month, text] : set)
        texts[month - 1] = QString::fromUtf8(text);
    return strings(texts);
}

// One hour or holding group. Its first key is named by `key` ("hour" or "bucket"), and every value
// is a string.
QJsonObject group(const char *key, const QString &name, const char *trades, const char *net,
                  const char *win)
{
    return {
        {QString::fromLatin1(key), name}, {"trades", trades}, {"net", net}, {"win_percent", win}};
}

} // namespace

QJsonObject TestReportReturns::returnsOf(const Run &r)
{
    return QJsonDocument::fromJson(r.out).object().value(QStringLiteral("returns")).toObject();
}

// --balance 1000 fixes the starting balance, so every percent below can be worked from the listed
// balances.
void TestReportReturns::handWorkedStatement()
{
    const Run r = RunReport({"--json", "--locale", "C", "--balance", "1000", kFixture});
    QVERIFY2(r.exitCode == 0, r.err.constData());
    const QJsonObject returns = returnsOf(r);

    // Balances 1100, 1045, 1055, 995, 895: no money paid in or out, so the time-weighted gain
    // is 895 / 1000 - 1.
    QCOMPARE(returns.value("initial_deposit").toString(), QStringLiteral("1000.00"));
    // 895 / 1000 - 1 = -0.105, shown as -10.50.
    QCOMPARE(returns.value("gain_percent").toString(), QStringLiteral("-10.50"));
    QCOMPARE(returns.value("unmeasured").toString(), QStringLiteral("0"));

    // February 1055 / 1100, April 995 / 1055, the year 995 / 1000; 2025 895 / 995.
    const QJsonArray monthly = returns.value("monthly").toArray();
    QCOMPARE(monthly.size(), 2);
    // February is 1055 / 1100 - 1 = -4.09 %, with money -55 + 10 = -45. April is 995 / 1055 - 1 =
    // -5.69 %. The year 2024 ends at 995 of 1000, so -0.50 % and -5.00.
    QCOMPARE(monthly.at(0).toObject(),
             (QJsonObject{{"year", "2024"},
                          {"percent", twelve({{1, "10.00"}, {2, "-4.09"}, {4, "-5.69"}})},
                          {"money", twelve({{1, "100.00"}, {2, "-45.00"}, {4, "-60.00"}})},
                          {"year_percent", "-0.50"},
                          {"year_money", "-5.00"}}));
    // 2025 holds one trade: 895 / 995 - 1 = -10.05 %.
    QCOMPARE(monthly.at(1).toObject(), (QJsonObject{{"year", "2025"},
                                                    {"percent", twelve({{1, "-10.05"}})},
                                                    {"money", twelve({{1, "-100.00"}})},
                                                    {"year_percent", "-10.05"},
                                                    {"year_money", "-100.00"}}));

    // Each daily row is [date, trades, money, percent]. Only days with trades appear, four here.
    QCOMPARE(returns.value("daily").toArray(),
             (QJsonArray{strings({"2024.01.31", "1", "100.00", "10.00"}),
                         strings({"2024.02.01", "2", "-45.00", "-4.09"}),
                         strings({"2024.04.10", "1", "-60.00", "-5.69"}),
                         strings({"2025.01.02", "1", "-100.00", "-10.05"})}));

    // Opened at 9 (two losses), 10 (+10 and -60) and 22 (+100).
    const QJsonArray hours = returns.value("hours").toArray();
    // All 24 hours are listed, empty ones as zeros, so index equals hour.
    QCOMPARE(hours.size(), 24);
    QCOMPARE(hours.at(0).toObject(), group("hour", "0", "0", "0.00", "0.00"));
    QCOMPARE(hours.at(9).toObject(), group("hour", "9", "2", "-155.00", "0.00"));
    // Hour 10 holds +10 and -60: net -50, one win of two, so 50 %.
    QCOMPARE(hours.at(10).toObject(), group("hour", "10", "2", "-50.00", "50.00"));
    QCOMPARE(hours.at(22).toObject(), group("hour", "22", "1", "100.00", "100.00"));

    // Held 12 h, 30 s, 4 min, 8 days and 20 min.
    QCOMPARE(returns.value("holding").toArray(),
             (QJsonArray{group("bucket", "< 1 мин", "1", "-55.00", "0.00"),
                         group("bucket", "1–5 мин", "1", "10.00", "100.00"),
                         group("bucket", "5–15 мин", "0", "0.00", "0.00"),
                         group("bucket", "15–60 мин", "1", "-100.00", "0.00"),
                         group("bucket", "1–4 ч", "0", "0.00", "0.00"),
                         group("bucket", "4–24 ч", "1", "100.00", "100.00"),
                         group("bucket", "1–7 дн", "0", "0.00", "0.00"),
                         group("bucket", ">= 7 дн", "1", "-60.00", "0.00")}));

    // Below the peak of 1100 from the second trade to the last: 2024-01-31 10:00 to 2025-01-02
    // 09:20 is 336.97 days.
    const QJsonArray underwater = returns.value("underwater").toArray();
    // One point per trade, four here after the skipped BUYSTOP row. Each is [msecs, percent below
    // peak, statement row]. The second is 1045 / 1100 - 1 = -5 %.
    QCOMPARE(underwater.size(), 5);
    QCOMPARE(underwater.at(0).toArray(), (QJsonArray{1706695200000.0, 0.0, "1"}));
    QCOMPARE(underwater.at(1).toArray(), (QJsonArray{1706778030000.0, -5.0, "2"}));
    // The fourth point is labelled "5" because the deleted BUYSTOP in row 4 is no trade and gets
    // no point.
    QCOMPARE(underwater.at(3).toArray().at(2).toString(), QStringLiteral("5"));
    // The last point is 895 against the peak of 1100, -205 / 1100 * 100. It is compared with a
    // tolerance since the value is a double.
    QVERIFY(qAbs(underwater.at(4).toArray().at(1).toDouble() + 205.0 / 1100 * 100) < 1e-9);
    // Raw bytes show times written as integers and percents with one decimal.
    QVERIFY(r.out.contains("[[1706695200000, 0.0, \"1\"], [1706778030000, -5.0, \"2\"]"));
    // 336.97 days is rounded to one decimal, 337.0.
    QCOMPARE(returns.value("longest_underwater_days").toString(), QStringLiteral("337.0"));

    // 5 % of 1000 is 50: 1 February fell 55, April 60, 2025 100. The balance is below 900 after
    // the last trade.
    QCOMPARE(returns.value("limits").toObject(),
             (QJsonObject{{"daily_limit_percent", "5.00"},
                          {"max_limit_percent", "10.00"},
                          {"worst_day", "2025.01.02"},
                          {"worst_day_loss", "100.00"},
                          {"breach_days", strings({"2024.02.01", "2024.04.10", "2025.01.02"})},
                          {"max_loss_breached_at", "6"}}));
}

// Checks key order in the raw output, which parsed QJsonObject comparisons cannot see.
void TestReportReturns::keysInOrder()
{
    const Run r = RunReport({"--json", "--locale", "C", kFixture});
    QVERIFY2(r.exitCode == 0, r.err.constData());
    // The section follows the summary, on a line of its own, its keys in this order.
    const qsizetype summary = r.out.indexOf("\n  \"summary\": ");
    const qsizetype section = r.out.indexOf("\n  \"returns\": {");
    QVERIFY(summary >= 0 && section > summary);
    // Takes the whole one-line section up to and including its newline.
    const QByteArray line = r.out.mid(section + 1, r.out.indexOf('\n', section + 1) - section);
    qsizetype at = 0;
    for (const char *key : {"initial_deposit", "gain_percent", "unmeasured", "monthly", "daily",
                            "hours", "holding", "underwater", "longest_underwater_days", "limits",
                            "daily_limit_percent", "max_limit_percent", "worst_day",
                            "worst_day_loss", "breach_days", "max_loss_breached_at"}) {
        // Each key is searched from the previous match and must come strictly later. The limits
        // keys thus follow "limits" inside the same line.
        const qsizetype next = line.indexOf("\"" + QByteArray(key) + "\": ", at);
        QVERIFY2(next > at, key);
        at = next;
    }
    const QJsonObject month = returnsOf(r).value("monthly").toArray().at(0).toObject();
    for (const char *key : {"year\": ", "percent\": ", "money\": ", "year_percent", "year_money"})
        QVERIFY2(line.contains(key), key);
    // The month object holds exactly the five listed keys.
    QCOMPARE(month.keys().size(), 5);
}

void TestReportReturns::limitOptions_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("daily");
    QTest::addColumn<QString>("max");
    QTest::addColumn<QStringList>("breachDays");
    QTest::addColumn<QString>("breachedAt");
    // 6 % is 60.00: April's loss of exactly 60 comes near and is no breach.
    QTest::newRow("6 and 10") << QStringList{"--daily-limit", "6"} << "6.00"
                              << "10.00" << QStringList{"2025.01.02"} << "6";
    // 10.6 % leaves 894: the balance of 895 stays above it.
    QTest::newRow("5 and 10.6") << QStringList{"--max-limit", "10.6"} << "5.00"
                                << "10.60" << QStringList{"2024.02.01", "2024.04.10", "2025.01.02"}
                                << "";
    // 5.5 % is 55.00, 1 February's fall exactly; 0 % leaves no room below 1000.
    QTest::newRow("decimals and 0")
        << QStringList{"--daily-limit", "5.5", "--max-limit", "0"} << "5.50"
        << "0.00" << QStringList{"2024.04.10", "2025.01.02"} << "5";
}

void TestReportReturns::limitOptions()
{
    QFETCH(QStringList, options);
    QFETCH(QString, daily);
    QFETCH(QString, max);
    QFETCH(QStringList, breachDays);
    QFETCH(QString, breachedAt);
    // --balance 1000 makes each limit's money amount exactly the percent times ten.
    const Run r = RunReport(QStringList{"--json", "--locale", "C", "--balance", "1000"} + options +
                            QStringList{kFixture});
    QVERIFY2(r.exitCode == 0, r.err.constData());
    const QJsonObject limits = returnsOf(r).value("limits").toObject();
    QCOMPARE(limits.value("daily_limit_percent").toString(), daily);
    QCOMPARE(limits.value("max_limit_percent").toString(), max);
    QCOMPARE(limits.value("breach_days").toArray(), strings(breachDays));
    QCOMPARE(limits.value("max_loss_breached_at").toString(), breachedAt);
}

// The ru_RU locale makes "2,5" a valid number and prints commas. 2.5 % of 1000 is 25.00, and 50 %
// leaves a floor of 500.00. Only 1 February's fall of 55 is listed, with the first breach.
void TestReportReturns::textBlock()
{
    const Run r = RunReport({"--locale", "ru_RU", "--balance", "1000", "--daily-limit", "2,5",
                             "--max-limit", "50", kFixture});
    QVERIFY2(r.exitCode == 0, r.err.constData());
    const QString text = QString::fromUtf8(r.out);
    const qsizetype from = text.indexOf(QStringLiteral("\nДоходность\n"));
    // The returns block must follow the summary block in the text report.
    QVERIFY(from > text.indexOf(QStringLiteral("\nСводка\n")));
    const QString block = text.mid(from + 1);
    QVERIFY(block.startsWith(
        QStringLiteral("Доходность\n  Начальный депозит: 1000,00   Доходность: -10,50%   Без "
                       "доходности (счёт пуст): 0\n  По месяцам, %\n")));
    // The 2024 row has January, February, an empty March column and April.
    QVERIFY(block.contains(QStringLiteral("    2024   10,00  -4,09       -5,69 ")));
    QVERIFY(block.contains(QStringLiteral("  Дней со сделками: 4, лучший 2024.01.31 (100,00), "
                                          "худший 2025.01.02 (-100,00)\n")));
    QVERIFY(block.contains(QStringLiteral("дольше всего 337,0 дн.\n")));
    QVERIFY(block.contains(QStringLiteral("  Дневной лимит убытка 2,50% = 25,00; максимальный "
                                          "убыток 50,00%: баланс не ниже 500,00\n")));
    QVERIFY(block.contains(QStringLiteral("  Дневной лимит нарушен: 2024.02.01, убыток 55,00\n")));
    QVERIFY(!block.contains(QStringLiteral("лимиты не нарушены")));

    // Daily and max limits of 50 % are not reached by these falls, so the block ends with the
    // no-breach line and a blank line.
    const Run calm =
        RunReport({"--locale", "C", "--daily-limit", "50", "--max-limit", "50", kFixture});
    QVERIFY(QString::fromUtf8(calm.out).contains(QStringLiteral("\n  лимиты не нарушены\n\n")));
}

void TestReportReturns::initialDepositOfTheSummary_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("deposit");
    // The statement's own: 1000 brought forward; with --balance, that instead.
    QTest::newRow("statement's own") << QStringList{} << "1000.00";
    QTest::newRow("--balance") << QStringList{"--balance", "5000"} << "5000.00";
}

// Both the summary and the returns section must show the same initial deposit: the statement's
// own, or the --balance value when given.
void TestReportReturns::initialDepositOfTheSummary()
{
    QFETCH(QStringList, options);
    QFETCH(QString, deposit);
    const Run r = RunReport(QStringList{"--json", "--locale", "C"} + options +
                            QStringList{TEST_DATA_DIR "/statements/statement-01.htm"});
    QVERIFY2(r.exitCode == 0, r.err.constData());
    const QJsonObject root = QJsonDocument::fromJson(r.out).object();
    QCOMPARE(root.value("summary").toObject().value("initial_deposit").toString(), deposit);
    QCOMPARE(returnsOf(r).value("initial_deposit").toString(), deposit);
}

// Row 2 closes an hour before it opens. Only the returns section reads trade times, so only it
// fails.
void TestReportReturns::badCellIsTheSectionsError()
{
    // A close before the open: only this section reads the times; the others are computed.
    QTemporaryDir dir;
    const QString path = WriteTempFile(
        dir,
        "Ticket;Open Date;Open Time;Type;Size;Item;Price;S / L;T / P;Close Date;Close Time;"
        "Price;Swap;Profit;\n"
        "1;2024.01.30;22:00:00;BUY;0.10;EURUSD;1.1;0;0;2024.01.31;10:00:00;1.1;0;100;\n"
        "2;2024.02.01;09:00:00;BUY;0.10;EURUSD;1.1;0;0;2024.02.01;08:00:00;1.1;0;5;\n",
        QStringLiteral("bad.csv"));
    const Run r = RunReport({"--json", "--locale", "C", path});
    // A cell error inside one section exits 1 but still writes the report.
    QCOMPARE(r.exitCode, 1);
    // The whole returns object is the error, with no partial results beside it.
    QCOMPARE(returnsOf(r),
             (QJsonObject{{"error", QJsonObject{{"row", 2},
                                                {"column", "CloseTime"},
                                                {"text", "08:00:00"},
                                                {"message", "Строка 2, столбец CloseTime: "
                                                            "«08:00:00» — закрыта раньше "
                                                            "открытия"}}}}));
    const QJsonObject root = QJsonDocument::fromJson(r.out).object();
    QVERIFY(!root.value("summary").toObject().contains("error"));
}

// Each row gives the expected exit code and a part of stderr. Decimal commas are valid only under
// a locale that uses them, while points are accepted under any locale.
void TestReportReturns::badOptions_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message"); // a part of stderr
    QTest::newRow("not a number") << QStringList{"--daily-limit", "abc"} << 2
                                  << "--daily-limit needs a number of percent from 0, not \"abc\"";
    QTest::newRow("below 0") << QStringList{"--max-limit", "-1"} << 2
                             << "--max-limit needs a number";
    QTest::newRow("comma without its locale")
        << QStringList{"--locale", "C", "--daily-limit", "2,5"} << 2 << "--daily-limit";
    QTest::newRow("comma with its locale")
        << QStringList{"--locale", "ru_RU", "--daily-limit", "2,5"} << 0 << "";
    QTest::newRow("point with any locale")
        << QStringList{"--locale", "ru_RU", "--max-limit", "2.5"} << 0 << "";
}

void TestReportReturns::badOptions()
{
    QFETCH(QStringList, options);
    QFETCH(int, exitCode);
    QFETCH(QString, message);
    const Run r = RunReport(QStringList{"--json"} + options + QStringList{kFixture});
    QCOMPARE(r.exitCode, exitCode);
    QVERIFY2(QString::fromLocal8Bit(r.err).contains(message), r.err.constData());
    // Stdout is empty exactly when the options are refused with exit code 2.
    QCOMPARE(r.out.isEmpty(), exitCode == 2);
}

QTEST_MAIN(TestReportReturns)
#include "tst_reportreturns.moc"
