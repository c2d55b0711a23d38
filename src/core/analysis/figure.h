// A named figure of a figures block (the summary's Details), its numbers and the block's lines.
#pragma once

#include <QChar>
#include <QString>

#include <array>
#include <optional>
#include <string_view>
#include <vector>

/// How a number of a figure is written.
enum class FigureFormat {
    Money,   ///< 2 decimals and the decimal separator: "19.06"
    Count,   ///< a whole number: "10"
    Percent, ///< as Money; the block shows it with a '%' sign, the report's value has none
};

/// One number of a figure: its key in the report, its value and its text there.
struct FigureNumber {
    const char *key = "";
    FigureFormat format = FigureFormat::Money;
    std::optional<double> value; ///< none: the text is empty (a profit factor without a loss)
    QString text;

    /// The number with its text written in `format`.
    FigureNumber(const char *key, FigureFormat format, std::optional<double> value,
                 QChar decimalSeparator);
};

/// One figure of a block: its caption and one number, or two shown as a pair.
struct Figure {
    QString caption;                   ///< without the colon
    std::vector<FigureNumber> numbers; ///< one, or two for a pair

    /// The report key of the figure (of its first number).
    const char *key() const { return numbers.front().key; }
    /// The figure as the block shows it: "45.74", "19.06 (1.89%)", "1.89% (19.06)", "3 (20.59)".
    QString shown() const;
};

/// One line of a figures block as the terminal lays it out: a leading word ("Самая большая") in
/// the first place or none, then up to three figures named by key. A line with a leading word
/// leaves its first place empty.
struct FigureLine {
    const char *lead = nullptr;         ///< UTF-8; null for none
    std::array<const char *, 3> keys{}; ///< null for an empty place
};

/// The figure of `figures` whose key is `key`; null for none (and for a null key).
const Figure *FindFigure(const std::vector<Figure> &figures, const char *key);

/// The text of the number with `key` among all numbers of `figures`; empty when there is none.
QString FigureText(const std::vector<Figure> &figures, std::string_view key);
