// The row list behind a selection, shared between the copies the tabs and sections take.
#include "statement/rowselection.h"

RowSelection::RowSelection(std::vector<int> rows)
    : m_rows(std::make_shared<const std::vector<int>>(std::move(rows)))
{
}

int RowSelection::count(const StatementTable &table) const
{
    return m_rows ? int(m_rows->size()) : std::max(0, table.rowCount() - 1);
}

RowSelection::Rows RowSelection::of(const StatementTable &table) const
{
    if (!m_rows)
        return Rows(Iterator(1, nullptr), Iterator(std::max(1, table.rowCount()), nullptr));
    const int *data = m_rows->data();
    return Rows(Iterator(0, data), Iterator(0, data + m_rows->size()));
}
