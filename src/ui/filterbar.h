// The filter bar above the analysis tabs: period, pairs and direction, and how many rows pass.
#pragma once

#include "statement/rowfilter.h"

#include <QDate>
#include <QWidget>

class OrderListModel;
class QComboBox;
class QDateEdit;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QToolButton;

/// Edits the order list's filter: "с" and "по" with calendars (either left open) and quick
/// choices of period, a drop-down of the table's pairs with check boxes and "все", and the
/// direction. Every change sets the order list's filter at once; an import shows everything
/// again. The count tells how many rows the list shows.
class FilterBar : public QWidget {
    Q_OBJECT
public:
    explicit FilterBar(OrderListModel *orders, QWidget *parent = nullptr);

    /// The filter as the controls show it.
    RowFilter filter() const;
    /// The day the quick choices count from (today unless a test says otherwise).
    void setToday(const QDate &today) { m_today = today; }
    /// The quick choices, in the order of the period box: 0 custom, then this month, last month,
    /// this year, last year, everything.
    enum PeriodChoice { Custom, ThisMonth, LastMonth, ThisYear, LastYear, Everything };
    void choosePeriod(PeriodChoice choice);
    /// The rows the order list shows under the filter (those whose CloseDate it can't read
    /// included), as the count tells.
    int shownCount() const { return m_shown; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void showEverything();
    void fillPairs();
    void pairToggled(QListWidgetItem *item);
    void updatePairsButton();
    void controlsChanged();
    void updateCount();
    std::optional<QDate> dateOf(const QDateEdit *edit) const;

    OrderListModel *m_orders;
    QDateEdit *m_from;                        // filterFrom
    QDateEdit *m_to;                          // filterTo
    QComboBox *m_period;                      // filterPeriod
    QToolButton *m_pairs;                     // filterPairs
    QListWidget *m_pairList;                  // filterPairList, inside the drop-down
    QListWidgetItem *m_pressedItem = nullptr; // the pair under the mouse press, until its click
    Qt::CheckState m_pressedState = Qt::Unchecked; // its box at the press
    QComboBox *m_side;                             // filterSide
    QLabel *m_count;                               // filterCount
    QDate m_today;
    int m_shown = 0;
    bool m_updating = false; // the controls are set from code: no filter change yet
};
