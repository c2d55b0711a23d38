// The semicolon statement format: one order per line, every field ended by ";".
#pragma once

#include "formats/textencoding.h"
#include "statement/statementtable.h"

#include <QString>

#include <string_view>

/// Builds a table from UTF-8 text (from byte `offset` on) with lines ended by CR, LF or CRLF.
/// A final line break adds no row; at least one (empty) row is kept. Fields end at ";", the
/// text after the last ";" of a line is dropped, fields past the 14th are not kept. The table
/// keeps `text` as its buffer, so no cell is copied.
StatementTable ReadSemicolonText(LargeArray<char> text, size_t offset = 0);
StatementTable ReadSemicolonText(std::string_view utf8);

/// Why decoded semicolon text (UTF-8) is not a statement, or an empty text when it may be one.
/// Only the head is looked at — the first 10 lines that are not blank, at most the first 64 KiB:
/// it must hold at least one ";" and no NUL character. A text with nothing or only blank lines
/// (spaces, tabs, line breaks) is refused too. A NUL further on stays in its cell.
QString CheckSemicolonHead(std::string_view utf8);

/// Writes `table` to `path` in the semicolon format — the header row first, every cell followed
/// by ";", lines ended by CRLF — so that importing the file gives the same cells. `encoding` is
/// the one the statement was read in; Windows-1251 falls back to UTF-8 with a byte-order mark when
/// a cell holds a character that code page lacks. A cell holding ";" or a line break can't be
/// written: nothing is written then. Returns an empty text on success, else why it failed.
QString WriteSemicolonFile(const StatementTable &table, const QString &path, TextEncoding encoding);
