// The trading terminal's "Trade History Report" (HTML or Excel) read into its tables and figures.
#pragma once

#include "formats/bytesource.h"
#include "formats/htmltablereader.h"
#include "formats/xlsxsheets.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

class QIODevice;

/// The account line "LOGIN (CURRENCY, SERVER, demo, Hedge)" and the header block around it.
struct Mt5Account {
    QString printed;    ///< the account line as printed
    QString login;      ///< the account number
    QString currency;   ///< "USD", "JPY", ...
    QString server;     ///< the trade server; may hold blanks ("Broker MT5 Demo")
    QString tradeMode;  ///< "demo", "real" or "contest", as printed
    QString marginMode; ///< "Hedge" or "Netting", as printed
    QString name;       ///< the account holder
    QString company;    ///< the broker
    QString date;       ///< when the report was made, as printed ("YYYY.MM.DD HH:MM")

    /// "LOGIN (CURRENCY, SERVER, demo, Hedge), COMPANY" as far as the report names them.
    QString describe() const;
};

// Number texts below are as printed without thousands blanks ("1.17471", "0.01"). A number
// Excel rewrote in full ("0.88683999999999996") is given back in its short form ("0.88684"),
// and a price with the decimals of its symbol's other prices ("0.8851" -> "0.88510"). Money is
// read as numbers. Times are "YYYY.MM.DD HH:MM:SS" as printed.

/// Where a row was in the file, for notes: "строка 123 файла" or "лист «Sheet1», строка 45".
struct Mt5RowPlace {
    QString sheet; ///< empty for an HTML report
    int line = 0;  ///< the HTML text's line or the sheet's row number
    QString describe() const;
};

/// A closed position (the Positions table): its open, its close, and the sums of its deals.
struct Mt5Position {
    Mt5RowPlace place;
    QString openTime, ticket, symbol, type; ///< type "buy" or "sell"
    QString comment;                        ///< only the HTML report has it (a hidden cell)
    double volume = 0;
    QString volumeText;
    QString openPrice, stopLoss, takeProfit; ///< S/L and T/P empty when not set
    QString closeTime, closePrice;
    double commission = 0, swap = 0, profit = 0; ///< of all its deals, opening ones included
};

/// An order of the Orders table or of Working Orders.
struct Mt5Order {
    Mt5RowPlace place;
    QString openTime, ticket, symbol, type; ///< type "buy", "sell limit", "buy stop", ...
    QString volumeText;                     ///< "initial / filled": "0.01 / 0"
    double initialVolume = 0, filledVolume = 0;
    QString price; ///< "market" for a market order
    QString stopLoss, takeProfit;
    QString time;        ///< when it was filled, canceled or expired (Orders only)
    QString marketPrice; ///< Working Orders only
    QString state;       ///< "filled", "canceled", "expired", "placed", ...
    QString comment;
};

/// A deal: a buy or sell (opening, closing) or a balance, credit or other account operation.
struct Mt5Deal {
    Mt5RowPlace place;
    QString time, ticket, symbol;
    QString type;      ///< "buy", "sell", "balance", "credit", ...
    QString direction; ///< "in", "out", "in/out", "out by"; empty for account operations
    double volume = 0;
    QString volumeText, price, order;
    double cost = 0, commission = 0, fee = 0, swap = 0, profit = 0;
    std::optional<double> balance; ///< the Balance column after this deal
    QString comment;

    /// What the deal adds to the balance.
    double amount() const { return commission + fee + swap + profit; }
    bool isTrade() const;   ///< a buy or sell deal
    bool isClosing() const; ///< a buy or sell deal that closes (out, in/out, out by)
};

/// A position still open when the report was made.
struct Mt5OpenPosition {
    Mt5RowPlace place;
    QString openTime, ticket, symbol, type;
    double volume = 0;
    QString volumeText, openPrice, stopLoss, takeProfit, marketPrice;
    double swap = 0, profit = 0;
    QString comment;
};

/// A figure as the report prints it, with its label in the report's language.
struct Mt5PrintedFigure {
    QString label;
    QString text;
};

/// Everything a Trade History Report holds, by column position (its labels are translated
/// loosely and never read).
struct Mt5Report {
    QString title; ///< the report's title line in its language
    Mt5Account account;
    std::vector<Mt5Position> positions;
    std::vector<Mt5Order> orders;
    std::vector<Mt5Deal> deals;
    std::vector<Mt5OpenPosition> openPositions;
    std::vector<Mt5Order> workingOrders;
    /// The lines under the tables: Balance, Free Margin, Credit Facility, Margin, Floating P/L,
    /// Margin Level, Equity (in the terminal's order, as many as printed).
    std::vector<Mt5PrintedFigure> summary;
    /// The Results block as printed, in the terminal's order: Total Net Profit, Gross Profit,
    /// Gross Loss, Profit Factor, Expected Payoff, Recovery Factor, Sharpe Ratio, Balance
    /// Drawdown Absolute, Maximal, Relative, Total Trades, Short Trades (won %), Long Trades
    /// (won %), Profit Trades, Loss Trades, Largest profit, Largest loss, Average profit,
    /// Average loss, Maximum consecutive wins ($), Maximum consecutive losses ($), Maximal
    /// consecutive profit (count), Maximal consecutive loss (count), Average consecutive wins,
    /// Average consecutive losses. Kept to compare with; the program shows its own figures.
    std::vector<Mt5PrintedFigure> results;
    /// Rows that could not be taken, one line each (in Russian).
    QStringList notes;
};

/// A report, or why the bytes are not one.
struct Mt5ReportReading {
    std::optional<Mt5Report> report;
    QString error; ///< set when there is no report (in Russian)
    /// The bytes are no such report at all (a workbook or a page of another kind, a zip without
    /// a workbook), rather than a report or workbook that could not be read.
    bool notReport = false;
    bool cancelled = false; ///< a progress callback said to stop; `error` says so
};

/// True when an HTML text (UTF-8) begins like a Trade History Report, as far as its first
/// 64 KB tell: made by the terminal (its generator tag), the report's title alone in the first
/// row, then "Label: value" rows of which the second holds the account line.
bool BeginsLikeMt5ReportHtml(std::string_view utf8);

/// True when `bytes` hold a Trade History Report: an HTML text (UTF-16 with a byte-order mark,
/// or UTF-8) that BeginsLikeMt5ReportHtml, or an Excel file whose first sheet begins that way
/// (only its first rows are read).
bool IsMt5Report(const QByteArray &bytes);

// The readers below find the tables in any order by the shape of their column header rows,
// never by their words; the Results block is the one made of "Label: value" pairs after its
// heading. A data row whose cells do not read (a number that isn't one, too few cells, a row
// cut by the end of the file) is left out with a note; rows that do not begin like a report,
// or a report without a Deals table, are an error. Each row is read once, as it comes.

/// Reads an HTML report's text (UTF-8; made by the terminal, which the caller has checked)
/// from `source` a chunk at a time as `how` says.
Mt5ReportReading ReadMt5ReportHtml(const ByteSource &source, const HtmlReading &how = {});

/// The same for a text in memory, read in place.
Mt5ReportReading ReadMt5ReportHtml(std::string_view utf8);

/// Reads an Excel report from the archive `device` (open for reading) straight from it, a sheet
/// a piece at a time (ReadXlsxRows); `progress`, when set, is told how far the reading is (as
/// ReadXlsxRows tells it) and may stop the reading.
Mt5ReportReading ReadMt5ReportXlsx(QIODevice &device,
                                   const std::function<bool(int64_t)> &progress = {},
                                   const XlsxLimits &limits = XlsxLimits());

/// Reads a Trade History Report from the file's bytes: an Excel file (a zip) or an HTML text in
/// any encoding DecodeStatementText tells (the terminal writes UTF-16LE with a byte-order mark).
Mt5ReportReading ReadMt5Report(const QByteArray &bytes);
