// The calculation button and error message every analysis tab shares.
#include "tabs/analysistab.h"

#include "analysis/filteredaccount.h"
#include "messages.h"
#include "orderlistmodel.h"

#include <QLabel>
#include <QPushButton>

AnalysisTab::AnalysisTab(OrderListModel *orders, QWidget *parent)
    : QWidget(parent), m_orders(orders)
{
}

QPushButton *AnalysisTab::createCalculateButton(const QString &objectName, const QRect &geometry,
                                                const QString &text)
{
    // The button starts disabled; the lambda calls the virtual calculate(), so a click runs the
    // derived tab's computation, and the pointer is kept for calculateButton().
    m_calculateButton = new QPushButton(text, this);
    m_calculateButton->setObjectName(objectName);
    m_calculateButton->setGeometry(geometry);
    m_calculateButton->setEnabled(false);
    connect(m_calculateButton, &QPushButton::clicked, this, [this] { calculate(); });
    return m_calculateButton;
}

QString AnalysisTab::NothingSelectedText()
{
    return tr("Фильтр не отобрал ни одной сделки: измените период, пары или направление");
}

void AnalysisTab::setNothingSelected(bool nothing)
{
    // The label is made only when first asked to show; a request to hide before that does nothing.
    if (!m_nothingSelected) {
        if (!nothing)
            return;
        m_nothingSelected = new QLabel(NothingSelectedText(), this);
        m_nothingSelected->setObjectName(QStringLiteral("nothingSelected"));
        m_nothingSelected->setAlignment(Qt::AlignCenter);
        m_nothingSelected->setStyleSheet(QStringLiteral(
            "QLabel { background: #fff6cc; border: 1px solid #d8c06a; padding: 6px; }"));
        // Sizing the label to its text gives width() the value the centring below needs.
        m_nothingSelected->adjustSize();
    }
    // Over the middle of the tab's upper half, where every tab has its charts or grids.
    m_nothingSelected->move((width() - m_nothingSelected->width()) / 2, height() / 4);
    // The position is recomputed on every call, so the label follows the tab's current size; raise
    // keeps it above widgets created after it.
    m_nothingSelected->setVisible(nothing);
    if (nothing)
        m_nothingSelected->raise();
}

std::optional<TabSelection> AnalysisTab::select()
{
    const StatementTable &table = m_orders->table();
    // A selection error (such as an unreadable CloseDate) has already been shown by showError, and
    // the tab stays as it was.
    RowFilterResult chosen = m_orders->selectRows();
    if (showError(chosen.error))
        return std::nullopt;
    // An empty selection is an error only when a filter is set; without a filter the computation
    // goes on even with no rows.
    if (!m_orders->filter().isEmpty() && chosen.rows.count(table) == 0) {
        ShowError(this, caption(), NothingSelectedText());
        return std::nullopt;
    }
    // The money rows and opening deals are narrowed by the same filter and rows, so a press
    // computes over one consistent subset.
    FilteredAccount account =
        FilterAccount(table, m_orders->filter(), chosen.rows, m_orders->account(), m_orders->mt5(),
                      m_orders->decimalSeparator());
    if (showError(account.error))
        return std::nullopt;
    return TabSelection{std::move(chosen.rows), std::move(account.account), std::move(account.mt5)};
}

bool AnalysisTab::showError(const std::optional<CellError> &error)
{
    return ShowCalculationError(this, caption(), error);
}
