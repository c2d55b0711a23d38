// What the row filter reads of each row, kept beside the table so a filter change reads no cell.
#pragma once

#include "statement/rowfilter.h"
#include "statement/statementtable.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

/// Per row of a table: its CloseDate as a day number, its Symbol as a small number and its
/// direction, read once (about 30 ms a million rows) and kept up to date row by row as the
/// table is edited. Choosing rows from them gives exactly what SelectRows gives from the
/// cells, reading a few bytes a row instead of the row's cells.
class FilterKeys {
    /// The day of a CloseDate that is no calendar date.
    static constexpr int32_t kNoDay = INT32_MIN;

public:
    FilterKeys() = default;
    explicit FilterKeys(const StatementTable &table);

    /// Reads `row` of `table` again (after an edit of one of its cells).
    void update(const StatementTable &table, int row);

    /// How `row` fares under `filter` (the same as RowTest).
    class Test {
    public:
        Test(const FilterKeys &keys, const RowFilter &filter);
        // Inline: the list, the count and each press call it for every row.
        RowVerdict operator()(int row) const
        {
            const size_t r = size_t(row);
            bool pass = m_side == 0 || m_keys.m_side[r] == m_side;
            if (!m_anySymbol)
                pass = pass && m_symbolPasses[m_keys.m_symbol[r]];
            if (m_period) {
                const int32_t day = m_keys.m_day[r];
                if (day == kNoDay)
                    return RowVerdict::Unreadable;
                pass = pass && day >= m_fromDay && day <= m_toDay;
            }
            return pass ? RowVerdict::Pass : RowVerdict::Fail;
        }

    private:
        const FilterKeys &m_keys;
        bool m_period;
        int32_t m_fromDay;
        int32_t m_toDay;
        bool m_anySymbol;
        std::vector<bool> m_symbolPasses; ///< by symbol number
        uint8_t m_side;
    };

    /// SelectRows of the table the keys were read from (`table`, for the text of a bad cell).
    RowFilterResult select(const StatementTable &table, const RowFilter &filter) const;

private:
    uint32_t symbolNumber(std::string_view symbol);
    void read(const StatementTable &table, int row);

    std::vector<int32_t> m_day;     ///< days since 1970-01-01, kNoDay for no calendar date
    std::vector<uint32_t> m_symbol; ///< into m_symbols
    std::vector<uint8_t> m_side;    ///< 0, or 1 + TradeSide::Buy / Sell
    std::vector<std::string> m_symbols;
    std::unordered_map<std::string, uint32_t> m_symbolNumbers;
};
