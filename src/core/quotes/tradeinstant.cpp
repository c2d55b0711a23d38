// Strict reading of the statement's date and time cells.
#include "quotes/tradeinstant.h"

#include "quotes/bardatetime.h"

namespace {

char16_t unitAt(const QString &text, int i)
{
    return text.at(i).unicode();
}

char16_t unitAt(std::string_view text, int i)
{
    return static_cast<unsigned char>(text[size_t(i)]);
}

// The number written by `count` digits from `from`, or -1 when one of them is not a digit.
template <typename Text> int digitsAt(const Text &text, int from, int count)
{
    int value = 0;
    for (int i = from; i < from + count; ++i) {
        const char16_t c = unitAt(text, i);
        if (c < u'0' || c > u'9')
            return -1;
        value = value * 10 + (c - u'0');
    }
    return value;
}

// The date of a text of exactly ten characters.
template <typename Text> std::optional<qint64> dateOf(const Text &text)
{
    const int year = digitsAt(text, 0, 4);
    const int month = digitsAt(text, 5, 2);
    const int day = digitsAt(text, 8, 2);
    if (year < 1 || day < 1 || day > DaysInMonth(year, month))
        return std::nullopt;
    return DaysFromCivil(year, month, day);
}

// The time of a text of exactly eight characters.
template <typename Text> std::optional<int> timeOf(const Text &text)
{
    const int hour = digitsAt(text, 0, 2);
    const int minute = digitsAt(text, 3, 2);
    const int second = digitsAt(text, 6, 2);
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59)
        return std::nullopt;
    return hour * 3600 + minute * 60 + second;
}

// UTF-8 bytes whose characters count `length` only when a separator takes several bytes: up to
// three more bytes for each of the two separators.
bool mayHaveWideSeparators(std::string_view utf8, size_t length)
{
    return utf8.size() > length && utf8.size() <= length + 6;
}

} // namespace

std::optional<qint64> ParseTradeDate(const QString &text)
{
    if (text.size() != 10)
        return std::nullopt;
    return dateOf(text);
}

std::optional<int> ParseTradeTime(const QString &text)
{
    if (text.size() != 8)
        return std::nullopt;
    return timeOf(text);
}

std::optional<qint64> ParseTradeDate(std::string_view utf8)
{
    // Ten bytes are ten characters whenever the digits are digits: a character of several bytes
    // would cover a digit's place.
    if (utf8.size() == 10)
        return dateOf(utf8);
    if (mayHaveWideSeparators(utf8, 10))
        return ParseTradeDate(QString::fromUtf8(utf8.data(), qsizetype(utf8.size())));
    return std::nullopt;
}

std::optional<int> ParseTradeTime(std::string_view utf8)
{
    if (utf8.size() == 8)
        return timeOf(utf8);
    if (mayHaveWideSeparators(utf8, 8))
        return ParseTradeTime(QString::fromUtf8(utf8.data(), qsizetype(utf8.size())));
    return std::nullopt;
}

std::optional<qint64> TradeMsecs(std::string_view dateUtf8, std::string_view timeUtf8)
{
    const std::optional<qint64> day = ParseTradeDate(dateUtf8);
    const std::optional<int> seconds = day ? ParseTradeTime(timeUtf8) : std::nullopt;
    if (!seconds)
        return std::nullopt;
    return TradeInstant(*day, *seconds, 0) * 1000;
}
