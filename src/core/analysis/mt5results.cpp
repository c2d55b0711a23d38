// One pass for the results and the curve, one for the runs.
#include "analysis/mt5results.h"

#include "statement/cellreader.h"

#include <cmath>
#include <vector>

namespace {

// One table row reduced to its Profit and side. Types other than BUY and SELL still count as
// trades, with side 0.
struct Trade {
    double result = 0;
    int side = 0; // -1 short, +1 long, 0 neither
};

// Run sums of cents add up with binary noise: equal sums must compare equal.
double tidy(double sum)
{
    // Rounds to eight decimals, far below a cent, so 0.1 + 0.2 summed as 0.30000000000000004
    // compares equal to 0.3.
    return std::round(sum * 1e8) / 1e8;
}

// A maximal stretch of consecutive trades that are all profit (result >= 0) or all loss.
struct Run {
    bool profit = false;
    int length = 0;
    double sum = 0;
};

// The longest run, the run with the extreme sum, and the mean length of the runs of one kind.
void takeRuns(const std::vector<Run> &runs, bool profit, int *longest, double *longestSum,
              double *extremeSum, int *extremeLength, int *averageLength)
{
    // sign flips the comparison, so one loop finds the highest-sum profit run and the most
    // negative loss run.
    const double sign = profit ? 1.0 : -1.0;
    bool any = false;
    long long lengths = 0;
    int count = 0;
    for (const Run &run : runs) {
        if (run.profit != profit)
            continue;
        const double sum = tidy(run.sum);
        // any seeds both extremes from the first matching run; strict > then keeps the first of
        // equal runs.
        if (!any || run.length > *longest) {
            *longest = run.length;
            *longestSum = sum;
        }
        if (!any || sign * sum > sign * *extremeSum) {
            *extremeSum = sum;
            *extremeLength = run.length;
        }
        any = true;
        lengths += run.length;
        ++count;
    }
    *averageLength = count ? int(std::floor(double(lengths) / count + 0.5)) : 0;
}

} // namespace

Mt5Results CalculateMt5Results(const StatementTable &table, const Mt5OpeningDeals &openingDeals,
                               QChar decimalSeparator, const RowSelection &rows)
{
    std::vector<Trade> trades;
    const std::optional<CellError> error = CatchCellError([&] {
        const CellReader cells(table, decimalSeparator);
        for (const int r : rows.of(table)) {
            const std::string_view type = table.cellUtf8(r, Column::Type);
            if (PendingRow(type))
                continue;
            const int side = type == "SELL" ? -1 : type == "BUY" ? 1 : 0;
            trades.push_back({cells.number(r, Column::Profit), side});
        }
    });
    if (error)
        return FailedResult<Mt5Results>(*error);

    Mt5Results f;
    const int n = int(trades.size());
    f.trades = n;

    // The balance curve: opening deals where they fell among the trades.
    std::vector<double> points;
    // before[k] is the curve balance just ahead of trade k, after the opening deals placed before
    // it; the Sharpe shares divide by it.
    std::vector<double> before(size_t(n), 0.0);
    double balance = openingDeals.balanceBefore;
    double openingProfit = 0, openingLoss = 0;
    size_t next = 0;
    const auto &deals = openingDeals.deals;
    // Takes deals in stored order while a deal's closingDealsBefore is at most tradesBefore; all
    // drains the rest. With counts 0 and 2, the first deal lands before trade 0 and the second
    // before trade 2. The loop stops at the first deal whose count is too high, even if a later
    // one would fit.
    auto takeOpeningDeals = [&](int tradesBefore, bool all) {
        for (; next < deals.size() && (all || deals[next].closingDealsBefore <= tradesBefore);
             ++next) {
            const double amount = deals[next].amount;
            (amount > 0 ? openingProfit : openingLoss) += amount;
            balance += amount;
            points.push_back(balance);
        }
    };
    double profitSum = 0, lossSum = 0;
    int shortWon = 0, longWon = 0;
    for (int k = 0; k < n; ++k) {
        takeOpeningDeals(k, false);
        const Trade &t = trades[size_t(k)];
        before[size_t(k)] = balance;
        balance += t.result;
        points.push_back(balance);
        // A zero result counts as won, the same >= 0 rule the runs use.
        const bool won = t.result >= 0;
        if (won) {
            profitSum += t.result;
            ++f.profitTrades;
            // The first trade of each kind seeds the extreme, so no sentinel is needed and a lone
            // 0 result gives a largest profit of 0.
            if (f.profitTrades == 1 || t.result > f.largestProfitTrade)
                f.largestProfitTrade = t.result;
        } else {
            lossSum += t.result;
            ++f.lossTrades;
            if (f.lossTrades == 1 || t.result < f.largestLossTrade)
                f.largestLossTrade = t.result;
        }
        if (t.side < 0) {
            ++f.shortTrades;
            shortWon += won;
        } else if (t.side > 0) {
            ++f.longTrades;
            longWon += won;
        }
    }
    // Deals counted past the last trade, and any not yet taken, go after every trade.
    takeOpeningDeals(n, true);

    f.grossProfit = profitSum + openingProfit;
    f.grossLoss = lossSum + openingLoss;
    f.netProfit = f.grossProfit + f.grossLoss;
    if (f.grossLoss != 0)
        f.profitFactor = f.grossProfit / -f.grossLoss;
    // netProfit includes the opening deals but is divided by the number of trades only.
    f.expectedPayoff = n ? f.netProfit / n : 0.0;
    auto percent = [](int part, int whole) { return whole ? 100.0 * part / whole : 0.0; };
    f.shortTradesWonPercent = percent(shortWon, f.shortTrades);
    f.longTradesWonPercent = percent(longWon, f.longTrades);
    f.profitTradesPercent = percent(f.profitTrades, n);
    f.lossTradesPercent = percent(f.lossTrades, n);
    f.averageProfitTrade = f.profitTrades ? f.grossProfit / f.profitTrades : 0.0;
    f.averageLossTrade = f.lossTrades ? f.grossLoss / f.lossTrades : 0.0;

    // Drawdowns: falls from the running peak; the relative one in percent of that peak.
    const double start = openingDeals.balanceBefore;
    // peak and low start at the balance before any deal, so a curve that never falls below it
    // gives an absolute drawdown of 0.
    double peak = start, low = start;
    for (const double b : points) {
        peak = std::max(peak, b);
        low = std::min(low, b);
        const double fall = peak - b;
        // The percent is of the current peak; a peak of 0 or less gives 0.
        const double pct = peak > 0 ? 100.0 * fall / peak : 0.0;
        // Maximal and relative can come from different points. A fall from 100 to 80 (20, 20%)
        // followed by a fall from 1000 to 950 (50, 5%) gives maximal 50 at 5% and relative 20% at
        // 20. The tolerances keep the first of equal falls.
        if (fall > f.balanceDrawdownMaximal + 1e-9) {
            f.balanceDrawdownMaximal = fall;
            f.balanceDrawdownMaximalPercent = pct;
        }
        if (pct > f.balanceDrawdownRelativePercent + 1e-12) {
            f.balanceDrawdownRelativePercent = pct;
            f.balanceDrawdownRelative = fall;
        }
    }
    f.balanceDrawdownAbsolute = std::max(0.0, start - low);
    if (f.balanceDrawdownMaximal != 0)
        f.recoveryFactor = f.netProfit / f.balanceDrawdownMaximal;

    // Sharpe: each result as a share of the balance before it (a curve gone negative is taken
    // as it is; a balance of 0 gives a share of 0).
    if (n > 0) {
        std::vector<double> shares(static_cast<size_t>(n));
        double mean = 0;
        for (int k = 0; k < n; ++k) {
            const double b = before[size_t(k)];
            // A zero balance gives a share of 0, which still counts in the mean and the deviation.
            shares[size_t(k)] = b != 0 ? trades[size_t(k)].result / b : 0.0;
            mean += shares[size_t(k)];
        }
        mean /= n;
        double variance = 0;
        for (const double s : shares)
            variance += (s - mean) * (s - mean);
        // Population deviation: the sum of squares is divided by n, not n - 1.
        const double deviation = std::sqrt(variance / n);
        f.sharpeRatio = deviation > 0 ? mean / deviation : 0.0;
    }

    std::vector<Run> runs;
    for (const Trade &t : trades) {
        const bool profit = t.result >= 0;
        // A new run starts whenever the profit/loss kind changes from the previous trade.
        if (runs.empty() || runs.back().profit != profit)
            runs.push_back({profit, 0, 0.0});
        ++runs.back().length;
        runs.back().sum += t.result;
    }
    takeRuns(runs, true, &f.maxConsecutiveWins, &f.maxConsecutiveWinsMoney,
             &f.maximalConsecutiveProfit, &f.maximalConsecutiveProfitCount,
             &f.averageConsecutiveWins);
    takeRuns(runs, false, &f.maxConsecutiveLosses, &f.maxConsecutiveLossesMoney,
             &f.maximalConsecutiveLoss, &f.maximalConsecutiveLossCount,
             &f.averageConsecutiveLosses);
    return f;
}
