// Creation of the grids laid out on the tabs: column widths that fit the texts, header row, shading
// delegate.
#pragma once

#include <QList>
#include <QRect>
#include <QTableView>

/// A read-only grid at `geometry` with the given column widths and row height.
QTableView *CreateResultGrid(QWidget *parent, const QString &name, const QRect &geometry,
                             const QList<int> &columnWidths, int rowHeight = 24);

/// Applies the column widths to a grid's header (after its model is set).
void ApplyColumnWidths(QTableView *grid, const QList<int> &columnWidths);

class QAbstractItemModel;
class QHeaderView;

/// Pixels a column needs beside the width of its widest text.
int CellTextMargin(const QTableView *grid);
/// Pixels header section `section` needs beside its text: the margins, and the sort mark when
/// the grid is sorted by it (room kept for every column would push the last ones out of view).
int HeaderTextMargin(const QHeaderView *header, int section);

/// Widens each column to its header (with room for the sort mark of the sorted one) and its
/// widest cell text, never below `minimumWidths`.
void FitColumnsToContent(QTableView *grid, const QList<int> &minimumWidths);

/// Shows `model` in the grid through a ResultGridProxy, sorted by a click on a column header (a
/// third click gives back the grid's own order); after every model reset and sort its columns
/// fit their texts, the laid-out `columnWidths` being the least.
void SetGridModel(QTableView *grid, QAbstractItemModel *model, const QList<int> &columnWidths);

/// Lets a click on a column header of `grid` sort it: ascending, descending, then unsorted.
void EnableHeaderSorting(QTableView *grid);
