// From a Trade History Report to the statement table: closing deals linked to their positions.
#include "formats/mt5trades.h"
#include "mt5reports.h"
#include "statement/formatmoney.h"
#include "statement/parsenumber.h"

#include <QTest>

#include <cmath>
#include <map>

// Checks TradesOfMt5Report, which turns a parsed trade history report into a statement table. The
// table gets one row per closing deal, each linked to the position that deal closes, and one row
// per canceled or expired pending order, with balance operations kept apart in the result's
// account. Data-driven cases run the sample reports against counts and per-trade results in the
// expected JSON, which initTestCase loads once into m_expected. Hand-built Mt5Report values test
// how deals are matched to positions, deals or positions left unmatched, the bounded search and
// pending orders. Every test reads cells through the helpers below and compares money in whole
// cents.
class TestMt5Trades : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void rows_data();
    void rows();
    void partialCloses_data();
    void partialCloses();
    void rowCells();
    void balanceAddsUp_data();
    void balanceAddsUp();
    void earliestDealsToEarliestPosition();
    void dealWithoutPosition();
    void positionWithoutDeals();
    void searchIsBounded();
    void pendingOrders_data();
    void pendingOrders();
    void accountOperations();

private:
    // Expected values keyed by report file name, filled by initTestCase before any test runs; rows
    // and balanceAddsUp look up their file's object in it.
    QJsonObject m_expected;
};

namespace {

// Loads a sample report by file name; a report that fails to parse aborts the whole run with the
// reader's error, so no test goes on with an empty report.
Mt5Report read(const QString &file)
{
    Mt5ReportReading reading = ReadMt5Report(Mt5ReportBytes(file));
    if (!reading.report)
        qFatal("%s", qPrintable(reading.error));
    return std::move(*reading.report);
}

// Reads a cell as a number with '.' as the decimal separator; callers use it only on numeric cells
// of trade rows.
double number(const StatementTable &t, int row, Column column)
{
    return ParseNumber(t.cellUtf8(row, column), QLatin1Char('.')).value();
}

// Rounds to whole cents so sums of doubles compare exactly: 77.004 and 76.996 both give 7700.
long long cents(double value)
{
    return std::llround(value * 100);
}

// Tells pending-order rows from trade rows by the Type cell; the buy-side word is "BUYSTOP " with
// a trailing blank, as long as "SELLSTOP", and is matched with that blank.
bool pending(const StatementTable &t, int row)
{
    const std::string_view type = t.cellUtf8(row, Column::Type);
    return type == "BUYSTOP " || type == "SELLSTOP";
}

// Builds a EURUSD position on 2025.01.02 with fixed open and close prices, so only ticket, side,
// volume, times and profit can tell test positions apart.
Mt5Position position(const QString &ticket, const QString &type, double volume, const QString &open,
                     const QString &close, double profit)
{
    Mt5Position p;
    p.ticket = ticket;
    p.type = type;
    p.symbol = QStringLiteral("EURUSD");
    p.volume = volume;
    p.volumeText = QString::number(volume);
    p.openTime = QStringLiteral("2025.01.02 ") + open;
    p.closeTime = QStringLiteral("2025.01.02 ") + close;
    p.openPrice = QStringLiteral("1.10000");
    p.closePrice = QStringLiteral("1.10100");
    p.profit = profit;
    return p;
}

// Builds a deal on the same symbol and day as position(), priced at position()'s close price; the
// cases below use "in" for an opening deal and "out" for a closing one.
Mt5Deal deal(const QString &ticket, const QString &type, const QString &direction, double volume,
             const QString &time, double profit)
{
    Mt5Deal d;
    d.ticket = ticket;
    d.type = type;
    d.direction = direction;
    d.symbol = QStringLiteral("EURUSD");
    d.volume = volume;
    d.volumeText = QString::number(volume);
    d.time = QStringLiteral("2025.01.02 ") + time;
    d.price = QStringLiteral("1.10100");
    d.profit = profit;
    return d;
}

// Builds an order on a lower-case symbol, which the table shows upper-cased; volume is "initial /
// filled", so "0.02 / 0.01" gives initialVolume 0.02 and filledVolume 0.01.
Mt5Order order(const QString &ticket, const QString &type, const QString &volume,
               const QString &state)
{
    Mt5Order o;
    o.ticket = ticket;
    o.type = type;
    o.symbol = QStringLiteral("gbpusd");
    o.volumeText = volume;
    const QStringList parts = volume.split(QLatin1Char('/'));
    o.initialVolume = parts.value(0).trimmed().toDouble();
    o.filledVolume = parts.value(1).trimmed().toDouble();
    o.openTime = QStringLiteral("2025.01.02 09:00:00");
    o.time = QStringLiteral("2025.01.02 11:00:00");
    o.price = QStringLiteral("1.25000");
    o.state = state;
    return o;
}

} // namespace

void TestMt5Trades::initTestCase()
{
    m_expected = Mt5ReportsExpected();
}

void TestMt5Trades::rows_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("trades");
    // Rows for canceled or expired pending orders, counted apart from the trades.
    QTest::addColumn<int>("pendingRows");
    // One row per closing deal: the terminal's own trade count, not the count of positions.
    QTest::newRow("01 HTML, 255 positions") << "report-01.html" << 260 << 0;
    // Report 02 has 20 trades and 10 canceled stop orders, each order a row of its own.
    QTest::newRow("02 HTML, canceled stops") << "report-02.html" << 20 << 10;
    // Report 03 has 308 positions but 313 rows, because its 4 positions closed in parts add 5 rows
    // between them.
    QTest::newRow("03 Excel, 308 positions") << "report-03.xlsx" << 313 << 0;
    QTest::newRow("04 Excel") << "report-04.xlsx" << 58 << 0;
    QTest::newRow("05 Excel re-save, 412 positions") << "report-05.xlsx" << 430 << 0;
    QTest::newRow("06 Excel") << "report-06.xlsx" << 1141 << 0;
    QTest::newRow("07 period report") << "report-07.xlsx" << 9 << 7;
}

void TestMt5Trades::rows()
{
    QFETCH(QString, file);
    QFETCH(int, trades);
    QFETCH(int, pendingRows);
    // Notes are the converter's warnings; a sample report must convert without any.
    const Mt5Trades t = TradesOfMt5Report(read(file));
    QVERIFY2(t.notes.isEmpty(), qPrintable(t.notes.join(QLatin1Char('\n'))));
    // One header row, then trade and pending rows together.
    QCOMPARE(t.table.rowCount(), 1 + trades + pendingRows);
    QCOMPARE(t.table.rowTexts(0).value(0), QStringLiteral("Ticket"));
    // The trades in Deals order with the result the independent parser found for each.
    const QJsonArray expected =
        m_expected.value(file).toObject().value(QStringLiteral("trades")).toArray();
    // The expected list holds exactly one entry per trade row, so k stays inside it.
    QCOMPARE(expected.size(), trades);
    int k = 0, pendings = 0;
    QString lastClose;
    for (int r = 1; r < t.table.rowCount(); ++r) {
        const QString close = t.table.cell(r, Column::CloseDate) + QLatin1Char(' ') +
                              t.table.cell(r, Column::CloseTime);
        // Close times compare as text because they are zero-padded "yyyy.MM.dd hh:mm:ss", such as
        // "2025.07.25 11:16:25"; pending rows must also sit in this order.
        QVERIFY2(lastClose <= close, qPrintable(close)); // rows by close time
        lastClose = close;
        // Pending rows take part in the ordering check but have no entry in the expected list.
        if (pending(t.table, r)) {
            ++pendings;
            continue;
        }
        const QJsonArray e = expected[k++].toArray();
        QCOMPARE(close, e[0].toString());
        // The profit is compared as text, so the cell must read exactly what FormatMoney gives for
        // the checker's result.
        QCOMPARE(t.table.cell(r, Column::Profit), FormatMoney(e[1].toDouble(), QLatin1Char('.')));
    }
    QCOMPARE(pendings, pendingRows);
}

void TestMt5Trades::partialCloses_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("inParts"); // positions with more than one row
    QTest::newRow("01 HTML") << "report-01.html" << 4;
    QTest::newRow("03 Excel") << "report-03.xlsx" << 4;
    QTest::newRow("05 Excel re-save") << "report-05.xlsx" << 16;
    QTest::newRow("07 period report") << "report-07.xlsx" << 0;
}

void TestMt5Trades::partialCloses()
{
    // Each position's rows add up to its volume, its swap, and its profit with the closing
    // deals' commission (its own commission less the opening deal's), and carry its open.
    QFETCH(QString, file);
    QFETCH(int, inParts);
    const Mt5Report report = read(file);
    const Mt5Trades t = TradesOfMt5Report(report);
    // Per-ticket totals of trade rows, with volume in units of 1e-8 lots and money in cents, so
    // the checks compare integers.
    struct Sums {
        int rows = 0;
        long long volume = 0, swap = 0, profit = 0;
    };
    std::map<QString, Sums> byTicket;
    for (int r = 1; r < t.table.rowCount(); ++r) {
        if (pending(t.table, r))
            continue;
        Sums &s = byTicket[t.table.cell(r, Column::Ticket)];
        ++s.rows;
        // 0.01 lots becomes 1,000,000 units, so parts like 0.01 + 0.02 sum exactly.
        s.volume += std::llround(number(t.table, r, Column::Size) * 1e8);
        s.swap += cents(number(t.table, r, Column::Swap));
        s.profit += cents(number(t.table, r, Column::Profit));
    }
    std::map<QString, double> openingAmount; // by the order that opened the position
    // Keyed by the opening deal's order, while the lookup below uses the position ticket, so a
    // position's ticket must equal the order that opened it.
    for (const Mt5Deal &d : report.deals)
        if (d.isTrade() && !d.isClosing())
            openingAmount[d.order] = d.amount();
    int parts = 0;
    for (const Mt5Position &p : report.positions) {
        const auto it = byTicket.find(p.ticket);
        QVERIFY2(it != byTicket.end(), qPrintable(p.ticket));
        const Sums &s = it->second;
        // Counts positions whose close took more than one row.
        parts += s.rows > 1;
        QCOMPARE(s.volume, std::llround(p.volume * 1e8));
        QCOMPARE(s.swap, cents(p.swap));
        // Every position must have its opening deal in the list, except in report-07, where a
        // position may lack one and its profit is then left unchecked.
        QVERIFY(openingAmount.count(p.ticket) || file == QLatin1String("report-07.xlsx"));
        // The rows of a position add up to profit + swap + commission less the opening deal's
        // amount: profit 5, swap -1, commission -1 and an opening amount of -0.5 give rows summing
        // to 350 cents.
        if (openingAmount.count(p.ticket))
            QCOMPARE(s.profit, cents(p.profit + p.swap + p.commission - openingAmount[p.ticket]));
    }
    QCOMPARE(parts, inParts);
    // Every row ticket must belong to a position: with each position found above, the counts match
    // only if the table adds no ticket of its own.
    QCOMPARE(byTicket.size(), report.positions.size());
    // Every row of a position carries its open.
    for (int r = 1; r < t.table.rowCount(); ++r) {
        if (pending(t.table, r))
            continue;
        const QString ticket = t.table.cell(r, Column::Ticket);
        const auto p = std::find_if(report.positions.begin(), report.positions.end(),
                                    [&](const Mt5Position &q) { return q.ticket == ticket; });
        QCOMPARE(t.table.cell(r, Column::OpenDate) + QLatin1Char(' ') +
                     t.table.cell(r, Column::OpenTime),
                 p->openTime);
        QCOMPARE(t.table.cell(r, Column::OpenPrice), p->openPrice);
        // Type shows the position's side, upper-cased, whatever side its closing deals took.
        QCOMPARE(t.table.cell(r, Column::Type),
                 p->type == QLatin1String("buy") ? QStringLiteral("BUY") : QStringLiteral("SELL"));
    }
}

void TestMt5Trades::rowCells()
{
    // Columns run ticket, open date, open time, type, size, symbol, open price, S/L, T/P, close
    // date, close time, close price, swap, profit; the take-profit close shows as close price
    // 1.17419 equal to T/P.
    const Mt5Trades t = TradesOfMt5Report(read(QStringLiteral("report-02.html")));
    // The first trade: a sell position closed at its take profit.
    QCOMPARE(
        t.table.rowTexts(1),
        (QStringList{"7601242", "2025.07.25", "11:10:58", "SELL", "0.01", "EURUSD", "1.17471",
                     "1.17558", "1.17419", "2025.07.25", "11:16:25", "1.17419", "0.00", "77.00"}));
    // The first canceled buy stop, among the trades by the time it was canceled.
    int row = 1;
    // Searched by ticket because pending rows sit among trades by close time, not at a fixed row.
    while (row < t.table.rowCount() && t.table.cell(row, Column::Ticket) != u"7600898")
        ++row;
    QVERIFY(row < t.table.rowCount());
    // The order row opens at the order's open time and closes at its cancel time, both at the
    // order price, with both stop levels filled in and zero swap and profit.
    QCOMPARE(
        t.table.rowTexts(row),
        (QStringList{"7600898", "2025.07.25", "11:00:00", "BUYSTOP ", "0.01", "EURUSD", "1.17599",
                     "1.17513", "1.17652", "2025.07.25", "17:30:02", "1.17599", "0.00", "0.00"}));
    // A position without S/L or T/P (report-07): "0" there.
    const Mt5Trades p = TradesOfMt5Report(read(QStringLiteral("report-07.xlsx")));
    // The symbol keeps its ".Z" suffix, and a missing stop level is written as "0".
    QCOMPARE(p.table.rowTexts(3), (QStringList{"36757232", "2025.04.28", "15:45:31", "BUY", "0.01",
                                               "NZDUSD.Z", "0.59539", "0", "0.59937", "2025.04.28",
                                               "15:58:02", "0.59496", "0.00", "-0.43"}));
}

void TestMt5Trades::balanceAddsUp_data()
{
    QTest::addColumn<QString>("file");
    // One data row per sample report file.
    for (const QString &file : Mt5ReportFiles())
        QTest::newRow(qPrintable(file)) << file;
}

void TestMt5Trades::balanceAddsUp()
{
    // The balance before the first deal, the account operations, the opening deals and the
    // table's results add up to the last Balance cell; the curve starts where the checker's did.
    QFETCH(QString, file);
    const QJsonObject expected = m_expected.value(file).toObject();
    const Mt5Report report = read(file);
    const Mt5Trades t = TradesOfMt5Report(report);
    // broughtForward must equal the independent checker's balance just before the first deal.
    QCOMPARE(t.account.broughtForward,
             expected.value(QStringLiteral("balance_before_first_deal")).toDouble());
    QCOMPARE(t.openingDeals.balanceBefore,
             expected.value(QStringLiteral("curve_start")).toDouble());
    double sum = t.account.broughtForward;
    for (const BalanceOperation &op : t.account.operations)
        sum += op.amount;
    for (const Mt5OpeningDeal &d : t.openingDeals.deals)
        sum += d.amount;
    // Pending rows add 0.00 and can stay in the sum; comparing cents absorbs the rounding of
    // thousands of added doubles.
    for (int r = 1; r < t.table.rowCount(); ++r)
        sum += number(t.table, r, Column::Profit);
    // Compared with the balance of the last deal, so each sample report must end with a deal that
    // carries one.
    QCOMPARE(cents(sum), cents(*report.deals.back().balance));
    // Each opening deal knows how many trades came before it.
    int closing = 0;
    size_t next = 0;
    // The k-th opening deal in the result is matched to the k-th trade that is not a closing one,
    // so openingDeals.deals must follow Deals order, and closingDealsBefore counts closing deals
    // earlier in the list.
    for (const Mt5Deal &d : report.deals) {
        if (d.isClosing())
            ++closing;
        else if (d.isTrade())
            QCOMPARE(t.openingDeals.deals[next++].closingDealsBefore, closing);
    }
    // No opening deal is left over in the result.
    QCOMPARE(next, t.openingDeals.deals.size());
}

void TestMt5Trades::earliestDealsToEarliestPosition()
{
    // Two alike positions closed at the same second: the first deal goes to the one opened
    // first, though the table lists it second.
    Mt5Report r;
    // Position 2 is listed first but opened later; both close at 12:00:00 with the same volume and
    // profit, so only the open time tells them apart.
    r.positions = {position("2", "buy", 0.01, "10:30:00", "12:00:00", 5),
                   position("1", "buy", 0.01, "10:00:00", "12:00:00", 5)};
    r.deals = {deal("11", "sell", "out", 0.01, "12:00:00", 5),
               deal("12", "sell", "out", 0.01, "12:00:00", 5)};
    const Mt5Trades t = TradesOfMt5Report(r);
    QVERIFY(t.notes.isEmpty());
    // Row 1 is deal 11, so the first deal went to position 1.
    QCOMPARE(t.table.cell(1, Column::Ticket), QStringLiteral("1"));
    QCOMPARE(t.table.cell(1, Column::OpenTime), QStringLiteral("10:00:00"));
    QCOMPARE(t.table.cell(2, Column::Ticket), QStringLiteral("2"));

    // Closed in parts: of the sets that fit, the earliest deals go to the first position.
    Mt5Report parts;
    parts.positions = {position("1", "sell", 0.02, "10:00:00", "12:00:00", 3),
                       position("2", "sell", 0.02, "10:30:00", "12:00:00", 3)};
    // Each position needs 0.02 lots and profit 3, so each takes one of deals 11 and 12 (profit 1)
    // and one of deals 13 and 14 (profit 2); taking the earliest deals gives position 1 deals 11
    // and 13, and position 2 deals 12 and 14.
    parts.deals = {deal("11", "buy", "out", 0.01, "11:00:00", 1),
                   deal("12", "buy", "out", 0.01, "11:30:00", 1),
                   deal("13", "buy", "out", 0.01, "12:00:00", 2),
                   deal("14", "buy", "out", 0.01, "12:00:00", 2)};
    const Mt5Trades u = TradesOfMt5Report(parts);
    QVERIFY(u.notes.isEmpty());
    QStringList tickets;
    for (int row = 1; row < u.table.rowCount(); ++row)
        tickets.append(u.table.cell(row, Column::Ticket));
    // Rows stay in deal order 11, 12, 13, 14, so their tickets alternate.
    QCOMPARE(tickets, (QStringList{"1", "2", "1", "2"}));
    // The row shows the position's side, SELL, though the closing deals are buys.
    QCOMPARE(u.table.cell(1, Column::Type), QStringLiteral("SELL"));
}

void TestMt5Trades::dealWithoutPosition()
{
    // A report edited by hand: the closing deal has no position; it opens where it closes.
    Mt5Report r;
    r.positions = {position("1", "buy", 0.01, "10:00:00", "11:00:00", 5)};
    // Deal 11 closes position 1 exactly; deal 12 is a 0.02 buy that matches no position's size or
    // time.
    r.deals = {deal("11", "sell", "out", 0.01, "11:00:00", 5),
               deal("12", "buy", "out", 0.02, "11:30:00", -7)};
    r.deals[1].swap = -1;
    r.deals[1].commission = -0.5;
    r.deals[1].price = QStringLiteral("1.09950");
    const Mt5Trades t = TradesOfMt5Report(r);
    QCOMPARE(t.table.rowCount(), 3);
    // The row opens at the deal's own time and price with "0" stop levels, takes the side opposite
    // the closing buy, and puts swap and commission into profit: -7 - 1 - 0.5 = -8.50.
    QCOMPARE(t.table.rowTexts(2),
             (QStringList{"12", "2025.01.02", "11:30:00", "SELL", "0.02", "EURUSD", "1.09950", "0",
                          "0", "2025.01.02", "11:30:00", "1.09950", "-1.00", "-8.50"}));
    QCOMPARE(t.notes.size(), 1);
    // The single note names deal 12 and says that it fits no position.
    QVERIFY2(t.notes[0].contains(QStringLiteral("сделка 12")) &&
                 t.notes[0].contains(QStringLiteral("не подходит ни к одной позиции")),
             qPrintable(t.notes[0]));
}

void TestMt5Trades::positionWithoutDeals()
{
    // A report cut short: the position's closing deal is missing.
    Mt5Report r;
    r.positions = {position("1", "buy", 0.01, "10:00:00", "11:00:00", 5)};
    // Only the opening deal is present, so no row is made; the position is reported in a note
    // instead.
    r.deals = {deal("10", "buy", "in", 0.01, "10:00:00", 0)};
    const Mt5Trades t = TradesOfMt5Report(r);
    QCOMPARE(t.table.rowCount(), 1);
    QCOMPARE(t.notes.size(), 1);
    QVERIFY2(t.notes[0].contains(QStringLiteral("позиция 1")), qPrintable(t.notes[0]));
}

void TestMt5Trades::searchIsBounded()
{
    // 60 closing deals of 0.01 inside a 0.30 position that none of their sets fits: the search
    // gives up instead of trying C(60, 30) sets, and the deals stay rows of their own.
    Mt5Report r;
    r.positions = {position("1", "buy", 0.30, "10:00:00", "12:00:00", 1000)};
    // Deals 100 to 159 close at 11:00 to 11:58 and the last at the 12:00:00 close; any 30 of them
    // give 0.30 lots but only 30 in profit against the position's 1000, so no set fits.
    for (int i = 0; i < 60; ++i)
        r.deals.push_back(deal(QString::number(100 + i), "sell", "out", 0.01,
                               i == 59 ? QStringLiteral("12:00:00")
                                       : QStringLiteral("11:%1:00").arg(i, 2, 10, QLatin1Char('0')),
                               1));
    const Mt5Trades t = TradesOfMt5Report(r);
    // Header plus one row for each of the 60 deals, each left as a row of its own.
    QCOMPARE(t.table.rowCount(), 61);
    QVERIFY2(t.notes.front().contains(QStringLiteral("слишком много сделок")),
             qPrintable(t.notes.front()));
    // Notes are capped below one per deal, and the last one tells that more were left out.
    QVERIFY(t.notes.size() <= 52);
    QVERIFY(t.notes.back().contains(QStringLiteral("и ещё")));
}

void TestMt5Trades::pendingOrders_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("volume");
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("row"); // the Type cell, or empty for no row
    QTest::newRow("canceled buy stop") << "buy stop"
                                       << "0.01 / 0"
                                       << "canceled"
                                       << "BUYSTOP ";
    // A limit order gets the same Type word as a stop order of its side.
    QTest::newRow("canceled buy limit") << "buy limit"
                                        << "1 / 0"
                                        << "canceled"
                                        << "BUYSTOP ";
    QTest::newRow("expired sell limit") << "sell limit"
                                        << "0.10 / 0"
                                        << "expired"
                                        << "SELLSTOP";
    QTest::newRow("expired sell stop limit") << "sell stop limit"
                                             << "0.10 / 0"
                                             << "expired"
                                             << "SELLSTOP";
    // An order that filled at all, even in part, gives no row, and neither does a canceled market
    // order.
    QTest::newRow("filled sell stop") << "sell stop"
                                      << "0.01 / 0.01"
                                      << "filled"
                                      << "";
    QTest::newRow("canceled after a part filled") << "buy limit"
                                                  << "0.02 / 0.01"
                                                  << "canceled"
                                                  << "";
    QTest::newRow("canceled market order") << "buy"
                                           << "0.01 / 0"
                                           << "canceled"
                                           << "";
}

void TestMt5Trades::pendingOrders()
{
    QFETCH(QString, type);
    QFETCH(QString, volume);
    QFETCH(QString, state);
    QFETCH(QString, row);
    Mt5Report r;
    r.orders = {order(QStringLiteral("77"), type, volume, state)};
    // A second order, still placed, in workingOrders never gives a row: the row counts below leave
    // room only for order 77.
    Mt5Order working = order(QStringLiteral("78"), type, volume, QStringLiteral("placed"));
    r.workingOrders = {working};
    const Mt5Trades t = TradesOfMt5Report(r);
    if (row.isEmpty()) {
        QCOMPARE(t.table.rowCount(), 1);
        return;
    }
    QCOMPARE(t.table.rowCount(), 2);
    // Size is the initial volume text before the slash, so "1 / 0" gives "1"; the row opens at the
    // order's open time and closes at its last time, both at the order price, with "0" stop
    // levels.
    QCOMPARE(t.table.rowTexts(1),
             (QStringList{"77", "2025.01.02", "09:00:00", row, volume.section(u'/', 0, 0).trimmed(),
                          "GBPUSD", "1.25000", "0", "0", "2025.01.02", "11:00:00", "1.25000",
                          "0.00", "0.00"}));
}

void TestMt5Trades::accountOperations()
{
    // report-05: transfers in and out in mid-history, with their comments.
    const Mt5Trades t = TradesOfMt5Report(read(QStringLiteral("report-05.xlsx")));
    // Report 05 has 16 operations, all plain balance operations, and at least one of them is a
    // negative transfer whose comment starts with AutoTrf.
    QCOMPARE(t.account.operations.size(), size_t(16));
    QCOMPARE(t.account.broughtForward, 3008.42);
    bool transferOut = false;
    for (const BalanceOperation &op : t.account.operations) {
        QCOMPARE(op.kind, BalanceOperation::Balance);
        transferOut = transferOut || (op.amount < 0 && op.comment.startsWith(u"AutoTrf"));
    }
    QVERIFY(transferOut);
    // report-07: the deposit after the last trade is no part of the starting balance.
    const Mt5Trades p = TradesOfMt5Report(read(QStringLiteral("report-07.xlsx")));
    QCOMPARE(p.account.operations.size(), size_t(1));
    QCOMPARE(p.account.operations[0].amount, 50.0);
    QCOMPARE(p.account.operations[0].time, QStringLiteral("2025.05.12 16:33:07"));
    // startingBalance 50.61 leaves out the 50.00 deposit made after the last trade.
    QCOMPARE(p.account.startingBalance, 50.61);
    // A credit row is kept as credit.
    Mt5Report c;
    // A credit deal with no symbol and a zero balance becomes a Credit operation, not a Balance
    // one.
    c.deals = {deal("1", "credit", "", 0, "09:00:00", 100)};
    c.deals[0].symbol.clear();
    c.deals[0].balance = 0;
    const Mt5Trades credit = TradesOfMt5Report(c);
    QCOMPARE(credit.account.operations.size(), size_t(1));
    QCOMPARE(credit.account.operations[0].kind, BalanceOperation::Credit);
}

QTEST_GUILESS_MAIN(TestMt5Trades)
#include "tst_mt5trades.moc"
