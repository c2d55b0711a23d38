// Order list grid: sorting through the proxy, column widths from the texts and the window.
#include "orderlistview.h"

#include "gridview.h"
#include "orderlistmodel.h"
#include "orderlistproxy.h"
#include "shadedcelldelegate.h"
#include "statement/statementtable.h"

#include <QHeaderView>

#include <algorithm>

namespace {

// The laid-out widths, the least each column gets.
const QList<int> kOrderColumnWidths = {67, 64, 65, 64, 64, 64, 64, 64, 64, 64, 64, 53, 57, 64};
// Rows measured for the column widths, spread over the whole table.
constexpr int kMeasuredRows = 2000;

} // namespace

OrderListView::OrderListView(OrderListModel *orders, QWidget *parent)
    : QTableView(parent), m_orders(orders)
{
    m_proxy = new OrderListProxy(orders, this);
    setModel(m_proxy);
    setItemDelegate(new ShadedCellDelegate(this));
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
    verticalHeader()->setDefaultSectionSize(20);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    EnableHeaderSorting(this);
    fitColumns();
    connect(orders, &QAbstractItemModel::modelReset, this, [this] {
        showTableOrder();
        fitColumns();
    });
}

int OrderListView::tableRow(int viewRow) const
{
    const QModelIndex source = m_proxy->mapToSource(m_proxy->index(viewRow, 0));
    return source.isValid() ? source.row() + 1 : 0;
}

void OrderListView::showTableOrder()
{
    horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    m_proxy->sort(-1);
}

void OrderListView::fitColumns()
{
    const StatementTable &table = m_orders->table();
    const QFontMetrics metrics(font());
    const int margin = CellTextMargin(this);
    const int headerMargin = HeaderTextMargin(horizontalHeader());
    const int rows = table.rowCount() - 1;
    const int stride = std::max(1, rows / kMeasuredRows);
    m_fitted.clear();
    for (int c = 0; c < StatementTable::kColumnCount; ++c) {
        int width = std::max(kOrderColumnWidths.value(c),
                             horizontalHeader()->fontMetrics().horizontalAdvance(
                                 table.cell(0, c)) +
                                 headerMargin);
        for (int r = 1; r <= rows; r += stride)
            width = std::max(width, metrics.horizontalAdvance(table.cell(r, c)) + margin);
        if (rows > 0) // the last row too: a long statement's latest trades
            width = std::max(width, metrics.horizontalAdvance(table.cell(rows, c)) + margin);
        m_fitted.append(width);
    }
    shareExtraWidth();
}

void OrderListView::shareExtraWidth()
{
    if (m_fitted.isEmpty())
        return;
    int total = 0;
    for (const int w : std::as_const(m_fitted))
        total += w;
    // Each column takes a share of the room beyond the texts in proportion to its width.
    const int extra = std::max(0, viewport()->width() - total);
    int given = 0;
    for (int c = 0; c < m_fitted.size(); ++c) {
        const int share = c + 1 == m_fitted.size() ? extra - given
                                                    : int(qint64(extra) * m_fitted[c] / total);
        given += share;
        horizontalHeader()->resizeSection(c, m_fitted[c] + share);
    }
}

void OrderListView::resizeEvent(QResizeEvent *event)
{
    QTableView::resizeEvent(event);
    shareExtraWidth();
}
