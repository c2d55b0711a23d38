// The order list as the trader sorts it: a view on the statement table, which keeps its order.
#pragma once

#include <QSortFilterProxyModel>

#include <vector>

class OrderListModel;

/// Sorts the order list by a click on a column header without touching the table the analyses
/// read. Number columns sort by value (texts that are no number below them either way), the date
/// columns by date and time, the others by their text. Column -1 gives back the table's order. Rows
/// stay where they are while the trader edits them; the next click sorts again. Only the rows
/// the order list's filter lets through are shown (and those whose CloseDate it can't read, so
/// the trader finds them); an edit leaves its row in view until the filter changes.
class OrderListProxy : public QSortFilterProxyModel {
    Q_OBJECT
public:
    explicit OrderListProxy(OrderListModel *orders, QObject *parent = nullptr);

    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;
    /// Decides afresh which rows are shown, by the order list's filter.
    void applyFilter();

protected:
    bool lessThan(const QModelIndex &left, const QModelIndex &right) const override;
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;

private:
    OrderListModel *m_orders;
    // The sort key of each model row: the number of a number column, the moment of a date
    // column; NaN for a text that is none (then the texts decide).
    std::vector<double> m_numbers;
    // Per model row, whether it is shown; empty when every row is.
    std::vector<bool> m_shown;
};
