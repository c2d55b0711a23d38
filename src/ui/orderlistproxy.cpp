// Order list sorting on keys read once per sort, fast enough for a million rows.
#include "orderlistproxy.h"

#include "orderlistmodel.h"
#include "quotes/tradeinstant.h"
#include "statement/parsenumber.h"

#include <cmath>
#include <limits>

OrderListProxy::OrderListProxy(OrderListModel *orders, QObject *parent)
    : QSortFilterProxyModel(parent), m_orders(orders)
{
    // An edit must not move its row away from under the trader.
    setDynamicSortFilter(false);
    setSourceModel(orders);
    // An import resets the filter to everything (before the proxy maps the new rows).
    connect(orders, &QAbstractItemModel::modelAboutToBeReset, this, [this] { m_shown.clear(); });
    connect(orders, &OrderListModel::filterChanged, this, &OrderListProxy::applyFilter);
}

void OrderListProxy::applyFilter()
{
    const StatementTable &table = m_orders->table();
    const RowFilter &filter = m_orders->filter();
    m_shown.clear();
    if (!filter.isEmpty()) {
        const FilterKeys::Test test(m_orders->filterKeys(), filter);
        m_shown.resize(size_t(std::max(0, table.rowCount() - 1)));
        for (int row = 1; row < table.rowCount(); ++row)
            m_shown[size_t(row) - 1] = test(row) != RowVerdict::Fail;
    }
    // Built afresh in one pass: invalidateFilter() would remove the rows that no longer pass
    // range by range, which a view of many rows takes seconds to follow.
    invalidate();
}

bool OrderListProxy::filterAcceptsRow(int sourceRow, const QModelIndex &) const
{
    return m_shown.empty() || (size_t(sourceRow) < m_shown.size() && m_shown[size_t(sourceRow)]);
}

void OrderListProxy::sort(int column, Qt::SortOrder order)
{
    m_numbers.clear();
    const StatementTable &table = m_orders->table();
    const size_t rows = size_t(std::max(0, table.rowCount() - 1));
    constexpr double none = std::numeric_limits<double>::quiet_NaN();
    if (column >= 0 && OrderListModel::NumberColumn(column)) {
        const QChar separator = m_orders->decimalSeparator();
        m_numbers.resize(rows);
        for (size_t r = 0; r < rows; ++r)
            m_numbers[r] =
                ParseNumber(table.cellUtf8(int(r) + 1, column), separator).value_or(none);
    } else if (column == int(Column::OpenDate) || column == int(Column::CloseDate)) {
        // The date with its time of day, as one moment.
        m_numbers.resize(rows);
        for (size_t r = 0; r < rows; ++r) {
            const std::optional<qint64> msecs = TradeMsecs(table.cellUtf8(int(r) + 1, column),
                                                           table.cellUtf8(int(r) + 1, column + 1));
            m_numbers[r] = msecs ? double(*msecs) : none;
        }
    }
    QSortFilterProxyModel::sort(column, order);
}

bool OrderListProxy::lessThan(const QModelIndex &left, const QModelIndex &right) const
{
    const StatementTable &table = m_orders->table();
    const int column = left.column();
    const int a = left.row() + 1, b = right.row() + 1; // table rows
    if (size_t(left.row()) < m_numbers.size() && size_t(right.row()) < m_numbers.size()) {
        const double x = m_numbers[size_t(left.row())], y = m_numbers[size_t(right.row())];
        const bool xNumber = !std::isnan(x), yNumber = !std::isnan(y);
        if (xNumber && yNumber)
            return x < y;
        // Texts that are no number (an empty cell, a typing error) stay below the numbers in
        // either direction; descending order asks lessThan(right, left).
        if (xNumber != yNumber)
            return sortOrder() == Qt::AscendingOrder ? xNumber : yNumber;
    }
    const std::string_view first = table.cellUtf8(a, column), second = table.cellUtf8(b, column);
    if (first != second || (column != int(Column::OpenDate) && column != int(Column::CloseDate)))
        return first < second;
    // The same day: the time of day decides.
    return table.cellUtf8(a, column + 1) < table.cellUtf8(b, column + 1);
}
