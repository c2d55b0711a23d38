// Fuzz target: bytes as the newer terminal's HTML report. UTF-16 decoded whole and a chunk at a
// time must agree; the report read in place and a chunk at a time (chunks of 1 to 64 bytes) must
// be the same report; then the import and the summary and Results over its table.
#include "analysis/streaks.h"
#include "formats/bytesource.h"
#include "formats/mt5report.h"
#include "formats/statementimport.h"
#include "formats/textencoding.h"
#include "fuzzsupport.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

// A source that gives at most `chunk` bytes at a time.
ByteSource inChunks(std::string_view bytes, size_t chunk)
{
    return [source = MemoryByteSource(bytes), chunk](char *into, size_t size) {
        return source(into, std::min(size, chunk));
    };
}

bool sameReports(const Mt5ReportReading &a, const Mt5ReportReading &b)
{
    if (a.error != b.error || a.report.has_value() != b.report.has_value())
        return false;
    if (!a.report)
        return true;
    const Mt5Report &x = *a.report, &y = *b.report;
    if (x.title != y.title || x.account.printed != y.account.printed || x.notes != y.notes ||
        x.positions.size() != y.positions.size() || x.orders.size() != y.orders.size() ||
        x.deals.size() != y.deals.size() || x.openPositions.size() != y.openPositions.size() ||
        x.workingOrders.size() != y.workingOrders.size() || x.summary.size() != y.summary.size() ||
        x.results.size() != y.results.size())
        return false;
    for (size_t i = 0; i < x.deals.size(); ++i)
        if (x.deals[i].ticket != y.deals[i].ticket || x.deals[i].time != y.deals[i].time ||
            x.deals[i].amount() != y.deals[i].amount())
            return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char *>(data), size);
    const size_t chunk = bytes.empty() ? 1 : 1 + static_cast<unsigned char>(bytes.back()) % 64;

    // UTF-16 (both byte orders) decoded whole, and a chunk at a time past a byte-order mark.
    for (const bool bigEndian : {false, true}) {
        const LargeArray<char> whole = Utf16ToUtf8(bytes, bigEndian);
        std::string pieces;
        const ByteSource decoded = Utf8FromUtf16Source(inChunks(bytes, chunk), bigEndian);
        char buffer[97];
        for (int64_t n; (n = decoded(buffer, 1 + (pieces.size() % sizeof buffer))) > 0;)
            pieces.append(buffer, size_t(n));
        const auto *u = reinterpret_cast<const unsigned char *>(bytes.data());
        const bool mark = size >= 2 && ((!bigEndian && u[0] == 0xFF && u[1] == 0xFE) ||
                                        (bigEndian && u[0] == 0xFE && u[1] == 0xFF));
        const LargeArray<char> unmarked =
            mark ? Utf16ToUtf8(bytes.substr(2), bigEndian) : LargeArray<char>();
        const LargeArray<char> &expected = mark ? unmarked : whole;
        if (std::string_view(expected.data(), expected.size()) != pieces)
            std::abort();
    }

    // The text as UTF-8: in place and a chunk at a time.
    HtmlReading how;
    how.chunkBytes = chunk;
    if (!sameReports(ReadMt5ReportHtml(bytes), ReadMt5ReportHtml(inChunks(bytes, 1 << 20), how)))
        std::abort();

    const Mt5ReportReading reading = ReadMt5Report(QByteArray(bytes.data(), qsizetype(size)));
    const ImportResult imported = ImportFuzzBytes(bytes.data(), bytes.size());
    if (!imported.table)
        return 0;
    SummariseImport(imported, QLatin1Char(','));
    CalculateStreaks(*imported.table, QLatin1Char('.'));
    (void)reading;
    return 0;
}
