// What several fuzz targets do alike: a scratch folder for history files, a trade's cells to
// draw over them, and an imported statement taken through the summary and the terminal's
// Results.
#pragma once

#include "analysis/accountsummary.h"
#include "analysis/mt5results.h"
#include "formats/statementimport.h"
#include "statement/largearray.h"

#include <QDateTime>
#include <QStringList>
#include <QTemporaryDir>

#include <cstddef>

/// A folder of the run's own, for the history files a target writes.
inline QString FuzzFolder()
{
    static QTemporaryDir dir;
    return dir.path();
}

/// The cells of a EURUSD trade from `open` to `close` (seconds since 1970, UTC).
inline QStringList FuzzTradeCells(qint64 open, qint64 close, bool buy)
{
    const QDateTime openTime = QDateTime::fromSecsSinceEpoch(open, Qt::UTC);
    const QDateTime closeTime = QDateTime::fromSecsSinceEpoch(close, Qt::UTC);
    return {QStringLiteral("1"),
            openTime.toString(QStringLiteral("yyyy.MM.dd")),
            openTime.toString(QStringLiteral("hh:mm:ss")),
            buy ? QStringLiteral("BUY") : QStringLiteral("SELL"),
            QStringLiteral("1.00"),
            QStringLiteral("EURUSD"),
            QStringLiteral("1.2000"),
            QStringLiteral("1.1900"),
            QStringLiteral("1.2100"),
            closeTime.toString(QStringLiteral("yyyy.MM.dd")),
            closeTime.toString(QStringLiteral("hh:mm:ss")),
            QStringLiteral("1.2050"),
            QStringLiteral("0.00"),
            QStringLiteral("50.00")};
}

/// Imports `size` bytes as a statement file's content.
inline ImportResult ImportFuzzBytes(const char *data, size_t size)
{
    LargeArray<char> copy;
    copy.append(data, size);
    return ImportStatementBytes(std::move(copy));
}

/// The summary over an imported statement, with its own balance and money rows, and for a
/// Trade History Report its Results.
inline void SummariseImport(const ImportResult &imported, QChar decimalSeparator)
{
    if (!imported.table)
        return;
    SummarySettings settings;
    if (imported.account) {
        settings.startingBalance = imported.account->startingBalance;
        settings.operations = imported.account->operations;
    }
    settings.mt5 = imported.mt5;
    CalculateAccountSummary(*imported.table, settings);
    if (imported.mt5)
        CalculateMt5Results(*imported.table, *imported.mt5, decimalSeparator);
}
