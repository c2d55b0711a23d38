// Grid creation shared by the tabs.
#include "gridview.h"

#include "resultgridproxy.h"
#include "shadedcelldelegate.h"

#include <QHeaderView>
#include <QStyle>

#include <algorithm>

QTableView *CreateResultGrid(QWidget *parent, const QString &name, const QRect &geometry,
                             const QList<int> &columnWidths, int rowHeight)
{
    auto *grid = new QTableView(parent);
    grid->setObjectName(name);
    grid->setGeometry(geometry);
    // The delegate has the grid as its parent, so it is deleted with the grid.
    grid->setItemDelegate(new ShadedCellDelegate(grid));
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->verticalHeader()->hide();
    grid->verticalHeader()->setDefaultSectionSize(rowHeight);
    grid->verticalHeader()->setMinimumSectionSize(16);
    grid->horizontalHeader()->setDefaultSectionSize(64);
    grid->horizontalHeader()->setMinimumSectionSize(20);
    grid->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The header row is fixed to the same height as the body rows, so a 24-pixel grid has a
    // 24-pixel header.
    grid->horizontalHeader()->setFixedHeight(rowHeight);
    // Only the first columnWidths.size() sections are resized; any further column keeps the
    // default of 64 set above.
    ApplyColumnWidths(grid, columnWidths);
    return grid;
}

void ApplyColumnWidths(QTableView *grid, const QList<int> &columnWidths)
{
    for (int i = 0; i < columnWidths.size(); ++i)
        grid->horizontalHeader()->resizeSection(i, columnWidths[i]);
}

int CellTextMargin(const QTableView *grid)
{
    // The item delegate keeps this much beside the text on each side, the grid line takes one
    // pixel of the section, and one more pixel absorbs the rounding of fractional glyph widths.
    const int side = grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1;
    // For example, a style whose focus frame margin is 2 gives a side of 3 and a margin of 2 × 3 +
    // 2 = 8 pixels.
    return 2 * side + 2;
}

void FitColumnsToContent(QTableView *grid, const QList<int> &minimumWidths)
{
    const QAbstractItemModel *model = grid->model();
    // A grid without a model keeps the widths it has.
    if (!model)
        return;
    QHeaderView *header = grid->horizontalHeader();
    // Cell texts are measured in the grid's font, while the title below is measured in the
    // header's own font.
    const QFontMetrics metrics(grid->font());
    const int margin = CellTextMargin(grid);

    const int rows = model->rowCount();
    for (int c = 0; c < model->columnCount(); ++c) {
        // The header draws its text between two margins, beside the sort mark.
        const QString title = model->headerData(c, Qt::Horizontal).toString();
        // Columns past the end of minimumWidths fall back to the header's default section size as
        // their least width.
        int width =
            std::max(minimumWidths.value(c, header->defaultSectionSize()),
                     header->fontMetrics().horizontalAdvance(title) + HeaderTextMargin(header, c));
        // The texts are read through grid->model(), which is the proxy when SetGridModel set it,
        // and every row is measured, so the cost grows with rows times columns.
        for (int r = 0; r < rows; ++r)
            width = std::max(
                width, metrics.horizontalAdvance(model->index(r, c).data().toString()) + margin);
        header->resizeSection(c, width);
    }
}

int HeaderTextMargin(const QHeaderView *header, int section)
{
    const QStyle *style = header->style();
    const int margin = style->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    // When the indicator was set to -1 by EnableHeaderSorting, no section matches and every column
    // gets only the plain margins.
    if (section != header->sortIndicatorSection())
        return 2 * margin + 2;
    // For example, a header margin of 4 and a mark size of 8 give 10 pixels for an unsorted column
    // and 3 × 4 + 8 + 2 = 22 for the sorted one.
    return 3 * margin + style->pixelMetric(QStyle::PM_HeaderMarkSize, nullptr, header) + 2;
}

void EnableHeaderSorting(QTableView *grid)
{
    QHeaderView *header = grid->horizontalHeader();
    header->setSortIndicator(-1, Qt::AscendingOrder); // the grid's own order to begin with
    header->setSortIndicatorClearable(true);
    grid->setSortingEnabled(true);
}

void SetGridModel(QTableView *grid, QAbstractItemModel *model, const QList<int> &columnWidths)
{
    // The proxy has the grid as its parent, so it is deleted with the grid.
    auto *proxy = new ResultGridProxy(grid);
    proxy->setSourceModel(model);
    grid->setModel(proxy);
    EnableHeaderSorting(grid);
    // The widths are fitted once now, then again whenever the source model resets or the sorted
    // column changes, because the sort mark moves the extra header room to another column.
    FitColumnsToContent(grid, columnWidths);
    // The grid is the context of both connections, so they end when the grid is destroyed;
    // columnWidths is copied into each lambda.
    QObject::connect(model, &QAbstractItemModel::modelReset, grid,
                     [grid, columnWidths] { FitColumnsToContent(grid, columnWidths); });
    QObject::connect(grid->horizontalHeader(), &QHeaderView::sortIndicatorChanged, grid,
                     [grid, columnWidths] { FitColumnsToContent(grid, columnWidths); });
}
