// Fuzz target: HTML statement bytes through the HTML reader (the whole buffer in place, a chunk
// at a time through a copy and in place, and through the import), then the account summary and
// streaks over the table. Reading in chunks must give the very statement of the whole reading,
// whatever the chunks.
#include "analysis/streaks.h"
#include "formats/bytesource.h"
#include "formats/htmlstatement.h"
#include "formats/statementimport.h"

#include "fuzzsupport.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

bool sameTables(const std::optional<StatementTable> &a, const std::optional<StatementTable> &b)
{
    if (a.has_value() != b.has_value())
        return false;
    if (!a)
        return true;
    if (a->rowCount() != b->rowCount())
        return false;
    for (int row = 0; row < a->rowCount(); ++row)
        for (int c = 0; c < StatementTable::kColumnCount; ++c)
            if (a->cellUtf8(row, c) != b->cellUtf8(row, c))
                return false;
    return true;
}

bool sameStatements(const HtmlStatement &a, const HtmlStatement &b)
{
    return a.end == b.end && a.notes == b.notes &&
           a.account.operations.size() == b.account.operations.size() &&
           a.account.startingBalance == b.account.startingBalance && sameTables(a.table, b.table);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char *>(data), size);
    // The chunks' size, 1 to 64 bytes, from the last byte; whether UTF-8 is checked, from the
    // one before.
    HtmlReading how;
    how.chunkBytes = bytes.empty() ? 1 : 1 + static_cast<unsigned char>(bytes.back()) % 64;
    how.checkUtf8 = bytes.size() >= 2 && (static_cast<unsigned char>(bytes[size - 2]) & 1);
    const HtmlStatement whole = ReadHtmlStatement(bytes, how.checkUtf8);
    const HtmlStatement chunks = ReadHtmlStatement(MemoryByteSource(bytes), how, size);
    if (!sameStatements(whole, chunks))
        std::abort();
    // Chunks read in place, as a file's mapped pages are.
    const HtmlStatement inPlace = ReadHtmlStatement(MemoryWindows(bytes), how, size);
    if (!sameStatements(whole, inPlace))
        std::abort();

    const ImportResult imported = ImportFuzzBytes(bytes.data(), bytes.size());
    // A text the import reads as UTF-8 HTML gives the table of the reading above.
    if (imported.format == StatementFormat::Html && imported.encoding == TextEncoding::Utf8 &&
        imported.declaredCharset.isEmpty() && how.checkUtf8 && whole.end == ReadEnd::TextEnded &&
        !sameTables(imported.table, whole.table))
        std::abort();
    SummariseImport(imported, QLatin1Char('.'));
    if (imported.table)
        CalculateStreaks(*imported.table, QLatin1Char('.'));
    return 0;
}
