// veltrano-report --batch: a folder of statements and other files as lines in path order, the
// same figures as the single report, the same output on any number of threads, the queries of
// docs/batch.md. Run with VELTRANO_REGENERATE=1 to rewrite the expected line file on purpose.
#include "reportrun.h"
#include "tempfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <optional>

// Each test runs the report program as a separate process through RunReport and reads its exit
// code, standard output and standard error. Paths are mostly given relative to a working folder.
class TestBatchReport : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void folderOfFiles();
    void linesMatchTheSingleReport_data();
    void linesMatchTheSingleReport();
    void sameOutputOnAnyNumberOfThreads_data();
    void sameOutputOnAnyNumberOfThreads();
    void lineShape();
    void namedFilesAndOverlaps();
    void exitStatus_data();
    void exitStatus();
    void badOptions_data();
    void badOptions();
    void documentedQuery();
    void tradeHistoryReports();
    void cleanupTestCase();

private:
    using Run = ReportRun;
    /// The lines of a batch written to standard output, parsed (a line that is no JSON object
    /// fails the test).
    static QList<QJsonObject> linesOf(const QByteArray &out);

    // One temporary folder shared by every test: initTestCase fills its accounts/ subfolder, and
    // the folder is deleted with its contents when the test object is destroyed.
    QTemporaryDir m_dir;
    /// The folder has a file and a subfolder this user can't read.
    bool m_unreadable = false;
};

namespace {

// A file that can't be read aborts the whole test run through qFatal, not only the current test.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(path));
    return file.readAll();
}

// TEST_DATA_DIR is a string literal, so the "/" is joined to it at compile time.
QByteArray testData(const char *name)
{
    return readAll(QStringLiteral(TEST_DATA_DIR "/") + QLatin1String(name));
}

// Bytes that are no statement in any format. Written as c-picture.png, they must be skipped in a
// folder and reported as an error when named directly.
const QByteArray kPicture =
    QByteArray::fromHex("89504e470d0a1a0a0000000d4948445200000010000000100806000000"
                        "1ff3ff613b");

} // namespace

// Output must end in a newline. Every line must then parse as one JSON object; a blank line in
// between fails as well.
QList<QJsonObject> TestBatchReport::linesOf(const QByteArray &out)
{
    QList<QJsonObject> lines;
    if (out.isEmpty())
        return lines;
    // With no newline at the end the last line could be a record cut short, so the run is aborted.
    if (!out.endsWith('\n'))
        qFatal("the last line has no newline");
    // chopped(1) drops the final newline before splitting, so "a\nb\n" gives two lines and no
    // empty third one.
    for (const QByteArray &line : out.chopped(1).split('\n')) {
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(line, &error);
        if (error.error != QJsonParseError::NoError || !document.isObject())
            qFatal("not a JSON object: %s", line.constData());
        lines.append(document.object());
    }
    return lines;
}

// File names start with letters a..i so that the expected path order in folderOfFiles can be read
// off the names.
void TestBatchReport::initTestCase()
{
    // accounts/ holds statements of both formats, in a subfolder too, and files that are none.
    QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("accounts/sub/deeper")));
    const auto write = [this](const QByteArray &bytes, const char *name) {
        return WriteTempFile(m_dir, bytes, QStringLiteral("accounts/") + QLatin1String(name));
    };
    write(testData("report-basic.csv"), "a-basic.csv");
    write(testData("statements/statement-01.htm"), "b-statement-01.htm");
    write(kPicture, "c-picture.png");
    write(QByteArray(), "d-empty.csv");
    write(testData("report-error.csv"), "e-bad-cell.csv");
    write(testData("statements/tester-02.htm"), "f-tester.htm");
    // The same content as a-basic.csv under a name starting with a dot. It must be left out, not
    // counted as skipped.
    write(testData("report-basic.csv"), ".hidden.csv");
    write(testData("report-returns.csv"), "sub/deeper/i-returns.csv");
    write(testData("statements/statement-05.htm"), "sub/h-statement-05.htm");
    // Permissions don't stop root from reading.
    m_unreadable = ::geteuid() != 0;
    if (m_unreadable) {
        const QString path = write(testData("report-basic.csv"), "g-unreadable.csv");
        // No permission bits at all, so opening the file for reading fails.
        QVERIFY(QFile::setPermissions(path, QFileDevice::Permissions()));
        QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("accounts/locked")));
        write(testData("report-basic.csv"), "locked/a.csv");
        // The folder's permissions are removed only after a.csv has been written into it. In the
        // other order the write would fail.
        QVERIFY(QFile::setPermissions(m_dir.filePath(QStringLiteral("accounts/locked")),
                                      QFileDevice::Permissions()));
    }
}

// Only the locked folder needs its rights back, because deleting the unreadable file depends on
// its folder's permissions, not its own.
void TestBatchReport::cleanupTestCase()
{
    // The temporary folder is removed with everything in it.
    QFile::setPermissions(m_dir.filePath(QStringLiteral("accounts/locked")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

// "-" sends the batch lines to standard output. A relative "accounts" is resolved against the
// shared folder, which is the working folder here.
void TestBatchReport::folderOfFiles()
{
    const Run r =
        RunReport({QStringLiteral("--batch"), QStringLiteral("-"), QStringLiteral("--locale"),
                   QStringLiteral("C"), QStringLiteral("accounts")},
                  m_dir.path());
    // A line per statement and per statement that can't be read, in path order; the picture,
    // the empty file and the tester's report are skipped, the hidden file left out.
    QStringList expected{"accounts/a-basic.csv", "accounts/b-statement-01.htm",
                         "accounts/e-bad-cell.csv"};
    // Plain string order over the whole path puts "accounts/locked" before "accounts/sub", and
    // "sub/deeper/i-returns.csv" before "sub/h-statement-05.htm" because "d" sorts before "h".
    if (m_unreadable)
        expected << "accounts/g-unreadable.csv"
                 << "accounts/locked";
    expected << "accounts/sub/deeper/i-returns.csv"
             << "accounts/sub/h-statement-05.htm";
    const QList<QJsonObject> lines = linesOf(r.out);
    QStringList files;
    for (const QJsonObject &line : lines)
        files << line.value(QStringLiteral("file")).toString();
    QCOMPARE(files, expected);
    // Exit code 1 because at least one line is an error line.
    QCOMPARE(r.exitCode, 1);

    QStringList errors;
    for (const QJsonObject &line : lines) {
        const QString file = line.value(QStringLiteral("file")).toString();
        if (!line.contains(QStringLiteral("error"))) {
            const bool html = file.endsWith(QLatin1String(".htm"));
            QCOMPARE(line.value(QStringLiteral("format")).toString(),
                     html ? QStringLiteral("html") : QStringLiteral("semicolon"));
            continue;
        }
        // An error line holds the file and the message, nothing else.
        QCOMPARE(line.keys(), (QStringList{"error", "file"}));
        errors << file;
    }
    QStringList expectedErrors{"accounts/e-bad-cell.csv"};
    if (m_unreadable)
        expectedErrors << "accounts/g-unreadable.csv"
                       << "accounts/locked";
    QCOMPARE(errors, expectedErrors);
    // Index 2 is e-bad-cell.csv in the expected order. It comes before the two unreadable entries,
    // so the index holds with or without them.
    QCOMPARE(lines.at(2).value(QStringLiteral("error")).toString(),
             QStringLiteral("statistics: Строка 2, столбец Profit: «abc» — не число"));
    if (m_unreadable) {
        QVERIFY(!lines.at(3).value(QStringLiteral("error")).toString().isEmpty());
        QVERIFY(!lines.at(4).value(QStringLiteral("error")).toString().isEmpty());
    }
    // 4 read are a-basic, b-statement-01, i-returns and h-statement-05. Not read is e-bad-cell,
    // plus g-unreadable and locked for non-root users. The 3 skipped are the picture, the empty
    // file and the tester's report; the hidden file is not counted at all.
    const QByteArray counts =
        QByteArray("4 read, ") + (m_unreadable ? "3" : "1") + " not read, 3 skipped (no statement)";
    QVERIFY2(r.err.contains(counts), r.err.constData());
}

void TestBatchReport::linesMatchTheSingleReport_data()
{
    QTest::addColumn<QStringList>("options");
    // Each row's options go to the batch run and to every single run it is compared with, so both
    // see the same locale, balance, offset and limits.
    QTest::newRow("defaults") << QStringList{"--locale", "C"};
    QTest::newRow("comma and a balance") << QStringList{"--locale", "ru_RU", "--balance", "1000"};
    QTest::newRow("server offset and limits") << QStringList{
        "--locale", "C", "--server-offset", "3", "--daily-limit", "0.5", "--max-limit", "2"};
}

// Every batch line is checked against a --json run of the program on that one file with the same
// options.
void TestBatchReport::linesMatchTheSingleReport()
{
    QFETCH(QStringList, options);
    const Run r =
        RunReport(QStringList{"--batch", "-"} + options + QStringList{"accounts"}, m_dir.path());
    QCOMPARE(r.exitCode, 1);
    const QList<QJsonObject> lines = linesOf(r.out);
    QVERIFY(lines.size() >= 5);
    int statements = 0;
    for (const QJsonObject &line : lines) {
        const QString file = line.value(QStringLiteral("file")).toString();
        // The unreadable entries are left out of this comparison.
        if (m_unreadable && (file.endsWith(QLatin1String("g-unreadable.csv")) ||
                             file.endsWith(QLatin1String("locked"))))
            continue;
        const Run single =
            RunReport(QStringList{"--json"} + options + QStringList{file}, m_dir.path());
        const QJsonObject report = QJsonDocument::fromJson(single.out).object();
        QVERIFY2(!report.isEmpty(), qPrintable(file));
        // A batch error line holds "statistics: " followed by the message the single report gives
        // under statistics.error.
        if (line.contains(QStringLiteral("error"))) {
            // The first section of the line that failed, as the report names it.
            QCOMPARE(single.exitCode, 1);
            const QString message = report.value(QStringLiteral("statistics"))
                                        .toObject()
                                        .value(QStringLiteral("error"))
                                        .toObject()
                                        .value(QStringLiteral("message"))
                                        .toString();
            QCOMPARE(line.value(QStringLiteral("error")).toString(),
                     QStringLiteral("statistics: ") + message);
            continue;
        }
        ++statements;
        QCOMPARE(single.exitCode, 0);
        QCOMPARE(line.value(QStringLiteral("rows")), report.value(QStringLiteral("rows")));
        QCOMPARE(line.value(QStringLiteral("summary")), report.value(QStringLiteral("summary")));
        const QJsonObject statistics = report.value(QStringLiteral("statistics")).toObject();
        // The batch line keeps only the winning, losing and net parts of the single report's
        // statistics.
        QCOMPARE(line.value(QStringLiteral("statistics")).toObject(),
                 (QJsonObject{{"winning", statistics.value(QStringLiteral("winning"))},
                              {"losing", statistics.value(QStringLiteral("losing"))},
                              {"net", statistics.value(QStringLiteral("net"))}}));
        const QJsonObject returns = report.value(QStringLiteral("returns")).toObject();
        // Of the single report's returns, only gain_percent and monthly appear in the batch line.
        QCOMPARE(line.value(QStringLiteral("returns")).toObject(),
                 (QJsonObject{{"gain_percent", returns.value(QStringLiteral("gain_percent"))},
                              {"monthly", returns.value(QStringLiteral("monthly"))}}));
    }
    // 4 matches the "4 read" count that folderOfFiles checks.
    QCOMPARE(statements, 4);
}

void TestBatchReport::sameOutputOnAnyNumberOfThreads_data()
{
    QTest::addColumn<QStringList>("threads");
    QTest::newRow("2") << QStringList{"--threads", "2"};
    QTest::newRow("3") << QStringList{"--threads", "3"};
    QTest::newRow("16, more than the files") << QStringList{"--threads", "16"};
    QTest::newRow("one per core") << QStringList();
}

// The run with one thread is the reference, and every other thread count must write the same
// bytes. Writing to a file instead of "-" also checks that standard output stays empty.
void TestBatchReport::sameOutputOnAnyNumberOfThreads()
{
    QFETCH(QStringList, threads);
    // The real statements (of which two files are not statements but hold a ';') besides the
    // mixed folder: files of very different sizes finish out of order.
    const QStringList paths{"accounts", QStringLiteral(TEST_DATA_DIR "/statements")};
    const QString one = m_dir.filePath(QStringLiteral("one-thread.jsonl"));
    const QString many = m_dir.filePath(QStringLiteral("many-threads.jsonl"));
    const Run first = RunReport(
        QStringList{"--batch", one, "--threads", "1", "--locale", "C"} + paths, m_dir.path());
    const Run second =
        RunReport(QStringList{"--batch", many, "--locale", "C"} + threads + paths, m_dir.path());
    QCOMPARE(first.exitCode, 1);
    QCOMPARE(second.exitCode, 1);
    QVERIFY(first.out.isEmpty());
    const QByteArray expected = readAll(one);
    // At least 16 lines make sure enough files are in play for workers to finish out of order.
    QVERIFY(linesOf(expected).size() >= 16);
    QCOMPARE(readAll(many), expected);
    // The closing counts on standard error must match as well, not only the lines.
    QCOMPARE(second.err, first.err);
}

// The expected file holds the exact text of three lines. The comparison is made as QString, so a
// failure prints both texts.
void TestBatchReport::lineShape()
{
    // Every key of a statement's line and of an error line in its order, as docs/batch.md
    // shows them.
    const QString dataDir = QStringLiteral(TEST_DATA_DIR);
    const Run r = RunReport({"--batch", "-", "--locale", "C", "report-basic.csv",
                             "report-error.csv", "statements/statement-01.htm"},
                            dataDir);
    QCOMPARE(r.exitCode, 1);
    QFile file(dataDir + QStringLiteral("/report-batch.expected.jsonl"));
    // With the variable set, the expected file is rewritten from this run and the test is skipped
    // instead of passed, so the rewrite can't pass as a check.
    if (qEnvironmentVariableIsSet("VELTRANO_REGENERATE")) {
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(r.out);
        QSKIP("expected output regenerated");
    }
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
    QCOMPARE(QString::fromUtf8(r.out), QString::fromUtf8(file.readAll()));
}

// Runs twice. The second pass finds in/out.jsonl left by the first inside the folder it searches,
// so the output file must neither show up as an input nor gain lines from the earlier run.
void TestBatchReport::namedFilesAndOverlaps()
{
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("in")));
    const QString statement = WriteTempFile(dir, testData("report-basic.csv"), "in/a.csv");
    const QString picture = WriteTempFile(dir, kPicture, "picture.png");
    const QString out = dir.filePath(QStringLiteral("in/out.jsonl"));
    // A picture named on the command line was meant to be a statement: an error line, as a
    // missing file is. The statement named besides its folder has one line; the output, written
    // into the folder searched, is never read.
    const QStringList args{"--batch", out,        "--locale", "C",          "in",
                           statement, "in/a.csv", picture,    "missing.csv"};
    for (int pass = 0; pass < 2; ++pass) {
        const Run r = RunReport(args, dir.path());
        QCOMPARE(r.exitCode, 1);
        const QList<QJsonObject> lines = linesOf(readAll(out));
        QStringList files;
        for (const QJsonObject &line : lines)
            files << line.value(QStringLiteral("file")).toString();
        // Of the statement's paths the first in path order is kept: the full one ("/" sorts
        // before letters).
        const QStringList expected{statement, picture, "missing.csv"};
        // The statement reached three ways (folder, absolute path, relative path) appears once,
        // followed by the picture and the missing file in their command-line positions.
        QCOMPARE(files, expected);
        for (const QJsonObject &line : lines) {
            const QString file = line.value(QStringLiteral("file")).toString();
            QCOMPARE(line.contains(QStringLiteral("error")),
                     file == picture || file == QLatin1String("missing.csv"));
        }
        // The picture's error line is found by its position in `expected`, the same order checked
        // just above.
        const QString pictureError =
            lines.at(int(expected.indexOf(picture))).value(QStringLiteral("error")).toString();
        QVERIFY2(pictureError.startsWith(QStringLiteral("это не выписка")),
                 qPrintable(pictureError));
    }
}

void TestBatchReport::exitStatus_data()
{
    // Each row gives the bytes of the files to put into an empty folder, the expected exit code
    // and the number of lines written.
    QTest::addColumn<QList<QByteArray>>("files");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<int>("lines");
    QTest::newRow("statements only")
        << QList<QByteArray>{testData("report-basic.csv"), testData("statements/statement-03.htm")}
        << 0 << 2;
    QTest::newRow("skipped files besides")
        << QList<QByteArray>{testData("report-basic.csv"), kPicture, QByteArray("\n\n")} << 0 << 1;
    // A folder with nothing to report still exits 0 and writes no output at all, which takes the
    // empty-output path of linesOf.
    QTest::newRow("nothing but skipped files") << QList<QByteArray>{kPicture} << 0 << 0;
    QTest::newRow("a bad cell") << QList<QByteArray>{testData("report-basic.csv"),
                                                     testData("report-error.csv")}
                                << 1 << 2;
}

void TestBatchReport::exitStatus()
{
    QFETCH(QList<QByteArray>, files);
    QFETCH(int, exitCode);
    QFETCH(int, lines);
    QTemporaryDir dir;
    for (const QByteArray &bytes : files)
        WriteTempFile(dir, bytes);
    // No working folder is given; dir.path() is absolute.
    const Run r = RunReport({"--batch", "-", dir.path()});
    QCOMPARE(r.exitCode, exitCode);
    QCOMPARE(linesOf(r.out).size(), lines);
}

// Every row is a usage error. Each row names out.jsonl except the one with no --batch and the one
// whose output folder does not exist.
void TestBatchReport::badOptions_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::newRow("no path") << QStringList{"--batch", "out.jsonl"};
    QTest::newRow("with --json") << QStringList{"--batch", "out.jsonl", "--json", "accounts"};
    QTest::newRow("with --quote") << QStringList{"--batch",   "out.jsonl", "--quote", "1001",
                                                 "--history", ".",         "accounts"};
    QTest::newRow("no threads") << QStringList{"--batch", "out.jsonl", "--threads", "0",
                                               "accounts"};
    QTest::newRow("threads not a number")
        << QStringList{"--batch", "out.jsonl", "--threads", "two", "accounts"};
    QTest::newRow("threads without a batch")
        << QStringList{"--threads", "2", "accounts/a-basic.csv"};
    QTest::newRow("unknown locale")
        << QStringList{"--batch", "out.jsonl", "--locale", "xx_XX", "accounts"};
    QTest::newRow("bad limit") << QStringList{"--batch", "out.jsonl", "--max-limit", "-1",
                                              "accounts"};
    QTest::newRow("output in a missing folder")
        << QStringList{"--batch", "missing/out.jsonl", "accounts"};
}

void TestBatchReport::badOptions()
{
    QFETCH(QStringList, args);
    const Run r = RunReport(args, m_dir.path());
    // Exit code 2 is for bad options and is kept apart from 1, which marks a statement that could
    // not be read.
    QCOMPARE(r.exitCode, 2);
    QVERIFY(r.out.isEmpty());
    QVERIFY(!r.err.isEmpty());
    // Options are rejected before the output file is created, so no empty out.jsonl is left
    // behind.
    QVERIFY(!QFileInfo::exists(m_dir.filePath(QStringLiteral("out.jsonl"))));
}

namespace {

/// The first ```sql block of docs/batch.md.
QString documentedSql()
{
    // The lazy ".*?" stops at the first closing fence. Without a sql block captured(1) is empty,
    // and the check that the query reads accounts.jsonl fails.
    const QString doc = QString::fromUtf8(readAll(QStringLiteral(BATCH_DOC)));
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("```sql\n(.*?)```"),
                           QRegularExpression::DotMatchesEverythingOption)
            .match(doc);
    return match.captured(1);
}

/// A number of the line as the query reads it: none for an empty text.
QJsonValue number(const QJsonValue &text)
{
    // Batch lines carry numbers as text. An empty text becomes null, and "1.5" becomes 1.5.
    return text.toString().isEmpty() ? QJsonValue() : QJsonValue(text.toString().toDouble());
}

/// The same query as Python's json module answers it, for a machine without DuckDB.
const char kPythonQuery[] = R"(
import json, sys
def number(text):
    return float(text) if text else None
rows = []
for line in open('accounts.jsonl', encoding='utf-8'):
    line = json.loads(line)
    if 'summary' not in line:
        continue
    s, r = line['summary'], line['returns']
    rows.append([line['file'], number(s['profit_factor']), number(s['net_profit']),
                 number(r['gain_percent']), number(s['account_maximal_drawdown_percent'])])
rows.sort(key=lambda row: row[0].encode())
rows.sort(key=lambda row: (row[1] is None, -(row[1] or 0)))
json.dump(rows[:10], sys.stdout)
)";

/// Runs the DuckDB query through its Node.js package and prints the rows as JSON arrays.
const char kDuckDbScript[] = R"(
const { DuckDBInstance } = require(process.env.DUCKDB_MODULE);
(async () => {
  const connection = await (await DuckDBInstance.create(':memory:')).connect();
  const result = await connection.runAndReadAll(require('fs').readFileSync('query.sql', 'utf8'));
  process.stdout.write(JSON.stringify(result.getRowsJson()));
})().catch(error => { console.error(error.message); process.exit(1); });
)";

} // namespace

void TestBatchReport::tradeHistoryReports()
{
    // The newer terminal's reports: their format, the account's currency and login after the
    // rows, the summary the single report's (the terminal's Results); in a folder, a zip that is
    // no workbook is skipped like any other file that is no statement, a cut workbook is an error.
    QTemporaryDir dir;
    // One workbook feeds three files: a whole copy, a copy with an inner entry name changed, and
    // its first half.
    const QByteArray excel = testData("mt5/report-07.xlsx");
    WriteTempFile(dir, testData("mt5/report-02.html"), QStringLiteral("a-report.html"));
    WriteTempFile(dir, excel, QStringLiteral("b-report.xlsx"));
    // After the rename the archive no longer has the workbook entry, so it is skipped as no
    // statement instead of reported.
    WriteTempFile(dir, QByteArray(excel).replace("xl/workbook.xml", "xl/workbooX.xml"),
                  QStringLiteral("c-archive.zip"));
    // Half a workbook is recognised as one but can't be read, so it gives an error line.
    WriteTempFile(dir, excel.left(excel.size() / 2), QStringLiteral("d-cut.xlsx"));
    const Run r = RunReport({"--batch", "-", "--locale", "C", dir.path()});
    QCOMPARE(r.exitCode, 1);
    const QList<QJsonObject> lines = linesOf(r.out);
    // Three lines: the HTML report, the whole workbook, and the error of the cut one. The zip has
    // none.
    QCOMPARE(lines.size(), 3);
    const std::pair<const char *, const char *> expected[] = {{"mt5-html", "1000102"},
                                                              {"mt5-xlsx", "1000106"}};
    for (int i = 0; i < 2; ++i) {
        const QJsonObject &line = lines.at(i);
        QCOMPARE(line.value(QStringLiteral("format")).toString(), QLatin1String(expected[i].first));
        QCOMPARE(line.value(QStringLiteral("login")).toString(), QLatin1String(expected[i].second));
        QVERIFY(!line.value(QStringLiteral("currency")).toString().isEmpty());
        const QString file = line.value(QStringLiteral("file")).toString();
        const QJsonObject single =
            QJsonDocument::fromJson(RunReport({"--json", "--locale", "C", file}).out).object();
        QCOMPARE(line.value(QStringLiteral("summary")), single.value(QStringLiteral("summary")));
        QCOMPARE(line.value(QStringLiteral("summary"))
                     .toObject()
                     .value(QStringLiteral("terminal"))
                     .toString(),
                 QStringLiteral("mt5"));
    }
    QVERIFY2(lines.at(2)
                 .value(QStringLiteral("error"))
                 .toString()
                 .contains(QStringLiteral("файл Excel повреждён")),
             qPrintable(lines.at(2).value(QStringLiteral("error")).toString()));
    // The closing counts on standard error: two reports read, the cut workbook not read, the zip
    // skipped.
    QVERIFY2(r.err.contains("2 read, 1 not read, 1 skipped"), r.err.constData());
}

void TestBatchReport::documentedQuery()
{
    // The documented query ranks the accounts by profit factor; its answer is worked out here
    // from the lines themselves.
    QTemporaryDir dir;
    // Both folders together give more than ten statements, enough for the top ten to be filled.
    const Run batch = RunReport({"--batch", dir.filePath(QStringLiteral("accounts.jsonl")),
                                 "--locale", "C", m_dir.filePath(QStringLiteral("accounts")),
                                 QStringLiteral(TEST_DATA_DIR "/statements")});
    QCOMPARE(batch.exitCode, 1);
    QList<QJsonArray> expected;
    for (const QJsonObject &line :
         linesOf(readAll(dir.filePath(QStringLiteral("accounts.jsonl"))))) {
        if (!line.contains(QStringLiteral("summary")))
            continue;
        const QJsonObject summary = line.value(QStringLiteral("summary")).toObject();
        expected.append(
            QJsonArray{line.value(QStringLiteral("file")),
                       number(summary.value(QStringLiteral("profit_factor"))),
                       number(summary.value(QStringLiteral("net_profit"))),
                       number(line.value(QStringLiteral("returns"))
                                  .toObject()
                                  .value(QStringLiteral("gain_percent"))),
                       number(summary.value(QStringLiteral("account_maximal_drawdown_percent")))});
    }
    // Nulls go last, a larger profit factor comes first, and ties are ordered by the file's UTF-8
    // bytes. The same order is asked of Python above.
    std::sort(expected.begin(), expected.end(), [](const QJsonArray &a, const QJsonArray &b) {
        if (a.at(1).isNull() != b.at(1).isNull())
            return b.at(1).isNull();
        if (a.at(1).toDouble() != b.at(1).toDouble())
            return a.at(1).toDouble() > b.at(1).toDouble();
        return a.at(0).toString().toUtf8() < b.at(0).toString().toUtf8();
    });
    // Only the first ten rows are compared.
    expected = expected.mid(0, 10);
    QCOMPARE(expected.size(), 10);

    // DuckDB is used only when both node and the @duckdb/node-api package are found. Otherwise the
    // same ranking comes from python3, and without either the test is skipped.
    const QString node = QStandardPaths::findExecutable(QStringLiteral("node"));
    const QString modules = qEnvironmentVariableIsSet("VELTRANO_DUCKDB_NODE_MODULES")
                                ? qEnvironmentVariable("VELTRANO_DUCKDB_NODE_MODULES")
                                : QStringLiteral(DUCKDB_NODE_MODULES);
    const QString duckdb = modules + QStringLiteral("/@duckdb/node-api");
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    QProcess process;
    process.setWorkingDirectory(dir.path());
    if (!node.isEmpty() && QFileInfo::exists(duckdb)) {
        const QString sql = documentedSql();
        // The query names accounts.jsonl without a folder, so it only works because the process
        // runs in `dir`, where the batch wrote that file.
        QVERIFY2(sql.contains(QLatin1String("read_json_auto('accounts.jsonl')")), qPrintable(sql));
        WriteTempFile(dir, sql.toUtf8(), QStringLiteral("query.sql"));
        WriteTempFile(dir, kDuckDbScript, QStringLiteral("query.js"));
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The script loads DuckDB from the path in this variable through require, so no install in
        // the working folder is needed.
        environment.insert(QStringLiteral("DUCKDB_MODULE"), duckdb);
        process.setProcessEnvironment(environment);
        process.start(node, {QStringLiteral("query.js")});
    } else if (!python.isEmpty()) {
        qInfo("DuckDB is not installed (scripts/install-duckdb): the query asked of Python");
        process.start(python, {QStringLiteral("-c"), QString::fromUtf8(kPythonQuery)});
    } else {
        QSKIP("neither DuckDB nor Python to ask");
    }
    // The wait allows up to two minutes for a first start of Node.js and DuckDB.
    QVERIFY(process.waitForFinished(120000));
    QVERIFY2(process.exitCode() == 0, process.readAllStandardError().constData());
    const QJsonArray rows = QJsonDocument::fromJson(process.readAllStandardOutput()).array();
    QCOMPARE(rows.size(), expected.size());
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const QJsonArray row = rows.at(i).toArray();
        QCOMPARE(row.size(), 5);
        QCOMPARE(row.at(0), expected.at(i).at(0));
        for (qsizetype c = 1; c < 5; ++c) {
            QCOMPARE(row.at(c).isNull(), expected.at(i).at(c).isNull());
            QCOMPARE(row.at(c).toDouble(), expected.at(i).at(c).toDouble());
        }
    }
}

// Runs the tests under a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestBatchReport)
#include "tst_batchreport.moc"
