// Reading whole numbers from tab fields.
#include "statement/cellreader.h"

#include <QCoreApplication>

int ReadIntegerField(const QString &text, const QString &fieldCaption)
{
    // ParseInteger rejects anything outside int, so the cast keeps the value. Row -1 makes the
    // error name the field instead of a cell.
    if (const auto value = ParseInteger(text))
        return int(*value);
    throw CellErrorException(CellError{
        -1, fieldCaption, text, QCoreApplication::translate("CellReader", "не целое число")});
}
