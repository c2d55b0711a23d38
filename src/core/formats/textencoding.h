// Telling the charset of a statement's bytes and decoding them to UTF-8.
#pragma once

#include "statement/largearray.h"

#include <QString>

#include <optional>
#include <string>
#include <string_view>

/// The encoding a statement file was read in. Shift_JIS, GBK and any other declared charset
/// only come from HTML statements.
enum class TextEncoding { Utf8, Utf8Bom, Utf16LE, Utf16BE, Windows1251, ShiftJis, Gbk, Declared };

/// True when the bytes begin with a UTF-8, UTF-16LE or UTF-16BE byte-order mark.
bool StartsWithByteOrderMark(std::string_view bytes);

/// For bytes without a byte-order mark whose first two characters each have a zero byte beside
/// them (UTF-16 that lost its mark): whether they are big-endian. Nothing for other bytes.
std::optional<bool> Utf16BigEndianWithoutMark(std::string_view bytes);

/// True when `text` (UTF-8, or bytes of an ASCII-compatible code page) begins like an HTML
/// document: after white space, a tag, and one of <html>, <!DOCTYPE html>, <head>, <body> or
/// <table> within its first 4 KB.
bool LooksLikeHtml(std::string_view text);

/// The character set that a <meta charset> or <meta http-equiv="Content-Type" content="...;
/// charset=..."> tag in the first 64 KB of `bytes` declares, lower-cased; empty when none does.
std::string DeclaredCharset(std::string_view bytes);

/// True when `charset` (lower-case, as DeclaredCharset gives it) is a name of UTF-8.
bool IsUtf8Charset(std::string_view charset);

/// Decodes statement bytes to UTF-8: a byte-order mark selects UTF-16LE, UTF-16BE or UTF-8;
/// without one, bytes whose first two characters each have a zero byte beside them are UTF-16,
/// valid UTF-8 stays as it is and anything else is read as Windows-1251. The text starts at
/// `*offset` of the result (past a UTF-8 byte-order mark, which is not copied away).
LargeArray<char> DecodeStatementText(LargeArray<char> bytes, size_t *offset,
                                     TextEncoding *detected = nullptr);

/// Decodes the bytes of an HTML statement without a byte-order mark to UTF-8: in the charset
/// its <meta> tag declares (`*declaredCharset`), else as UTF-8 when they are valid UTF-8,
/// Shift_JIS when they hold the Japanese template's labels, else Windows-1251. Invalid bytes of
/// a file declared UTF-8 become U+FFFD.
LargeArray<char> DecodeHtmlText(LargeArray<char> bytes, TextEncoding *detected,
                                QString *declaredCharset);

/// Maps one Windows-1251 byte to its Unicode code point.
char32_t Windows1251ToUnicode(unsigned char byte);

/// Writes code point `cp` as UTF-8 (1 to 4 bytes) at `out`; returns the end of what it wrote.
char *AppendUtf8(char *out, char32_t cp);
