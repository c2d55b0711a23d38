// Fuzz target: bytes as the newer terminal's Excel report. A zip is read as it is; any other
// bytes are taken for the sheet's XML and packed into a workbook first, so that the XML reader
// and the report's rows are reached past the archive's checksums. The import must agree with
// the reader, then the summary and Results run over its table.
#include "formats/mt5report.h"
#include "formats/statementimport.h"
#include "formats/textencoding.h"
#include "formats/xlsxsheets.h"
#include "fuzzsupport.h"

#include <QBuffer>

#include <quazip.h>
#include <quazipfile.h>
#include <quazipnewinfo.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

// A workbook of one sheet whose XML is `sheet`, stored or packed as the first byte says.
QByteArray workbookAround(const QByteArray &sheet)
{
    const QByteArray workbook =
        "<?xml version=\"1.0\"?><workbook "
        "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
        "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
        "<sheets><sheet name=\"Sheet1\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>";
    const QByteArray rels =
        "<?xml version=\"1.0\"?><Relationships "
        "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rId1\" "
        "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" "
        "Target=\"worksheets/sheet1.xml\"/></Relationships>";
    QByteArray bytes;
    QBuffer buffer(&bytes);
    QuaZip zip(&buffer);
    if (!zip.open(QuaZip::mdCreate))
        std::abort();
    const std::pair<const char *, const QByteArray *> parts[] = {
        {"xl/workbook.xml", &workbook},
        {"xl/_rels/workbook.xml.rels", &rels},
        {"xl/worksheets/sheet1.xml", &sheet}};
    const bool stored = !sheet.isEmpty() && (sheet.front() & 1);
    for (const auto &[name, data] : parts) {
        QuaZipFile file(&zip);
        if (!file.open(QIODevice::WriteOnly, QuaZipNewInfo(QString::fromLatin1(name)), nullptr, 0,
                       stored ? 0 : Z_DEFLATED))
            std::abort();
        file.write(*data);
        file.close();
    }
    zip.close();
    return bytes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
    const QByteArray bytes =
        LooksLikeZip(std::string_view(input.constData(), size)) ? input : workbookAround(input);
    ReadXlsxSheets(bytes);
    const Mt5ReportReading reading = ReadMt5Report(bytes);
    const ImportResult imported = ImportFuzzBytes(bytes.constData(), size_t(bytes.size()));
    // The import reads the report the reader reads, and nothing else.
    if (imported.table.has_value() != reading.report.has_value())
        std::abort();
    SummariseImport(imported, QLatin1Char('.'));
    return 0;
}
