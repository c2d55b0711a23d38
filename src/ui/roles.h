// Item roles shared by the models and the shading delegate.
#pragma once

#include <Qt>

/// A QColor to fill the cell with (text then drawn in black); no value means the default look.
constexpr int ShadeRole = Qt::UserRole + 1;
/// What a column sorts by: a double for a number cell, the text for any other.
constexpr int SortKeyRole = Qt::UserRole + 2;
/// True for a row that stays last however the grid is sorted (an "Итого" row).
constexpr int TotalRowRole = Qt::UserRole + 3;
