// The trader's filter over the order list: a period of close dates, some pairs, one direction.
#pragma once

#include "statement/cellerror.h"
#include "statement/rowselection.h"
#include "statement/statementtable.h"

#include <QDate>
#include <QStringList>

#include <optional>
#include <utility>
#include <vector>

/// Which rows the direction test lets through: all, those whose Type begins with "BUY", or
/// those whose Type begins with "SELL" (deleted pending orders included).
enum class TradeSide { All, Buy, Sell };

/// "buy", "sell", or nothing for all (the report's --side and its "filter").
const char *TradeSideName(TradeSide side);

/// A row passes when its CloseDate lies in from .. to (both days included, either end open),
/// its Symbol is one of `symbols` (every symbol when unset) and its Type fits `side`.
struct RowFilter {
    std::optional<QDate> from;
    std::optional<QDate> to;
    /// The chosen symbols, exactly as the cells write them; unset: every symbol.
    std::optional<QStringList> symbols;
    TradeSide side = TradeSide::All;

    bool hasPeriod() const { return from || to; }
    /// Nothing chosen: every row passes, and no cell is read.
    bool isEmpty() const { return !hasPeriod() && !symbols && side == TradeSide::All; }
};

/// How one row fares: it passes, it fails, or its CloseDate can't be read while a period is set.
enum class RowVerdict { Pass, Fail, Unreadable };

/// The filter made ready for many rows: the period as day numbers, the symbols as bytes.
class RowTest {
public:
    explicit RowTest(const RowFilter &filter);
    RowVerdict operator()(const StatementTable &table, int row) const;

private:
    bool m_period = false;
    qint64 m_fromDay;
    qint64 m_toDay;
    bool m_anySymbol = true;
    std::vector<std::string> m_symbols;
    TradeSide m_side;
};

/// The rows that pass, or the CellError of the first row whose CloseDate is not a YYYY.MM.DD
/// calendar date when a period is set («не дата ГГГГ.ММ.ДД», named by its row in the whole
/// table). An empty filter gives every row without reading a cell; so does a filter every row
/// passes (RowSelection's every-row form).
struct RowFilterResult {
    RowSelection rows;
    std::optional<CellError> error;
};
RowFilterResult SelectRows(const StatementTable &table, const RowFilter &filter);

/// The error of a CloseDate the filter can't read while a period is set.
CellError UnreadableCloseDate(const StatementTable &table, int row);

/// The distinct symbols of the order rows in order of first appearance, each with its row count
/// (the pairs the filter offers).
std::vector<std::pair<QString, int>> SymbolRowCounts(const StatementTable &table);

/// A date of the filter as the cells write it: "YYYY.MM.DD".
QString FilterDateText(const QDate &date);
/// The date of a "YYYY.MM.DD" text (a real calendar date), nothing otherwise.
std::optional<QDate> ParseFilterDate(const QString &text);
