// Strict reading of bar export fields.
#include "quotes/barexportfields.h"

#include "quotes/tradeinstant.h"

#include <charconv>
#include <cmath>

namespace {

std::string_view trimmed(std::string_view text)
{
    // Only spaces and tabs are cut, so a stray carriage return or other whitespace stays and makes
    // the parse fail.
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

int twoDigits(std::string_view text, size_t at)
{
    // The caller must make sure at + 1 is inside text; ParseBarTime checks the length is 5 first.
    const char a = text[at], b = text[at + 1];
    if (a < '0' || a > '9' || b < '0' || b > '9')
        return -1;
    // A non-digit gives -1, which the caller's range checks then reject.
    return (a - '0') * 10 + (b - '0');
}

} // namespace

std::optional<double> ParseBarNumber(std::string_view text)
{
    text = trimmed(text);
    // std::from_chars takes no leading '+', so one is removed here; "+-1" still fails.
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    double value = 0;
    const char *end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // ptr != end rejects trailing text such as "1.5x", and isfinite rejects "inf" and "nan", which
    // from_chars accepts.
    if (text.empty() || ec != std::errc() || ptr != end || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<qint64> ParseBarTime(std::string_view date, std::string_view time)
{
    const std::optional<qint64> day = ParseTradeDate(trimmed(date));
    if (!day)
        return std::nullopt;
    time = trimmed(time);
    std::optional<int> seconds;
    // Five characters are read as HH:MM, for example "09:30" gives 34200; any other length is
    // passed to ParseTradeTime.
    if (time.size() == 5) {
        const int hour = twoDigits(time, 0), minute = twoDigits(time, 3);
        if (hour >= 0 && hour <= 23 && minute >= 0 && minute <= 59)
            seconds = hour * 3600 + minute * 60;
    } else {
        seconds = ParseTradeTime(time);
    }
    if (!seconds)
        return std::nullopt;
    return TradeInstant(*day, *seconds, 0);
}
