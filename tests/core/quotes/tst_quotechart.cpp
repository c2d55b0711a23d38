// The drawn trade: the window of bars, marks and fillers, candle colours, the open mark's shape,
// the checks made before anything is read, and history file errors.
#include "historyfixture.h"
#include "quotes/quotechart.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

using namespace historyfixture;

namespace {

// Cell texts of one trade: a BUY on EURUSD opened at 2010.05.12 10:23 and closed at 14:10 the same
// day. Each test changes only the cells it is about, so the rest stay valid.
struct TradeTexts {
    QString openDate = QStringLiteral("2010.05.12");
    QString openTime = QStringLiteral("10:23:00");
    QString closeDate = QStringLiteral("2010.05.12");
    QString closeTime = QStringLiteral("14:10:00");
    QString type = QStringLiteral("BUY");
    QString symbol = QStringLiteral("EURUSD");
    QString openPrice = QStringLiteral("1.2000");
    QString stopLoss = QStringLiteral("1.1950");
    QString takeProfit = QStringLiteral("1.2100");
    QString closePrice = QStringLiteral("1.2050");
};

// Builds the selected row from the texts, in the cell order DrawTrade reads. The cells not in
// TradeTexts get fixed values. Row 7 is the default; the bad-input tests expect cell errors to
// report this row.
SelectedTrade tradeOf(const TradeTexts &t, int row = 7)
{
    return SelectedTrade{row,
                         {QStringLiteral("1001"), t.openDate, t.openTime, t.type,
                          QStringLiteral("0.10"), t.symbol, t.openPrice, t.stopLoss, t.takeProfit,
                          t.closeDate, t.closeTime, t.closePrice, QStringLiteral("0.00"),
                          QStringLiteral("12.50")}};
}

// The time of the first point of `points` with `colour`, -1 when there is none.
qint64 markTime(const std::vector<QuotePoint> &points, std::uint32_t colour)
{
    // msecs is divided by 1000 to compare with utc() seconds. Only the first point of the colour
    // counts, so later points of that colour do not affect the result.
    for (const QuotePoint &p : points)
        if (p.colour == colour)
            return p.msecs / 1000;
    return -1;
}

} // namespace

// Declaring these types as metatypes lets QTest store them in data columns.
Q_DECLARE_METATYPE(TradeTexts)
Q_DECLARE_METATYPE(OpenShape)

class TestQuoteChart : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void drawsTheWindowAroundTheTrade();
    void openAtABarsTimeMarksThatBar();
    void window_data();
    void window();
    void candleColours_data();
    void candleColours();
    void openShape_data();
    void openShape();
    void badInputChangesNothing_data();
    void badInputChangesNothing();
    void historyFileErrors();
    void shortFileDrawsNothing();
    void unorderedBarsEndTheDrawing();
    void bothFormatsDrawTheSame();

private:
    // Position 4 of the table is Н1 (60 minutes) and position 6 is D1. The bar limit and the GMT
    // shift are stored as text, like the other input cells, and the caption is taken from the
    // table so that the title can be checked.
    QuoteSettings settingsFor(const QString &folder, int timeframe = 4, int barLimit = 30,
                              int shift = 0) const;
    QTemporaryDir m_dir;
    QString m_h1;   // EURUSD60.hst, hourly 2010-05-08 .. 2010-07-01 (version 401)
    QString m_d1;   // EURUSD1440.hst, daily from 2010-01-01, 200 days (version 400)
    QString m_ends; // EURUSD60.hst, hourly 2010-12-25 .. 2011-01-08
};

// Writes the shared fixtures. The Н1 file (version 401) holds 54 × 24 hourly bars from 2010-05-08,
// ending at 2010-06-30 23:00. The D1 file (version 400) sits in the same folder, so choosing the
// timeframe alone picks it. The "ends" file covers 15 days from 2010-12-25, across the year
// change.
void TestQuoteChart::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_h1 = m_dir.filePath(QStringLiteral("h1"));
    m_ends = m_dir.filePath(QStringLiteral("ends"));
    QVERIFY(QDir().mkpath(m_h1) && QDir().mkpath(m_ends));
    QVERIFY(WriteFile(m_h1 + QStringLiteral("/EURUSD60.hst"),
                      historyBytes(401, risingBars(utc(2010, 5, 8), 54 * 24, 60))));
    QVERIFY(WriteFile(m_h1 + QStringLiteral("/EURUSD1440.hst"),
                      historyBytes(400, risingBars(utc(2010, 1, 1), 200, 1440))));
    QVERIFY(WriteFile(m_ends + QStringLiteral("/EURUSD60.hst"),
                      historyBytes(401, risingBars(utc(2010, 12, 25), 15 * 24, 60))));
}

QuoteSettings TestQuoteChart::settingsFor(const QString &folder, int timeframe, int barLimit,
                                          int shift) const
{
    QuoteSettings s;
    s.historyFolder = folder;
    s.timeframe = timeframe;
    s.timeframeText = Timeframes()[size_t(timeframe)].caption;
    s.barLimit = QString::number(barLimit);
    s.gmtShift = QString::number(shift);
    return s;
}

// Checks the full drawing for the default trade with a limit of 30 on Н1. The title is the symbol
// plus the caption, and the file is folder, separator, symbol, minutes and ".hst". BUY gives the
// Up shape. The window runs from midnight of the look-back date up to the limit plus one bars
// after the close: 24 + 24 + 22 = 70 candles.
void TestQuoteChart::drawsTheWindowAroundTheTrade()
{
    // N = 30 on Н1, open 2010-05-12 10:23: FirstDate is 2010-05-11 (10:23 − 30 h = 04:23), and the
    // drawing starts with that date's first bar.
    const QuoteChart chart = DrawTrade(tradeOf({}), settingsFor(m_h1));
    QVERIFY(!chart.error);
    QCOMPARE(chart.title, QStringLiteral("EURUSD Н1"));
    QCOMPARE(chart.file, m_h1 + QDir::separator() + QStringLiteral("EURUSD60.hst"));
    QCOMPARE(chart.version, std::optional<int>(401));
    QCOMPARE(chart.openShape, OpenShape::Up);

    QCOMPARE(chart.candles.front().msecs, utc(2010, 5, 11) * 1000);
    // 31 bars strictly after the close (14:10): 15:00 on the 12th to 21:00 on the 13th.
    QCOMPARE(chart.candles.back().msecs, utc(2010, 5, 13, 21) * 1000);
    // 24 candles on the 11th, 24 on the 12th and 22 on the 13th (00:00–21:00).
    QCOMPARE(chart.candles.size(), size_t(24 + 24 + 22));

    // 35 bars open before 10:23 (the 11th and 00:00-10:00 of the 12th): each mark series gets
    // a black filler at low − low × 0.001 on each of them, then the marks.
    for (const auto *series : {&chart.open, &chart.stopLoss, &chart.takeProfit, &chart.close}) {
        // Each of the four series holds 35 fillers and then one mark, so 36 points, with no points
        // after its mark.
        QCOMPARE(series->size(), size_t(36));
        for (size_t i = 0; i < 35; ++i) {
            const QuoteCandle &candle = chart.candles[i];
            QCOMPARE((*series)[i].msecs, candle.msecs);
            QCOMPARE((*series)[i].value, candle.low - candle.low * 0.001);
            QCOMPARE((*series)[i].colour, QuoteColour::Black);
        }
    }
    const qint64 eleven = utc(2010, 5, 12, 11) * 1000;
    // The open and its stop loss and take profit are marked on the first bar at or after 10:23,
    // the 11:00 bar. The close is marked on the first bar after 14:10, the 15:00 bar. Each mark
    // carries its price, and its colour tells the series apart.
    QCOMPARE(chart.open[35].msecs, eleven);
    QCOMPARE(chart.open[35].value, 1.2);
    QCOMPARE(chart.open[35].colour, QuoteColour::Yellow);
    QCOMPARE(chart.stopLoss[35].msecs, eleven);
    QCOMPARE(chart.stopLoss[35].value, 1.195);
    QCOMPARE(chart.stopLoss[35].colour, QuoteColour::Red);
    QCOMPARE(chart.takeProfit[35].msecs, eleven);
    QCOMPARE(chart.takeProfit[35].value, 1.21);
    QCOMPARE(chart.takeProfit[35].colour, QuoteColour::Aqua);
    QCOMPARE(chart.close[35].msecs, utc(2010, 5, 12, 15) * 1000);
    QCOMPARE(chart.close[35].value, 1.205);
    QCOMPARE(chart.close[35].colour, QuoteColour::Yellow);
}

// An open exactly at a bar's start marks that bar, not the next one. That leaves one filler fewer:
// 24 + 10 = 34, plus the mark, is 35 points.
void TestQuoteChart::openAtABarsTimeMarksThatBar()
{
    TradeTexts t;
    t.openTime = QStringLiteral("10:00:00");
    const QuoteChart chart = DrawTrade(tradeOf(t), settingsFor(m_h1));
    QCOMPARE(markTime(chart.open, QuoteColour::Yellow), utc(2010, 5, 12, 10));
    QCOMPARE(chart.open.size(), size_t(35));
}

void TestQuoteChart::window_data()
{
    // "d1" uses the h1 folder with timeframe position 6, where the daily file lives.
    QTest::addColumn<QString>("folder"); // "h1", "d1" (same folder, timeframe D1) or "ends"
    QTest::addColumn<TradeTexts>("trade");
    QTest::addColumn<int>("barLimit");
    QTest::addColumn<int>("shift");
    QTest::addColumn<qint64>("first");     // first candle
    QTest::addColumn<qint64>("last");      // last candle
    QTest::addColumn<qint64>("openMark");  // -1: none
    QTest::addColumn<qint64>("closeMark"); // -1: none

    TradeTexts t;
    t.openDate = t.closeDate = QStringLiteral("2010.06.01");
    t.openTime = QStringLiteral("01:00:00");
    t.closeTime = QStringLiteral("02:00:00");
    // Open at 01:00 on June 1: 01:00 − 30 h falls on May 30, so the drawing starts at May 30
    // 00:00. The 31 bars after the 02:00 close are 03:00–23:00 (21 bars) and 00:00–09:00 on June 2
    // (10 bars). A close at a bar's start marks that bar.
    QTest::newRow("month end") << "h1" << t << 30 << 0 << utc(2010, 5, 30) << utc(2010, 6, 2, 9)
                               << utc(2010, 6, 1, 1) << utc(2010, 6, 1, 2);
    t.openDate = t.closeDate = QStringLiteral("2011.01.01");
    QTest::newRow("year end") << "ends" << t << 30 << 0 << utc(2010, 12, 30) << utc(2011, 1, 2, 9)
                              << utc(2011, 1, 1, 1) << utc(2011, 1, 1, 2);
    t = TradeTexts();
    t.openDate = QStringLiteral("2010.05.01");
    // Nothing lies before 2010-05-08, so the drawing starts at the first bar of the file, and that
    // same bar carries the open mark.
    QTest::newRow("open before the first bar")
        << "h1" << t << 30 << 0 << utc(2010, 5, 8) << utc(2010, 5, 13, 21) << utc(2010, 5, 8)
        << utc(2010, 5, 12, 15);
    t = TradeTexts();
    t.closeDate = QStringLiteral("2010.07.30");
    // No bar lies after the close, so the drawing runs to the last bar of the file and has no
    // close mark.
    QTest::newRow("close after the last bar")
        << "h1" << t << 30 << 0 << utc(2010, 5, 11) << utc(2010, 6, 30, 23) << utc(2010, 5, 12, 11)
        << qint64(-1);
    t = TradeTexts();
    t.openTime = QStringLiteral("10:10:00");
    t.closeTime = QStringLiteral("10:40:00");
    // Both times fall inside the 10:00 bar, so both marks go to 11:00. The 31 bars after 10:40 end
    // at 17:00 on the 13th.
    QTest::newRow("open and close in one bar")
        << "h1" << t << 30 << 0 << utc(2010, 5, 11) << utc(2010, 5, 13, 17) << utc(2010, 5, 12, 11)
        << utc(2010, 5, 12, 11);
    // With a limit of 0 the look-back date is the open's own date, and exactly one bar follows the
    // close (15:00).
    QTest::newRow("bar limit 0") << "h1" << TradeTexts() << 0 << 0 << utc(2010, 5, 12)
                                 << utc(2010, 5, 12, 15) << utc(2010, 5, 12, 11)
                                 << utc(2010, 5, 12, 15);
    // open − LookBack lies after the open: that date's first bar is drawn, then reading stops.
    QTest::newRow("negative bar limit") << "h1" << TradeTexts() << -20 << 0 << utc(2010, 5, 13)
                                        << utc(2010, 5, 13) << utc(2010, 5, 13) << utc(2010, 5, 13);
    t = TradeTexts();
    t.openDate = QStringLiteral("2010.05.11");
    t.openTime = QStringLiteral("23:30:00");
    t.closeDate = QStringLiteral("2010.05.12");
    t.closeTime = QStringLiteral("01:00:00");
    // The shift is added to the trade times before anything else. 23:30 + 7 h is 06:30 on the
    // 12th, and 01:00 + 7 h is 08:00. Three hours before 06:30 is still the 12th, so the drawing
    // starts at 00:00. The marks fall at 07:00 and 08:00, and the four bars after 08:00 end at
    // 12:00.
    QTest::newRow("shift rolls the day over")
        << "h1" << t << 3 << 7 << utc(2010, 5, 12) << utc(2010, 5, 12, 12) << utc(2010, 5, 12, 7)
        << utc(2010, 5, 12, 8);
    t.openDate = t.closeDate = QStringLiteral("2010.05.12");
    t.openTime = QStringLiteral("00:30:00");
    t.closeTime = QStringLiteral("02:00:00");
    // 00:30 − 1 h is 23:30 on the 11th, so the drawing starts on the 11th and the open mark is the
    // next bar, 00:00 on the 12th. The close becomes 01:00, and with a limit of 0 a single bar
    // (02:00) follows it.
    QTest::newRow("negative shift rolls it back")
        << "h1" << t << 0 << -1 << utc(2010, 5, 11) << utc(2010, 5, 12, 2) << utc(2010, 5, 12)
        << utc(2010, 5, 12, 1);
    t = TradeTexts();
    t.closeDate = QStringLiteral("2010.05.14");
    // D1 looks back N days (not N half-days): 30 days before the 12th of May is the 12th of April.
    QTest::newRow("D1 looks back N days")
        << "d1" << t << 30 << 0 << utc(2010, 4, 12) << utc(2010, 6, 14) << utc(2010, 5, 13)
        << utc(2010, 5, 15);
}

void TestQuoteChart::window()
{
    QFETCH(QString, folder);
    QFETCH(TradeTexts, trade);
    QFETCH(int, barLimit);
    QFETCH(int, shift);
    QFETCH(qint64, first);
    QFETCH(qint64, last);
    QFETCH(qint64, openMark);
    QFETCH(qint64, closeMark);
    const bool daily = folder == QLatin1String("d1");
    const QString path = folder == QLatin1String("ends") ? m_ends : m_h1;
    // Position 6 is D1 and position 4 is Н1, as in the table.
    const QuoteChart chart =
        DrawTrade(tradeOf(trade), settingsFor(path, daily ? 6 : 4, barLimit, shift));
    QVERIFY(!chart.error);
    QVERIFY(!chart.candles.empty());
    QCOMPARE(chart.candles.front().msecs / 1000, first);
    QCOMPARE(chart.candles.back().msecs / 1000, last);
    // The fixture has no gaps, so neither has the drawing (across month and year ends too).
    const qint64 step = (daily ? 86400 : 3600) * 1000;
    for (size_t i = 1; i < chart.candles.size(); ++i)
        QCOMPARE(chart.candles[i].msecs - chart.candles[i - 1].msecs, step);
    QCOMPARE(markTime(chart.open, QuoteColour::Yellow), openMark);
    // The stop loss and take profit are marked together with the open, so they share its time.
    QCOMPARE(markTime(chart.stopLoss, QuoteColour::Red), openMark);
    QCOMPARE(markTime(chart.takeProfit, QuoteColour::Aqua), openMark);
    QCOMPARE(markTime(chart.close, QuoteColour::Yellow), closeMark);
    // Fillers on every bar before the open, none from the open on.
    const size_t before =
        size_t(std::count_if(chart.candles.begin(), chart.candles.end(), [&](const QuoteCandle &c) {
            return openMark < 0 || c.msecs / 1000 < openMark;
        }));
    QCOMPARE(
        size_t(std::count_if(chart.open.begin(), chart.open.end(),
                             [](const QuotePoint &p) { return p.colour == QuoteColour::Black; })),
        before);
}

// A candle's colour comes from comparing its close with the previous candle's close; an equal
// close keeps the previous colour. The first candle is compared with its own open, and it is white
// when the two are equal. Worked row "first falls": 0.9 < 1.0 gives black, then 1.0 > 0.9 white,
// 1.0 = 1.0 stays white, 0.95 < 1.0 black, 0.95 = 0.95 stays black, 1.1 > 0.95 white. The opens
// after the first are chosen to contradict the close-to-close result.
void TestQuoteChart::candleColours_data()
{
    QTest::addColumn<QList<double>>("opens");
    QTest::addColumn<QList<double>>("closes");
    QTest::addColumn<QList<uint>>("colours");
    const uint w = QuoteColour::White, b = QuoteColour::Black;
    // Against the previous candle's close, not the candle's own open; equal keeps the colour.
    QTest::newRow("first falls") << QList<double>{1.0, 0.5, 1.2, 0.8, 2.0, 2.0}
                                 << QList<double>{0.9, 1.0, 1.0, 0.95, 0.95, 1.1}
                                 << QList<uint>{b, w, w, b, b, w};
    QTest::newRow("first rises") << QList<double>{1.0, 1.5, 0.1} << QList<double>{1.1, 1.05, 1.05}
                                 << QList<uint>{w, b, b};
    QTest::newRow("first flat") << QList<double>{1.0, 1.0} << QList<double>{1.0, 1.0}
                                << QList<uint>{w, w};
}

void TestQuoteChart::candleColours()
{
    QFETCH(QList<double>, opens);
    QFETCH(QList<double>, closes);
    QFETCH(QList<uint>, colours);
    std::vector<HistoryBar> bars;
    for (int i = 0; i < opens.size(); ++i)
        bars.push_back({utc(2010, 5, 12, i), opens[i], 3.0, 0.1, closes[i]});
    const QString folder = m_dir.filePath(QStringLiteral("colours"));
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(WriteFile(folder + QStringLiteral("/EURUSD60.hst"), historyBytes(401, bars)));
    TradeTexts t;
    // Closing in June puts no bar after the close. The look-back date (the 11th) lies before the
    // file, so every written bar is drawn.
    t.closeDate = QStringLiteral("2010.06.01");
    const QuoteChart chart = DrawTrade(tradeOf(t), settingsFor(folder));
    QCOMPARE(chart.candles.size(), size_t(opens.size()));
    for (int i = 0; i < opens.size(); ++i) {
        QCOMPARE(chart.candles[size_t(i)].open, opens[i]);
        QCOMPARE(chart.candles[size_t(i)].close, closes[i]);
        QCOMPARE(chart.candles[size_t(i)].colour, std::uint32_t(colours[i]));
    }
}

// The type text is compared exactly. "BUY" and "BUYSTOP " (with its trailing blank) give Up, and
// "SELL" and "SELLSTOP" give Down. Any other text, including lower case, keeps the shape from the
// previous drawing.
void TestQuoteChart::openShape_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<OpenShape>("previous");
    QTest::addColumn<OpenShape>("expected");
    QTest::newRow("BUY") << "BUY" << OpenShape::Down << OpenShape::Up;
    QTest::newRow("BUYSTOP with its blank") << "BUYSTOP " << OpenShape::Down << OpenShape::Up;
    QTest::newRow("SELL") << "SELL" << OpenShape::Up << OpenShape::Down;
    QTest::newRow("SELLSTOP") << "SELLSTOP" << OpenShape::Up << OpenShape::Down;
    QTest::newRow("BUYLIMIT after a SELL") << "BUYLIMIT" << OpenShape::Down << OpenShape::Down;
    QTest::newRow("BUYSTOP without the blank") << "BUYSTOP" << OpenShape::Down << OpenShape::Down;
    QTest::newRow("lower case") << "sell" << OpenShape::Up << OpenShape::Up;
}

void TestQuoteChart::openShape()
{
    QFETCH(QString, type);
    QFETCH(OpenShape, previous);
    QFETCH(OpenShape, expected);
    TradeTexts t;
    t.type = type;
    QuoteSettings settings = settingsFor(m_h1);
    settings.previousShape = previous;
    QCOMPARE(DrawTrade(tradeOf(t), settings).openShape, expected);
}

// Each row breaks one or more inputs. The expected error names the row (−1 for a setting), the
// column and the offending text.
void TestQuoteChart::badInputChangesNothing_data()
{
    QTest::addColumn<TradeTexts>("trade");
    QTest::addColumn<QStringList>("fields"); // shift, bar limit, timeframe position
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("text");

    const QStringList good{"0", "30", "4"};
    // Builds a row with the good settings and the trade's row 7.
    auto bad = [&](const char *name, TradeTexts t, const char *column, const QString &text) {
        QTest::newRow(name) << t << good << 7 << QString::fromLatin1(column) << text;
    };
    TradeTexts t;
    t.openDate = QStringLiteral("2010.13.01");
    bad("month 13", t, "OpenDate", t.openDate);
    t = TradeTexts();
    t.openDate = QStringLiteral("2010.02.30");
    bad("February 30", t, "OpenDate", t.openDate);
    t = TradeTexts();
    t.openDate = QStringLiteral("10.05.12");
    bad("two-digit year", t, "OpenDate", t.openDate);
    t = TradeTexts();
    t.openTime = QStringLiteral("24:00:00");
    bad("hour 24", t, "OpenTime", t.openTime);
    t = TradeTexts();
    t.closeDate = QString();
    bad("empty close date", t, "CloseDate", QString());
    t = TradeTexts();
    t.closeTime = QStringLiteral("14:60:00");
    bad("minute 60", t, "CloseTime", t.closeTime);
    t = TradeTexts();
    t.closeTime = QStringLiteral("14:10");
    bad("time without seconds", t, "CloseTime", t.closeTime);
    t = TradeTexts();
    t.openPrice = QStringLiteral("abc");
    bad("open price", t, "OpenPrice", t.openPrice);
    t = TradeTexts();
    t.stopLoss = QString();
    bad("stop loss", t, "StopLoss", QString());
    t = TradeTexts();
    t.takeProfit = QStringLiteral("1.2.3");
    bad("take profit", t, "TakeProfit", t.takeProfit);
    t = TradeTexts();
    t.closePrice = QStringLiteral("x");
    bad("close price", t, "ClosePrice", t.closePrice);
    // The first bad cell in the order of the check is the one named.
    t = TradeTexts();
    t.closePrice = QStringLiteral("x");
    t.openTime = QStringLiteral("x");
    t.takeProfit = QStringLiteral("x");
    bad("open time before the prices", t, "OpenTime", QStringLiteral("x"));
    t = TradeTexts();
    t.stopLoss = QStringLiteral("x");
    t.closeTime = QStringLiteral("x");
    bad("close time before the stop loss", t, "CloseTime", QStringLiteral("x"));
    // A bad cell is found also when the file would not open: nothing is read before the check.
    t = TradeTexts();
    t.symbol = QStringLiteral("NOSUCH");
    t.openPrice = QStringLiteral("x");
    bad("cells before the file", t, "OpenPrice", QStringLiteral("x"));

    // Settings errors carry row −1 and the setting's caption as the column, compared as the exact
    // text the code uses. The shift must be a whole number, and an empty shift is rejected.
    QTest::newRow("shift 1.5") << TradeTexts() << QStringList{"1.5", "30", "4"} << -1
                               << "Смещение GTM"
                               << "1.5";
    QTest::newRow("empty shift") << TradeTexts() << QStringList{"", "30", "4"} << -1
                                 << "Смещение GTM"
                                 << "";
    QTest::newRow("bar limit abc")
        << TradeTexts() << QStringList{"0", "abc", "4"} << -1 << "Лимит баров"
        << "abc";
    // 99999999999 does not fit in an int, so it is rejected rather than wrapped.
    QTest::newRow("bar limit too large")
        << TradeTexts() << QStringList{"0", "99999999999", "4"} << -1 << "Лимит баров"
        << "99999999999";
    // A timeframe position of −1 reports the caption text, set to "H2" by the test below.
    QTest::newRow("no timeframe") << TradeTexts() << QStringList{"0", "30", "-1"} << -1
                                  << "Таймфрейм"
                                  << "H2";
}

// Fills the settings from the row, then checks the error and that the chart is left empty: no
// title, no file, no candles and no marks.
void TestQuoteChart::badInputChangesNothing()
{
    QFETCH(TradeTexts, trade);
    QFETCH(QStringList, fields);
    QFETCH(int, row);
    QFETCH(QString, column);
    QFETCH(QString, text);
    QuoteSettings settings = settingsFor(m_h1);
    settings.gmtShift = fields[0];
    settings.barLimit = fields[1];
    settings.timeframe = fields[2].toInt();
    if (settings.timeframe < 0)
        settings.timeframeText = QStringLiteral("H2");
    const QuoteChart chart = DrawTrade(tradeOf(trade), settings);
    QVERIFY(chart.error);
    QCOMPARE(chart.error->row, row);
    QCOMPARE(chart.error->column, column);
    QCOMPARE(chart.error->text, text);
    // describe() must at least mention the column, so the message can point to the bad cell.
    QVERIFY(chart.error->describe().contains(column));
    QVERIFY(chart.title.isEmpty() && chart.file.isEmpty() && chart.candles.empty() &&
            chart.open.empty());
}

// A missing history file is reported as a "history" error with row −1. The text is the full path,
// and the message is the reader's own. The chart is left empty.
void TestQuoteChart::historyFileErrors()
{
    TradeTexts t;
    t.symbol = QStringLiteral("GBPUSD");
    QuoteChart chart = DrawTrade(tradeOf(t), settingsFor(m_h1));
    QVERIFY(chart.error);
    QCOMPARE(chart.error->row, -1);
    QCOMPARE(chart.error->column, QStringLiteral("history"));
    QCOMPARE(chart.error->text, m_h1 + QDir::separator() + QStringLiteral("GBPUSD60.hst"));
    QCOMPARE(chart.error->message, QStringLiteral("Не могу открыть файл"));
    QVERIFY(chart.candles.empty() && chart.title.isEmpty());

    const QString folder = m_dir.filePath(QStringLiteral("v500"));
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(WriteFile(folder + QStringLiteral("/EURUSD60.hst"),
                      historyBytes(500, risingBars(utc(2010, 5, 12), 3, 60))));
    chart = DrawTrade(tradeOf({}), settingsFor(folder));
    QVERIFY(chart.error);
    QCOMPARE(chart.error->column, QStringLiteral("history"));
    QCOMPARE(chart.error->text, folder + QDir::separator() + QStringLiteral("EURUSD60.hst"));
    // An unknown version stops the drawing, and the message names the version.
    QVERIFY(chart.error->message.contains(QStringLiteral("500")));
}

// 100 bytes is shorter than the 148-byte header. As in the reader's size tests, this is not an
// error: the title is set, but there is no version and nothing is drawn.
void TestQuoteChart::shortFileDrawsNothing()
{
    const QString folder = m_dir.filePath(QStringLiteral("short"));
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(WriteFile(folder + QStringLiteral("/EURUSD60.hst"), QByteArray(100, '\1')));
    const QuoteChart chart = DrawTrade(tradeOf({}), settingsFor(folder));
    QVERIFY(!chart.error);
    QCOMPARE(chart.title, QStringLiteral("EURUSD Н1"));
    QVERIFY(!chart.version);
    QVERIFY(chart.candles.empty() && chart.open.empty() && chart.close.empty());
}

// Multiplying by 181 modulo 500 scatters the 500 hourly times. Bars 7, 57, … are set one day
// before 1970 and bars 9, 59, … beyond year 9999. For each limit the drawing must finish without
// an error, draw no more candles than there are bars, and keep every candle inside the valid time
// range.
void TestQuoteChart::unorderedBarsEndTheDrawing()
{
    // Bars in a jumbled order, some before 1970 or after 9999: the drawing ends, within the file.
    std::vector<HistoryBar> bars = risingBars(utc(2010, 5, 10), 500, 60);
    for (size_t i = 0; i < bars.size(); ++i) {
        bars[i].time = utc(2010, 5, 10) + qint64((i * 181) % 500) * 3600;
        if (i % 50 == 7)
            bars[i].time = -86400;
        if (i % 50 == 9)
            bars[i].time = BarDateTime::kEndSeconds + 3600;
    }
    const QString folder = m_dir.filePath(QStringLiteral("jumbled"));
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(WriteFile(folder + QStringLiteral("/EURUSD60.hst"), historyBytes(401, bars)));
    for (const int limit : {-1, 0, 30, 300, 100000}) {
        const QuoteChart chart = DrawTrade(tradeOf({}), settingsFor(folder, 4, limit));
        QVERIFY(!chart.error);
        QVERIFY(chart.candles.size() <= bars.size());
        for (const QuoteCandle &c : chart.candles)
            QVERIFY(c.msecs >= 0 && c.msecs < BarDateTime::kEndSeconds * 1000);
    }
}

// Timeframe position 5 is Н4. A SELL gives the Down shape. Each series is compared point by point
// between the two formats.
void TestQuoteChart::bothFormatsDrawTheSame()
{
    // The real EURUSD H4 series in both record formats, as two terminal folders.
    QuoteChart charts[2];
    const char *const files[2] = {"EURUSD240-v400.hst", "EURUSD240-v401.hst"};
    for (int i = 0; i < 2; ++i) {
        const QString folder = m_dir.filePath(QStringLiteral("real%1").arg(i));
        QVERIFY(QDir().mkpath(folder));
        const QString target = folder + QStringLiteral("/EURUSD240.hst");
        // QFile::copy does not overwrite an existing file, so any earlier copy is removed first.
        QFile::remove(target);
        QVERIFY(
            QFile::copy(QStringLiteral(TEST_DATA_DIR "/") + QString::fromLatin1(files[i]), target));
        TradeTexts t;
        t.openDate = QStringLiteral("2012.03.14");
        t.openTime = QStringLiteral("09:30:00");
        t.closeDate = QStringLiteral("2012.03.20");
        t.closeTime = QStringLiteral("17:45:00");
        t.type = QStringLiteral("SELL");
        t.openPrice = QStringLiteral("1.3050");
        t.stopLoss = QStringLiteral("1.3150");
        t.takeProfit = QStringLiteral("1.2900");
        t.closePrice = QStringLiteral("1.3120");
        charts[i] = DrawTrade(tradeOf(t), settingsFor(folder, 5, 30, 0));
        QVERIFY(!charts[i].error);
    }
    QCOMPARE(charts[0].version, std::optional<int>(400));
    QCOMPARE(charts[1].version, std::optional<int>(401));
    QCOMPARE(charts[0].title, QStringLiteral("EURUSD Н4"));
    QCOMPARE(charts[1].openShape, OpenShape::Down);
    // More than 31 candles means the look-back part was drawn as well, not only the bars after the
    // close.
    QVERIFY(charts[0].candles.size() > 31);
    QCOMPARE(charts[0].candles.size(), charts[1].candles.size());
    for (size_t i = 0; i < charts[0].candles.size(); ++i) {
        const QuoteCandle &a = charts[0].candles[i], &b = charts[1].candles[i];
        QVERIFY(a.msecs == b.msecs && a.open == b.open && a.high == b.high && a.low == b.low &&
                a.close == b.close && a.colour == b.colour);
    }
    // Member pointers let one loop compare all four mark series between the two charts.
    for (auto member :
         {&QuoteChart::open, &QuoteChart::close, &QuoteChart::stopLoss, &QuoteChart::takeProfit}) {
        const std::vector<QuotePoint> &a = charts[0].*member, &b = charts[1].*member;
        QCOMPARE(a.size(), b.size());
        for (size_t i = 0; i < a.size(); ++i)
            QVERIFY(a[i].msecs == b[i].msecs && a[i].value == b[i].value &&
                    a[i].colour == b[i].colour);
    }
    // The H4 bars start at 08:00 and 12:00. The first bar at or after the 09:30 open is therefore
    // 12:00, and the first after the 17:45 close is 20:00.
    QCOMPARE(markTime(charts[0].open, QuoteColour::Yellow), utc(2012, 3, 14, 12));
    QCOMPARE(markTime(charts[0].close, QuoteColour::Yellow), utc(2012, 3, 20, 20));
}

// The Q_OBJECT class is declared in this .cpp file, so its .moc output is included here.
QTEST_APPLESS_MAIN(TestQuoteChart)
#include "tst_quotechart.moc"
