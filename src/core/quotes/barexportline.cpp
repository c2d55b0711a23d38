// Splitting a bar export line into its leading fields.
#include "quotes/barexportline.h"

#include "quotes/barexportfields.h"

std::optional<HistoryBar> ParseBarFields(std::string_view line, char separator)
{
    std::string_view fields[6];
    // The first five fields must each end with the separator; the sixth, close, runs to the next
    // separator or the line's end, so later fields such as volume are ignored.
    for (int i = 0; i < 6; ++i) {
        const size_t end = line.find(separator);
        if (end == std::string_view::npos && i < 5)
            return std::nullopt;
        fields[i] = line.substr(0, end);
        line = end == std::string_view::npos ? std::string_view() : line.substr(end + 1);
    }
    const std::optional<qint64> time = ParseBarTime(fields[0], fields[1]);
    if (!time)
        return std::nullopt;
    HistoryBar bar;
    bar.time = *time;
    // The pointers fill open, high, low and close in field order; a single unreadable price
    // rejects the whole line.
    double *prices[4] = {&bar.open, &bar.high, &bar.low, &bar.close};
    for (int i = 0; i < 4; ++i) {
        const std::optional<double> value = ParseBarNumber(fields[2 + i]);
        if (!value)
            return std::nullopt;
        *prices[i] = *value;
    }
    return bar;
}
