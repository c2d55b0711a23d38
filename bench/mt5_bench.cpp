// veltrano-mt5-bench FILE...: reads each Trade History Report several times and reports the
// fastest and median times of its stages: unpacking (Excel), reading the report, building the
// statement table, and the Results figures.
#include "analysis/mt5results.h"
#include "formats/mt5report.h"
#include "formats/mt5trades.h"
#include "formats/xlsxsheets.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kRuns = 9;

struct Timing {
    std::vector<double> walls;
    double fastest() const { return *std::min_element(walls.begin(), walls.end()); }
    double median() const
    {
        std::vector<double> sorted = walls;
        std::sort(sorted.begin(), sorted.end());
        return sorted[sorted.size() / 2];
    }
};

template <typename Work> void timeIt(Timing *timing, Work &&work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    timing->walls.push_back(double(timer.nsecsElapsed()) / 1e6);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList files = QCoreApplication::arguments().mid(1);
    if (files.isEmpty()) {
        std::fprintf(stderr, "usage: veltrano-mt5-bench FILE...\n");
        return 2;
    }
    for (const QString &path : files) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "cannot open %s\n", qPrintable(path));
            return 1;
        }
        const QByteArray bytes = file.readAll();
        Timing unpack, report, table, results;
        int rows = 0;
        for (int run = 0; run < kRuns; ++run) {
            if (LooksLikeZip(bytes))
                timeIt(&unpack, [&] { ReadXlsxSheets(bytes); });
            Mt5ReportReading reading;
            timeIt(&report, [&] { reading = ReadMt5Report(bytes); });
            if (!reading.report) {
                std::fprintf(stderr, "%s: %s\n", qPrintable(path), qPrintable(reading.error));
                return 1;
            }
            Mt5Trades trades;
            timeIt(&table, [&] { trades = TradesOfMt5Report(*reading.report); });
            rows = trades.table.rowCount() - 1;
            timeIt(&results, [&] {
                CalculateMt5Results(trades.table, trades.openingDeals, QLatin1Char('.'));
            });
        }
        std::printf("%s (%lld bytes, %d rows): report %.1f ms (median %.1f)",
                    qPrintable(QFileInfo(path).fileName()), static_cast<long long>(bytes.size()),
                    rows, report.fastest(), report.median());
        if (!unpack.walls.empty())
            std::printf(" of which unpacking %.1f ms", unpack.fastest());
        std::printf(", table %.1f ms, results %.2f ms\n", table.fastest(), results.fastest());
    }
    return 0;
}
