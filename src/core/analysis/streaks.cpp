// Streak counting: one pass over the rows, a run open per pair and one over all pairs.
#include "analysis/streaks.h"

#include "statement/cellreader.h"
#include "statement/symbollist.h"

#include <QCoreApplication>

#include <array>

namespace {

// 13 columns: a run of length L goes to column L - 1, and every run longer than 12 goes to column
// 12.
constexpr size_t kColumns = kLongestCountedStreak + 1; // lengths 1..12 and ">12"

// The run of one sequence of trades and the runs counted so far.
struct RunCounter {
    bool winning = false;
    long long length = 0; ///< 0 before the first trade
    std::array<long long, kColumns> wins{};
    std::array<long long, kColumns> losses{};

    // A trade of the other kind first counts the run so far, then starts a run of one. Example W W
    // L: the L closes a winning run of 2 (wins[1] += 1) and leaves a losing run of 1 open.
    void add(bool win)
    {
        if (length > 0 && win != winning)
            close();
        winning = win;
        ++length;
    }
    // Resets length, so the next add starts a new run; a run of 15 goes to column 12.
    void close()
    {
        if (length == 0)
            return;
        const size_t column = size_t(std::min<long long>(length, kColumns)) - 1;
        ++(winning ? wins : losses)[column];
        length = 0;
    }
};

QStringList rowTexts(const QString &caption, const std::array<long long, kColumns> &counts)
{
    QStringList row{caption};
    for (const long long n : counts)
        row.append(QString::number(n));
    return row;
}

} // namespace

QString StreaksCaption()
{
    return QCoreApplication::translate("Streaks", "Серии");
}

QStringList StreaksGridHeader()
{
    QStringList header{QCoreApplication::translate("Streaks", "Вал.Пары")};
    for (int length = 1; length <= kLongestCountedStreak; ++length)
        header.append(QString::number(length));
    header.append(QStringLiteral(">%1").arg(kLongestCountedStreak));
    return header;
}

QString StreaksTotalCaption()
{
    return QCoreApplication::translate("Streaks", "Итого");
}

// Counters are indexed by the pair slot indexOfRow gives; slots 1 to n are written out, each under
// symbols.at(slot - 1), so each grid has n + 2 rows.
StreaksResult CalculateStreaks(const StatementTable &table, QChar decimalSeparator,
                               const RowSelection &rows)
{
    const SymbolList symbols = SymbolList::BuildSymbolList(table, rows);
    const size_t n = size_t(symbols.count());
    std::vector<RunCounter> pairs(n + 1);
    RunCounter total;
    const std::optional<CellError> error = CatchCellError([&] {
        const CellReader cells(table, decimalSeparator);
        for (const int r : rows.of(table)) {
            // A pending row is skipped without closing anything, so two wins around it stay one
            // run of 2.
            if (PendingRow(table.cellUtf8(r, Column::Type)))
                continue;
            const bool win = cells.number(r, Column::Profit) >= 0;
            pairs[size_t(symbols.indexOfRow(r))].add(win);
            // The total sees every closed trade in table order, so its runs cross pairs: an EURUSD
            // win followed by a GBPUSD win is one run of 2 in the total but a run of 1 in each
            // pair.
            total.add(win);
        }
    });
    if (error)
        return FailedResult<StreaksResult>(*error);

    StreaksResult result;
    result.wins.reserve(n + 2);
    result.losses.reserve(n + 2);
    result.wins.push_back(StreaksGridHeader());
    result.losses.push_back(StreaksGridHeader());
    for (size_t i = 1; i <= n; ++i) {
        // The run still open at the last trade is counted only here.
        pairs[i].close();
        result.wins.push_back(rowTexts(symbols.at(int(i) - 1), pairs[i].wins));
        result.losses.push_back(rowTexts(symbols.at(int(i) - 1), pairs[i].losses));
    }
    total.close();
    result.wins.push_back(rowTexts(StreaksTotalCaption(), total.wins));
    result.losses.push_back(rowTexts(StreaksTotalCaption(), total.losses));
    return result;
}
