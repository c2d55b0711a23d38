// veltrano-report --excursions: the section is the tab's calculation written out, with its
// options; and the quote section naming an export or built bars.
#include "analysis/excursions.h"
#include "formats/statementimport.h"
#include "historyfixture.h"
#include "reportrun.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

using namespace historyfixture;

namespace {

// Four trades on one day. Tickets 11 and 12 are a buy and a sell of EURUSD, both open at 10:15 and
// close at 11:30, so they fall on the moving bars 10 and 11. Ticket 13 is XAUUSD, which has no
// history file. Ticket 14 opens at 12:10, inside bar 12.
const char kStatement[] =
    "Ticket;Open Date;Open Time;Type;Size;Item;Price;S / L;T / P;Close Date;Close Time;Price;Swap;"
    "Profit;\n"
    "11;2010.05.10;10:15:00;BUY;0.10;EURUSD;1.2000;0;0;2010.05.10;11:30:00;1.2020;0.00;20;\n"
    "12;2010.05.10;10:15:00;SELL;0.10;EURUSD;1.2000;0;0;2010.05.10;11:30:00;1.2020;0.00;-20;\n"
    "13;2010.05.10;10:15:00;BUY;0.10;XAUUSD;1200.00;0;0;2010.05.10;11:30:00;1201.00;0.00;5;\n"
    "14;2010.05.10;12:10:00;BUY;0.10;EURUSD;1.2100;0;0;2010.05.10;12:20:00;1.2015;0.00;-85;\n";

} // namespace

// Each test runs the report tool through run, which hands m_dir's path to RunReport. The arguments
// then name the files that initTestCase writes there by relative path: h, s.csv and bad.csv.
class TestReportExcursions : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void sectionIsTheTabsCalculation_data();
    void sectionIsTheTabsCalculation();
    void badCellFailsTheSection();
    void textSection();
    void quoteNamesTheExportAndBuiltBars();
    void badOptions_data();
    void badOptions();

private:
    ReportRun run(const QStringList &args) const { return RunReport(args, m_dir.path()); }
    // Shared by every test. It is filled once in initTestCase, and QTemporaryDir removes it when
    // the test object is destroyed.
    QTemporaryDir m_dir;
};

void TestReportExcursions::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("h")));
    // The 24 hourly bars are first made flat at 1.2000 with a one-point range. After that, only
    // bars 10, 11 and 12 carry a real move.
    std::vector<HistoryBar> bars = risingBars(utc(2010, 5, 10), 24, 60);
    for (HistoryBar &b : bars)
        b = {b.time, 1.2000, 1.2001, 1.1999, 1.2000};
    // Trade 11 is a buy at 1.2000 from 10:15 to 11:30, so it covers bars 10 and 11. Their highest
    // high is 1.2050 and their lowest low is 1.1950, which is 50 points each way at four digits.
    // This gives the 50 and 50 that sectionIsTheTabsCalculation looks for.
    bars[10] = {utc(2010, 5, 10, 10), 1.2000, 1.2030, 1.1990, 1.2010};
    bars[11] = {utc(2010, 5, 10, 11), 1.2010, 1.2050, 1.1950, 1.2000};
    bars[12] = {utc(2010, 5, 10, 12), 1.2000, 1.2020, 1.1980, 1.2015};
    // The .hst is written as version 401, and quoteNamesTheExportAndBuiltBars reads that number
    // back from the quote section.
    QVERIFY(WriteFile(m_dir.filePath(QStringLiteral("h/EURUSD60.hst")), historyBytes(401, bars)));
    QVERIFY(WriteFile(m_dir.filePath(QStringLiteral("s.csv")), QByteArray(kStatement)));
    QByteArray bad(kStatement);
    // Dropping the seconds from row 2's open time makes that one cell unreadable.
    // badCellFailsTheSection expects exactly this row, the OpenTime column and the text 10:15.
    bad.replace("12;2010.05.10;10:15:00;SELL", "12;2010.05.10;10:15;SELL");
    QVERIFY(WriteFile(m_dir.filePath(QStringLiteral("bad.csv")), bad));
}

// Each row gives the report's options, plus the separator and shift the test passes to
// CalculateExcursions so it can compute the same section itself. Locale ru_RU is expected to mean
// a comma separator.
void TestReportExcursions::sectionIsTheTabsCalculation_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QChar>("separator");
    QTest::addColumn<QString>("shift");
    QTest::newRow("defaults") << QStringList{"--locale", "C"} << QChar('.') << "0";
    QTest::newRow("comma") << QStringList{"--locale", "ru_RU"} << QChar(',') << "0";
    QTest::newRow("shift moves the trades off the bars")
        << QStringList{"--locale", "C", "--gmt-shift", "5"} << QChar('.') << "5";
}

void TestReportExcursions::sectionIsTheTabsCalculation()
{
    QFETCH(QStringList, options);
    QFETCH(QChar, separator);
    QFETCH(QString, shift);
    // The statement stays the last argument, after any per-row options.
    const ReportRun r = run(QStringList{"--json", "--excursions", "--history", "h"} + options +
                            QStringList{"s.csv"});
    QCOMPARE(r.exitCode, 0);
    const QJsonObject root = QJsonDocument::fromJson(r.out).object();
    const QJsonObject section = root.value(QStringLiteral("excursions")).toObject();
    // Exactly four keys are expected: trades, timeframes, missing and grid.
    QCOMPARE(section.keys().size(), 4);

    // The expected section comes from calling the library directly on the same statement and
    // settings. The CLI's JSON must equal that calculation value for value.
    ImportResult imported = ImportStatement(m_dir.filePath(QStringLiteral("s.csv")));
    QVERIFY(imported.table);
    ExcursionsSettings settings;
    settings.historyFolder = m_dir.filePath(QStringLiteral("h"));
    settings.gmtShift = shift;
    settings.decimalSeparator = separator;
    const ExcursionsResult expected = CalculateExcursions(*imported.table, settings);
    QVERIFY(!expected.error);

    QJsonArray trades;
    // Each trade is written as [row, ticket, mae, mfe, result]. The floats are widened to double
    // so they compare equal with JSON numbers.
    for (const ExcursionTrade &t : expected.trades)
        trades.append(QJsonArray{t.row, imported.table->cell(t.row, Column::Ticket), double(t.mae),
                                 double(t.mfe), double(t.result)});
    QCOMPARE(section.value(QStringLiteral("trades")).toArray(), trades);
    QJsonObject timeframes, missing;
    for (const SymbolNote &n : expected.timeframes)
        timeframes.insert(n.symbol, n.text);
    for (const SymbolNote &n : expected.missing)
        missing.insert(n.symbol, n.text.toInt());
    QCOMPARE(section.value(QStringLiteral("timeframes")).toObject(), timeframes);
    QCOMPARE(section.value(QStringLiteral("missing")).toObject(), missing);
    QJsonArray grid;
    for (const QStringList &row : expected.grid)
        grid.append(QJsonArray::fromStringList(row));
    QCOMPARE(section.value(QStringLiteral("grid")).toArray(), grid);
    // The integers are written as integers.
    if (shift == QLatin1String("0"))
        QVERIFY(r.out.contains("[1, \"11\", 50, 50, 20]"));
    // XAUUSD has no file in h, so its one trade is counted as missing in every row.
    QCOMPARE(missing.value(QStringLiteral("XAUUSD")).toInt(), 1);
}

void TestReportExcursions::badCellFailsTheSection()
{
    const ReportRun r = run({"--json", "--excursions", "--history", "h", "bad.csv"});
    // Exit code 1 with JSON still written means the section failed, while the rest of the output
    // stays readable.
    QCOMPARE(r.exitCode, 1);
    const QJsonObject error = QJsonDocument::fromJson(r.out)
                                  .object()
                                  .value(QStringLiteral("excursions"))
                                  .toObject()
                                  .value(QStringLiteral("error"))
                                  .toObject();
    QCOMPARE(error.value(QStringLiteral("row")).toInt(), 2);
    QCOMPARE(error.value(QStringLiteral("column")).toString(), QStringLiteral("OpenTime"));
    QCOMPARE(error.value(QStringLiteral("text")).toString(), QStringLiteral("10:15"));
}

void TestReportExcursions::textSection()
{
    // With no --json the text form is printed. Three trades are measured: four minus the XAUUSD
    // one, which has no quotes. The H1 timeframe comes from EURUSD60.hst.
    const ReportRun r = run({"--locale", "C", "--excursions", "--history", "h", "s.csv"});
    QCOMPARE(r.exitCode, 0);
    const QString text = QString::fromUtf8(r.out);
    QVERIFY(text.contains(QStringLiteral("MAE/MFE\n  Таймфреймы: EURUSD H1\n  Нет котировок: "
                                         "XAUUSD 1\n  Сделок измерено: 3\n")));
    QVERIFY(text.contains(QStringLiteral("Итого")));
    // Without the option there is no section.
    QVERIFY(!run({"--locale", "C", "s.csv"}).out.contains("MAE/MFE"));
}

void TestReportExcursions::quoteNamesTheExportAndBuiltBars()
{
    // An MT4 export of M1 bars with one broken line: H1 is built from it.
    QByteArray mt4;
    // 600 one-minute lines run from 00:00 to 09:59. Sixty minutes each make the ten H1 candles the
    // test expects.
    for (int m = 0; m < 600; ++m)
        mt4 += QStringLiteral("2010.05.10,%1:%2,1.2,1.21,1.19,1.2,3\n")
                   .arg(m / 60, 2, 10, QLatin1Char('0'))
                   .arg(m % 60, 2, 10, QLatin1Char('0'))
                   .toLatin1();
    // A line whose open price is x, which is counted as the single skipped line.
    mt4 += "2010.05.10,10:00,x,1,1,1,1\n";
    // The m1 folder is made only here, because only this test reads an export instead of an .hst
    // file.
    QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("m1")));
    QVERIFY(WriteFile(m_dir.filePath(QStringLiteral("m1/EURUSD1.csv")), mt4));
    const ReportRun r = run({"--json", "--quote", "11", "--history", "m1", "s.csv"});
    QCOMPARE(r.exitCode, 0);
    const QJsonObject quote =
        QJsonDocument::fromJson(r.out).object().value(QStringLiteral("quote")).toObject();
    QCOMPARE(quote.value(QStringLiteral("title")).toString(), QStringLiteral("EURUSD Н1 из М1"));
    QCOMPARE(quote.value(QStringLiteral("file")).toString(),
             QStringLiteral("m1") + QDir::separator() + QStringLiteral("EURUSD1.csv"));
    QVERIFY(quote.value(QStringLiteral("version")).isNull());
    QCOMPARE(quote.value(QStringLiteral("built_from")).toString(), QStringLiteral("M1"));
    QCOMPARE(quote.value(QStringLiteral("skipped")).toInt(), 1);
    QCOMPARE(quote.value(QStringLiteral("candles")).toArray().size(), 10);

    // From a .hst file the section has neither key.
    const QJsonObject plain =
        QJsonDocument::fromJson(run({"--json", "--quote", "11", "--history", "h", "s.csv"}).out)
            .object()
            .value(QStringLiteral("quote"))
            .toObject();
    QVERIFY(!plain.contains(QStringLiteral("built_from")) &&
            !plain.contains(QStringLiteral("skipped")));
    // The version is the 401 written by initTestCase.
    QCOMPARE(plain.value(QStringLiteral("version")).toInt(), 401);
}

void TestReportExcursions::badOptions_data()
{
    QTest::addColumn<QStringList>("args");
    // Each row is an invalid combination of options. The timeframe and bar-count options belong to
    // the quote section, and a GMT shift is rejected without --excursions.
    QTest::newRow("no history folder") << QStringList{"--excursions"};
    QTest::newRow("shift not a number")
        << QStringList{"--excursions", "--history", "h", "--gmt-shift", "x"};
    QTest::newRow("timeframe belongs to the quote")
        << QStringList{"--excursions", "--history", "h", "--timeframe", "H1"};
    QTest::newRow("bars belong to the quote")
        << QStringList{"--excursions", "--history", "h", "--bars", "10"};
    QTest::newRow("shift without a section") << QStringList{"--gmt-shift", "1"};
}

void TestReportExcursions::badOptions()
{
    QFETCH(QStringList, args);
    // --json and s.csv are added to every row so that only the options under test are at fault.
    // Exit code 2 must come with a message on stderr and nothing on stdout.
    const ReportRun r = run(QStringList{"--json"} + args + QStringList{"s.csv"});
    QCOMPARE(r.exitCode, 2);
    QVERIFY(!r.err.isEmpty());
    QVERIFY(r.out.isEmpty());
}

QTEST_GUILESS_MAIN(TestReportExcursions)
#include "tst_reportexcursions.moc"
