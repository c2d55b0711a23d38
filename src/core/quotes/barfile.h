// Which file holds the bars of a symbol and timeframe in the history folder.
#pragma once

#include "quotes/barexportfile.h"

#include <QString>
#include <QStringList>

#include <optional>

/// The kinds of bar files, in the order they are looked for.
enum class BarFileKind { History, Mt4Export, Mt5Export };

/// A bar file found for one symbol and timeframe.
struct BarFile {
    BarFileKind kind = BarFileKind::History;
    /// The file; for MetaTrader 5 exports every export of the symbol and timeframe, in name
    /// order (the one whose last bar is latest is read).
    QStringList paths;
};

/// The first of these that exists in `folder` for `symbol` and timeframe `timeframe` (position
/// in Timeframes()): SYMBOLminutes.hst; SYMBOLminutes.csv (MT4 export); MetaTrader 5 exports
/// named SYMBOL_TF_start_end.csv (start and end twelve digits each) or SYMBOL_TF.csv, TF being
/// M1 M5 M15 M30 H1 H4 D1. Names are compared exactly.
std::optional<BarFile> FindBarFile(const QString &folder, const QString &symbol, int timeframe);
