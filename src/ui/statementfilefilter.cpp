// The open dialog's filter, built from the list of statement kinds.
#include "statementfilefilter.h"

#include <QCoreApplication>
#include <QStringList>

QString StatementFileFilter()
{
    QStringList all, entries;
    // Each kind adds "caption (patterns)", e.g. "Отчёт терминала (HTML) (*.htm *.html)", and its
    // patterns to the combined list.
    for (const StatementFileKind &kind : kStatementFileKinds) {
        const QString patterns = QString::fromLatin1(kind.patterns);
        all.append(patterns);
        entries.append(QStringLiteral("%1 (%2)").arg(
            QCoreApplication::translate("StatementFileFilter", kind.caption), patterns));
    }
    // Put first, this entry lists every kind's patterns separated by spaces and is the dialog's
    // default.
    entries.prepend(QCoreApplication::translate("StatementFileFilter", "Все выписки (%1)")
                        .arg(all.join(QLatin1Char(' '))));
    entries.append(QCoreApplication::translate("StatementFileFilter", "Все файлы (*)"));
    return entries.join(QStringLiteral(";;"));
}
