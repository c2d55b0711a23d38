// Deposits and withdrawals placed among the rows of the table, in one pass over the rows.
#include "analysis/moneybeforerows.h"

#include "statement/valuerules.h"

#include <algorithm>
#include <string>

namespace {

// "CloseDate CloseTime" of a row, written into `into` (kept between rows, so no allocation).
const std::string &closeTime(const StatementTable &table, int row, std::string &into)
{
    into.assign(table.cellUtf8(row, Column::CloseDate));
    into.append(1, ' ');
    into.append(table.cellUtf8(row, Column::CloseTime));
    return into;
}

} // namespace

std::vector<MoneyStep> MoneyBeforeRows(const StatementTable &table,
                                       const std::vector<BalanceOperation> &operations,
                                       const RowSelection &rows)
{
    std::vector<MoneyStep> steps;
    if (operations.empty())
        return steps;
    struct Money {
        std::string time;
        double amount;
    };
    std::vector<Money> money;
    money.reserve(operations.size());
    for (const BalanceOperation &op : operations)
        money.push_back({op.time.toStdString(), op.amount});
    std::stable_sort(money.begin(), money.end(),
                     [](const Money &a, const Money &b) { return a.time < b.time; });

    // The earliest close of a trade: money before it is part of the starting balance.
    std::string close, firstClose;
    bool anyTrade = false;
    for (const int r : rows.of(table)) {
        if (PendingRow(table.cellUtf8(r, Column::Type)))
            continue;
        closeTime(table, r, close);
        if (!anyTrade || close < firstClose)
            firstClose = close;
        anyTrade = true;
    }
    if (!anyTrade)
        return steps;
    size_t next = 0;
    while (next < money.size() && money[next].time < firstClose)
        ++next;

    // A row takes every money row not yet taken that is earlier than its close: those are the
    // ones for which it is the first trade row closed later.
    for (const int r : rows.of(table)) {
        if (next == money.size())
            break;
        if (PendingRow(table.cellUtf8(r, Column::Type)))
            continue;
        closeTime(table, r, close);
        while (next < money.size() && money[next].time < close)
            steps.push_back({r, money[next++].amount});
    }
    return steps;
}
