// Deciding row by row which orders the filter lets through, reading only the cells it needs.
#include "statement/rowfilter.h"

#include "quotes/tradeinstant.h"
#include "statement/symbollist.h"

#include <QCoreApplication>

#include <algorithm>
#include <limits>

namespace {

// The Julian day of 1970-01-01 turns QDate's Julian days into the day numbers ParseTradeDate
// gives.
constexpr qint64 kUnixEpochJulianDay = 2440588;

qint64 dayNumber(const QDate &date)
{
    return date.toJulianDay() - kUnixEpochJulianDay;
}

bool startsWith(std::string_view text, std::string_view head)
{
    // substr clamps to the text, so a text shorter than `head` simply compares unequal.
    return text.substr(0, head.size()) == head;
}

} // namespace

// All has no name, so it gives nullptr.
const char *TradeSideName(TradeSide side)
{
    switch (side) {
    case TradeSide::Buy:
        return "buy";
    case TradeSide::Sell:
        return "sell";
    case TradeSide::All:
        break;
    }
    return nullptr;
}

// Missing bounds become the qint64 extremes, so an open end passes any readable date.
RowTest::RowTest(const RowFilter &filter)
    : m_period(filter.hasPeriod()),
      m_fromDay(filter.from ? dayNumber(*filter.from) : std::numeric_limits<qint64>::min()),
      m_toDay(filter.to ? dayNumber(*filter.to) : std::numeric_limits<qint64>::max()),
      m_anySymbol(!filter.symbols), m_side(filter.side)
{
    // Names are kept as std::string so they compare directly with the cells' UTF-8 bytes.
    if (filter.symbols)
        for (const QString &symbol : *filter.symbols)
            m_symbols.push_back(symbol.toStdString());
}

RowVerdict RowTest::operator()(const StatementTable &table, int row) const
{
    // The cheap tests first; the date is read only when the row could still pass, but a period
    // reads every row's date so that a bad one is found whatever else the row holds.
    bool pass = true;
    if (m_side != TradeSide::All) {
        const std::string_view type = table.cellUtf8(row, Column::Type);
        // A prefix match, so any type beginning with "BUY" or "SELL" counts for that side.
        pass = startsWith(type, m_side == TradeSide::Buy ? "BUY" : "SELL");
    }
    if (pass && !m_anySymbol) {
        const std::string_view symbol = table.cellUtf8(row, Column::Symbol);
        // An exact byte comparison with each filter name in turn; case matters.
        pass = std::find(m_symbols.begin(), m_symbols.end(), symbol) != m_symbols.end();
    }
    if (m_period) {
        const std::optional<qint64> day = ParseTradeDate(table.cellUtf8(row, Column::CloseDate));
        // A bad date returns Unreadable even for a row that already failed on side or symbol.
        if (!day)
            return RowVerdict::Unreadable;
        pass = pass && *day >= m_fromDay && *day <= m_toDay;
    }
    return pass ? RowVerdict::Pass : RowVerdict::Fail;
}

CellError UnreadableCloseDate(const StatementTable &table, int row)
{
    return CellError{row, ColumnName(Column::CloseDate), table.cell(row, Column::CloseDate),
                     QCoreApplication::translate("SelectRows", "не дата ГГГГ.ММ.ДД")};
}

RowFilterResult SelectRows(const StatementTable &table, const RowFilter &filter)
{
    RowFilterResult result;
    // An empty filter returns no rows and no error, the same answer as when every row passes.
    if (filter.isEmpty())
        return result;
    const RowTest test(filter);
    std::vector<int> rows;
    // Row 0 is never tested; the rows tested start at 1.
    for (int row = 1; row < table.rowCount(); ++row) {
        switch (test(table, row)) {
        case RowVerdict::Pass:
            rows.push_back(row);
            break;
        case RowVerdict::Fail:
            break;
        case RowVerdict::Unreadable:
            // The first unreadable row aborts the selection, and rows collected so far are
            // dropped.
            result.error = UnreadableCloseDate(table, row);
            return result;
        }
    }
    if (rows.size() == size_t(table.rowCount() - 1))
        return result; // every row passes: the plain selection of every row
    // Releases the vector's growth slack before the list is kept.
    rows.shrink_to_fit();
    result.rows = RowSelection(std::move(rows));
    return result;
}

std::vector<std::pair<QString, int>> SymbolRowCounts(const StatementTable &table)
{
    const SymbolList symbols = SymbolList::BuildSymbolList(table);
    std::vector<std::pair<QString, int>> counts(size_t(symbols.count()));
    for (int i = 0; i < symbols.count(); ++i)
        counts[size_t(i)].first = symbols.at(i);
    for (int row = 1; row < table.rowCount(); ++row)
        ++counts[size_t(symbols.indexOfRow(row)) - 1].second;
    return counts;
}

QString FilterDateText(const QDate &date)
{
    return date.toString(QStringLiteral("yyyy.MM.dd"));
}

std::optional<QDate> ParseFilterDate(const QString &text)
{
    // Uses the strict ten-character rule of ParseTradeDate, then adds the offset back. For
    // example, day 0 gives Julian day 2440588, 1970-01-01.
    const std::optional<qint64> day = ParseTradeDate(text);
    if (!day)
        return std::nullopt;
    return QDate::fromJulianDay(*day + kUnixEpochJulianDay);
}
