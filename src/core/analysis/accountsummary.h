// The figures of the terminal's Details block for any statement, and the account's true drawdowns.
#pragma once

#include "analysis/figure.h"
#include "analysis/mt5results.h"
#include "statement/accountoperations.h"
#include "statement/cellerror.h"
#include "statement/mt5openingdeals.h"
#include "statement/rowselection.h"
#include "statement/statementtable.h"

#include <QString>

#include <optional>
#include <vector>

/// The tab's caption, also the title of its messages and its report section: "Сводка".
QString SummaryCaption();

/// Which terminal's figures block the summary is: the older one's Details block (any statement
/// but the newer terminal's report), or the newer one's Results block (its Trade History Report).
enum class SummaryKind { Mt4, Mt5 };

/// The kind's name in the report: "mt4" or "mt5".
const char *SummaryKindName(SummaryKind kind);

struct SummarySettings {
    /// Text of the statistics tab's "Начальный баланс", read as that tab reads it; the start of
    /// the balance of a statement that has none of its own.
    QString initialBalance = QStringLiteral("2000");
    /// The statement's own starting balance (an HTML statement); when set, initialBalance is
    /// not read.
    std::optional<double> startingBalance;
    /// The statement's balance and credit rows (deposits, withdrawals, credit).
    std::vector<BalanceOperation> operations;
    QChar decimalSeparator = QLatin1Char('.');
    /// What a Trade History Report's figures take beyond the table (its opening deals, where
    /// its curve starts, its open positions); with it the summary is the newer terminal's.
    std::optional<Mt5OpeningDeals> mt5;
    /// False leaves the result's curve and drawdown periods empty (the report prints neither).
    bool balanceCurve = true;
};

/// The figures as numbers. Trades are the rows that are not deleted pending orders ("BUYSTOP ",
/// "SELLSTOP"), taken in order of close time (equal times in table order); a result >= 0 is a
/// profit trade.
struct SummaryFigures {
    int trades = 0;
    double grossProfit = 0, grossLoss = 0, netProfit = 0; ///< grossLoss as a positive amount
    std::optional<double> profitFactor;                   ///< nothing without a loss
    double expectedPayoff = 0;
    /// The terminal's drawdowns: over a curve that starts at the starting balance and adds the
    /// trade results only.
    double absoluteDrawdown = 0, maximalDrawdown = 0, maximalDrawdownPercent = 0;
    double relativeDrawdownPercent = 0, relativeDrawdown = 0;
    int shortPositions = 0, shortWon = 0, longPositions = 0, longWon = 0;
    int profitTrades = 0, lossTrades = 0;
    double largestProfitTrade = 0, largestLossTrade = 0, averageProfitTrade = 0,
           averageLossTrade = 0;
    int maxConsecutiveWins = 0, maxConsecutiveLosses = 0;              ///< the longest runs ...
    double maxConsecutiveWinsMoney = 0, maxConsecutiveLossesMoney = 0; ///< ... and their sums
    double maximalConsecutiveProfit = 0, maximalConsecutiveLoss = 0;   ///< the extreme run sums ...
    int maximalConsecutiveProfitCount = 0,
        maximalConsecutiveLossCount = 0; ///< ... and their lengths
    int averageConsecutiveWins = 0, averageConsecutiveLosses = 0;
    double initialDeposit = 0; ///< the starting balance
    double deposits = 0;       ///< sum of the balance rows above 0
    double withdrawals = 0;    ///< sum of the balance rows below 0 (negative)
    double credit = 0;         ///< sum of the credit rows
    /// The account's drawdowns: over its balance with every balance and credit row at its time.
    double accountMaximalDrawdown = 0, accountMaximalDrawdownPercent = 0;
    double accountRelativeDrawdownPercent = 0, accountRelativeDrawdown = 0;
    /// The account's balance at the end (the balance brought forward, the trades, the balance
    /// rows, and a Trade History Report's opening deals), and its equity: the balance, the
    /// credit and the result of the positions still open (a Trade History Report's).
    double balance = 0, equity = 0;
};

/// The newer terminal's figures: its Results block beside the account's own.
struct Mt5SummaryFigures {
    Mt5Results results;
    SummaryFigures account;
};

/// One point of the balance chart: the start, then each trade and each balance or credit row
/// in order of time (a row at the same time as a trade first).
struct BalancePoint {
    double balance = 0;         ///< the account's balance
    double peak = 0;            ///< its running peak, carried along by money paid in or out
    double terminalBalance = 0; ///< the terminal's curve: money paid in or out later left out
    /// Statement row of the trade; -1 for the start and money rows, -2 for an opening deal of a
    /// Trade History Report (what it cost).
    int row = -1;
    /// When: the trade's close or the money row's (opening deal's) time, in milliseconds since
    /// 1970-01-01 00:00 read as UTC; -1 for the start and for a time that can't be read.
    qint64 msecs = -1;
};

/// A stretch of the account's balance below its running peak.
struct DrawdownPeriod {
    int begin = 0; ///< point at the peak
    int end = 0;   ///< point where the balance is back at the peak, or the last point
    bool recovered = false;
    double depth = 0; ///< the largest fall within it
};

struct AccountSummaryResult {
    std::optional<CellError> error; ///< set when the calculation failed; nothing else is
    SummaryKind kind = SummaryKind::Mt4;
    SummaryFigures figures;
    std::optional<Mt5Results> mt5; ///< the newer terminal's Results (SummaryKind::Mt5)
    /// The figures as the report prints them, in its order (SummaryFigureTexts or
    /// Mt5SummaryFigureTexts, by kind).
    std::vector<Figure> texts;
    std::vector<BalancePoint> curve;
    std::vector<DrawdownPeriod> drawdowns; ///< of the account's balance, in order
};

/// The account's balance and its running peak after money paid in (`amount` > 0) or out: money
/// paid in leaves the fall below the peak as it was; money paid out takes its share of the fall
/// with it, all of it when the account is emptied. So paying in or out is neither a drawdown nor
/// the end of one.
void TakeMoneyRow(double amount, double &balance, double &peak);

/// The summary of the statement table. Runs of profit or loss trades are taken in close-time
/// order: the maximal consecutive profit (loss) is the run with the largest (most negative)
/// sum, the earliest on equal sums; the maximum consecutive wins (losses) is the longest run,
/// where a later run of the same length replaces it only when its sum beats every earlier
/// run's; the average run length is rounded half away from zero. A Profit cell that is not a
/// number is an error naming the first such row.
///
/// With `settings.mt5` (a Trade History Report) the summary is the newer terminal's: its
/// Results figures (CalculateMt5Results over the table as it stands), the money paid in and
/// out, the balance and equity and the account's drawdowns; the opening deals count on the
/// account's balance at their times.
///
/// The account's drawdowns differ from the terminal's in that every balance and credit row
/// counts at its time and carries the running peak along: money paid in moves the peak up by
/// its amount, money paid out takes its share of the fall below the peak with it (all of it
/// when the account is emptied). So paying in or out is neither a drawdown nor the end of one,
/// and percentages are of the money in the account at the time.
AccountSummaryResult CalculateAccountSummary(const StatementTable &table,
                                             const SummarySettings &settings,
                                             const RowSelection &rows = RowSelection());

/// The summary's figures in the report's order: a caption each and one number or a pair of them
/// ("19.06 (1.89%)"), with the report's keys. Money and percentages have 2 decimals and the
/// decimal separator, counts are whole numbers; the profit factor is empty without a loss, any
/// other ratio with a zero divisor, and a percentage of a peak not above 0, is "0.00". Without
/// `figures`, the captions and keys with empty texts.
std::vector<Figure> SummaryFigureTexts(const SummaryFigures *figures, QChar decimalSeparator);

/// The newer terminal's summary in the report's order: its 25 Results figures as it prints
/// them (Gross Loss and the losses negative; a figure with a second number in brackets as a
/// pair, "1111.16 (0.55%)"), under Russian captions of the terminal's kind, then the initial
/// deposit, the money paid in and out, credit, balance, equity and the account's drawdowns.
/// Profit and recovery factors are empty without a loss or a drawdown. Without `figures`, the
/// captions and keys with empty texts.
std::vector<Figure> Mt5SummaryFigureTexts(const Mt5SummaryFigures *figures, QChar decimalSeparator);

/// The figures' captions and keys of a kind, with empty texts.
std::vector<Figure> SummaryCaptions(SummaryKind kind, QChar decimalSeparator);

/// The summary block, top to bottom: the money paid in and out, then the terminal's figures in
/// its own layout (with its Russian captions), the terminal's drawdowns (marked "(терминал)" in
/// the older terminal's block) and the account's on the line after them, led by "Счёт с вводом
/// и выводом"; the newer terminal's block has the balance and equity on its first line.
const std::vector<FigureLine> &SummaryLayout(SummaryKind kind = SummaryKind::Mt4);
