// Strict reading of the statement's date and time cells.
#include "quotes/tradeinstant.h"

#include "quotes/bardatetime.h"

#include <algorithm>

namespace {

char16_t charAt(const QString &text, int i)
{
    return text.at(i).unicode();
}

char16_t charAt(std::string_view text, int i)
{
    return char16_t(uchar(text[size_t(i)]));
}

// The number written by `count` digits from `from`, or -1 when one of them is not a digit.
template <typename Text> int digitsAt(const Text &text, int from, int count)
{
    int value = 0;
    for (int i = from; i < from + count; ++i) {
        const char16_t c = charAt(text, i);
        if (c < u'0' || c > u'9')
            return -1;
        value = value * 10 + (c - u'0');
    }
    return value;
}

template <typename Text> std::optional<qint64> parseDate(const Text &text)
{
    if (text.size() != 10)
        return std::nullopt;
    const int year = digitsAt(text, 0, 4);
    const int month = digitsAt(text, 5, 2);
    const int day = digitsAt(text, 8, 2);
    if (year < 1 || day < 1 || day > DaysInMonth(year, month))
        return std::nullopt;
    return DaysFromCivil(year, month, day);
}

template <typename Text> std::optional<int> parseTime(const Text &text)
{
    if (text.size() != 8)
        return std::nullopt;
    const int hour = digitsAt(text, 0, 2);
    const int minute = digitsAt(text, 3, 2);
    const int second = digitsAt(text, 6, 2);
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59)
        return std::nullopt;
    return hour * 3600 + minute * 60 + second;
}

// One character a byte: a UTF-8 text is then read as the QString it stands for.
bool ascii(std::string_view utf8)
{
    return std::all_of(utf8.begin(), utf8.end(), [](char c) { return uchar(c) < 0x80; });
}

QString fromUtf8(std::string_view utf8)
{
    return QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
}

} // namespace

std::optional<qint64> ParseTradeDate(const QString &text)
{
    return parseDate(text);
}

std::optional<int> ParseTradeTime(const QString &text)
{
    return parseTime(text);
}

std::optional<qint64> ParseTradeDate(std::string_view utf8)
{
    return ascii(utf8) ? parseDate(utf8) : parseDate(fromUtf8(utf8));
}

std::optional<int> ParseTradeTime(std::string_view utf8)
{
    return ascii(utf8) ? parseTime(utf8) : parseTime(fromUtf8(utf8));
}

std::optional<qint64> TradeMsecs(std::string_view dateUtf8, std::string_view timeUtf8)
{
    const std::optional<qint64> day = ParseTradeDate(dateUtf8);
    const std::optional<int> seconds = day ? ParseTradeTime(timeUtf8) : std::nullopt;
    if (!seconds)
        return std::nullopt;
    return TradeInstant(*day, *seconds, 0) * 1000;
}
