// MAE and MFE per trade from the bars, the points, the per-pair grid, what is left out, the
// checks made before any bar is read, and the one-pass measuring against a plain search.
#include "analysis/excursions.h"
#include "historyfixture.h"
#include "statementfixture.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <random>

using namespace historyfixture;

namespace {

// Hourly bars of 2010-05-10 (a Monday) around 1.2000; hours 10, 11 and 12 move.
std::vector<HistoryBar> eurusdBars()
{
    std::vector<HistoryBar> bars;
    for (int hour = 0; hour < 24; ++hour)
        bars.push_back({utc(2010, 5, 10, hour), 1.2000, 1.2001, 1.1999, 1.2000});
    // Three bars carry the only movement; every other hour stays within one point of 1.2000, so
    // each expected value below can be traced to bars 10, 11 and 12.
    bars[10] = {utc(2010, 5, 10, 10), 1.2000, 1.2030, 1.1990, 1.2010};
    bars[11] = {utc(2010, 5, 10, 11), 1.2010, 1.2050, 1.1950, 1.2000};
    bars[12] = {utc(2010, 5, 10, 12), 1.2000, 1.2020, 1.1980, 1.2015};
    return bars;
}

// Builds one statement row dated 2010.05.10 with the given times and prices as text, so each test
// can spoil exactly the cells it wants.
Order trade(const QString &type, const QString &open, const QString &close,
            const QString &openPrice, const QString &closePrice,
            const QString &symbol = QStringLiteral("EURUSD"))
{
    Order o;
    o.type = type;
    o.symbol = symbol;
    o.openDate = QStringLiteral("2010.05.10");
    o.openTime = open;
    o.closeTime = close;
    o.openPrice = openPrice;
    o.closePrice = closePrice;
    return o;
}

} // namespace

// QTest data columns and QFETCH need Order registered as a metatype.
Q_DECLARE_METATYPE(Order)

class TestExcursions : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void oneTrade_data();
    void oneTrade();
    void gridOnAHandWorkedStatement();
    void badCells_data();
    void badCells();
    void unreadableHistoryFile();
    void onePassAgreesWithAPlainSearch();

private:
    // Points the calculation at the temporary history folder and passes the GMT shift as text, as
    // the statement form would.
    ExcursionsSettings settings(int shift = 0) const;
    QTemporaryDir m_dir;
    QString m_folder;
};

void TestExcursions::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_folder = m_dir.filePath(QStringLiteral("history"));
    QVERIFY(QDir().mkpath(m_folder));
    // The EURUSD bars use header version 401 and GBPUSD uses 400, so both header versions are read
    // successfully.
    QVERIFY(WriteFile(m_folder + QStringLiteral("/EURUSD60.hst"), historyBytes(401, eurusdBars())));
    // GBPUSD near 2.0 in whole binary fractions, as an H1 file and, finer, an M5 export.
    const std::vector<HistoryBar> gbpusd{{utc(2010, 5, 10, 10), 2.0, 2.125, 1.875, 2.0}};
    QVERIFY(WriteFile(m_folder + QStringLiteral("/GBPUSD60.hst"), historyBytes(400, gbpusd)));
    QByteArray m5;
    // Twelve M5 rows from 10:00 to 10:55; only 10:15 reaches 2.125 and only 10:35 reaches 1.875.
    // Any span covering both gives the same answer as the H1 bar, so only a span ending before
    // 10:15 shows which file was read.
    for (int i = 0; i < 12; ++i)
        m5 += QStringLiteral("2010.05.10,10:%1,2.0,%2,%3,2.0,1\n")
                  .arg(i * 5, 2, 10, QLatin1Char('0'))
                  .arg(i == 3 ? QStringLiteral("2.125") : QStringLiteral("2.0"))
                  .arg(i == 7 ? QStringLiteral("1.875") : QStringLiteral("2.0"))
                  .toLatin1();
    QVERIFY(WriteFile(m_folder + QStringLiteral("/GBPUSD5.csv"), m5));
}

ExcursionsSettings TestExcursions::settings(int shift) const
{
    ExcursionsSettings s;
    s.historyFolder = m_folder;
    s.gmtShift = QString::number(shift);
    return s;
}

void TestExcursions::oneTrade_data()
{
    QTest::addColumn<Order>("order");
    QTest::addColumn<int>("shift");
    QTest::addColumn<bool>("measured");
    QTest::addColumn<qint64>("mae");
    QTest::addColumn<qint64>("mfe");
    QTest::addColumn<qint64>("result");

    const QString p = QStringLiteral("1.2000");
    // Bars 10 and 11 give a high of 1.2050 and a low of 1.1950. Four decimals make a point 0.0001,
    // so MFE = MAE = 0.0050 / 0.0001 = 50, and the result is (1.2020 − 1.2000) / 0.0001 = 20.
    QTest::newRow("BUY over two bars") << trade("BUY", "10:15:00", "11:30:00", p, "1.2020") << 0
                                       << true << qint64(50) << qint64(50) << qint64(20);
    QTest::newRow("SELL over the same bars")
        << trade("SELL", "10:15:00", "11:30:00", p, "1.2020") << 0 << true << qint64(50)
        << qint64(50) << qint64(-20);
    // With a shift of 2, the statement's 08:15 to 09:30 is compared against bars 10 and 11, giving
    // the same numbers as the first row.
    QTest::newRow("the GMT shift moves the trade onto the bars")
        << trade("BUY", "08:15:00", "09:30:00", p, "1.2020") << 2 << true << qint64(50)
        << qint64(50) << qint64(20);
    // Only bar 10 counts: high 1.2030 gives an MFE of 30 and low 1.1990 gives an MAE of 10.
    QTest::newRow("one bar holds the open and the close")
        << trade("BUY", "10:15:00", "10:45:00", p, "1.2010") << 0 << true << qint64(10)
        << qint64(30) << qint64(10);
    // Bar 11 starts at the open, so it is included; bar 10 ends at 11:00 and is not.
    QTest::newRow("open and close at a bar's start take that bar only")
        << trade("SELL", "11:00:00", "11:00:00", p, "1.2000") << 0 << true << qint64(50)
        << qint64(50) << qint64(0);
    // Bar 12's high of 1.2020 is below the 1.2100 open, so the negative MFE is clamped to 0. The
    // MAE is 1.2100 − 1.1980 = 120 points.
    QTest::newRow("never below 0") << trade("BUY", "12:10:00", "12:20:00", "1.2100", "1.2015") << 0
                                   << true << qint64(120) << qint64(0) << qint64(-85);
    // Five decimals make a point 0.00001: 1.2020 − 1.20003 gives 197, 1.20003 − 1.1980 gives 203,
    // and 1.20100 − 1.20003 gives 97.
    QTest::newRow("points of five decimals")
        << trade("BUY", "12:10:00", "12:20:00", "1.20003", "1.20100") << 0 << true << qint64(203)
        << qint64(197) << qint64(97);
    // 2.25 − 2.0 = 0.25 exactly: 2.5 points of one decimal, away from zero either way.
    QTest::newRow("half a point away from zero, BUY")
        << trade("BUY", "10:10:00", "10:50:00", "2.0", "2.25", "GBPUSD") << 0 << true << qint64(1)
        << qint64(1) << qint64(3);
    QTest::newRow("half a point away from zero, SELL")
        << trade("SELL", "10:10:00", "10:50:00", "2.0", "2.25", "GBPUSD") << 0 << true << qint64(1)
        << qint64(1) << qint64(-3);
    // Bars 10:00, 10:05 and 10:10 are flat at 2.0, so the result is zero; the H1 bar would have
    // given 1 and 1.
    QTest::newRow("the finest file is read (M5, not H1)")
        << trade("BUY", "10:00:00", "10:12:00", "2.0", "2.0", "GBPUSD") << 0 << true << qint64(0)
        << qint64(0) << qint64(0);
    Order later = trade("BUY", "10:15:00", "11:30:00", p, "1.2020");
    later.openDate = later.closeDate = QStringLiteral("2010.06.01");
    // June lies past the last EURUSD bar, so no bar overlaps the span.
    QTest::newRow("after the history ends")
        << later << 0 << false << qint64(0) << qint64(0) << qint64(0);
    QTest::newRow("a symbol without history")
        << trade("BUY", "10:15:00", "11:30:00", p, "1.2020", "USDJPY") << 0 << false << qint64(0)
        << qint64(0) << qint64(0);
    QTest::newRow("closed before it opened") << trade("BUY", "11:30:00", "10:15:00", p, "1.2020")
                                             << 0 << false << qint64(0) << qint64(0) << qint64(0);
}

// Each row sits between a pending order and a limit order. A measured row must be the only trade
// and leave nothing missing; an unmeasured one must be counted once as missing under its symbol,
// with the count held as text.
void TestExcursions::oneTrade()
{
    QFETCH(Order, order);
    QFETCH(int, shift);
    QFETCH(bool, measured);
    // A pending row and a limit order around it are not measured.
    Order pending = order;
    // The trailing space and unparsable open price raise no error, which shows the pending row is
    // skipped before its cells are checked.
    pending.type = QStringLiteral("BUYSTOP ");
    pending.openPrice = QStringLiteral("x");
    Order limit = order;
    limit.type = QStringLiteral("BUYLIMIT");
    const ExcursionsResult r =
        CalculateExcursions(TableOf({pending, order, limit}), settings(shift));
    QVERIFY(!r.error);
    QCOMPARE(r.trades.size(), size_t(measured ? 1 : 0));
    if (measured) {
        // Rows count from 1 for the first order, so the middle row of the three is row 2.
        QCOMPARE(r.trades[0].row, 2);
        QTEST(r.trades[0].mae, "mae");
        QTEST(r.trades[0].mfe, "mfe");
        QTEST(r.trades[0].result, "result");
        QCOMPARE(r.missing.size(), size_t(0));
    } else {
        QCOMPARE(r.missing.size(), size_t(1));
        QCOMPARE(r.missing[0].symbol, order.symbol);
        QCOMPARE(r.missing[0].text, QStringLiteral("1"));
    }
}

// Seven rows across four symbols: five are measured, USDJPY has no history, and the XAUUSD pending
// row only contributes an empty symbol row to the grid.
void TestExcursions::gridOnAHandWorkedStatement()
{
    const QString p = QStringLiteral("1.2000");
    Order pending = trade("SELLSTOP", "10:15:00", "11:30:00", p, p, "XAUUSD");
    const StatementTable table = TableOf({
        trade("BUY", "10:15:00", "11:30:00", p, "1.2020"),             // mae 50 mfe 50 +20
        trade("SELL", "10:15:00", "11:30:00", p, "1.2020"),            // mae 50 mfe 50 -20
        trade("BUY", "10:00:00", "10:12:00", "2.0", "2.25", "GBPUSD"), // mae 0 mfe 0 +3
        trade("BUY", "10:15:00", "10:45:00", p, "1.2010"),             // mae 10 mfe 30 +10
        trade("BUY", "10:15:00", "11:30:00", p, "1.2020", "USDJPY"),   // no history
        trade("BUY", "12:10:00", "12:20:00", "1.2100", "1.2015"),      // mae 120 mfe 0 -85
        pending,
    });
    const ExcursionsResult r = CalculateExcursions(table, settings());
    QVERIFY(!r.error);
    QCOMPARE(r.trades.size(), size_t(5));
    // Trades keep statement order; row 5, USDJPY, is skipped, so the fifth trade is row 6.
    QCOMPARE(r.trades[2].row, 3);
    QCOMPARE(r.trades[3].row, 4);
    QCOMPARE(r.trades[4].row, 6);
    // One timeframe entry per symbol that was read, naming the file's period; symbols without bars
    // are absent.
    QCOMPARE(r.timeframes.size(), size_t(2));
    QCOMPARE(r.timeframes[0].symbol + r.timeframes[0].text, QStringLiteral("EURUSDH1"));
    QCOMPARE(r.timeframes[1].symbol + r.timeframes[1].text, QStringLiteral("GBPUSDM5"));
    QCOMPARE(r.missing.size(), size_t(1));
    QCOMPARE(r.missing[0].symbol + r.missing[0].text, QStringLiteral("USDJPY1"));

    const std::vector<QStringList> expected{
        ExcursionsGridHeader(),
        // winners +20, +10: MAE (50 + 10) / 2, MFE (50 + 30) / 2; losers −20, −85: MAE
        // (50 + 120) / 2, MFE (50 + 0) / 2; result −75 / 4; kept 30 / 80.
        {"EURUSD", "4", "30.00", "85.00", "25.00", "40.00", "-18.75", "37.50"},
        {"GBPUSD", "1", "0.00", "0.00", "0.00", "0.00", "3.00", ""},
        {"USDJPY", "0", "0.00", "0.00", "0.00", "0.00", "0.00", ""},
        {"XAUUSD", "0", "0.00", "0.00", "0.00", "0.00", "0.00", ""},
        // winners +20, +3, +10: MAE 60 / 3, MFE 80 / 3; result −72 / 5; kept 33 / 80.
        {"Итого", "5", "20.00", "85.00", "25.00", "26.67", "-14.40", "41.25"},
    };
    QCOMPARE(r.grid.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        QCOMPARE(r.grid[i], expected[i]);
    QCOMPARE(r.grid[0].size(), 8);
    QCOMPARE(r.grid[0][0], QStringLiteral("Вал.Пары"));
}

// Each row spoils one cell, and sometimes a second later cell, to check that the first failing
// cell in row and column order is the one reported.
void TestExcursions::badCells_data()
{
    QTest::addColumn<int>("row");         // the row to spoil (2 or 3)
    QTest::addColumn<int>("column");      // the column spoiled
    QTest::addColumn<QString>("text");    // its text
    QTest::addColumn<int>("column2");     // a later column of that row, spoiled too (-1: none)
    QTest::addColumn<QString>("failing"); // the column named

    QTest::newRow("open date") << 2 << int(Column::OpenDate) << "2010.02.30"
                               << int(Column::ClosePrice) << "OpenDate";
    QTest::newRow("open time before close date")
        << 2 << int(Column::OpenTime) << "10:15" << int(Column::CloseDate) << "OpenTime";
    // An empty close date must fail on its own, not be taken as a missing value.
    QTest::newRow("close date") << 3 << int(Column::CloseDate) << "" << -1 << "CloseDate";
    QTest::newRow("close time before open price")
        << 2 << int(Column::CloseTime) << "24:00:00" << int(Column::OpenPrice) << "CloseTime";
    QTest::newRow("open price before close price")
        << 3 << int(Column::OpenPrice) << "1,2x" << int(Column::ClosePrice) << "OpenPrice";
    QTest::newRow("close price") << 2 << int(Column::ClosePrice) << "abc" << -1 << "ClosePrice";
}

// Builds a table from the rows' text so cells can hold strings an Order field would never be
// given, then inserts a spoiled pending row first. This shifts every order down by one, hence the
// expected row + 1.
void TestExcursions::badCells()
{
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(QString, text);
    QFETCH(int, column2);
    const QString p = QStringLiteral("1.2000");
    std::vector<Order> orders{trade("BUY", "10:15:00", "11:30:00", p, "1.2020"),
                              trade("SELL", "10:15:00", "11:30:00", p, "1.2020"),
                              trade("BUY", "10:15:00", "11:30:00", p, "1.2020")};
    // Cells no measured row reads may hold anything.
    orders[0].profit = orders[0].stopLoss = orders[0].takeProfit = QStringLiteral("?");
    const StatementTable clean = TableOf(orders);
    std::vector<QStringList> rows;
    for (int r = 0; r < clean.rowCount(); ++r)
        rows.push_back(clean.rowTexts(r));
    rows[size_t(row)][column] = text;
    if (column2 >= 0)
        rows[size_t(row)][column2] = QStringLiteral("bad");
    // A later row's bad cell doesn't come first, and a pending row's is never read.
    if (row == 2)
        rows[3][column] = QStringLiteral("bad");
    Order pending = orders[0];
    pending.type = QStringLiteral("BUYSTOP ");
    pending.openDate = QStringLiteral("bad");
    rows.insert(rows.begin() + 1, TableOf({pending}).rowTexts(1));
    const StatementTable table = StatementTable::fromRows(rows);

    ExcursionsSettings s = settings();
    // The folder does not exist and the shift is not a number, yet the cell error is still
    // reported. Cells are therefore checked before the settings and before any file is opened.
    s.historyFolder = m_dir.filePath(QStringLiteral("none")); // nothing is read before the checks
    s.gmtShift = QStringLiteral("x");
    const ExcursionsResult r = CalculateExcursions(table, s);
    QVERIFY(r.error);
    QCOMPARE(r.error->row, row + 1);
    QTEST(r.error->column, "failing");
    // On error, no partial trades or grid are returned.
    QVERIFY(r.trades.empty() && r.grid.empty());

    // With every cell right, the GMT shift is the field that fails.
    const ExcursionsResult field = CalculateExcursions(TableOf(orders), s);
    QVERIFY(field.error);
    // A row of −1 marks an error in a settings field rather than in a table cell.
    QCOMPARE(field.error->row, -1);
    QCOMPARE(field.error->column, QStringLiteral("Смещение GTM"));
}

void TestExcursions::unreadableHistoryFile()
{
    const QString folder = m_dir.filePath(QStringLiteral("v500"));
    QVERIFY(QDir().mkpath(folder));
    // Written with header version 500 rather than the 400 or 401 used elsewhere. The whole
    // calculation fails, naming the file's full path under the column "history".
    QVERIFY(WriteFile(folder + QStringLiteral("/EURUSD60.hst"), historyBytes(500, eurusdBars())));
    ExcursionsSettings s = settings();
    s.historyFolder = folder;
    const ExcursionsResult r =
        CalculateExcursions(TableOf({trade("BUY", "10:15:00", "11:30:00", "1.2", "1.3")}), s);
    QVERIFY(r.error);
    QCOMPARE(r.error->row, -1);
    QCOMPARE(r.error->column, QStringLiteral("history"));
    QCOMPARE(r.error->text, folder + QDir::separator() + QStringLiteral("EURUSD60.hst"));
}

void TestExcursions::onePassAgreesWithAPlainSearch()
{
    // Five weeks of M1 bars with nights missing on Wednesdays and a whole missing week, as a
    // history file (read in blocks, with seeks over long gaps) and as an MT4 export (read from
    // memory); trades of minutes to days, overlapping, some outside the bars.
    std::mt19937_64 random(7);
    std::normal_distribution<double> step(0, 0.0002);
    std::vector<HistoryBar> bars;
    double price = 1.3;
    for (qint64 t = utc(2011, 3, 7); t < utc(2011, 4, 11); t += 60) {
        // Day 0 of Unix time was a Thursday, so adding 4 makes 0 Sunday and 6 Saturday; both are
        // skipped as weekends.
        const qint64 day = FloorDiv(t, 86400), weekday = (day + 4) % 7;
        const int hour = int((t - day * 86400) / 3600);
        if (weekday == 0 || weekday == 6 || (weekday == 3 && hour < 6) ||
            (t >= utc(2011, 3, 21) && t < utc(2011, 3, 28)))
            continue;
        const double open = price;
        price += step(random);
        // High and low extend 0.00005 beyond the open and close, so extremes differ from bar ends.
        bars.push_back(
            {t, open, std::max(open, price) + 0.00005, std::min(open, price) - 0.00005, price});
    }
    const QString folder = m_dir.filePath(QStringLiteral("walk"));
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(WriteFile(folder + QStringLiteral("/EURUSD1.hst"), historyBytes(401, bars)));
    // Prices written exactly, so the export holds the same bars as the history file.
    const QByteArray mt4 = barExportBytes(
        bars, false, [](double v) { return QString::number(v, 'g', 17); }, "\n");
    QVERIFY(WriteFile(folder + QStringLiteral("/GBPUSD1.csv"), mt4));

    // Trades in the first week and the last two, none between: the pass seeks over the middle.
    std::uniform_int_distribution<qint64> firstWeek(utc(2011, 3, 5), utc(2011, 3, 12)),
        lastWeeks(utc(2011, 4, 1), utc(2011, 4, 12));
    std::exponential_distribution<double> minutes(1.0 / 300);
    std::vector<Order> orders;
    std::vector<std::pair<qint64, qint64>> spans;
    for (int i = 0; i < 400; ++i) {
        // Pairs of trades alternate weeks: i = 0, 1 fall in the last weeks, 2, 3 in the first.
        // Both ranges start or end beyond the bars, so some trades fall outside them.
        const qint64 open = (i / 2) % 2 ? firstWeek(random) : lastWeeks(random);
        const qint64 close =
            open + qint64(minutes(random) * (i % 20 == 0 ? 10 : 1)) * 60 + qint64(i % 7) * 13;
        const auto text = [](qint64 t, bool date) {
            const BarDateTime d = *BarDateTime::fromTime(t);
            return date ? QStringLiteral("%1.%2.%3")
                              .arg(d.year)
                              .arg(d.month, 2, 10, QLatin1Char('0'))
                              .arg(d.day, 2, 10, QLatin1Char('0'))
                        : QStringLiteral("%1:%2:%3")
                              .arg(d.hour, 2, 10, QLatin1Char('0'))
                              .arg(d.minute, 2, 10, QLatin1Char('0'))
                              .arg(d.second, 2, 10, QLatin1Char('0'));
        };
        Order o;
        o.type = i % 3 ? QStringLiteral("BUY") : QStringLiteral("SELL");
        o.symbol = i % 2 ? QStringLiteral("EURUSD") : QStringLiteral("GBPUSD");
        o.openDate = text(open, true);
        o.openTime = text(open, false);
        o.closeDate = text(close, true);
        o.closeTime = text(close, false);
        // Five decimals make a point 0.00001, which is why the expected values scale by 1e5.
        o.openPrice = QStringLiteral("1.30000");
        o.closePrice = QStringLiteral("1.30100");
        orders.push_back(o);
        spans.push_back({open, close});
    }
    ExcursionsSettings s;
    s.historyFolder = folder;
    const ExcursionsResult r = CalculateExcursions(TableOf(orders), s);
    QVERIFY(!r.error);

    size_t next = 0;
    int missing = 0;
    // Brute-force reference: scan every bar for each trade and walk the returned trades alongside,
    // since measured trades come back in row order.
    for (size_t i = 0; i < orders.size(); ++i) {
        double high = -1, low = 1e9;
        for (const HistoryBar &b : bars)
            if (b.time > spans[i].first - 60 && b.time <= spans[i].second) {
                high = std::max(high, b.high);
                low = std::min(low, b.low);
            }
        if (high < 0) {
            ++missing;
            // A trade with no overlapping bar must not appear as the next measured row.
            QVERIFY(next == r.trades.size() || r.trades[next].row != int(i) + 1);
            continue;
        }
        QVERIFY(next < r.trades.size());
        const ExcursionTrade &t = r.trades[next++];
        QCOMPARE(t.row, int(i) + 1);
        const bool buy = orders[i].type == QLatin1String("BUY");
        const double up = high - 1.3, down = 1.3 - low;
        QCOMPARE(t.mfe, std::llround(std::max(0.0, buy ? up : down) * 1e5));
        QCOMPARE(t.mae, std::llround(std::max(0.0, buy ? down : up) * 1e5));
    }
    QCOMPARE(next, r.trades.size());
    // Guards against a setup where almost every trade is missing or measured, which would leave
    // the comparison testing little.
    QVERIFY2(missing > 10 && r.trades.size() > 200,
             qPrintable(QStringLiteral("%1 %2").arg(missing).arg(r.trades.size())));
}

QTEST_GUILESS_MAIN(TestExcursions)
#include "tst_excursions.moc"
