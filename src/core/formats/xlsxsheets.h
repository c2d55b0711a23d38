// The sheets of an Excel workbook (.xlsx) as cell texts, read from the file's bytes.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <cstdint>
#include <vector>

/// One cell that holds a value: its column (0 = A) and its text.
struct XlsxCell {
    int column = 0;
    QString text;
};

/// One row of a sheet: its number (1 = the first row) and the cells that hold a value, in
/// ascending column order.
struct XlsxRow {
    int number = 0;
    std::vector<XlsxCell> cells;

    /// The text of the cell in `column`; empty when the row has no value there.
    QString text(int column) const;
};

struct XlsxSheet {
    QString name;
    std::vector<XlsxRow> rows; ///< in the order the sheet lists them
};

/// The workbook's sheets in workbook order, or why they could not be read.
struct XlsxSheets {
    std::vector<XlsxSheet> sheets;
    /// Empty when the workbook was read; else one line for the user, in Russian.
    QString error;
};

/// How much a part of the file may unpack to.
struct XlsxLimits {
    /// The parts read may unpack to at most this many times the file's size ...
    uint64_t ratio = 50;
    /// ... and never to more than this many bytes in all.
    uint64_t maxBytes = uint64_t(1) << 30;
};

/// Reads the sheets of an .xlsx file held in `bytes`: the workbook's sheet list (following
/// xl/_rels/workbook.xml.rels), shared strings (rich text runs joined, phonetic runs left out),
/// inline strings, and every other cell as the text of its stored value (a formula's cached
/// value, never the formula). XML parts may be UTF-8 or UTF-16 with a byte-order mark. A part
/// that unpacks past the limits, a part with a document type declaration, a damaged archive or
/// one without a workbook gives an error instead.
XlsxSheets ReadXlsxSheets(const QByteArray &bytes, const XlsxLimits &limits = XlsxLimits());

/// True when `bytes` begin like a zip archive (a local file header or an empty archive's end).
bool LooksLikeZip(QByteArrayView bytes);
