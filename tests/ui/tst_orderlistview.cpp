// The order list grid: sorted by a header click without touching the table the analyses read,
// numbers right-aligned, columns that fit their texts and share a bigger window's width.
#include "formats/statementimport.h"
#include "orderlistmodel.h"
#include "orderlistproxy.h"
#include "orderlistview.h"
#include "statementfixture.h"

#include <QApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QTest>

namespace {

StatementTable orders()
{
    Order a = Trade(QStringLiteral("EURUSD"), QStringLiteral("12.50"), QStringLiteral("1001"));
    a.openDate = QStringLiteral("2010.05.21");
    a.openTime = QStringLiteral("10:00:00");
    Order b = Trade(QStringLiteral("GBPUSD"), QStringLiteral("-3"), QStringLiteral("999"));
    b.openDate = QStringLiteral("2010.05.20");
    b.openTime = QStringLiteral("18:00:00");
    Order c = Trade(QStringLiteral("AUDUSD"), QStringLiteral("abc"), QStringLiteral("1002"));
    c.openDate = QStringLiteral("2010.05.21");
    c.openTime = QStringLiteral("09:30:00");
    Order d = Trade(QStringLiteral("EURUSD"), QStringLiteral("100"), QStringLiteral("10000"));
    d.openDate = QStringLiteral("2010.05.21");
    d.openTime = QStringLiteral("08:15:00");
    return TableOf({a, b, c, d});
}

QStringList tickets(const QAbstractItemModel *model)
{
    QStringList texts;
    for (int r = 0; r < model->rowCount(); ++r)
        texts.append(model->index(r, int(Column::Ticket)).data().toString());
    return texts;
}

} // namespace

class TestOrderListView : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void sortsByValue_data();
    void sortsByValue();
    void tableKeepsItsOrder();
    void editsStayPutAndImportShowsTheTableOrder();
    void numberColumnsRightAligned();
    void columnsFitTheirTextsAndShareTheWidth();
    void sampleFitsTheDesignedWindow();
};

void TestOrderListView::sortsByValue_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("order");
    QTest::addColumn<QStringList>("rows"); // tickets from the top
    // Tickets by value: 999 before 1001, 10000 last.
    QTest::newRow("ticket") << int(Column::Ticket) << int(Qt::AscendingOrder)
                            << QStringList{"999", "1001", "1002", "10000"};
    // Results by value, the one that is no number after them.
    QTest::newRow("profit") << int(Column::Profit) << int(Qt::AscendingOrder)
                            << QStringList{"999", "1001", "10000", "1002"};
    QTest::newRow("profit descending") << int(Column::Profit) << int(Qt::DescendingOrder)
                                       << QStringList{"10000", "1001", "999", "1002"};
    // The open date, and within one day the open time.
    QTest::newRow("open date") << int(Column::OpenDate) << int(Qt::AscendingOrder)
                               << QStringList{"999", "10000", "1002", "1001"};
    QTest::newRow("symbol") << int(Column::Symbol) << int(Qt::AscendingOrder)
                            << QStringList{"1002", "1001", "10000", "999"};
}

void TestOrderListView::sortsByValue()
{
    QFETCH(int, column);
    QFETCH(int, order);
    QFETCH(QStringList, rows);
    OrderListModel model(QLatin1Char('.'));
    model.setTable(orders());
    OrderListView view(&model);
    view.sortByColumn(column, Qt::SortOrder(order));
    QCOMPARE(tickets(view.model()), rows);
    // Each view row stands for its table row.
    for (int r = 0; r < rows.size(); ++r)
        QCOMPARE(model.table().cell(view.tableRow(r), Column::Ticket), rows.at(r));
}

void TestOrderListView::tableKeepsItsOrder()
{
    OrderListModel model(QLatin1Char('.'));
    model.setTable(orders());
    OrderListView view(&model);
    view.sortByColumn(int(Column::Profit), Qt::DescendingOrder);
    QCOMPARE(tickets(&model), (QStringList{"1001", "999", "1002", "10000"}));
    QCOMPARE(model.table().cell(1, Column::Ticket), QStringLiteral("1001"));
    // A third click of the header: the table's order.
    view.horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    QCOMPARE(tickets(view.model()), tickets(&model));
    // Row numbers are the table's, also sorted.
    view.sortByColumn(int(Column::Ticket), Qt::AscendingOrder);
    QCOMPARE(view.model()->headerData(0, Qt::Vertical).toInt(), 2); // ticket 999, table row 2
}

void TestOrderListView::editsStayPutAndImportShowsTheTableOrder()
{
    OrderListModel model(QLatin1Char('.'));
    model.setTable(orders());
    OrderListView view(&model);
    view.sortByColumn(int(Column::Profit), Qt::AscendingOrder);
    // Ticket 999 (-3) is on top; made the best result it stays where it is until the next sort.
    QVERIFY(view.model()->setData(view.model()->index(0, int(Column::Profit)),
                                  QStringLiteral("500"), Qt::EditRole));
    QCOMPARE(tickets(view.model()), (QStringList{"999", "1001", "10000", "1002"}));
    QCOMPARE(model.table().cell(2, Column::Profit), QStringLiteral("500"));
    view.sortByColumn(int(Column::Profit), Qt::AscendingOrder);
    QCOMPARE(tickets(view.model()), (QStringList{"1001", "10000", "999", "1002"}));
    // A new statement comes in its own order.
    model.setTable(orders());
    QCOMPARE(view.horizontalHeader()->sortIndicatorSection(), -1);
    QCOMPARE(tickets(view.model()), (QStringList{"1001", "999", "1002", "10000"}));
}

void TestOrderListView::numberColumnsRightAligned()
{
    OrderListModel model(QLatin1Char('.'));
    model.setTable(orders());
    for (int c = 0; c < StatementTable::kColumnCount; ++c) {
        const Qt::Alignment cell =
            Qt::Alignment(model.index(0, c).data(Qt::TextAlignmentRole).toInt());
        const Qt::Alignment header =
            Qt::Alignment(model.headerData(c, Qt::Horizontal, Qt::TextAlignmentRole).toInt());
        const bool number = c == int(Column::Ticket) || c == int(Column::Size) ||
                            (c >= int(Column::OpenPrice) && c <= int(Column::TakeProfit)) ||
                            c >= int(Column::ClosePrice);
        QCOMPARE(bool(cell & Qt::AlignRight), number);
        QCOMPARE(bool(header & Qt::AlignRight), number);
    }
}

void TestOrderListView::columnsFitTheirTextsAndShareTheWidth()
{
    Order longOne = Trade(QStringLiteral("EURUSD.micro-pro"), QStringLiteral("-12345.67"),
                          QStringLiteral("12345678901234"));
    std::vector<Order> rows(50, Trade(QStringLiteral("EURUSD"), QStringLiteral("1")));
    rows.push_back(longOne);
    OrderListModel model(QLatin1Char('.'));
    model.setTable(TableOf(rows));
    OrderListView view(&model);
    view.resize(924, 529);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QHeaderView *header = view.horizontalHeader();
    const QFontMetrics metrics(view.font());
    // Tickets and symbols uncut.
    const std::pair<Column, QString> longest[] = {{Column::Ticket, longOne.ticket},
                                                  {Column::Symbol, longOne.symbol},
                                                  {Column::Profit, longOne.profit}};
    for (const auto &[column, text] : longest)
        QVERIFY2(header->sectionSize(int(column)) > metrics.horizontalAdvance(text),
                 qPrintable(ColumnName(column)));
    // Too narrow for every laid-out width: the others give up room, none is cut.
    QVERIFY(header->sectionSize(int(Column::Swap)) >
            metrics.horizontalAdvance(QStringLiteral("Swap")));
    // A maximised window: the columns take its whole width.
    view.resize(1800, 900);
    QApplication::processEvents();
    int total = 0;
    for (int c = 0; c < StatementTable::kColumnCount; ++c) {
        total += header->sectionSize(c);
        QVERIFY(header->sectionSize(c) >= view.fittedWidths().at(c));
    }
    QCOMPARE(total, view.viewport()->width());
    QVERIFY(header->sectionSize(int(Column::Symbol)) > view.fittedWidths().at(int(Column::Symbol)));
}

void TestOrderListView::sampleFitsTheDesignedWindow()
{
    // The bundled sample in the list's laid-out size: every column shows its texts whole and
    // together they fit the view, without a sideways scroll bar.
    const ImportResult imported = ImportStatement(QStringLiteral(SAMPLE_STATEMENT));
    QVERIFY(imported.table);
    OrderListModel model(QLatin1Char('.'));
    model.setTable(*imported.table);
    OrderListView view(&model);
    view.resize(924, 529);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QApplication::processEvents();
    QHeaderView *header = view.horizontalHeader();
    int total = 0;
    for (int c = 0; c < StatementTable::kColumnCount; ++c) {
        total += header->sectionSize(c);
        int widest = 0;
        for (int r = 0; r < model.rowCount(); ++r)
            widest = std::max(
                widest, view.fontMetrics().horizontalAdvance(model.index(r, c).data().toString()));
        QVERIFY2(header->sectionSize(c) > widest, qPrintable(ColumnName(c)));
    }
    QVERIFY2(total <= view.viewport()->width(),
             qPrintable(QStringLiteral("%1 > %2").arg(total).arg(view.viewport()->width())));
    QVERIFY(!view.horizontalScrollBar()->isVisible());
}

QTEST_MAIN(TestOrderListView)
#include "tst_orderlistview.moc"
