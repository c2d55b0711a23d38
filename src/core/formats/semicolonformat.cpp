// Splitting semicolon statement text into the table's rows and cells, in place; the check of
// its head; writing a table back in the format.
#include "formats/semicolonformat.h"

#include "statement/cellerror.h"

#include <QCoreApplication>
#include <QSaveFile>

#include <algorithm>
#include <cstring>
#include <thread>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Each row owns exactly this many entries in cellEnd, so the ends of row r start at r * kColumns
// in both the serial and the parallel split.
constexpr int kColumns = StatementTable::kColumnCount;
// Below this the split is quick enough on one thread.
constexpr size_t kParallelBytes = size_t(4) << 20;

// Writes the 14 cell ends of the line [lineBegin, lineEnd) of `data`.
void splitLine(const char *data, size_t lineBegin, size_t lineEnd, uint32_t *ends)
{
    // Ends are offsets from lineBegin. For the line "a;bc;" the ends are 1 and 4, and the twelve
    // cells no field reached get 5, 6, …, each with length 0. Text after the last ";" is never
    // recorded.
    int column = 0;
    size_t p = lineBegin;
#if defined(__SSE2__)
    // Sixteen bytes at a time: a bit per ";" found.
    const __m128i semicolon = _mm_set1_epi8(';');
    // The vector loop runs only while a whole 16-byte block fits inside the line, so the load
    // never crosses lineEnd. The scalar loop below finishes the bytes that remain.
    while (column < kColumns && p + 16 <= lineEnd) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i *>(data + p));
        unsigned mask = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(block, semicolon)));
        while (mask && column < kColumns) {
            // ctz gives the lowest set bit, which is the first ";" left in the block, and mask &=
            // mask - 1 clears it. A mask of 0b1010 yields offsets p+1, then p+3.
            ends[column++] = uint32_t(p + unsigned(__builtin_ctz(mask)) - lineBegin);
            mask &= mask - 1;
        }
        p += 16;
    }
#endif
    for (; column < kColumns && p < lineEnd; ++p)
        if (data[p] == ';')
            ends[column++] = uint32_t(p - lineBegin);
    // Cells no field reached are empty: each starts one past the previous end, with length 0.
    for (; column < kColumns; ++column)
        ends[column] = column == 0 ? 0 : ends[column - 1] + 1;
}

// rowStart holds absolute byte offsets into the buffer, and cellEnd holds the per-row ends
// relative to them.
struct Offsets {
    LargeArray<uint64_t> rowStart;
    LargeArray<uint32_t> cellEnd;

    void appendRow(const char *data, size_t lineBegin, size_t lineEnd)
    {
        rowStart.push_back(lineBegin);
        const size_t first = cellEnd.size();
        // Leaving the memory uninitialised is fine here, because splitLine always writes all
        // kColumns ends, including those of cells no field reached.
        cellEnd.resizeUninitialised(first + kColumns);
        splitLine(data, lineBegin, lineEnd, &cellEnd[first]);
    }
};

// Splits LF or CRLF text on two threads; false (and nothing kept) when it finds a lone CR.
bool splitInParallel(const LargeArray<char> &buffer, size_t offset, size_t lineFeeds, Offsets &out)
{
    const char *data = buffer.data();
    const size_t size = buffer.size();
    // The row count is the line feeds, plus one when the text does not end in "\n". "a\nb" gives 2
    // rows, and so does "a\nb\n".
    const size_t rows = lineFeeds + (data[size - 1] != '\n' ? 1 : 0);
    // The second half starts after the first line feed past the middle.
    const char *middle = static_cast<const char *>(std::memchr(
        data + offset + (size - offset) / 2, '\n', size - offset - (size - offset) / 2));
    // Returning false without touching out lets the caller fall back to the serial split.
    if (!middle || rows < 2)
        return false;
    const size_t secondBegin = size_t(middle - data) + 1;
    // This counts the line feeds from offset through the one at middle. That count is the index of
    // the second half's first row, so both halves write disjoint slots.
    size_t firstRows = 0;
    for (const char *p = data + offset;
         (p = static_cast<const char *>(std::memchr(p, '\n', size_t(middle - p + 1)))); ++p)
        ++firstRows;
    // Sizing the arrays before the threads start means neither thread reallocates while the other
    // writes.
    out.rowStart.resizeUninitialised(rows);
    out.cellEnd.resizeUninitialised(rows * kColumns);

    // Each half fills its own rows; a carriage return anywhere but before a line feed stops it.
    auto split = [&out, data](size_t begin, size_t end, size_t row) {
        while (begin < end) {
            const char *nl =
                static_cast<const char *>(std::memchr(data + begin, '\n', end - begin));
            size_t lineEnd = nl ? size_t(nl - data) : end;
            const size_t next = nl ? lineEnd + 1 : end;
            // A carriage return directly before the line feed belongs to the CRLF pair and is not
            // part of the line.
            if (lineEnd > begin && data[lineEnd - 1] == '\r')
                --lineEnd;
            // A lone carriage return counts as a line break in the serial split. That would add
            // rows the line-feed count never included, so this split gives up.
            if (std::memchr(data + begin, '\r', lineEnd - begin))
                return false;
            out.rowStart[row] = begin;
            splitLine(data, begin, lineEnd, &out.cellEnd[row * kColumns]);
            ++row;
            begin = next;
        }
        return true;
    };
    bool secondOk = true;
    // secondOk is written by the thread and read only after the join below.
    std::thread second([&] { secondOk = split(secondBegin, size, firstRows); });
    const bool firstOk = split(offset, secondBegin, 0);
    second.join();
    if (firstOk && secondOk)
        return true;
    // The serial path appends to these same arrays, so any half-filled rows must be cleared first.
    out.rowStart.clear();
    out.cellEnd.clear();
    return false;
}

} // namespace

StatementTable ReadSemicolonText(LargeArray<char> text, size_t offset)
{
    Offsets out;
    const char *data = text.data();
    const size_t size = text.size();

    // Count line feeds first so the offset arrays are sized once.
    size_t lines = 1;
    // lines starts at 1 and adds one per line feed. Lone carriage returns can add rows beyond
    // this, so the reservation below is only a hint.
    for (const char *p = data + offset, *end = data + size;
         p < end && (p = static_cast<const char *>(std::memchr(p, '\n', size_t(end - p)))); ++p)
        ++lines;
    if (size - offset >= kParallelBytes && splitInParallel(text, offset, lines - 1, out))
        return StatementTable(std::move(text), std::move(out.rowStart), std::move(out.cellEnd));
    out.rowStart.reserve(lines);
    out.cellEnd.reserve(lines * kColumns);

    size_t pos = offset;
    while (pos < size) {
        const char *nl = static_cast<const char *>(std::memchr(data + pos, '\n', size - pos));
        const size_t lineEnd = nl ? size_t(nl - data) : size;
        // A carriage return also ends a line; right before the line feed it is the CRLF pair.
        size_t begin = pos;
        const char *cr;
        bool split = false;
        // Each carriage return inside the line ends a row. For "a\rb\n" the rows are "a" and "b".
        while (begin < lineEnd &&
               (cr = static_cast<const char *>(std::memchr(data + begin, '\r', lineEnd - begin)))) {
            out.appendRow(data, begin, size_t(cr - data));
            begin = size_t(cr - data) + 1;
            split = true;
        }
        // If the line ended right at a carriage return, no extra empty row is added. For "a\r\n"
        // the CR gives the row "a", then begin equals lineEnd and nothing more is appended. A line
        // with no CR is always appended, even when it is empty.
        if (!split || begin < lineEnd)
            out.appendRow(data, begin, lineEnd);
        // A final line feed sets pos to size, so it adds no row.
        pos = nl ? lineEnd + 1 : size;
    }
    // Empty input, or offset equal to size, still yields one row of empty cells.
    if (out.rowStart.empty())
        out.appendRow(data, offset, offset);
    return StatementTable(std::move(text), std::move(out.rowStart), std::move(out.cellEnd));
}

StatementTable ReadSemicolonText(std::string_view utf8)
{
    LargeArray<char> bytes;
    // The bytes are copied into a buffer that the returned table then owns.
    bytes.append(utf8.data(), utf8.size());
    return ReadSemicolonText(std::move(bytes));
}

QString CheckSemicolonHead(std::string_view utf8)
{
    constexpr size_t kHeadBytes = 64 * 1024;
    constexpr int kHeadLines = 10;
    if (utf8.empty())
        return QCoreApplication::translate("SemicolonFormat", "это не выписка: файл пуст");
    if (utf8.find_first_not_of(" \t\r\n") == std::string_view::npos)
        return QCoreApplication::translate("SemicolonFormat",
                                           "это не выписка: в файле только пустые строки");
    const std::string_view head = utf8.substr(0, std::min(utf8.size(), kHeadBytes));
    bool separator = false;
    int lines = 0;
    for (size_t at = 0; at < head.size() && lines < kHeadLines;) {
        // The "\r" of a CRLF ends the line, and the "\n" after it forms an empty line that is
        // skipped as blank, so CRLF lines are not counted twice.
        size_t end = head.find_first_of("\r\n", at);
        if (end == std::string_view::npos)
            end = head.size();
        const std::string_view line = head.substr(at, end - at);
        at = end + 1;
        if (line.find_first_not_of(" \t") == std::string_view::npos)
            continue;
        ++lines;
        // Only the counted non-blank lines within the head are checked for NUL bytes.
        if (line.find('\0') != std::string_view::npos)
            return QCoreApplication::translate(
                "SemicolonFormat", "это не выписка: в начале файла есть нулевые байты — похоже на "
                                   "двоичный файл (картинку, архив, программу)");
        separator = separator || line.find(';') != std::string_view::npos;
    }
    if (!separator)
        return QCoreApplication::translate(
            "SemicolonFormat", "это не выписка: в первых строках файла нет ни одного разделителя "
                               "«;»");
    return QString();
}

namespace {

// The Windows-1251 byte of a code point, or 0 when the code page lacks it.
char windows1251Byte(char32_t cp)
{
    // ASCII maps to itself. For the upper half, the code searches bytes 0x80–0xFF for one that
    // decodes to cp and returns the first match.
    if (cp < 0x80)
        return char(cp);
    for (int b = 0x80; b <= 0xFF; ++b)
        if (Windows1251ToUnicode((unsigned char)b) == cp)
            return char(b);
    return 0;
}

bool encodeWindows1251(const QString &text, QByteArray &out)
{
    out.reserve(text.size());
    // Each UTF-16 code unit is looked up on its own.
    for (const QChar c : text) {
        const char b = windows1251Byte(c.unicode());
        // A byte of 0 is ambiguous: U+0000 really maps to byte 0, while any other code point
        // getting 0 means the code page lacks it.
        if (b == 0 && c.unicode() != 0)
            return false;
        out.append(b);
    }
    return true;
}

} // namespace

QString WriteSemicolonFile(const StatementTable &table, const QString &path, TextEncoding encoding)
{
    QString text;
    for (int r = 0; r < table.rowCount(); ++r) {
        for (int c = 0; c < StatementTable::kColumnCount; ++c) {
            const QString cell = table.cell(r, c);
            // A ";" or line break inside a cell would split it differently when the file is read
            // back. The check runs while building the text, before anything reaches the file.
            if (cell.contains(QLatin1Char(';')) || cell.contains(QLatin1Char('\n')) ||
                cell.contains(QLatin1Char('\r')))
                return CellError{r, ColumnName(c), cell,
                                 QCoreApplication::translate("SemicolonFormat",
                                                             "в ячейке «;» или перевод строки")}
                    .describe();
            text += cell;
            text += QLatin1Char(';');
        }
        // Each row ends with CRLF, after the ";" of its last cell.
        text += QLatin1String("\r\n");
    }
    QByteArray bytes;
    switch (encoding) {
    case TextEncoding::Utf16LE:
    case TextEncoding::Utf16BE: {
        const bool big = encoding == TextEncoding::Utf16BE;
        bytes.reserve(2 * text.size() + 2);
        // Each 16-bit unit is written high byte first for big-endian, low byte first otherwise.
        auto put = [&bytes, big](char16_t u) {
            bytes.append(char(big ? u >> 8 : u & 0xFF));
            bytes.append(char(big ? u & 0xFF : u >> 8));
        };
        // The byte-order mark 0xFEFF comes out as FE FF in big-endian and FF FE in little-endian.
        put(0xFEFF);
        for (const QChar c : std::as_const(text))
            put(c.unicode());
        break;
    }
    case TextEncoding::Windows1251:
        if (encodeWindows1251(text, bytes))
            break;
        // Assigning here discards any bytes the failed Windows-1251 pass had already appended.
        bytes = "\xEF\xBB\xBF" + text.toUtf8();
        break;
    case TextEncoding::Utf8Bom:
    case TextEncoding::ShiftJis: // read from HTML: the semicolon file keeps every character
    case TextEncoding::Gbk:
    case TextEncoding::Declared:
        bytes = "\xEF\xBB\xBF" + text.toUtf8();
        break;
    case TextEncoding::Utf8:
        // Plain UTF-8 is written without a byte-order mark.
        bytes = text.toUtf8();
        break;
    }
    // QSaveFile writes to a temporary file and replaces path only on commit, so a failure leaves
    // any existing file as it was.
    QSaveFile file(path);
    // A short write is treated as a failure too.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return file.errorString();
    return QString();
}
