// veltrano-report's row filter: its options, its JSON members, and that a filtered report is the
// report of a statement holding only the rows that pass.
#include "reportrun.h"
#include "tempfile.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

// Most tests run the report once with filter options and once without, or on a reduced statement,
// and compare the JSON sections between the two runs.
class TestReportFilter : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void filterMembers_data();
    void filterMembers();
    void badOptions_data();
    void badOptions();
    void unreadableCloseDate();
    void textReportTellsFilter();
    void batchLineTakesFilter();
    void periodOverEverythingChangesNothing_data();
    void periodOverEverythingChangesNothing();
    void sameAsStatementOfPassingRows_data();
    void sameAsStatementOfPassingRows();

private:
    QTemporaryDir m_dir;
    // The path of the five-row fixture, written once by initTestCase.
    QString m_fixture;
};

namespace {

// The statement's header line. Both the fixed fixture and the random statements start with it.
const QByteArray kHeader =
    "Ticket;Open Date;Open Time;Type;Size;Item;Price;S / L;T / P;Close Date;Close Time;Price;"
    "Swap;Profit;\n";

// Rows 1..5: two pairs, both directions, a deleted pending order, two months.
const QByteArray kFixture = kHeader +
                            "1001;2024.01.10;10:00:00;BUY;0.10;EURUSD;1.2000;1.1950;1.2100;"
                            "2024.01.10;12:00:00;1.2100;0.00;10;\n"
                            "1002;2024.01.31;11:00:00;SELL;0.10;GBPUSD;1.4500;1.4550;1.4400;"
                            "2024.01.31;13:00:00;1.4550;0.00;-5;\n"
                            "1003;2024.02.01;09:00:00;BUYSTOP ;0.10;EURUSD;1.2000;1.1950;1.2100;"
                            "2024.02.01;09:30:00;1.2000;0.00;0;\n"
                            "1004;2024.02.15;15:00:00;SELL;0.10;EURUSD;1.2100;1.2150;1.2000;"
                            "2024.02.16;10:00:00;1.2080;0.00;2;\n"
                            "1005;2024.02.29;16:00:00;BUY;0.10;GBPUSD;1.4400;1.4300;1.4500;"
                            "2024.02.29;18:00:00;1.4420;0.00;2;\n";

QJsonObject jsonOf(const QByteArray &out)
{
    // Unparsable output gives an empty object, so later value lookups come back undefined instead
    // of failing here.
    return QJsonDocument::fromJson(out).object();
}

// One row of a random statement, with what the filter looks at kept beside its text.
struct RandomRow {
    // Kept as yyyy.MM.dd text. With zero padding, comparing the strings orders them the same way
    // as the dates, which is what passes relies on.
    QString closeDate;
    QString symbol;
    QString type;
    // The whole CSV line, ending in ';' and a newline like the header.
    QByteArray line;
};

QString dateText(const QDate &date)
{
    // The format matches the one the --from and --to options accept.
    return date.toString(QStringLiteral("yyyy.MM.dd"));
}

QString timeText(QRandomGenerator &random)
{
    // The open time is random, but the close time is always 23:59:59 on a day 0 to 3 days after
    // the open. The close therefore never comes before the open.
    return QStringLiteral("%1:%2:%3")
        .arg(random.bounded(24), 2, 10, QLatin1Char('0'))
        .arg(random.bounded(60), 2, 10, QLatin1Char('0'))
        .arg(random.bounded(60), 2, 10, QLatin1Char('0'));
}

QString priceText(double price, int digits)
{
    return QString::number(price, 'f', digits);
}

std::vector<RandomRow> randomRows(QRandomGenerator &random)
{
    static const char *const symbols[] = {"EURUSD", "GBPUSD", "USDJPY", "XAUUSD"};
    // BUY and SELL are listed twice, so market trades come up twice as often as each pending type.
    // "BUYSTOP " keeps the trailing space used in the fixture.
    static const char *const types[] = {"BUY", "SELL", "BUY", "SELL", "BUYSTOP ", "SELLSTOP"};
    const QDate first(2023, 11, 1);
    // bounded(1, 30) gives 1 to 29 rows, so a random statement is never empty.
    std::vector<RandomRow> rows(size_t(random.bounded(1, 30)));
    int ticket = 5000;
    for (RandomRow &row : rows) {
        row.symbol = QString::fromLatin1(symbols[random.bounded(4)]);
        row.type = QString::fromLatin1(types[random.bounded(6)]);
        // Opens fall within 150 days from 2023.11.01, which spans several months.
        const QDate open = first.addDays(random.bounded(150));
        row.closeDate = dateText(open.addDays(random.bounded(4)));
        // The open price runs from 1.0000 to 1.4999. The move runs from -0.0100 to +0.0099.
        const double openPrice = 1.0 + random.bounded(5000) / 10000.0;
        const double move = (random.bounded(200) - 100) / 10000.0;
        // About two rows in three get a stop and a target. The rest write 0 in those cells.
        const bool stops = random.bounded(3) > 0;
        const QString stopLoss = stops ? priceText(openPrice - 0.0050, 4) : QStringLiteral("0");
        const QString takeProfit = stops ? priceText(openPrice + 0.0100, 4) : QStringLiteral("0");
        // Now and then a close at the stop or the target, and a result that is no number.
        QString closePrice = priceText(openPrice + move, 4);
        // When the row has stops, pick 0 closes at the stop and pick 1 at the target, each about
        // one time in ten.
        const int pick = random.bounded(10);
        if (pick == 0 && stops)
            closePrice = stopLoss;
        else if (pick == 1 && stops)
            closePrice = takeProfit;
        // The profit runs from -50.00 to 50.00. About one row in 40 gets n/a, which sections may
        // reject, so the exit code 1 is allowed.
        QString profit = QString::number((random.bounded(10001) - 5000) / 100.0, 'f', 2);
        if (random.bounded(40) == 0)
            profit = QStringLiteral("n/a");
        const QStringList cells{QString::number(++ticket),
                                dateText(open),
                                timeText(random),
                                row.type,
                                QStringLiteral("0.10"),
                                row.symbol,
                                priceText(openPrice, 4),
                                stopLoss,
                                takeProfit,
                                row.closeDate,
                                QStringLiteral("23:59:59"),
                                closePrice,
                                QStringLiteral("0.00"),
                                profit};
        // Cells are joined with ';' plus a trailing ';', the same shape as the header line.
        row.line = (cells.join(QLatin1Char(';')) + QStringLiteral(";\n")).toUtf8();
    }
    return rows;
}

// A random filter as options, and the test of whether a row passes it, decided here on its own.
struct RandomFilter {
    // The filter in the form passed on the command line. The fields below hold the same filter for
    // passes.
    QStringList options;
    QString from, to;
    QStringList symbols;
    QString side;

    // An empty from, to, symbols or side means no bound on that field. Both date bounds are
    // inclusive and compared as text. When from is later than to, no row passes.
    bool passes(const RandomRow &row) const
    {
        if (!from.isEmpty() && row.closeDate < from)
            return false;
        if (!to.isEmpty() && row.closeDate > to)
            return false;
        if (!symbols.isEmpty() && !symbols.contains(row.symbol))
            return false;
        // Side is judged by the type's prefix, so BUYSTOP counts as buy and SELLSTOP as sell,
        // matching the fixture's "buy with the deleted BUYSTOP" case.
        if (side == QLatin1String("buy") && !row.type.startsWith(QLatin1String("BUY")))
            return false;
        if (side == QLatin1String("sell") && !row.type.startsWith(QLatin1String("SELL")))
            return false;
        return true;
    }
};

// Each of the four parts is present with a chance of one half. The date bounds start a week before
// the earliest possible open, so some bounds lie outside every row.
RandomFilter randomFilter(QRandomGenerator &random)
{
    RandomFilter f;
    const QDate first(2023, 10, 25);
    if (random.bounded(2)) {
        f.from = dateText(first.addDays(random.bounded(160)));
        f.options << QStringLiteral("--from") << f.from;
    }
    if (random.bounded(2)) {
        f.to = dateText(first.addDays(random.bounded(160)));
        f.options << QStringLiteral("--to") << f.to;
    }
    // The choice can include AUDUSD, which no row has, and can end up empty. In that case no
    // --symbol option is written and passes applies no symbol test, so both sides agree.
    if (random.bounded(2)) {
        for (const char *symbol : {"EURUSD", "GBPUSD", "USDJPY", "XAUUSD", "AUDUSD"})
            if (random.bounded(2))
                f.symbols.append(QString::fromLatin1(symbol));
        for (const QString &symbol : std::as_const(f.symbols))
            f.options << QStringLiteral("--symbol") << symbol;
    }
    if (random.bounded(2)) {
        f.side = random.bounded(2) ? QStringLiteral("buy") : QStringLiteral("sell");
        f.options << QStringLiteral("--side") << f.side;
    }
    return f;
}

// A section's JSON with the row numbers of its error left out.
QByteArray sectionWithoutRowNumbers(const QJsonValue &section)
{
    // Compact JSON has no spaces, so the row pattern below matches it directly.
    QByteArray text = QJsonDocument(section.toObject()).toJson(QJsonDocument::Compact);
    // The cut statement numbers its rows afresh. Errors, such as those from n/a profits, would
    // then name different row numbers in the two runs, both in the "row" member and in message
    // text of the form "Строка" plus a number.
    static const QRegularExpression row(QStringLiteral("\"row\":\\d+"));
    static const QRegularExpression line(QStringLiteral("Строка \\d+"));
    return QString::fromUtf8(text)
        .replace(row, QStringLiteral("\"row\":N"))
        .replace(line, QStringLiteral("Строка N"))
        .toUtf8();
}

} // namespace

void TestReportFilter::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // Written once and reused by every test that reads the plain fixture.
    m_fixture = WriteTempFile(m_dir, kFixture, QStringLiteral("fixture.csv"));
}

void TestReportFilter::filterMembers_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<int>("selected");
    QTest::addColumn<QByteArray>("filter");
    // The filter member always has the same four keys in alphabetical order, with null for any
    // part not given.
    QTest::newRow("none") << QStringList() << 5
                          << QByteArray(R"({"from":null,"side":null,"symbols":null,"to":null})");
    // By close date, 2024.01.31 to 2024.02.16 takes 1002, 1003 and 1004, which gives 3. Both ends
    // are inclusive.
    QTest::newRow("period") << QStringList{"--from", "2024.01.31", "--to", "2024.02.16"} << 3
                            << QByteArray(R"({"from":"2024.01.31","side":null,"symbols":null,)"
                                          R"("to":"2024.02.16"})");
    // GBPUSD matches 1002 and 1005. USDJPY matches nothing, but it still appears in the filter's
    // symbol list.
    QTest::newRow("two symbols")
        << QStringList{"--symbol", "GBPUSD", "--symbol", "USDJPY"} << 2
        << QByteArray(R"({"from":null,"side":null,"symbols":["GBPUSD","USDJPY"],"to":null})");
    // The sell rows are 1002 and 1004.
    QTest::newRow("sell") << QStringList{"--side", "sell"} << 2
                          << QByteArray(R"({"from":null,"side":"sell","symbols":null,"to":null})");
    // The buy rows are 1001, 1005 and the BUYSTOP 1003.
    QTest::newRow("buy with the deleted BUYSTOP") << QStringList{"--side", "buy"} << 3
                                                  << QByteArray(R"({"from":null,"side":"buy",)"
                                                                R"("symbols":null,"to":null})");
    QTest::newRow("selects nothing")
        << QStringList{"--to", "2023.12.31"} << 0
        << QByteArray(R"({"from":null,"side":null,"symbols":null,"to":"2023.12.31"})");
}

void TestReportFilter::filterMembers()
{
    QFETCH(QStringList, options);
    QFETCH(int, selected);
    QFETCH(QByteArray, filter);
    const ReportRun run =
        RunReport(QStringList{"--json", "--locale", "C"} + options + QStringList{m_fixture});
    QCOMPARE(run.exitCode, 0);
    const QJsonObject report = jsonOf(run.out);
    // rows always counts the whole statement. selected counts only the rows that pass.
    QCOMPARE(report.value(QStringLiteral("rows")).toInt(), 5);
    // The -1 default means a missing selected member fails the test instead of reading as 0.
    QCOMPARE(report.value(QStringLiteral("selected")).toInt(-1), selected);
    QCOMPARE(QJsonDocument(report.value(QStringLiteral("filter")).toObject())
                 .toJson(QJsonDocument::Compact),
             filter);
    // "selected" stands right after "rows".
    QVERIFY(run.out.indexOf("\"selected\"") > run.out.indexOf("\"rows\""));
    const QJsonArray pairsGrid =
        report.value(QStringLiteral("pairs")).toObject().value(QStringLiteral("grid")).toArray();
    // Only an empty selection pins the pairs grid to one row. For every other row the comparison
    // holds whatever the size.
    QCOMPARE(pairsGrid.size(), selected == 0 ? 1 : pairsGrid.size());
}

void TestReportFilter::badOptions_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QByteArray>("message");
    // 2024.02.30 is no such day. 31.01.2024 has the day first, and the empty text is no date at
    // all. Each must give the option's own message.
    QTest::newRow("from, no such day")
        << QStringList{"--from", "2024.02.30"} << QByteArray("--from needs a date YYYY.MM.DD");
    QTest::newRow("to, day first")
        << QStringList{"--to", "31.01.2024"} << QByteArray("--to needs a date YYYY.MM.DD");
    QTest::newRow("from, empty") << QStringList{"--from", ""}
                                 << QByteArray("--from needs a date YYYY.MM.DD");
    QTest::newRow("side") << QStringList{"--side", "long"}
                          << QByteArray("--side needs buy or sell");
}

void TestReportFilter::badOptions()
{
    QFETCH(QStringList, options);
    QFETCH(QByteArray, message);
    const ReportRun run = RunReport(QStringList{"--json"} + options + QStringList{m_fixture});
    QCOMPARE(run.exitCode, 2);
    // On failure, stderr is printed so the actual message can be seen.
    QVERIFY2(run.err.contains(message), run.err.constData());
    QVERIFY(run.out.isEmpty());
}

void TestReportFilter::unreadableCloseDate()
{
    // Row 2's CloseDate is no date: with a period every section names it, without one no
    // section reads it.
    QByteArray bad = kFixture;
    // The bad date is in ticket 1002, which is row 2.
    bad.replace("2024.01.31;13:00:00", "2024.01.32;13:00:00");
    const QString path = WriteTempFile(m_dir, bad);
    const ReportRun withPeriod =
        RunReport({"--json", "--locale", "C", "--from", "2024.01.01", path});
    QCOMPARE(withPeriod.exitCode, 1);
    const QJsonObject report = jsonOf(withPeriod.out);
    // With the period unreadable for one row, the count of selected rows is null instead of a
    // number.
    QVERIFY(report.value(QStringLiteral("selected")).isNull());
    for (const char *key :
         {"statistics", "pairs", "weekdays", "risk", "outcomes", "streaks", "summary", "returns"}) {
        const QJsonObject error = report.value(QString::fromLatin1(key))
                                      .toObject()
                                      .value(QStringLiteral("error"))
                                      .toObject();
        QCOMPARE(error.value(QStringLiteral("row")).toInt(), 2);
        QCOMPARE(error.value(QStringLiteral("column")).toString(), QStringLiteral("CloseDate"));
        QCOMPARE(error.value(QStringLiteral("text")).toString(), QStringLiteral("2024.01.32"));
    }
    const ReportRun withoutPeriod =
        RunReport({"--json", "--locale", "C", "--symbol", "EURUSD", path});
    QCOMPARE(withoutPeriod.exitCode, 0);
    // A symbol filter never reads close dates. The EURUSD rows are 1001, 1003 and 1004, which
    // gives 3 with exit code 0.
    QCOMPARE(jsonOf(withoutPeriod.out).value(QStringLiteral("selected")).toInt(), 3);
}

void TestReportFilter::textReportTellsFilter()
{
    // From 2024.02.01, EURUSD, sell: only ticket 1004 passes, so the line reports 1 trade out of
    // 5. The "—" in the line stands where no upper date was given.
    const ReportRun run = RunReport({"--locale", "C", "--from", "2024.02.01", "--symbol", "EURUSD",
                                     "--side", "sell", m_fixture});
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(run.out.contains(QStringLiteral("Отбор: с 2024.02.01 по —, пары: EURUSD, направление: "
                                             "sell — сделок 1 из 5\n")
                                  .toUtf8()),
             run.out.left(400).constData());
    // Without a filter the text report is as it always was: no such line.
    QVERIFY(!RunReport({"--locale", "C", m_fixture}).out.contains("Отбор"));
}

void TestReportFilter::batchLineTakesFilter()
{
    // The batch line's sections are the single report's under the same filter.
    const QStringList filter{"--locale", "C", "--side", "sell"};
    const ReportRun batch =
        RunReport(QStringList{"--batch", "-"} + filter + QStringList{m_fixture});
    QCOMPARE(batch.exitCode, 0);
    // Only the first line of the batch output is read, since the statement is the only input.
    const QJsonObject line = jsonOf(batch.out.left(batch.out.indexOf('\n')));
    const QJsonObject single =
        jsonOf(RunReport(QStringList{"--json"} + filter + QStringList{m_fixture}).out);
    QCOMPARE(line.value(QStringLiteral("rows")).toInt(), 5);
    QCOMPARE(line.value(QStringLiteral("selected")).toInt(), 2);
    QCOMPARE(line.value(QStringLiteral("summary")), single.value(QStringLiteral("summary")));
    QCOMPARE(line.value(QStringLiteral("statistics")).toObject().value(QStringLiteral("net")),
             single.value(QStringLiteral("statistics")).toObject().value(QStringLiteral("net")));
    // The sell rows are 1002 (-5) and 1004 (+2), so the net is -3.00, formatted as text.
    QCOMPARE(line.value(QStringLiteral("statistics")).toObject().value(QStringLiteral("net")),
             QJsonValue(QStringLiteral("-3.00")));
}

void TestReportFilter::periodOverEverythingChangesNothing_data()
{
    QTest::addColumn<QString>("path");
    // Each real statement and terminal report in the test data folders becomes one data row.
    const QDir data(QStringLiteral(TEST_DATA_DIR));
    const QDir statements(data.filePath(QStringLiteral("statements")));
    for (const QString &name : statements.entryList({QStringLiteral("statement-*.htm")}))
        QTest::newRow(qPrintable(name)) << statements.filePath(name);
    const QDir reports(data.filePath(QStringLiteral("mt5")));
    for (const QString &name :
         reports.entryList({QStringLiteral("report-*.html"), QStringLiteral("report-*.xlsx")}))
        QTest::newRow(qPrintable(name)) << reports.filePath(name);
}

void TestReportFilter::periodOverEverythingChangesNothing()
{
    // Real statements with their deposits, withdrawals, credit and (in the newer terminal's
    // reports) opening deals: a period that holds every row and every money row starts the
    // account where the statement does and takes the same money.
    QFETCH(QString, path);
    const QStringList common{"--json", "--locale", "C"};
    const ReportRun whole = RunReport(common + QStringList{path});
    const ReportRun period =
        RunReport(common + QStringList{"--from", "1971.01.01", "--to", "2099.12.31", path});
    QCOMPARE(period.exitCode, whole.exitCode);
    const QJsonObject expected = jsonOf(whole.out), report = jsonOf(period.out);
    // With everything selected, selected must equal the whole run's row count.
    QCOMPARE(report.value(QStringLiteral("selected")), expected.value(QStringLiteral("rows")));
    for (const char *key :
         {"statistics", "pairs", "weekdays", "risk", "outcomes", "streaks", "summary", "returns"}) {
        const QString name = QString::fromLatin1(key);
        QVERIFY2(report.value(name) == expected.value(name), key);
    }
}

void TestReportFilter::sameAsStatementOfPassingRows_data()
{
    QTest::addColumn<quint32>("seed");
    // Fixed seeds make every random statement and filter reproducible when a row fails.
    for (quint32 seed = 1; seed <= 40; ++seed)
        QTest::newRow(qPrintable(QStringLiteral("seed %1").arg(seed))) << seed;
}

void TestReportFilter::sameAsStatementOfPassingRows()
{
    QFETCH(quint32, seed);
    QRandomGenerator random(seed);
    const std::vector<RandomRow> rows = randomRows(random);
    const RandomFilter filter = randomFilter(random);
    // The same random rows are written twice: the whole statement, and a cut holding only the rows
    // passes accepts. The report must treat the filtered whole exactly like the cut.
    QByteArray whole = kHeader, passing = kHeader;
    int selected = 0;
    for (const RandomRow &row : rows) {
        whole += row.line;
        if (filter.passes(row)) {
            passing += row.line;
            ++selected;
        }
    }
    const QStringList common{"--json", "--locale", "C"};
    const ReportRun filtered =
        RunReport(common + filter.options + QStringList{WriteTempFile(m_dir, whole)});
    // Exit code 1 is allowed because n/a profits can fail sections. Anything else prints stderr.
    QVERIFY2(filtered.exitCode == 0 || filtered.exitCode == 1, filtered.err.constData());
    const QJsonObject report = jsonOf(filtered.out);
    QCOMPARE(report.value(QStringLiteral("selected")).toInt(-1), selected);
    if (selected == 0)
        return; // a statement of no rows at all is no statement to compare with
    const ReportRun cut = RunReport(common + QStringList{WriteTempFile(m_dir, passing)});
    // Both runs hold the same trades, so they must fail or succeed alike.
    QCOMPARE(filtered.exitCode, cut.exitCode);
    const QJsonObject expected = jsonOf(cut.out);
    for (const char *key :
         {"statistics", "pairs", "weekdays", "risk", "outcomes", "streaks", "summary", "returns"}) {
        const QString name = QString::fromLatin1(key);
        // Every section must be present even when it fails, since a failed section carries an
        // error object.
        QVERIFY2(report.contains(name), key);
        // Row numbers are stripped before the comparison because they differ between the two files
        // for the same trade.
        QCOMPARE(sectionWithoutRowNumbers(report.value(name)),
                 sectionWithoutRowNumbers(expected.value(name)));
    }
}

QTEST_GUILESS_MAIN(TestReportFilter)
#include "tst_reportfilter.moc"
