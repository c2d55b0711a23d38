// The seven real Trade History Reports under tests/data/mt5 and what an independent parser read.
#pragma once

#include "expectedfiles.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <QStringList>

inline QStringList Mt5ReportFiles()
{
    return {QStringLiteral("report-01.html"), QStringLiteral("report-02.html"),
            QStringLiteral("report-03.xlsx"), QStringLiteral("report-04.xlsx"),
            QStringLiteral("report-05.xlsx"), QStringLiteral("report-06.xlsx"),
            QStringLiteral("report-07.xlsx")};
}

inline QByteArray Mt5ReportBytes(const QString &file)
{
    QFile f(QStringLiteral(TEST_DATA_DIR "/mt5/") + file);
    if (!f.open(QIODevice::ReadOnly))
        qFatal("missing test report");
    return f.readAll();
}

/// The "files" object of expected.json: per file the account line, counts, printed summary
/// lines and Results figures (print order), positions [ticket, volume, profit] and trades
/// [close time, result].
inline QJsonObject Mt5ReportsExpected()
{
    return ExpectedFiles(QStringLiteral(TEST_DATA_DIR "/mt5/expected.json"));
}

/// The text of an HTML report (UTF-16LE with a byte-order mark) as UTF-8, for editing in tests.
inline QByteArray Mt5HtmlAsUtf8(const QByteArray &utf16)
{
    const QByteArray body = utf16.mid(2);
    return QString::fromUtf16(reinterpret_cast<const char16_t *>(body.constData()), body.size() / 2)
        .toUtf8();
}
