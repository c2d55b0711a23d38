// Formatting of conversion errors for message boxes and the report.
#include "statement/cellerror.h"

#include <QCoreApplication>

QString QuotedCellText(const QString &text)
{
    constexpr qsizetype kShown = 40;
    if (text.size() <= kShown)
        return text;
    qsizetype cut = kShown;
    if (text.at(cut - 1).isHighSurrogate()) // never split a character in two
        --cut;
    return text.left(cut) + QChar(0x2026);
}

QString CellError::describe() const
{
    QString where;
    if (row >= 0)
        where =
            QCoreApplication::translate("CellError", "Строка %1, столбец %2").arg(row).arg(column);
    else
        where = QCoreApplication::translate("CellError", "Поле «%1»").arg(column);
    return QCoreApplication::translate("CellError", "%1: «%2» — %3")
        .arg(where, QuotedCellText(text), message);
}
