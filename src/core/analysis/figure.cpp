// Figures: the texts of their numbers, as shown in a block, and look-ups by key.
#include "analysis/figure.h"

#include "statement/formatmoney.h"

#include <cstring>

// Without a value the text stays empty. Count truncates through qint64, so 10.9 gives "10". Money
// and Percent both go through FormatMoney with the given separator.
FigureNumber::FigureNumber(const char *key, FigureFormat format, std::optional<double> value,
                           QChar decimalSeparator)
    : key(key), format(format), value(value)
{
    if (!value)
        return;
    text = format == FigureFormat::Count ? QString::number(qint64(*value))
                                         : FormatMoney(*value, decimalSeparator);
}

QString Figure::shown() const
{
    auto shownNumber = [](const FigureNumber &n) {
        // Only Percent numbers get the sign, and only here; their stored text stays bare, which is
        // what FigureText hands back.
        return n.format == FigureFormat::Percent ? n.text + QLatin1Char('%') : n.text;
    };
    // front() is read unchecked, so the figure must hold at least one number.
    QString text = shownNumber(numbers.front());
    // A pair as the terminal prints it: "19.06 (1.89%)".
    for (size_t i = 1; i < numbers.size(); ++i)
        text += QStringLiteral(" (%1)").arg(shownNumber(numbers[i]));
    return text;
}

const Figure *FindFigure(const std::vector<Figure> &figures, const char *key)
{
    if (!key)
        return nullptr;
    // Only each figure's first number is compared, so a pair's second key is not found here. The
    // first equal key in order wins.
    for (const Figure &figure : figures)
        if (std::strcmp(figure.key(), key) == 0)
            return &figure;
    return nullptr;
}

QString FigureText(const std::vector<Figure> &figures, std::string_view key)
{
    // Every number of every figure is searched, so a pair's second key is found too; the first
    // match in order wins.
    for (const Figure &figure : figures)
        for (const FigureNumber &number : figure.numbers)
            if (key == number.key)
                return number.text;
    return QString();
}
