// Exit outcomes and result groups in one pass over the rows.
#include "analysis/exitoutcomes.h"

#include "statement/cellreader.h"
#include "statement/symbollist.h"

#include <QCoreApplication>

#include <array>
#include <cmath>

// The stop-loss text sets the band only when it holds a '.' or ',' decimal mark; otherwise the
// open price's text is used. Either way the band is three times PointSize of the chosen text.
double BreakevenBand(std::string_view stopLoss, std::string_view openPrice)
{
    const bool hasMark = stopLoss.find_first_of(".,") != std::string_view::npos;
    return 3 * PointSize(hasMark ? stopLoss : openPrice);
}

// Each test uses >= 0 for profit, so a result of exactly 0 counts as a profit. Group 0 is returned
// only when no test holds, as for a NaN input, whose comparisons are all false.
int ResultGroup(double earlier, double later)
{
    if (earlier >= 0 && later >= 0)
        return 1;
    if (earlier < 0 && later >= 0)
        return 2;
    if (earlier < 0 && later < 0)
        return 3;
    if (earlier >= 0 && later < 0)
        return 4;
    return 0;
}

// The order of the tests decides overlaps. A losing close at the stop is StopLoss before the
// target is checked. A profitable close at the stop within the band falls through to TakeProfit or
// Breakeven. A loss closed at the target is TakeProfit. Example: p = 5, at the stop, move 0.0002,
// band 0.0003 gives Breakeven unless the close also equals the target.
Outcome ClassifyOutcome(double p, bool closedAtStop, bool closedAtTarget, double move, double band)
{
    if (p < 0 && closedAtStop)
        return Outcome::StopLoss;
    if (p > 0 && closedAtStop && move > band)
        return Outcome::TrailingStop;
    if (closedAtTarget)
        return Outcome::TakeProfit;
    if (p == 0 || (p > 0 && move <= band))
        return Outcome::Breakeven;
    return Outcome::Manual;
}

QString OutcomesCaption()
{
    return QCoreApplication::translate("ExitOutcomes", "Закрытие/Исходы");
}

QStringList OutcomesGridHeader()
{
    return {QCoreApplication::translate("ExitOutcomes", "Вал.Пары"),
            QCoreApplication::translate("ExitOutcomes", "По стопу в(-)"),
            QCoreApplication::translate("ExitOutcomes", "По тейку"),
            QCoreApplication::translate("ExitOutcomes", "В безубыток"),
            QCoreApplication::translate("ExitOutcomes", "Ручное"),
            QCoreApplication::translate("ExitOutcomes", "Удаленные позиции"),
            QCoreApplication::translate("ExitOutcomes", "По стопу в(+)"),
            QCoreApplication::translate("ExitOutcomes", "Всего сделок")};
}

QStringList GroupsGridHeader()
{
    return {QCoreApplication::translate("ExitOutcomes", "Вал.Пары"),
            QCoreApplication::translate("ExitOutcomes", "Группа 1"),
            QCoreApplication::translate("ExitOutcomes", "Группа 2"),
            QCoreApplication::translate("ExitOutcomes", "Группа 3"),
            QCoreApplication::translate("ExitOutcomes", "Группа 4")};
}

OutcomesResult CalculateExitOutcomes(const StatementTable &table, QChar decimalSeparator,
                                     const RowSelection &rows)
{
    OutcomesResult result;
    const SymbolList symbols = SymbolList::BuildSymbolList(table, rows);
    const size_t n = size_t(symbols.count());
    // Counts are indexed by Outcome value. Slot 0 is unused and slot 7 is filled with the total
    // after the pass.
    std::vector<std::array<int, 8>> outcomes(n + 1, std::array<int, 8>{});
    // Indexed by ResultGroup's return, so slot 0 takes its fallback 0 and slots 1..4 are reported.
    std::vector<std::array<int, 5>> groups(n + 1, std::array<int, 5>{});
    std::array<int, 5> totalGroups{};
    // The previous closed result of each pair.
    std::vector<std::optional<double>> previous(n + 1, NoPreviousResult);
    const std::optional<CellError> error = CatchCellError([&] {
        const CellReader cells(table, decimalSeparator);
        // This caches the last parsed Profit so the row just above is not parsed twice. It misses
        // only when that row was pending, since pending rows are skipped before their Profit is
        // read.
        int parsedRow = 0; // the row whose Profit `parsedProfit` holds, 0 for none
        double parsedProfit = 0;
        int above = 0; // the selected row just above, 0 before the first
        for (const int r : rows.of(table)) {
            // `above` moves before the pending check, so a pending row still becomes the row above
            // the next closed trade. Its Profit is then parsed here.
            const int previousRow = above;
            above = r;
            const size_t k = size_t(symbols.indexOfRow(r));
            if (PendingRow(table.cellUtf8(r, Column::Type))) {
                ++outcomes[k][size_t(Outcome::DeletedPending)];
                continue;
            }
            const double p = cells.number(r, Column::Profit);
            if (previousRow > 0) {
                // Each closed trade is compared with the row just above, of any pair and type.
                const double abovePrevious = parsedRow == previousRow
                                                 ? parsedProfit
                                                 : cells.number(previousRow, Column::Profit);
                ++totalGroups[size_t(ResultGroup(abovePrevious, p))];
            }
            parsedRow = r;
            parsedProfit = p;
            // A pair's first closed trade has no earlier result and joins no per-pair group.
            if (previous[k] != NoPreviousResult)
                ++groups[k][size_t(ResultGroup(*previous[k], p))];
            previous[k] = p;

            const std::string_view close = table.cellUtf8(r, Column::ClosePrice);
            // The stop and target tests compare cell texts byte for byte, so equal prices written
            // differently, like "1.23" and "1.2300", do not match.
            const bool atStop = close == table.cellUtf8(r, Column::StopLoss);
            const bool atTarget = close == table.cellUtf8(r, Column::TakeProfit);
            double move = 0, band = 0;
            // ClassifyOutcome reads move and band only for p > 0, so for other trades OpenPrice is
            // not parsed here.
            if (p > 0) {
                move = std::fabs(cells.number(r, Column::OpenPrice) -
                                 cells.number(r, Column::ClosePrice));
                band = BreakevenBand(table.cellUtf8(r, Column::StopLoss),
                                     table.cellUtf8(r, Column::OpenPrice));
            }
            ++outcomes[k][size_t(ClassifyOutcome(p, atStop, atTarget, move, band))];
        }
    });
    // On the first bad cell, only the error is returned and none of the partial counts.
    if (error)
        return FailedResult<OutcomesResult>(*error);

    // The outcomes grid has a header and one row per pair, with no total row. The groups grid adds
    // the "Итого" row, hence n + 2.
    result.outcomesGrid.reserve(n + 1);
    result.outcomesGrid.push_back(OutcomesGridHeader());
    result.groupsGrid.reserve(n + 2);
    result.groupsGrid.push_back(GroupsGridHeader());
    for (size_t i = 1; i <= n; ++i) {
        std::array<int, 8> &o = outcomes[i];
        // Total starts at 0 and sums columns 1..6, so it counts deleted pending orders too.
        int &total = o[size_t(Outcome::Total)];
        for (int c = int(Outcome::StopLoss); c < int(Outcome::Total); ++c)
            total += o[size_t(c)];
        QStringList row{symbols.at(int(i) - 1)};
        for (int c = int(Outcome::StopLoss); c <= int(Outcome::Total); ++c)
            row.append(QString::number(o[size_t(c)]));
        result.outcomesGrid.push_back(row);
        QStringList groupRow{symbols.at(int(i) - 1)};
        for (int g = 1; g <= 4; ++g)
            groupRow.append(QString::number(groups[i][size_t(g)]));
        result.groupsGrid.push_back(groupRow);
    }
    QStringList total{QCoreApplication::translate("ExitOutcomes", "Итого")};
    for (int g = 1; g <= 4; ++g)
        total.append(QString::number(totalGroups[size_t(g)]));
    result.groupsGrid.push_back(total);

    // Each column is shaded on its own: stop in loss red, take profit green, the rest blue; groups
    // 1 and 2 green, 3 and 4 red.
    result.outcomesShades = EmptyShadeGrid(result.outcomesGrid);
    ShadeGridColumn(result.outcomesGrid, 1, 230, ShadeStyle::Red, decimalSeparator,
                    result.outcomesShades);
    ShadeGridColumn(result.outcomesGrid, 2, 230, ShadeStyle::Green, decimalSeparator,
                    result.outcomesShades);
    for (int c = 3; c <= 7; ++c)
        ShadeGridColumn(result.outcomesGrid, c, 180, ShadeStyle::Blue, decimalSeparator,
                        result.outcomesShades);
    result.groupsShades = EmptyShadeGrid(result.groupsGrid);
    for (int c = 1; c <= 4; ++c)
        ShadeGridColumn(result.groupsGrid, c, 230, c <= 2 ? ShadeStyle::Green : ShadeStyle::Red,
                        decimalSeparator, result.groupsShades);
    return result;
}
