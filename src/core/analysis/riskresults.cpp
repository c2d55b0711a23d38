// Risk, money management and shortfall in one pass over the rows.
#include "analysis/riskresults.h"

#include "analysis/moneybeforerows.h"
#include "analysis/sessionstatistics.h"
#include "statement/cellreader.h"
#include "statement/formatmoney.h"
#include "statement/symbollist.h"

#include <QCoreApplication>

#include <cmath>

// Money per unit of price movement, read from the trade's own result over its price move. Example:
// open 1.1000, close 1.1050, profit 50 gives 50 / 0.005 = 10000. A trade closed at its open price
// gives 0.
double ValuePerPriceUnit(double open, double close, double profit)
{
    const double move = std::fabs(open - close);
    return move > 0 ? std::fabs(profit / (open - close)) : 0.0;
}

// Both targets must be positive, and the stop must sit on the losing side: below the open for
// "BUY", above it for "SELL". Any other type is never protected.
bool ProtectedTrade(std::string_view type, double open, double stopLoss, double takeProfit)
{
    if (!(takeProfit > 0 && stopLoss > 0))
        return false;
    return (type == "BUY" && stopLoss < open) || (type == "SELL" && stopLoss > open);
}

// Reward over risk in percent. Example: open 100, stop 98, take 106 gives 6 / 2 × 100 = 300. The
// caller only reaches this after ProtectedTrade, so the stop never equals the open.
double RiskRatio(double open, double stopLoss, double takeProfit)
{
    return std::fabs(takeProfit - open) / std::fabs(stopLoss - open) * 100;
}

// Percent of the balance the stop distance would cost. Example: a distance of 0.002 at 10000 per
// unit is 20, and on a balance of 1000 that is 2.
double RiskShare(double open, double stopLoss, double close, double profit, double balance)
{
    return std::fabs(stopLoss - open) * ValuePerPriceUnit(open, close, profit) / balance * 100;
}

// The gap between target and close, scaled by ten to the PriceDigits of the open price as written,
// then rounded to whole points.
double Shortfall(double takeProfit, double close, std::string_view openPrice)
{
    return std::round(std::fabs(takeProfit - close) * PowerOfTen(PriceDigits(openPrice)));
}

QString RiskCaption()
{
    return QCoreApplication::translate("RiskResults", "Риск-менеджмент/Мани -м-ент/недоборы");
}

QStringList RiskGridHeader()
{
    return {QCoreApplication::translate("RiskResults", "Вал. пара"),
            QCoreApplication::translate("RiskResults", "Риск М"),
            QCoreApplication::translate("RiskResults", "Мани М"),
            QCoreApplication::translate("RiskResults", "Недобор")};
}

RiskResult CalculateRiskResults(const StatementTable &table, const RiskSettings &settings,
                                const RowSelection &rows)
{
    RiskResult result;
    const QChar sep = settings.decimalSeparator;
    const SymbolList symbols = SymbolList::BuildSymbolList(table, rows);
    const size_t n = size_t(symbols.count());
    // The sums have n + 1 slots, and the grid reads slots 1..n, pairing slot i with symbols.at(i -
    // 1). Anything gathered in slot 0 never reaches the grid.
    std::vector<double> ratioSum(n + 1, 0.0), shareSum(n + 1, 0.0), shortfallSum(n + 1, 0.0);
    std::vector<int> protectedCount(n + 1, 0);
    // A cell error raised anywhere in the pass ends it, and the whole result comes back failed
    // instead of partly filled.
    const std::optional<CellError> error = CatchCellError([&] {
        // A balance supplied directly is used as is; only without it is the field read.
        double balance = settings.startingBalance
                             ? *settings.startingBalance
                             : ReadIntegerField(settings.initialBalance, InitialBalanceCaption());
        const CellReader cells(table, sep);
        const std::vector<MoneyStep> money = MoneyBeforeRows(table, settings.operations, rows);
        size_t nextMoney = 0;
        for (const int r : rows.of(table)) {
            const double close = cells.number(r, Column::ClosePrice);
            const double takeProfit = cells.number(r, Column::TakeProfit);
            const double stopLoss = cells.number(r, Column::StopLoss);
            const double open = cells.number(r, Column::OpenPrice);
            const double profit = cells.number(r, Column::Profit);
            const size_t k = size_t(symbols.indexOfRow(r));
            // Money paid in or out before the trade closed, then the trade's own result: the
            // balance a trade is measured against already holds both.
            for (; nextMoney < money.size() && money[nextMoney].row == r; ++nextMoney)
                balance += money[nextMoney].amount;
            balance += profit;

            if (ProtectedTrade(table.cellUtf8(r, Column::Type), open, stopLoss, takeProfit)) {
                const double ratio = RiskRatio(open, stopLoss, takeProfit);
                // The share divides by this balance, so a zero is reported on the row's Profit
                // cell.
                if (balance == 0)
                    cells.fail(r, Column::Profit,
                               QCoreApplication::translate(
                                   "RiskResults",
                                   "баланс после сделки равен 0, доля риска не определена"));
                const double share = RiskShare(open, stopLoss, close, profit, balance);
                ratioSum[k] += ratio;
                shareSum[k] += share;
                ++protectedCount[k];
                result.riskRatio.append(ratio, r);
                result.riskShare.append(share, r);
            }
            // A trade without a target has no shortfall.
            if (profit > 0 && takeProfit != 0) {
                const double points =
                    Shortfall(takeProfit, close, table.cellUtf8(r, Column::OpenPrice));
                shortfallSum[k] += points;
                result.shortfall.append(points, r);
            }
        }
    });
    if (error)
        return FailedResult<RiskResult>(*error);

    result.grid.reserve(n + 1);
    result.grid.push_back(RiskGridHeader());
    // Risk and money columns average over the symbol's protected trades and show 0 when it has
    // none. The shortfall column is a plain sum.
    for (size_t i = 1; i <= n; ++i) {
        const int count = protectedCount[i];
        result.grid.push_back({symbols.at(int(i) - 1),
                               FormatMoney(count ? ratioSum[i] / count : 0.0, sep),
                               FormatMoney(count ? shareSum[i] / count : 0.0, sep),
                               FormatMoney(shortfallSum[i], sep)});
    }
    return result;
}
