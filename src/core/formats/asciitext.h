// ASCII helpers the markup readers share: case folding, white space, searches that ignore case.
#pragma once

#include <cstddef>
#include <string_view>

inline char AsciiLower(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c + ('a' - 'A')) : c;
}

inline bool IsAsciiLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

/// Blank, tab, line feed, carriage return, form feed or vertical tab.
inline bool IsAsciiSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

/// True when `text` is `lowerCase` but for the case of its ASCII letters.
bool EqualsNoCase(std::string_view text, std::string_view lowerCase);

/// True when `text` holds `lowerPrefix` at `at`, but for the case of its ASCII letters.
bool StartsWithNoCase(std::string_view text, size_t at, std::string_view lowerPrefix);

/// The first place at or after `from` where `text` holds `lowerNeedle` (lower-case, not empty)
/// but for case, or npos. Its first byte is matched as it is: the needles of markup begin with
/// '<', which has no case.
size_t FindNoCase(std::string_view text, size_t from, std::string_view lowerNeedle);
