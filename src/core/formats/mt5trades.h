// The trades of a Trade History Report as the program's statement table, and what lies beside.
#pragma once

#include "formats/mt5report.h"
#include "statement/accountoperations.h"
#include "statement/mt5openingdeals.h"
#include "statement/statementtable.h"

#include <QString>
#include <QStringList>

#include <vector>

struct Mt5Trades {
    /// Header row, then one row per closing deal in Deals order, with deleted pending orders
    /// among them by time.
    StatementTable table;
    /// The balance, credit and other account operations, and where the balance starts.
    AccountOperations account;
    Mt5OpeningDeals openingDeals;
    /// The report's notes on rows it left out, then those of the linking (a closing deal that
    /// fits no position, a position without its closing deals), one line each.
    QStringList notes;
};

/// Turns the report into the statement table. Each closing deal (buy or sell, direction out,
/// in/out or out by) becomes one row: Ticket, open time, open price, Type (BUY or SELL), S/L
/// and T/P ("0" when not set) of its position; Size, close time, close price and Swap of the
/// deal; Profit = the deal's profit + swap + commission + fee with 2 decimals; the symbol
/// upper-cased. A deal belongs to the position of its symbol and opposite side whose open and
/// close times enclose it: a position closed at once takes the deal at its close time with its
/// close price, volume and profit; one closed in parts takes the set of deals whose volumes add
/// up to its volume and whose profits add up to its profit (to the cent), the last at its
/// close time; where several fit, the earliest deals go to the earliest-opened position. A
/// deal that fits none becomes a row with its own time and price as its open as well, with a
/// note. An order canceled or expired without a fill becomes a deleted pending row ("BUYSTOP "
/// or "SELLSTOP", Swap and Profit "0.00"). Open positions and working orders are not taken.
Mt5Trades TradesOfMt5Report(const Mt5Report &report);
