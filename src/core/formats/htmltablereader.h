// A tolerant reader of HTML table rows: each cell as the text a browser would show.
#pragma once

#include "formats/bytesource.h"
#include "statement/largearray.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

/// How a text is taken from its source.
struct HtmlReading {
    /// Bytes taken from the source at a time (more when a row runs on past them): a chunk small
    /// enough to stay in the processor's cache while its rows are read is read fastest.
    size_t chunkBytes = size_t(256) << 10;
    /// Stop (ReadEnd::NotUtf8) once a cell's text has held a byte outside ASCII while the bytes
    /// are not all valid UTF-8: the text's charset is then still to be settled. (Cells of ASCII
    /// only read the same in every charset the import knows.)
    bool checkUtf8 = false;
    /// Told the bytes taken from the source so far after each chunk; false stops the reading
    /// (ReadEnd::Cancelled). May be empty.
    std::function<bool(uint64_t taken)> progress;
};

/// Why the reading of a text stopped.
enum class ReadEnd {
    TextEnded,    ///< at the end of the text (or not stopped yet)
    SourceFailed, ///< the source could not read
    Cancelled,    ///< the progress callback said to stop
    NotUtf8,      ///< see HtmlReading::checkUtf8
};

/// Walks the table rows of an HTML text (UTF-8) in document order, tolerating what browsers
/// tolerate: end tags left out, unquoted attributes, tags inside cells, comments, and nested
/// tables (a row or table opened inside an open row ends that row first). A cell's text has its
/// tags and comments removed, character references decoded (&nbsp;, &amp;, &#160;, ...) and
/// white space, no-break spaces included, collapsed to single blanks with none at either end.
class HtmlTableReader {
public:
    /// Reads the text `windows` show, a chunk at a time as the rows need it: only a chunk and a
    /// row (or markup) that runs on past it are held, and the rows read are the same whatever
    /// the chunks' size.
    HtmlTableReader(TextWindows windows, HtmlReading how);
    /// Reads the text `source` gives, through CopiedWindows.
    HtmlTableReader(ByteSource source, HtmlReading how);
    /// Reads `html`, in memory already, in place (`checkUtf8` as in HtmlReading).
    explicit HtmlTableReader(std::string_view html, bool checkUtf8 = false);

    /// Reads the next row; false when the text holds no further row, or the reading stopped
    /// (end() tells why).
    bool nextRow();

    int cellCount() const { return int(m_cells.size()); }
    /// The text of cell `index` of the current row; valid until the next call of nextRow().
    std::string_view cell(int index) const
    {
        const CellRef &c = m_cells[size_t(index)];
        return std::string_view((c.inScratch ? m_scratch.data() : m_text.data()) + c.begin,
                                c.length);
    }
    /// False when cell `index` surely holds no blank (a quick test before removing blanks).
    bool cellMayHaveBlank(int index) const { return m_cells[size_t(index)].mayHaveBlank; }
    /// False when the text ended inside the row: it may have been cut short there.
    bool rowClosed() const { return m_rowClosed; }
    /// 1-based line of the text on which the current row starts (counted when asked; the lines
    /// of the chunks already read are counted as they are let go).
    int rowLine() const;
    /// Why nextRow() returned false.
    ReadEnd end() const { return m_end; }

private:
    struct CellRef {
        size_t begin = 0;
        size_t length = 0;
        bool inScratch = false;
        bool mayHaveBlank = true;
    };
    // A part of a cell's text: bytes of the source, or one blank (a <br>) when begin == npos.
    struct Segment {
        size_t begin;
        size_t end;
    };

    bool readRow();
    bool takeChunk();
    void checkUtf8(size_t end, bool last, bool ascii = false);
    void countAndCheck(size_t end);
    void closeCell();
    void readPlainCells();
    void addSegment(size_t begin, size_t end)
    {
        if (m_segmentCount++ == 0)
            m_firstSegment = {begin, end};
        else
            m_segments.push_back({begin, end});
    }
    size_t tagEnd(size_t from);
    size_t skipRawText(size_t from, std::string_view name);
    void appendCleanText();

    TextWindows m_windows;
    HtmlReading m_how;
    std::string_view m_text;     // the chunk held, from the first byte not yet done with
    uint64_t m_textAt = 0;       // where m_text begins in the whole text
    bool m_textComplete = false; // m_text runs to the end of the text
    uint64_t m_taken = 0;        // bytes of the text shown so far
    ReadEnd m_end = ReadEnd::TextEnded;
    bool m_validUtf8 = true; // the bytes checked so far are valid UTF-8 (when checked)
    size_t m_checkedTo = 0;  // the UTF-8 check goes on from here
    size_t m_pos = 0;
    size_t m_rowStart = 0;
    bool m_rowClosed = false;
    bool m_cellOpen = false;
    mutable size_t m_countedTo = 0; // rowLine() counts on from here
    mutable int m_countedLines = 1;
    std::vector<CellRef> m_cells;
    Segment m_firstSegment{0, 0};
    size_t m_segmentCount = 0;
    bool m_textNeedsCleaning = false; // the cell's text may differ from its bytes
    bool m_textHasBlank = false;
    bool m_nonAsciiText = false;     // some cell's text held a byte outside ASCII
    std::vector<Segment> m_segments; // the cell's segments after the first
    std::string m_scratch;
    // The start tag each of a row's first cells had the last time it was read the quick way: a
    // cell whose tag has the same bytes ends its tag at the same place, without a search.
    struct KnownTag {
        char bytes[48];
        uint8_t length = 0;
    };
    KnownTag m_knownTags[16];
    KnownTag m_knownRowTags[2]; // the last two row start tags (rows often alternate two)
    enum class KnownRow { No, Begun, Whole };
    KnownRow readKnownRow();
    void rememberRowTag(size_t begin, size_t end);
};
