// How far each trade went against (MAE) and for (MFE) its open price, from the price history.
#pragma once

#include "statement/cellerror.h"
#include "statement/rowselection.h"
#include "statement/statementtable.h"

#include <QChar>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

/// One measured trade, in points of its OpenPrice's decimals.
struct ExcursionTrade {
    int row = 0;       ///< statement table row
    qint64 mae = 0;    ///< maximum adverse excursion, never below 0
    qint64 mfe = 0;    ///< maximum favourable excursion, never below 0
    qint64 result = 0; ///< (ClosePrice − OpenPrice) × (1 for BUY, −1 for SELL)
    /// Winners are the trades whose result in points is 0 or more.
    bool winner() const { return result >= 0; }
};

/// A symbol and a text about it (its timeframe, or a count).
struct SymbolNote {
    QString symbol;
    QString text;
};

struct ExcursionsSettings {
    QString historyFolder; ///< "Путь к котировкам" of "На графике"
    QString gmtShift = QStringLiteral("0"); ///< "Смещение GTM" of "На графике", hours
    QChar decimalSeparator = QLatin1Char('.');
};

struct ExcursionsResult {
    std::optional<CellError> error;
    std::vector<ExcursionTrade> trades; ///< the measured trades in table order
    /// Every symbol with a BUY or SELL row and a bar file: the timeframe measured at ("M1" …
    /// "D1"), in the symbol list's order.
    std::vector<SymbolNote> timeframes;
    /// Per symbol, the BUY/SELL rows left out for want of bars, where there are any.
    std::vector<SymbolNote> missing;
    /// Row 0 ExcursionsGridHeader(); one row per pair of the symbol list; then "Итого".
    std::vector<QStringList> grid;
};

/// The tab's caption, also the title of its messages and its report section.
QString ExcursionsCaption();
/// Row 0 of the grid.
QStringList ExcursionsGridHeader();

/// Measures every row whose Type is exactly "BUY" or "SELL" against the bars of its symbol.
///
/// First every such row is checked, in table order: OpenDate, OpenTime, CloseDate, CloseTime (a
/// real date YYYY.MM.DD and clock time HH:MM:SS), OpenPrice, ClosePrice (numbers); then the
/// field "Смещение GTM". The first bad one is the error; nothing is read before.
///
/// Each symbol is measured at the finest timeframe with a bar file (FindBarFile, M1 … D1; no
/// bars are built). A bar covers [t, t + minutes × 60 s); a trade takes every bar overlapping
/// [open instant, close instant] (TradeInstant with the GMT shift), whole bars, so the first and
/// last can hold prices from before the open or after the close. For a BUY the MFE is the highest
/// high − OpenPrice and the MAE OpenPrice − the lowest low, for a SELL the other way round; never
/// below 0. Points: the price difference × 10^PriceDigits(OpenPrice), rounded half away from zero.
/// A trade without a file for its symbol, or that no bar overlaps, is counted in `missing`.
/// A bar file that can't be read is the error (row −1, column "history", its path).
///
/// Each symbol's file is read in one pass: its trades sorted by close instant, the highs and
/// lows kept on two monotonic stacks, and stretches that no trade needs skipped by a seek.
ExcursionsResult CalculateExcursions(const StatementTable &table,
                                     const ExcursionsSettings &settings,
                                     const RowSelection &rows = RowSelection());
