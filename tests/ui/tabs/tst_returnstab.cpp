// The returns tab: the press fills the monthly table, the calendar, the lists and the charts; the
// calendar's arrows and a click on a day; what the pointer shows; dates in UTC whatever the
// computer's zone; an error leaves the tab as it was.
#include "tabs/returnstab.h"

#include "charts/explorablechartview.h"
#include "messages.h"
#include "orderlistmodel.h"
#include "roles.h"

#include <QApplication>
#include <QAreaSeries>
#include <QBarSet>
#include <QChart>
#include <QDateTimeAxis>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

class TestReturnsTab : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init() { m_errors.clear(); }
    void pressFillsTablesCalendarAndCharts();
    void calendarArrowsAndDayClick();
    void pointerDescribesTradesAndDays();
    void datesShowUtcInAnyZone();
    void errorLeavesTabAsItWas();
    void limitsNotBrokenSaidPlainly();

private:
    QStringList m_errors;
};

namespace {

// A statement with a deposit and a withdrawal between its trades, as an HTML import gives it:
// +10 %, 900 paid in, -10 %, 800 taken out, +5 %, -20 of 1050.
struct Fixture {
    OrderListModel orders{QLatin1Char('.')};
    Fixture()
    {
        std::vector<QStringList> rows{{"Ticket", "Open Date", "Open Time", "Type", "Size", "Item",
                                       "Price", "S / L", "T / P", "Close Date", "Close Time",
                                       "Price", "Swap", "Profit"}};
        const char *trades[][6] = {
            {"101", "2024.01.10", "09:00:00", "2024.01.10", "12:00:00", "100"},
            {"102", "2024.01.20", "09:00:00", "2024.01.20", "12:00:00", "-200"},
            {"103", "2024.02.10", "09:00:00", "2024.02.10", "12:00:00", "50"},
            {"104", "2024.02.10", "13:00:00", "2024.02.10", "14:30:00", "-20"},
        };
        for (const auto &t : trades)
            rows.push_back({t[0], t[1], t[2], "BUY", "0.10", "EURUSD", "1.1000", "0", "0", t[3],
                            t[4], "1.1000", "0.00", t[5]});
        AccountOperations account;
        account.startingBalance = 1000;
        account.broughtForward = 1000;
        account.operations = {
            {BalanceOperation::Balance, "9", "2024.01.15 12:00:00", 900, "Deposit"},
            {BalanceOperation::Balance, "10", "2024.02.01 12:00:00", -800, "Withdrawal"}};
        orders.setTable(StatementTable::fromRows(rows), TextEncoding::Utf8, account);
    }
};

QStringList rowTexts(const QAbstractItemModel *model, int row)
{
    QStringList texts;
    for (int c = 0; c < model->columnCount(); ++c)
        texts.append(model->index(row, c).data().toString());
    return texts;
}

QStringList listTexts(const QListWidget *list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts.append(list->item(i)->text());
    return texts;
}

template <typename T> T *child(QWidget *tab, const char *name)
{
    T *found = tab->findChild<T *>(QString::fromLatin1(name));
    if (!found)
        qFatal("no %s", name);
    return found;
}

// Shows the tab at the size the window gives it, on inner page `page`.
void showTab(ReturnsTab *tab, int page)
{
    child<QTabWidget>(tab, "returnsPages")->setCurrentIndex(page);
    tab->resize(936, 580);
    static_cast<QWidget *>(tab)->show();
    QVERIFY(QTest::qWaitForWindowExposed(tab));
    QApplication::processEvents();
}

// The viewport pixel of point `index` of `series` on `view`, a little off the point.
QPoint pixelOf(ExplorableChartView *view, QXYSeries *series, int index)
{
    const QPointF position = view->chart()->mapToPosition(series->at(index), series);
    return view->mapFromScene(view->chart()->mapToScene(position)) + QPoint(2, -2);
}

} // namespace

void TestReturnsTab::initTestCase()
{
    SetErrorSink([this](const QString &, const QString &text) { m_errors.append(text); });
}

void TestReturnsTab::pressFillsTablesCalendarAndCharts()
{
    Fixture f;
    ReturnsTab tab(&f.orders);
    tab.reset(); // an import: the statement's own balance goes into the field
    QCOMPARE(child<QLineEdit>(&tab, "initialBalance")->text(), QStringLiteral("1000.00"));
    QCOMPARE(tab.calculateButton()->objectName(), QStringLiteral("returnsCalculate"));
    QAbstractItemModel *monthly = child<QTableView>(&tab, "returnsMonthly")->model();
    QCOMPARE(monthly->rowCount(), 0);
    QVERIFY(tab.calculate());
    QVERIFY(m_errors.isEmpty());

    QCOMPARE(monthly->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Янв"));
    QCOMPARE(monthly->headerData(13, Qt::Horizontal).toString(), QStringLiteral("Год"));
    QCOMPARE(rowTexts(monthly, 0), (QStringList{"2024", "-1.00", "3.00", "", "", "", "", "", "", "",
                                                "", "", "", "1.97"}));
    QCOMPARE(monthly->index(0, 2).data(ShadeRole).value<QColor>(), QColor(25, 255, 25));
    QVERIFY(!monthly->index(0, 3).data(ShadeRole).isValid());
    child<QPushButton>(&tab, "moneyToggle")->click();
    QCOMPARE(rowTexts(monthly, 0), (QStringList{"2024", "-100.00", "30.00", "", "", "", "", "", "",
                                                "", "", "", "", "-70.00"}));
    child<QPushButton>(&tab, "moneyToggle")->click();
    QCOMPARE(monthly->index(0, 1).data().toString(), QStringLiteral("-1.00"));
    QVERIFY(child<QLabel>(&tab, "returnsTotals")
                ->text()
                .startsWith(QStringLiteral("Доходность 1.97%   без доходности (счёт пуст): 0")));

    // The calendar opens at the last month: February 2024 begins on a Thursday.
    QCOMPARE(child<QLabel>(&tab, "calendarMonth")->text(), QStringLiteral("Февраль 2024"));
    QAbstractItemModel *calendar = child<QTableView>(&tab, "returnsCalendar")->model();
    QCOMPARE(calendar->rowCount(), 5);
    QCOMPARE(calendar->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Пн"));
    QCOMPARE(rowTexts(calendar, 0), (QStringList{"", "", "", "1", "2", "3", "4"}));
    QCOMPARE(calendar->index(1, 5).data().toString(), QStringLiteral("10\n30.00"));
    QCOMPARE(calendar->index(1, 5).data(ShadeRole).value<QColor>(), QColor(25, 255, 25));
    QVERIFY(!calendar->index(1, 4).data(ShadeRole).isValid());

    QCOMPARE(listTexts(child<QListWidget>(&tab, "returnsLimits")),
             (QStringList{"Дневной лимит убытка 5.00% = 50.00; максимальный убыток 10.00%: "
                          "баланс не ниже 900.00",
                          "Худший день: 2024.01.20, убыток 200.00",
                          "Дневной лимит нарушен: 2024.01.20, убыток 200.00"}));

    // The charts: the underwater curve over the close instants, a bar per day, hours, holding.
    QLineSeries *underwater = tab.underwaterSeries();
    QCOMPARE(underwater->count(), 4);
    QCOMPARE(underwater->at(0), QPointF(1704888000000.0, 0)); // 2024-01-10 12:00 UTC
    QCOMPARE(underwater->at(1).y(), -10.0);
    QVERIFY(qAbs(underwater->at(2).y() + 5.5) < 1e-9);
    QCOMPARE(tab.gainBars()->upperSeries()->count(), 8); // two days, four corners each
    QCOMPARE(tab.lossBars()->upperSeries()->count(), 4);
    QCOMPARE(tab.lossBars()->upperSeries()->at(1).y(), -200.0);
    QCOMPARE(tab.dailyPoints()->count(), 3);
    QCOMPARE(tab.hourBars()->count(), 24);
    QCOMPARE(tab.hourBars()->at(9), -50.0);
    QCOMPARE(tab.hourBars()->at(13), -20.0);
    QCOMPARE(tab.holdingBars()->count(), 8);
    QCOMPARE(tab.holdingBars()->at(4), -70.0);
    QCOMPARE(tab.holdingBars()->at(0), 0.0);

    // Emptied for the next statement.
    tab.reset();
    QCOMPARE(monthly->rowCount(), 0);
    QCOMPARE(calendar->rowCount(), 0);
    QCOMPARE(tab.underwaterSeries()->count(), 0);
    QCOMPARE(tab.hourBars()->at(9), 0.0);
    QCOMPARE(child<QListWidget>(&tab, "returnsLimits")->count(), 0);
    QCOMPARE(tab.shownMonth(), -1);
}

void TestReturnsTab::calendarArrowsAndDayClick()
{
    Fixture f;
    ReturnsTab tab(&f.orders);
    tab.reset();
    showTab(&tab, 0);
    QVERIFY(tab.calculate());
    auto *previous = child<QPushButton>(&tab, "calendarPrevious");
    auto *next = child<QPushButton>(&tab, "calendarNext");
    QVERIFY(previous->isEnabled());
    QVERIFY(!next->isEnabled());

    // A click on the 10th lists its trades in close order.
    auto *calendar = child<QTableView>(&tab, "returnsCalendar");
    QTest::mouseClick(calendar->viewport(), Qt::LeftButton, {},
                      calendar->visualRect(calendar->model()->index(1, 5)).center());
    QCOMPARE(listTexts(child<QListWidget>(&tab, "returnsDayTrades")),
             (QStringList{"2024.02.10: сделок 2, итог 30.00, доходность 3.00%",
                          "103   BUY EURUSD   2024.02.10 09:00:00 – 12:00:00   50",
                          "104   BUY EURUSD   2024.02.10 13:00:00 – 14:30:00   -20"}));
    // A day without trades lists nothing new.
    QTest::mouseClick(calendar->viewport(), Qt::LeftButton, {},
                      calendar->visualRect(calendar->model()->index(1, 4)).center());
    QCOMPARE(child<QListWidget>(&tab, "returnsDayTrades")->count(), 3);

    previous->click();
    QCOMPARE(child<QLabel>(&tab, "calendarMonth")->text(), QStringLiteral("Январь 2024"));
    QCOMPARE(tab.shownMonth(), 2024 * 12);
    QVERIFY(!previous->isEnabled());
    QVERIFY(next->isEnabled());
    // January 2024 begins on a Monday; the 20th lost 200, the largest of the month: full red.
    QAbstractItemModel *model = calendar->model();
    QCOMPARE(model->index(2, 5).data().toString(), QStringLiteral("20\n-200.00"));
    QCOMPARE(model->index(2, 5).data(ShadeRole).value<QColor>(), QColor(255, 25, 25));
    QCOMPARE(model->index(1, 2).data(ShadeRole).value<QColor>(), QColor(140, 255, 140));
    next->click();
    QCOMPARE(tab.shownMonth(), 2024 * 12 + 1);
}

void TestReturnsTab::pointerDescribesTradesAndDays()
{
    Fixture f;
    ReturnsTab tab(&f.orders);
    tab.reset();
    showTab(&tab, 1);
    QVERIFY(tab.calculate());
    QApplication::processEvents();
    auto *underwater = child<ExplorableChartView>(&tab, "returnsUnderwater");
    QCOMPARE(underwater->textAt(pixelOf(underwater, tab.underwaterSeries(), 1)),
             QStringLiteral("102   2024.01.20 12:00:00   -10.00%"));
    auto *daily = child<ExplorableChartView>(&tab, "returnsDaily");
    QCOMPARE(daily->textAt(pixelOf(daily, tab.dailyPoints(), 2)),
             QStringLiteral("2024.02.10: сделок 2, итог 30.00, доходность 3.00%"));

    // A click on a day's bar turns the calendar to its month and lists its trades.
    QTest::mouseClick(daily->viewport(), Qt::LeftButton, {}, pixelOf(daily, tab.dailyPoints(), 0));
    QCOMPARE(tab.shownMonth(), 2024 * 12);
    QCOMPARE(child<QListWidget>(&tab, "returnsDayTrades")->item(0)->text(),
             QStringLiteral("2024.01.10: сделок 1, итог 100.00, доходность 10.00%"));

    // So does a click on a trade's point of the underwater curve.
    QTest::mouseClick(underwater->viewport(), Qt::LeftButton, {},
                      pixelOf(underwater, tab.underwaterSeries(), 3));
    QCOMPARE(tab.shownMonth(), 2024 * 12 + 1);
    QCOMPARE(child<QListWidget>(&tab, "returnsDayTrades")->count(), 3);

    auto *hours = child<ExplorableChartView>(&tab, "returnsHours");
    const QPointF bar = hours->chart()->mapToPosition(QPointF(9, -25));
    QCOMPARE(hours->textAt(hours->mapFromScene(hours->chart()->mapToScene(bar))),
             QStringLiteral("9 ч: сделок 3, итог -50.00, выигрышных 66.67%"));
}

void TestReturnsTab::datesShowUtcInAnyZone()
{
    // main() runs the test in Tokyo time: the axis still starts at midnight of the first day,
    // half a day before the first close at 12:00 UTC.
    Fixture f;
    ReturnsTab tab(&f.orders);
    QVERIFY(tab.calculate());
    for (const char *name : {"returnsUnderwater", "returnsDaily"}) {
        QDateTimeAxis *dates = nullptr;
        for (QAbstractAxis *axis : child<ExplorableChartView>(&tab, name)->chart()->axes())
            if (auto *d = qobject_cast<QDateTimeAxis *>(axis))
                dates = d;
        QVERIFY2(dates, name);
        QCOMPARE(dates->min().toString(QStringLiteral("yyyy.MM.dd hh:mm")),
                 QStringLiteral("2024.01.10 00:00"));
    }
}

void TestReturnsTab::errorLeavesTabAsItWas()
{
    Fixture f;
    ReturnsTab tab(&f.orders);
    QVERIFY(tab.calculate());
    QAbstractItemModel *monthly = child<QTableView>(&tab, "returnsMonthly")->model();
    const QStringList before = rowTexts(monthly, 0);

    f.orders.setData(f.orders.index(1, int(Column::Profit)), QStringLiteral("abc"), Qt::EditRole);
    QVERIFY(!tab.calculate());
    QCOMPARE(m_errors.size(), 1);
    QCOMPARE(m_errors.first(), QStringLiteral("Строка 2, столбец Profit: «abc» — не число"));
    QCOMPARE(rowTexts(monthly, 0), before);
    QCOMPARE(tab.underwaterSeries()->count(), 4);
    QCOMPARE(tab.hourBars()->at(9), -50.0);
    QCOMPARE(child<QLabel>(&tab, "calendarMonth")->text(), QStringLiteral("Февраль 2024"));

    // A limit that is no number: named by its field.
    f.orders.setData(f.orders.index(1, int(Column::Profit)), QStringLiteral("-200"), Qt::EditRole);
    child<QLineEdit>(&tab, "maxLimitPercent")->setText(QStringLiteral("десять"));
    QVERIFY(!tab.calculate());
    QCOMPARE(m_errors.size(), 2);
    QCOMPARE(m_errors.last(), QStringLiteral("Поле «Максимальный убыток, %»: «десять» — не число"));
    QCOMPARE(rowTexts(monthly, 0), before);
}

void TestReturnsTab::limitsNotBrokenSaidPlainly()
{
    // With limits of 25 % and 50 % nothing is broken; the typed balance of the field counts
    // once it no longer shows the statement's.
    Fixture f;
    ReturnsTab tab(&f.orders);
    tab.reset();
    child<QLineEdit>(&tab, "dailyLimitPercent")->setText(QStringLiteral("25"));
    child<QLineEdit>(&tab, "maxLimitPercent")->setText(QStringLiteral("50"));
    QVERIFY(tab.calculate());
    const QStringList lines = listTexts(child<QListWidget>(&tab, "returnsLimits"));
    QCOMPARE(lines.last(), QStringLiteral("лимиты не нарушены"));
    QCOMPARE(tab.result().initialDepositText, QStringLiteral("1000.00"));
    child<QLineEdit>(&tab, "initialBalance")->setText(QStringLiteral("4000"));
    QVERIFY(tab.calculate());
    QCOMPARE(tab.result().initialDepositText, QStringLiteral("4000.00"));
}

int main(int argc, char *argv[])
{
    // Local time nine hours ahead of UTC: the date axes must not follow it.
    qputenv("TZ", "Asia/Tokyo");
    QApplication app(argc, argv);
    TestReturnsTab test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_returnstab.moc"
