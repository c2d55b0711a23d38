// The six leading fields that both terminals' bar exports share, split by one separator.
#pragma once

#include "quotes/historyreader.h"

#include <optional>
#include <string_view>

/// Date, time, open, high, low and close as the first six fields of `line` split at `separator`;
/// fields after them are not read. Nothing with fewer fields or one that can't be read.
std::optional<HistoryBar> ParseBarFields(std::string_view line, char separator);
