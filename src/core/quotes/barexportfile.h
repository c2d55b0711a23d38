// Reads a whole text bar export (MT4 History Center or MetaTrader 5) into bars in time order.
#pragma once

#include "quotes/historyreader.h"

#include <QString>

#include <optional>
#include <vector>

/// The two text formats of bar exports.
enum class BarExportKind {
    Mt4, ///< SYMBOLminutes.csv: date,time,open,high,low,close,volume; no header
    Mt5, ///< SYMBOL_TF….csv: a <DATE> <TIME> … header, then tab-separated lines
};

/// What an export file gave.
struct BarExport {
    /// "Не могу открыть файл" when the file can't be read; nothing else is set then.
    std::optional<QString> error;
    std::vector<HistoryBar> bars; ///< in ascending time order (a file out of order is sorted)
    int skipped = 0; ///< non-blank lines that couldn't be read (the header not counted)
};

/// Reads `path` as an export of `kind`. UTF-8 (with or without a byte-order mark) and UTF-16
/// with a byte-order mark are read; line ends LF or CRLF; blank lines are passed over.
BarExport ReadBarExport(const QString &path, BarExportKind kind);
