// Case-insensitive comparison and search over ASCII bytes.
#include "formats/asciitext.h"

#include <cstring>

// Only `text` is folded, so `lowerCase` must hold no capitals: "Table" equals "table", but nothing
// equals "TABLE".
bool EqualsNoCase(std::string_view text, std::string_view lowerCase)
{
    return text.size() == lowerCase.size() && StartsWithNoCase(text, 0, lowerCase);
}

bool StartsWithNoCase(std::string_view text, size_t at, std::string_view lowerPrefix)
{
    // Testing `at` first keeps text.size() - at from wrapping below zero.
    if (at > text.size() || text.size() - at < lowerPrefix.size())
        return false;
    for (size_t i = 0; i < lowerPrefix.size(); ++i)
        if (AsciiLower(text[at + i]) != lowerPrefix[i])
            return false;
    return true;
}

// memchr jumps to each exact occurrence of the needle's first byte, and the whole needle is then
// compared with case folded; a miss resumes one byte later. Example: "<TD>" searched for "<td"
// matches at 0.
size_t FindNoCase(std::string_view text, size_t from, std::string_view lowerNeedle)
{
    while (from < text.size()) {
        const void *hit = std::memchr(text.data() + from, lowerNeedle[0], text.size() - from);
        if (!hit)
            return std::string_view::npos;
        const size_t at = size_t(static_cast<const char *>(hit) - text.data());
        if (StartsWithNoCase(text, at, lowerNeedle))
            return at;
        from = at + 1;
    }
    return std::string_view::npos;
}
