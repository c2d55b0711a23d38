// Reading the filter's three cells of every row once, and choosing rows from what was read.
#include "statement/filterkeys.h"

#include "quotes/tradeinstant.h"

#include <QCoreApplication>

#include <climits>

namespace {

// The Julian day of 1970-01-01 turns QDate's Julian days into the day numbers ParseTradeDate
// gives.
constexpr qint64 kUnixEpochJulianDay = 2440588;

// A type starting with neither prefix gets 0. The 1 + offset keeps 0 free for that, so such a row
// passes only when no side is filtered.
uint8_t sideOf(std::string_view type)
{
    if (type.substr(0, 3) == "BUY")
        return 1 + uint8_t(TradeSide::Buy);
    if (type.substr(0, 4) == "SELL")
        return 1 + uint8_t(TradeSide::Sell);
    return 0;
}

// Narrowed to 32 bits to compare with the stored m_day values.
int32_t dayNumber(const QDate &date)
{
    return int32_t(date.toJulianDay() - kUnixEpochJulianDay);
}

} // namespace

FilterKeys::FilterKeys(const StatementTable &table)
{
    // At least one entry, so an empty table still has vectors. Row 0 is never read and keeps
    // kNoDay and 0.
    const size_t rows = size_t(std::max(1, table.rowCount()));
    m_day.resize(rows, kNoDay);
    m_symbol.resize(rows, 0);
    m_side.resize(rows, 0);
    // Rows in time order share their CloseDate with the rows around them: read it once.
    std::string lastDate;
    int32_t lastDay = kNoDay;
    for (int row = 1; row < table.rowCount(); ++row) {
        const std::string_view date = table.cellUtf8(row, Column::CloseDate);
        // The date is parsed again only when its text changes. For example, 500 consecutive rows
        // of one date parse it once.
        if (date != lastDate) {
            const std::optional<qint64> day = ParseTradeDate(date);
            // A day outside the int32 range, or equal to INT32_MIN, is stored as kNoDay, since
            // that value marks no date.
            lastDay = day && *day > INT32_MIN && *day <= INT32_MAX ? int32_t(*day) : kNoDay;
            lastDate.assign(date);
        }
        m_day[size_t(row)] = lastDay;
        m_symbol[size_t(row)] = symbolNumber(table.cellUtf8(row, Column::Symbol));
        m_side[size_t(row)] = sideOf(table.cellUtf8(row, Column::Type));
    }
}

// Numbers are handed out in order of first appearance (0, 1, 2…), and m_symbols[n] is the text of
// number n, so Test can index by number.
uint32_t FilterKeys::symbolNumber(std::string_view symbol)
{
    // Rows of one pair often follow each other.
    if (!m_symbols.empty() && m_symbols.back() == symbol)
        return uint32_t(m_symbols.size() - 1);
    // try_emplace inserts only a new text; its placeholder 0 is then replaced by the next free
    // number.
    const auto [at, added] = m_symbolNumbers.try_emplace(std::string(symbol), 0);
    if (added) {
        at->second = uint32_t(m_symbols.size());
        m_symbols.push_back(at->first);
    }
    return at->second;
}

void FilterKeys::read(const StatementTable &table, int row)
{
    const std::optional<qint64> day = ParseTradeDate(table.cellUtf8(row, Column::CloseDate));
    m_day[size_t(row)] = day && *day > INT32_MIN && *day <= INT32_MAX ? int32_t(*day) : kNoDay;
    m_symbol[size_t(row)] = symbolNumber(table.cellUtf8(row, Column::Symbol));
    m_side[size_t(row)] = sideOf(table.cellUtf8(row, Column::Type));
}

void FilterKeys::update(const StatementTable &table, int row)
{
    // Row 0 and rows beyond those keyed at construction are ignored, so a row added later gets no
    // keys here.
    if (row > 0 && size_t(row) < m_day.size())
        read(table, row);
}

// Open ends become INT32_MIN + 1 and INT32_MAX, so any day other than kNoDay lies within them.
FilterKeys::Test::Test(const FilterKeys &keys, const RowFilter &filter)
    : m_keys(keys), m_period(filter.hasPeriod()),
      m_fromDay(filter.from ? dayNumber(*filter.from) : INT32_MIN + 1),
      m_toDay(filter.to ? dayNumber(*filter.to) : INT32_MAX), m_anySymbol(!filter.symbols),
      m_side(filter.side == TradeSide::All ? 0 : 1 + uint8_t(filter.side))
{
    if (filter.symbols) {
        // Filter symbols that appear in no row find no number and mark nothing; rows of any other
        // symbol stay false.
        m_symbolPasses.assign(keys.m_symbols.size(), false);
        for (const QString &symbol : *filter.symbols) {
            const auto at = keys.m_symbolNumbers.find(symbol.toStdString());
            if (at != keys.m_symbolNumbers.end())
                m_symbolPasses[at->second] = true;
        }
    }
}

RowFilterResult FilterKeys::select(const StatementTable &table, const RowFilter &filter) const
{
    RowFilterResult result;
    if (filter.isEmpty())
        return result;
    const Test test(*this, filter);
    // Limited to the keys' size so a table that grew since the keys were read is not indexed past
    // them.
    const int count = std::min(table.rowCount(), int(m_day.size()));
    // Counted first, so the list is allocated once at its size: the keys are cheap to read twice.
    int passing = 0;
    for (int row = 1; row < count; ++row) {
        const RowVerdict verdict = test(row);
        // The first unreadable close date stops the selection with an error and no rows.
        if (verdict == RowVerdict::Unreadable) {
            result.error = UnreadableCloseDate(table, row);
            return result;
        }
        passing += verdict == RowVerdict::Pass;
    }
    // Every row passing leaves `rows` unset, the same answer an empty filter gives.
    if (passing == table.rowCount() - 1)
        return result; // every row passes: the plain selection of every row
    std::vector<int> rows;
    rows.reserve(size_t(passing));
    // The second pass runs the same test again to fill the list reserved at the counted size.
    for (int row = 1; row < count; ++row)
        if (test(row) == RowVerdict::Pass)
            rows.push_back(row);
    result.rows = RowSelection(std::move(rows));
    return result;
}
