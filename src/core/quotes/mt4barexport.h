// One line of the MT4 History Center export: YYYY.MM.DD,HH:MM,open,high,low,close,volume.
#pragma once

#include "quotes/historyreader.h"

#include <optional>
#include <string_view>

/// The bar of one line (no header in these files): comma-separated date, time, open, high, low,
/// close and further fields (the volume) that are not read. Nothing when a read field can't be.
std::optional<HistoryBar> ParseMt4BarLine(std::string_view line);
