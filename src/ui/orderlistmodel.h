// The order list model: the statement table as an editable grid, row 0 as the header.
#pragma once

#include "formats/statementimport.h"
#include "statement/filterkeys.h"
#include "statement/rowfilter.h"
#include "statement/statementtable.h"

#include <QAbstractTableModel>

#include <optional>

class OrderListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit OrderListModel(QChar decimalSeparator, QObject *parent = nullptr);

    const StatementTable &table() const { return m_table; }
    /// Replaces the whole table (an import): no edits since, `encoding` is what it was read in,
    /// `account` the statement's money rows and starting balance when it has them (HTML).
    void setTable(StatementTable table, TextEncoding encoding = TextEncoding::Utf8,
                  std::optional<AccountOperations> account = std::nullopt);
    /// Replaces the whole table with an import's (which must have one): its table, encoding and
    /// money rows, its format, and what a Trade History Report keeps beside them.
    void setImported(ImportResult imported);
    /// The money rows and starting balance of the statement, if it listed them.
    const std::optional<AccountOperations> &account() const { return m_account; }
    /// The kind of file the table was imported from.
    StatementFormat format() const { return m_format; }
    /// The account and broker a Trade History Report names.
    const std::optional<Mt5Account> &reportAccount() const { return m_reportAccount; }
    /// What a Trade History Report's figures take beyond the table (its opening deals...).
    const std::optional<Mt5OpeningDeals> &mt5() const { return m_mt5; }
    /// The encoding the table was read in, which a save keeps.
    TextEncoding encoding() const { return m_encoding; }
    /// True when a cell was edited since the last import or save.
    bool isModified() const { return m_modified; }
    void setModified(bool modified);
    QChar decimalSeparator() const { return m_decimalSeparator; }
    /// The filter every calculation and the list follow; an import resets it to everything.
    const RowFilter &filter() const { return m_filter; }
    /// A new filter: filterChanged() tells the list and the tabs.
    void setFilter(const RowFilter &filter);
    /// What the filter reads of each row, kept up to date with every edit.
    const FilterKeys &filterKeys() const { return m_filterKeys; }
    /// The rows the filter lets through, from the table as it stands (SelectRows).
    RowFilterResult selectRows() const;
    /// The starting balance of the statement as the filter leaves it (the balance at the start
    /// of its period, FilterAccount), nothing for a statement without one of its own. Taken
    /// from the table as it stands; when a CloseDate or Profit before the period can't be read,
    /// the statement's own (the next "Расчет" reports the cell).
    std::optional<double> filteredStartingBalance() const;
    /// Columns of numbers (ticket, size, prices, swap, profit): right-aligned, sorted by value.
    static bool NumberColumn(int column);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;

private:
    StatementTable m_table;
    QChar m_decimalSeparator;
    TextEncoding m_encoding = TextEncoding::Utf8;
    std::optional<AccountOperations> m_account;
    StatementFormat m_format = StatementFormat::Semicolon;
    std::optional<Mt5Account> m_reportAccount;
    std::optional<Mt5OpeningDeals> m_mt5;
    bool m_modified = false;
    RowFilter m_filter;
    FilterKeys m_filterKeys;

Q_SIGNALS:
    void modifiedChanged(bool modified);
    void filterChanged();
};
