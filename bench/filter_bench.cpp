// veltrano-filter-bench FILE [RUNS]: times a filter change followed by a tab's "Расчет" against
// the same "Расчет" without a filter, in turns, and prints the fastest and median times and the
// ratio. The filter's work is what the window does: choosing the rows from the keys it keeps
// beside the table (FilterKeys, read at the import), the account at the period's start
// (FilterAccount), then the analysis over the chosen rows. SelectRows, which reads the cells
// themselves (the report's way), is timed beside it.
#include "analysis/filteredaccount.h"
#include "analysis/pairresults.h"
#include "analysis/sessionstatistics.h"
#include "benchstatementfile.h"
#include "benchtimes.h"
#include "formats/statementimport.h"
#include "statement/filterkeys.h"
#include "statement/rowfilter.h"
#include "statement/symbollist.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// The earliest and latest CloseDate of the table, read as the filter reads them.
std::pair<QDate, QDate> closeDateRange(const StatementTable &table)
{
    QDate first, last;
    for (int r = 1; r < table.rowCount(); ++r) {
        const std::string_view text = table.cellUtf8(r, Column::CloseDate);
        const std::optional<QDate> day =
            ParseFilterDate(QString::fromUtf8(text.data(), qsizetype(text.size())));
        if (!day)
            continue;
        if (!first.isValid() || *day < first)
            first = *day;
        if (!last.isValid() || *day > last)
            last = *day;
    }
    return {first, last};
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    int runs = 0;
    const std::optional<ImportResult> read =
        ImportBenchStatement(args, "veltrano-filter-bench", &runs);
    if (!read)
        return args.size() < 2 ? 2 : 1;
    const ImportResult &imported = *read;
    const StatementTable &table = *imported.table;
    const QChar dot = QLatin1Char('.');

    // The filters: one that lets every row through but still reads every row's date, one that
    // leaves out only the first day (the most work for the filter: the list of nearly every row,
    // nothing saved for the analysis), and the trader's usual questions.
    const auto [first, last] = closeDateRange(table);
    RowFilter everyRow;
    everyRow.from = first;
    everyRow.to = last;
    RowFilter allButFirstDay;
    allButFirstDay.from = first.addDays(1);
    allButFirstDay.to = last;
    RowFilter lastYear;
    lastYear.from = QDate(last.year(), 1, 1);
    lastYear.to = last;
    RowFilter onePair;
    onePair.symbols = QStringList{SymbolList::BuildSymbolList(table).at(0)};
    RowFilter sells;
    sells.side = TradeSide::Sell;
    const std::pair<const char *, RowFilter> filters[] = {
        {"period over every row", everyRow},
        {"all but the first day", allButFirstDay},
        {"the last year", lastYear},
        {"one pair", onePair},
        {"sells", sells},
    };

    using Calculation = std::function<bool(const RowSelection &)>;
    const std::pair<const char *, Calculation> tabs[] = {
        {"Статистика",
         [&](const RowSelection &rows) {
             return !CalculateSessionStatistics(table, StatisticsSettings{}, rows).error;
         }},
        {"По валютным парам",
         [&](const RowSelection &rows) { return !CalculatePairResults(table, dot, rows).error; }},
    };

    FilterKeys keys;
    const double keysMs = timeMs([&] { keys = FilterKeys(table); });
    std::printf("%d rows, %d runs each, in turns; ratio = with the filter / without\n",
                table.rowCount() - 1, runs);
    std::printf("reading the filter keys once (at the import): %.1f ms\n", keysMs);
    bool failed = false;
    for (const auto &[tabName, calculate] : tabs) {
        for (const auto &[filterName, filter] : filters) {
            Times plain, filtered;
            int selected = 0;
            for (int run = 0; run < runs; ++run) {
                plain.ms.push_back(timeMs([&] { failed = !calculate(RowSelection()) || failed; }));
                filtered.ms.push_back(timeMs([&] {
                    const RowFilterResult rows = keys.select(table, filter);
                    const FilteredAccount account = FilterAccount(
                        table, filter, rows.rows, imported.account, imported.mt5, dot);
                    failed = rows.error || account.error || !calculate(rows.rows) || failed;
                    selected = rows.rows.count(table);
                }));
            }
            std::printf("%-18s %-22s %8d rows  without %7.1f ms  with %7.1f ms  "
                        "ratio fastest %.2f median %.2f\n",
                        tabName, filterName, selected, plain.fastest(), filtered.fastest(),
                        filtered.fastest() / plain.fastest(), filtered.median() / plain.median());
        }
    }
    for (const auto &[filterName, filter] : filters) {
        Times cells;
        for (int run = 0; run < runs; ++run)
            cells.ms.push_back(timeMs([&] { failed = SelectRows(table, filter).error || failed; }));
        std::printf("SelectRows from the cells, %-22s fastest %7.1f ms  median %7.1f ms\n",
                    filterName, cells.fastest(), cells.median());
    }
    if (failed)
        std::fprintf(stderr, "a calculation reported an error\n");
    return failed ? 1 : 0;
}
