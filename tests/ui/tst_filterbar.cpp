// The filter bar in the window: it filters the order list and what the tabs compute, a change
// empties the tabs, an import shows everything again.
#include "filterbar.h"
#include "mainwindow.h"
#include "messages.h"
#include "orderlistmodel.h"
#include "orderlistview.h"
#include "tabs/analysistab.h"
#include "tabs/quotechartpage.h"
#include "tempfile.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <functional>

// A Qt Test suite for the filter bar inside a real MainWindow. Each test builds a fresh window,
// imports kStatement after writing it into m_dir, and drives the bar through its child widgets,
// found by object name. It then checks the rows of the order view, the count label and the pairs
// tab grid. initTestCase sends every error message into m_errors and init empties it before each
// test, so a test can count the errors it caused. The two data-driven tests pair each *_data row
// with a lambda or flag that the test fetches.
class TestFilterBar : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void filtersListAndTabs_data();
    void filtersListAndTabs();
    void changeEmptiesTabs();
    void importShowsEverything();
    void nothingSelected();
    void unreadableCloseDateWithPeriod();
    void editGoesToTheRowItself();
    void openEndCalendarShowsToday();
    void clickOnPair_data();
    void clickOnPair();

private:
    // Holds each statement written by WriteTempFile and also serves as a history folder with no
    // bars; it must be valid before any test runs.
    QTemporaryDir m_dir;
    // Texts sent to the error sink; tests compare its size exactly, so it has to start empty.
    QStringList m_errors;
};

namespace {

// Five trades in two pairs. By open date, 1001 and 1002 fall in January and 1003–1005 in February,
// with 1005 on the 2024 leap day. The type "BUYSTOP " keeps its trailing space.
const QByteArray kStatement =
    "Ticket;Open Date;Open Time;Type;Size;Item;Price;S / L;T / P;Close Date;Close Time;Price;"
    "Swap;Profit;\n"
    "1001;2024.01.10;10:00:00;BUY;0.10;EURUSD;1.2000;1.1950;1.2100;2024.01.10;12:00:00;1.2100;"
    "0.00;10;\n"
    "1002;2024.01.31;11:00:00;SELL;0.10;GBPUSD;1.4500;1.4550;1.4400;2024.01.31;13:00:00;1.4550;"
    "0.00;-5;\n"
    "1003;2024.02.01;09:00:00;BUYSTOP ;0.10;EURUSD;1.2000;1.1950;1.2100;2024.02.01;09:30:00;"
    "1.2000;0.00;0;\n"
    "1004;2024.02.15;15:00:00;SELL;0.10;EURUSD;1.2100;1.2150;1.2000;2024.02.16;10:00:00;1.2080;"
    "0.00;2;\n"
    "1005;2024.02.29;16:00:00;BUY;0.10;GBPUSD;1.4400;1.4300;1.4500;2024.02.29;18:00:00;1.4420;"
    "0.00;2;\n";

using Action = std::function<void(FilterBar *)>;

// qFatal stops the whole run if no child has that object name, so callers never get null back.
template <typename T> T *child(QWidget *parent, const char *name)
{
    T *found = parent->findChild<T *>(QString::fromLatin1(name));
    if (!found)
        qFatal("no %s", name);
    return found;
}

// Opens the pairs drop-down (it lists the table as it stands) and leaves only `symbols` checked.
void choosePairs(FilterBar *bar, const QStringList &symbols)
{
    auto *button = child<QToolButton>(bar, "filterPairs");
    // Emitting the signal without popping up the menu fills the pair list with no visible window.
    Q_EMIT button->menu()->aboutToShow();
    auto *list = child<QListWidget>(bar, "filterPairList");
    list->item(0)->setCheckState(Qt::Unchecked); // "все" clears every pair
    // Starts at 1 to skip the "все" item and matches on the symbol in UserRole, not the shown
    // text; an empty list leaves every pair unchecked.
    for (int i = 1; i < list->count(); ++i)
        if (symbols.contains(list->item(i)->data(Qt::UserRole).toString()))
            list->item(i)->setCheckState(Qt::Checked);
}

// Reads column 0 of the view's model, the ticket, so it returns only the rows that pass the
// filter, in view order.
QStringList listedTickets(MainWindow &window)
{
    QStringList tickets;
    const QAbstractItemModel *model = window.orderList()->model();
    for (int r = 0; r < model->rowCount(); ++r)
        tickets.append(model->index(r, 0).data().toString());
    return tickets;
}

QAbstractItemModel *pairsGrid(MainWindow &window)
{
    // The grid of the pairs tab; the tests read the pair from column 0 and the Count from column
    // 2.
    return window.findChild<QTableView *>(QStringLiteral("st2"))->model();
}

AnalysisTab *pairsTab(MainWindow &window)
{
    // Relies on the pairs tab being second in the window's tab list.
    return window.analysisTabs().at(1);
}

QStringList gridColumn(QAbstractItemModel *grid, int column)
{
    QStringList texts;
    for (int r = 0; r < grid->rowCount(); ++r)
        texts.append(grid->index(r, column).data().toString());
    return texts;
}

} // namespace

// Needed so QTest::addColumn<Action> and QFETCH can carry a std::function.
Q_DECLARE_METATYPE(Action)

void TestFilterBar::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // Ignores the first string and keeps only the message text.
    SetErrorSink([this](const QString &, const QString &text) { m_errors.append(text); });
}

void TestFilterBar::init()
{
    // Runs before every test function, so error counts never carry over.
    m_errors.clear();
}

void TestFilterBar::filtersListAndTabs_data()
{
    QTest::addColumn<Action>("action");
    QTest::addColumn<QStringList>("tickets");
    QTest::addColumn<QString>("count");
    QTest::addColumn<QStringList>("pairs");  // the pairs tab's grid after "Расчет"
    QTest::addColumn<QStringList>("counts"); // its Count column
    // Side index 2 keeps the sells 1002 (GBPUSD) and 1004 (EURUSD). Each expected grid lists pairs
    // in the order they first appear among the chosen rows.
    QTest::newRow("sells") << Action([](FilterBar *bar) {
        child<QComboBox>(bar, "filterSide")->setCurrentIndex(2);
    }) << QStringList{"1002", "1004"}
                           << "показано 2 из 5 сделок" << QStringList{"GBPUSD", "EURUSD"}
                           << QStringList{"1", "1"};
    // 1003's "BUYSTOP " counts as a buy, so EURUSD has 2 (1001, 1003) and GBPUSD 1 (1005).
    QTest::newRow("buys, the deleted BUYSTOP with them")
        << Action([](FilterBar *bar) { child<QComboBox>(bar, "filterSide")->setCurrentIndex(1); })
        << QStringList{"1001", "1003", "1005"} << "показано 3 из 5 сделок"
        << QStringList{"EURUSD", "GBPUSD"} << QStringList{"2", "1"};
    QTest::newRow("one pair") << Action([](FilterBar *bar) { choosePairs(bar, {"GBPUSD"}); })
                              << QStringList{"1002", "1005"} << "показано 2 из 5 сделок"
                              << QStringList{"GBPUSD"} << QStringList{"2"};
    // 1002 on the start day and 1004, opened Feb 15 and closed Feb 16, both stay. 1001 and 1005
    // are outside the range.
    QTest::newRow("from a day, both ends included") << Action([](FilterBar *bar) {
        child<QDateEdit>(bar, "filterFrom")->setDate(QDate(2024, 1, 31));
        child<QDateEdit>(bar, "filterTo")->setDate(QDate(2024, 2, 16));
    }) << QStringList{"1002", "1003", "1004"} << "показано 3 из 5 сделок"
                                                    << QStringList{"GBPUSD", "EURUSD"}
                                                    << QStringList{"1", "2"};
    // With today on 2024-03-12, last month is February. That gives 1003, 1004 and 1005, the last
    // on Feb 29.
    QTest::newRow("quick choice: last month") << Action([](FilterBar *bar) {
        bar->setToday(QDate(2024, 3, 12));
        bar->choosePeriod(FilterBar::LastMonth);
    }) << QStringList{"1003", "1004", "1005"} << "показано 3 из 5 сделок"
                                              << QStringList{"EURUSD", "GBPUSD"}
                                              << QStringList{"2", "1"};
    // This year from a 2023 today would match none of the 2024 trades. Everything then brings all
    // five back: EURUSD 3 (1001, 1003, 1004) and GBPUSD 2.
    QTest::newRow("quick choice: this year, then everything") << Action([](FilterBar *bar) {
        bar->setToday(QDate(2023, 6, 1));
        bar->choosePeriod(FilterBar::ThisYear);
        bar->choosePeriod(FilterBar::Everything);
    }) << QStringList{"1001", "1002", "1003", "1004", "1005"} << "показано 5 из 5 сделок"
                                                              << QStringList{"EURUSD", "GBPUSD"}
                                                              << QStringList{"3", "2"};
}

void TestFilterBar::filtersListAndTabs()
{
    QFETCH(Action, action);
    QFETCH(QStringList, tickets);
    QFETCH(QString, count);
    QFETCH(QStringList, pairs);
    QFETCH(QStringList, counts);
    MainWindow window;
    QVERIFY(window.importStatementFile(WriteTempFile(m_dir, kStatement)));
    action(window.filterBar());
    QCOMPARE(listedTickets(window), tickets);
    QCOMPARE(child<QLabel>(window.filterBar(), "filterCount")->text(), count);
    // calculate reports success as a bool; any error text fails the test and is printed.
    QVERIFY(pairsTab(window)->calculate());
    QVERIFY2(m_errors.isEmpty(), qPrintable(m_errors.join(QLatin1Char('\n'))));
    QCOMPARE(gridColumn(pairsGrid(window), 0), pairs);
    QCOMPARE(gridColumn(pairsGrid(window), 2), counts);
    // Every tab computes over the same rows (MAE/MFE over a history folder without bars).
    window.chartPage()->setHistoryFolder(m_dir.path());
    // The caption names the failing tab in the message.
    for (AnalysisTab *tab : window.analysisTabs())
        QVERIFY2(tab->calculate(), qPrintable(tab->caption()));
}

void TestFilterBar::changeEmptiesTabs()
{
    MainWindow window;
    QVERIFY(window.importStatementFile(WriteTempFile(m_dir, kStatement)));
    // Computes first so the grid has its two pairs before the filter changes.
    QVERIFY(pairsTab(window)->calculate());
    QCOMPARE(pairsGrid(window)->rowCount(), 2);
    child<QComboBox>(window.filterBar(), "filterSide")->setCurrentIndex(2);
    // The figures belonged to the rows chosen before.
    QCOMPARE(pairsGrid(window)->rowCount(), 0);
    // The button stays enabled so the user can compute again for the new rows.
    QVERIFY(pairsTab(window)->calculateButton()->isEnabled());
}

void TestFilterBar::importShowsEverything()
{
    MainWindow window;
    FilterBar *bar = window.filterBar();
    // Before any statement there is nothing to filter and no trade to count.
    QVERIFY(!bar->isEnabled());
    QCOMPARE(child<QLabel>(bar, "filterCount")->text(), QString());
    QVERIFY(window.importStatementFile(WriteTempFile(m_dir, kStatement)));
    QVERIFY(bar->isEnabled());
    // From Feb 1, EURUSD only and buys only together leave just 1003; 1001 is too early and 1004
    // is a sell.
    child<QDateEdit>(bar, "filterFrom")->setDate(QDate(2024, 2, 1));
    choosePairs(bar, {"EURUSD"});
    child<QComboBox>(bar, "filterSide")->setCurrentIndex(1);
    QCOMPARE(listedTickets(window), (QStringList{"1003"}));
    // Importing the same file again must reset every control, not only the model's filter.
    QVERIFY(window.importStatementFile(WriteTempFile(m_dir, kStatement)));
    QVERIFY(window.orderModel()->filter().isEmpty());
    QCOMPARE(listedTickets(window).size(), 5);
    QCOMPARE(child<QLabel>(bar, "filterCount")->text(), QStringLiteral("показано 5 из 5 сделок"));
    QCOMPARE(child<QComboBox>(bar, "filterSide")->currentIndex(), 0);
    QCOMPARE(child<QComboBox>(bar, "filterPeriod")->currentIndex(), int(FilterBar::Everything));
    // Each of from, to and symbols tests false when the filter is unset.
    QVERIFY(!bar->filter().from && !bar->filter().to && !bar->filter().symbols);
    QCOMPARE(child<QToolButton>(bar, "filterPairs")->text(), QStringLiteral("Пары: все"));
}

void TestFilterBar::nothingSelected()
{
    MainWindow window;
    QVERIFY(window.importStatementFile(WriteTempFile(m_dir, kStatement)));
    QVERIFY(pairsTab(window)->calculate());
    // An empty list unchecks every pair, so no row passes.
    choosePairs(window.filterBar(), {});
    QCOMPARE(listedTickets(window), QStringList());
    // Every tab says so, and a press computes nothing: the tab stays as it was.
    for (AnalysisTab *tab : window.analysisTabs()) {
        auto *notice = tab->findChild<QLabel *>(QStringLiteral("nothingSelected"));
        QVERIFY2(notice && !notice->isHidden(), qPrintable(tab->caption()));
        QVERIFY(!tab->calculate());
    }
    // Each tab reports once, so one failed press per tab gives exactly one message per tab.
    QCOMPARE(m_errors.size(), window.analysisTabs().size());
    QCOMPARE(m_errors.first(), AnalysisTab::NothingSelectedText());
    // Empty although computed earlier, since the filter change cleared it.
    QCOMPARE(pairsGrid(window)->rowCount(), 0);
    // Choosing a pair again takes the notice away.
    choosePairs(window.filterBar(), {"EURUSD"});
    QVERIFY(pairsTab(window)->findChild<QLabel *>(QStringLiteral("nothingSelected"))->isHidden());
}

void TestFilterBar::unreadableCloseDateWithPeriod()
{
    MainWindow window;
    QVERIFY(window.importStatementFile(WriteTempFile(m_dir, kStatement)));
    // Model row 3 is ticket 1004; Feb 30 does not exist.
    window.orderModel()->setData(window.orderModel()->index(3, int(Column::CloseDate)),
                                 QStringLiteral("2024.02.30"), Qt::EditRole);
    QVERIFY(pairsTab(window)->calculate()); // no period: the date is not read
    child<QDateEdit>(window.filterBar(), "filterFrom")->setDate(QDate(2024, 2, 1));
    // The list keeps the row, for the trader to mend.
    QCOMPARE(listedTickets(window), (QStringList{"1003", "1004", "1005"}));
    // With a period set, the date has to be read, so the computation fails with a single error.
    QVERIFY(!pairsTab(window)->calculate());
    QCOMPARE(m_errors.size(), 1);
    // The expected message gives row 4 for model row 3, matching the table rows checked in
    // editGoesToTheRowItself.
    QVERIFY2(m_errors.first().startsWith(QStringLiteral("Строка 4, столбец CloseDate")),
             qPrintable(m_errors.first()));
}

void TestFilterBar::editGoesToTheRowItself()
{
    MainWindow window;
    QVERIFY(window.importStatementFile(WriteTempFile(m_dir, kStatement)));
    child<QComboBox>(window.filterBar(), "filterSide")->setCurrentIndex(2);
    QAbstractItemModel *list = window.orderList()->model();
    // Edits through the filtered view's model, not the order model.
    QVERIFY(list->setData(list->index(1, int(Column::Profit)), QStringLiteral("7"), Qt::EditRole));
    // View row 1 under the filter is the table's row 4 (ticket 1004).
    QCOMPARE(window.orderModel()->table().cell(4, Column::Profit), QStringLiteral("7"));
    // Ticket 1002's profit at table row 2 is unchanged, so the edit did not land on the source row
    // that shares its view index.
    QCOMPARE(window.orderModel()->table().cell(2, Column::Profit), QStringLiteral("-5"));
    // tableRow maps a view row to its table row: view row 1 under the sells filter is 1004 at
    // table row 4.
    QCOMPARE(window.orderList()->tableRow(1), 4);
}

void TestFilterBar::openEndCalendarShowsToday()
{
    MainWindow window;
    QVERIFY(window.importStatementFile(WriteTempFile(m_dir, kStatement)));
    window.show();
    FilterBar *bar = window.filterBar();
    bar->setToday(QDate(2024, 3, 12));
    auto *from = child<QDateEdit>(bar, "filterFrom");
    QVERIFY(!bar->filter().from);
    // The calendar pops up as the trader opens it: a click on the edit's arrow.
    const QPoint arrow(from->width() - 6, from->height() / 2);
    QTest::mouseClick(from, Qt::LeftButton, {}, arrow);
    QCalendarWidget *calendar = from->calendarWidget();
    // The popup opens asynchronously, so this waits rather than checking once.
    QTRY_VERIFY(calendar->isVisible());
    QCOMPARE(calendar->yearShown(), 2024);
    QCOMPARE(calendar->monthShown(), 3);
    // Closes the popup before the second opening is checked.
    QTest::keyClick(calendar, Qt::Key_Escape);
    QTRY_VERIFY(!calendar->isVisible());
    // A date that is set opens at its own month.
    from->setDate(QDate(2023, 7, 1));
    QTest::mouseClick(from, Qt::LeftButton, {}, arrow);
    QTRY_VERIFY(calendar->isVisible());
    QCOMPARE(calendar->yearShown(), 2023);
    QCOMPARE(calendar->monthShown(), 7);
}

void TestFilterBar::clickOnPair_data()
{
    QTest::addColumn<bool>("onBox");
    QTest::newRow("on its name") << false;
    QTest::newRow("on its box") << true;
}

// A click toggles the pair once, wherever on its line it lands.
void TestFilterBar::clickOnPair()
{
    QFETCH(bool, onBox);
    MainWindow window;
    QVERIFY(window.importStatementFile(WriteTempFile(m_dir, kStatement)));
    auto *button = child<QToolButton>(window.filterBar(), "filterPairs");
    // A real popup is needed because mouse clicks go to the visible list viewport.
    button->menu()->popup(QPoint(0, 0));
    auto *list = child<QListWidget>(window.filterBar(), "filterPairList");
    // Waits for the popup to be exposed before the list's item rects are used.
    QVERIFY(QTest::qWaitForWindowExposed(button->menu()));
    // Item 0 is "все", so EURUSD is the first pair.
    QListWidgetItem *eurusd = list->item(1);
    QCOMPARE(eurusd->data(Qt::UserRole).toString(), QStringLiteral("EURUSD"));
    const QRect line = list->visualItemRect(eurusd);
    // At the box, the click lands 3 px plus half the indicator width in from the line's left edge.
    // On the name, it lands 40 px past the indicator's width.
    const int box = list->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, list);
    const QPoint at = onBox ? QPoint(line.left() + 3 + box / 2, line.center().y())
                            : QPoint(line.left() + box + 40, line.center().y());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    // After import every pair is checked, so one click unchecks EURUSD and leaves GBPUSD's 1002
    // and 1005.
    QCOMPARE(eurusd->checkState(), Qt::Unchecked);
    QCOMPARE(listedTickets(window), (QStringList{"1002", "1005"}));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QCOMPARE(eurusd->checkState(), Qt::Checked);
    QCOMPARE(listedTickets(window).size(), 5);
    // Hides the popup so it does not outlive the window.
    button->menu()->hide();
}

// The moc include is needed because a Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestFilterBar)
#include "tst_filterbar.moc"
