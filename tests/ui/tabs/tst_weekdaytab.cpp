// The weekday tab: its grid, its bars and what the pointer shows over a bar.
#include "tabtestutil.h"

#include <QTest>

// Checks the weekday tab over trades on a Monday and a Wednesday. The first test presses
// calculate, then reads the grid st3 (two rows, a shaded cell beside an unshaded one) and four bar
// sets of five weekday values. It then breaks row 3's open date and checks that the press gives
// exactly one message naming that row and column while grid and bars keep what they showed. The
// second test shows the tab so its charts get real geometry, maps a (day, value) point through
// chart and scene to a viewport pixel, and asks the view for the text under it: inside Wednesday's
// bar, near Monday's, and over Tuesday, which has no trade yet still reads zero. Messages reach
// m_errors through a sink set once in initTestCase, and init empties it before every test.
class TestWeekdayTab : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init() { m_errors.clear(); }
    void weekdayPressFillsGridAndBars();
    void pointerOverBarShowsDayAndValue();

private:
    QStringList m_errors;
};

void TestWeekdayTab::initTestCase()
{
    SetErrorSink([this](const QString &, const QString &text) { m_errors.append(text); });
}

void TestWeekdayTab::weekdayPressFillsGridAndBars()
{
    Order monday = Trade("EURUSD", "10");
    Order mondayLoss = Trade("EURUSD", "-4");
    Order wednesday = Trade("GBPUSD", "6");
    wednesday.openDate = "2010.05.26";
    OrderListModel orders(QLatin1Char('.'));
    orders.setTable(TableOf({monday, mondayLoss, wednesday}));
    WeekdayTab tab(&orders);
    tab.calculate();
    QVERIFY(m_errors.isEmpty());
    QAbstractItemModel *grid = gridOf(&tab, "st3");
    QCOMPARE(grid->rowCount(), 2);
    QCOMPARE(grid->index(0, 1).data().toString(), QStringLiteral("6.00"));
    QCOMPARE(grid->index(0, 1).data(ShadeRole).value<QColor>(), QColor(58, 255, 58));
    QVERIFY(!grid->index(0, 2).data(ShadeRole).isValid());
    QCOMPARE(tab.barSets().size(), 4);
    QCOMPARE(tab.barSets().at(0)->count(), 5);
    QCOMPARE(tab.barSets().at(0)->at(0), 1.0);
    QCOMPARE(tab.barSets().at(0)->at(2), 1.0);
    QCOMPARE(tab.barSets().at(3)->at(0), -4.0);

    // A bad date: one message, the tab keeps what it showed.
    orders.setData(orders.index(2, int(Column::OpenDate)), QStringLiteral("2010.13.01"),
                   Qt::EditRole);
    tab.calculate();
    QCOMPARE(m_errors.size(), 1);
    QVERIFY(m_errors.first().startsWith(QStringLiteral("Строка 3, столбец OpenDate")));
    QCOMPARE(grid->index(0, 1).data().toString(), QStringLiteral("6.00"));
    QCOMPARE(tab.barSets().at(0)->count(), 5);
}

void TestWeekdayTab::pointerOverBarShowsDayAndValue()
{
    Order wednesday = Trade("GBPUSD", "1234.5");
    wednesday.openDate = "2010.05.26";
    OrderListModel orders(QLatin1Char('.'));
    orders.setTable(TableOf({Trade("EURUSD", "10"), Trade("EURUSD", "-4"), wednesday}));
    WeekdayTab tab(&orders);
    showTab(&tab);
    QVERIFY(tab.calculate());
    QApplication::processEvents();
    const auto pixelOf = [](QChartView *view, double day, double value) {
        const QPointF position =
            view->chart()->mapToPosition(QPointF(day, value), view->chart()->series().constFirst());
        return view->mapFromScene(view->chart()->mapToScene(position));
    };
    auto *sums = tab.findChild<ExplorableChartView *>(QStringLiteral("Chart7"));
    QCOMPARE(sums->textAt(pixelOf(sums, 2, 600)), QStringLiteral("Среда: 1234.50"));
    QCOMPARE(sums->textAt(pixelOf(sums, 0.2, 5)), QStringLiteral("Понедельник: 10.00"));
    auto *counts = tab.findChild<ExplorableChartView *>(QStringLiteral("Chart6"));
    QCOMPARE(counts->textAt(pixelOf(counts, 1, 0.5)), QStringLiteral("Вторник: 0"));
}

QTEST_MAIN(TestWeekdayTab)
#include "tst_weekdaytab.moc"
