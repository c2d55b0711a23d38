// Summary figures: trades in close-time order, runs, the terminal's and the account's drawdowns.
#include "analysis/accountsummary.h"

#include "analysis/figurerow.h"
#include "quotes/tradeinstant.h"
#include "statement/cellreader.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

using Number = std::optional<double>;
using Row = FigureRow<SummaryFigures>;
constexpr FigureFormat Money = FigureFormat::Money;
constexpr FigureFormat Count = FigureFormat::Count;
constexpr FigureFormat Percent = FigureFormat::Percent;

// Reads one member through a pointer-to-member and widens it to double, so int counts and double
// sums can share the Number column type. The result is always a value, never empty.
template <auto member> Number field(const SummaryFigures &f)
{
    return double(f.*member);
}

// `part` in percent of `whole`; 0 when there is no whole.
template <auto part, auto whole> Number share(const SummaryFigures &f)
{
    // Percent of a count, for example shortWon 3 of shortPositions 4 gives 75.0. A zero whole
    // gives 0.0 rather than a division by zero.
    return f.*whole != 0 ? double(f.*part) / double(f.*whole) * 100.0 : 0.0;
}

// Returned as stored instead of through field<>. CalculateAccountSummary assigns profitFactor only
// when there was at least one loss trade, so otherwise it keeps its default.
Number profitFactor(const SummaryFigures &f)
{
    return f.profitFactor;
}

using F = SummaryFigures;

// The summary's figures in the report's order; SummaryLayout places them on the block's lines.
const Row kSummaryFigures[] = {
    {QT_TRANSLATE_NOOP("AccountSummary", "Всего сделок"), {{{"trades", Count, field<&F::trades>}}}},
    {QT_TRANSLATE_NOOP("AccountSummary", "Общая прибыль"),
     {{{"gross_profit", Money, field<&F::grossProfit>}}}},
    {QT_TRANSLATE_NOOP("AccountSummary", "Общий убыток"),
     {{{"gross_loss", Money, field<&F::grossLoss>}}}},
    {QT_TRANSLATE_NOOP("AccountSummary", "Чистая прибыль"),
     {{{"net_profit", Money, field<&F::netProfit>}}}},
    {QT_TRANSLATE_NOOP("AccountSummary", "Прибыльность"),
     {{{"profit_factor", Money, profitFactor}}}},
    {QT_TRANSLATE_NOOP("AccountSummary", "Матожидание выигрыша"),
     {{{"expected_payoff", Money, field<&F::expectedPayoff>}}}},
    {QT_TRANSLATE_NOOP("AccountSummary", "Абсолютная просадка"),
     {{{"absolute_drawdown", Money, field<&F::absoluteDrawdown>}}}},
    {QT_TRANSLATE_NOOP("AccountSummary", "Максимальная просадка (терминал)"),
     {{{"maximal_drawdown", Money, field<&F::maximalDrawdown>},
       {"maximal_drawdown_percent", Percent, field<&F::maximalDrawdownPercent>}}}},
    {QT_TRANSLATE_NOOP("AccountSummary", "Относительная просадка (терминал)"),
     {{{"relative_drawdown_percent", Percent, field<&F::relativeDrawdownPercent>},
       {"relative_drawdown", Money, field<&F::relativeDrawdown>}}}},
    {QT_TRANSLATE_NOOP("AccountSummary", "Короткие позиции (% выигравших)"),
     {{{"short_positions", Count, field<&F::shortPositions>},
       {"short_won_percent", Percent, share<&F::shortWon, &F::shortPositions>}}}},
    {QT_TRANSLATE_NOOP("AccountSummary", "Длинные позиции (% выигравших)"),
     {{{"long_positions", Count, field<&F::longPositions>},
       {"long_won_percent", Percent, share<&F::longWon, &F::longPositions>}}}},
    {QT_TRANSLATE_NOOP("AccountSummary", "Прибыльные сделки (% от всех)"),
     {{{"profit_trades", Count, field<&F::profitTrades>},
       {"profit_trades_percent", Percent, share<&F::profitTrades, &F::trades>}}}},
    {QT_TRANSLATE_NOOP("AccountSummary", "Убыточные сделки (% от всех)"),
     {{{"loss_trades", Count, field<&F::lossTrades>},
       {"loss_trades_percent", Percent, share<&F::lossTrades, &F::trades>}}}},
    {QT_TRANSLATE_NOOP("AccountSummary", "прибыльная сделка"),
     {{{"largest_profit_trade", Money, field<&F::largestProfitTrade>}}}},
    {QT_TRANSLATE_NOOP("AccountSummary", "убыточная сделка"),
     {{{"largest_loss_trade", Money, field<&F::largestLossTrade>}}}},
    {QT_TRANSLATE_NOOP("AccountSummary", "прибыльная сделка"),
     {{{"average_profit_trade", Money, field<&F::averageProfitTrade>}}}},
    {QT_TRANSLATE_NOOP("AccountSummary", "убыточная сделка"),
     {{{"average_loss_trade", Money, field<&F::averageLossTrade>}}}},
    {QT_TRANSLATE_NOOP("AccountSummary", "непрерывных выигрышей (прибыль)"),
     {{{"max_consecutive_wins", Count, field<&F::maxConsecutiveWins>},
       {"max_consecutive_wins_money", Money, field<&F::maxConsecutiveWinsMoney>}}}},
    {QT_TRANSLATE_NOOP("AccountSummary", "непрерывных проигрышей (убыток)"),
     {{{"max_consecutive_losses", Count, field<&F::maxConsecutiveLosses>},
       {"max_consecutive_losses_money", Money, field<&F::maxConsecutiveLossesMoney>}}}},
    {QT_TRANSLATE_NOOP("AccountSummary", "непрерывная прибыль (число выигрышей)"),
     {{{"maximal_consecutive_profit", Money, field<&F::maximalConsecutiveProfit>},
       {"maximal_consecutive_profit_count", Count, field<&F::maximalConsecutiveProfitCount>}}}},
    {QT_TRANSLATE_NOOP("AccountSummary", "непрерывный убыток (число проигрышей)"),
     {{{"maximal_consecutive_loss", Money, field<&F::maximalConsecutiveLoss>},
       {"maximal_consecutive_loss_count", Count, field<&F::maximalConsecutiveLossCount>}}}},
    {QT_TRANSLATE_NOOP("AccountSummary", "непрерывный выигрыш"),
     {{{"average_consecutive_wins", Count, field<&F::averageConsecutiveWins>}}}},
    {QT_TRANSLATE_NOOP("AccountSummary", "непрерывный проигрыш"),
     {{{"average_consecutive_losses", Count, field<&F::averageConsecutiveLosses>}}}},
    {QT_TRANSLATE_NOOP("AccountSummary", "Начальный депозит"),
     {{{"initial_deposit", Money, field<&F::initialDeposit>}}}},
    {QT_TRANSLATE_NOOP("AccountSummary", "Пополнения"),
     {{{"deposits", Money, field<&F::deposits>}}}},
    {QT_TRANSLATE_NOOP("AccountSummary", "Снятия"),
     {{{"withdrawals", Money, field<&F::withdrawals>}}}},
    {QT_TRANSLATE_NOOP("AccountSummary", "Кредит"), {{{"credit", Money, field<&F::credit>}}}},
    {QT_TRANSLATE_NOOP("AccountSummary", "Максимальная просадка"),
     {{{"account_maximal_drawdown", Money, field<&F::accountMaximalDrawdown>},
       {"account_maximal_drawdown_percent", Percent, field<&F::accountMaximalDrawdownPercent>}}}},
    {QT_TRANSLATE_NOOP("AccountSummary", "Относительная просадка"),
     {{{"account_relative_drawdown_percent", Percent, field<&F::accountRelativeDrawdownPercent>},
       {"account_relative_drawdown", Money, field<&F::accountRelativeDrawdown>}}}},
};

using M = Mt5SummaryFigures;
using R = Mt5Results;
using Mt5Row = FigureRow<Mt5SummaryFigures>;

// Like field<>, but reads the newer terminal's Results, which sit in the combined figures'
// `results` part.
template <auto member> Number result(const M &f)
{
    return double(f.results.*member);
}

// Reads the account part of the combined figures, which holds a SummaryFigures. That is why the
// account rows below name F's members.
template <auto member> Number account(const M &f)
{
    return double(f.account.*member);
}

// Passed through as stored, like profitFactor above.
Number mt5ProfitFactor(const M &f)
{
    return f.results.profitFactor;
}

Number mt5RecoveryFactor(const M &f)
{
    return f.results.recoveryFactor;
}

// The newer terminal's Results figures in its order and forms (the losses negative), then the
// account's money and drawdowns; Mt5 SummaryLayout places them on the block's lines.
const Mt5Row kMt5SummaryFigures[] = {
    {QT_TRANSLATE_NOOP("AccountSummary", "Чистая прибыль"),
     {{{"net_profit", Money, result<&R::netProfit>}}}},
    {QT_TRANSLATE_NOOP("AccountSummary", "Общая прибыль"),
     {{{"gross_profit", Money, result<&R::grossProfit>}}}},
    {QT_TRANSLATE_NOOP("AccountSummary", "Общий убыток"),
     {{{"gross_loss", Money, result<&R::grossLoss>}}}},
    {QT_TRANSLATE_NOOP("AccountSummary", "Прибыльность"),
     {{{"profit_factor", Money, mt5ProfitFactor}}}},
    {QT_TRANSLATE_NOOP("AccountSummary", "Матожидание выигрыша"),
     {{{"expected_payoff", Money, result<&R::expectedPayoff>}}}},
    {QT_TRANSLATE_NOOP("AccountSummary", "Фактор восстановления"),
     {{{"recovery_factor", Money, mt5RecoveryFactor}}}},
    {QT_TRANSLATE_NOOP("AccountSummary", "Коэффициент Шарпа"),
     {{{"sharpe_ratio", Money, result<&R::sharpeRatio>}}}},
    {QT_TRANSLATE_NOOP("AccountSummary", "Абсолютная просадка баланса"),
     {{{"balance_drawdown_absolute", Money, result<&R::balanceDrawdownAbsolute>}}}},
    {QT_TRANSLATE_NOOP("AccountSummary", "Максимальная просадка баланса"),
     {{{"balance_drawdown_maximal", Money, result<&R::balanceDrawdownMaximal>},
       {"balance_drawdown_maximal_percent", Percent, result<&R::balanceDrawdownMaximalPercent>}}}},
    {QT_TRANSLATE_NOOP("AccountSummary", "Относительная просадка баланса"),
     {{{"balance_drawdown_relative_percent", Percent, result<&R::balanceDrawdownRelativePercent>},
       {"balance_drawdown_relative", Money, result<&R::balanceDrawdownRelative>}}}},
    {QT_TRANSLATE_NOOP("AccountSummary", "Всего трейдов"),
     {{{"trades", Count, result<&R::trades>}}}},
    {QT_TRANSLATE_NOOP("AccountSummary", "Короткие трейды (% выигравших)"),
     {{{"short_trades", Count, result<&R::shortTrades>},
       {"short_won_percent", Percent, result<&R::shortTradesWonPercent>}}}},
    {QT_TRANSLATE_NOOP("AccountSummary", "Длинные трейды (% выигравших)"),
     {{{"long_trades", Count, result<&R::longTrades>},
       {"long_won_percent", Percent, result<&R::longTradesWonPercent>}}}},
    {QT_TRANSLATE_NOOP("AccountSummary", "Прибыльные трейды (% от всех)"),
     {{{"profit_trades", Count, result<&R::profitTrades>},
       {"profit_trades_percent", Percent, result<&R::profitTradesPercent>}}}},
    {QT_TRANSLATE_NOOP("AccountSummary", "Убыточные трейды (% от всех)"),
     {{{"loss_trades", Count, result<&R::lossTrades>},
       {"loss_trades_percent", Percent, result<&R::lossTradesPercent>}}}},
    {QT_TRANSLATE_NOOP("AccountSummary", "прибыльный трейд"),
     {{{"largest_profit_trade", Money, result<&R::largestProfitTrade>}}}},
    {QT_TRANSLATE_NOOP("AccountSummary", "убыточный трейд"),
     {{{"largest_loss_trade", Money, result<&R::largestLossTrade>}}}},
    {QT_TRANSLATE_NOOP("AccountSummary", "прибыльный трейд"),
     {{{"average_profit_trade", Money, result<&R::averageProfitTrade>}}}},
    {QT_TRANSLATE_NOOP("AccountSummary", "убыточный трейд"),
     {{{"average_loss_trade", Money, result<&R::averageLossTrade>}}}},
    {QT_TRANSLATE_NOOP("AccountSummary", "непрерывных выигрышей ($)"),
     {{{"max_consecutive_wins", Count, result<&R::maxConsecutiveWins>},
       {"max_consecutive_wins_money", Money, result<&R::maxConsecutiveWinsMoney>}}}},
    {QT_TRANSLATE_NOOP("AccountSummary", "непрерывных проигрышей ($)"),
     {{{"max_consecutive_losses", Count, result<&R::maxConsecutiveLosses>},
       {"max_consecutive_losses_money", Money, result<&R::maxConsecutiveLossesMoney>}}}},
    {QT_TRANSLATE_NOOP("AccountSummary", "непрерывная прибыль (число выигрышей)"),
     {{{"maximal_consecutive_profit", Money, result<&R::maximalConsecutiveProfit>},
       {"maximal_consecutive_profit_count", Count, result<&R::maximalConsecutiveProfitCount>}}}},
    {QT_TRANSLATE_NOOP("AccountSummary", "непрерывный убыток (число проигрышей)"),
     {{{"maximal_consecutive_loss", Money, result<&R::maximalConsecutiveLoss>},
       {"maximal_consecutive_loss_count", Count, result<&R::maximalConsecutiveLossCount>}}}},
    {QT_TRANSLATE_NOOP("AccountSummary", "непрерывных выигрышей"),
     {{{"average_consecutive_wins", Count, result<&R::averageConsecutiveWins>}}}},
    {QT_TRANSLATE_NOOP("AccountSummary", "непрерывных проигрышей"),
     {{{"average_consecutive_losses", Count, result<&R::averageConsecutiveLosses>}}}},
    {QT_TRANSLATE_NOOP("AccountSummary", "Начальный депозит"),
     {{{"initial_deposit", Money, account<&F::initialDeposit>}}}},
    {QT_TRANSLATE_NOOP("AccountSummary", "Пополнения"),
     {{{"deposits", Money, account<&F::deposits>}}}},
    {QT_TRANSLATE_NOOP("AccountSummary", "Снятия"),
     {{{"withdrawals", Money, account<&F::withdrawals>}}}},
    {QT_TRANSLATE_NOOP("AccountSummary", "Кредит"), {{{"credit", Money, account<&F::credit>}}}},
    {QT_TRANSLATE_NOOP("AccountSummary", "Баланс"), {{{"balance", Money, account<&F::balance>}}}},
    {QT_TRANSLATE_NOOP("AccountSummary", "Средства"), {{{"equity", Money, account<&F::equity>}}}},
    {QT_TRANSLATE_NOOP("AccountSummary", "Максимальная просадка"),
     {{{"account_maximal_drawdown", Money, account<&F::accountMaximalDrawdown>},
       {"account_maximal_drawdown_percent", Percent, account<&F::accountMaximalDrawdownPercent>}}}},
    {QT_TRANSLATE_NOOP("AccountSummary", "Относительная просадка"),
     {{{"account_relative_drawdown_percent", Percent, account<&F::accountRelativeDrawdownPercent>},
       {"account_relative_drawdown", Money, account<&F::accountRelativeDrawdown>}}}},
};

// A trade as the figures need it; its close time stays in the table.
struct Trade {
    // Numeric close time, or kNoKey when the statement's text has another shape. The sort then
    // falls back to comparing the text.
    std::uint64_t closeKey; // see closeKey()
    // The row's Profit cell. A result of zero or more counts as a profit trade.
    double result;
    // The table row, used to re-read the close time text and to break ties between equal times.
    int row;
    // Set from the Type's prefix. A type starting with neither "SELL" nor "BUY" leaves both flags
    // false, so the trade counts in the totals but on neither side.
    bool isShort;
    bool isLong;
};

// All bits set. A real key has at most 14 decimal digits, far below this, so it can never collide.
constexpr std::uint64_t kNoKey = ~std::uint64_t(0);

// The close time "YYYY.MM.DD" "HH:MM:SS" as the number YYYYMMDDHHMMSS, which orders as the text
// does; kNoKey for a time written any other way, which is compared as text.
std::uint64_t closeKey(std::string_view date, std::string_view time)
{
    // Each 'd' must be a digit and every other character must match exactly. Date and time are
    // walked as one 19-character text, with the space between them implied.
    static constexpr std::string_view kShape = "dddd.dd.dd dd:dd:dd";
    // Wrong lengths fail early, before any indexing into the two views.
    if (date.size() != 10 || time.size() != 8)
        return kNoKey;
    std::uint64_t key = 0;
    for (size_t i = 0; i < kShape.size(); ++i) {
        // Index 10 is the implied separator. From index 11 on the characters come from `time`,
        // shifted back by 11.
        const char c = i < 10 ? date[i] : i == 10 ? ' ' : time[i - 11];
        if (kShape[i] != 'd') {
            if (c != kShape[i])
                return kNoKey;
        } else if (c >= '0' && c <= '9') {
            // The digits are appended in order. Time 12:34:56 therefore ends the key in 123456,
            // and later times give larger keys.
            key = key * 10 + std::uint64_t(c - '0');
        } else {
            return kNoKey;
        }
    }
    return key;
}

// The close time of `row` as the statement shows it, "date time", written into `text`.
std::string_view closeTimeText(const StatementTable &table, int row, std::string &text)
{
    // Reuses the caller's buffer. The returned view points into `text`, so two times being
    // compared need two separate buffers.
    text.assign(table.cellUtf8(row, Column::CloseDate))
        .append(1, ' ')
        .append(table.cellUtf8(row, Column::CloseTime));
    return text;
}

// Falls below this count as none: balances are sums of cents.
constexpr double kNoFall = 1e-9;

// Tracks, over one balance curve, the largest money fall with its percent, and the largest percent
// fall with its money. These two can come from different points.
struct Drawdowns {
    double maximal = 0, maximalPercent = 0;
    double relativePercent = 0, relative = 0;

    // Takes the current peak and balance after each step of a curve.
    void take(double peak, double balance)
    {
        const double fall = peak - balance;
        // Percent of the peak. It is 0 when the peak is not positive, which avoids dividing by
        // zero or a negative.
        const double percent = peak > 0 ? fall / peak * 100.0 : 0.0;
        // A new record must beat the old one by more than kNoFall, so an equal fall keeps the
        // first one's percent. For example, peak 1000 to 900 gives 100 and 10%. A later drop from
        // 500 to 420 gives 80 and 16%: maximal stays 100/10%, relative becomes 16%/80.
        if (fall > maximal + kNoFall) {
            maximal = fall;
            maximalPercent = percent;
        }
        if (percent > relativePercent + kNoFall) {
            relativePercent = percent;
            relative = fall;
        }
    }
};

// The runs of one kind (profit or loss trades) in order, picked as the terminal picks them: the
// maximal (extreme-sum) run and the longest run.
struct RunPicker {
    // The sign turns loss sums into comparable positives, so "more extreme" is larger for profits
    // and more negative for losses.
    double sign; // 1 for profit runs, -1 for loss runs
    // False until the first run, so the first run always sets both records.
    bool any = false;
    // total is the trades across all runs and number is the count of runs. Together they give
    // averageLength.
    int total = 0, number = 0;
    // The longest run with its sum, and the run with the most extreme sum with its length.
    int longestCount = 0, extremeCount = 0;
    double longestSum = 0, extremeSum = 0;

    void take(int count, double sum)
    {
        total += count;
        ++number;
        // Compared against the best sum so far. An equal sum does not replace the earlier run.
        const bool record = !any || sign * sum > sign * extremeSum;
        // A longer run replaces the longest. A run of equal length replaces it only when its sum
        // is a new extreme overall.
        if (!any || count > longestCount || (count == longestCount && record)) {
            longestCount = count;
            longestSum = sum;
        }
        if (record) {
            extremeSum = sum;
            extremeCount = count;
        }
        any = true;
    }
    // Mean length rounded half away from zero, in whole numbers: (2 total + number) / (2 number).
    int averageLength() const { return number ? (2 * total + number) / (2 * number) : 0; }
};

// The chart's time of a "YYYY.MM.DD HH:MM:SS" text, -1 when it can't be read.
qint64 msecsOf(std::string_view text)
{
    // Only the 19-character "date time" form is split. The character between the two parts is not
    // checked.
    const std::optional<qint64> msecs =
        text.size() == 19 ? TradeMsecs(text.substr(0, 10), text.substr(11)) : std::nullopt;
    return msecs ? *msecs : -1;
}

} // namespace

// The section's caption, translated in the AccountSummary context like the figure captions below.
QString SummaryCaption()
{
    return QCoreApplication::translate("AccountSummary", "Сводка");
}

const char *SummaryKindName(SummaryKind kind)
{
    return kind == SummaryKind::Mt5 ? "mt5" : "mt4";
}

// SummaryCaptions passes nullptr here to get the rows without any statement's figures.
std::vector<Figure> SummaryFigureTexts(const SummaryFigures *figures, QChar decimalSeparator)
{
    return ReadFigures(kSummaryFigures, figures, decimalSeparator);
}

std::vector<Figure> Mt5SummaryFigureTexts(const Mt5SummaryFigures *figures, QChar decimalSeparator)
{
    return ReadFigures(kMt5SummaryFigures, figures, decimalSeparator);
}

// The caption set follows the kind, because the two tables differ in rows and wording.
std::vector<Figure> SummaryCaptions(SummaryKind kind, QChar decimalSeparator)
{
    return kind == SummaryKind::Mt5 ? Mt5SummaryFigureTexts(nullptr, decimalSeparator)
                                    : SummaryFigureTexts(nullptr, decimalSeparator);
}

// Each line pairs an optional translatable caption (nullptr for none) with figure names from the
// matching table above. Both layouts are function-local statics, built once on first use.
const std::vector<FigureLine> &SummaryLayout(SummaryKind kind)
{
    static const std::vector<FigureLine> mt5Lines{
        {nullptr, {"initial_deposit", "balance", "equity"}},
        {nullptr, {"deposits", "withdrawals", "credit"}},
        {nullptr, {"net_profit", "gross_profit", "gross_loss"}},
        {nullptr, {"profit_factor", "expected_payoff"}},
        {nullptr, {"recovery_factor", "sharpe_ratio"}},
        {nullptr,
         {"balance_drawdown_absolute", "balance_drawdown_maximal",
          "balance_drawdown_relative_percent"}},
        {QT_TRANSLATE_NOOP("AccountSummary", "Счёт с вводом и выводом"),
         {nullptr, "account_maximal_drawdown", "account_relative_drawdown_percent"}},
        {nullptr, {"trades", "short_trades", "long_trades"}},
        {nullptr, {nullptr, "profit_trades", "loss_trades"}},
        {QT_TRANSLATE_NOOP("AccountSummary", "Самый большой"),
         {nullptr, "largest_profit_trade", "largest_loss_trade"}},
        {QT_TRANSLATE_NOOP("AccountSummary", "Средний"),
         {nullptr, "average_profit_trade", "average_loss_trade"}},
        {QT_TRANSLATE_NOOP("AccountSummary", "Максимальное количество"),
         {nullptr, "max_consecutive_wins", "max_consecutive_losses"}},
        {QT_TRANSLATE_NOOP("AccountSummary", "Макс."),
         {nullptr, "maximal_consecutive_profit", "maximal_consecutive_loss"}},
        {QT_TRANSLATE_NOOP("AccountSummary", "Среднее число"),
         {nullptr, "average_consecutive_wins", "average_consecutive_losses"}},
    };
    // Only the Mt5 kind selects the newer layout. Any other kind gets the older terminal's lines.
    if (kind == SummaryKind::Mt5)
        return mt5Lines;
    static const std::vector<FigureLine> lines{
        {nullptr, {"initial_deposit"}},
        {nullptr, {"deposits", "withdrawals", "credit"}},
        {nullptr, {"gross_profit", "gross_loss", "net_profit"}},
        {nullptr, {"profit_factor", "expected_payoff"}},
        {nullptr, {"absolute_drawdown", "maximal_drawdown", "relative_drawdown_percent"}},
        {QT_TRANSLATE_NOOP("AccountSummary", "Счёт с вводом и выводом"),
         {nullptr, "account_maximal_drawdown", "account_relative_drawdown_percent"}},
        {nullptr, {"trades", "short_positions", "long_positions"}},
        {nullptr, {nullptr, "profit_trades", "loss_trades"}},
        {QT_TRANSLATE_NOOP("AccountSummary", "Самая большая"),
         {nullptr, "largest_profit_trade", "largest_loss_trade"}},
        {QT_TRANSLATE_NOOP("AccountSummary", "Средняя"),
         {nullptr, "average_profit_trade", "average_loss_trade"}},
        {QT_TRANSLATE_NOOP("AccountSummary", "Максимальное количество"),
         {nullptr, "max_consecutive_wins", "max_consecutive_losses"}},
        {QT_TRANSLATE_NOOP("AccountSummary", "Макс."),
         {nullptr, "maximal_consecutive_profit", "maximal_consecutive_loss"}},
        {QT_TRANSLATE_NOOP("AccountSummary", "Средний"),
         {nullptr, "average_consecutive_wins", "average_consecutive_losses"}},
    };
    return lines;
}

// Collects the selected rows as trades, sorts them by close time and derives counts, runs and
// sums. It then replays two balance curves: the terminal's, with trades only, and the account's,
// with money rows and opening deals interleaved by time. Cell errors return a result holding only
// the error.
AccountSummaryResult CalculateAccountSummary(const StatementTable &table,
                                             const SummarySettings &settings,
                                             const RowSelection &rows)
{
    AccountSummaryResult result;
    std::vector<Trade> trades;
    double start = 0;
    // ReadIntegerField and CellReader::number report bad cells by throwing CellErrorException,
    // which is caught below.
    try {
        // A starting balance given as a number wins over the typed initial balance. The text is
        // read only when no number was given.
        start = settings.startingBalance
                    ? *settings.startingBalance
                    : ReadIntegerField(
                          settings.initialBalance,
                          QCoreApplication::translate("AccountSummary", "Начальный баланс"));
        const CellReader cells(table, settings.decimalSeparator);
        // Reserves for every selected row, though stop-order rows are skipped below.
        trades.reserve(size_t(rows.count(table)));
        for (const int r : rows.of(table)) {
            const std::string_view type = table.cellUtf8(r, Column::Type);
            // Pending stop orders are not trades. The match is exact on the 8-character cell,
            // "BUYSTOP " with its trailing space.
            if (type == "BUYSTOP " || type == "SELLSTOP")
                continue;
            // Side comes from the prefix, so for example any type beginning "SELL" counts as
            // short.
            trades.push_back({closeKey(table.cellUtf8(r, Column::CloseDate),
                                       table.cellUtf8(r, Column::CloseTime)),
                              cells.number(r, Column::Profit), r, type.substr(0, 4) == "SELL",
                              type.substr(0, 3) == "BUY"});
        }
    } catch (const CellErrorException &e) {
        // A fresh result, so nothing gathered before the error reaches the caller.
        AccountSummaryResult failed;
        failed.error = e.error();
        return failed;
    }
    // The newer terminal's Results, over the table in its own (Deals) order.
    if (settings.mt5) {
        // Computed before the sort, because these Results follow the table's own order and not
        // close time.
        Mt5Results results =
            CalculateMt5Results(table, *settings.mt5, settings.decimalSeparator, rows);
        // An error here abandons the whole summary, like a cell error above.
        if (results.error) {
            AccountSummaryResult failed;
            failed.error = results.error;
            return failed;
        }
        result.kind = SummaryKind::Mt5;
        result.mt5 = std::move(results);
    }
    // Close-time order, equal times in table order.
    std::string textA, textB;
    // Numeric keys compare when both rows have one. Otherwise the "date time" texts are compared.
    // The row index breaks ties, which makes the unstable std::sort keep table order for equal
    // times.
    std::sort(trades.begin(), trades.end(), [&](const Trade &a, const Trade &b) {
        if (a.closeKey != kNoKey && b.closeKey != kNoKey) {
            if (a.closeKey != b.closeKey)
                return a.closeKey < b.closeKey;
        } else if (const int c = closeTimeText(table, a.row, textA)
                                     .compare(closeTimeText(table, b.row, textB))) {
            return c < 0;
        }
        return a.row < b.row;
    });

    SummaryFigures &f = result.figures;
    // Every non-stop row counts, whatever its side.
    f.trades = int(trades.size());
    // Profit runs rank larger sums higher and loss runs rank more negative sums higher.
    RunPicker wins{1.0}, losses{-1.0};
    int runCount = 0;
    double runSum = 0;
    for (size_t i = 0; i < trades.size(); ++i) {
        const Trade &t = trades[i];
        // Zero counts as a profit, both for the counters and for where runs split.
        const bool profit = t.result >= 0;
        if (profit) {
            ++f.profitTrades;
            f.grossProfit += t.result;
            f.largestProfitTrade = std::max(f.largestProfitTrade, t.result);
        } else {
            ++f.lossTrades;
            // grossLoss is kept positive: a result of -25 adds 25.
            f.grossLoss -= t.result;
            // The most negative result, so this figure is negative or stays at its default.
            f.largestLossTrade = std::min(f.largestLossTrade, t.result);
        }
        // Adding a bool adds 0 or 1.
        f.shortPositions += t.isShort;
        f.shortWon += t.isShort && profit;
        f.longPositions += t.isLong;
        f.longWon += t.isLong && profit;
        ++runCount;
        runSum += t.result;
        // A run ends with the last trade and before a trade of the other kind.
        if (i + 1 == trades.size() || (trades[i + 1].result >= 0) != profit) {
            (profit ? wins : losses).take(runCount, runSum);
            // Resets for the next run. For results +10, +5, -3, +2, the runs taken are wins (2,
            // 15), losses (1, -3) and wins (1, 2).
            runCount = 0;
            runSum = 0;
        }
    }
    f.netProfit = f.grossProfit - f.grossLoss;
    // Only with a loss to divide by. For example, gross profit 300 and gross loss 150 give 2.
    if (f.lossTrades > 0)
        f.profitFactor = f.grossProfit / f.grossLoss;
    // Zero trades give 0 rather than a division by zero.
    f.expectedPayoff = f.trades ? f.netProfit / f.trades : 0.0;
    f.averageProfitTrade = f.profitTrades ? f.grossProfit / f.profitTrades : 0.0;
    // Negated back, so the average loss is shown negative like the trade results.
    f.averageLossTrade = f.lossTrades ? -f.grossLoss / f.lossTrades : 0.0;
    // The "max consecutive" figures are the longest run with its sum. The "maximal consecutive"
    // figures further down are the most extreme sum with its length.
    f.maxConsecutiveWins = wins.longestCount;
    f.maxConsecutiveWinsMoney = wins.longestSum;
    f.maximalConsecutiveProfit = wins.extremeSum;
    f.maximalConsecutiveProfitCount = wins.extremeCount;
    // Rounded half up. For example, 7 wins in 3 runs gives (14+3)/6 = 2, and 5 in 2 runs gives
    // (10+2)/4 = 3.
    f.averageConsecutiveWins = wins.averageLength();
    f.maxConsecutiveLosses = losses.longestCount;
    f.maxConsecutiveLossesMoney = losses.longestSum;
    f.maximalConsecutiveLoss = losses.extremeSum;
    f.maximalConsecutiveLossCount = losses.extremeCount;
    f.averageConsecutiveLosses = losses.averageLength();

    // The terminal's curve: the starting balance, then the trade results.
    {
        // Money rows and opening deals are left out here, so these drawdowns show trading alone.
        Drawdowns terminal;
        double balance = start, peak = start, lowest = start;
        for (const Trade &t : trades) {
            balance += t.result;
            peak = std::max(peak, balance);
            lowest = std::min(lowest, balance);
            terminal.take(peak, balance);
        }
        // How far the balance ever fell below the start, never negative. For example, start 1000
        // with a lowest balance of 940 gives 60.
        f.absoluteDrawdown = std::max(0.0, start - lowest);
        f.maximalDrawdown = terminal.maximal;
        f.maximalDrawdownPercent = terminal.maximalPercent;
        f.relativeDrawdownPercent = terminal.relativePercent;
        f.relativeDrawdown = terminal.relative;
    }

    // The account's curve: the balance brought forward, then trades and money rows in time.
    struct Money {
        std::string time;
        double amount;
    };
    std::vector<Money> money;
    money.reserve(settings.operations.size());
    for (const BalanceOperation &op : settings.operations) {
        // Times are kept as text and are ordered against close times by plain text comparison.
        money.push_back({op.time.toStdString(), op.amount});
        // Credit rows count as credit whatever their sign. Other rows go by sign, so withdrawals
        // sum as a negative total.
        if (op.kind == BalanceOperation::Credit)
            f.credit += op.amount;
        else if (op.amount > 0)
            f.deposits += op.amount;
        else
            f.withdrawals += op.amount;
    }
    // Stable, so rows with equal times stay in statement order.
    std::stable_sort(money.begin(), money.end(),
                     [](const Money &a, const Money &b) { return a.time < b.time; });
    // orSameTime decides whether a row at exactly a trade's close time counts as before it. It
    // uses textA, which the sort no longer needs.
    auto moneyBefore = [&](const Money &m, const Trade &t, bool orSameTime) {
        const int c = m.time.compare(closeTimeText(table, t.row, textA));
        return c < 0 || (orSameTime && c == 0);
    };
    // Reported as given, before the money rows are taken out.
    f.initialDeposit = start;
    // Money rows before the first trade (all of them when there are no trades) are replayed onto
    // the curve below. They are taken out first so the curve reaches `start` again. For example,
    // start 1000 with a prior deposit of 800 begins the curve at 200.
    double broughtForward =
        start; // the starting balance holds the money rows before the first trade
    for (const Money &m : money)
        if (trades.empty() || moneyBefore(m, trades.front(), false))
            broughtForward -= m.amount;
    // A Trade History Report's opening deals: what they cost is on the balance at their times.
    struct Opening {
        std::string time;
        double amount;
    };
    // Stays empty without a Trade History Report, so the loop below then replays only money rows
    // and trades.
    std::vector<Opening> openings;
    if (settings.mt5)
        for (const Mt5OpeningDeal &d : settings.mt5->deals)
            openings.push_back({d.time.toStdString(), d.amount});
    // Unlike moneyBefore, equal times always count as before the trade.
    auto openingBefore = [&](const Opening &o, const Trade &t) {
        return o.time.compare(closeTimeText(table, t.row, textA)) <= 0;
    };
    {
        Drawdowns account;
        // terminalBalance follows trades and opening deals but not money rows. It is stored beside
        // each curve point.
        double balance = broughtForward, peak = broughtForward, terminalBalance = start;
        // Row -1 marks a money row or the first point and -2 an opening deal. A time that can't be
        // read becomes -1.
        auto addPoint = [&](int row, qint64 msecs) {
            if (settings.balanceCurve)
                result.curve.push_back({balance, peak, terminalBalance, row, msecs});
        };
        // Opening deals are not counted, so the vector may grow past this.
        if (settings.balanceCurve)
            result.curve.reserve(trades.size() + money.size() + 1);
        // The curve always starts with the brought-forward balance.
        addPoint(-1, -1);
        size_t next = 0, nextOpening = 0;
        // One pass beyond the last trade flushes the remaining money rows and openings, then
        // breaks.
        for (size_t i = 0; i <= trades.size(); ++i) {
            // Money rows up to this trade's close time come first; after the last trade, the rest.
            while (next < money.size() &&
                   (i == trades.size() || moneyBefore(money[next], trades[i], true))) {
                // Moves the peak along with the money so deposits and withdrawals don't count as
                // gains or falls.
                TakeMoneyRow(money[next].amount, balance, peak);
                account.take(peak, balance);
                addPoint(-1, msecsOf(money[next].time));
                ++next;
            }
            while (nextOpening < openings.size() &&
                   (i == trades.size() || openingBefore(openings[nextOpening], trades[i]))) {
                // An opening deal's amount moves both balances and can raise the peak like a
                // trade.
                balance += openings[nextOpening].amount;
                terminalBalance += openings[nextOpening].amount;
                peak = std::max(peak, balance);
                account.take(peak, balance);
                addPoint(-2, msecsOf(openings[nextOpening].time));
                ++nextOpening;
            }
            if (i == trades.size())
                break;
            // Trades move both the account's and the terminal's balance.
            balance += trades[i].result;
            terminalBalance += trades[i].result;
            peak = std::max(peak, balance);
            account.take(peak, balance);
            if (settings.balanceCurve) {
                const int row = trades[i].row;
                // Only read when a curve is wanted. An unreadable time gives -1.
                const std::optional<qint64> msecs = TradeMsecs(
                    table.cellUtf8(row, Column::CloseDate), table.cellUtf8(row, Column::CloseTime));
                addPoint(row, msecs ? *msecs : -1);
            }
        }
        f.accountMaximalDrawdown = account.maximal;
        f.accountMaximalDrawdownPercent = account.maximalPercent;
        f.accountRelativeDrawdownPercent = account.relativePercent;
        f.accountRelativeDrawdown = account.relative;
        // The curve carries credit in the balance; the terminal keeps it apart.
        f.balance = balance - f.credit;
        // Equity is the balance including credit, plus the report's open positions result when
        // there is one.
        f.equity = balance + (settings.mt5 ? settings.mt5->openPositionsResult : 0.0);
    }
    // Stretches below the peak, for the chart's shading.
    bool inDrawdown = false;
    // Starts at 1 because a fall opens a period at the point before it. For example, falls 0, 0,
    // 5, 8, 0 give one period from point 1 to point 4, recovered, with depth 8. A curve ending
    // below its peak leaves the last period unrecovered.
    for (size_t i = 1; i < result.curve.size(); ++i) {
        const double fall = result.curve[i].peak - result.curve[i].balance;
        if (fall > kNoFall) {
            if (!inDrawdown)
                result.drawdowns.push_back({int(i) - 1, int(i), false, fall});
            DrawdownPeriod &period = result.drawdowns.back();
            period.end = int(i);
            period.depth = std::max(period.depth, fall);
            inDrawdown = true;
        } else if (inDrawdown) {
            result.drawdowns.back().end = int(i);
            result.drawdowns.back().recovered = true;
            inDrawdown = false;
        }
    }

    if (result.mt5) {
        // Combines the Results with this method's account figures, which the result<> and
        // account<> readers above take apart again.
        const Mt5SummaryFigures both{*result.mt5, f};
        result.texts = Mt5SummaryFigureTexts(&both, settings.decimalSeparator);
    } else {
        // Without a report, only the older terminal's figures are turned into texts.
        result.texts = SummaryFigureTexts(&f, settings.decimalSeparator);
    }
    return result;
}

// Keeps a drawdown's fall across money rows. A deposit raises balance and peak alike. A withdrawal
// from a positive balance shrinks the fall by the share of balance left. For example, peak 1000
// and balance 800 with a 400 withdrawal give fall 100, balance 400 and peak 500. Taking out the
// whole balance or more clears the fall.
void TakeMoneyRow(double amount, double &balance, double &peak)
{
    double fall = peak - balance;
    // A non-positive balance keeps the fall unscaled, which also avoids dividing by zero.
    if (amount < 0 && balance > 0)
        fall *= std::max(0.0, balance + amount) / balance;
    balance += amount;
    peak = balance + fall;
}
