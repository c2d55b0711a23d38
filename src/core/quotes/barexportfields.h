// The fields of the terminals' text bar exports: prices, dates and times.
#pragma once

#include <QtGlobal>

#include <optional>
#include <string_view>

/// A price or volume of a bar export: "." as the decimal mark whatever the locale, blanks around
/// allowed; nothing for any other text or a number that isn't finite.
std::optional<double> ParseBarNumber(std::string_view text);

/// Seconds since 1970-01-01 00:00 UTC of a "YYYY.MM.DD" date and an "HH:MM" or "HH:MM:SS" time,
/// read as UTC; nothing unless both are a real date and clock time.
std::optional<qint64> ParseBarTime(std::string_view date, std::string_view time);
