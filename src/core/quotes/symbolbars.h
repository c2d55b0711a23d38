// The bars of symbol S at timeframe M from the history folder, whichever file holds them.
#pragma once

#include "quotes/barfile.h"
#include "quotes/barstream.h"
#include "quotes/historyreader.h"

#include <QString>

#include <memory>
#include <optional>

/// The bars opened for one symbol and timeframe, and where they came from.
struct SymbolBars {
    /// "Не могу открыть файл" (or the history file's own message) when there are no bars to
    /// read; `file` then names the file that failed, or the .hst looked for first.
    std::optional<QString> error;
    QString file; ///< the file read
    BarFileKind kind = BarFileKind::History;
    std::optional<int> version;            ///< a history file's 400 or 401
    std::optional<int> builtFrom;          ///< position in Timeframes() of the finer bars grouped
    int skipped = 0;                       ///< lines of an export that couldn't be read
    std::unique_ptr<HistoryReader> reader; // keeps a history file open for `bars`
    std::unique_ptr<BarStream> bars;
};

/// Opens the bar file `file` (FindBarFile). Of several MetaTrader 5 exports the one whose last
/// bar is latest is kept (the first of them in name order on a tie).
SymbolBars OpenBarFile(const BarFile &file);

/// The bars of `symbol` at timeframe `timeframe` (position in Timeframes()) in `folder`: the
/// file FindBarFile finds; failing that, when `build` is set, the bars of the finest finer
/// timeframe whose length divides this one (M1, M5, M15, M30, H1, H4) that has a file, grouped
/// (GroupedBarStream).
SymbolBars OpenSymbolBars(const QString &folder, const QString &symbol, int timeframe, bool build);
