// Trade readout helpers for the status bars.
#include "statement/tradereadout.h"

#include "statement/formatmoney.h"

QStringList TradeReadout(const StatementTable &table, int row)
{
    return table.rowTexts(row);
}

int LastRowWithTicket(const StatementTable &table, const QString &label)
{
    const QByteArray wanted = label.toUtf8();
    const std::string_view key(wanted.constData(), size_t(wanted.size()));
    // The scan runs backwards and stops at row 1, so the header row is never matched. The bytes
    // must be equal exactly, with no trimming or change of case.
    for (int row = table.rowCount() - 1; row >= 1; --row)
        if (table.cellUtf8(row, Column::Ticket) == key)
            return row;
    return -1;
}

int FirstRowWithTicket(const StatementTable &table, const QString &ticket)
{
    const QByteArray wanted = ticket.toUtf8();
    const std::string_view key(wanted.constData(), size_t(wanted.size()));
    for (int row = 1; row < table.rowCount(); ++row)
        if (table.cellUtf8(row, Column::Ticket) == key)
            return row;
    return -1;
}

SelectedTrade SelectTrade(const StatementTable &table, int row)
{
    // The cells are copied, so later edits to the table do not change the selected trade.
    return SelectedTrade{row, TradeReadout(table, row)};
}

QString TradePointText(const StatementTable &table, const QString &ticket, int row, double value,
                       QChar decimalSeparator)
{
    QString text = ticket;
    // The row number may be stale after an edit or a new import, so the date and time are added
    // only when that row still holds this ticket. A row of 0 or -1 skips the check entirely.
    if (row > 0 && row < table.rowCount() && table.cell(row, Column::Ticket) == ticket)
        text += QStringLiteral("   %1 %2")
                    .arg(table.cell(row, Column::CloseDate), table.cell(row, Column::CloseTime));
    return text + QStringLiteral("   ") + FormatMoney(value, decimalSeparator);
}
