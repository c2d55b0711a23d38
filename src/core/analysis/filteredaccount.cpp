// Cutting the account's money rows and opening deals to the filter's period.
#include "analysis/filteredaccount.h"

#include "quotes/tradeinstant.h"
#include "statement/cellreader.h"
#include "statement/valuerules.h"

#include <cmath>
#include <limits>
#include <string>

namespace {

double roundedToCents(double amount)
{
    return std::round(amount * 100.0) / 100.0;
}

// Where a "YYYY.MM.DD HH:MM:SS" time falls against the period: -1 before, 0 in, 1 after.
int placeInPeriod(const QString &time, const RowFilter &filter)
{
    const QString date = time.left(10);
    if (filter.from && date < FilterDateText(*filter.from))
        return -1;
    if (filter.to && date > FilterDateText(*filter.to))
        return 1;
    return 0;
}

} // namespace

FilteredAccount FilterAccount(const StatementTable &table, const RowFilter &filter,
                              const RowSelection &rows,
                              const std::optional<AccountOperations> &account,
                              const std::optional<Mt5OpeningDeals> &mt5, QChar decimalSeparator)
{
    FilteredAccount out;
    out.account = account;
    out.mt5 = mt5;
    if (filter.isEmpty())
        return out;

    if (account && filter.hasPeriod()) {
        // One pass over every row, pairs and direction aside: the results before the period,
        // and the earliest close of a trade within it (money before that is in the starting
        // balance, as an import puts the money before the statement's first trade there).
        double before = account->broughtForward;
        std::string close, firstClose;
        bool anyTrade = false;
        const qint64 fromDay =
            filter.from ? filter.from->toJulianDay() - 2440588 : std::numeric_limits<qint64>::min();
        const qint64 toDay =
            filter.to ? filter.to->toJulianDay() - 2440588 : std::numeric_limits<qint64>::max();
        const std::optional<CellError> error = CatchCellError([&] {
            const CellReader cells(table, decimalSeparator);
            for (int r = 1; r < table.rowCount(); ++r) {
                if (PendingRow(table.cellUtf8(r, Column::Type)))
                    continue;
                const std::optional<qint64> day =
                    ParseTradeDate(table.cellUtf8(r, Column::CloseDate));
                if (!day)
                    throw CellErrorException(UnreadableCloseDate(table, r));
                if (*day < fromDay) {
                    before += cells.number(r, Column::Profit);
                } else if (*day <= toDay) {
                    close.assign(table.cellUtf8(r, Column::CloseDate))
                        .append(1, ' ')
                        .append(table.cellUtf8(r, Column::CloseTime));
                    if (!anyTrade || close < firstClose)
                        firstClose = close;
                    anyTrade = true;
                }
            }
        });
        if (error) {
            out.error = error;
            return out;
        }
        AccountOperations &cut = *out.account;
        cut.operations.clear();
        for (const BalanceOperation &op : account->operations) {
            const int place = placeInPeriod(op.time, filter);
            if (place < 0)
                before += op.amount;
            else if (place == 0)
                cut.operations.push_back(op);
        }
        cut.broughtForward = roundedToCents(before);
        double early = 0;
        const QString first = QString::fromStdString(firstClose);
        for (const BalanceOperation &op : cut.operations)
            if (!anyTrade || op.time < first)
                early += op.amount;
        cut.startingBalance = roundedToCents(cut.broughtForward + early);
    }

    if (mt5) {
        Mt5OpeningDeals &cut = *out.mt5;
        cut.deals.clear();
        if (out.account && filter.hasPeriod())
            // Moved by as much as the period moves the starting balance: a period over the
            // whole report leaves the curve's start exactly where the report puts it.
            cut.balanceBefore = roundedToCents(mt5->balanceBefore + out.account->startingBalance -
                                               account->startingBalance);
        if (!filter.symbols && filter.side == TradeSide::All) {
            // selectedBefore[k]: passing trades among the table's first k trades.
            std::vector<int> selectedBefore{0};
            const std::vector<int> *list = rows.list();
            size_t at = 0;
            for (int r = 1; r < table.rowCount(); ++r) {
                if (PendingRow(table.cellUtf8(r, Column::Type)))
                    continue;
                while (list && at < list->size() && (*list)[at] < r)
                    ++at;
                const bool passes = !list || (at < list->size() && (*list)[at] == r);
                selectedBefore.push_back(selectedBefore.back() + (passes ? 1 : 0));
            }
            for (Mt5OpeningDeal deal : mt5->deals) {
                if (placeInPeriod(deal.time, filter) != 0)
                    continue;
                const size_t k = std::min(size_t(std::max(0, deal.closingDealsBefore)),
                                          selectedBefore.size() - 1);
                deal.closingDealsBefore = selectedBefore[k];
                cut.deals.push_back(deal);
            }
        }
    }
    return out;
}
