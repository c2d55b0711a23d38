// The account's money as a filtered calculation starts from it: the balance at the period's start.
#pragma once

#include "statement/accountoperations.h"
#include "statement/cellerror.h"
#include "statement/mt5openingdeals.h"
#include "statement/rowfilter.h"
#include "statement/rowselection.h"
#include "statement/statementtable.h"

#include <QChar>

#include <optional>

/// A statement's money rows and a Trade History Report's opening deals, narrowed to a filter.
struct FilteredAccount {
    std::optional<AccountOperations> account;
    std::optional<Mt5OpeningDeals> mt5;
    std::optional<CellError> error; ///< a Profit before the period that is no number
};

/// What the analyses take beyond the table under `filter`, whose passing rows are `rows`.
/// Without a period the account stays as the statement has it. With one, it is the account of a
/// statement cut to the period: the balance brought forward is the statement's plus every balance
/// and credit row and every trade result (all rows, pairs and direction aside) dated before
/// "from"; the money rows are those dated within the period; the starting balance adds to it the
/// money rows before the close of the period's first trade (of any pair and direction), as an
/// import adds those before the statement's first trade. So pairs and direction never change
/// where the balance starts. A report's opening
/// deals belong to no pair: a pairs or direction filter leaves them out, a period keeps those
/// within it, counted among the passing trades.
FilteredAccount FilterAccount(const StatementTable &table, const RowFilter &filter,
                              const RowSelection &rows,
                              const std::optional<AccountOperations> &account,
                              const std::optional<Mt5OpeningDeals> &mt5, QChar decimalSeparator);
