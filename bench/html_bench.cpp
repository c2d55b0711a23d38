// veltrano-html-bench [TRADES [html|csv]]: imports the same generated trades as the terminal's
// HTML statement and as a semicolon file, taking turns, and reports the first, fastest and median
// times of each and their ratios, as the imports run and then on one processor; with a format
// named, imports only that one (for a profiler).
#include "benchtimes.h"
#include "formats/statementimport.h"
#include "statementgenerator.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QStringList>

#if defined(__linux__)
#include <sched.h>
#endif

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kRuns = 11;

// One import, added to the timing.
void timeImport(const QString &path, ImportResult *result, Times *times)
{
    TimeRun(times, [&] { *result = ImportStatement(path); });
}

// The two tables hold the same cells (the generator gives some pending orders a swap; the
// terminal lists none for them).
bool sameTables(const StatementTable &a, const StatementTable &b)
{
    if (a.rowCount() != b.rowCount())
        return false;
    for (int row = 1; row < a.rowCount(); ++row) {
        const bool pending = a.cellUtf8(row, Column::Type).size() > 4;
        for (int c = 0; c < StatementTable::kColumnCount; ++c) {
            if (a.cellUtf8(row, c) != b.cellUtf8(row, c) && !(pending && c == int(Column::Swap))) {
                std::fprintf(stderr, "row %d column %d: %s vs %s\n", row, c,
                             qPrintable(a.cell(row, c)), qPrintable(b.cell(row, c)));
                return false;
            }
        }
    }
    return true;
}

// Holds the process to the processor it runs on; false where that can't be done.
bool holdToOneCore()
{
#if defined(__linux__)
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(sched_getcpu(), &one);
    return sched_setaffinity(0, sizeof one, &one) == 0;
#else
    return false;
#endif
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    const long long trades = args.size() > 1 ? args[1].toLongLong() : 100000;
    const QString csv = QStringLiteral("bench-statement-%1.csv").arg(trades);
    const QString html = QStringLiteral("bench-statement-%1.htm").arg(trades);
    if (!QFileInfo::exists(csv) && !WriteStatement(csv, trades))
        return 1;
    if (!QFileInfo::exists(html) && !WriteHtmlStatement(html, trades))
        return 1;

    if (args.size() > 2) {
        ImportResult only;
        Times t;
        for (int run = 0; run < kRuns; ++run)
            timeImport(args[2] == QLatin1String("html") ? html : csv, &only, &t);
        std::printf("%.1f ms wall (median %.1f), %.1f ms cpu\n", t.fastest(), t.median(), t.cpuMs);
        return only.table ? 0 : 1;
    }
    // The two imports take turns, so that a slower spell of the machine weighs on both alike:
    // first as they run, the semicolon file on two threads from 4 MiB on; then with the process
    // held to one processor, where the two compare one thread against one.
    ImportResult fromCsv, fromHtml;
    bool same = true;
    for (const bool oneCore : {false, true}) {
        if (oneCore && !holdToOneCore())
            break;
        Times csvTime, htmlTime;
        for (int run = 0; run < kRuns; ++run) {
            timeImport(csv, &fromCsv, &csvTime);
            timeImport(html, &fromHtml, &htmlTime);
        }
        if (!fromCsv.table || !fromHtml.table) {
            std::fprintf(stderr, "import failed: %s%s\n", qPrintable(fromCsv.error),
                         qPrintable(fromHtml.error));
            return 1;
        }
        if (!oneCore)
            same = sameTables(*fromCsv.table, *fromHtml.table);
        auto mib = [](const QString &path) {
            return double(QFileInfo(path).size()) / (1024.0 * 1024.0);
        };
        std::printf("%s\n", oneCore ? "on one processor:" : "as the imports run:");
        std::printf("             file      first   fastest    median       cpu\n");
        std::printf("semicolon  %7.1f MiB %6.1f ms %6.1f ms %6.1f ms %6.1f ms\n", mib(csv),
                    csvTime.ms.front(), csvTime.fastest(), csvTime.median(), csvTime.cpuMs);
        std::printf("html       %7.1f MiB %6.1f ms %6.1f ms %6.1f ms %6.1f ms\n", mib(html),
                    htmlTime.ms.front(), htmlTime.fastest(), htmlTime.median(), htmlTime.cpuMs);
        std::printf(
            "ratio                %6.2f x  %6.2f x  %6.2f x  %6.2f x  (%d rows, tables %s)\n",
            htmlTime.ms.front() / csvTime.ms.front(), htmlTime.fastest() / csvTime.fastest(),
            htmlTime.median() / csvTime.median(), htmlTime.cpuMs / csvTime.cpuMs,
            fromHtml.table->rowCount() - 1, same ? "identical" : "DIFFER");
    }
    return same ? 0 : 1;
}
