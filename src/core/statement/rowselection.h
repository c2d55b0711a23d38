// Which rows of the statement table a calculation reads: every row, or a list of them.
#pragma once

#include "statement/statementtable.h"

#include <memory>
#include <vector>

/// The rows an analysis goes through, in table order, without copying the table. The default
/// is every order row (1 .. rowCount - 1); a chosen list holds ascending row numbers of the whole
/// table, so messages keep naming a row by its place in the table. Cheap to copy.
class RowSelection {
public:
    class Iterator {
    public:
        Iterator(int row, const int *at) : m_row(row), m_at(at) {}
        int operator*() const { return m_at ? *m_at : m_row; }
        Iterator &operator++()
        {
            if (m_at)
                ++m_at;
            else
                ++m_row;
            return *this;
        }
        bool operator!=(const Iterator &other) const
        {
            return m_at != other.m_at || m_row != other.m_row;
        }

    private:
        int m_row;
        const int *m_at; ///< into the list; null while counting every row
    };

    /// The selected rows of one table, for a range-for.
    class Rows {
    public:
        Rows(Iterator begin, Iterator end) : m_begin(begin), m_end(end) {}
        Iterator begin() const { return m_begin; }
        Iterator end() const { return m_end; }

    private:
        Iterator m_begin, m_end;
    };

    /// Every order row of whatever table it is used with.
    RowSelection() = default;
    /// Exactly `rows`: ascending, each between 1 and the table's last row.
    explicit RowSelection(std::vector<int> rows);

    bool isAll() const { return !m_rows; }
    /// How many rows of `table` are selected.
    int count(const StatementTable &table) const;
    Rows of(const StatementTable &table) const;
    /// The chosen list; null for every row.
    const std::vector<int> *list() const { return m_rows.get(); }

private:
    std::shared_ptr<const std::vector<int>> m_rows;
};
