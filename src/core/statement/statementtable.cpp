// Compact storage of the statement: one buffer, offsets per row and cell; the row builder.
#include "statementtable.h"

#include <cstring>
#include <utility>

// Any column outside 0 .. 13, Column::Count included, gives an empty string instead of indexing
// past the array.
QString ColumnName(int column)
{
    // These are the enum's own spellings, without spaces, unlike the file header's cells below.
    static const char *const names[StatementTable::kColumnCount] = {
        "Ticket",   "OpenDate",   "OpenTime",  "Type",      "Size",       "Symbol", "OpenPrice",
        "StopLoss", "TakeProfit", "CloseDate", "CloseTime", "ClosePrice", "Swap",   "Profit"};
    return column >= 0 && column < StatementTable::kColumnCount ? QString::fromLatin1(names[column])
                                                                : QString();
}

QStringList StatementHeaderCells()
{
    // The header keeps the file's wording: Symbol is "Item", and both OpenPrice and ClosePrice are
    // "Price", so these cells can't be turned back into column indices.
    return {QStringLiteral("Ticket"),     QStringLiteral("Open Date"),  QStringLiteral("Open Time"),
            QStringLiteral("Type"),       QStringLiteral("Size"),       QStringLiteral("Item"),
            QStringLiteral("Price"),      QStringLiteral("S / L"),      QStringLiteral("T / P"),
            QStringLiteral("Close Date"), QStringLiteral("Close Time"), QStringLiteral("Price"),
            QStringLiteral("Swap"),       QStringLiteral("Profit")};
}

StatementTable::StatementTable()
{
    // Two empty rows, the header and one order row, give rowCount 2, so the default RowSelection
    // still covers row 1.
    StatementTableBuilder builder;
    builder.addRow(QStringList());
    builder.addRow(QStringList());
    *this = builder.finish();
}

StatementTable::StatementTable(LargeArray<char> buffer, LargeArray<uint64_t> rowStart,
                               LargeArray<uint32_t> cellEnd)
    : m_buffer(std::move(buffer)), m_rowStart(std::move(rowStart)), m_cellEnd(std::move(cellEnd))
{
}

QString StatementTable::cell(int row, int column) const
{
    // A QString is decoded on each call; comparisons that only need bytes can use cellUtf8 and
    // skip this.
    const std::string_view bytes = cellUtf8(row, column);
    return QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
}

QStringList StatementTable::rowTexts(int row) const
{
    QStringList texts;
    texts.reserve(kColumnCount);
    for (int c = 0; c < kColumnCount; ++c)
        texts.append(cell(row, c));
    return texts;
}

void StatementTable::setCell(int row, int column, const QString &text)
{
    // All 14 fields are copied out before anything is appended, because appending may move
    // m_buffer and leave the cellUtf8 views of the row dangling.
    QByteArray fields[kColumnCount];
    for (int c = 0; c < kColumnCount; ++c) {
        if (c == column) {
            fields[c] = text.toUtf8();
        } else {
            const std::string_view old = cellUtf8(row, c);
            fields[c] = QByteArray(old.data(), qsizetype(old.size()));
        }
    }
    // The row's new copy goes to the end of the buffer; its old bytes are simply left behind.
    const size_t start = m_buffer.size();
    // m_cellEnd does not grow here, so this pointer stays valid while the buffer is appended to.
    uint32_t *ends = &m_cellEnd[size_t(row) * kColumnCount];
    uint32_t offset = 0;
    // Ends count from the row's new start and exclude the separator: for cells "7" and "BUY",
    // ends[0] is 1 and ends[1] is 5.
    for (int c = 0; c < kColumnCount; ++c) {
        m_buffer.append(fields[c].constData(), size_t(fields[c].size()));
        m_buffer.push_back(';');
        offset += uint32_t(fields[c].size());
        ends[c] = offset;
        offset += 1;
    }
    // The start moves only after the new copy is complete; each edit adds the row's full length to
    // the buffer.
    m_rowStart[size_t(row)] = start;
}

size_t StatementTable::memoryBytes() const
{
    // Capacities, not sizes, are summed, so reserved but unused space counts too.
    return m_buffer.capacityBytes() + m_rowStart.capacityBytes() + m_cellEnd.capacityBytes();
}

StatementTable StatementTable::fromRows(const std::vector<QStringList> &rows)
{
    StatementTableBuilder builder;
    for (const QStringList &row : rows)
        builder.addRow(row);
    return builder.finish();
}

void StatementTableBuilder::reserve(size_t rows, size_t bytes)
{
    m_buffer.reserve(bytes);
    m_rowStart.reserve(rows);
    m_cellEnd.reserve(rows * StatementTable::kColumnCount);
}

void StatementTableBuilder::addRow(const QStringList &cells)
{
    // The QByteArrays keep the UTF-8 bytes alive while addRow reads the views into them.
    QByteArray utf8[StatementTable::kColumnCount];
    std::string_view views[StatementTable::kColumnCount];
    const int count = int(std::min<qsizetype>(cells.size(), StatementTable::kColumnCount));
    for (int c = 0; c < count; ++c) {
        utf8[c] = cells.at(c).toUtf8();
        views[c] = std::string_view(utf8[c].constData(), size_t(utf8[c].size()));
    }
    addRow(views, count);
}

namespace {

// Copies a cell's bytes; the short texts most cells are (prices, times, tickets) without a
// library call.
inline void copyCell(char *to, const char *from, size_t n)
{
    // Two overlapping 8-byte moves cover any length from 8 to 16: for n = 11, bytes 0..7 and 3..10
    // are copied.
    if (n >= 8 && n <= 16) {
        uint64_t head, tail;
        std::memcpy(&head, from, 8);
        std::memcpy(&tail, from + n - 8, 8);
        std::memcpy(to, &head, 8);
        std::memcpy(to + n - 8, &tail, 8);
    } else if (n >= 4 && n < 8) {
        uint32_t head, tail;
        std::memcpy(&head, from, 4);
        std::memcpy(&tail, from + n - 4, 4);
        std::memcpy(to, &head, 4);
        std::memcpy(to + n - 4, &tail, 4);
    } else if (n > 16) {
        std::memcpy(to, from, n);
    } else {
        // Below 4 bytes each byte is copied in turn; for n = 0 nothing is read, so an empty view
        // with a null pointer is fine here.
        for (size_t i = 0; i < n; ++i)
            to[i] = from[i];
    }
}

} // namespace

void StatementTableBuilder::addRow(const std::string_view *cells, int count)
{
    // One resize per row, then plain copies: rows are added by the hundred thousand.
    const size_t start = m_buffer.size();
    // Counting starts at 14 for the separators: cells "1" and "BUY" need 14 + 1 + 3 = 18 bytes.
    size_t bytes = StatementTable::kColumnCount;
    for (int c = 0; c < count && c < StatementTable::kColumnCount; ++c)
        bytes += cells[c].size();
    // The buffer is left uninitialised because the loop below writes every byte of it: each cell's
    // bytes and its separator.
    m_buffer.resizeUninitialised(start + bytes);
    const size_t endsAt = m_cellEnd.size();
    m_cellEnd.resizeUninitialised(endsAt + StatementTable::kColumnCount);
    m_rowStart.push_back(start);
    char *out = m_buffer.data() + start;
    uint32_t *ends = m_cellEnd.data() + endsAt;
    uint32_t offset = 0;
    for (int c = 0; c < StatementTable::kColumnCount; ++c) {
        // Cells past `count` are stored as empty, so each row still gets a separator and an end
        // offset for all 14 columns.
        const std::string_view cell = c < count ? cells[c] : std::string_view();
        copyCell(out + offset, cell.data(), cell.size());
        offset += uint32_t(cell.size());
        out[offset] = ';';
        ends[c] = offset;
        offset += 1;
    }
}

StatementTable StatementTableBuilder::finish()
{
    // With no row added, one empty row is added, so the table still has at least one row.
    if (m_rowStart.empty())
        addRow(nullptr, 0);
    // std::exchange hands the storage over and leaves the builder empty, so later rows start a new
    // table.
    return StatementTable(std::exchange(m_buffer, {}), std::exchange(m_rowStart, {}),
                          std::exchange(m_cellEnd, {}));
}
