// Lines of the MetaTrader 5 bar export.
#include "quotes/mt5barexport.h"

#include "quotes/barexportline.h"

bool IsMt5BarHeader(std::string_view line)
{
    return line.substr(0, 7) == "<DATE>\t";
}

std::optional<HistoryBar> ParseMt5BarLine(std::string_view line)
{
    return ParseBarFields(line, '\t');
}
