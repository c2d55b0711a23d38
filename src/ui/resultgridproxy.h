// Sorting of a result grid by a click on a column header: numbers as numbers, totals last.
#pragma once

#include <QSortFilterProxyModel>

/// Sorts by SortKeyRole: numbers by value, any text below them either way, texts among
/// themselves in the locale's order. Rows
/// with TotalRowRole stay last in either direction. Column -1 gives back the grid's own order.
class ResultGridProxy : public QSortFilterProxyModel {
    Q_OBJECT
public:
    explicit ResultGridProxy(QObject *parent = nullptr);

protected:
    bool lessThan(const QModelIndex &left, const QModelIndex &right) const override;
};
