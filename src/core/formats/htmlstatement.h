// The trading terminal's HTML account statement ("Detailed Statement") read into a table.
#pragma once

#include "formats/bytesource.h"
#include "formats/htmltablereader.h"
#include "statement/accountoperations.h"
#include "statement/statementtable.h"

#include <QStringList>

#include <cstdint>
#include <optional>
#include <string_view>

/// A statement read from the terminal's HTML export.
struct HtmlStatement {
    /// The closed orders as table rows, header row first; nothing when the text has no
    /// closed-transactions table or the reading stopped.
    std::optional<StatementTable> table;
    AccountOperations account;
    /// Rows of the closed-transactions table that could not be taken, one line each.
    QStringList notes;
    /// Why the reading stopped; anything but TextEnded leaves `table` empty.
    ReadEnd end = ReadEnd::TextEnded;
};

/// Reads the closed-transactions table of an HTML statement (UTF-8) from `source`, a chunk at a
/// time as `how` says; `sizeHint`, the text's size when known, gives the table room at once.
/// The sections are found by their title rows, in English or in a broker's Japanese template,
/// and else by the shape of the table that follows. Each closed buy or sell becomes one row:
/// open and close time split into date and time, type BUY or SELL, the symbol upper-cased,
/// numbers without their thousands blanks, Swap as listed and Profit = commission + taxes +
/// swap + profit with 2 decimals. A pending order closed without filling becomes a row of type
/// "BUYSTOP " (buy stop, buy limit) or "SELLSTOP" (sell stop, sell limit) with Swap and Profit
/// "0.00". Balance and credit rows go to `account`; open trades, working orders and the summary
/// blocks are not taken, except the closing balance that gives the balance brought forward.
HtmlStatement ReadHtmlStatement(const ByteSource &source, const HtmlReading &how = {},
                                uint64_t sizeHint = 0);
/// The same, read in place from the chunks `windows` show (a file's, FileWindows).
HtmlStatement ReadHtmlStatement(const TextWindows &windows, const HtmlReading &how,
                                uint64_t sizeHint = 0);

/// The same for a text in memory, read in place (`checkUtf8` as in HtmlReading).
HtmlStatement ReadHtmlStatement(std::string_view utf8, bool checkUtf8 = false);
