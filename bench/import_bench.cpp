// veltrano-bench [TRADES] [FILE]: times the import (and the analyses) over a generated statement
// and reports rows per second and peak memory against the file size, its own and veltrano-report's.
#include "analysis/accountsummary.h"
#include "analysis/exitoutcomes.h"
#include "analysis/pairresults.h"
#include "analysis/riskresults.h"
#include "analysis/sessionstatistics.h"
#include "analysis/weekdayresults.h"
#include "benchtimes.h"
#include "formats/statementimport.h"
#include "report.h"
#include "statement/parsenumber.h"
#include "statementgenerator.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QStringList>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

namespace {

/// Runs `veltrano-report --json FILE > /dev/null` as a process of its own, as a user runs it;
/// returns its peak resident memory in MiB (negative when it failed) and its time in `ms`.
double reportPeakMiB(const QString &path, double *ms)
{
    const QByteArray file = path.toLocal8Bit();
    QElapsedTimer timer;
    timer.start();
    const pid_t pid = fork();
    if (pid == 0) {
        const int null = open("/dev/null", O_WRONLY);
        if (null >= 0)
            dup2(null, STDOUT_FILENO);
        execl(VELTRANO_REPORT, VELTRANO_REPORT, "--json", file.constData(), nullptr);
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (pid < 0 || wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0)
        return -1;
    *ms = double(timer.nsecsElapsed()) / 1e6;
    return double(usage.ru_maxrss) / 1024.0;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    const long long trades = args.size() > 1 ? args[1].toLongLong() : 1000000;
    const QString path =
        args.size() > 2 ? args[2] : QStringLiteral("bench-statement-%1.csv").arg(trades);
    if (!QFileInfo::exists(path)) {
        std::printf("generating %lld trades into %s\n", trades, qPrintable(path));
        if (!WriteStatement(path, trades))
            return 1;
    }
    const double fileMiB = double(QFileInfo(path).size()) / (1024.0 * 1024.0);
    // First, while this process is small: the report's own process.
    double reportMs = 0;
    const double reportPeak = reportPeakMiB(path, &reportMs);
    const double baseline = PeakMiB();

    ImportResult imported;
    const double importMs = timeMs([&] { imported = ImportStatement(path); });
    if (!imported.table) {
        std::fprintf(stderr, "import failed: %s\n", qPrintable(imported.error));
        return 1;
    }
    const StatementTable &table = *imported.table;
    const int rows = table.rowCount() - 1;
    std::printf("file          %10.1f MiB, %d trade rows\n", fileMiB, rows);
    std::printf("import        %10.1f ms   %12.0f rows/s\n", importMs, rows / (importMs / 1000.0));
    std::printf("table storage %10.1f MiB  (%.2f x file)\n",
                double(table.memoryBytes()) / (1024.0 * 1024.0),
                double(table.memoryBytes()) / (1024.0 * 1024.0) / fileMiB);

    const QChar dot = QLatin1Char('.');
    auto report = [&](const char *name, double ms, bool failed) {
        std::printf("%-13s %10.1f ms%s\n", name, ms, failed ? "   (error!)" : "");
    };
    {
        StatisticsResult r;
        const double ms =
            timeMs([&] { r = CalculateSessionStatistics(table, StatisticsSettings{}); });
        report("statistics", ms, bool(r.error));
    }
    {
        PairsResult r;
        const double ms = timeMs([&] { r = CalculatePairResults(table, dot); });
        report("pairs", ms, bool(r.error));
    }
    {
        WeekdaysResult r;
        const double ms = timeMs([&] { r = CalculateWeekdayResults(table, dot); });
        report("weekdays", ms, bool(r.error));
    }
    {
        RiskResult r;
        const double ms = timeMs([&] { r = CalculateRiskResults(table, RiskSettings{}); });
        report("risk", ms, bool(r.error));
    }
    {
        OutcomesResult r;
        const double ms = timeMs([&] { r = CalculateExitOutcomes(table, dot); });
        report("outcomes", ms, bool(r.error));
    }
    {
        AccountSummaryResult r; // with the balance curve, as the tab draws it
        const double ms = timeMs([&] { r = CalculateAccountSummary(table, SummarySettings{}); });
        report("summary", ms, bool(r.error));
    }
    {
        // The whole JSON report as veltrano-report writes it (all five analyses, to /dev/null).
        FILE *null = std::fopen("/dev/null", "w");
        ReportOptions options;
        options.json = true;
        bool ok = true;
        const double ms = timeMs([&] { ok = WriteReport(null, path, table, options); });
        std::fclose(null);
        report("json report", ms, !ok);
    }
    std::printf("peak RSS      %10.1f MiB  (%.2f x file; %.1f MiB before the import)\n", PeakMiB(),
                PeakMiB() / fileMiB, baseline);
    if (reportPeak < 0) {
        std::fprintf(stderr, "%s --json failed\n", VELTRANO_REPORT);
        return 1;
    }
    std::printf("veltrano-report --json: %.1f ms, peak RSS %.1f MiB  (%.2f x file)\n", reportMs,
                reportPeak, reportPeak / fileMiB);
    return 0;
}
