// Lines of the MT4 bar export.
#include "quotes/mt4barexport.h"

#include "quotes/barexportline.h"

std::optional<HistoryBar> ParseMt4BarLine(std::string_view line)
{
    return ParseBarFields(line, ',');
}
