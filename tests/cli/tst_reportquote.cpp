// veltrano-report --quote: the section equals the core's drawing field by field, golden output,
// failures inside the section (exit 1) and bad options (exit 2).
#include "formats/statementimport.h"
#include "historyfixture.h"
#include "quotes/quotechart.h"
#include "reportrun.h"
#include "statement/tradereadout.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace historyfixture;

Q_DECLARE_METATYPE(QuoteSettings)

class TestReportQuote : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void sectionEqualsTheDrawing_data();
    void sectionEqualsTheDrawing();
    void goldenOutput_data();
    void goldenOutput();
    void failuresInsideTheSection_data();
    void failuresInsideTheSection();
    void shortFileHasNoVersion();
    void zeroStopAndTargetHaveNoMarks_data();
    void zeroStopAndTargetHaveNoMarks();
    void badOptions_data();
    void badOptions();
    void helpListsTheOptions();

private:
    using Run = ReportRun;
    // Runs the report with m_dir as its working folder, so relative arguments such as "v401" and
    // "report-quote.csv" resolve to the copies made by initTestCase.
    Run run(const QStringList &args) const;
    // Parses stdout as one JSON document. Any parse error, such as text output, returns an empty
    // object, so every later field comparison fails instead of reading garbage. Otherwise it
    // returns the "quote" member, which is empty if absent.
    QJsonObject quoteOf(const Run &r) const;
    // True only when exit code 1 is explained by the returns section alone. Every other test
    // demands this before it looks at the quote section.
    static bool onlyReturnsFailed(const Run &r);

    QTemporaryDir m_dir; // the working folder: the statement and two history folders
};

namespace {

// Builds the shape the report writes for "open", "close", "sl" and "tp": one [msecs, value, colour
// name] triple per point, in vector order. QJsonArray equality then compares the arrays element by
// element.
QJsonArray pointsJson(const std::vector<QuotePoint> &points)
{
    QJsonArray array;
    for (const QuotePoint &p : points)
        array.append(QJsonArray{p.msecs, p.value, ColourName(p.colour)});
    return array;
}

} // namespace

// Lays out the working folder. It holds the same EURUSD H4 history in a v401 and a v400 folder,
// the statement, a generated 60-minute file and a 147-byte file of zero bytes under the 1440 name.
// The rows below reach these files through --history and --timeframe.
void TestReportQuote::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // mkpath also returns true when the folder already exists, so only a real failure stops the
    // setup.
    QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("v401")) &&
            QDir(m_dir.path()).mkpath(QStringLiteral("v400")));
    QVERIFY(QFile::copy(QStringLiteral(TEST_DATA_DIR "/EURUSD240-v401.hst"),
                        m_dir.filePath(QStringLiteral("v401/EURUSD240.hst"))));
    QVERIFY(QFile::copy(QStringLiteral(TEST_DATA_DIR "/EURUSD240-v400.hst"),
                        m_dir.filePath(QStringLiteral("v400/EURUSD240.hst"))));
    QVERIFY(QFile::copy(QStringLiteral(TEST_DATA_DIR "/report-quote.csv"),
                        m_dir.filePath(QStringLiteral("report-quote.csv"))));
    // The generated file carries 500 as its version. The "unknown version" row runs without
    // --timeframe, finds this file and expects "500" in its message.
    QVERIFY(WriteFile(m_dir.filePath(QStringLiteral("v401/EURUSD60.hst")),
                      historyBytes(500, risingBars(utc(2012, 3, 14), 10, 60))));
    // shortFileHasNoVersion reads this file through "--timeframe D1" and expects a null version
    // and no candles.
    QVERIFY(
        WriteFile(m_dir.filePath(QStringLiteral("v401/EURUSD1440.hst")), QByteArray(147, '\0')));
}

TestReportQuote::Run TestReportQuote::run(const QStringList &args) const
{
    return RunReport(args, m_dir.path());
}

QJsonObject TestReportQuote::quoteOf(const Run &r) const
{
    QJsonParseError error;
    const QJsonObject root = QJsonDocument::fromJson(r.out, &error).object();
    // A failed parse leaves root empty anyway. Returning early makes the empty result explicit for
    // text output.
    if (error.error != QJsonParseError::NoError)
        return {};
    return root.value(QStringLiteral("quote")).toObject();
}

bool TestReportQuote::onlyReturnsFailed(const Run &r)
{
    // The statement keeps a trade opened at 25:00:00 for the drawn row's own failure. The
    // returns section reads every trade's times and reports that cell, so a run whose quote
    // section succeeds still exits 1, for that section alone.
    if (r.exitCode != 1)
        return false;
    // Text output does not parse, so root is empty and the text branch below decides.
    const QJsonObject root = QJsonDocument::fromJson(r.out).object();
    if (root.isEmpty()) // text: one error, under "Доходность"
        return r.out.count(QStringLiteral("ошибка:").toUtf8()) == 1 &&
               r.out.contains(
                   QStringLiteral("Доходность\n  ошибка: Строка 3, столбец OpenTime").toUtf8());
    // For each JSON section, "has an error" must equal "is the returns section". The != flags both
    // an error in any other section and a returns section without one.
    for (auto it = root.begin(); it != root.end(); ++it)
        if (it.value().toObject().contains(QStringLiteral("error")) !=
            (it.key() == QLatin1String("returns")))
            return false;
    // The returns error must name the OpenTime column of the 25:00:00 trade, not some other cell.
    return root.value(QStringLiteral("returns"))
               .toObject()
               .value(QStringLiteral("error"))
               .toObject()
               .value(QStringLiteral("column"))
               .toString() == QLatin1String("OpenTime");
}

// Each row gives the ticket for the CLI and the statement row that SelectTrade must pick for that
// ticket. It also gives the settings the core must receive to draw the same chart.
void TestReportQuote::sectionEqualsTheDrawing_data()
{
    QTest::addColumn<QString>("ticket");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QuoteSettings>("settings");
    // Timeframe 5 with the text "Н4" is what both spellings of the option must turn into. The
    // second row passes the timeframe with a Cyrillic letter and reads the version 400 file.
    QuoteSettings h4;
    h4.timeframe = 5;
    h4.timeframeText = QStringLiteral("Н4");
    QTest::newRow("first row of a ticket, Latin H4")
        << "3001" << 1 << "v401" << QStringList{"--timeframe", "H4"} << h4;
    QTest::newRow("same from the 400 file")
        << "3001" << 1 << "v400" << QStringList{"--timeframe", "Н4"} << h4;
    QuoteSettings shifted = h4;
    // barLimit and gmtShift are kept as strings, exactly as typed after --bars and --gmt-shift.
    shifted.barLimit = QStringLiteral("0");
    shifted.gmtShift = QStringLiteral("-5");
    QTest::newRow("bars and shift")
        << "3002" << 2 << "v401"
        << QStringList{"--timeframe", "H4", "--bars", "0", "--gmt-shift", "-5"} << shifted;
    // Ticket 3005 is the statement row with zero stop loss and take profit, so empty levels are
    // also compared field by field.
    QTest::newRow("stop loss and take profit of 0")
        << "3005" << 6 << "v401" << QStringList{"--timeframe", "H4"} << h4;
}

// Runs the CLI, then draws the same trade through ImportStatement, SelectTrade and DrawTrade in
// this process. It then compares each of the quote section's fields against that drawing.
void TestReportQuote::sectionEqualsTheDrawing()
{
    QFETCH(QString, ticket);
    QFETCH(int, row);
    QFETCH(QString, folder);
    QFETCH(QStringList, options);
    QFETCH(QuoteSettings, settings);
    const Run r =
        run(QStringList{"--json", "--locale", "C", "--quote", ticket, "--history", folder} +
            options + QStringList{"report-quote.csv"});
    // r.err is printed on failure, so an unexpected exit code shows the CLI's own message.
    QVERIFY2(onlyReturnsFailed(r), r.err.constData());
    const QJsonObject quote = quoteOf(r);

    const ImportResult imported =
        ImportStatement(m_dir.filePath(QStringLiteral("report-quote.csv")));
    QVERIFY(imported.table);
    // The core runs in the test's own working folder, so the history folder must be made absolute
    // here.
    settings.historyFolder = m_dir.filePath(folder); // the report ran in m_dir
    const QuoteChart expected = DrawTrade(SelectTrade(*imported.table, row), settings);
    QVERIFY(!expected.error);
    // More than five candles keeps the candle comparison from passing vacuously on an empty or
    // tiny chart.
    QVERIFY(expected.candles.size() > 5);

    // The nine keys are title, file, version, open_shape, candles, open, close, sl and tp. An
    // extra or missing key fails here even if the compared ones match.
    QCOMPARE(quote.keys().size(), 9);
    QCOMPARE(quote.value(QStringLiteral("title")).toString(), expected.title);
    // The file is reported as the history folder exactly as given, plus the native separator and
    // the symbol-timeframe name.
    QCOMPARE(quote.value(QStringLiteral("file")).toString(),
             folder + QDir::separator() + QStringLiteral("EURUSD240.hst"));
    // Both history files here have a version, so dereferencing the drawing's version is expected
    // to be valid.
    QCOMPARE(quote.value(QStringLiteral("version")).toInt(), *expected.version);
    QCOMPARE(quote.value(QStringLiteral("open_shape")).toString(),
             expected.openShape == OpenShape::Up ? QStringLiteral("up") : QStringLiteral("down"));
    QJsonArray candles;
    for (const QuoteCandle &c : expected.candles)
        candles.append(QJsonArray{c.msecs, c.open, c.high, c.low, c.close, ColourName(c.colour)});
    QCOMPARE(quote.value(QStringLiteral("candles")).toArray(), candles);
    QCOMPARE(quote.value(QStringLiteral("open")).toArray(), pointsJson(expected.open));
    QCOMPARE(quote.value(QStringLiteral("close")).toArray(), pointsJson(expected.close));
    QCOMPARE(quote.value(QStringLiteral("sl")).toArray(), pointsJson(expected.stopLoss));
    QCOMPARE(quote.value(QStringLiteral("tp")).toArray(), pointsJson(expected.takeProfit));
    // Times are JSON integers.
    QVERIFY(r.out.contains("[" + QByteArray::number(expected.candles.front().msecs) + ", "));
}

// Both rows run the same ticket and options; only --json differs, and each has its own expected
// file.
void TestReportQuote::goldenOutput_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("expected");
    QTest::newRow("json") << QStringList{"--json"} << "report-quote.expected.json.part";
    QTest::newRow("text") << QStringList{} << "report-quote.expected.txt.part";
}

// "--bars 3" keeps the golden section short while still drawing candles and marks.
void TestReportQuote::goldenOutput()
{
    QFETCH(QStringList, options);
    QFETCH(QString, expected);
    const Run r =
        run(options + QStringList{"--locale", "C", "--quote", "3001", "--history", "v401",
                                  "--timeframe", "H4", "--bars", "3", "report-quote.csv"});
    QVERIFY(onlyReturnsFailed(r));
    // Only the quote section: the sections before it have golden files of their own.
    QByteArray section;
    if (options.contains(QStringLiteral("--json"))) {
        // In JSON the quote section is one line. Worked example: with from at 10 and the next
        // newline at 50, mid(11, 40) takes bytes 11 to 50, the line with its trailing newline.
        const qsizetype from = r.out.indexOf("\n  \"quote\": ");
        QVERIFY(from >= 0);
        section = r.out.mid(from + 1, r.out.indexOf('\n', from + 1) - from);
    } else {
        // In text the section runs from its heading to the end of the output, so the comparison
        // also requires it to be the last section.
        const qsizetype from = r.out.indexOf(QStringLiteral("На графике\n").toUtf8());
        QVERIFY(from >= 0);
        section = r.out.mid(from);
    }
    QFile file(QStringLiteral(TEST_DATA_DIR "/") + expected);
    // With VELTRANO_REGENERATE set, the captured section overwrites the expected file in
    // TEST_DATA_DIR and the row is skipped instead of compared.
    if (qEnvironmentVariableIsSet("VELTRANO_REGENERATE")) {
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(section);
        QSKIP("expected output regenerated");
    }
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
    // Comparing as QString makes QCOMPARE print both texts readably on a mismatch.
    QCOMPARE(QString::fromUtf8(section), QString::fromUtf8(file.readAll()));
}

// Row -1 marks a failure that belongs to no statement row. Those rows name the column "history"
// and carry the file path as their text.
void TestReportQuote::failuresInsideTheSection_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message"); // a part of it
    const QString sep = QDir::separator();
    // Ticket 3004 needs GBPUSD240.hst, which initTestCase never creates, so opening it fails.
    QTest::newRow("no history file")
        << QStringList{"--quote", "3004", "--history", "v401", "--timeframe", "H4"} << -1
        << "history"
        << "v401" + sep + "GBPUSD240.hst"
        << "Не могу открыть файл";
    // Without --timeframe the report reads EURUSD60.hst, the generated file whose version 500 the
    // message must contain.
    QTest::newRow("unknown version")
        << QStringList{"--quote", "3001", "--history", "v401"} << -1 << "history"
        << "v401" + sep + "EURUSD60.hst"
        << "500";
    // Ticket 3003 is statement row 3 with an open time of 25:00:00, so the drawn row's own cell is
    // the error.
    QTest::newRow("bad cell of the drawn row")
        << QStringList{"--quote", "3003", "--history", "v401"} << 3 << "OpenTime"
        << "25:00:00"
        << "Строка 3, столбец OpenTime";
}

// A failure inside the quote section exits 1 and becomes that section's "error" object, not a
// stderr-only failure.
void TestReportQuote::failuresInsideTheSection()
{
    QFETCH(QStringList, args);
    QFETCH(int, row);
    QFETCH(QString, column);
    QFETCH(QString, text);
    QFETCH(QString, message);
    const Run r =
        run(QStringList{"--json", "--locale", "C"} + args + QStringList{"report-quote.csv"});
    // Exit code 1 is required whatever the returns section does.
    QCOMPARE(r.exitCode, 1);
    const QJsonObject error = quoteOf(r).value(QStringLiteral("error")).toObject();
    QCOMPARE(error.value(QStringLiteral("row")).toInt(), row);
    QCOMPARE(error.value(QStringLiteral("column")).toString(), column);
    QCOMPARE(error.value(QStringLiteral("text")).toString(), text);
    QVERIFY2(error.value(QStringLiteral("message")).toString().contains(message),
             qPrintable(error.value(QStringLiteral("message")).toString()));
    // The other sections are still there.
    QVERIFY(QJsonDocument::fromJson(r.out).object().contains(QStringLiteral("outcomes")));
}

// D1 reads the 147-byte file of zero bytes. The title is still built, but the version is null and
// the candle array is empty.
void TestReportQuote::shortFileHasNoVersion()
{
    const Run r = run({"--json", "--quote", "3001", "--history", "v401", "--timeframe", "D1",
                       "report-quote.csv"});
    QVERIFY(onlyReturnsFailed(r));
    const QJsonObject quote = quoteOf(r);
    QVERIFY(quote.value(QStringLiteral("version")).isNull());
    QCOMPARE(quote.value(QStringLiteral("title")).toString(), QStringLiteral("EURUSD D1"));
    QCOMPARE(quote.value(QStringLiteral("candles")).toArray(), QJsonArray());
    // The raw bytes are checked too, so the null is written literally in the output's own
    // formatting.
    QVERIFY(r.out.contains("\"version\": null"));
}

// Ticket 3005 has zero stop loss and take profit; 3002 has both set and is the contrasting case.
void TestReportQuote::zeroStopAndTargetHaveNoMarks_data()
{
    QTest::addColumn<QString>("ticket");
    QTest::addColumn<bool>("levels");
    QTest::newRow("0.00000 and 0: none") << "3005" << false;
    QTest::newRow("both set") << "3002" << true;
}

void TestReportQuote::zeroStopAndTargetHaveNoMarks()
{
    // A stop loss or take profit of 0 is none: "sl" and "tp" hold only the black fillers of the
    // bars before the open, no point at price 0; the text says "нет".
    QFETCH(QString, ticket);
    QFETCH(bool, levels);
    const Run json = run({"--json", "--locale", "C", "--quote", ticket, "--history", "v401",
                          "--timeframe", "H4", "report-quote.csv"});
    QVERIFY(onlyReturnsFailed(json));
    const QJsonObject quote = quoteOf(json);
    const QJsonArray open = quote.value(QStringLiteral("open")).toArray();
    QVERIFY(open.size() > 1);
    // "open" holds fillers followed by exactly one open mark. Seven points mean six fillers, which
    // sl and tp must repeat.
    const int fillers = int(open.size()) - 1; // then the open mark
    QCOMPARE(open.last().toArray().at(2).toString(), QStringLiteral("#ffff00"));
    for (const char *key : {"sl", "tp"}) {
        const QJsonArray points = quote.value(QLatin1String(key)).toArray();
        // Each of sl and tp holds the same fillers, plus one level point only when that level is
        // set.
        QCOMPARE(points.size(), fillers + (levels ? 1 : 0));
        for (int i = 0; i < fillers; ++i) {
            QCOMPARE(points.at(i).toArray().at(2).toString(), QStringLiteral("#000000"));
            // Fillers sit at a real price above 1, never at 0, so a zero level cannot hide among
            // them.
            QVERIFY(points.at(i).toArray().at(1).toDouble() > 1);
        }
        if (levels)
            QVERIFY(points.last().toArray().at(1).toDouble() > 1);
    }
    // The same run as text must print "нет" for both levels exactly when they are zero.
    const Run text = run({"--locale", "C", "--quote", ticket, "--history", "v401", "--timeframe",
                          "H4", "report-quote.csv"});
    QVERIFY(onlyReturnsFailed(text));
    QCOMPARE(text.out.contains("; стоп нет; тейк нет\n"), !levels);
}

// Each row must be rejected as a usage error before any report is written.
void TestReportQuote::badOptions_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::newRow("no such ticket") << QStringList{"--quote", "9999", "--history", "v401"};
    // "300" is the start of several tickets; only a whole-ticket match may select a trade.
    QTest::newRow("ticket matched by its start only")
        << QStringList{"--quote", "300", "--history", "v401"};
    QTest::newRow("empty ticket") << QStringList{"--quote", "", "--history", "v401"};
    QTest::newRow("no history folder") << QStringList{"--quote", "3001"};
    QTest::newRow("unknown timeframe")
        << QStringList{"--quote", "3001", "--history", "v401", "--timeframe", "H2"};
    // Timeframe names are case-sensitive, so "h1" is refused like an unknown name.
    QTest::newRow("lower-case timeframe")
        << QStringList{"--quote", "3001", "--history", "v401", "--timeframe", "h1"};
    QTest::newRow("bars not whole")
        << QStringList{"--quote", "3001", "--history", "v401", "--bars", "2.5"};
    // A value beyond the integer range must be refused rather than wrap around.
    QTest::newRow("bars too large")
        << QStringList{"--quote", "3001", "--history", "v401", "--bars", "99999999999"};
    QTest::newRow("shift not a number")
        << QStringList{"--quote", "3001", "--history", "v401", "--gmt-shift", "x"};
    // --history is only meaningful with --quote, so it alone is an error.
    QTest::newRow("history without quote") << QStringList{"--history", "v401"};
}

void TestReportQuote::badOptions()
{
    QFETCH(QStringList, args);
    // The statement file is always given, so only the options cause the rejection.
    const Run r = run(QStringList{"--json"} + args + QStringList{"report-quote.csv"});
    QCOMPARE(r.exitCode, 2);
    QVERIFY(!r.err.isEmpty());
    // A usage error writes its message to stderr and leaves stdout empty, even with --json.
    QVERIFY(r.out.isEmpty());
}

// --help exits 0 and shows each quote option with its placeholder.
void TestReportQuote::helpListsTheOptions()
{
    const Run r = run({"--help"});
    QCOMPARE(r.exitCode, 0);
    for (const char *option : {"--quote <TICKET>", "--history <DIR>", "--timeframe <TF>",
                               "--bars <N>", "--gmt-shift <N>"})
        QVERIFY2(r.out.contains(option), option);
}

QTEST_GUILESS_MAIN(TestReportQuote)
#include "tst_reportquote.moc"
