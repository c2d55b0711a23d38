// The quote chart's drawing as data: checks, the window of bars, candle colours and marks.
#include "quotes/quotechart.h"

#include "quotes/bardatetime.h"
#include "quotes/symbolbars.h"
#include "quotes/tradeinstant.h"
#include "statement/parsenumber.h"

#include <QCoreApplication>

#include <climits>

namespace {

// Turns a selected trade and the chart settings into the candle and mark series of the quote
// chart. check reads every cell and field first, throwing a CellErrorException through failCell or
// readField. DrawTrade catches that exception and returns it as the result's error, and only then
// opens the bars with OpenSymbolBars. It then seeks to the start of the look-back day and walks
// the bars once. It colours each candle against the previous close and places fillers and marks by
// comparing each bar's time with the open and close instants.
[[noreturn]] void failCell(const SelectedTrade &trade, Column column, const QString &message)
{
    throw CellErrorException(CellError{trade.row, ColumnName(column), trade.cell(column), message});
}

qint64 readDate(const SelectedTrade &trade, Column column)
{
    if (const auto day = ParseTradeDate(trade.cell(column)))
        return *day;
    failCell(trade, column, QCoreApplication::translate("QuoteChart", "не дата ГГГГ.ММ.ДД"));
}

int readTime(const SelectedTrade &trade, Column column)
{
    if (const auto seconds = ParseTradeTime(trade.cell(column)))
        return *seconds;
    failCell(trade, column, QCoreApplication::translate("QuoteChart", "не время ЧЧ:ММ:СС"));
}

double readPrice(const SelectedTrade &trade, Column column, QChar separator)
{
    if (const auto value = ParseNumber(trade.cell(column), separator))
        return *value;
    failCell(trade, column, QCoreApplication::translate("QuoteChart", "не число"));
}

// The parsed value is range-checked before narrowing, so 3000000000 is an error rather than a
// wrapped int. The error names the field's caption with row -1, since no cell is involved.
int readField(const QString &text, const QString &caption)
{
    const auto value = ParseInteger(text);
    if (!value || *value < INT_MIN || *value > INT_MAX)
        throw CellErrorException(CellError{
            -1, caption, text, QCoreApplication::translate("QuoteChart", "не целое число")});
    return int(*value);
}

// The checked inputs: the instants in seconds since 1970 after the GMT shift, the four prices, the
// timeframe's minutes and the bar limit N.
struct Checked {
    qint64 openInstant = 0;
    qint64 closeInstant = 0;
    double openPrice = 0, stopLoss = 0, takeProfit = 0, closePrice = 0;
    int minutes = 0;
    int barLimit = 0;
};

// Inputs are read in a fixed order and each reader throws, so the first bad input is the one
// reported and later inputs are not read.
Checked check(const SelectedTrade &trade, const QuoteSettings &settings)
{
    Checked c;
    const qint64 openDay = readDate(trade, Column::OpenDate);
    const int openTime = readTime(trade, Column::OpenTime);
    const qint64 closeDay = readDate(trade, Column::CloseDate);
    const int closeTime = readTime(trade, Column::CloseTime);
    c.openPrice = readPrice(trade, Column::OpenPrice, settings.decimalSeparator);
    c.stopLoss = readPrice(trade, Column::StopLoss, settings.decimalSeparator);
    c.takeProfit = readPrice(trade, Column::TakeProfit, settings.decimalSeparator);
    c.closePrice = readPrice(trade, Column::ClosePrice, settings.decimalSeparator);
    const int shift =
        readField(settings.gmtShift, QCoreApplication::translate("QuoteChart", "Смещение GTM"));
    const std::vector<Timeframe> &timeframes = Timeframes();
    // The timeframe is a position in Timeframes(), with -1 for none. With no cell to point at, the
    // error shows the box text.
    if (settings.timeframe < 0 || size_t(settings.timeframe) >= timeframes.size())
        throw CellErrorException(CellError{
            -1, QCoreApplication::translate("QuoteChart", "Таймфрейм"), settings.timeframeText,
            QCoreApplication::translate("QuoteChart", "не выбран таймфрейм")});
    c.minutes = timeframes[size_t(settings.timeframe)].minutes;
    c.barLimit =
        readField(settings.barLimit, QCoreApplication::translate("QuoteChart", "Лимит баров"));
    c.openInstant = TradeInstant(openDay, openTime, shift);
    c.closeInstant = TradeInstant(closeDay, closeTime, shift);
    return c;
}

OpenShape shapeOfType(const QString &type, OpenShape previous)
{
    if (type == QLatin1String("BUY") || type == QLatin1String("BUYSTOP "))
        return OpenShape::Up;
    if (type == QLatin1String("SELL") || type == QLatin1String("SELLSTOP"))
        return OpenShape::Down;
    // Any other type keeps settings.previousShape.
    return previous;
}

} // namespace

QString ColourName(std::uint32_t rgb)
{
    // Only the low 24 bits are used, zero-padded to six hex digits: 0xff00 gives "#00ff00".
    return QStringLiteral("#%1").arg(rgb & 0xffffff, 6, 16, QLatin1Char('0'));
}

QString HistoryColumn()
{
    return QStringLiteral("history");
}

QuoteChart DrawTrade(const SelectedTrade &trade, const QuoteSettings &settings)
{
    Checked c;
    // check runs inside CatchCellError, so a throw from any reader becomes the returned error and
    // no bar file is opened.
    if (std::optional<CellError> error = CatchCellError([&] { c = check(trade, settings); }))
        return FailedResult<QuoteChart>(std::move(*error));

    const QString symbol = trade.cell(Column::Symbol);
    const SymbolBars source =
        OpenSymbolBars(settings.historyFolder, symbol, settings.timeframe, true);
    if (source.error)
        return FailedResult<QuoteChart>(CellError{-1, HistoryColumn(), source.file, *source.error});
    QuoteChart result;
    result.file = source.file;
    result.version = source.version;
    result.kind = source.kind;
    result.builtFrom = source.builtFrom;
    result.skipped = source.skipped;
    result.title = symbol + QLatin1Char(' ') + settings.timeframeText;
    if (source.builtFrom)
        //: the chart's bars were built from those of a finer timeframe, as in "EURUSD Н4 из М1"
        result.title += QCoreApplication::translate("DrawTrade", " из ") +
                        Timeframes()[size_t(*source.builtFrom)].caption;
    result.openShape = shapeOfType(trade.cell(Column::Type), settings.previousShape);

    // Widened to qint64 before multiplying: N 30 on H1 gives 30 × 60 × 60 = 108000 s. firstDay is
    // the floored UTC day number of the open instant minus that.
    const qint64 lookBack = qint64(c.barLimit) * c.minutes * 60;
    const qint64 firstDay = FloorDiv(c.openInstant - lookBack, 86400);
    bool openPlaced = false;
    bool closePlaced = false;
    qint64 afterClose = 0;
    std::uint32_t previousColour = QuoteColour::White;
    double previousClose = 0;
    BarStream &bars = *source.bars;
    // Seeks to midnight of firstDay, so the drawing starts with that whole day rather than exactly
    // N bars before the open.
    bars.seek(firstDay * 86400);
    for (HistoryBar bar; bars.next(bar);) {
        const std::optional<BarDateTime> when = BarDateTime::fromTime(bar.time);
        // Bars that fromTime can't date, and bars before firstDay, give no candle and no mark.
        if (!when || when->dayNumber() < firstDay)
            continue;
        const qint64 x = when->msecs();

        std::uint32_t colour;
        // Example: a first bar with open 1.10 and close 1.09 is black, next closes 1.11, 1.11,
        // 1.08 give white, white (equal keeps the colour), black.
        if (result.candles.empty())
            colour = bar.close < bar.open ? QuoteColour::Black : QuoteColour::White;
        else if (bar.close > previousClose)
            colour = QuoteColour::White;
        else if (bar.close < previousClose)
            colour = QuoteColour::Black;
        else
            colour = previousColour;
        result.candles.push_back({x, bar.open, bar.high, bar.low, bar.close, colour});
        previousColour = colour;
        previousClose = bar.close;

        // Both distances are in seconds between bar opening times; a bar opening exactly at an
        // instant counts as at or after it.
        const qint64 dOpen = bar.time - c.openInstant;
        const qint64 dClose = bar.time - c.closeInstant;
        if (dOpen < 0) {
            // Black on the black background: unseen, but they widen the price axis.
            const QuotePoint filler{x, bar.low - bar.low * 0.001, QuoteColour::Black};
            result.open.push_back(filler);
            result.close.push_back(filler);
            result.stopLoss.push_back(filler);
            result.takeProfit.push_back(filler);
        } else if (!openPlaced) {
            result.open.push_back({x, c.openPrice, QuoteColour::Yellow});
            // A level of 0 is none set: no mark at price 0, which would flatten the candles.
            if (c.stopLoss != 0)
                result.stopLoss.push_back({x, c.stopLoss, QuoteColour::Red});
            if (c.takeProfit != 0)
                result.takeProfit.push_back({x, c.takeProfit, QuoteColour::Aqua});
            openPlaced = true;
        }
        // This check is independent of the open branch, so one bar gets both the open and close
        // marks when it is the first at or after both instants.
        if (dClose >= 0 && !closePlaced) {
            result.close.push_back({x, c.closePrice, QuoteColour::Yellow});
            closePlaced = true;
        }
        // Counts bars opening strictly after the close. The loop ends on the (N + 1)th such bar,
        // after its candle and marks are pushed, so with N 30 there are 31 candles after the
        // close.
        if (dClose > 0)
            ++afterClose;
        if (afterClose > c.barLimit)
            break;
    }
    return result;
}
