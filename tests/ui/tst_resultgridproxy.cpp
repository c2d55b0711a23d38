// Result grids sorted by a click on a column header: numbers as numbers, the "Итого" row last,
// the grid's own order back at the third click; numbers right-aligned.
#include "gridview.h"
#include "resultgridmodel.h"
#include "resultgridproxy.h"
#include "roles.h"

#include <QHeaderView>
#include <QTableView>
#include <QTest>

namespace {

// A grid as the outcome tab writes it: pairs, counts and money, the total last.
std::vector<QStringList> outcomeGrid()
{
    // The first row becomes the header: the model's own rows start at GBPUSD, as the comparisons
    // below show. In source order the counts are 9, 10, 2, empty and 21, and the money is -12.50,
    // 7.00, 100.25, -3.00 and 91.75.
    return {
        {"Вал.Пары", "Сделок", "Результат"}, {"GBPUSD", "9", "-12.50"}, {"EURUSD", "10", "7.00"},
        {"USDJPY", "2", "100.25"},           {"AUDUSD", "", "-3.00"},   {"Итого", "21", "91.75"}};
}

// Reads column 0's display text row by row from whichever model it is given, so one helper shows
// either the proxy's sorted order or the grid's own order.
QStringList firstColumn(const QAbstractItemModel *model)
{
    QStringList texts;
    for (int r = 0; r < model->rowCount(); ++r)
        texts.append(model->index(r, 0).data().toString());
    return texts;
}

} // namespace

class TestResultGridProxy : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void sortsWithTheTotalLast_data();
    void sortsWithTheTotalLast();
    void headerClicksSortThenRestore();
    void commaDecimalsSortAsNumbers();
    void numbersAreRightAligned();
};

// Each row gives the column to sort, the order as an int and the expected first-column texts from
// the top. Worked: counts ascending are 2, 9 and 10, then AUDUSD's empty cell. Descending they are
// 10, 9 and 2, and the empty cell still comes just before the total.
void TestResultGridProxy::sortsWithTheTotalLast_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("order");
    QTest::addColumn<QStringList>("rows");
    // "10" after "9": numbers by value; the empty cell is no number and comes after them.
    QTest::newRow("count ascending")
        << 1 << int(Qt::AscendingOrder)
        << QStringList{"USDJPY", "GBPUSD", "EURUSD", "AUDUSD", "Итого"};
    QTest::newRow("count descending, the empty cell still below")
        << 1 << int(Qt::DescendingOrder)
        << QStringList{"EURUSD", "GBPUSD", "USDJPY", "AUDUSD", "Итого"};
    // Worked: -12.50, -3.00, 7.00 and 100.25. By value the total's 91.75 would fall between the
    // last two, yet it stays at the bottom.
    QTest::newRow("money ascending, negatives first")
        << 2 << int(Qt::AscendingOrder)
        << QStringList{"GBPUSD", "AUDUSD", "EURUSD", "USDJPY", "Итого"};
    QTest::newRow("money descending")
        << 2 << int(Qt::DescendingOrder)
        << QStringList{"USDJPY", "EURUSD", "AUDUSD", "GBPUSD", "Итого"};
    QTest::newRow("pairs by name") << 0 << int(Qt::AscendingOrder)
                                   << QStringList{"AUDUSD", "EURUSD", "GBPUSD", "USDJPY", "Итого"};
    QTest::newRow("pairs by name, descending")
        << 0 << int(Qt::DescendingOrder)
        << QStringList{"USDJPY", "GBPUSD", "EURUSD", "AUDUSD", "Итого"};
}

void TestResultGridProxy::sortsWithTheTotalLast()
{
    QFETCH(int, column);
    QFETCH(int, order);
    QFETCH(QStringList, rows);
    ResultGridModel model;
    model.setGrid(outcomeGrid());
    ResultGridProxy proxy;
    proxy.setSourceModel(&model);
    proxy.sort(column, Qt::SortOrder(order));
    QCOMPARE(firstColumn(&proxy), rows);
    // The grid itself keeps its order.
    QCOMPARE(firstColumn(&model), (QStringList{"GBPUSD", "EURUSD", "USDJPY", "AUDUSD", "Итого"}));
    // New figures keep the chosen sort.
    std::vector<QStringList> next = outcomeGrid();
    // Rows 1 and 3 are GBPUSD and USDJPY, so the new grid starts with USDJPY. The proxy must still
    // show the same order, so the chosen sort stays applied after setGrid replaces the figures.
    std::swap(next[1], next[3]);
    model.setGrid(next);
    QCOMPARE(firstColumn(&proxy), rows);
}

void TestResultGridProxy::headerClicksSortThenRestore()
{
    ResultGridModel model;
    QTableView grid;
    // grid.model() is then what the view shows, so the checks below read the rows through it
    // rather than through the grid model.
    SetGridModel(&grid, &model, {80, 60, 70});
    model.setGrid(outcomeGrid());
    grid.resize(400, 300);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    QHeaderView *header = grid.horizontalHeader();
    // Ten pixels into the third section and halfway down, in the header viewport's coordinates,
    // which is where mouseClick delivers each click.
    const QPoint money(header->sectionViewportPosition(2) + 10, header->height() / 2);
    QCOMPARE(firstColumn(grid.model()),
             (QStringList{"GBPUSD", "EURUSD", "USDJPY", "AUDUSD", "Итого"}));
    // The first click sorts the money ascending and the second descending. The third clears the
    // sort indicator to -1 and brings back the grid's own order.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, money);
    QCOMPARE(firstColumn(grid.model()),
             (QStringList{"GBPUSD", "AUDUSD", "EURUSD", "USDJPY", "Итого"}));
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, money);
    QCOMPARE(firstColumn(grid.model()),
             (QStringList{"USDJPY", "EURUSD", "AUDUSD", "GBPUSD", "Итого"}));
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, money);
    QCOMPARE(header->sortIndicatorSection(), -1);
    QCOMPARE(firstColumn(grid.model()),
             (QStringList{"GBPUSD", "EURUSD", "USDJPY", "AUDUSD", "Итого"}));
}

void TestResultGridProxy::commaDecimalsSortAsNumbers()
{
    ResultGridModel model;
    // Worked: -0,75, 250,50 and 1000,25 count as numbers, while the space in 1 000,00 makes it
    // text. Ascending gives D, B, C and then A; descending gives C, B, D, and A stays last.
    model.setGrid({{"Вал. пара", "Риск М"},
                   {"A", "1 000,00"},
                   {"B", "250,50"},
                   {"C", "1000,25"},
                   {"D", "-0,75"}});
    ResultGridProxy proxy;
    proxy.setSourceModel(&model);
    proxy.sort(1, Qt::AscendingOrder);
    // "1 000,00" is no number the grids write: a text, below the numbers either way.
    QCOMPARE(firstColumn(&proxy), (QStringList{"D", "B", "C", "A"}));
    proxy.sort(1, Qt::DescendingOrder);
    QCOMPARE(firstColumn(&proxy), (QStringList{"C", "B", "D", "A"}));
}

void TestResultGridProxy::numbersAreRightAligned()
{
    ResultGridModel model;
    model.setGrid(outcomeGrid());
    const auto alignment = [](const QVariant &v) { return Qt::Alignment(v.toInt()); };
    // Pair names are left-aligned and counts and money right-aligned, and each header takes its
    // column's alignment.
    QVERIFY(alignment(model.index(0, 0).data(Qt::TextAlignmentRole)) & Qt::AlignLeft);
    QVERIFY(alignment(model.index(0, 1).data(Qt::TextAlignmentRole)) & Qt::AlignRight);
    QVERIFY(alignment(model.index(0, 2).data(Qt::TextAlignmentRole)) & Qt::AlignRight);
    QVERIFY(alignment(model.headerData(2, Qt::Horizontal, Qt::TextAlignmentRole)) & Qt::AlignRight);
    QVERIFY(alignment(model.headerData(0, Qt::Horizontal, Qt::TextAlignmentRole)) & Qt::AlignLeft);
    // A calendar day with its result: lines of numbers, right-aligned as one.
    ResultGridModel calendar;
    // Its first data row holds an empty cell and 2 over 1.00, the second 6 and day over 1.00.
    // Column 0's header is expected right-aligned even though its top cell is empty.
    calendar.setGrid({{"Пн", "Вт"}, {"", "2\n1.00"}, {"6", "day\n1.00"}});
    QVERIFY(alignment(calendar.index(0, 1).data(Qt::TextAlignmentRole)) & Qt::AlignRight);
    QVERIFY(alignment(calendar.index(1, 1).data(Qt::TextAlignmentRole)) & Qt::AlignLeft);
    QVERIFY(alignment(calendar.headerData(0, Qt::Horizontal, Qt::TextAlignmentRole)) &
            Qt::AlignRight);
    // TotalRowRole marks the Итого row, row 4, and not the AUDUSD row above it.
    QVERIFY(model.index(4, 0).data(TotalRowRole).toBool());
    QVERIFY(!model.index(3, 0).data(TotalRowRole).toBool());
}

QTEST_MAIN(TestResultGridProxy)
#include "tst_resultgridproxy.moc"
