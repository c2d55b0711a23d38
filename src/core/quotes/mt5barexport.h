// One line of the MetaTrader 5 bar export: tab-separated, after a header of <DATE> <TIME> ….
#pragma once

#include "quotes/historyreader.h"

#include <optional>
#include <string_view>

/// True for the export's header line, which starts with "<DATE>" and a tab.
bool IsMt5BarHeader(std::string_view line);

/// The bar of one data line: tab-separated date (YYYY.MM.DD), time (HH:MM:SS or HH:MM), open,
/// high, low, close; the volumes and spread after them are not read. Nothing when a read field
/// can't be.
std::optional<HistoryBar> ParseMt5BarLine(std::string_view line);
