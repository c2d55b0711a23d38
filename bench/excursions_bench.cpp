// veltrano-excursions-bench [FOLDER] [--keep]: 100,000 trades on 10 symbols measured over
// ten-year M1 histories (version 401), written into FOLDER first; reports the time of
// CalculateExcursions end to end (finding and reading the files, measuring, the grid).
#include "analysis/excursions.h"
#include "historygenerator.h"
#include "quotes/bardatetime.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <random>
#include <vector>

namespace {

constexpr int kSymbols = 10;
constexpr int kTrades = 100000;

// Seconds at midnight of the given day, from the day count that DaysFromCivil returns.
std::int64_t utc(int year, int month, int day)
{
    return DaysFromCivil(year, month, day) * 86400;
}

QString dateText(std::int64_t time)
{
    // FloorDiv rounds toward negative infinity, so a negative time still lands on its own day. The
    // date prints zero-padded as yyyy.MM.dd.
    const CivilDate d = CivilFromDays(FloorDiv(time, 86400));
    return QStringLiteral("%1.%2.%3")
        .arg(d.year, 4, 10, QLatin1Char('0'))
        .arg(d.month, 2, 10, QLatin1Char('0'))
        .arg(d.day, 2, 10, QLatin1Char('0'));
}

QString timeText(std::int64_t time)
{
    // Seconds since midnight, always 0..86399 because the division is floored; 3725 prints as
    // 01:02:05.
    const std::int64_t s = time - FloorDiv(time, 86400) * 86400;
    return QStringLiteral("%1:%2:%3")
        .arg(s / 3600, 2, 10, QLatin1Char('0'))
        .arg(s / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(s % 60, 2, 10, QLatin1Char('0'));
}

// Trades spread over the ten years: most last minutes to a day, one in fifty a few weeks.
StatementTable makeTrades(std::int64_t first, std::int64_t end)
{
    // A fixed seed makes every run build the same trades, so timings compare across runs.
    std::mt19937_64 random(20261212);
    // Opens stop 40 days before end, leaving room for the long trades.
    std::uniform_int_distribution<std::int64_t> openAt(first, end - 40 * 86400);
    // The rate is 1/6, so lengths average 6 hours.
    std::exponential_distribution<double> hours(1.0 / 6);
    std::uniform_int_distribution<int> symbol(0, kSymbols - 1), coin(0, 49);
    std::uniform_real_distribution<double> price(1.25, 1.35);
    std::vector<QStringList> rows{
        QStringLiteral("Ticket;Open Date;Open Time;Type;Size;Item;Price;S / L;T / P;Close Date;"
                       "Close Time;Price;Swap;Profit")
            .split(QLatin1Char(';'))};
    rows.reserve(kTrades + 1);
    for (int i = 0; i < kTrades; ++i) {
        // Rounded down to a whole minute so the open falls on an M1 bar's start.
        std::int64_t open = openAt(random) / 60 * 60;
        // Trades open on weekdays, when the histories have bars.
        const std::int64_t weekday = (FloorDiv(open, 86400) + 4) % 7; // 0 = Sunday
        // A Saturday open moves forward 2 days and a Sunday open 1 day, both landing on Monday at
        // the same time of day.
        open += weekday == 6 ? 2 * 86400 : weekday == 0 ? 86400 : 0;
        // When coin gives 0 (1 in 50), the 6-hour mean is scaled by 24 × 21 / 6 to 504 hours, 21
        // days on average.
        const double length = coin(random) == 0 ? 24 * 21 * hours(random) / 6 : hours(random);
        // The added 60 s puts each close at least a minute after its open.
        const std::int64_t close = open + 60 + std::int64_t(length * 3600);
        // Fields follow the header's 14 columns. Tickets count up from 10000000, sides alternate
        // starting with BUY, and open and close prices are separate draws.
        rows.push_back({QString::number(10000000 + i), dateText(open), timeText(open),
                        i % 2 ? QStringLiteral("SELL") : QStringLiteral("BUY"),
                        QStringLiteral("0.10"), QStringLiteral("SYM%1").arg(symbol(random)),
                        QString::number(price(random), 'f', 5), QStringLiteral("0"),
                        QStringLiteral("0"), dateText(close), timeText(close),
                        QString::number(price(random), 'f', 5), QStringLiteral("0.00"),
                        QStringLiteral("1.00")});
    }
    return StatementTable::fromRows(rows);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QStringList args = QCoreApplication::arguments();
    // removeAll drops --keep wherever it stands, so the folder is always the first argument left.
    const bool keep = args.removeAll(QStringLiteral("--keep")) > 0;
    const QDir folder(args.size() > 1 ? args[1] : QStringLiteral("bench-excursions"));
    const std::int64_t first = utc(2015, 1, 1), end = utc(2025, 1, 1);
    QStringList files;
    for (int s = 0; s < kSymbols; ++s)
        files.append(folder.filePath(QStringLiteral("SYM%1").arg(s) + QStringLiteral("1.hst")));
    // If any file is missing, every history is written again. The seed s + 1 keeps each symbol's
    // history the same from one generation to the next.
    if (!std::all_of(files.begin(), files.end(),
                     [](const QString &f) { return QFileInfo::exists(f); })) {
        std::printf("generating %d ten-year M1 histories into %s\n", kSymbols,
                    qPrintable(folder.path()));
        QElapsedTimer timer;
        timer.start();
        if (!QDir().mkpath(folder.path()))
            return 1;
        for (int s = 0; s < kSymbols; ++s)
            if (!WriteMinuteHistory(files[s], first, end, std::uint64_t(s) + 1)) {
                std::fprintf(stderr, "cannot write %s\n", qPrintable(files[s]));
                return 1;
            }
        std::printf("  written in %.1f s\n", double(timer.elapsed()) / 1e3);
    }
    double mib = 0;
    for (const QString &f : files)
        mib += double(QFileInfo(f).size()) / (1024.0 * 1024.0);
    std::printf("%d files, %.0f MiB in all (%.0f MiB each)\n", kSymbols, mib, mib / kSymbols);

    // The table is built once, and each of the three runs measures it afresh.
    const StatementTable table = makeTrades(first, end);
    ExcursionsSettings settings;
    settings.historyFolder = folder.path();
    std::printf("%d trades on %d symbols\n", kTrades, kSymbols);
    for (int run = 1; run <= 3; ++run) {
        QElapsedTimer timer;
        timer.start();
        const ExcursionsResult result = CalculateExcursions(table, settings);
        const double seconds = double(timer.nsecsElapsed()) / 1e9;
        if (result.error) {
            std::fprintf(stderr, "failed: %s\n", qPrintable(result.error->describe()));
            return 1;
        }
        // Trades not in result.trades are counted as without bars. The 3 s bound is only printed
        // for comparison, never checked.
        std::printf("  run %d: %.3f s, %zu trades measured, %zu without bars (bound 3 s)\n", run,
                    seconds, result.trades.size(), size_t(kTrades) - result.trades.size());
    }
    // Without --keep the histories are deleted; rmdir removes the folder only when nothing else is
    // left in it.
    if (!keep) {
        for (const QString &f : files)
            QFile::remove(f);
        QDir().rmdir(folder.path());
    }
    return 0;
}
