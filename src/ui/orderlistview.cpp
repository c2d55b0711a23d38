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
    // The sorted column makes room for its sort mark.
    connect(horizontalHeader(), &QHeaderView::sortIndicatorChanged, this,
            &OrderListView::fitColumns);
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
    const int rows = table.rowCount() - 1;
    const int stride = std::max(1, rows / kMeasuredRows);
    m_needed.clear();
    m_fitted.clear();
    for (int c = 0; c < StatementTable::kColumnCount; ++c) {
        int width = horizontalHeader()->fontMetrics().horizontalAdvance(table.cell(0, c)) +
                    HeaderTextMargin(horizontalHeader(), c);
        for (int r = 1; r <= rows; r += stride)
            width = std::max(width, metrics.horizontalAdvance(table.cell(r, c)) + margin);
        if (rows > 0) // the last row too: a long statement's latest trades
            width = std::max(width, metrics.horizontalAdvance(table.cell(rows, c)) + margin);
        m_needed.append(width);
        m_fitted.append(std::max(width, kOrderColumnWidths.value(c)));
    }
    layOutColumns();
}

void OrderListView::layOutColumns()
{
    if (m_fitted.isEmpty() || m_layingOut)
        return;
    m_layingOut = true;
    int total = 0, slack = 0;
    for (int c = 0; c < m_fitted.size(); ++c) {
        total += m_fitted[c];
        slack += m_fitted[c] - m_needed[c];
    }
    const int available = viewport()->width();
    QList<int> widths = m_fitted;
    if (available >= total) {
        // Each column takes a share of the room beyond the texts in proportion to its width.
        const int extra = available - total;
        int given = 0;
        for (int c = 0; c < widths.size(); ++c) {
            const int share =
                c + 1 == widths.size() ? extra - given : int(qint64(extra) * m_fitted[c] / total);
            given += share;
            widths[c] += share;
        }
    } else if (slack > 0) {
        // Too narrow: the columns wider than their texts give up room, no text is cut.
        const int cut = std::min(total - available, slack);
        int taken = 0;
        for (int c = 0; c < widths.size(); ++c) {
            const int spare = m_fitted[c] - m_needed[c];
            const int take = int(qint64(cut) * spare / slack);
            taken += take;
            widths[c] -= take;
        }
        for (int c = 0; c < widths.size() && taken < cut; ++c)
            if (widths[c] > m_needed[c]) {
                --widths[c];
                ++taken;
            }
    }
    for (int c = 0; c < widths.size(); ++c)
        horizontalHeader()->resizeSection(c, widths[c]);
    m_layingOut = false;
}

void OrderListView::updateGeometries()
{
    QTableView::updateGeometries();
    layOutColumns();
}
