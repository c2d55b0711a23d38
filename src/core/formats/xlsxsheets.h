// The sheets of an Excel workbook (.xlsx) as rows of cell texts, streamed from the archive.
#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

class QIODevice;

/// One cell that holds a value: its column (0 = A) and its text (UTF-8), valid while its row is
/// being given.
struct XlsxCellView {
    int column = 0;
    std::string_view text;
};

/// How much the parts of an archive may unpack to.
struct XlsxLimits {
    /// Every part, and all parts read together, may unpack to at most this many times the
    /// archive's size (the terminal's reports unpack to about 12 times theirs) ...
    uint64_t ratio = 50;
    /// ... and the parts whose content is kept (shared strings, the workbook, relationships)
    /// to no more than this many bytes in all. A sheet is read as a stream and never kept.
    uint64_t maxBytes = uint64_t(1) << 30;
};

/// What a reading of the rows is told and tells.
struct XlsxRowReading {
    /// Told each sheet before its rows: its place in workbook order and its name. False stops
    /// the reading. May be empty.
    std::function<bool(int sheet, const QString &name)> sheet;
    /// Given each row of a sheet's data in sheet order: its number (1 = the first row) and the
    /// cells that hold a value, in ascending column order. False stops the reading.
    std::function<bool(int row, const std::vector<XlsxCellView> &cells)> row;
    /// Told how far the reading is after each piece of a part is read, in bytes of the
    /// archive: its size times the share of what its directory says the parts unpack to that
    /// was unpacked so far (never more than the size, never less than before); false stops the
    /// reading. May be empty.
    std::function<bool(int64_t done)> progress;
};

/// How a reading of the rows ended.
struct XlsxRowsEnd {
    /// Empty when the rows were read (or a callback stopped them); else one line for the user,
    /// in Russian.
    QString error;
    bool noWorkbook = false; ///< the error: a zip archive, but no workbook in it
    bool stopped = false;    ///< a callback returned false
};

/// Reads the rows of the sheets of the .xlsx archive `archive` (open for reading, its size
/// known): the workbook's sheet list (following xl/_rels/workbook.xml.rels), shared strings
/// (rich text runs joined, phonetic runs left out), inline strings, and every other cell as the
/// text of its stored value (a formula's cached value, never the formula), straight from the
/// archive: a sheet is unpacked and read a piece at a time and each row given as it is read, up
/// to the end of the sheet's data. XML parts may be UTF-8 or UTF-16 with a byte-order mark.
/// A part that unpacks past the limits, a part with a document type declaration (so no entity
/// is ever declared), a damaged archive (also one whose damage shows only at the end of a sheet
/// already given) or one without a workbook gives an error.
XlsxRowsEnd ReadXlsxRows(QIODevice &archive, const XlsxRowReading &how,
                         const XlsxLimits &limits = XlsxLimits());

/// One row of a sheet read whole: its number and the cells that hold a value, by column.
struct XlsxCell {
    int column = 0;
    QString text;
};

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

/// The sheets of an .xlsx file held in `bytes`, every row kept (ReadXlsxRows over them).
XlsxSheets ReadXlsxSheets(const QByteArray &bytes, const XlsxLimits &limits = XlsxLimits());
