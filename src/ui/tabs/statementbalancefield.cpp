// Switching an initial-balance edit between typed text and a statement's own balance.
#include "tabs/statementbalancefield.h"

#include "statement/formatmoney.h"

#include <QLineEdit>

void StatementBalanceField::setStatementBalance(std::optional<double> balance,
                                                QChar decimalSeparator)
{
    // The edit counts as showing the statement only while its text is exactly the formatted
    // balance; any typed change ends that, and the typed text then rules.
    const bool showingStatement = m_balance && m_edit->text() == m_shown;
    if (!balance) {
        // The earlier text comes back only if the edit still shows the old balance, so anything
        // typed since then is kept.
        if (showingStatement)
            m_edit->setText(m_typedText);
        m_balance.reset();
        m_shown.clear();
        return;
    }
    // Saving only when the statement isn't shown keeps the user's own text across two imports in a
    // row, rather than saving the first balance as if typed.
    if (!showingStatement)
        m_typedText = m_edit->text();
    m_balance = balance;
    m_shown = FormatMoney(*balance, decimalSeparator);
    m_edit->setText(m_shown);
}

QString StatementBalanceField::text() const
{
    return m_edit->text();
}

std::optional<double> StatementBalanceField::statementBalance() const
{
    if (m_balance && m_edit->text() == m_shown)
        return m_balance;
    return std::nullopt;
}
