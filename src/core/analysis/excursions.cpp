// MAE and MFE of every trade: the rows checked, then one pass over each symbol's bars.
#include "analysis/excursions.h"

#include "quotes/barfile.h"
#include "quotes/symbolbars.h"
#include "quotes/timeframe.h"
#include "quotes/tradeinstant.h"
#include "statement/cellreader.h"
#include "statement/formatmoney.h"
#include "statement/parsenumber.h"
#include "statement/symbollist.h"
#include "statement/valuerules.h"

#include <QCoreApplication>

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

/// A BUY or SELL row as read, its instants still without the GMT shift.
struct TradeRow {
    int row = 0;
    int symbol = 0; // SymbolList index, 1-based
    bool buy = true;
    qint64 open = 0, close = 0;
    double openPrice = 0, closePrice = 0;
    double scale = 1; // 10^digits of OpenPrice
};

/// The highest high and lowest low of the bars a trade overlaps; found = false when none does.
struct Extremes {
    double high = 0, low = 0;
    bool found = false;
};

qint64 instantOf(const StatementTable &table, const CellReader &cells, int row, Column date,
                 Column time)
{
    const std::optional<qint64> day = ParseTradeDate(table.cellUtf8(row, date));
    if (!day)
        cells.fail(row, date,
                   QCoreApplication::translate("CalculateExcursions", "не дата ГГГГ.ММ.ДД"));
    const std::optional<int> seconds = ParseTradeTime(table.cellUtf8(row, time));
    if (!seconds)
        cells.fail(row, time,
                   QCoreApplication::translate("CalculateExcursions", "не время ЧЧ:ММ:СС"));
    return TradeInstant(*day, *seconds, 0);
}

/// Every row measured, in table order, checked cell by cell: the one loop over the table's rows.
std::vector<TradeRow> readTrades(const StatementTable &table, const RowSelection &rows,
                                 const SymbolList &symbols, QChar separator)
{
    const CellReader cells(table, separator);
    std::vector<TradeRow> trades;
    for (const int r : rows.of(table)) {
        const std::string_view type = table.cellUtf8(r, Column::Type);
        if (type != "BUY" && type != "SELL")
            continue;
        TradeRow t;
        t.row = r;
        t.symbol = symbols.indexOfRow(r);
        t.buy = type == "BUY";
        t.open = instantOf(table, cells, r, Column::OpenDate, Column::OpenTime);
        t.close = instantOf(table, cells, r, Column::CloseDate, Column::CloseTime);
        t.openPrice = cells.number(r, Column::OpenPrice);
        t.closePrice = cells.number(r, Column::ClosePrice);
        t.scale = PowerOfTen(PriceDigits(table.cellUtf8(r, Column::OpenPrice)));
        trades.push_back(t);
    }
    return trades;
}

int readShift(const QString &text)
{
    const std::optional<qint64> value = ParseInteger(text);
    if (!value || *value < INT_MIN || *value > INT_MAX)
        throw CellErrorException(
            CellError{-1, QCoreApplication::translate("CalculateExcursions", "Смещение GTM"), text,
                      QCoreApplication::translate("CalculateExcursions", "не целое число")});
    return int(*value);
}

/// A bar time and price kept on a monotonic stack.
struct Level {
    qint64 time;
    double price;
};

/// Bars kept in time order, their prices falling (the highs) or rising (the lows) from the
/// oldest on: each is the extreme of every stretch that starts after the one before it and ends
/// now. Entries leave at the front by advancing a start, so the storage is one vector.
class MonotonicLevels {
public:
    /// Adds a bar; `beats(a, b)` is true when price a makes price b no longer an extreme.
    template <typename Beats> void push(qint64 time, double price, Beats beats)
    {
        while (m_levels.size() > m_start && beats(price, m_levels.back().price))
            m_levels.pop_back();
        m_levels.push_back({time, price});
    }
    /// Drops the bars at or before `time`.
    void dropUntil(qint64 time)
    {
        while (m_start < m_levels.size() && m_levels[m_start].time <= time)
            ++m_start;
        if (m_start > 4096 && m_start * 2 > m_levels.size()) {
            m_levels.erase(m_levels.begin(), m_levels.begin() + std::ptrdiff_t(m_start));
            m_start = 0;
        }
    }
    void clear()
    {
        m_levels.clear();
        m_start = 0;
    }
    /// The extreme of the bars after `time`; nothing when there are none.
    std::optional<double> after(qint64 time) const
    {
        const auto first =
            std::partition_point(m_levels.begin() + std::ptrdiff_t(m_start), m_levels.end(),
                                 [time](const Level &l) { return l.time <= time; });
        return first == m_levels.end() ? std::nullopt : std::optional<double>(first->price);
    }

private:
    std::vector<Level> m_levels;
    size_t m_start = 0;
};

/// The extremes of every trade of `indices` (positions in `trades`) over `bars` of `span`
/// seconds, in one pass. A bar opening at t overlaps [open, close] when open − span < t <= close.
/// The trades are answered in order of their close: once a bar opens after a trade's close, every
/// bar of that trade has passed, and the highest high and lowest low since its open − span are
/// the first entries after that time on the two monotonic stacks. Bars that no trade still
/// waiting needs are passed over, far stretches by a seek.
void measure(BarStream &bars, qint64 span, const std::vector<TradeRow> &trades,
             const std::vector<size_t> &indices, std::vector<Extremes> &extremes)
{
    std::vector<size_t> order = indices;
    std::sort(order.begin(), order.end(),
              [&](size_t a, size_t b) { return trades[a].close < trades[b].close; });
    const size_t n = order.size();
    // needed[k]: bars at or before it lie in none of the spans of order[k..].
    std::vector<qint64> needed(n + 1, LLONG_MAX);
    for (size_t k = n; k-- > 0;)
        needed[k] = std::min(needed[k + 1], trades[order[k]].open - span);

    MonotonicLevels highs, lows;
    const auto higher = [](double a, double b) { return a >= b; };
    const auto lower = [](double a, double b) { return a <= b; };
    const auto answer = [&](size_t index) {
        const TradeRow &t = trades[index];
        const std::optional<double> high = highs.after(t.open - span);
        const std::optional<double> low = lows.after(t.open - span);
        // A trade closed before it opened overlaps no bar.
        if (high && low && t.close >= t.open)
            extremes[index] = {*high, *low, true};
    };
    // Further than this many bars ahead, a seek is cheaper than reading the bars between.
    const qint64 seekGap = span * 4096;
    constexpr size_t kBuffer = 2048;
    std::vector<HistoryBar> buffer(kBuffer);
    size_t k = 0;
    if (n > 0)
        bars.seek(needed[0] + 1);
    while (k < n) {
        const size_t count = bars.read(buffer.data(), kBuffer);
        if (count == 0)
            break;
        for (size_t b = 0; b < count; ++b) {
            const HistoryBar &bar = buffer[b];
            for (; k < n && trades[order[k]].close < bar.time; ++k)
                answer(order[k]);
            if (k == n)
                break;
            const qint64 from = needed[k];
            if (bar.time <= from) {
                if (from - bar.time > seekGap) {
                    highs.clear();
                    lows.clear();
                    bars.seek(from + 1);
                    break;
                }
                continue;
            }
            highs.dropUntil(from);
            lows.dropUntil(from);
            highs.push(bar.time, bar.high, higher);
            lows.push(bar.time, bar.low, lower);
        }
    }
    for (; k < n; ++k)
        answer(order[k]);
}

qint64 points(double priceDifference, double scale)
{
    return std::llround(priceDifference * scale);
}

/// Sums of one grid row.
struct PairSums {
    int trades = 0, winners = 0, losers = 0;
    double winnerMae = 0, loserMae = 0, loserMfe = 0, winnerMfe = 0, result = 0, winnerResult = 0;

    void add(const ExcursionTrade &t)
    {
        ++trades;
        result += double(t.result);
        if (t.winner()) {
            ++winners;
            winnerMae += double(t.mae);
            winnerMfe += double(t.mfe);
            winnerResult += double(t.result);
        } else {
            ++losers;
            loserMae += double(t.mae);
            loserMfe += double(t.mfe);
        }
    }
    QStringList row(const QString &name, QChar sep) const
    {
        const auto average = [sep](double sum, int count) {
            return FormatMoney(count ? sum / count : 0.0, sep);
        };
        return {name,
                QString::number(trades),
                average(winnerMae, winners),
                average(loserMae, losers),
                average(loserMfe, losers),
                average(winnerMfe, winners),
                average(result, trades),
                winnerMfe != 0 ? FormatMoney(winnerResult / winnerMfe * 100, sep) : QString()};
    }
};

} // namespace

QString ExcursionsCaption()
{
    return QStringLiteral("MAE/MFE");
}

QStringList ExcursionsGridHeader()
{
    static const char *const header[] = {
        QT_TRANSLATE_NOOP("ExcursionsGridHeader", "Вал.Пары"),
        QT_TRANSLATE_NOOP("ExcursionsGridHeader", "Сделок"),
        QT_TRANSLATE_NOOP("ExcursionsGridHeader", "MAE приб."),
        QT_TRANSLATE_NOOP("ExcursionsGridHeader", "MAE убыт."),
        QT_TRANSLATE_NOOP("ExcursionsGridHeader", "MFE убыт."),
        QT_TRANSLATE_NOOP("ExcursionsGridHeader", "MFE приб."),
        QT_TRANSLATE_NOOP("ExcursionsGridHeader", "Результат, п."),
        QT_TRANSLATE_NOOP("ExcursionsGridHeader", "Удержано, %"),
    };
    QStringList captions;
    for (const char *text : header)
        captions.append(QCoreApplication::translate("ExcursionsGridHeader", text));
    return captions;
}

ExcursionsResult CalculateExcursions(const StatementTable &table,
                                     const ExcursionsSettings &settings, const RowSelection &rows)
{
    ExcursionsResult result;
    const SymbolList symbols = SymbolList::BuildSymbolList(table, rows);
    const size_t n = size_t(symbols.count());
    std::vector<TradeRow> trades;
    int shift = 0;
    if (std::optional<CellError> error = CatchCellError([&] {
            trades = readTrades(table, rows, symbols, settings.decimalSeparator);
            shift = readShift(settings.gmtShift);
        }))
        return FailedResult<ExcursionsResult>(std::move(*error));
    for (TradeRow &t : trades) {
        t.open += qint64(shift) * 3600;
        t.close += qint64(shift) * 3600;
    }

    std::vector<std::vector<size_t>> bySymbol(n + 1);
    for (size_t i = 0; i < trades.size(); ++i)
        bySymbol[size_t(trades[i].symbol)].push_back(i);
    std::vector<Extremes> extremes(trades.size());
    std::vector<int> missing(n + 1, 0);
    const std::vector<Timeframe> &timeframes = Timeframes();
    for (size_t s = 1; s <= n; ++s) {
        if (bySymbol[s].empty())
            continue;
        const QString symbol = symbols.at(int(s) - 1);
        std::optional<BarFile> file;
        int timeframe = 0;
        for (; timeframe < int(timeframes.size()) && !file; ++timeframe)
            file = FindBarFile(settings.historyFolder, symbol, timeframe);
        if (file) {
            --timeframe;
            const SymbolBars bars = OpenBarFile(*file);
            if (bars.error)
                return FailedResult<ExcursionsResult>(
                    CellError{-1, QStringLiteral("history"), bars.file, *bars.error});
            result.timeframes.push_back({symbol, timeframes[size_t(timeframe)].latin});
            measure(*bars.bars, qint64(timeframes[size_t(timeframe)].minutes) * 60, trades,
                    bySymbol[s], extremes);
        }
        for (const size_t i : bySymbol[s])
            missing[s] += !extremes[i].found;
        if (missing[s] > 0)
            result.missing.push_back({symbol, QString::number(missing[s])});
    }

    std::vector<PairSums> sums(n + 1);
    PairSums total;
    for (size_t i = 0; i < trades.size(); ++i) {
        if (!extremes[i].found)
            continue;
        const TradeRow &t = trades[i];
        const Extremes &e = extremes[i];
        const double up = e.high - t.openPrice, down = t.openPrice - e.low;
        ExcursionTrade measured;
        measured.row = t.row;
        measured.mfe = points(std::max(0.0, t.buy ? up : down), t.scale);
        measured.mae = points(std::max(0.0, t.buy ? down : up), t.scale);
        measured.result = points((t.closePrice - t.openPrice) * (t.buy ? 1 : -1), t.scale);
        result.trades.push_back(measured);
        sums[size_t(t.symbol)].add(measured);
        total.add(measured);
    }
    const QChar sep = settings.decimalSeparator;
    result.grid.reserve(n + 2);
    result.grid.push_back(ExcursionsGridHeader());
    for (size_t s = 1; s <= n; ++s)
        result.grid.push_back(sums[s].row(symbols.at(int(s) - 1), sep));
    result.grid.push_back(
        total.row(QCoreApplication::translate("CalculateExcursions", "Итого"), sep));
    return result;
}
