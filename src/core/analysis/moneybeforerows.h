// Where a running balance over the statement table takes the account's deposits and withdrawals.
#pragma once

#include "statement/accountoperations.h"
#include "statement/rowselection.h"
#include "statement/statementtable.h"

#include <vector>

/// Money paid in or out that a running balance takes just before statement row `row`.
struct MoneyStep {
    int row = 0;
    double amount = 0;
};

/// The balance and credit rows as a running balance in table order takes them: each one, in time
/// order, just before the first trade row (any row but a deleted pending order) whose CloseDate
/// and CloseTime are later than the money row's time; a money row later than every trade is not
/// taken. Money rows dated before the earliest close of a trade are left out: the statement's
/// starting balance already holds them. Times are compared as their "YYYY.MM.DD HH:MM:SS" texts.
/// The steps come in ascending row order, those of one row in time order.
/// Only the selected rows count, as if the table held no others.
std::vector<MoneyStep> MoneyBeforeRows(const StatementTable &table,
                                       const std::vector<BalanceOperation> &operations,
                                       const RowSelection &rows = RowSelection());
