// The order list grid (st1): editable, sortable, its columns fitted to their texts.
#pragma once

#include <QList>
#include <QTableView>

class OrderListModel;
class OrderListProxy;

/// Shows the order list through an OrderListProxy: a click on a column header sorts the view
/// (ascending, descending, the table's order), never the table. After each import the columns
/// widen to their texts (a sample of the rows: a million rows can't all be measured), as wide as
/// laid out where the view has the room, and share any width it has beyond that.
class OrderListView : public QTableView {
    Q_OBJECT
public:
    OrderListView(OrderListModel *orders, QWidget *parent = nullptr);

    OrderListProxy *proxy() const { return m_proxy; }
    /// The table row (1..) shown in view row `viewRow`, 0 for none.
    int tableRow(int viewRow) const;
    /// Back to the table's order (a new statement).
    void showTableOrder();
    /// The widths the columns need for their texts, before any extra room is shared out.
    const QList<int> &fittedWidths() const { return m_fitted; }

protected:
    /// Also when a scroll bar comes or goes: the width to share changes.
    void updateGeometries() override;

private:
    void fitColumns();
    /// Sets the sections from the fitted widths and the viewport's width.
    void layOutColumns();

    OrderListModel *m_orders;
    OrderListProxy *m_proxy;
    QList<int> m_needed; // each column's widest text (sampled) with its margins
    QList<int> m_fitted; // that, but not below the laid-out width
    bool m_layingOut = false;
};
