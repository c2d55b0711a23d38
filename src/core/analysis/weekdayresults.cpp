// Weekday results: sums per weekday and pair slot, then the grid, bars and shading scales.
#include "analysis/weekdayresults.h"

#include "statement/cellreader.h"
#include "statement/formatmoney.h"
#include "statement/symbollist.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>

QString WeekdaysCaption()
{
    return QCoreApplication::translate("WeekdayResults", "По рабочим дням");
}

QStringList WeekdaysGridHeader()
{
    return {QCoreApplication::translate("WeekdayResults", "Вал. пара"),
            QCoreApplication::translate("WeekdayResults", "Понедельник"),
            QCoreApplication::translate("WeekdayResults", "Вторник"),
            QCoreApplication::translate("WeekdayResults", "Среда"),
            QCoreApplication::translate("WeekdayResults", "Четверг"),
            QCoreApplication::translate("WeekdayResults", "Пятница")};
}

// Example: 152.7 gives 152 and -40.2 gives -40. Infinities are clamped to ±9e18 before the cast,
// which keeps the conversion inside the long long range.
long long TruncatedScale(double value)
{
    // Far beyond any account's sums, and still inside the 64-bit range after the ± 1.
    constexpr double kLimit = 9.0e18;
    if (std::isnan(value))
        return 0;
    return static_cast<long long>(std::trunc(std::clamp(value, -kLimit, kLimit)));
}

// All cell reading is inside CatchCellError; on any bad Profit or OpenDate cell the result is a
// FailedResult, and no grid is built.
WeekdaysResult CalculateWeekdayResults(const StatementTable &table, QChar decimalSeparator,
                                       const RowSelection &rows)
{
    WeekdaysResult result;
    const SymbolList symbols = SymbolList::BuildSymbolList(table, rows);
    const size_t n = size_t(symbols.count());
    // dayPairSum[d * (n + 1) + k]: weekday d = 1 (Sunday) .. 7 (Saturday), pair slot k = 1 .. n.
    std::vector<double> dayPairSum(8 * (n + 1), 0.0);
    std::array<int, 8> winCount{}, lossCount{};
    std::array<double, 8> winSum{}, lossSum{};
    const std::optional<CellError> error = CatchCellError([&] {
        const CellReader cells(table, decimalSeparator);
        for (const int r : rows.of(table)) {
            const double p = cells.number(r, Column::Profit);
            const int d = cells.weekday(r, Column::OpenDate);
            const size_t k = size_t(symbols.indexOfRow(r));
            // With n = 3 pairs, a Monday (d = 2) trade of pair slot 1 adds at 2 * 4 + 1 = 9.
            // Saturday and Sunday sums are kept but never read below. A result of 0 counts as
            // winning.
            dayPairSum[size_t(d) * (n + 1) + k] += p;
            if (p >= 0) {
                winSum[size_t(d)] += p;
                ++winCount[size_t(d)];
            } else {
                lossSum[size_t(d)] += p;
                ++lossCount[size_t(d)];
            }
        }
    });
    if (error)
        return FailedResult<WeekdaysResult>(*error);

    // Days 2 to 6 (Monday to Friday) move to indices 0 to 4; days 1 and 7 are dropped.
    for (size_t d = 2; d <= 6; ++d) {
        result.winCount[d - 2] = winCount[d];
        result.lossCount[d - 2] = lossCount[d];
        result.winSum[d - 2] = winSum[d];
        result.lossSum[d - 2] = lossSum[d];
    }

    result.grid.reserve(n + 1);
    result.grid.push_back(WeekdaysGridHeader());
    // The scales start from Monday of the first pair (0 when there is none).
    double high = n ? dayPairSum[2 * (n + 1) + 1] : 0.0;
    // Since high and low start from a grid value rather than 0, a grid of only positive sums gives
    // a positive low: values 5 to 80 make lossScale 4 and profitScale 81.
    double low = high;
    for (size_t i = 1; i <= n; ++i) {
        QStringList row{symbols.at(int(i) - 1)};
        for (size_t d = 2; d <= 6; ++d) {
            const double v = dayPairSum[d * (n + 1) + i];
            high = std::max(high, v);
            low = std::min(low, v);
            row.append(FormatMoney(v, decimalSeparator));
        }
        result.grid.push_back(row);
    }
    // Example: a largest value of 152.7 and a smallest of -40.2 give scales 153 and -41.
    result.profitScale = TruncatedScale(high) + 1;
    result.lossScale = TruncatedScale(low) - 1;

    // Shading reads the grid's own texts against the two scales.
    result.shades = EmptyShadeGrid(result.grid);
    for (size_t r = 1; r < result.grid.size(); ++r) {
        for (int c = 1; c <= 5; ++c) {
            // The grid's text is parsed back, so shading follows the rounded figure shown; a text
            // that doesn't parse counts as 0 and stays unshaded.
            const double v = ParseNumber(result.grid[r][c], decimalSeparator).value_or(0.0);
            // A cell is shaded only when a scale of the same sign exists; the loss scale is
            // negated so both calls get a positive scale.
            if (v > 0 && result.profitScale > 0)
                result.shades[r][size_t(c)] =
                    GreenShade(ShadeIntensity(v, result.profitScale, 230));
            else if (v < 0 && result.lossScale < 0)
                result.shades[r][size_t(c)] =
                    RedShade(ShadeIntensity(v, -double(result.lossScale), 230));
        }
    }
    return result;
}
