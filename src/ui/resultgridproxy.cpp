// Result grid sorting.
#include "resultgridproxy.h"

#include "roles.h"

ResultGridProxy::ResultGridProxy(QObject *parent) : QSortFilterProxyModel(parent)
{
    // The sort a trader chose holds for the figures of the next press too.
    setSortRole(SortKeyRole);
}

bool ResultGridProxy::lessThan(const QModelIndex &left, const QModelIndex &right) const
{
    // Descending order asks lessThan(right, left): a total is then the least, so it is last.
    const bool leftTotal = left.data(TotalRowRole).toBool();
    const bool rightTotal = right.data(TotalRowRole).toBool();
    if (leftTotal != rightTotal)
        return sortOrder() == Qt::AscendingOrder ? rightTotal : leftTotal;
    const QVariant a = left.data(SortKeyRole), b = right.data(SortKeyRole);
    const bool aNumber = a.typeId() == QMetaType::Double;
    const bool bNumber = b.typeId() == QMetaType::Double;
    if (aNumber && bNumber)
        return a.toDouble() < b.toDouble();
    // An empty cell or a text among numbers stays below them in either direction.
    if (aNumber != bNumber)
        return sortOrder() == Qt::AscendingOrder ? aNumber : bNumber;
    return a.toString().localeAwareCompare(b.toString()) < 0;
}
