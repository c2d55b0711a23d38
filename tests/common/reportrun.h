// Runs veltrano-report for a test: its exit status and what it wrote.
#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

/// What one run of the report gave; exitCode is -1 when it crashed or did not finish.
struct ReportRun {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

/// Runs the built veltrano-report with `args`, in `folder` when one is given.
inline ReportRun RunReport(const QStringList &args, const QString &folder = QString())
{
    QProcess process;
    if (!folder.isEmpty())
        process.setWorkingDirectory(folder);
    process.start(QStringLiteral(VELTRANO_REPORT), args);
    if (!process.waitForFinished(120000))
        return {};
    const int exitCode = process.exitStatus() == QProcess::CrashExit ? -1 : process.exitCode();
    return {exitCode, process.readAllStandardOutput(), process.readAllStandardError()};
}
