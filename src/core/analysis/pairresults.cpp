// Pair results: one pass over the rows with per-pair sums sized by the number of pairs.
#include "analysis/pairresults.h"

#include "statement/cellreader.h"
#include "statement/formatmoney.h"
#include "statement/symbollist.h"

#include <QCoreApplication>

QString PairsCaption()
{
    return QCoreApplication::translate("PairResults", "По валютным парам");
}

QStringList PairsGridHeader()
{
    return {QStringLiteral("Symbol"), QStringLiteral("Profit"), QStringLiteral("Count")};
}

PairsResult CalculatePairResults(const StatementTable &table, QChar decimalSeparator,
                                 const RowSelection &rows)
{
    PairsResult result;
    // The loops below use 1-based pair indexes in order of first appearance (symbols.at(i - 1)
    // names index i). Sizing the vectors n + 1 lets that index address them directly; slot 0 never
    // reaches the grid.
    const SymbolList symbols = SymbolList::BuildSymbolList(table, rows);
    const int n = symbols.count();
    std::vector<double> sums(size_t(n) + 1, 0.0);
    std::vector<int> counts(size_t(n) + 1, 0);
    // Curve k - 1 belongs to pair index k, for indexes 1 through drawn only.
    const int drawn = std::min(n, kPairCurveCount);
    result.curves.resize(size_t(drawn));
    // Each curve gets its exact size first: a million points grown by doubling would leave
    // their earlier copies behind as well.
    for (const int r : rows.of(table))
        ++counts[size_t(symbols.indexOfRow(r))];
    // Counts are complete before any point is appended, so each reserve is exact.
    for (int k = 1; k <= drawn; ++k)
        result.curves[size_t(k) - 1].points.reserve(size_t(counts[size_t(k)]));
    const std::optional<CellError> error = CatchCellError([&] {
        const CellReader cells(table, decimalSeparator);
        for (const int r : rows.of(table)) {
            const int k = symbols.indexOfRow(r);
            const double p = cells.number(r, Column::Profit);
            sums[size_t(k)] += p;
            if (k <= drawn)
                result.curves[size_t(k) - 1].points.append(sums[size_t(k)], r);
        }
    });
    if (error)
        return FailedResult<PairsResult>(*error);
    result.grid.reserve(size_t(n) + 1);
    // The grid holds the header, then the pair rows in index order, each with its sum formatted
    // with the given separator and its trade count.
    result.grid.push_back(PairsGridHeader());
    for (int i = 1; i <= n; ++i)
        result.grid.push_back({symbols.at(i - 1), FormatMoney(sums[size_t(i)], decimalSeparator),
                               QString::number(counts[size_t(i)])});
    for (int i = 0; i < drawn; ++i)
        result.curves[size_t(i)].title = symbols.at(i);
    result.shades = EmptyShadeGrid(result.grid);
    // Only column 1 (Profit) is shaded, as profit or loss, over the finished grid.
    ShadeGridColumn(result.grid, 1, 230, ShadeStyle::ProfitLoss, decimalSeparator, result.shades);
    return result;
}
