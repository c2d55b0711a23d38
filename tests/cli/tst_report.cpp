// veltrano-report: fixture statements against checked-in expected output, options, exit codes.
// Run with VELTRANO_REGENERATE=1 to rewrite the expected files on purpose.
#include "reportrun.h"
#include "tempfile.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <string_view>

// Qt Test fixture whose private slots each become one test case. A slot named with a _data suffix
// fills the row table for the slot of the same name, which then runs once per row. Every case
// launches the report tool as a separate process, either directly or through RunReport, and checks
// its exit code, stdout and stderr.
class TestReport : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Each row gives a fixture file, the options that come before it, the expected-output file,
    // and the exit code. Exit 1 appears only for report-error.csv, which still prints a full
    // report.
    void goldenOutput_data();
    // Runs the tool in the data folder and compares its stdout with the expected file as text, so
    // a mismatch shows as a readable diff. When VELTRANO_REGENERATE is set, the expected file is
    // rewritten from this run and the row is skipped instead of compared.
    void goldenOutput();
    // Checks a few top-level JSON fields of the basic semicolon fixture by key, independent of the
    // byte-exact expected files.
    void jsonFields();
    // The fixtures cover a CSV statement, one with a bad cell, an HTML terminal statement and a
    // newer terminal's HTML report, so both the success and error shapes of the JSON are compared.
    void englishKeepsJsonKeys_data();
    // Runs the same file without and with --lang en and compares the two outputs structurally
    // rather than byte for byte.
    void englishKeepsJsonKeys();
    // One fixed fixture whose expected figures were worked out by hand. It checks statistics,
    // pairs, weekdays, risk and outcomes.
    void handWorkedFixture();
    // Checks the summary figures of the same hand-worked fixture, which depend on the order in
    // which trades close.
    void summaryInCloseTimeOrder();
    // Two rows: without --balance, the starting balance comes from the statement; with --balance
    // 500, the given value replaces it.
    void htmlStatement_data();
    // Imports a terminal HTML statement and checks its row count, its format and its summary
    // against the figures the statement prints.
    void htmlStatement();
    // An HTML file that lacks the closed-trades section must be refused with exit status 2.
    void htmlWithoutClosedTransactions();
    // One row per file under mt5/. The expected format is "mt5-html" or "mt5-xlsx", chosen by the
    // file's extension.
    void mt5Report_data();
    // Checks the account, the summary's key order and values, and that no section reports an
    // error, for each newer-terminal report.
    void mt5Report();
    // Checks the text (non-JSON) rendering of one newer-terminal report.
    void mt5ReportText();
    // Builds broken xlsx inputs from a real report at run time, so no broken files need to be
    // checked in.
    void zipThatIsNoReport_data();
    // Each broken archive must be refused with exit status 2 and a specific message on stderr.
    void zipThatIsNoReport();
    // Checks that a ticket label containing a quote, a backslash and a tab survives JSON escaping
    // unchanged.
    void labelsAreEscaped();
    // Every row of bad command lines or unreadable paths expects exit status 2.
    void badInput_data();
    // Each row must fail with a message on stderr and nothing on stdout.
    void badInput();
    // Four files in two output modes give eight rows, each marked as refused or accepted.
    void fuzzFindings_data();
    // Each file must either produce a parseable report or be refused cleanly with the
    // not-a-statement message.
    void fuzzFindings();

private:
    using Run = ReportRun;
};

void TestReport::goldenOutput_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("exitCode");
    // --locale C fixes number formatting, so the expected files do not depend on the machine's
    // locale.
    QTest::newRow("basic json") << "report-basic.csv" << QStringList{"--json", "--locale", "C"}
                                << "report-basic.expected.json" << 0;
    QTest::newRow("basic text") << "report-basic.csv" << QStringList{"--locale", "C"}
                                << "report-basic.expected.txt" << 0;
    QTest::newRow("bad cell json") << "report-error.csv" << QStringList{"--json", "--locale", "C"}
                                   << "report-error.expected.json" << 1;
    // This row uses a comma-decimal locale and an explicit starting balance, so it has its own
    // expected file.
    QTest::newRow("comma locale text")
        << "report-basic.csv" << QStringList{"--locale", "ru_RU", "--balance", "1000"}
        << "report-basic-ru.expected.txt" << 0;
    // Russian chosen by name is the default report, byte for byte.
    QTest::newRow("russian chosen text")
        << "report-basic.csv" << QStringList{"--lang", "ru", "--locale", "C"}
        << "report-basic.expected.txt" << 0;
    // Selecting Russian explicitly must match the default JSON byte for byte, just as the text row
    // above matches the default text.
    QTest::newRow("russian chosen json")
        << "report-basic.csv" << QStringList{"--json", "--lang", "ru", "--locale", "C"}
        << "report-basic.expected.json" << 0;
    QTest::newRow("english text") << "report-basic.csv"
                                  << QStringList{"--lang", "en", "--locale", "C"}
                                  << "report-basic-en.expected.txt" << 0;
    QTest::newRow("english json") << "report-basic.csv"
                                  << QStringList{"--json", "--lang", "en", "--locale", "C"}
                                  << "report-basic-en.expected.json" << 0;
    // "EN" in capitals is accepted here, while "de" and an empty value are refused in badInput, so
    // the language name is matched without regard to case.
    QTest::newRow("english bad cell json")
        << "report-error.csv" << QStringList{"--json", "--lang", "EN", "--locale", "C"}
        << "report-error-en.expected.json" << 1;
}

void TestReport::goldenOutput()
{
    QFETCH(QString, fixture);
    QFETCH(QStringList, options);
    QFETCH(QString, expected);
    QFETCH(int, exitCode);
    const QString dataDir = QStringLiteral(TEST_DATA_DIR);
    // The file name as given on the command line appears in the output: use a relative one.
    QProcess process;
    // The working directory is the data folder and the fixture is passed by its bare name, so the
    // name the tool prints is the same on every machine.
    process.setWorkingDirectory(dataDir);
    // VELTRANO_REPORT and TEST_DATA_DIR are string macros that the build defines.
    process.start(QStringLiteral(VELTRANO_REPORT), options + QStringList{fixture});
    // The limit is 60 seconds. If the process hangs, the case fails instead of blocking the test
    // run.
    QVERIFY(process.waitForFinished(60000));
    // The exit code is checked before the output, so a crash or a wrong status is reported even if
    // stdout happens to match.
    QCOMPARE(process.exitCode(), exitCode);
    const QByteArray out = process.readAllStandardOutput();

    QFile file(dataDir + QLatin1Char('/') + expected);
    // Regeneration writes whatever this run produced, including a wrong exit code's output. The
    // QCOMPARE on the exit code above still runs first.
    if (qEnvironmentVariableIsSet("VELTRANO_REGENERATE")) {
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(out);
        // QSKIP returns from the test, so a regenerated row is never compared against itself.
        QSKIP("expected output regenerated");
    }
    // The file name is passed as the failure message, so a missing expected file is named in the
    // log.
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
    QCOMPARE(QString::fromUtf8(out), QString::fromUtf8(file.readAll()));
}

void TestReport::jsonFields()
{
    // RunReport runs the tool with these arguments. Its result carries exitCode and the captured
    // stdout (out) and stderr (err).
    const Run r =
        RunReport({QStringLiteral("--json"), QStringLiteral("--locale"), QStringLiteral("C"),
                   QStringLiteral(TEST_DATA_DIR "/report-basic.csv")});
    // stderr is passed as the failure message, so a failed run explains itself.
    QVERIFY2(r.exitCode == 0, r.err.constData());
    QJsonParseError error;
    const QJsonObject root = QJsonDocument::fromJson(r.out, &error).object();
    QCOMPARE(error.error, QJsonParseError::NoError);
    // report-basic.csv holds three data rows, and the symbols array lists EURUSD then GBPUSD in
    // that order.
    QCOMPARE(root.value(QStringLiteral("rows")).toInt(), 3);
    QCOMPARE(root.value(QStringLiteral("symbols")).toArray(),
             (QJsonArray{QStringLiteral("EURUSD"), QStringLiteral("GBPUSD")}));
    // The path here is absolute, so only its ending is checked.
    QVERIFY(
        root.value(QStringLiteral("file")).toString().endsWith(QStringLiteral("report-basic.csv")));
    QCOMPARE(root.value(QStringLiteral("format")).toString(), QStringLiteral("semicolon"));
    // A CSV statement carries no account block. The newer terminal's reports in mt5Report do carry
    // one.
    QVERIFY(!root.contains(QStringLiteral("account")));
    // Even for CSV input, the summary names its layout, here "mt4".
    QCOMPARE(root.value(QStringLiteral("summary"))
                 .toObject()
                 .value(QStringLiteral("terminal"))
                 .toString(),
             QStringLiteral("mt4"));
}

namespace {

// The shape of a JSON value: its keys and array lengths all the way down, and where each text is.
void collectShape(const QJsonValue &value, const QString &path, QStringList &shape,
                  QStringList &texts)
{
    // QJsonObject iterates its keys in sorted order, so two documents with the same keys produce
    // the same shape list whatever order the tool wrote them in.
    if (value.isObject()) {
        const QJsonObject object = value.toObject();
        for (auto it = object.begin(); it != object.end(); ++it)
            collectShape(it.value(), path + QLatin1Char('/') + it.key(), shape, texts);
    } else if (value.isArray()) {
        const QJsonArray array = value.toArray();
        // An array adds its own entry with its length, such as "/symbols[2]", before its elements,
        // such as "/symbols/0". Two arrays of different lengths therefore differ in shape even
        // when their paths overlap.
        shape.append(path + QStringLiteral("[%1]").arg(array.size()));
        for (int i = 0; i < array.size(); ++i)
            collectShape(array.at(i), path + QLatin1Char('/') + QString::number(i), shape, texts);
    } else {
        // Every leaf adds its path whatever its type, but only strings are collected as texts.
        // Numbers, booleans and null leave their values out of both lists.
        shape.append(path);
        if (value.isString())
            texts.append(value.toString());
    }
}

// Returns true as soon as one character falls in the basic Cyrillic block U+0400 to U+04FF. An
// empty string gives false.
bool hasCyrillic(const QString &text)
{
    for (const QChar c : text)
        if (c.unicode() >= 0x400 && c.unicode() <= 0x4ff)
            return true;
    return false;
}

} // namespace

void TestReport::englishKeepsJsonKeys_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::newRow("semicolon statement") << "report-basic.csv";
    QTest::newRow("bad cell") << "report-error.csv";
    QTest::newRow("terminal statement") << "statements/statement-09.htm";
    QTest::newRow("newer terminal report") << "mt5/report-01.html";
}

void TestReport::englishKeepsJsonKeys()
{
    // Checks read the JSON by its keys: the language changes texts only, never a key, an array's
    // length or a number; and English leaves no Russian text behind.
    QFETCH(QString, fixture);
    // The fixture path is absolute here, so the file name printed in both runs is identical and
    // cannot differ by language.
    const QString path = QStringLiteral(TEST_DATA_DIR "/") + fixture;
    const QStringList common{QStringLiteral("--json"), QStringLiteral("--locale"),
                             QStringLiteral("C"), path};
    const Run russian = RunReport(common);
    // --lang en is placed before the shared options, so the only difference between the two runs
    // is the language.
    const Run english =
        RunReport(QStringList{QStringLiteral("--lang"), QStringLiteral("en")} + common);
    // The error fixture exits 1 in both languages. Exit codes must match whatever their value.
    QCOMPARE(english.exitCode, russian.exitCode);
    QStringList russianShape, russianTexts, englishShape, englishTexts;
    // fromJson on bad or empty output gives an empty object, whose shape is empty. The isEmpty
    // check below catches that case.
    collectShape(QJsonDocument::fromJson(russian.out).object(), QString(), russianShape,
                 russianTexts);
    collectShape(QJsonDocument::fromJson(english.out).object(), QString(), englishShape,
                 englishTexts);
    QVERIFY(!russianShape.isEmpty());
    QCOMPARE(englishShape, russianShape);
    // At least one text must change, otherwise --lang en would pass without translating anything.
    QVERIFY(russianTexts != englishTexts);
    for (const QString &text : std::as_const(englishTexts))
        QVERIFY2(!hasCyrillic(text), qPrintable(text));
}

namespace {

QJsonArray rowsOf(const QJsonValue &grid)
{
    // Grids are JSON arrays of rows. In the hand-worked checks, row 0 is never compared and rows 1
    // and up start with a symbol name, except the groups grid's final Итого row.
    return grid.toArray();
}

// Builds the expected row of a grid, whose cells are all strings, for a direct QCOMPARE.
QJsonArray strings(const QStringList &texts)
{
    QJsonArray array;
    for (const QString &t : texts)
        array.append(t);
    return array;
}

// Builds an expected array of JSON numbers. Integer-valued doubles compare equal to the tool's
// numbers.
QJsonArray numbers(const QList<double> &values)
{
    QJsonArray array;
    for (const double v : values)
        array.append(v);
    return array;
}

} // namespace

void TestReport::handWorkedFixture()
{
    // Six trades worked out by hand: a target hit, a deleted BUYSTOP, a trailing stop in profit,
    // a Saturday trade within the breakeven band, a stop hit and a manual loss.
    const Run r =
        RunReport({QStringLiteral("--json"), QStringLiteral("--locale"), QStringLiteral("C"),
                   QStringLiteral(TEST_DATA_DIR "/report-outcomes.csv")});
    // All the lookups below return empty values on a failed run, so the exit code is checked first
    // to report the real cause.
    QVERIFY2(r.exitCode == 0, r.err.constData());
    const QJsonObject root = QJsonDocument::fromJson(r.out).object();

    const QJsonObject statistics = root.value(QStringLiteral("statistics")).toObject();
    QCOMPARE(statistics.value(QStringLiteral("winning"))
                 .toObject()
                 .value(QStringLiteral("sum"))
                 .toString(),
             QStringLiteral("121.00"));
    // 30.25 is the winning sum 121.00 divided by four.
    QCOMPARE(statistics.value(QStringLiteral("winning"))
                 .toObject()
                 .value(QStringLiteral("average"))
                 .toString(),
             QStringLiteral("30.25"));
    // -35.00 is the -70.00 lost, divided by two losing trades.
    QCOMPARE(statistics.value(QStringLiteral("losing"))
                 .toObject()
                 .value(QStringLiteral("average"))
                 .toString(),
             QStringLiteral("-35.00"));
    // Net 51.00 is 121.00 won minus 70.00 lost.
    QCOMPARE(statistics.value(QStringLiteral("net")).toString(), QStringLiteral("51.00"));
    const QJsonArray sessions = statistics.value(QStringLiteral("sessions")).toArray();
    QCOMPARE(sessions.at(2).toObject().value(QStringLiteral("trades")).toString(),
             QStringLiteral("5"));
    QCOMPARE(sessions.at(2).toObject().value(QStringLiteral("profit_factor")).toString(),
             QStringLiteral("2.42"));
    QCOMPARE(sessions.at(3).toObject().value(QStringLiteral("profit_factor")).toString(),
             QStringLiteral("0.00"));
    // The profit factor at index 4 is an empty string, unlike "0.00" at index 3, so the two cases
    // are told apart.
    QCOMPARE(sessions.at(4).toObject().value(QStringLiteral("profit_factor")).toString(),
             QString());
    // Equity has one point per row in table order, each [index, balance after that row, ticket].
    // Starting from 2000, the rows give 2100, 2100, 2120, 2121, 2071 and 2051, so index 4 is 2071
    // after ticket 2005's -50.
    const QJsonArray equity = statistics.value(QStringLiteral("equity")).toArray();
    QCOMPARE(equity.size(), 6);
    QCOMPARE(equity.at(4).toArray(), (QJsonArray{4, 2071.0, QStringLiteral("2005")}));

    const QJsonObject pairs = root.value(QStringLiteral("pairs")).toObject();
    // The third grid row is the second symbol, since row 0 is not a symbol row.
    QCOMPARE(rowsOf(pairs.value(QStringLiteral("grid"))).at(2).toArray(),
             strings({"GBPUSD", "0.00", "2"}));
    QCOMPARE(pairs.value(QStringLiteral("curves"))
                 .toArray()
                 .at(0)
                 .toObject()
                 .value(QStringLiteral("points"))
                 .toArray()
                 .at(3)
                 .toArray(),
             (QJsonArray{3, 51.0, QStringLiteral("3")}));

    const QJsonObject weekdays = root.value(QStringLiteral("weekdays")).toObject();
    QCOMPARE(rowsOf(weekdays.value(QStringLiteral("grid"))).at(1).toArray(),
             strings({"EURUSD", "100.00", "0.00", "-50.00", "0.00", "0.00"}));
    QCOMPARE(rowsOf(weekdays.value(QStringLiteral("grid"))).at(2).toArray(),
             strings({"GBPUSD", "0.00", "20.00", "0.00", "-20.00", "0.00"}));
    // win_sum and loss_sum match the grid's weekday columns summed over both symbols, for example
    // -50 in column 3 and -20 in column 4.
    QCOMPARE(weekdays.value(QStringLiteral("win_count")).toArray(), numbers({1, 2, 0, 0, 0}));
    QCOMPARE(weekdays.value(QStringLiteral("loss_count")).toArray(), numbers({0, 0, 1, 1, 0}));
    QCOMPARE(weekdays.value(QStringLiteral("win_sum")).toArray(), numbers({100, 20, 0, 0, 0}));
    QCOMPARE(weekdays.value(QStringLiteral("loss_sum")).toArray(), numbers({0, 0, -50, -20, 0}));

    const QJsonObject risk = root.value(QStringLiteral("risk")).toObject();
    QCOMPARE(rowsOf(risk.value(QStringLiteral("grid"))).at(1).toArray(),
             strings({"EURUSD", "200.00", "0.62", "0.00"}));
    QCOMPARE(rowsOf(risk.value(QStringLiteral("grid"))).at(2).toArray(),
             strings({"GBPUSD", "200.00", "0.62", "80.00"}));
    const QJsonArray ratio = risk.value(QStringLiteral("risk_ratio")).toArray();
    QCOMPARE(ratio.size(), 3);
    QCOMPARE(ratio.at(1).toArray().at(2).toString(), QStringLiteral("2005"));
    const QJsonArray share = risk.value(QStringLiteral("risk_share")).toArray();
    // The share is a computed double, so it is compared within 1e-9 instead of exactly.
    QVERIFY(qAbs(share.at(2).toArray().at(1).toDouble() - 0.005 * 10000 / 8051 * 100) < 1e-9);
    // Each shortfall entry has the same [index, value, ticket] shape as the equity points.
    QCOMPARE(risk.value(QStringLiteral("shortfall")).toArray(),
             (QJsonArray{QJsonArray{0, 0.0, QStringLiteral("2001")},
                         QJsonArray{1, 80.0, QStringLiteral("2003")}}));

    const QJsonObject outcomes = root.value(QStringLiteral("outcomes")).toObject();
    const QJsonArray outcomeRows = rowsOf(outcomes.value(QStringLiteral("outcomes_grid")));
    // The last cell is the symbol's total: EURUSD has 1+1+1+0+1+0 = 4 and GBPUSD has 0+0+0+1+0+1 =
    // 2, six trades in all.
    QCOMPARE(outcomeRows.at(1).toArray(), strings({"EURUSD", "1", "1", "1", "0", "1", "0", "4"}));
    QCOMPARE(outcomeRows.at(2).toArray(), strings({"GBPUSD", "0", "0", "0", "1", "0", "1", "2"}));
    const QJsonArray groupRows = rowsOf(outcomes.value(QStringLiteral("groups_grid")));
    QCOMPARE(groupRows.at(1).toArray(), strings({"EURUSD", "1", "0", "0", "1"}));
    QCOMPARE(groupRows.at(2).toArray(), strings({"GBPUSD", "0", "0", "0", "1"}));
    // The total row's label is the Russian word, because this run uses the default language.
    QCOMPARE(groupRows.at(3).toArray(), strings({"Итого", "2", "0", "1", "1"}));
}

void TestReport::summaryInCloseTimeOrder()
{
    // The same fixture for the summary: in close-time order the trades are 2001 +100, 2003 +20,
    // 2005 -50, 2006 -20, 2004 +1 (the BUYSTOP is no trade), so the first run of wins is two long,
    // not three as in table order. Balance 2000, 2100, 2120, 2070, 2050, 2051.
    const Run r =
        RunReport({QStringLiteral("--json"), QStringLiteral("--locale"), QStringLiteral("C"),
                   QStringLiteral(TEST_DATA_DIR "/report-outcomes.csv")});
    // All the summary checks below read from this one run.
    QVERIFY2(r.exitCode == 0, r.err.constData());
    const QJsonObject summary =
        QJsonDocument::fromJson(r.out).object().value(QStringLiteral("summary")).toObject();
    // Worked from the close-time order: profit factor 121/70 = 1.7286, which prints as 1.73;
    // expected payoff 51/5 = 10.20; the deepest fall is 2120 to 2050 = 70.00, and 70/2120 = 3.30%;
    // long positions won 2 of 3 = 66.67%; the two closing losses in a row give -50-20 = -70.00.
    const std::pair<const char *, const char *> expected[] = {
        {"trades", "5"},
        {"gross_profit", "121.00"},
        {"gross_loss", "70.00"},
        {"net_profit", "51.00"},
        {"profit_factor", "1.73"},
        {"expected_payoff", "10.20"},
        {"absolute_drawdown", "0.00"},
        {"maximal_drawdown", "70.00"},
        {"maximal_drawdown_percent", "3.30"},
        {"short_positions", "2"},
        {"short_won_percent", "50.00"},
        {"long_positions", "3"},
        {"long_won_percent", "66.67"},
        {"max_consecutive_wins", "2"},
        {"max_consecutive_wins_money", "120.00"},
        {"maximal_consecutive_profit", "120.00"},
        {"maximal_consecutive_profit_count", "2"},
        {"max_consecutive_losses", "2"},
        {"max_consecutive_losses_money", "-70.00"},
        {"average_consecutive_wins", "2"},
        {"average_consecutive_losses", "2"},
        {"initial_deposit", "2000.00"},
        {"deposits", "0.00"},
        {"account_maximal_drawdown", "70.00"}};
    // Each figure is compared as the string the tool prints, so rounding and the number of
    // decimals are part of the check.
    for (const auto &[key, text] : expected)
        QCOMPARE(summary.value(QLatin1String(key)).toString(), QString::fromUtf8(text));
    QCOMPARE(summary.value(QStringLiteral("terminal")).toString(), QStringLiteral("mt4"));
    // The size check makes sure no extra key is emitted beyond the ones compared above.
    QCOMPARE(summary.size(), 42); // the terminal and its 41 figures
}

void TestReport::htmlStatement_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<double>("statisticsStart"); // the balance before the first row
    QTest::addColumn<QString>("initialDeposit");
    // Without options, the starting balance is the statement's 1000.00.
    QTest::newRow("the statement's own balance") << QStringList{} << 1000.0 << "1000.00";
    // An explicit --balance replaces the statement's starting balance.
    QTest::newRow("a balance given wins") << QStringList{"--balance", "500"} << 500.0 << "500.00";
}

void TestReport::htmlStatement()
{
    // The terminal's HTML statement goes through the same import: the summary is the terminal's
    // own Details block, and the balance starts where the statement's does.
    QFETCH(QStringList, options);
    QFETCH(double, statisticsStart);
    QFETCH(QString, initialDeposit);
    // The extra options go between --locale C and the file, and the file stays last.
    const Run r = RunReport(
        QStringList{QStringLiteral("--json"), QStringLiteral("--locale"), QStringLiteral("C")} +
        options + QStringList{QStringLiteral(TEST_DATA_DIR "/statements/statement-01.htm")});
    QVERIFY2(r.exitCode == 0, r.err.constData());
    const QJsonObject root = QJsonDocument::fromJson(r.out).object();
    QCOMPARE(root.value(QStringLiteral("rows")).toInt(), 15); // 10 trades, 5 cancelled limit orders
    QCOMPARE(root.value(QStringLiteral("format")).toString(), QStringLiteral("html"));
    const QJsonObject summary = root.value(QStringLiteral("summary")).toObject();
    QCOMPARE(summary.value(QStringLiteral("initial_deposit")).toString(), initialDeposit);
    // The printed block is compared only in the row without --balance, because that option changes
    // at least initial_deposit to 500.00.
    if (options.isEmpty()) {
        const QJsonObject printed =
            QJsonDocument::fromJson(
                R"({"trades": "10", "gross_profit": "81.94", "gross_loss": "36.20", "net_profit": "45.74",
                    "profit_factor": "2.26", "expected_payoff": "4.57", "absolute_drawdown": "8.56",
                    "maximal_drawdown": "19.06", "maximal_drawdown_percent": "1.89",
                    "relative_drawdown_percent": "1.89", "relative_drawdown": "19.06",
                    "short_positions": "10", "short_won_percent": "60.00", "long_positions": "0",
                    "long_won_percent": "0.00", "profit_trades": "6", "profit_trades_percent": "60.00",
                    "loss_trades": "4", "loss_trades_percent": "40.00", "largest_profit_trade": "38.40",
                    "largest_loss_trade": "-10.28", "average_profit_trade": "13.66", "average_loss_trade": "-9.05",
                    "max_consecutive_wins": "3", "max_consecutive_wins_money": "20.59",
                    "max_consecutive_losses": "2", "max_consecutive_losses_money": "-19.06",
                    "maximal_consecutive_profit": "38.40", "maximal_consecutive_profit_count": "1",
                    "maximal_consecutive_loss": "-19.06", "maximal_consecutive_loss_count": "2",
                    "average_consecutive_wins": "2", "average_consecutive_losses": "1",
                    "initial_deposit": "1000.00", "deposits": "1000.00", "withdrawals": "0.00", "credit": "0.00"})")
                .object();
        // Only the keys listed in this block are compared. Other summary keys the tool emits are
        // not checked here.
        for (auto it = printed.begin(); it != printed.end(); ++it)
            QCOMPARE(summary.value(it.key()).toString(), it.value().toString());
    }
    // Row 1 is a cancelled order (result 0.00): the first balance point is the starting balance.
    const QJsonArray equity = root.value(QStringLiteral("statistics"))
                                  .toObject()
                                  .value(QStringLiteral("equity"))
                                  .toArray();
    // The balance after the cancelled first row equals statisticsStart, so the given balance takes
    // effect from the very first point.
    QCOMPARE(equity.at(0).toArray().at(1).toDouble(), statisticsStart);
}

void TestReport::htmlWithoutClosedTransactions()
{
    // No --json is passed. Refusal must leave stdout empty in the default text mode too.
    const Run r = RunReport({QStringLiteral(TEST_DATA_DIR "/statements/tester-02.htm")});
    QCOMPARE(r.exitCode, 2);
    QVERIFY(r.out.isEmpty());
    // The stderr message must name the missing section, so the user learns why the file was
    // refused.
    QVERIFY2(r.err.contains("Closed Transactions"), r.err.constData());
}

namespace {

// The keys of the one-line object at `key` of the top level, in the order they are written.
QStringList keysInOrder(const QByteArray &json, const QByteArray &key)
{
    // Works on the raw bytes, because QJsonObject sorts its keys and would lose the order the tool
    // wrote them in. It relies on the object sitting on one line, indented two spaces, at the top
    // level. If the key is not found, the result is an empty list, which fails any comparison
    // against a non-empty list.
    const qsizetype line = json.indexOf("\n  \"" + key + "\": {");
    if (line < 0)
        return {};
    // The object's text runs from its opening brace to the end of the same line.
    const qsizetype end = json.indexOf('\n', line + 1);
    const qsizetype open = json.indexOf('{', line);
    const QString text = QString::fromUtf8(json.mid(open, end - open));
    QStringList keys;
    // Only lowercase keys with underscores are collected, each followed by a colon and a space.
    static const QRegularExpression member(QStringLiteral("\"([a-z_]+)\": "));
    for (const QRegularExpressionMatch &m : member.globalMatch(text))
        keys.append(m.captured(1));
    return keys;
}

// A printed figure's first number as the report writes it: "1 111.16 (0.55%)" -> "1111.16".
QString firstNumber(const QString &printed)
{
    // "1 111.16 (0.55%)" becomes "1 111.16" before the parenthesis, then "1111.16" once spaces and
    // percent signs are removed. Reformatting with 2 decimals turns "-1 012" into "-1012.00". Text
    // that does not parse becomes "0.00".
    QString number = printed.section(QLatin1Char('('), 0, 0).trimmed();
    number.remove(QLatin1Char(' ')).remove(QLatin1Char('%'));
    return QString::number(number.toDouble(), 'f', 2);
}

} // namespace

void TestReport::mt5Report_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("format");
    // Five xlsx files and two html files give seven rows.
    for (const char *file : {"report-01.html", "report-02.html", "report-03.xlsx", "report-04.xlsx",
                             "report-05.xlsx", "report-06.xlsx", "report-07.xlsx"})
        QTest::newRow(file) << QString::fromLatin1(file)
                            << (QByteArray(file).endsWith(".html") ? "mt5-html" : "mt5-xlsx");
}

void TestReport::mt5Report()
{
    // The newer terminal's report: its format and account at the top, every section computed,
    // the summary its Results block beside the account's money, in the order written down.
    QFETCH(QString, file);
    QFETCH(QString, format);
    const Run r = RunReport({QStringLiteral("--json"), QStringLiteral("--locale"),
                             QStringLiteral("C"), QStringLiteral(TEST_DATA_DIR "/mt5/") + file});
    QVERIFY2(r.exitCode == 0, r.err.constData());
    // A clean newer-terminal report must produce no warnings on stderr at all.
    QVERIFY2(r.err.isEmpty(), r.err.constData());
    const QJsonObject root = QJsonDocument::fromJson(r.out).object();
    QCOMPARE(root.value(QStringLiteral("format")).toString(), format);
    // The account keys must appear in exactly this written order.
    QCOMPARE(keysInOrder(r.out, "account"),
             (QStringList{"login", "currency", "server", "type", "company"}));

    QFile expectedFile(QStringLiteral(TEST_DATA_DIR "/mt5/expected.json"));
    QVERIFY(expectedFile.open(QIODevice::ReadOnly));
    // The expected values for every report live in one shared file, keyed by the report's file
    // name under "files".
    const QJsonObject expected = QJsonDocument::fromJson(expectedFile.readAll())
                                     .object()
                                     .value(QStringLiteral("files"))
                                     .toObject()
                                     .value(file)
                                     .toObject();
    const QJsonObject printedAccount = expected.value(QStringLiteral("account")).toObject();
    const QJsonObject account = root.value(QStringLiteral("account")).toObject();
    // The expected file stores the login as a JSON number, and the tool prints it as a string, so
    // the login is converted before comparing.
    QCOMPARE(account.value(QStringLiteral("login")).toString(),
             QString::number(printedAccount.value(QStringLiteral("login")).toInteger()));
    // The expected file's key names differ from the tool's in one place: "type" is compared with
    // "trade_mode".
    for (const auto &[key, printedKey] :
         {std::pair{"currency", "currency"}, std::pair{"server", "server"},
          std::pair{"type", "trade_mode"}, std::pair{"company", "company"}})
        QCOMPARE(account.value(QLatin1String(key)).toString(),
                 printedAccount.value(QLatin1String(printedKey)).toString());

    // The summary starts with "terminal" and then follows the report's own Results block, ending
    // with the account's money and drawdown lines.
    QCOMPARE(keysInOrder(r.out, "summary"), (QStringList{"terminal",
                                                         "net_profit",
                                                         "gross_profit",
                                                         "gross_loss",
                                                         "profit_factor",
                                                         "expected_payoff",
                                                         "recovery_factor",
                                                         "sharpe_ratio",
                                                         "balance_drawdown_absolute",
                                                         "balance_drawdown_maximal",
                                                         "balance_drawdown_maximal_percent",
                                                         "balance_drawdown_relative_percent",
                                                         "balance_drawdown_relative",
                                                         "trades",
                                                         "short_trades",
                                                         "short_won_percent",
                                                         "long_trades",
                                                         "long_won_percent",
                                                         "profit_trades",
                                                         "profit_trades_percent",
                                                         "loss_trades",
                                                         "loss_trades_percent",
                                                         "largest_profit_trade",
                                                         "largest_loss_trade",
                                                         "average_profit_trade",
                                                         "average_loss_trade",
                                                         "max_consecutive_wins",
                                                         "max_consecutive_wins_money",
                                                         "max_consecutive_losses",
                                                         "max_consecutive_losses_money",
                                                         "maximal_consecutive_profit",
                                                         "maximal_consecutive_profit_count",
                                                         "maximal_consecutive_loss",
                                                         "maximal_consecutive_loss_count",
                                                         "average_consecutive_wins",
                                                         "average_consecutive_losses",
                                                         "initial_deposit",
                                                         "deposits",
                                                         "withdrawals",
                                                         "credit",
                                                         "balance",
                                                         "equity",
                                                         "account_maximal_drawdown",
                                                         "account_maximal_drawdown_percent",
                                                         "account_relative_drawdown_percent",
                                                         "account_relative_drawdown"}));
    const QJsonObject summary = root.value(QStringLiteral("summary")).toObject();
    QCOMPARE(summary.value(QStringLiteral("terminal")).toString(), QStringLiteral("mt5"));
    // Where the report prints them: its net profit, gross figures (the loss negative) and largest
    // loss, each as printed to 2 decimals, and the balance and equity lines under its tables.
    const QJsonArray results = expected.value(QStringLiteral("results")).toArray();
    if (!results.isEmpty()) {
        // The indexes are positions in the expected file's results array, each compared with the
        // summary key on the same line of this table.
        const std::pair<const char *, int> printedAt[] = {
            {"net_profit", 0}, {"gross_profit", 1}, {"gross_loss", 2}, {"largest_loss_trade", 16}};
        for (const auto &[key, index] : printedAt)
            QCOMPARE(summary.value(QLatin1String(key)).toString(),
                     firstNumber(results.at(index).toString()));
        // The gross loss is printed negative, so this check would catch a loss reported as a
        // positive number.
        QVERIFY(summary.value(QStringLiteral("gross_loss")).toString().startsWith(u'-'));
    }
    const QJsonArray lines = expected.value(QStringLiteral("summary")).toArray();
    if (!lines.isEmpty()) {
        // The first summary line holds the balance and the last holds the equity.
        QCOMPARE(summary.value(QStringLiteral("balance")).toString(),
                 firstNumber(lines.first().toString()));
        QCOMPARE(summary.value(QStringLiteral("equity")).toString(),
                 firstNumber(lines.last().toString()));
    }
    // A section that fails to compute carries an "error" key instead of its figures, so its
    // absence means every section was computed.
    for (const char *section : {"statistics", "pairs", "weekdays", "risk", "outcomes", "streaks"})
        QVERIFY2(!root.value(QLatin1String(section)).toObject().contains(QStringLiteral("error")),
                 section);
}

void TestReport::mt5ReportText()
{
    // The text names the account and lays the summary out as the newer terminal's block.
    const Run r = RunReport({QStringLiteral("--locale"), QStringLiteral("C"),
                             QStringLiteral(TEST_DATA_DIR "/mt5/report-02.html")});
    QVERIFY2(r.exitCode == 0, r.err.constData());
    const QString text = QString::fromUtf8(r.out);
    // Without --lang, the text is in Russian. The whole account line, including its closing
    // newline, must match exactly.
    QVERIFY2(text.contains(QStringLiteral(
                 "Счёт: 1000102 (JPY, Broker MT5 Demo, demo, Hedge), Broker Corporation\n")),
             qPrintable(text));
    QVERIFY(text.contains(QStringLiteral("Чистая прибыль:")));
    QVERIFY(text.contains(QStringLiteral("Общий убыток:")));
    QVERIFY(text.contains(QStringLiteral("-1012.00")));
    QVERIFY(text.contains(QStringLiteral("Коэффициент Шарпа:")));
    // This marker must not appear in the newer terminal's text layout.
    QVERIFY(!text.contains(QStringLiteral("(терминал)")));
}

void TestReport::zipThatIsNoReport_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("message");
    // A failed QVERIFY in a _data function ends the test case, so a missing source file is
    // reported instead of producing empty rows.
    QFile report(QStringLiteral(TEST_DATA_DIR "/mt5/report-07.xlsx"));
    QVERIFY(report.open(QIODevice::ReadOnly));
    const QByteArray xlsx = report.readAll();
    // Cutting the file in half drops the end of the zip archive, where its central directory
    // lives, so the archive can no longer be read.
    QTest::newRow("cut in half") << xlsx.left(xlsx.size() / 2)
                                 << QStringLiteral("файл Excel повреждён");
    // The same archive with its workbook under another name: a zip, but no Excel file.
    QTest::newRow("a zip without a workbook")
        << QByteArray(xlsx).replace("xl/workbook.xml", "xl/workbooX.xml")
        << QStringLiteral("нет книги Excel");
}

void TestReport::zipThatIsNoReport()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    QTemporaryDir dir;
    const Run r = RunReport(
        {QStringLiteral("--json"), WriteTempFile(dir, bytes, QStringLiteral("report.xlsx"))});
    QCOMPARE(r.exitCode, 2);
    QVERIFY(r.out.isEmpty());
    // stderr is decoded with the local 8-bit codec before searching for the Russian message.
    QVERIFY2(QString::fromLocal8Bit(r.err).contains(message), r.err.constData());
}

void TestReport::labelsAreEscaped()
{
    // A ticket with a quote, a backslash and a tab must come back unchanged from the JSON.
    QTemporaryDir dir;
    // The first line is a header. The first data row's ticket holds a quote, a backslash and a
    // tab. The second row has an ordinary ticket, so the file has two trades of +5 and -5.
    const QString path = WriteTempFile(
        dir,
        "h;\n10\"0\\1\t;2010.05.24;10:00:00;BUY;0.1;EURUSD;1.2;0;0;2010.05.24;11:00:00;1.2;0;5;\n"
        "1002;2010.05.24;10:00:00;BUY;0.1;EURUSD;1.2;0;0;2010.05.24;11:00:00;1.2;0;-5;\n",
        QStringLiteral("quoted.csv"));
    const Run r = RunReport(
        {QStringLiteral("--json"), QStringLiteral("--locale"), QStringLiteral("C"), path});
    // Exit 0 means the odd label did not break the import.
    QCOMPARE(r.exitCode, 0);
    QJsonParseError error;
    const QJsonObject root = QJsonDocument::fromJson(r.out, &error).object();
    QCOMPARE(error.error, QJsonParseError::NoError);
    const QJsonArray equity = root.value(QStringLiteral("statistics"))
                                  .toObject()
                                  .value(QStringLiteral("equity"))
                                  .toArray();
    // Starting from 2000, the +5 row gives 2005 and the -5 row brings the balance back to 2000.
    // The label must round-trip through the JSON escaping unchanged.
    QCOMPARE(equity.at(0).toArray(), (QJsonArray{0, 2005.0, QStringLiteral("10\"0\\1\t")}));
    QCOMPARE(equity.at(1).toArray(), (QJsonArray{1, 2000.0, QStringLiteral("1002")}));
}

void TestReport::badInput_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("exitCode");
    const QString fixture = QStringLiteral(TEST_DATA_DIR "/report-basic.csv");
    QTest::newRow("missing file") << QStringList{"/nonexistent/statement.csv"} << 2;
    // An existing file that is not a statement fails the same way as a missing one.
    QTest::newRow("a picture, not a statement")
        << QStringList{QStringLiteral(TEST_DATA_DIR "/../../docs/main-window.png")} << 2;
    QTest::newRow("a folder") << QStringList{QStringLiteral(TEST_DATA_DIR)} << 2;
    // Options without any file are refused.
    QTest::newRow("no file") << QStringList{"--json"} << 2;
    QTest::newRow("unknown option") << QStringList{"--bogus", fixture} << 2;
    // A fractional balance is refused.
    QTest::newRow("bad balance") << QStringList{"--balance", "2000.5", fixture} << 2;
    // An option at the end with no value after it is refused.
    QTest::newRow("missing value") << QStringList{fixture, "--server-offset"} << 2;
    QTest::newRow("unknown locale") << QStringList{"--locale", "xx_NOPE", fixture} << 2;
    QTest::newRow("unknown language") << QStringList{"--lang", "de", fixture} << 2;
    // An empty language name is refused, as is an unknown one such as "de".
    QTest::newRow("empty language") << QStringList{"--lang", "", fixture} << 2;
}

void TestReport::badInput()
{
    QFETCH(QStringList, args);
    QFETCH(int, exitCode);
    // No --locale is passed, so these errors must be detected whatever the machine's locale.
    const Run r = RunReport(args);
    QCOMPARE(r.exitCode, exitCode);
    // Every refusal must write a message to stderr and leave stdout empty.
    QVERIFY(!r.err.isEmpty());
    QVERIFY(r.out.isEmpty());
}

void TestReport::fuzzFindings_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("format");
    // Rows that are not refused must still produce a report, with exit code 0 or 1.
    QTest::addColumn<bool>("refused"); // not a statement: exit status 2 and the reason
    // empty-label.csv is empty-label.bin with its zero bytes made blanks, so that it still
    // reaches the analyses with its empty ticket.
    for (const char *file :
         {"empty.csv", "empty-label.bin", "empty-label.csv", "weekday-scale-overflow.csv"})
        for (const char *format : {"--json", "--locale=C"})
            QTest::addRow("%s %s", file, format)
                << QString::fromLatin1(file) << QString::fromLatin1(format)
                << (file == std::string_view("empty.csv") ||
                    file == std::string_view("empty-label.bin"));
}

void TestReport::fuzzFindings()
{
    // Inputs that once reached undefined behaviour: they must give a normal report, or be
    // refused as no statement at all.
    QFETCH(QString, file);
    QFETCH(QString, format);
    QFETCH(bool, refused);
    // The format value is a single argument, so "--locale=C" is passed in its attached form.
    const Run r = RunReport({format, QStringLiteral(TEST_DATA_DIR "/fuzz/") + file});
    if (refused) {
        QCOMPARE(r.exitCode, 2);
        QVERIFY(r.out.isEmpty());
        // The refusal message is checked as well as the exit code, so the file is refused for the
        // right reason.
        QVERIFY2(QString::fromLocal8Bit(r.err).contains(QStringLiteral("это не выписка")),
                 r.err.constData());
        return;
    }
    // Exit 1 is allowed, as for the bad-cell fixture in goldenOutput, as long as a report is
    // written.
    QVERIFY2(r.exitCode == 0 || r.exitCode == 1, r.err.constData());
    QVERIFY(!r.out.isEmpty());
    // JSON output must also parse. Text output only has to be non-empty.
    if (format == QLatin1String("--json")) {
        QJsonParseError error;
        QJsonDocument::fromJson(r.out, &error);
        QCOMPARE(error.error, QJsonParseError::NoError);
    }
}

// Creates a core application with no GUI, runs every test slot, and returns the result as the exit
// code.
QTEST_GUILESS_MAIN(TestReport)
#include "tst_report.moc"
