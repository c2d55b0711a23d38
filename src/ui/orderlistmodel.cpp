// Model rows are table rows 1..; the table's row 0 is shown as the horizontal header.
#include "orderlistmodel.h"

#include "analysis/filteredaccount.h"
#include "roles.h"
#include "statement/shading.h"

#include <QColor>

OrderListModel::OrderListModel(QChar decimalSeparator, QObject *parent)
    : QAbstractTableModel(parent), m_decimalSeparator(decimalSeparator)
{
    // The keys are built from the empty table at once, so selectRows() and the proxy can read them
    // before any import.
    m_filterKeys = FilterKeys(m_table);
}

void OrderListModel::setTable(StatementTable table, TextEncoding encoding,
                              std::optional<AccountOperations> account)
{
    // The whole table, account and filter change between beginResetModel and endResetModel, so
    // views drop every row and index they held and map the new rows afresh.
    beginResetModel();
    m_table = std::move(table);
    m_encoding = encoding;
    m_account = std::move(account);
    // Format and the report's extras fall back to their defaults here; setImported assigns them
    // after this call, so calling setTable after them would wipe them.
    m_format = StatementFormat::Semicolon;
    m_reportAccount.reset();
    m_mt5.reset();
    // A new table starts unfiltered, and the keys are rebuilt to match its rows.
    m_filter = RowFilter();
    m_filterKeys = FilterKeys(m_table);
    endResetModel();
    // Called after the reset, so modifiedChanged fires only if the previous table had edits.
    setModified(false);
    // The header row's texts changed too.
    Q_EMIT headerDataChanged(Qt::Horizontal, 0, StatementTable::kColumnCount - 1);
}

void OrderListModel::setImported(ImportResult imported)
{
    // Dereferences `imported.table` unchecked, so the result must carry a table.
    setTable(std::move(*imported.table), imported.encoding, std::move(imported.account));
    m_format = imported.format;
    m_reportAccount = std::move(imported.reportAccount);
    m_mt5 = std::move(imported.mt5);
}

void OrderListModel::setFilter(const RowFilter &filter)
{
    m_filter = filter;
    Q_EMIT filterChanged();
}

// Falls back to the statement's own balance in every case it can't narrow: no period in the
// filter, a row selection error, or a FilterAccount error; only a statement without an account
// gives nothing.
std::optional<double> OrderListModel::filteredStartingBalance() const
{
    if (!m_account)
        return std::nullopt;
    if (!m_filter.hasPeriod())
        return m_account->startingBalance;
    const RowFilterResult rows = selectRows();
    if (rows.error)
        return m_account->startingBalance;
    const FilteredAccount account =
        FilterAccount(m_table, m_filter, rows.rows, m_account, m_mt5, m_decimalSeparator);
    return account.error ? m_account->startingBalance : account.account->startingBalance;
}

RowFilterResult OrderListModel::selectRows() const
{
    return m_filterKeys.select(m_table, m_filter);
}

int OrderListModel::rowCount(const QModelIndex &parent) const
{
    // Table row 0 is the header, so a table of 5 rows (header plus 4 trades) shows 4 model rows.
    return parent.isValid() ? 0 : m_table.rowCount() - 1;
}

int OrderListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : StatementTable::kColumnCount;
}

QVariant OrderListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    // Model row 0 is table row 1.
    const int row = index.row() + 1;
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return m_table.cell(row, index.column());
    case Qt::TextAlignmentRole:
        return int((NumberColumn(index.column()) ? Qt::AlignRight : Qt::AlignLeft) |
                   Qt::AlignVCenter);
    case ShadeRole:
        // Only Profit cells are shaded; a profit ProfitCellShade can't turn into a shade leaves
        // the cell unshaded.
        if (index.column() == int(Column::Profit)) {
            if (const auto shade =
                    ProfitCellShade(m_table.cellUtf8(row, Column::Profit), m_decimalSeparator))
                return QColor(shade->red, shade->green, shade->blue);
        }
        return {};
    default:
        return {};
    }
}

bool OrderListModel::NumberColumn(int column)
{
    switch (Column(column)) {
    case Column::Ticket:
    case Column::Size:
    case Column::OpenPrice:
    case Column::StopLoss:
    case Column::TakeProfit:
    case Column::ClosePrice:
    case Column::Swap:
    case Column::Profit:
        return true;
    default:
        return false;
    }
}

QVariant OrderListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role == Qt::TextAlignmentRole && orientation == Qt::Horizontal)
        return int((NumberColumn(section) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    if (role != Qt::DisplayRole)
        return {};
    // Column titles are the texts of the table's row 0, so an import that changes them changes the
    // header.
    if (orientation == Qt::Horizontal)
        return section >= 0 && section < StatementTable::kColumnCount ? m_table.cell(0, section)
                                                                      : QVariant();
    // Row numbers as errors name them: the header is row 0.
    return section + 1;
}

Qt::ItemFlags OrderListModel::flags(const QModelIndex &index) const
{
    // Every valid cell is editable.
    return QAbstractTableModel::flags(index) | Qt::ItemIsEditable;
}

bool OrderListModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || role != Qt::EditRole)
        return false;
    const QString text = value.toString();
    // Retyping the same text is accepted but marks nothing modified and emits nothing.
    if (text == m_table.cell(index.row() + 1, index.column()))
        return true;
    m_table.setCell(index.row() + 1, index.column(), text);
    // The filter keys follow the edit, but no filterChanged is emitted, so the proxy keeps the row
    // shown until the filter is set again.
    m_filterKeys.update(m_table, index.row() + 1);
    // ShadeRole is included because an edited Profit may change its shade.
    Q_EMIT dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole, ShadeRole});
    setModified(true);
    return true;
}

void OrderListModel::setModified(bool modified)
{
    // modifiedChanged fires only on a real change.
    if (modified == m_modified)
        return;
    m_modified = modified;
    Q_EMIT modifiedChanged(modified);
}
