// The name filter of the statement open dialog: every kind of statement the import reads.
#pragma once

#include <QString>

/// One kind of statement file: how the dialog names it and the patterns of its file names.
struct StatementFileKind {
    const char *caption; // UTF-8
    const char *patterns;
};

/// The kinds the import reads, in the dialog's order; a new format is one more line here.
inline constexpr StatementFileKind kStatementFileKinds[] = {
    {QT_TRANSLATE_NOOP("StatementFileFilter", "Выписка с разделителем ;"), "*.csv"},
    {QT_TRANSLATE_NOOP("StatementFileFilter", "Отчёт терминала (HTML)"), "*.htm *.html"},
    {QT_TRANSLATE_NOOP("StatementFileFilter", "Отчёт MetaTrader 5 (Excel)"), "*.xlsx"},
};

/// The open dialog's filter: all statements first (the default), then each kind, then all files;
/// entries separated by ";;".
QString StatementFileFilter();
