// veltrano-mt5-bench [POSITIONS [csv|mt5-html|mt5-xlsx]]: imports the same generated trades as
// the newer terminal's Trade History Report in HTML and in Excel form and as a semicolon file,
// taking turns, and reports the first, fastest and median times of each, their ratios to the
// semicolon file, and what bounds each report's reading (unpacking alone, the XML reader alone,
// decoding and the HTML rows alone); with a format named, imports only that one (for a profiler)
// and reports the process's peak memory. veltrano-mt5-bench --stages FILE... times the stages of
// reading given reports instead: the report, its table, its Results figures.
#include "analysis/mt5results.h"
#include "benchtimes.h"
#include "formats/htmltablereader.h"
#include "formats/mt5report.h"
#include "formats/mt5trades.h"
#include "formats/statementimport.h"
#include "formats/textencoding.h"
#include "statementgenerator.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QXmlStreamReader>

#include <quazip.h>
#include <quazipfile.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

// The rows of a table as texts, in ticket and close order: the report lists its trades in the
// order of their close, the semicolon file in the order of their open. A pending order's swap
// is left out: the terminal lists none for it.
std::vector<std::string> sortedRows(const StatementTable &table)
{
    std::vector<std::string> rows;
    for (int row = 1; row < table.rowCount(); ++row) {
        const bool pending = table.cellUtf8(row, Column::Type).size() > 4;
        std::string text;
        for (int c = 0; c < StatementTable::kColumnCount; ++c) {
            if (!(pending && c == int(Column::Swap)))
                text += table.cellUtf8(row, c);
            text += ';';
        }
        rows.push_back(std::move(text));
    }
    std::sort(rows.begin(), rows.end());
    return rows;
}

// Unpacks every part of an archive, reading nothing: the least an Excel report takes.
void unpackOnly(const QString &path)
{
    QuaZip zip(path);
    zip.open(QuaZip::mdUnzip);
    static char buffer[1 << 16];
    for (bool more = zip.goToFirstFile(); more; more = zip.goToNextFile()) {
        QuaZipFile part(&zip);
        part.open(QIODevice::ReadOnly);
        while (part.read(buffer, sizeof buffer) > 0) {
        }
    }
}

// Unpacks the archive's sheet and walks its XML tokens, taking nothing from them.
qint64 sheetTokensOnly(const QString &path)
{
    QuaZip zip(path);
    zip.open(QuaZip::mdUnzip);
    zip.setCurrentFile(QStringLiteral("xl/worksheets/sheet1.xml"));
    QuaZipFile part(&zip);
    part.open(QIODevice::ReadOnly);
    QXmlStreamReader xml(&part);
    qint64 tokens = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        ++tokens;
    }
    return tokens;
}

qint64 sheetBytes(const QString &path)
{
    QuaZip zip(path);
    zip.open(QuaZip::mdUnzip);
    zip.setCurrentFile(QStringLiteral("xl/worksheets/sheet1.xml"));
    QuaZipFileInfo64 info;
    zip.getCurrentFileInfo(&info);
    return qint64(info.uncompressedSize);
}

// Reads an HTML report's file and decodes it to UTF-8, nothing else.
void decodeOnly(const QString &path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    const ByteSource utf8 = Utf8FromUtf16Source(DeviceByteSource(file), false);
    std::vector<char> buffer(1 << 18);
    while (utf8(buffer.data(), buffer.size()) > 0) {
    }
}

// Reads and decodes an HTML report and walks its rows and cells, taking nothing from them.
qint64 htmlRowsOnly(const QString &path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    HtmlTableReader reader(Utf8FromUtf16Source(DeviceByteSource(file), false), HtmlReading());
    qint64 cells = 0;
    while (reader.nextRow())
        cells += reader.cellCount();
    return cells;
}

int stages(const QStringList &files)
{
    constexpr int kRuns = 9;
    for (const QString &path : files) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "cannot open %s\n", qPrintable(path));
            return 1;
        }
        const QByteArray bytes = file.readAll();
        Times report, table, results;
        int rows = 0;
        for (int run = 0; run < kRuns; ++run) {
            Mt5ReportReading reading;
            TimeRun(&report, [&] { reading = ReadMt5Report(bytes); });
            if (!reading.report) {
                std::fprintf(stderr, "%s: %s\n", qPrintable(path), qPrintable(reading.error));
                return 1;
            }
            Mt5Trades trades;
            TimeRun(&table, [&] { trades = TradesOfMt5Report(*reading.report); });
            rows = trades.table.rowCount() - 1;
            TimeRun(&results, [&] {
                CalculateMt5Results(trades.table, trades.openingDeals, QLatin1Char('.'));
            });
        }
        std::printf("%s (%lld bytes, %d rows): report %.1f ms (median %.1f), table %.1f ms, "
                    "results %.2f ms\n",
                    qPrintable(QFileInfo(path).fileName()), static_cast<long long>(bytes.size()),
                    rows, report.fastest(), report.median(), table.fastest(), results.fastest());
    }
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() > 1 && args[1] == QLatin1String("--stages"))
        return stages(args.mid(2));
    const long long positions = args.size() > 1 ? args[1].toLongLong() : 100000;
    const std::array<QString, 3> names{QStringLiteral("csv"), QStringLiteral("mt5-html"),
                                       QStringLiteral("mt5-xlsx")};
    const std::array<QString, 3> paths{QStringLiteral("bench-statement-%1.csv").arg(positions),
                                       QStringLiteral("bench-report-%1.html").arg(positions),
                                       QStringLiteral("bench-report-%1.xlsx").arg(positions)};
    const std::array<std::function<bool(const QString &, long long)>, 3> writers{
        [](const QString &p, long long n) { return WriteStatement(p, n); },
        [](const QString &p, long long n) { return WriteMt5HtmlReport(p, n); },
        [](const QString &p, long long n) { return WriteMt5XlsxReport(p, n); }};
    for (size_t i = 0; i < paths.size(); ++i)
        if (!QFileInfo::exists(paths[i]) && !writers[i](paths[i], positions)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(paths[i]));
            return 1;
        }
    const int runs = positions > 20000 ? 5 : 11;

    if (args.size() > 2) {
        const auto it = std::find(names.begin(), names.end(), args[2]);
        if (it == names.end()) {
            std::fprintf(stderr, "unknown format %s\n", qPrintable(args[2]));
            return 2;
        }
        ImportResult only;
        Times t;
        for (int run = 0; run < runs; ++run)
            TimeRun(&t, [&] { only = ImportStatement(paths[size_t(it - names.begin())]); });
        std::printf("%.1f ms wall (median %.1f), %.1f ms cpu, peak memory %.0f MiB\n", t.fastest(),
                    t.median(), t.cpuMs, PeakMiB());
        return only.table ? 0 : 1;
    }

    // The imports take turns, so that a slower spell of the machine weighs on each alike.
    std::array<ImportResult, 3> results;
    std::array<Times, 3> timings;
    for (int run = 0; run < runs; ++run)
        for (size_t i = 0; i < paths.size(); ++i) {
            results[i] = ImportResult();
            TimeRun(&timings[i], [&] { results[i] = ImportStatement(paths[i]); });
        }
    for (const ImportResult &r : results)
        if (!r.table) {
            std::fprintf(stderr, "import failed: %s\n", qPrintable(r.error));
            return 1;
        }
    const std::vector<std::string> csvRows = sortedRows(*results[0].table);
    const bool sameHtml = sortedRows(*results[1].table) == csvRows;
    const bool sameXlsx = sortedRows(*results[2].table) == csvRows;

    // What bounds each reading.
    Times unpack, tokens, decode, htmlRows;
    for (int run = 0; run < 3; ++run) {
        TimeRun(&unpack, [&] { unpackOnly(paths[2]); });
        TimeRun(&tokens, [&] { sheetTokensOnly(paths[2]); });
        TimeRun(&decode, [&] { decodeOnly(paths[1]); });
        TimeRun(&htmlRows, [&] { htmlRowsOnly(paths[1]); });
    }

    auto mib = [](qint64 bytes) { return double(bytes) / (1024.0 * 1024.0); };
    std::printf("%lld positions, %d rows\n", positions, results[0].table->rowCount() - 1);
    std::printf("              file       first    fastest     median        cpu   fastest/csv  "
                "median/csv\n");
    for (size_t i = 0; i < paths.size(); ++i) {
        const Times &t = timings[i];
        std::printf("%-9s %8.1f MiB %8.1f ms %8.1f ms %8.1f ms %8.1f ms %10.2f x %10.2f x\n",
                    qPrintable(names[i]), mib(QFileInfo(paths[i]).size()), t.ms.front(),
                    t.fastest(), t.median(), t.cpuMs, t.fastest() / timings[0].fastest(),
                    t.median() / timings[0].median());
    }
    std::printf("tables: HTML %s, Excel %s the semicolon file's\n",
                sameHtml ? "the same rows as" : "DIFFER from",
                sameXlsx ? "the same rows as" : "DIFFER from");
    std::printf("bounds (fastest of 3):\n");
    std::printf("  Excel: unpacking every part alone %.1f ms; the sheet (%.1f MiB of XML) "
                "unpacked and walked by QXmlStreamReader, nothing taken, %.1f ms\n",
                unpack.fastest(), mib(sheetBytes(paths[2])), tokens.fastest());
    std::printf("  HTML: reading and decoding UTF-16 to UTF-8 alone %.1f ms; with its rows and "
                "cells walked, nothing taken, %.1f ms\n",
                decode.fastest(), htmlRows.fastest());
    return sameHtml && sameXlsx ? 0 : 1;
}
