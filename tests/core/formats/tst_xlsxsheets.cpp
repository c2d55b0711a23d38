// Reading .xlsx sheets: real workbooks, the cell kinds, and archives that must be refused.
#include "formats/xlsxsheets.h"
#include "zipfixture.h"

#include <QFile>
#include <QTest>

// Qt Test fixture for reading .xlsx workbooks. Qt runs each private slot as a test, and a slot
// with a _data partner runs once for each row that partner adds.
class TestXlsxSheets : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void realWorkbooks_data();
    void realWorkbooks();
    void cachedValueNotFormula();
    void cellKinds_data();
    void cellKinds();
    void partEncodings_data();
    void partEncodings();
    void refused_data();
    void refused();
    void zipBomb();
    void lyingDeclaredSize();
    void damagedArchives_data();
    void damagedArchives();
};

namespace {

// Loads a workbook from the mt5 folder under TEST_DATA_DIR. A missing file stops the whole test
// run through qFatal, rather than failing one case.
QByteArray readFile(const QString &name)
{
    QFile file(QStringLiteral(TEST_DATA_DIR "/mt5/") + name);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing test file");
    return file.readAll();
}

// Puts the FF FE byte-order mark first, then appends QString's UTF-16 code units as raw bytes, two
// per unit. For example, five characters give 2 + 10 bytes.
QByteArray utf16WithMark(const QByteArray &utf8)
{
    const QString text = QString::fromUtf8(utf8);
    QByteArray out("\xFF\xFE", 2);
    out.append(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
    return out;
}

// Little-endian 16 and 32 bit fields of an archive's headers.
quint32 field32(const QByteArray &b, qsizetype at)
{
    // Assembles b[at]..b[at+3] with the least significant byte first. The uchar casts stop bytes
    // above 0x7F from sign-extending into the higher bits. For example, the bytes 50 4B 03 04 give
    // 0x04034b50.
    return quint32(uchar(b[at])) | quint32(uchar(b[at + 1])) << 8 |
           quint32(uchar(b[at + 2])) << 16 | quint32(uchar(b[at + 3])) << 24;
}
// The inverse of field32: writes v's four bytes with the least significant first, so 100 becomes
// 64 00 00 00.
void setField32(QByteArray &b, qsizetype at, quint32 v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = char((v >> (8 * i)) & 0xFF);
}

} // namespace

// Each row gives the file, its sheet names in workbook order, the number of the first sheet's last
// row (0 skips that check), and the texts of A1 and D3 of the first sheet.
void TestXlsxSheets::realWorkbooks_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("sheets");
    QTest::addColumn<int>("lastRow");
    QTest::addColumn<QString>("a1");
    QTest::addColumn<QString>("d3");
    // The terminal's export: one sheet, every XML part UTF-16 with a byte-order mark.
    QTest::newRow("report-07") << "report-07.xlsx" << QStringList{QStringLiteral("Sheet1")} << 104
                               << "Trade History Report"
                               << "1000106 (USD, Broker-Demo2, demo, Hedge)";
    QTest::newRow("report-04 French") << "report-04.xlsx" << QStringList{QStringLiteral("Sheet1")}
                                      << 0 << "Rapport d'historique de trading"
                                      << "1000103 (USD, Broker-Demo, demo, Hedge)";
    // Re-saved by Excel: three sheets in workbook order (not the order of their parts), UTF-8.
    QTest::newRow("report-05 Excel")
        << "report-05.xlsx"
        << QStringList{QStringLiteral("Pozicie"), QStringLiteral("Obchody"),
                       QStringLiteral("Objednavky")}
        << 0 << QString::fromUtf8("Správa obchodnej histórie")
        << "1000104 (EUR, Broker-Live, real, Hedge)";
}

// Reads the whole workbook and requires an empty error before looking at the sheets, since front()
// on an empty list would be undefined.
void TestXlsxSheets::realWorkbooks()
{
    QFETCH(QString, file);
    QFETCH(QStringList, sheets);
    QFETCH(int, lastRow);
    QFETCH(QString, a1);
    QFETCH(QString, d3);
    const XlsxSheets book = ReadXlsxSheets(readFile(file));
    QVERIFY2(book.error.isEmpty(), qPrintable(book.error));
    QStringList names;
    for (const XlsxSheet &s : book.sheets)
        names.append(s.name);
    QCOMPARE(names, sheets);
    const XlsxSheet &first = book.sheets.front();
    // Row numbers are one-based while text() takes a zero-based column, so text(0) is column A and
    // text(3) is column D.
    QCOMPARE(first.rows.front().number, 1);
    QCOMPARE(first.rows.front().text(0), a1);
    QCOMPARE(first.rows.front().text(1), QString()); // merged over, no value
    // rows[2] is a position in the list, and it is row 3 only because rows 1, 2 and 3 are all
    // stored in these sheets.
    QCOMPARE(first.rows[2].number, 3);
    QCOMPARE(first.rows[2].text(3), d3);
    // Only report-07 checks its last row, which must be 104. The other rows pass 0.
    if (lastRow > 0)
        QCOMPARE(first.rows.back().number, lastRow);
}

void TestXlsxSheets::cachedValueNotFormula()
{
    // report-07 row 63: I..K are SUM formulas with cached values, L and M plain numbers.
    const XlsxSheets book = ReadXlsxSheets(readFile(QStringLiteral("report-07.xlsx")));
    QVERIFY(book.error.isEmpty());
    const auto &rows = book.sheets.front().rows;
    // The row is found by its number rather than by its position, because a position in rows need
    // not equal the row number.
    const auto row =
        std::find_if(rows.begin(), rows.end(), [](const XlsxRow &r) { return r.number == 63; });
    QVERIFY(row != rows.end());
    // Column 8 is I, a SUM formula. The expected text is the cached <v> exactly as stored, with
    // its six decimals, not the formula and not a recomputed sum.
    QCOMPARE(row->text(8), QStringLiteral("0.000000"));
    QCOMPARE(row->text(11), QStringLiteral("0.33"));
    QCOMPARE(row->text(12), QStringLiteral("50.94"));
    QCOMPARE(row->cells.size(), size_t(5));
}

void TestXlsxSheets::cellKinds_data()
{
    QTest::addColumn<QByteArray>("rows");
    QTest::addColumn<QByteArray>("strings");
    QTest::addColumn<QStringList>("expected"); // "ROW:COLUMN=text" of every cell, in order
    // Shared-string indices run as follows: 0 is plain; 1 is rich runs joined into "rich text"; 2
    // keeps the base text and drops the phonetic rPh run; 3 keeps its leading and trailing blanks
    // under xml:space="preserve".
    const QByteArray strings = "<si><t>plain</t></si>"
                               "<si><r><t>rich </t></r><r><rPr><b/></rPr><t>text</t></r></si>"
                               "<si><t>東京</t><rPh sb=\"0\" eb=\"2\"><t>トウキョウ</t></rPh></si>"
                               "<si><t xml:space=\"preserve\"> blanks </t></si>";
    QTest::newRow("shared strings")
        << QByteArray("<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c>"
                      "<c r=\"B1\" t=\"s\"><v>1</v></c>"
                      "<c r=\"C1\" t=\"s\"><v>2</v></c>"
                      "<c r=\"D1\" t=\"s\"><v>3</v></c></row>")
        << strings
        << QStringList{"1:0=plain", "1:1=rich text", QString::fromUtf8("1:2=東京"), "1:3= blanks "};
    // Inline strings need no shared-string table, so the strings column is empty. Runs inside <is>
    // are joined, as with shared strings.
    QTest::newRow("inline strings") << QByteArray("<row r=\"2\"><c r=\"B2\" t=\"inlineStr\"><is>"
                                                  "<t>in</t></is></c><c r=\"C2\" t=\"inlineStr\">"
                                                  "<is><r><t>li</t></r><r><t>ne</t></r></is></c>"
                                                  "</row>")
                                    << QByteArray() << QStringList{"2:1=in", "2:2=line"};
    // Values keep their stored text (200000.00 is not reformatted), and a formula cell yields its
    // cached value. E3 has only a style and F3 has a formula with no <v>, so neither appears in
    // the expected list.
    QTest::newRow("numbers as stored")
        << QByteArray("<row r=\"3\"><c r=\"A3\"><v>200000.00</v></c>"
                      "<c r=\"B3\" t=\"n\"><v>0.88683999999999996</v></c>"
                      "<c r=\"C3\"><f>SUM(A3:B3)</f><v>200000.886840</v></c>"
                      "<c r=\"D3\" t=\"str\"><f>A3&amp;\"x\"</f><v>200000x</v></c>"
                      "<c r=\"E3\" s=\"4\"/><c r=\"F3\"><f>A3</f></c></row>")
        << QByteArray()
        << QStringList{"3:0=200000.00", "3:1=0.88683999999999996", "3:2=200000.886840",
                       "3:3=200000x"};
    // A row without r follows the previous row (the first becomes 1), and a cell without r takes
    // the column after the previous cell. AA2 is column 26, since A..Z are 0..25, so the next
    // unnamed cell is 27.
    QTest::newRow("cells and rows without references")
        << QByteArray("<row><c><v>1</v></c><c><v>2</v></c></row><row><c r=\"AA2\"><v>3</v></c>"
                      "<c><v>4</v></c></row>")
        << QByteArray() << QStringList{"1:0=1", "1:1=2", "2:26=3", "2:27=4"};
    // C5 comes before A5 in the XML, but the expected list has column 0 first, so cells are
    // ordered by column.
    QTest::newRow("cells out of column order")
        << QByteArray("<row r=\"5\"><c r=\"C5\"><v>3</v></c><c r=\"A5\"><v>1</v></c></row>")
        << QByteArray() << QStringList{"5:0=1", "5:2=3"};
}

void TestXlsxSheets::cellKinds()
{
    QFETCH(QByteArray, rows);
    QFETCH(QByteArray, strings);
    QFETCH(QStringList, expected);
    // OneSheetWorkbook wraps the rows and strings into a one-sheet archive, and the test requires
    // that sheet's name to be Data.
    const XlsxSheets book = ReadXlsxSheets(OneSheetWorkbook(rows, strings));
    QVERIFY2(book.error.isEmpty(), qPrintable(book.error));
    QCOMPARE(book.sheets.size(), size_t(1));
    QCOMPARE(book.sheets[0].name, QStringLiteral("Data"));
    QStringList cells;
    for (const XlsxRow &r : book.sheets[0].rows)
        for (const XlsxCell &c : r.cells)
            cells.append(QStringLiteral("%1:%2=%3").arg(r.number).arg(c.column).arg(c.text));
    QCOMPARE(cells, expected);
}

void TestXlsxSheets::partEncodings_data()
{
    QTest::addColumn<bool>("utf16");
    QTest::newRow("UTF-8") << false;
    QTest::newRow("UTF-16 with a byte-order mark") << true;
}

// Runs once with every part UTF-8 and once with every part UTF-16 behind a mark.
void TestXlsxSheets::partEncodings()
{
    QFETCH(bool, utf16);
    // encode is applied to every XML part, including the workbook and its relations, not only the
    // sheet. The non-ASCII sheet name and string then prove the text was decoded, not merely that
    // ASCII bytes survived.
    auto encode = [&](const QByteArray &xml) { return utf16 ? utf16WithMark(xml) : xml; };
    const QByteArray strings = QByteArray("<?xml version=\"1.0\"?><sst xmlns=\"") +
                               SpreadsheetNamespace() +
                               "\"><si><t>Název účtu: ポジション</t></si></sst>";
    const QByteArray book = ZipOf(
        {{QStringLiteral("xl/workbook.xml"), encode(WorkbookXml({QString::fromUtf8("Pozície")}))},
         {QStringLiteral("xl/_rels/workbook.xml.rels"), encode(WorkbookRels(1, true))},
         {QStringLiteral("xl/sharedStrings.xml"), encode(strings)},
         {QStringLiteral("xl/worksheets/sheet1.xml"),
          encode(SheetXml("<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c></row>"))}});
    const XlsxSheets read = ReadXlsxSheets(book);
    QVERIFY2(read.error.isEmpty(), qPrintable(read.error));
    QCOMPARE(read.sheets[0].name, QString::fromUtf8("Pozície"));
    QCOMPARE(read.sheets[0].rows[0].text(0), QString::fromUtf8("Název účtu: ポジション"));
}

void TestXlsxSheets::refused_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // The message is a fragment that must occur somewhere in the error text, not the whole text.
    QTest::addColumn<QString>("message"); // a part of the error text
    // Bytes that are not an archive, and empty input, must both produce the same damaged-file
    // fragment.
    QTest::newRow("not a zip") << QByteArray("<html>not a workbook</html>")
                               << QStringLiteral("повреждён");
    QTest::newRow("empty") << QByteArray() << QStringLiteral("повреждён");
    QTest::newRow("a zip without a workbook")
        << ZipOf({{QStringLiteral("hello.txt"), QByteArray("hello")}})
        << QStringLiteral("нет книги Excel");
    // Entity b expands a tenfold. The reader must refuse the DOCTYPE declaration itself, with an
    // error naming it, instead of expanding entities.
    const QByteArray dtd = "<?xml version=\"1.0\"?><!DOCTYPE worksheet [<!ENTITY a "
                           "\"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">]>"
                           "<worksheet xmlns=\"" +
                           QByteArray(SpreadsheetNamespace()) +
                           "\"><sheetData><row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>&b;"
                           "</t></is></c></row></sheetData></worksheet>";
    QTest::newRow("a document type declaration")
        << ZipOf({{QStringLiteral("xl/workbook.xml"), WorkbookXml({QStringLiteral("S")})},
                  {QStringLiteral("xl/_rels/workbook.xml.rels"), WorkbookRels(1, false)},
                  {QStringLiteral("xl/worksheets/sheet1.xml"), dtd}})
        << QStringLiteral("DOCTYPE");
    // The <c> element is never closed, and the error must name the part whose XML failed.
    QTest::newRow("malformed XML") << OneSheetWorkbook("<row r=\"1\"><c r=\"A1\"><v>1</v></row>")
                                   << QStringLiteral("xl/worksheets/sheet1.xml");
    // Index 7 is asked for while the table holds only index 0, and the error must cite the number
    // asked for.
    QTest::newRow("shared string out of range")
        << OneSheetWorkbook("<row r=\"1\"><c r=\"A1\" t=\"s\"><v>7</v></c></row>",
                            "<si><t>only one</t></si>")
        << QStringLiteral("№7");
    // The relations point at sheet1.xml, which the archive lacks, and the error must name that
    // part.
    QTest::newRow("sheet part missing")
        << ZipOf({{QStringLiteral("xl/workbook.xml"), WorkbookXml({QStringLiteral("S")})},
                  {QStringLiteral("xl/_rels/workbook.xml.rels"), WorkbookRels(1, false)}})
        << QStringLiteral("нет части «xl/worksheets/sheet1.xml»");
}

void TestXlsxSheets::refused()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    const XlsxSheets book = ReadXlsxSheets(bytes);
    QVERIFY2(book.error.contains(message), qPrintable(book.error));
    // On every refusal, no sheets are returned alongside the error.
    QVERIFY(book.sheets.empty());
}

void TestXlsxSheets::zipBomb()
{
    // 16 MB of zeros pack into a few kilobytes: far past 50 times the archive's size.
    const QByteArray zeros(16 << 20, '\0');
    const QByteArray bomb =
        ZipOf({{QStringLiteral("xl/workbook.xml"), WorkbookXml({QStringLiteral("S")})},
               {QStringLiteral("xl/_rels/workbook.xml.rels"), WorkbookRels(1, false)},
               {QStringLiteral("xl/worksheets/sheet1.xml"), zeros}});
    // A precondition of the test: the archive must be under 1/50 of the unpacked size, that is
    // under 335,544 bytes, so that the ratio limit is what trips.
    QVERIFY(bomb.size() < (16 << 20) / 50);
    const XlsxSheets book = ReadXlsxSheets(bomb);
    // The error must name the oversized part and carry the size-unit fragment.
    QVERIFY2(book.error.contains(QStringLiteral("xl/worksheets/sheet1.xml")) &&
                 book.error.contains(QStringLiteral("МБ")),
             qPrintable(book.error));
    // The same with a ceiling in bytes below the ratio's.
    XlsxLimits small;
    // With maxBytes at 1000, even the genuine report-07 must be refused, because its parts unpack
    // to more than 1000 bytes.
    small.maxBytes = 1000;
    QVERIFY(!ReadXlsxSheets(readFile(QStringLiteral("report-07.xlsx")), small).error.isEmpty());
}

void TestXlsxSheets::lyingDeclaredSize()
{
    // A part whose headers claim 100 bytes while it unpacks to 16 MB: never read past the claim
    // unnoticed.
    QByteArray bomb =
        ZipOf({{QStringLiteral("xl/workbook.xml"), WorkbookXml({QStringLiteral("S")})},
               {QStringLiteral("xl/_rels/workbook.xml.rels"), WorkbookRels(1, false)},
               {QStringLiteral("xl/worksheets/sheet1.xml"), QByteArray(16 << 20, '\0')}});
    int patched = 0;
    // Scans every offset for the two header signatures. The bound at + 4 keeps the signature read
    // within the array.
    for (qsizetype at = 0; at + 4 <= bomb.size(); ++at) {
        const quint32 sig = field32(bomb, at);
        // 0x04034b50 and 0x02014b50 are the ZIP local-header and central-directory signatures,
        // with the uncompressed size at offsets 22 and 24. Matching the 16 MB size as well ensures
        // that only the sheet entry is changed.
        if (sig == 0x04034b50 && field32(bomb, at + 22) == quint32(16 << 20)) {
            setField32(bomb, at + 22, 100); // local header: uncompressed size
            ++patched;
        } else if (sig == 0x02014b50 && field32(bomb, at + 24) == quint32(16 << 20)) {
            setField32(bomb, at + 24, 100); // central directory: uncompressed size
            ++patched;
        }
    }
    // Exactly two matches are required, the sheet's local header and its central-directory entry,
    // or the archive is not the one the test intends.
    QCOMPARE(patched, 2);
    const XlsxSheets book = ReadXlsxSheets(bomb);
    // The reader must report an error rather than quietly stop at 100 bytes or unpack the full 16
    // MB.
    QVERIFY2(!book.error.isEmpty(), "a part larger than it claims was taken");
}

void TestXlsxSheets::damagedArchives_data()
{
    QTest::addColumn<QString>("damage");
    QTest::newRow("cut in half") << "cut";
    QTest::newRow("cut before its end record") << "cut-end";
    QTest::newRow("compressed bytes overwritten") << "overwrite";
}

void TestXlsxSheets::damagedArchives()
{
    QFETCH(QString, damage);
    QByteArray bytes = readFile(QStringLiteral("report-07.xlsx"));
    if (damage == QLatin1String("cut"))
        bytes.truncate(bytes.size() / 2);
    else if (damage == QLatin1String("cut-end"))
        bytes.chop(10);
    else {
        // Inside the sheet's compressed bytes, past its local header.
        const qsizetype sheet = bytes.indexOf("xl/worksheets/sheet1.xml");
        QVERIFY(sheet > 0);
        for (qsizetype i = sheet + 200; i < sheet + 1200; ++i)
            bytes[i] = char(i * 7);
    }
    const XlsxSheets book = ReadXlsxSheets(bytes);
    // Every kind of damage must give an error that starts with the same fixed damaged-file prefix.
    QVERIFY2(book.error.startsWith(QStringLiteral("файл Excel повреждён")), qPrintable(book.error));
}

QTEST_GUILESS_MAIN(TestXlsxSheets)
#include "tst_xlsxsheets.moc"
