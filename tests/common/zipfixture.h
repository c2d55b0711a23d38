// Builds small zip archives and Excel workbooks in memory for the tests, with QuaZip.
#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <quazip.h>
#include <quazipfile.h>
#include <quazipnewinfo.h>

#include <utility>
#include <vector>

using ZipParts = std::vector<std::pair<QString, QByteArray>>;

/// A zip archive of `parts`, in their order.
inline QByteArray ZipOf(const ZipParts &parts)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    QuaZip zip(&buffer);
    if (!zip.open(QuaZip::mdCreate))
        qFatal("cannot create a zip");
    for (const auto &[name, data] : parts) {
        QuaZipFile file(&zip);
        if (!file.open(QIODevice::WriteOnly, QuaZipNewInfo(name)))
            qFatal("cannot add to a zip");
        file.write(data);
        file.close();
    }
    zip.close();
    return bytes;
}

inline const char *SpreadsheetNamespace()
{
    return "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
}
inline const char *RelationshipsNamespace()
{
    return "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
}

/// xl/workbook.xml naming sheets rId1, rId2, ... in this order.
inline QByteArray WorkbookXml(const QStringList &sheetNames)
{
    QByteArray xml = QByteArray("<?xml version=\"1.0\"?><workbook xmlns=\"") +
                     SpreadsheetNamespace() + "\" xmlns:r=\"" + RelationshipsNamespace() +
                     "\"><sheets>";
    for (int i = 0; i < sheetNames.size(); ++i)
        xml += "<sheet name=\"" + sheetNames[i].toUtf8() + "\" sheetId=\"" +
               QByteArray::number(i + 1) + "\" r:id=\"rId" + QByteArray::number(i + 1) + "\"/>";
    return xml + "</sheets></workbook>";
}

/// xl/_rels/workbook.xml.rels: rId1.. the sheets worksheets/sheetN.xml, and the shared strings.
inline QByteArray WorkbookRels(int sheets, bool sharedStrings)
{
    QByteArray xml = "<?xml version=\"1.0\"?><Relationships "
                     "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
    for (int i = 1; i <= sheets; ++i)
        xml += "<Relationship Id=\"rId" + QByteArray::number(i) + "\" Type=\"" +
               RelationshipsNamespace() + "/worksheet\" Target=\"worksheets/sheet" +
               QByteArray::number(i) + ".xml\"/>";
    if (sharedStrings)
        xml += QByteArray("<Relationship Id=\"rId99\" Type=\"") + RelationshipsNamespace() +
               "/sharedStrings\" Target=\"sharedStrings.xml\"/>";
    return xml + "</Relationships>";
}

/// A worksheet part holding `rows` (<row> elements).
inline QByteArray SheetXml(const QByteArray &rows)
{
    return QByteArray("<?xml version=\"1.0\"?><worksheet xmlns=\"") + SpreadsheetNamespace() +
           "\"><sheetData>" + rows + "</sheetData></worksheet>";
}

/// A workbook of one sheet "Data" holding `rows`, with `strings` (<si> elements) as its shared
/// strings when there are any.
inline QByteArray OneSheetWorkbook(const QByteArray &rows, const QByteArray &strings = QByteArray())
{
    ZipParts parts{
        {QStringLiteral("xl/workbook.xml"), WorkbookXml({QStringLiteral("Data")})},
        {QStringLiteral("xl/_rels/workbook.xml.rels"), WorkbookRels(1, !strings.isEmpty())},
        {QStringLiteral("xl/worksheets/sheet1.xml"), SheetXml(rows)}};
    if (!strings.isEmpty())
        parts.push_back({QStringLiteral("xl/sharedStrings.xml"),
                         QByteArray("<?xml version=\"1.0\"?><sst xmlns=\"") +
                             SpreadsheetNamespace() + "\">" + strings + "</sst>"});
    return ZipOf(parts);
}
