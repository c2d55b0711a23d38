// A row of a figure table: a figure's caption and, per number, its key, format and reader.
#pragma once

#include "analysis/figure.h"

#include <QCoreApplication>

#include <array>
#include <optional>
#include <vector>

/// One figure of a block whose numbers are read from a `Figures` struct (the summary's
/// SummaryFigures); a block is an array of these in the report's order.
template <typename Figures> struct FigureRow {
    struct Number {
        const char *key = nullptr; ///< null: no such number
        FigureFormat format = FigureFormat::Money;
        std::optional<double> (*read)(const Figures &) = nullptr;
    };
    const char *caption;           ///< UTF-8, without the colon
    std::array<Number, 2> numbers; ///< the second for a pair only
};

/// The figures of `rows` with the numbers read from `figures`; without `figures`, their captions
/// and keys with empty texts.
template <typename Figures, size_t N>
std::vector<Figure> ReadFigures(const FigureRow<Figures> (&rows)[N], const Figures *figures,
                                QChar decimalSeparator)
{
    std::vector<Figure> list(N);
    for (size_t i = 0; i < N; ++i) {
        list[i].caption = QCoreApplication::translate("AccountSummary", rows[i].caption);
        for (const auto &n : rows[i].numbers)
            if (n.key)
                list[i].numbers.emplace_back(
                    n.key, n.format, figures ? n.read(*figures) : std::nullopt, decimalSeparator);
    }
    return list;
}
