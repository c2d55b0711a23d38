// Where bars come from: the MT4 and MetaTrader 5 exports, which file is taken, bars built from a
// finer timeframe, and exports of the real history drawing the same chart as the .hst itself.
#include "historyfixture.h"
#include "quotes/barexportfile.h"
#include "quotes/barfile.h"
#include "quotes/groupedbarstream.h"
#include "quotes/memorybarstream.h"
#include "quotes/mt4barexport.h"
#include "quotes/mt5barexport.h"
#include "quotes/quotechart.h"
#include "quotes/symbolbars.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace historyfixture;

namespace {

// Fixed five decimals, so 1.2 is written as "1.20000". Both export writers below use it for
// prices.
QString price(double value)
{
    return QString::number(value, 'f', 5);
}

// The bool given to barExportBytes picks one of the two export layouts. mt4Export passes false and
// mt5Export passes true, with the same price formatting.
QByteArray mt4Export(const std::vector<HistoryBar> &bars)
{
    return barExportBytes(bars, false, price);
}

QByteArray mt5Export(const std::vector<HistoryBar> &bars)
{
    return barExportBytes(bars, true, price);
}

// Drains the stream through next() until it returns false, starting from the stream's current
// position. A stream that has already been partly read yields only the rest.
std::vector<HistoryBar> allBars(BarStream &stream)
{
    std::vector<HistoryBar> bars;
    for (HistoryBar bar; stream.next(bar);)
        bars.push_back(bar);
    return bars;
}

} // namespace

// Qt Test fixture for bar sources. Each private slot is a test, and each _data slot feeds its
// partner one row at a time.
class TestBarSources : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void exportLines_data();
    void exportLines();
    void exportFiles_data();
    void exportFiles();
    void whichFile_data();
    void whichFile();
    void latestMt5Export();
    void seekAfterReadingAhead_data();
    void seekAfterReadingAhead();
    void grouping_data();
    void grouping();
    void builtBarsOnTheChart();
    void exportsOfTheRealHistoryDrawTheSame();

private:
    QString folderWith(const QStringList &files);
    // One temporary directory for the whole run. Each test writes into its own subfolder, so files
    // left by one test never affect which file another test picks.
    QTemporaryDir m_dir;
    // Counter that gives each folderWith call a fresh name: f1, f2 and so on.
    int m_folders = 0;
};

void TestBarSources::exportLines_data()
{
    QTest::addColumn<bool>("mt5");
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<bool>("read");
    QTest::addColumn<qint64>("time");
    QTest::addColumn<double>("high");

    // utc returns seconds, as the later msecs == utc(...) * 1000 comparison shows, so t + 30 is
    // thirty seconds later.
    const qint64 t = utc(2024, 1, 2, 10, 5);
    QTest::newRow("mt4") << false << QByteArray("2024.01.02,10:05,1.1,1.2,1.0,1.15,77") << true << t
                         << 1.2;
    // Blanks around numbers are tolerated.
    QTest::newRow("mt4 blanks around numbers")
        << false << QByteArray("2024.01.02,10:05, 1.1 ,1.2 ,1.0,1.15,77") << true << t << 1.2;
    QTest::newRow("mt4 without volume")
        << false << QByteArray("2024.01.02,10:05,1.1,1.2,1.0,1.15") << true << t << 1.2;
    // Five fields are refused: after date and time, open, high, low and close are all needed,
    // while volume may be left out.
    QTest::newRow("mt4 five fields")
        << false << QByteArray("2024.01.02,10:05,1.1,1.2,1.0") << false << qint64(0) << 0.0;
    // Commas only separate fields here, so these eight fields read as whole-number prices with
    // high 1, and the extra field does not cause a refusal.
    QTest::newRow("mt4 comma decimals")
        << false << QByteArray("2024.01.02,10:05,1,1,1,2,1,0") << true << t << 1.0;
    // An impossible calendar day is refused rather than rolled over into the next month.
    QTest::newRow("mt4 no real date")
        << false << QByteArray("2024.02.30,10:05,1.1,1.2,1.0,1.15") << false << qint64(0) << 0.0;
    QTest::newRow("mt4 hour 24") << false << QByteArray("2024.01.02,24:00,1.1,1.2,1.0,1.15")
                                 << false << qint64(0) << 0.0;
    QTest::newRow("mt4 letters in a price")
        << false << QByteArray("2024.01.02,10:05,1.1,1.2x,1.0,1.15") << false << qint64(0) << 0.0;
    // A header line is simply a line that fails to parse.
    QTest::newRow("mt4 header") << false << QByteArray("Date,Time,Open,High,Low,Close,Volume")
                                << false << qint64(0) << 0.0;
    QTest::newRow("mt5 with seconds")
        << true << QByteArray("2024.01.02\t10:05:30\t1.1\t1.2\t1.0\t1.15\t5\t0\t3") << true
        << t + 30 << 1.2;
    QTest::newRow("mt5 without seconds")
        << true << QByteArray("2024.01.02\t10:05\t1.1\t1.2\t1.0\t1.15\t5\t0\t3") << true << t
        << 1.2;
    // MT5 lines split only on tabs, so a comma-separated line is refused.
    QTest::newRow("mt5 commas are no separator")
        << true << QByteArray("2024.01.02,10:05:00,1.1,1.2,1.0,1.15") << false << qint64(0) << 0.0;
    // "inf" parses as a floating-point value but must still be refused as a price.
    QTest::newRow("mt5 infinite price")
        << true << QByteArray("2024.01.02\t10:05:00\t1.1\tinf\t1.0\t1.15") << false << qint64(0)
        << 0.0;
}

void TestBarSources::exportLines()
{
    QFETCH(bool, mt5);
    QFETCH(QByteArray, line);
    QFETCH(bool, read);
    // Wraps the row's bytes without copying them. line must outlive text, which it does within
    // this function.
    const std::string_view text(line.constData(), size_t(line.size()));
    const std::optional<HistoryBar> bar = mt5 ? ParseMt5BarLine(text) : ParseMt4BarLine(text);
    QCOMPARE(bar.has_value(), read);
    if (!read)
        return;
    // QTEST compares against the current data row's column of that name. It is reached only when
    // the line is expected to be read.
    QTEST(bar->time, "time");
    QTEST(bar->high, "high");
}

void TestBarSources::exportFiles_data()
{
    QTest::addColumn<bool>("mt5");
    QTest::addColumn<QByteArray>("bytes");
    // The expected bar times, in the order returned. skipped counts lines that failed to parse.
    QTest::addColumn<QList<qint64>>("times");
    QTest::addColumn<int>("skipped");

    // Three bars one minute apart: a, b and c.
    const qint64 a = utc(2024, 1, 2, 10), b = a + 60, c = a + 120;
    QTest::newRow("mt4 in order, LF") << false
                                      << QByteArray("2024.01.02,10:00,1,2,0.5,1.5,1\n"
                                                    "2024.01.02,10:01,1,2,0.5,1.5,1\n")
                                      << QList<qint64>{a, b} << 0;
    // Lines out of order come back sorted by time. CRLF endings, empty lines and a whitespace-only
    // line are not counted as skipped, but "broken" is counted as one.
    QTest::newRow("mt4 out of order, a bad line, blank lines")
        << false
        << QByteArray("2024.01.02,10:02,1,2,0.5,1.5,1\r\n\r\n"
                      "2024.01.02,10:00,1,2,0.5,1.5,1\r\nbroken\r\n"
                      "2024.01.02,10:01,1,2,0.5,1.5,1\r\n   \r\n")
        << QList<qint64>{a, b, c} << 1;
    QTest::newRow("mt5 header not counted")
        << true << QByteArray(kMt5Header) + "\n2024.01.02\t10:00:00\t1\t2\t0.5\t1.5\t1\t0\t2\n"
        << QList<qint64>{a} << 0;
    // A header is recognised only as the first line, so the second header counts as one skipped
    // line.
    QTest::newRow("mt5 a second header is a bad line")
        << true
        << QByteArray(kMt5Header) + "\n" + kMt5Header +
               "\n2024.01.02\t10:01:00\t1\t2\t0.5\t1.5\t1\t0\t2\n"
        << QList<qint64>{b} << 1;
    // Builds UTF-16 little-endian text by following each byte with a zero after the FF FE mark.
    // This works only because every character here is ASCII. The bar also has a time without
    // seconds.
    QByteArray utf16("\xFF\xFE");
    for (const char ch : QByteArray(kMt5Header) + "\r\n2024.01.02\t10:02\t1\t2\t0.5\t1.5\t1\t0\t2")
        utf16 += QByteArray(1, ch) + QByteArray(1, '\0');
    QTest::newRow("mt5 in UTF-16") << true << utf16 << QList<qint64>{c} << 0;
    // A UTF-8 mark before the header must not stop the header from being recognised.
    QTest::newRow("mt5 with a UTF-8 mark")
        << true
        << QByteArray("\xEF\xBB\xBF") + kMt5Header +
               "\n2024.01.02\t10:00:00\t1\t2\t0.5\t1.5\t1\t0\t2\n"
        << QList<qint64>{a} << 0;
    // An empty file gives no bars, no skipped lines and no error.
    QTest::newRow("empty") << false << QByteArray() << QList<qint64>{} << 0;
}

void TestBarSources::exportFiles()
{
    QFETCH(bool, mt5);
    QFETCH(QByteArray, bytes);
    QFETCH(QList<qint64>, times);
    const QString path = WriteTempFile(m_dir, bytes);
    QVERIFY(!path.isEmpty());
    const BarExport read = ReadBarExport(path, mt5 ? BarExportKind::Mt5 : BarExportKind::Mt4);
    QVERIFY(!read.error);
    QList<qint64> got;
    for (const HistoryBar &bar : read.bars)
        got.append(bar.time);
    QCOMPARE(got, times);
    QTEST(read.skipped, "skipped");

    const BarExport none =
        ReadBarExport(m_dir.filePath(QStringLiteral("missing.csv")), BarExportKind::Mt4);
    QCOMPARE(none.error, std::optional<QString>(QStringLiteral("Не могу открыть файл")));
}

// Makes a fresh numbered subfolder and writes each named file holding the same three bars 60
// minutes apart. A .hst name gets history bytes, a name with '_' gets the MT5 export and any other
// name gets the MT4 export. Returns an empty string if the folder or a file can't be written.
QString TestBarSources::folderWith(const QStringList &files)
{
    const QString folder = m_dir.filePath(QStringLiteral("f%1").arg(++m_folders));
    if (!QDir().mkpath(folder))
        return QString();
    const std::vector<HistoryBar> bars = risingBars(utc(2024, 1, 2), 3, 60);
    for (const QString &name : files) {
        const QByteArray bytes = name.endsWith(QLatin1String(".hst")) ? historyBytes(401, bars)
                                 : name.contains(QLatin1Char('_'))    ? mt5Export(bars)
                                                                      : mt4Export(bars);
        if (!WriteFile(folder + QLatin1Char('/') + name, bytes))
            return QString();
    }
    return folder;
}

// found is the file expected to be chosen, or empty when none should be. The rows show the
// preference: the .hst first, then the MT4 export named symbol plus minutes, then the MT5 export
// named symbol_timeframe.
void TestBarSources::whichFile_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<int>("timeframe");
    QTest::addColumn<QString>("found"); // empty: none

    QTest::newRow("hst first") << QStringList{"EURUSD60.hst", "EURUSD60.csv", "EURUSD_H1.csv"} << 4
                               << "EURUSD60.hst";
    QTest::newRow("then the MT4 export")
        << QStringList{"EURUSD60.csv", "EURUSD_H1.csv"} << 4 << "EURUSD60.csv";
    QTest::newRow("then the MT5 export, short name")
        << QStringList{"EURUSD_H1.csv"} << 4 << "EURUSD_H1.csv";
    // An MT5 name may carry a span of two 12-digit stamps, but 8-digit stamps (the next row) make
    // the name unrecognised.
    QTest::newRow("MT5 export with its span")
        << QStringList{"EURUSD_M1_202401020000_202412312359.csv"} << 0
        << "EURUSD_M1_202401020000_202412312359.csv";
    QTest::newRow("MT5 span of the wrong length")
        << QStringList{"EURUSD_M1_20240102_20241231.csv"} << 0 << "";
    // Files for EURUSDm must not match a request for EURUSD.
    QTest::newRow("another symbol's export")
        << QStringList{"EURUSDm_H1.csv", "EURUSDm60.hst"} << 4 << "";
    // H4 files do not satisfy timeframe 4, which the other rows match to H1 and 60-minute names.
    QTest::newRow("another timeframe") << QStringList{"EURUSD_H4.csv", "EURUSD240.hst"} << 4 << "";
    QTest::newRow("D1 by its name") << QStringList{"EURUSD_D1.csv"} << 6 << "EURUSD_D1.csv";
}

void TestBarSources::whichFile()
{
    QFETCH(QStringList, files);
    QFETCH(int, timeframe);
    QFETCH(QString, found);
    const QString folder = folderWith(files);
    QVERIFY(!folder.isEmpty());
    const std::optional<BarFile> file = FindBarFile(folder, QStringLiteral("EURUSD"), timeframe);
    QCOMPARE(file.has_value(), !found.isEmpty());
    if (!file)
        return;
    // QDir::separator() is the native separator, so the chosen path is expected to be joined with
    // it.
    QCOMPARE(file->paths.value(0), folder + QDir::separator() + found);
    const SymbolBars bars = OpenBarFile(*file);
    QVERIFY(!bars.error);
    // The chosen file must open and deliver all three bars folderWith wrote.
    QCOMPARE(allBars(*bars.bars).size(), size_t(3));
}

void TestBarSources::latestMt5Export()
{
    // Three exports of one symbol and timeframe: the one whose last bar is latest is read,
    // whatever the names say.
    const QString folder = m_dir.filePath(QStringLiteral("latest"));
    QVERIFY(QDir().mkpath(folder));
    // Writes an MT5 export of count bars one hour apart, beginning at first.
    const auto write = [&](const QString &name, qint64 first, int count) {
        return WriteFile(folder + QLatin1Char('/') + name, mt5Export(risingBars(first, count, 60)));
    };
    QVERIFY(write(QStringLiteral("EURUSD_H1_202401010000_202412312300.csv"), utc(2024, 1, 1), 5));
    QVERIFY(write(QStringLiteral("EURUSD_H1.csv"), utc(2023, 6, 1), 50));
    // This name claims the oldest span, yet its two bars end latest of the three files, so it must
    // be chosen, which shows that names are not used to decide.
    QVERIFY(write(QStringLiteral("EURUSD_H1_202301010000_202312312300.csv"), utc(2024, 2, 1), 2));
    const SymbolBars bars = OpenSymbolBars(folder, QStringLiteral("EURUSD"), 4, false);
    QVERIFY(!bars.error);
    QCOMPARE(bars.file, folder + QDir::separator() +
                            QStringLiteral("EURUSD_H1_202301010000_202312312300.csv"));
    QCOMPARE(bars.kind, BarFileKind::Mt5Export);
    // Only the chosen file's two bars are read, not the bars of all three files merged.
    QCOMPARE(allBars(*bars.bars).size(), size_t(2));
}

void TestBarSources::seekAfterReadingAhead_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("history file") << "EURUSD1.hst";
    QTest::newRow("MT4 export") << "EURUSD1.csv";
    QTest::newRow("MT5 export") << "EURUSD_M1.csv";
}

void TestBarSources::seekAfterReadingAhead()
{
    // A seek goes to the first bar at or after the time asked, also to one among bars that a
    // read of many has already handed over, and back.
    QFETCH(QString, file);
    // An empty list only makes a fresh folder. The single file is written next.
    const QString folder = folderWith({});
    // 3000 bars one minute apart.
    const std::vector<HistoryBar> bars = risingBars(utc(2024, 1, 2), 3000, 1);
    const QByteArray bytes = file.endsWith(QLatin1String(".hst")) ? historyBytes(401, bars)
                             : file.contains(QLatin1Char('_'))    ? mt5Export(bars)
                                                                  : mt4Export(bars);
    QVERIFY(WriteFile(folder + QLatin1Char('/') + file, bytes));
    const SymbolBars opened = OpenSymbolBars(folder, QStringLiteral("EURUSD"), 0, false);
    QVERIFY(!opened.error);
    BarStream &stream = *opened.bars;
    // One read hands over 2048 bars, and the later seeks must also reach bars inside this block
    // that were already handed over.
    std::vector<HistoryBar> block(2048);
    QCOMPARE(stream.read(block.data(), block.size()), block.size());
    QCOMPARE(block.back().time, bars[2047].time);
    HistoryBar bar;
    // Seeking 30 seconds before a bar must land on that bar. The order goes backward (1500 to
    // 100), forward past the block (2500) and back to the block's last bar (2047).
    for (const size_t at : {size_t(1500), size_t(100), size_t(2500), size_t(2047)}) {
        stream.seek(bars[at].time - 30);
        QVERIFY(stream.next(bar));
        QCOMPARE(bar.time, bars[at].time);
    }
    // A seek past the last bar leaves nothing: next fails and read returns 0.
    stream.seek(bars.back().time + 1);
    QVERIFY(!stream.next(bar));
    QCOMPARE(stream.read(block.data(), block.size()), size_t(0));
}

void TestBarSources::grouping_data()
{
    QTest::addColumn<int>("minutes");
    QTest::addColumn<QList<qint64>>("starts");
    QTest::addColumn<QList<double>>("highs");

    // Finer H1 bars: Friday 2024-01-05 21:00 … 23:00, then Monday 2024-01-08 00:00 … 05:00. Bar k
    // opens at 1 + k/1000 and its high is 0.001 above that.
    QTest::newRow("H4 across the weekend")
        << 240 << QList<qint64>{utc(2024, 1, 5, 20), utc(2024, 1, 8, 0), utc(2024, 1, 8, 4)}
        << QList<double>{1.003, 1.007, 1.009};
    // D1 groups by UTC calendar day, so there are two groups.
    QTest::newRow("D1 by UTC date")
        << 1440 << QList<qint64>{utc(2024, 1, 5), utc(2024, 1, 8)} << QList<double>{1.003, 1.009};
    // A period equal to the finer bars' own leaves every bar as it is.
    QTest::newRow("H1 left as it is")
        << 60 << QList<qint64>{utc(2024, 1, 5, 21), utc(2024, 1, 5, 22), utc(2024, 1, 5, 23),
                               utc(2024, 1, 8, 0),  utc(2024, 1, 8, 1),  utc(2024, 1, 8, 2),
                               utc(2024, 1, 8, 3),  utc(2024, 1, 8, 4),  utc(2024, 1, 8, 5)}
        << QList<double>{1.001, 1.002, 1.003, 1.004, 1.005, 1.006, 1.007, 1.008, 1.009};
}

void TestBarSources::grouping()
{
    QFETCH(int, minutes);
    QFETCH(QList<qint64>, starts);
    QFETCH(QList<double>, highs);
    std::vector<HistoryBar> finer = risingBars(utc(2024, 1, 5, 21), 3, 60);
    for (const HistoryBar &b : risingBars(utc(2024, 1, 8), 6, 60))
        finer.push_back(b);
    for (size_t k = 0; k < finer.size(); ++k) {
        // Prices rise with k, so each group's low is its first bar's low and its high is its last
        // bar's high.
        finer[k].open = 1.0 + double(k) / 1000;
        finer[k].high = finer[k].open + 0.001;
        finer[k].low = finer[k].open - 0.001;
        finer[k].close = finer[k].open + 0.0005;
    }
    // The grouped stream takes ownership of the in-memory source through the unique_ptr.
    GroupedBarStream grouped(std::make_unique<MemoryBarStream>(finer), minutes);
    const std::vector<HistoryBar> bars = allBars(grouped);
    QCOMPARE(qsizetype(bars.size()), starts.size());
    size_t first = 0; // the first finer bar of each group
    for (size_t i = 0; i < bars.size(); ++i) {
        QCOMPARE(bars[i].time, starts[qsizetype(i)]);
        QCOMPARE(bars[i].high, highs[qsizetype(i)]);
        size_t last = first;
        // Extends last while the next finer bar's groupStart equals this group's start, which
        // finds the group's final finer bar.
        while (last + 1 < finer.size() &&
               GroupedBarStream::groupStart(finer[last + 1].time, qint64(minutes) * 60) ==
                   bars[i].time)
            ++last;
        QCOMPARE(bars[i].open, finer[first].open);
        QCOMPARE(bars[i].low, finer[first].low);
        QCOMPARE(bars[i].close, finer[last].close);
        first = last + 1;
    }
    // Every finer bar belonged to exactly one group: none were dropped or counted twice.
    QCOMPARE(first, finer.size());

    // A seek lands on the first group starting at or after the time asked.
    grouped.seek(utc(2024, 1, 5, 22));
    HistoryBar bar;
    QVERIFY(grouped.next(bar));
    QCOMPARE(bar.time, starts[1]);
}

void TestBarSources::builtBarsOnTheChart()
{
    // Only M5 and H1 files: an H4 chart groups the M5 bars (the finest), M15 groups them too,
    // M1 has nothing to be built from.
    const QString folder = m_dir.filePath(QStringLiteral("built"));
    QVERIFY(QDir().mkpath(folder));
    // 12 * 24 * 3 is 864 five-minute bars, three days. The .hst holds 72 hourly bars, the same
    // three days.
    QVERIFY(WriteFile(folder + QStringLiteral("/EURUSD5.csv"),
                      mt4Export(risingBars(utc(2010, 5, 12), 12 * 24 * 3, 5))));
    QVERIFY(WriteFile(folder + QStringLiteral("/EURUSD60.hst"),
                      historyBytes(401, risingBars(utc(2010, 5, 12), 72, 60))));
    SelectedTrade trade{3,
                        QStringLiteral("7;2010.05.13;10:23:00;BUY;0.10;EURUSD;1.2;0;0;2010.05.13;"
                                       "14:10:00;1.3;0.00;5.00")
                            .split(QLatin1Char(';'))};
    QuoteSettings settings;
    settings.historyFolder = folder;
    settings.timeframe = 5;
    // The timeframe text is passed through into the title. The expected title combines the symbol,
    // this text and the source's timeframe.
    settings.timeframeText = QStringLiteral("Н4");
    QuoteChart chart = DrawTrade(trade, settings);
    QVERIFY(!chart.error);
    QCOMPARE(chart.title, QStringLiteral("EURUSD Н4 из М5"));
    // builtFrom is 1, the number the M5 file has in this timeframe numbering, where 0 is M1, 4 H1
    // and 5 H4.
    QCOMPARE(chart.builtFrom, std::optional<int>(1));
    QCOMPARE(chart.file, folder + QDir::separator() + QStringLiteral("EURUSD5.csv"));
    QCOMPARE(chart.candles.front().msecs, utc(2010, 5, 12) * 1000);
    // Candles are four hours apart in milliseconds, and the first starts at the first bar's day.
    QCOMPARE(chart.candles[1].msecs - chart.candles[0].msecs, qint64(4 * 3600 * 1000));

    settings.timeframe = 4; // H1 has its own file
    settings.timeframeText = QStringLiteral("Н1");
    chart = DrawTrade(trade, settings);
    QCOMPARE(chart.title, QStringLiteral("EURUSD Н1"));
    // With its own H1 file present, nothing is built and builtFrom stays empty.
    QVERIFY(!chart.builtFrom);

    settings.timeframe = 0;
    chart = DrawTrade(trade, settings);
    QVERIFY(chart.error);
    // No file is finer than M1, so drawing fails, and the error text is the path of the .hst it
    // looked for.
    QCOMPARE(chart.error->text, folder + QDir::separator() + QStringLiteral("EURUSD1.hst"));
}

void TestBarSources::exportsOfTheRealHistoryDrawTheSame()
{
    // The real EURUSD H4 history, and the two exports written from its bars, each alone in a
    // folder: every drawing of a trade is the same candle for candle, mark for mark.
    HistoryReader reader;
    // Every bar of the real history is read into memory, then written back as the two exports.
    QVERIFY(reader.open(QStringLiteral(TEST_DATA_DIR "/EURUSD240-v401.hst")));
    std::vector<HistoryBar> bars;
    for (qint64 i = 0; i < reader.barCount(); ++i)
        bars.push_back(reader.bar(i));
    QVERIFY(bars.size() > 100);
    QByteArray mt4 = mt4Export(bars);
    // Three fresh folders: one holds a copy of the .hst, one the MT4 export and one the MT5 export
    // under a spanned name.
    const QString folders[3] = {folderWith({}), folderWith({}), folderWith({})};
    QVERIFY(QFile::copy(QStringLiteral(TEST_DATA_DIR "/EURUSD240-v401.hst"),
                        folders[0] + QStringLiteral("/EURUSD240.hst")));
    QVERIFY(WriteFile(folders[1] + QStringLiteral("/EURUSD240.csv"), mt4));
    QVERIFY(WriteFile(folders[2] + QStringLiteral("/EURUSD_H4_201201020000_201212312000.csv"),
                      mt5Export(bars)));

    SelectedTrade trade{1, QStringLiteral("3001;2012.03.14;09:30:00;SELL;0.10;EURUSD;1.3050;1.3150;"
                                          "1.2900;2012.03.20;17:45:00;1.3120;0.00;-70")
                               .split(QLatin1Char(';'))};
    QuoteSettings settings;
    settings.timeframe = 5;
    settings.timeframeText = QStringLiteral("Н4");
    QuoteChart charts[3];
    for (int i = 0; i < 3; ++i) {
        settings.historyFolder = folders[i];
        charts[i] = DrawTrade(trade, settings);
        QVERIFY(!charts[i].error);
        // skipped must be 0, so no line of either export was refused.
        QCOMPARE(charts[i].skipped, 0);
    }
    QCOMPARE(charts[1].kind, BarFileKind::Mt4Export);
    QCOMPARE(charts[2].kind, BarFileKind::Mt5Export);
    // Candle data are compared with ==, so the five-decimal exports must reproduce the .hst prices
    // exactly.
    QVERIFY(charts[0].candles.size() > 31);
    for (int i = 1; i < 3; ++i) {
        QCOMPARE(charts[i].title, charts[0].title);
        QCOMPARE(charts[i].candles.size(), charts[0].candles.size());
        for (size_t c = 0; c < charts[0].candles.size(); ++c) {
            const QuoteCandle &a = charts[0].candles[c], &b = charts[i].candles[c];
            QVERIFY(a.msecs == b.msecs && a.open == b.open && a.high == b.high && a.low == b.low &&
                    a.close == b.close && a.colour == b.colour);
        }
        // Loops over the four point series through pointers to members, comparing each pair point
        // by point.
        for (auto member : {&QuoteChart::open, &QuoteChart::close, &QuoteChart::stopLoss,
                            &QuoteChart::takeProfit}) {
            const std::vector<QuotePoint> &a = charts[0].*member, &b = charts[i].*member;
            QCOMPARE(a.size(), b.size());
            for (size_t p = 0; p < a.size(); ++p)
                QVERIFY(a[p].msecs == b[p].msecs && a[p].value == b[p].value &&
                        a[p].colour == b[p].colour);
        }
    }

    // Lines that can't be read are passed over and counted; the chart is the same.
    mt4.insert(0, "2012.13.01,00:00,1,1,1,1,1\r\n");
    mt4 += "garbage\r\n";
    QVERIFY(WriteFile(folders[1] + QStringLiteral("/EURUSD240.csv"), mt4));
    settings.historyFolder = folders[1];
    const QuoteChart skipping = DrawTrade(trade, settings);
    QCOMPARE(skipping.skipped, 2);
    QCOMPARE(skipping.candles.size(), charts[0].candles.size());
}

QTEST_GUILESS_MAIN(TestBarSources)
#include "tst_barsources.moc"
