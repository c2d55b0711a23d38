// Statement generator: a random walk of trades with realistic exits.
#include "statementgenerator.h"

#include <QDate>
#include <QFile>

#include <quazip.h>
#include <quazipfile.h>
#include <quazipnewinfo.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <functional>
#include <random>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace {

// Builds synthetic trade statements for benchmarks in four layouts: a semicolon-separated text
// file, a single-table HTML statement, a UTF-16 HTML trade history report and an XLSX package of
// that report. Every writer takes its trades from generateOrders, a seeded random walk over
// kInstruments, so one seed and trade count give the same trades in every layout. The two report
// writers first turn those orders into position, order and deal tables in mt5Tables, then render
// them. Output goes through ChunkedFile or Utf16File, whose spill writes only once about a
// megabyte has built up and must end with spill(true).
struct Instrument {
    const char *name;
    double price;    // starting price
    int digits;      // decimals in the price texts
    double pipValue; // account money per point per lot
};

// Index order matters: generateOrders draws the index with a skew toward the front, so earlier
// entries trade more often than later ones.
const Instrument kInstruments[] = {
    {"EURUSD", 1.3125, 5, 1.0},  {"GBPUSD", 1.5520, 5, 1.0},  {"USDJPY", 91.250, 3, 0.9},
    {"XAUUSD", 1225.40, 2, 1.0}, {"AUDUSD", 0.8930, 5, 1.0},  {"USDCHF", 1.0410, 5, 0.95},
    {"EURJPY", 121.340, 3, 0.9}, {"GBPJPY", 143.110, 3, 0.9},
};

// Fixed decimals, so price(91.25, 3) gives "91.250"; exit texts are compared against level texts
// made here, so both sides must come from this function.
std::string price(double value, int digits)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.*f", digits, value);
    return buf;
}

// Two decimals; a small negative such as -0.004 prints as "-0.00", which is replaced so a zero
// amount never carries a sign.
std::string money(double value)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", value);
    return std::string(buf) == "-0.00" ? "0.00" : buf;
}

// Calls `take` with the 14 fields of each generated order, in statement order.
bool generateOrders(long long trades, std::uint64_t seed,
                    const std::function<bool(const std::string *)> &take)
{
    // Every trade makes its draws in a fixed order, so adding, removing or reordering any draw
    // below changes every later trade for the same seed.
    std::mt19937_64 rng(seed);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    auto chance = [&](double p) { return unit(rng) < p; };

    // One running price per instrument, so each symbol walks on from its own last value instead of
    // from its start.
    double prices[std::size(kInstruments)];
    for (size_t i = 0; i < std::size(kInstruments); ++i)
        prices[i] = kInstruments[i].price;
    QDate day(2011, 1, 3);
    long long secondOfDay = 0;

    for (long long t = 0; t < trades; ++t) {
        // Time moves forward a little with each order, so the statement spans every session and
        // weekday; weekends are rare but present.
        secondOfDay += 60 + (long long)(unit(rng) * 5400);
        // On reaching Saturday (6), 8 - 6 = 2 days land on Monday; on Sunday (7) one day does.
        // With probability 0.05 the weekend day is kept instead.
        while (secondOfDay >= 86400) {
            secondOfDay -= 86400;
            day = day.addDays(1);
            if (day.dayOfWeek() >= 6 && !chance(0.05))
                day = day.addDays(8 - day.dayOfWeek());
        }
        // pow(u, 1.6) favours small values: index 0 is taken when u < 0.125^0.625, about 27% of
        // draws instead of 12.5%, and index 7 only for u above about 0.92. The min clamps to the
        // last index.
        const size_t s = std::min(std::size(kInstruments) - 1,
                                  size_t(std::pow(unit(rng), 1.6) * std::size(kInstruments)));
        const Instrument &ins = kInstruments[s];
        // For 3- and 5-decimal prices a point is ten of the smallest steps: EURUSD gives 0.00001 *
        // 10 = 0.0001 and USDJPY gives 0.01, while XAUUSD's two decimals give 0.01.
        const double point =
            std::pow(10.0, -ins.digits) * (ins.digits == 3 || ins.digits == 5 ? 10 : 1);
        // Moves the price by at most ±0.1% on each trade of that instrument.
        prices[s] *= 1.0 + (unit(rng) - 0.5) * 0.002;
        const double scale = std::pow(10.0, ins.digits);
        // Rounds to the instrument's decimals so the value and its printed text agree.
        const double open = std::round(prices[s] * scale) / scale;
        const bool buy = chance(0.5);
        // Lot sizes run from 0.01 to 1.00 in steps of 0.01.
        const double lots = 0.01 * (1 + int(unit(rng) * 100));
        const int stopPoints = 10 + int(unit(rng) * 60);
        const int targetPoints = 10 + int(unit(rng) * 120);
        const double dir = buy ? 1.0 : -1.0;
        // The stop sits on the losing side and the target on the winning side of the open. About
        // 15% of trades get no stop and 20% no target, and 0.0 marks a missing level.
        const double sl = chance(0.85) ? open - dir * stopPoints * point : 0.0;
        const double tp = chance(0.8) ? open + dir * targetPoints * point : 0.0;

        std::string type = buy ? "BUY" : "SELL";
        double close;
        double profit;
        bool trailing = false;
        const double r = unit(rng);
        // One draw picks the outcome through rising thresholds: below 0.04 a pending order, below
        // 0.30 a stop-out. A missing level passes the case on, so r = 0.2 with no stop but a
        // target ends at the target.
        const bool pending = r < 0.04;
        if (pending) {
            // Both pending types are eight characters, the buy one padded with a blank, and
            // readers tell pending rows apart by a type longer than four characters.
            type = buy ? "BUYSTOP " : "SELLSTOP";
            close = open;
            profit = 0;
        } else {
            if (r < 0.30 && sl != 0) {
                close = sl; // stopped out
            } else if (r < 0.52 && tp != 0) {
                close = tp; // target reached
            } else if (r < 0.58 && sl != 0) {
                // trailing stop moved into profit
                close = open + dir * (5 + int(unit(rng) * 40)) * point;
                trailing = true;
            } else if (r < 0.63) {
                close = open; // closed at the open price
            } else {
                // (u - 0.45) * 80 ranges from -36 to +44 points, so manual closes lean slightly
                // toward profit.
                close = open + dir * (unit(rng) - 0.45) * 80 * point; // manual close
            }
            close = std::round(close * scale) / scale;
            // Points moved times point value times lots times 10, rounded to cents: a 1.00 lot
            // EURUSD buy closed 20 points up gives 20 * 1.0 * 1.00 * 10 = 200.00. Pending orders
            // keep 0.
            profit =
                std::round(dir * (close - open) / point * ins.pipValue * lots * 10 * 100) / 100;
        }
        // The position stays open 1 to 600 minutes, and its close may fall on a later day, weekend
        // or not. The next order's time does not wait for this close, so positions overlap.
        const long long minutesOpen = 1 + (long long)(unit(rng) * 600);
        const long long closeSecond = secondOfDay + minutesOpen * 60;
        const QDate closeDay = day.addDays(closeSecond / 86400);
        const long long cs = closeSecond % 86400;
        char openTime[64], closeTime[64];
        // Seconds since midnight as HH:MM:SS; 3725 becomes 01:02:05.
        std::snprintf(openTime, sizeof openTime, "%02lld:%02lld:%02lld", secondOfDay / 3600,
                      secondOfDay / 60 % 60, secondOfDay % 60);
        std::snprintf(closeTime, sizeof closeTime, "%02lld:%02lld:%02lld", cs / 3600, cs / 60 % 60,
                      cs % 60);
        const std::string openPrice = price(open, ins.digits);
        std::string slText = sl == 0 ? "0" : price(sl, ins.digits);
        const std::string tpText = tp == 0 ? "0" : price(tp, ins.digits);
        // An exit at a level writes that level's own text, as the terminal does.
        std::string closeText = price(close, ins.digits);
        // A trailing exit copies the close text into S/L, so readers that match the close against
        // S/L treat it as a stop exit.
        if (trailing)
            slText = closeText; // the stop was moved up to where it closed the trade
        else if (!pending && sl != 0 && closeText == price(sl, ins.digits))
            closeText = slText;

        // Field order is the contract every writer indexes by: ticket, open date and time, type,
        // size, item, open price, S/L, T/P, close date and time, close price, swap, profit. Braced
        // initializers run left to right, so the swap draws come last in each trade.
        const std::string fields[14] = {
            std::to_string(10000000 + t),
            day.toString(QStringLiteral("yyyy.MM.dd")).toStdString(),
            openTime,
            type,
            money(lots),
            ins.name,
            openPrice,
            slText,
            tpText,
            closeDay.toString(QStringLiteral("yyyy.MM.dd")).toStdString(),
            closeTime,
            closeText,
            money(chance(0.1) ? -unit(rng) * 3 : 0.0),
            money(profit)};
        // take returning false stops generation at once, and generateOrders returns false.
        if (!take(fields))
            return false;
    }
    return true;
}

// Writes the text in pieces of about a megabyte.
class ChunkedFile {
public:
    // Reserves the megabyte that spill lets the buffer grow to, so appending rows normally needs
    // no reallocation.
    explicit ChunkedFile(const QString &path) : m_file(path) { m_out.reserve(1 << 20); }
    bool open() { return m_file.open(QIODevice::WriteOnly | QIODevice::Truncate); }
    std::string &text() { return m_out; }
    // Below the threshold nothing is written; the 2048 bytes of headroom cover the row added
    // before the next check. With last set, whatever remains is written and the file flushed, so
    // without a final spill(true) the tail is lost.
    bool spill(bool last = false)
    {
        if (!last && m_out.size() < (1u << 20) - 2048)
            return true;
        const bool ok = m_file.write(m_out.data(), qint64(m_out.size())) == qint64(m_out.size());
        m_out.clear();
        // Fails when the write comes up short or, on the last call, when flushing fails.
        return ok && (!last || m_file.flush());
    }

private:
    QFile m_file;
    std::string m_out;
};

// A money text as the terminal prints it: a blank between thousands.
std::string terminalMoney(const std::string &plain)
{
    const size_t dot = plain.find('.');
    const size_t digitsBegin = plain[0] == '-' ? 1 : 0;
    std::string out = plain.substr(0, digitsBegin);
    const size_t integerDigits = (dot == std::string::npos ? plain.size() : dot) - digitsBegin;
    for (size_t i = 0; i < integerDigits; ++i) {
        if (i > 0 && (integerDigits - i) % 3 == 0)
            out += ' ';
        out += plain[digitsBegin + i];
    }
    if (dot != std::string::npos)
        out += plain.substr(dot);
    return out;
}

} // namespace

// Writes a header line, then one line per order with every field followed by ';' and lines ending
// in CRLF. Returns false when the file cannot be opened or any write or the final flush fails.
bool WriteStatement(const QString &path, long long trades, std::uint64_t seed)
{
    ChunkedFile file(path);
    if (!file.open())
        return false;
    std::string &out = file.text();
    out += "Ticket;Open Date;Open Time;Type;Size;Item;Price;S / L;T / P;Close Date;Close Time;"
           "Price;Swap;Profit;\r\n";
    const bool ok = generateOrders(trades, seed, [&](const std::string *fields) {
        for (int i = 0; i < 14; ++i) {
            out += fields[i];
            out += ';';
        }
        out += "\r\n";
        return file.spill();
    });
    return ok && file.spill(true);
}

// Writes one HTML table opened by a fixed deposit row and closed by totals computed from the
// generated profits, with each order rendered as the terminal lists it.
bool WriteHtmlStatement(const QString &path, long long trades, std::uint64_t seed)
{
    ChunkedFile file(path);
    if (!file.open())
        return false;
    std::string &out = file.text();
    const double deposit = 100000.0;
    out += "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01//EN\" "
           "\"http://www.w3.org/TR/html4/strict.dtd\">\r\n"
           "<html>\r\n  <head>\r\n    <title>Statement: 1000000 - Generated</title>\r\n"
           "    <meta name=\"generator\" content=\"MetaQuotes Software Corp.\">\r\n"
           "    <style type=\"text/css\" media=\"screen\">\r\n    <!--\r\n    td { font: 8pt "
           "Tahoma,Arial; }\r\n"
           "    //-->\r\n    </style>\r\n  </head>\r\n<body topmargin=1 marginheight=1>\r\n<div "
           "align=center>\r\n"
           "<div style=\"font: 20pt Times New Roman\"><b>Generated Broker</b></div><br>\r\n"
           "<table cellspacing=1 cellpadding=3 border=0>\r\n"
           "<tr align=left><td colspan=13><b>Closed Transactions:</b></td></tr>\r\n"
           "<tr align=center bgcolor=\"#C0C0C0\">\r\n   <td>Ticket</td><td nowrap>Open "
           "Time</td><td>Type</td>"
           "<td>Size</td><td>Item</td>\r\n   <td>Price</td><td>S / L</td><td>T / P</td><td "
           "nowrap>Close Time</td>\r\n"
           "   <td>Price</td><td>Commission</td><td>Taxes</td><td>Swap</td><td>Profit</td></tr>\r\n"
           "<tr align=right><td title=\"Deposit\">9999999</td><td class=msdate nowrap>2011.01.02 "
           "00:00:00</td>"
           "<td>balance</td><td colspan=10 align=left>Deposit</td><td class=mspt>100 "
           "000.00</td></tr>\n";
    // total sums the Profit field of filled orders; it feeds both the Closed P/L row and the final
    // balance.
    double total = 0;
    long long row = 0;
    const bool ok = generateOrders(trades, seed, [&](const std::string *f) {
        const std::string_view type = f[3];
        // Relies on the eight-character pending types made in generateOrders.
        const bool pending = type.size() > 4; // "BUYSTOP " or "SELLSTOP"
        const bool buy = type[0] == 'B';
        std::string symbol = f[5];
        for (char &c : symbol)
            c = char(std::tolower(static_cast<unsigned char>(c)));
        const size_t dot = f[6].find('.');
        // Sets as many decimal zeros as the open price has: "1.31254" has 7 - 1 - 1 = 5 digits
        // after its dot. That format also applies to the S/L, T/P and close price cells.
        const std::string style =
            "<td style=\"mso-number-format:0\\." +
            std::string(dot == std::string::npos ? 0 : f[6].size() - dot - 1, '0') + ";\">";
        // Read before row is incremented: trades 0, 3, 6 and so on get a titled ticket cell and an
        // extra comment row below.
        const bool comment = row % 3 == 0;
        // Alternates shading, starting with a shaded first trade.
        out += row++ % 2 ? "<tr align=right>" : "<tr bgcolor=#E0E0E0 align=right>";
        out += comment ? "<td title=\"#20110103 generated\">" : "<td>";
        out += f[0];
        out += "</td><td class=msdate nowrap>";
        out += f[1] + ' ' + f[2];
        out += "</td><td>";
        out += pending ? (buy ? "buy stop" : "sell stop") : (buy ? "buy" : "sell");
        out += "</td><td class=mspt>" + f[4] + "</td><td>" + symbol + "</td>";
        for (int c : {6, 7, 8})
            out += style + f[c] + "</td>";
        out += "<td class=msdate nowrap>" + f[9] + ' ' + f[10] + "</td>" + style + f[11] + "</td>";
        if (pending) {
            // Pending orders replace the four money cells with a single cancelled cell and add
            // nothing to total.
            out += "<td colspan=4>cancelled</td></tr>\n";
        } else {
            // The table's Profit is the whole result; the terminal lists the swap apart from it.
            const double swap = std::stod(f[12]);
            const double profit = std::stod(f[13]);
            total += profit;
            // Commission and taxes are always zero. Profit shows the result minus the swap: a
            // profit of 200.00 with swap -1.50 shows Swap -1.50 and Profit 201.50, while total
            // still grows by 200.00.
            out += "<td class=mspt>0.00</td><td class=mspt>0.00</td><td class=mspt>" +
                   terminalMoney(f[12]) + "</td><td class=mspt>" +
                   terminalMoney(money(profit - swap)) + "</td></tr>\n";
        }
        if (comment)
            out += "<tr align=right><td colspan=9>&nbsp;</td><td>20110103</td><td "
                   "colspan=3>generated</td></tr>\n";
        return file.spill();
    });
    // Skips the closing rows and the final write when any spill failed.
    if (!ok)
        return false;
    out += "<tr align=right>\r\n    <td colspan=12 align=right><b>Closed P/L:</b></td>\r\n"
           "    <td colspan=2 align=right class=mspt><b>" +
           terminalMoney(money(total)) +
           "</b></td>\r\n</tr>\r\n"
           "<tr align=left><td colspan=14><b>Open Trades:</b></td></tr>\r\n"
           "<tr align=right><td colspan=13 align=center>No transactions</td></tr>\r\n"
           "<tr align=left><td colspan=14><b>Summary:</b></td></tr>\r\n"
           "<tr align=right>\r\n    <td colspan=2><b>Deposit/Withdrawal:</b></td>\r\n"
           "    <td colspan=2 class=mspt><b>100 000.00</b></td></tr>\r\n"
           "<tr align=right>\r\n    <td colspan=2><b>Balance:</b></td>\r\n    <td colspan=2 "
           "class=mspt><b>" +
           terminalMoney(money(deposit + total)) +
           "</b></td></tr>\r\n</table>\r\n</div></body></html>\r\n";
    // Writes the closing rows and flushes.
    return file.spill(true);
}

namespace {

// The tables of a generated Trade History Report, as the terminal lists them.
struct Mt5Tables {
    // Open time, position, symbol, type, volume, price, S/L, T/P, close time, close price,
    // commission, swap, profit, comment.
    std::vector<std::array<std::string, 14>> positions;
    // Open time, order, symbol, type, volume, price, S/L, T/P, done time, state, comment.
    std::vector<std::array<std::string, 11>> orders;
    // Time, deal, symbol, type, direction, volume, price, order, commission, fee, swap, profit,
    // balance, comment.
    std::vector<std::array<std::string, 14>> deals;
    // Deal balance after the last row, deposit included; filled in by mt5Tables.
    double balance = 0;
};

constexpr double kMt5Deposit = 100000.0;
const char *const kMt5Title = "Trade History Report";
const char *const kMt5Name = "Generated Account";
const char *const kMt5Account = "1000000 (USD, Generated-Server, demo, Hedge)";
const char *const kMt5Company = "Generated Broker Ltd";
const char *const kMt5Date = "2024.01.02 10:00";
// Earlier than the first generated trade day, matching its place as the first deal.
const char *const kMt5DepositTime = "2011.01.02 00:00:00";

// The report's tables of the generated trades, each table in the terminal's time order.
bool mt5Tables(long long trades, std::uint64_t seed, Mt5Tables *t)
{
    // Counts every generated order, pending ones too, so closing order numbers skip the values of
    // pending orders.
    long long n = 0;
    const bool ok = generateOrders(trades, seed, [&](const std::string *f) {
        const std::string open = f[1] + ' ' + f[2];
        const std::string close = f[9] + ' ' + f[10];
        const bool pending = f[3].size() > 4;
        const bool buy = f[3][0] == 'B';
        std::string symbol = f[5];
        // A "0" level becomes an empty cell in the report tables.
        const std::string sl = f[7] == "0" ? std::string() : f[7];
        const std::string tp = f[8] == "0" ? std::string() : f[8];
        const std::string closeOrder = std::to_string(30000000 + n++);
        // A pending order yields only a cancelled order row with nothing filled, and no position
        // or deals.
        if (pending) {
            t->orders.push_back({open, f[0], symbol, buy ? "buy stop" : "sell stop", f[4] + " / 0",
                                 f[6], sl, tp, close, "canceled", "generated"});
            return true;
        }
        // The table's Profit is the whole result; the terminal lists the swap apart from it.
        const double swap = std::stod(f[12]);
        const std::string profit = money(std::stod(f[13]) - swap);
        // Tags the closing order and deal "[sl …]" or "[tp …]" when the close text equals that
        // level's text, which includes trailing exits because their S/L text was set to the close.
        const std::string exit = f[11] == f[7]   ? "[sl " + f[11] + "]"
                                 : f[11] == f[8] ? "[tp " + f[11] + "]"
                                                 : std::string();
        t->positions.push_back({open, f[0], symbol, buy ? "buy" : "sell", f[4], f[6], sl, tp, close,
                                f[11], "0.00", f[12], profit, "generated"});
        // The opening order reuses the ticket; the closing order has the opposite side and a
        // number of its own, and both show "market" with no levels.
        t->orders.push_back({open, f[0], symbol, buy ? "buy" : "sell", f[4] + " / " + f[4],
                             "market", sl, tp, open, "filled", "generated"});
        t->orders.push_back({close, closeOrder, symbol, buy ? "sell" : "buy", f[4] + " / " + f[4],
                             "market", "", "", close, "filled", exit});
        // Deal numbers and balances stay empty here and are filled after sorting. Only the out
        // deal carries swap and profit.
        t->deals.push_back({open, "", symbol, buy ? "buy" : "sell", "in", f[4], f[6], f[0], "0.00",
                            "0.00", "0.00", "0.00", "", "generated"});
        t->deals.push_back({close, "", symbol, buy ? "sell" : "buy", "out", f[4], f[11], closeOrder,
                            "0.00", "0.00", f[12], profit, "", exit});
        return true;
    });
    if (!ok)
        return false;
    // Compares the leading time text; its fixed width and zero-padding make text order
    // chronological. stable_sort keeps generation order for equal times, and positions stay
    // unsorted because open times already rise.
    auto byTime = [](const auto &a, const auto &b) { return a[0] < b[0]; };
    std::stable_sort(t->orders.begin(), t->orders.end(), byTime);
    std::stable_sort(t->deals.begin(), t->deals.end(), byTime);
    // Inserted after sorting so the deposit is always the first deal.
    t->deals.insert(t->deals.begin(), {kMt5DepositTime, "", "", "balance", "", "", "", "", "0.00",
                                       "0.00", "0.00", money(kMt5Deposit), "", "Deposit"});
    double balance = 0;
    // Numbers deals from 50000000 in final order and keeps a running balance of swap plus profit:
    // deposit 100000.00, then an out deal with swap -1.50 and profit 201.50 gives 100200.00.
    for (size_t i = 0; i < t->deals.size(); ++i) {
        auto &d = t->deals[i];
        d[1] = std::to_string(50000000 + i);
        balance += std::stod(d[10]) + std::stod(d[11]);
        d[12] = money(balance);
    }
    t->balance = balance;
    return true;
}

// Writes text of ASCII characters as UTF-16LE, about a megabyte at a time.
class Utf16File {
public:
    // Each byte becomes itself followed by a zero byte, which is UTF-16LE only for ASCII text. The
    // device may be a file or a zip entry.
    explicit Utf16File(QIODevice &device) : m_device(device) {}
    std::string &text() { return m_text; }
    // Writes the UTF-16LE byte order mark; call it before the first spill.
    bool bom() { return m_device.write("\xFF\xFE", 2) == 2; }
    // Converts once half a megabyte of text has built up, writing about a megabyte. m_wide is
    // reused between calls, and no flush happens here, which is left to the caller.
    bool spill(bool last = false)
    {
        if (!last && m_text.size() < (1u << 19))
            return true;
        m_wide.resize(2 * m_text.size());
        for (size_t i = 0; i < m_text.size(); ++i) {
            m_wide[2 * i] = m_text[i];
            m_wide[2 * i + 1] = '\0';
        }
        m_text.clear();
        return m_device.write(m_wide.data(), qint64(m_wide.size())) == qint64(m_wide.size());
    }

private:
    QIODevice &m_device;
    std::string m_text;
    std::string m_wide;
};

// attributes go straight after "<td", so a non-empty one must start with a blank.
void htmlCell(std::string &out, const std::string &text, const char *attributes = "")
{
    out += "<td";
    out += attributes;
    out += '>';
    out += text;
    out += "</td>";
}

void htmlHeading(std::string &out, const char *name, std::initializer_list<const char *> columns)
{
    out += "        <tr align=\"center\">\r\n            <th colspan=\"14\" style=\"height: "
           "25px\"><div style=\"font: 10pt Tahoma\"><b>";
    out += name;
    out += "</b></div></th>\r\n        </tr>\r\n        <tr align=\"center\" "
           "bgcolor=\"#E5F0FC\">\r\n";
    for (const char *c : columns) {
        out += "            <td nowrap";
        // "+ colspan=\"2\"|Profit" gives <td nowrap colspan="2"><b>Profit</b></td>; such an entry
        // must contain '|'.
        if (*c == '+') { // spans several columns or is hidden: its attributes follow the '+'
            ++c;
            while (*c != '|')
                out += *c++;
            ++c;
        }
        out += "><b>";
        out += c;
        out += "</b></td>\r\n";
    }
    out += "        </tr>\r\n";
}

} // namespace

// Builds the whole report in memory before opening the file, then writes a UTF-16 HTML page with
// header rows and Positions, Orders and Deals tables followed by a balance summary.
bool WriteMt5HtmlReport(const QString &path, long long trades, std::uint64_t seed)
{
    Mt5Tables t;
    if (!mt5Tables(trades, seed, &t))
        return false;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    Utf16File out(file);
    if (!out.bom())
        return false;
    std::string &o = out.text();
    o += "<!DOCTYPE html PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\" "
         "\"http://www.w3.org/TR/html4/loose.dtd\">\r\n<html>\r\n  <head>\r\n    <title>1000000: ";
    o += kMt5Name;
    o += " - ";
    o += kMt5Title;
    o +=
        "</title>\r\n    <meta name=\"generator\" content=\"client terminal\">\r\n"
        "    <style type=\"text/css\">\r\n    <!--\r\n    td { font: 8pt  Tahoma,Arial; }\r\n"
        "    .hidden { display: none; }\r\n    //-->\r\n    </style>\r\n  </head>\r\n<body>\r\n"
        "<div align=\"center\">\r\n    <table cellspacing=\"1\" cellpadding=\"3\" border=\"0\">\r\n"
        "        <tr align=\"center\">\r\n            <td colspan=\"14\"><div style=\"font: 14pt "
        "Tahoma\"><b>";
    o += kMt5Title;
    o += "</b><br></div></td>\r\n        </tr>\r\n";
    const std::pair<const char *, const char *> header[] = {{"Name:", kMt5Name},
                                                            {"Account:", kMt5Account},
                                                            {"Company:", kMt5Company},
                                                            {"Date:", kMt5Date}};
    for (const auto &[label, value] : header) {
        o += "        <tr align=\"left\">\r\n            <th colspan=\"4\" nowrap "
             "align=\"right\" style=\"width: 220px; height: 20px\">";
        o += label;
        o += "</th>\r\n            <th colspan=\"10\" nowrap align=\"left\" style=\"width: 220px; "
             "height: 20px\"><b>";
        // Non-breaking spaces keep each header value on one line.
        std::string v = value;
        for (size_t at; (at = v.find(' ')) != std::string::npos;)
            v.replace(at, 1, "&nbsp;");
        o += v;
        o += "</b></th>\r\n        </tr>\r\n";
    }
    o += "        <tr>\r\n";
    // A row of fourteen empty cells fixes the column widths.
    for (int i = 0; i < 14; ++i)
        o += "            <td nowrap style=\"width: 60px;\"></td>\r\n";
    o += "        </tr>\r\n";

    htmlHeading(o, "Positions",
                {"Time", "Position", "Symbol", "Type", "Volume", "Price", "S / L", "T / P", "Time",
                 "Price", "Commission", "Swap", "+ colspan=\"2\"|Profit"});
    // Once a spill fails, later spills are skipped through the short-circuit and the function
    // returns false.
    bool ok = true;
    // Shared by all three tables, so shading carries on across sections.
    long long row = 0;
    for (const auto &p : t.positions) {
        o += row++ % 2 ? "        <tr bgcolor=\"#F7F7F7\" align=\"right\">\r\n"
                       : "        <tr bgcolor=\"#FFFFFF\" align=\"right\">\r\n";
        // Four leading cells, then the comment in a hidden cell spanning eight, then volume
        // through swap with commission and swap in terminal money form, then profit across two
        // columns.
        for (int c = 0; c < 4; ++c) {
            o += "            ";
            htmlCell(o, p[size_t(c)]);
            o += "\r\n";
        }
        o += "            ";
        htmlCell(o, p[13], " class=\"hidden\" colspan=\"8\"");
        o += "\r\n";
        for (int c = 4; c < 12; ++c) {
            o += "            ";
            htmlCell(o, c >= 10 ? terminalMoney(p[size_t(c)]) : p[size_t(c)], " class=\"\"");
            o += "\r\n";
        }
        o += "            ";
        htmlCell(o, terminalMoney(p[12]), " colspan=\"2\"");
        o += "\r\n        </tr>\r\n";
        ok = ok && out.spill();
    }
    o += "        <tr>\r\n            <td nowrap style=\"height: 10px\"></td>\r\n        </tr>\r\n";
    htmlHeading(o, "Orders",
                {"Open Time", "Order", "Symbol", "Type", "Volume", "Price", "S / L", "T / P",
                 "Time", "+ colspan=\"2\"|State", "+ colspan=\"3\"|Comment"});
    for (const auto &r : t.orders) {
        o += row++ % 2 ? "        <tr bgcolor=\"#F7F7F7\" align=\"right\">"
                       : "        <tr bgcolor=\"#FFFFFF\" align=\"right\">";
        for (int c = 0; c < 9; ++c)
            htmlCell(o, r[size_t(c)]);
        htmlCell(o, r[9], " colspan=\"2\"");
        htmlCell(o, r[10], " colspan=\"3\"");
        o += "</tr>\r\n";
        ok = ok && out.spill();
    }
    o += "        <tr>\r\n            <td nowrap style=\"height: 10px\"></td>\r\n        </tr>\r\n";
    htmlHeading(o, "Deals",
                {"Time", "Deal", "Symbol", "Type", "Direction", "Volume", "Price", "Order",
                 "+ class=\"hidden\"|Cost", "Commission", "Fee", "Swap", "Profit", "Balance",
                 "Comment"});
    for (const auto &d : t.deals) {
        o += row++ % 2 ? "        <tr bgcolor=\"#F7F7F7\" align=\"right\">"
                       : "        <tr bgcolor=\"#FFFFFF\" align=\"right\">";
        for (int c = 0; c < 8; ++c)
            htmlCell(o, d[size_t(c)], " nowrap");
        // Fills the hidden Cost column that the heading declares.
        htmlCell(o, "", " nowrap class=\"hidden\"");
        // Commission, fee, swap, profit and balance, all in terminal money form.
        for (int c = 8; c < 13; ++c)
            htmlCell(o, terminalMoney(d[size_t(c)]), " nowrap");
        htmlCell(o, d[13], " nowrap");
        o += "</tr>\r\n";
        ok = ok && out.spill();
    }
    const std::string balance = terminalMoney(money(t.balance));
    o += "        <tr align=\"right\">\r\n            <td colspan=\"13\" style=\"height: "
         "10px\"></td>\r\n        </tr>\r\n";
    // With no open trades, free margin and equity equal the balance and margin is zero. A null
    // label marks the missing second pair on the last line.
    const std::pair<const char *, std::string> lines[][2] = {
        {{"Balance:", balance}, {"Free Margin:", balance}},
        {{"Credit Facility:", "0.00"}, {"Margin:", "0.00"}},
        {{"Floating P/L:", "0.00"}, {"Margin Level:", "0.00%"}},
        {{"Equity:", balance}, {nullptr, ""}}};
    for (const auto &line : lines) {
        o += "        <tr align=\"right\">\r\n";
        for (const auto &[label, value] : line) {
            if (!label)
                continue;
            o += "            <td colspan=\"3\" style=\"height: 20px\">";
            o += label;
            o += "</td>\r\n            <td colspan=\"2\"><b>" + value + "</b></td>\r\n";
            o += "            <td></td>\r\n";
        }
        o += "        </tr>\r\n";
    }
    o += "    </table>\r\n</div>\r\n</body>\r\n</html>\r\n";
    // Writes the rest, then flushes; the file closes when it goes out of scope.
    return ok && out.spill(true) && file.flush();
}

namespace {

// The one sheet of a generated Excel report, written as the terminal writes it.
class Mt5Sheet {
public:
    // Writes sheetData rows through a Utf16File while collecting shared strings and merge ranges,
    // which the caller emits after the rows: merges later in this part, strings in a part of their
    // own.
    explicit Mt5Sheet(Utf16File &out) : m_out(out) {}

    /// A cell: a shared string, or a number written as its text ("" for an empty styled cell).
    struct Cell {
        // Zero-based column, 0 meaning A.
        int column;
        std::string text;
        bool number = false;
    };

    // cells must be in ascending column order: the loop advances to the next cell only when its
    // column comes up, so a cell out of order or repeated is skipped along with every cell after
    // it.
    bool row(const std::vector<Cell> &cells, std::initializer_list<const char *> merges)
    {
        ++m_row;
        const std::string r = std::to_string(m_row);
        std::string &o = m_out.text();
        o += "  <row r=\"" + r + "\" spans=\"1:15\" ht=\"15.0000\" customHeight=\"1\">\r\n";
        size_t next = 0;
        // Every one of the fifteen columns A to O gets a cell, so the row style covers even empty
        // ones; the style alternates with the row number's parity.
        for (int column = 0; column < 15; ++column) {
            // 'A' + column works only for single-letter columns, which fifteen columns stay
            // within.
            const std::string ref = std::string(1, char('A' + column)) + r;
            const char *style = m_row % 2 ? "6" : "9";
            if (next < cells.size() && cells[next].column == column) {
                const Cell &c = cells[next++];
                // Empty text is checked first, so an empty number cell such as a missing S/L still
                // writes just a styled empty cell.
                if (c.text.empty()) {
                    o += "   <c r=\"" + ref + "\" s=\"" + style + "\"/>\r\n";
                } else if (c.number) {
                    o +=
                        "   <c r=\"" + ref + "\" s=\"" + style + "\"><v>" + c.text + "</v></c>\r\n";
                } else {
                    o += "   <c r=\"" + ref + "\" s=\"" + style + "\" t=\"s\"><v>" +
                         std::to_string(shared(c.text)) + "</v></c>\r\n";
                }
            } else {
                o += "   <c r=\"" + ref + "\" s=\"" + style + "\"/>\r\n";
            }
        }
        o += "  </row>\r\n";
        // Only the first and third characters are read, so "D:O" on row 3 records D3:O3.
        for (const char *range : merges) { // "A:O": columns A to O of this row
            m_merges += "  <mergeCell ref=\"";
            m_merges += range[0];
            m_merges += r + ':' + range[2] + r + "\"/>\r\n";
            ++m_mergeCount;
        }
        return m_out.spill();
    }

    const std::vector<const std::string *> &strings() const { return m_order; }
    const std::string &merges() const { return m_merges; }
    long long mergeCount() const { return m_mergeCount; }
    int rows() const { return m_row; }

private:
    // Indexes by first appearance and reuses them for repeats. m_order points at map keys, which
    // unordered_map keeps in place across rehashing, so the pointers stay valid while this object
    // lives.
    int shared(const std::string &text)
    {
        const auto [it, added] = m_index.emplace(text, int(m_order.size()));
        if (added)
            m_order.push_back(&it->first);
        return it->second;
    }

    Utf16File &m_out;
    int m_row = 0;
    std::unordered_map<std::string, int> m_index;
    std::vector<const std::string *> m_order;
    std::string m_merges;
    long long m_mergeCount = 0;
};

// Escapes only &, < and >, which is enough for element text but not for attribute values; "a<b&c"
// becomes "a&lt;b&amp;c".
std::string xmlEscaped(const std::string &text)
{
    std::string out;
    for (const char c : text) {
        if (c == '&')
            out += "&amp;";
        else if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else
            out += c;
    }
    return out;
}

// Adds the part `name` to `zip`, its text written by `write` into a UTF-16 file.
bool addPart(QuaZip &zip, const char *name, const std::function<bool(Utf16File &)> &write)
{
    // Each part is a new entry opened for writing in the zip.
    QuaZipFile part(&zip);
    if (!part.open(QIODevice::WriteOnly, QuaZipNewInfo(QString::fromLatin1(name))))
        return false;
    Utf16File out(part);
    // Short-circuits, so a failed byte order mark skips the writer; the final spill writes
    // whatever remains.
    const bool ok = out.bom() && write(out) && out.spill(true);
    // The entry is closed even after a failure, and the zip's error is read only after closing.
    part.close();
    return ok && part.getZipError() == ZIP_OK;
}

// text is written in one final spill, so it must stay valid until this call returns.
bool addFixedPart(QuaZip &zip, const char *name, const char *text)
{
    return addPart(zip, name, [text](Utf16File &out) {
        out.text() += text;
        return true;
    });
}

} // namespace

// Writes an XLSX package of four fixed parts, the worksheet, and then the shared strings, which
// come last because their list is complete only after every row is written.
bool WriteMt5XlsxReport(const QString &path, long long trades, std::uint64_t seed)
{
    Mt5Tables t;
    if (!mt5Tables(trades, seed, &t))
        return false;
    QuaZip zip(path);
    if (!zip.open(QuaZip::mdCreate))
        return false;
    const char *const xmlHead = "<?xml version=\"1.0\"?>\r\n";
    const std::string contentTypes =
        std::string(xmlHead) +
        "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">\r\n"
        " <Default Extension=\"rels\" "
        "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>\r\n"
        " <Default Extension=\"xml\" ContentType=\"application/xml\"/>\r\n"
        " <Override PartName=\"/xl/workbook.xml\" "
        "ContentType=\"application/"
        "vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/"
        ">\r\n"
        " <Override PartName=\"/xl/worksheets/sheet1.xml\" "
        "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/"
        ">\r\n"
        " <Override PartName=\"/xl/sharedStrings.xml\" "
        "ContentType=\"application/"
        "vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml\"/>\r\n"
        "</Types>\r\n";
    const std::string packageRels =
        std::string(xmlHead) +
        "<Relationships "
        "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">\r\n"
        " <Relationship Id=\"rId1\" "
        "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
        "officeDocument\" Target=\"xl/workbook.xml\"/>\r\n"
        "</Relationships>\r\n";
    const std::string workbook =
        std::string(xmlHead) +
        "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"\r\n"
        "          "
        "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">\r\n"
        " <sheets>\r\n  <sheet name=\"Sheet1\" sheetId=\"1\" r:id=\"rId1\"/>\r\n </sheets>\r\n"
        "</workbook>\r\n";
    const std::string workbookRels =
        std::string(xmlHead) +
        "<Relationships "
        "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">\r\n"
        " <Relationship Id=\"rId1\" "
        "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" "
        "Target=\"worksheets/sheet1.xml\"/>\r\n"
        " <Relationship Id=\"rId2\" "
        "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
        "sharedStrings\" Target=\"sharedStrings.xml\"/>\r\n"
        "</Relationships>\r\n";
    if (!addFixedPart(zip, "[Content_Types].xml", contentTypes.c_str()) ||
        !addFixedPart(zip, "_rels/.rels", packageRels.c_str()) ||
        !addFixedPart(zip, "xl/workbook.xml", workbook.c_str()) ||
        !addFixedPart(zip, "xl/_rels/workbook.xml.rels", workbookRels.c_str()))
        return false;

    // Filled inside the sheet writer, because the Mt5Sheet holding the strings lives only there.
    std::vector<std::string> strings;
    const bool sheetWritten = addPart(zip, "xl/worksheets/sheet1.xml", [&](Utf16File &out) {
        out.text() += std::string(xmlHead) +
                      "<worksheet "
                      "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"\r\n"
                      "           "
                      "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/"
                      "relationships\">\r\n <sheetData>\r\n";
        Mt5Sheet sheet(out);
        using C = Mt5Sheet::Cell;
        // The title row spans A:O; each header row puts its label in A:C and its value in D:O.
        bool ok = sheet.row({C{0, kMt5Title}}, {"A:O"});
        const std::pair<const char *, const char *> header[] = {{"Name:", kMt5Name},
                                                                {"Account:", kMt5Account},
                                                                {"Company:", kMt5Company},
                                                                {"Date:", kMt5Date}};
        for (const auto &[label, value] : header)
            ok = ok && sheet.row({C{0, label}, C{3, value}}, {"A:C", "D:O"});
        // Writes a section's title row, then its column names row.
        auto section = [&](const char *name, std::vector<C> columns,
                           std::initializer_list<const char *> merges) {
            ok = ok && sheet.row({C{0, name}}, {"A:O"}) && sheet.row(columns, merges);
        };
        section("Positions",
                {C{0, "Time"}, C{1, "Position"}, C{2, "Symbol"}, C{3, "Type"}, C{4, "Volume"},
                 C{5, "Price"}, C{6, "S / L"}, C{7, "T / P"}, C{8, "Time"}, C{9, "Price"},
                 C{10, "Commission"}, C{11, "Swap"}, C{12, "Profit"}},
                {"M:O"});
        // IDs, prices and money go in as numbers; times, symbols, types and volumes as shared
        // strings.
        for (const auto &p : t.positions)
            ok = ok && sheet.row({C{0, p[0]}, C{1, p[1], true}, C{2, p[2]}, C{3, p[3]}, C{4, p[4]},
                                  C{5, p[5], true}, C{6, p[6], true}, C{7, p[7], true}, C{8, p[8]},
                                  C{9, p[9], true}, C{10, p[10], true}, C{11, p[11], true},
                                  C{12, p[12], true}},
                                 {"M:O"});
        section("Orders",
                {C{0, "Open Time"}, C{1, "Order"}, C{2, "Symbol"}, C{3, "Type"}, C{4, "Volume"},
                 C{5, "Price"}, C{6, "S / L"}, C{7, "T / P"}, C{8, "Time"}, C{9, "State"},
                 C{11, "Comment"}},
                {"J:K", "L:O"});
        // The order price is a number unless it is "market"; column K stays an empty cell under
        // the State merge.
        for (const auto &r : t.orders)
            ok = ok && sheet.row({C{0, r[0]}, C{1, r[1], true}, C{2, r[2]}, C{3, r[3]}, C{4, r[4]},
                                  C{5, r[5], r[5] != "market"}, C{6, r[6], true}, C{7, r[7], true},
                                  C{8, r[8]}, C{9, r[9]}, C{11, r[10]}},
                                 {"J:K", "L:O"});
        section("Deals",
                {C{0, "Time"}, C{1, "Deal"}, C{2, "Symbol"}, C{3, "Type"}, C{4, "Direction"},
                 C{5, "Volume"}, C{6, "Price"}, C{7, "Order"}, C{8, "Commission"}, C{9, "Fee"},
                 C{10, "Swap"}, C{11, "Profit"}, C{12, "Balance"}, C{13, "Comment"}},
                {"N:O"});
        // The deposit row's empty symbol, volume and other fields become empty styled cells.
        for (const auto &d : t.deals)
            ok = ok && sheet.row({C{0, d[0]}, C{1, d[1], true}, C{2, d[2]}, C{3, d[3]}, C{4, d[4]},
                                  C{5, d[5]}, C{6, d[6], true}, C{7, d[7], true}, C{8, d[8], true},
                                  C{9, d[9], true}, C{10, d[10], true}, C{11, d[11], true},
                                  C{12, d[12], true}, C{13, d[13]}},
                                 {"N:O"});
        const std::string balance = money(t.balance);
        const std::pair<const char *, std::string> lines[][2] = {
            {{"Balance:", balance}, {"Free Margin:", balance}},
            {{"Credit Facility:", "0.00"}, {"Margin:", "0.00"}},
            {{"Floating P/L:", "0.00"}, {"Margin Level:", "0.00"}},
            {{"Equity:", balance}, {nullptr, ""}}};
        for (const auto &line : lines) {
            std::vector<C> cells{C{0, line[0].first}, C{3, line[0].second, true}};
            if (line[1].first) {
                cells.push_back(C{6, line[1].first});
                cells.push_back(C{9, line[1].second, true});
            }
            ok = ok && sheet.row(cells, {"A:C", "D:E", "G:I", "J:K"});
        }
        // The count is the number of ranges row recorded.
        out.text() += " </sheetData>\r\n <mergeCells count=\"" +
                      std::to_string(sheet.mergeCount()) + "\">\r\n";
        out.text() += sheet.merges();
        out.text() += " </mergeCells>\r\n</worksheet>\r\n";
        for (const std::string *s : sheet.strings())
            strings.push_back(*s);
        return ok;
    });
    // Written only after the sheet part succeeded; count and uniqueCount are both the number of
    // distinct strings.
    const bool stringsWritten =
        sheetWritten && addPart(zip, "xl/sharedStrings.xml", [&](Utf16File &out) {
            out.text() += std::string(xmlHead) +
                          "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/"
                          "main\" count=\"" +
                          std::to_string(strings.size()) + "\" uniqueCount=\"" +
                          std::to_string(strings.size()) + "\">\r\n";
            bool ok = true;
            for (const std::string &s : strings) {
                out.text() += " <si><t>" + xmlEscaped(s) + "</t></si>\r\n";
                ok = ok && out.spill();
            }
            out.text() += "</sst>\r\n";
            return ok;
        });
    // Closing writes the zip directory, so the zip error is checked after it.
    zip.close();
    return stringsWritten && zip.getZipError() == ZIP_OK;
}
