// Result grid model.
#include "resultgridmodel.h"

#include "roles.h"
#include "statement/parsenumber.h"

#include <QColor>

namespace {

// The grids write numbers with the system's separator; both marks read back.
std::optional<double> numberOf(const QString &text)
{
    // An empty cell is no number without reaching ParseNumber; any other text goes to ParseNumber
    // with a comma as the separator argument, and an empty optional back means the text is not a
    // number.
    return text.isEmpty() ? std::nullopt : ParseNumber(text, QLatin1Char(','));
}

// Right-aligned: a number, or lines of numbers (a calendar day and its result).
bool alignedRight(const QString &text)
{
    if (text.isEmpty())
        return false;
    // Every line must read as a number on its own: "12\n-3,5" stands right, "12\nnote" stands
    // left, and a one-line cell takes the same test once.
    for (const QStringView line : QStringView(text).split(QLatin1Char('\n')))
        if (!numberOf(line.toString()))
            return false;
    return true;
}

} // namespace

QString ResultGridModel::TotalCaption()
{
    // data() compares cell 0 of each row with this translated text for TotalRowRole, so a grid
    // builder must write exactly this caption for its total row to stay last.
    return tr("Итого");
}

void ResultGridModel::setGrid(std::vector<QStringList> rows,
                              std::vector<std::vector<std::optional<Shade>>> shades)
{
    // The reset brackets the swap so views drop indexes into the old rows; the header captions
    // live in m_rows[0], and the signal after the reset repaints them across every new column.
    beginResetModel();
    m_rows = std::move(rows);
    // Row 0 must always exist: rowCount subtracts one for it and headerData reads front(), so an
    // empty grid becomes a header-only grid with no rows.
    if (m_rows.empty())
        m_rows.emplace_back();
    // Shades may be shorter than the rows or empty; data() checks both bounds before reading one.
    m_shades = std::move(shades);
    // The widest row, header included, sets the column count: a header of 8 and a row of 5 give 8
    // columns, and the row's last 3 cells read as empty through value().
    m_columns = 0;
    for (const QStringList &row : m_rows)
        m_columns = std::max(m_columns, int(row.size()));
    endResetModel();
    // With no columns, std::max keeps the last section at 0 rather than -1.
    Q_EMIT headerDataChanged(Qt::Horizontal, 0, std::max(0, m_columns - 1));
}

void ResultGridModel::setHeader(const QStringList &header)
{
    // Only the header: no data rows, and the default argument clears any shades.
    std::vector<QStringList> rows{header};
    setGrid(std::move(rows));
}

int ResultGridModel::rowCount(const QModelIndex &parent) const
{
    // The header row is not a data row: a header plus 3 rows gives 3.
    return parent.isValid() ? 0 : int(m_rows.size()) - 1;
}

int ResultGridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_columns;
}

QVariant ResultGridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    // View row 0 maps to m_rows[1], past the header.
    const size_t row = size_t(index.row()) + 1;
    if (role == Qt::DisplayRole)
        return m_rows[row].value(index.column());
    if (role == Qt::TextAlignmentRole) {
        const bool right = alignedRight(m_rows[row].value(index.column()));
        return int((right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    }
    // Numbers go out as doubles and everything else as text; ResultGridProxy tells the two apart
    // by the variant's type.
    if (role == SortKeyRole) {
        const QString text = m_rows[row].value(index.column());
        const std::optional<double> number = numberOf(text);
        return number ? QVariant(*number) : QVariant(text);
    }
    if (role == TotalRowRole)
        return m_rows[row].value(0) == TotalCaption();
    // Shades are optional per cell, and a row or column beyond the shade grid has none.
    if (role == ShadeRole && row < m_shades.size() &&
        size_t(index.column()) < m_shades[row].size()) {
        if (const auto &shade = m_shades[row][size_t(index.column())])
            return QColor(shade->red, shade->green, shade->blue);
    }
    return {};
}

QVariant ResultGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return {};
    // For example, a column of "5", "" and "7,2" gets a right-aligned caption, one with any text
    // cell a left one, and a grid with only its header a left one.
    if (role == Qt::TextAlignmentRole) {
        // Over a column of numbers (empty cells aside) the caption stands right too.
        bool numbers = m_rows.size() > 1;
        for (size_t r = 1; r < m_rows.size() && numbers; ++r) {
            const QString text = m_rows[r].value(section);
            numbers = text.isEmpty() || alignedRight(text);
        }
        return int((numbers ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    }
    if (role != Qt::DisplayRole)
        return {};
    return m_rows.front().value(section);
}
