// The 25 figures of the trading terminal's Results block, computed from an imported report.
#pragma once

#include "statement/cellerror.h"
#include "statement/mt5openingdeals.h"
#include "statement/rowselection.h"
#include "statement/statementtable.h"

#include <QChar>

#include <optional>

/// The figures as numbers, unrounded, in the terminal's order. A trade is a table row that is
/// not a deleted pending order; its result is its Profit cell; table order is the order of the
/// closing deals. A result >= 0 is a profit trade; a SELL row is a short trade, a BUY row a long
/// one.
struct Mt5Results {
    std::optional<CellError> error;
    /// Results plus the opening deals' amounts; grossLoss is negative, as the terminal prints it.
    double netProfit = 0, grossProfit = 0, grossLoss = 0;
    std::optional<double> profitFactor; ///< grossProfit / -grossLoss; nothing without a loss
    double expectedPayoff = 0;          ///< netProfit / trades
    /// netProfit / balanceDrawdownMaximal; nothing without a drawdown.
    std::optional<double> recoveryFactor;
    /// Mean over population standard deviation of result / curve balance before the trade.
    double sharpeRatio = 0;
    /// Over the balance curve: the balance before the first buy or sell deal, then a point after
    /// every trade and every opening deal (later deposits are not on it).
    double balanceDrawdownAbsolute = 0; ///< start - lowest point, 0 if never below the start
    double balanceDrawdownMaximal = 0, balanceDrawdownMaximalPercent = 0; ///< of its peak
    double balanceDrawdownRelativePercent = 0, balanceDrawdownRelative = 0;
    int trades = 0;
    int shortTrades = 0;
    double shortTradesWonPercent = 0;
    int longTrades = 0;
    double longTradesWonPercent = 0;
    int profitTrades = 0;
    double profitTradesPercent = 0;
    int lossTrades = 0;
    double lossTradesPercent = 0;
    double largestProfitTrade = 0, largestLossTrade = 0;
    /// grossProfit / profitTrades and grossLoss / lossTrades (opening deals included).
    double averageProfitTrade = 0, averageLossTrade = 0;
    /// The longest run of profit trades (the first of equally long ones) and its sum.
    int maxConsecutiveWins = 0;
    double maxConsecutiveWinsMoney = 0;
    int maxConsecutiveLosses = 0;
    double maxConsecutiveLossesMoney = 0;
    /// The run of profit trades with the largest sum (the first on a tie) and its length.
    double maximalConsecutiveProfit = 0;
    int maximalConsecutiveProfitCount = 0;
    double maximalConsecutiveLoss = 0;
    int maximalConsecutiveLossCount = 0;
    /// Mean run length, rounded half up.
    int averageConsecutiveWins = 0, averageConsecutiveLosses = 0;
};

/// Computes the figures from the table as it stands and the opening deals kept at its import
/// (each placed after the number of trades it followed; those past the table's trades come
/// last). A Profit cell that is not a number gives only the error.
/// Over the selected rows only; an opening deal's closingDealsBefore then counts selected trades.
Mt5Results CalculateMt5Results(const StatementTable &table, const Mt5OpeningDeals &openingDeals,
                               QChar decimalSeparator, const RowSelection &rows = RowSelection());
