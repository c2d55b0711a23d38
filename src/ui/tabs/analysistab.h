// The common shape of an analysis tab: a "Расчет" button that computes from the order list,
// all-or-nothing, and a way back to the empty state a new statement starts from.
#pragma once

#include "statement/accountoperations.h"
#include "statement/cellerror.h"
#include "statement/mt5openingdeals.h"
#include "statement/rowselection.h"

#include <QWidget>

#include <optional>

class OrderListModel;
class QLabel;
class QPushButton;

/// What a press computes over under the order list's filter: the passing rows, and the
/// statement's money rows and opening deals as the filter leaves them.
struct TabSelection {
    RowSelection rows;
    std::optional<AccountOperations> account;
    std::optional<Mt5OpeningDeals> mt5;
};

class AnalysisTab : public QWidget {
    Q_OBJECT
public:
    explicit AnalysisTab(OrderListModel *orders, QWidget *parent = nullptr);

    /// The tab's caption in the page control, also the title of its messages.
    virtual QString caption() const = 0;
    /// Computes from the order list as it stands and shows the result. A bad cell shows one
    /// message and leaves the tab as it was; false then.
    virtual bool calculate() = 0;
    /// Empties the tab's grids, labels and charts, as before the first press.
    virtual void reset() = 0;

    /// The tab's calculation button, disabled until a statement is imported.
    QPushButton *calculateButton() const { return m_calculateButton; }

    /// The text a tab shows when the filter lets no row through.
    static QString NothingSelectedText();
    /// Shows (or hides) that text over the tab.
    void setNothingSelected(bool nothing);

protected:
    OrderListModel *orders() const { return m_orders; }
    /// Creates the calculation button; a click runs calculate().
    QPushButton *createCalculateButton(const QString &objectName, const QRect &geometry,
                                       const QString &text = tr("Расчет"));
    /// Shows `error` titled with the caption; true when there was one.
    bool showError(const std::optional<CellError> &error);
    /// The rows and money the filter chooses from the table as it stands. A CloseDate it can't
    /// read, or a filter that chooses nothing, shows one message; nothing then, and the tab is
    /// to stay as it was.
    std::optional<TabSelection> select();

private:
    OrderListModel *m_orders;
    QPushButton *m_calculateButton = nullptr;
    QLabel *m_nothingSelected = nullptr;
};
