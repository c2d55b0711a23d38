// A trade's moment from its date and time cells: read as UTC, moved by the GMT shift.
#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>
#include <string_view>

/// Days since 1970-01-01 of a "YYYY.MM.DD" text: ten characters, a four-digit year, two-digit
/// month and day, all digits, forming a real calendar date (the separators are not examined).
/// Nothing for any other text.
std::optional<qint64> ParseTradeDate(const QString &text);

/// Seconds since midnight of an "HH:MM:SS" text: eight characters, each piece two digits, a real
/// clock time (hour 0-23, minute and second 0-59; the separators are not examined). Nothing for
/// any other text.
std::optional<int> ParseTradeTime(const QString &text);

/// The same two rules on a cell's UTF-8 bytes, without making a QString of the usual
/// ten-byte date or eight-byte time (for analyses that read every row).
std::optional<qint64> ParseTradeDate(std::string_view utf8);
std::optional<int> ParseTradeTime(std::string_view utf8);

/// Milliseconds since 1970-01-01 00:00 UTC of a date cell and a time cell read as UTC, as the
/// charts place a trade at its close; nothing when either can't be read.
std::optional<qint64> TradeMsecs(std::string_view dateUtf8, std::string_view timeUtf8);

/// The trade's moment in seconds since 1970-01-01 00:00 UTC: the date and time read as UTC,
/// plus `gmtShiftHours` hours (a day rolls over as the clock does).
constexpr qint64 TradeInstant(qint64 day, int secondsOfDay, int gmtShiftHours)
{
    return day * 86400 + secondsOfDay + qint64(gmtShiftHours) * 3600;
}
