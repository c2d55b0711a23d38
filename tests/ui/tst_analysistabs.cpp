// Analysis tabs: what a press shows, repeated presses, errors leaving a tab as it was, clicks.
#include "charts/axislabels.h"
#include "charts/explorablechartview.h"
#include "gridview.h"
#include "messages.h"
#include "orderlistmodel.h"
#include "readoutbar.h"
#include "resultgridmodel.h"
#include "roles.h"
#include "statementfixture.h"
#include "tabs/outcomestab.h"
#include "tabs/pairstab.h"
#include "tabs/risktab.h"
#include "tabs/statementbalancefield.h"
#include "tabs/statisticstab.h"
#include "tabs/streakstab.h"
#include "tabs/summarytab.h"
#include "tabs/weekdaytab.h"
#include "updownbuttons.h"

#include <QApplication>
#include <QAreaSeries>
#include <QBarSet>
#include <QChart>
#include <QGraphicsTextItem>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QStyle>
#include <QTableView>
#include <QTest>
#include <QTextDocumentFragment>

#include <memory>

// Each test builds its own order model and tab, so tests share nothing but m_errors; every slot
// ending in _data feeds rows to the test of the same name.
class TestAnalysisTabs : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    // QTest calls init before every test function and every data row, so each error count starts
    // from zero.
    void init() { m_errors.clear(); }
    void statisticsPressShowsTotals();
    void statisticsRepeatedPressReplacesCurve();
    void statisticsErrorLeavesTabUnchanged();
    void statisticsPointClickShowsLastRowWithTicket();
    void serverOffsetUpDownStepsWithinRange();
    void pairsPressFillsGridAndCurves();
    void pairsMoreThanThirteen();
    void pairsErrorLeavesTabUnchanged();
    void weekdayPressFillsGridAndBars();
    void riskPointClicksShowTrade_data();
    void riskPointClicksShowTrade();
    void riskErrorLeavesTabUnchanged();
    void outcomesPressFillsBothGrids();
    void streaksPressFillsBothGridsAndResetEmptiesThem();
    void gridsShowWholeTexts_data();
    void gridsShowWholeTexts();
    void labelsShowTheirWholeText_data();
    void labelsShowTheirWholeText();
    void statisticsValuesClearTheirCaptions_data();
    void statisticsValuesClearTheirCaptions();
    void chartAxesPrintPlainNumbers_data();
    void chartAxesPrintPlainNumbers();
    void pairsLegendShowsThirteenFullNamesInDistinctColours();
    void pointerOverCurveDescribesTrade_data();
    void pointerOverCurveDescribesTrade();
    void clickNearEquityPointShowsTradeInSb2();
    void pointerOverBarShowsDayAndValue();
    void summaryPressFillsFiguresAndChart();
    void summaryStartsFromTheStatisticsBalance();

private:
    // Message texts handed to the error sink, in order; tests count them to check that a failing
    // press reports exactly one message.
    QStringList m_errors;
};

namespace {

// Reads a tab's label by object name; an empty string means the tab has not filled it yet or was
// reset.
QString labelText(QWidget *tab, const char *name)
{
    return tab->findChild<QLabel *>(QString::fromLatin1(name))->text();
}

// Three trades netting 2: EURUSD +10 (1001), GBPUSD −5 (1002), EURUSD −3 (1003). From a balance of
// 2000 the running balance is 2010, 2005, 2002, so the drawdown is 2010 − 2002 = 8 and the two
// losses run back to back.
std::vector<Order> sampleOrders()
{
    return {Trade("EURUSD", "10", "1001"), Trade("GBPUSD", "-5", "1002"),
            Trade("EURUSD", "-3", "1003")};
}

} // namespace

void TestAnalysisTabs::initTestCase()
{
    // Installed once for the whole run; the sink keeps only the message text and drops its first
    // argument.
    SetErrorSink([this](const QString &, const QString &text) { m_errors.append(text); });
}

void TestAnalysisTabs::statisticsPressShowsTotals()
{
    OrderListModel orders(QLatin1Char('.'));
    orders.setTable(TableOf(sampleOrders()));
    StatisticsTab tab(&orders);
    // Labels are empty before any press.
    QCOMPARE(labelText(&tab, "Label60"), QString());
    tab.calculate();
    QVERIFY(m_errors.isEmpty());
    // One winning trade of 10.00; the two losses total −8.00 and average −4.00, and the net is 10
    // − 5 − 3 = 2.00.
    QCOMPARE(labelText(&tab, "Label60"), QStringLiteral("1"));
    QCOMPARE(labelText(&tab, "Label61"), QStringLiteral("10.00"));
    QCOMPARE(labelText(&tab, "Label64"), QStringLiteral("2"));
    QCOMPARE(labelText(&tab, "Label65"), QStringLiteral("-8.00"));
    QCOMPARE(labelText(&tab, "Label67"), QStringLiteral("-4.00"));
    QCOMPARE(labelText(&tab, "Label69"), QStringLiteral("2.00"));
    QCOMPARE(labelText(&tab, "Label88"), QStringLiteral("3")); // all in the European session
    // 1.25 is the won 10 over the lost 8.
    QCOMPARE(labelText(&tab, "Label12"), QStringLiteral("1.25"));
    QCOMPARE(labelText(&tab, "Label8"), QString());
}

void TestAnalysisTabs::statisticsRepeatedPressReplacesCurve()
{
    OrderListModel orders(QLatin1Char('.'));
    orders.setTable(TableOf(sampleOrders()));
    StatisticsTab tab(&orders);
    // Taken before both presses: after two presses this same series holds three points, not six,
    // so a press replaces its points instead of appending them.
    auto *series = tab.equitySeries();
    tab.calculate();
    tab.calculate();
    QCOMPARE(series->count(), 3);
    // Point 0 is the balance after the first trade, 2000 + 10 = 2010; point 2 is 2002, after −5
    // and −3.
    QCOMPARE(series->at(0), QPointF(0, 2010));
    QCOMPARE(series->at(2), QPointF(2, 2002));
    // Edit2 holds the starting balance; with 100 the first point becomes 100 + 10 = 110.
    tab.findChild<QLineEdit *>(QStringLiteral("Edit2"))->setText(QStringLiteral("100"));
    tab.calculate();
    QCOMPARE(series->at(0), QPointF(0, 110));
}

void TestAnalysisTabs::statisticsErrorLeavesTabUnchanged()
{
    OrderListModel orders(QLatin1Char('.'));
    orders.setTable(TableOf(sampleOrders()));
    StatisticsTab tab(&orders);
    tab.calculate();
    // Row index 2 is reported as row 3 in the message, since messages count rows from 1.
    orders.setData(orders.index(2, int(Column::Profit)), QStringLiteral("abc"), Qt::EditRole);
    tab.calculate();
    QCOMPARE(m_errors.size(), 1);
    QCOMPARE(m_errors.first(), QStringLiteral("Строка 3, столбец Profit: «abc» — не число"));
    // The failed press keeps the earlier label and the three-point curve.
    QCOMPARE(labelText(&tab, "Label61"), QStringLiteral("10.00"));
    QCOMPARE(tab.equitySeries()->count(), 3);

    // Cleared here because init runs only between test functions.
    m_errors.clear();
    orders.setData(orders.index(2, int(Column::Profit)), QStringLiteral("-3"), Qt::EditRole);
    // The profit is valid again, so the only error comes from the starting balance: 2000.5 is not
    // a whole number.
    tab.findChild<QLineEdit *>(QStringLiteral("Edit2"))->setText(QStringLiteral("2000.5"));
    tab.calculate();
    QCOMPARE(m_errors.size(), 1);
    QVERIFY(m_errors.first().contains(QStringLiteral("Начальный баланс")));
}

void TestAnalysisTabs::statisticsPointClickShowsLastRowWithTicket()
{
    OrderListModel orders(QLatin1Char('.'));
    Order first = Trade("EURUSD", "1", "1001");
    Order second = Trade("GBPUSD", "2", "1001");
    // Ticket 1001 appears twice, in the first and third rows, with 1002 between them.
    orders.setTable(TableOf({first, Trade("X", "3", "1002"), second}));
    StatisticsTab tab(&orders);
    tab.calculate();
    auto *sb2 = tab.findChild<ReadoutBar *>(QStringLiteral("sb2"));
    auto *series = tab.equitySeries();
    // Equity points are 2001, 2004, 2006; x 0.2 is nearest to point 0.
    Q_EMIT series->clicked(QPointF(0.2, 2001)); // nearest point 0, labelled 1001
    QCOMPARE(sb2->texts().at(0), QStringLiteral("1001"));
    // Ticket 1001 resolves to GBPUSD, the later of its two rows, not EURUSD.
    QCOMPARE(sb2->texts().at(5), QStringLiteral("GBPUSD")); // the last row with that ticket
    // x 0.9 is nearest to point 1, the trade with ticket 1002 and symbol X.
    Q_EMIT series->clicked(QPointF(0.9, 2004));
    QCOMPARE(sb2->texts().at(5), QStringLiteral("X"));
}

void TestAnalysisTabs::serverOffsetUpDownStepsWithinRange()
{
    OrderListModel orders(QLatin1Char('.'));
    StatisticsTab tab(&orders);
    auto *edit = tab.findChild<QLineEdit *>(QStringLiteral("Edit1"));
    auto *upDown = tab.findChild<UpDownButtons *>(QStringLiteral("UpDown1"));
    // Edit1 holds the server's hour offset and starts at 1.
    QCOMPARE(edit->text(), QStringLiteral("1"));
    upDown->stepBy(-1);
    upDown->stepBy(-1);
    // Two steps down from 1 stop at 0: the buttons do not go below it.
    QCOMPARE(edit->text(), QStringLiteral("0"));
    edit->setText(QStringLiteral("22"));
    upDown->stepBy(5);
    // Five steps up from 22 stop at 23, the top of the buttons' range.
    QCOMPARE(edit->text(), QStringLiteral("23"));
    // A typed value outside the range is used as typed.
    edit->setText(QStringLiteral("-3"));
    Order night = Trade("A", "1");
    night.openTime = "20:30:00"; // 23:30 GMT with the server 3 hours behind: Asian
    orders.setTable(TableOf({night}));
    tab.calculate();
    QVERIFY(m_errors.isEmpty());
    // Label70 counts this one trade, which falls in the session that the typed −3 offset gives it.
    QCOMPARE(labelText(&tab, "Label70"), QStringLiteral("1"));
}

void TestAnalysisTabs::pairsPressFillsGridAndCurves()
{
    OrderListModel orders(QLatin1Char('.'));
    orders.setTable(TableOf(sampleOrders()));
    PairsTab tab(&orders);
    tab.calculate();
    QVERIFY(m_errors.isEmpty());
    // Grid st2 has one row per pair, EURUSD first.
    QAbstractItemModel *grid = tab.findChild<QTableView *>(QStringLiteral("st2"))->model();
    QCOMPARE(grid->rowCount(), 2);
    QCOMPARE(grid->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Profit"));
    // EURUSD's profit is 10 − 3 = 7.00, and its gain and GBPUSD's loss get different shades.
    QCOMPARE(grid->index(0, 1).data().toString(), QStringLiteral("7.00"));
    QCOMPARE(grid->index(0, 1).data(ShadeRole).value<QColor>(), QColor(25, 255, 25));
    QCOMPARE(grid->index(1, 1).data(ShadeRole).value<QColor>(), QColor(255, 91, 91));
    QCOMPARE(tab.series().at(0)->name(), QStringLiteral("EURUSD"));
    // Each curve is its pair's running profit by trade: EURUSD 10 then 7, GBPUSD −5; the third
    // series has no pair and stays empty.
    QCOMPARE(tab.series().at(0)->points(), (QList<QPointF>{{0, 10}, {1, 7}}));
    QCOMPARE(tab.series().at(1)->points(), (QList<QPointF>{{0, -5}}));
    QCOMPARE(tab.series().at(2)->count(), 0);
    // A second press gives the same curves, not doubled ones.
    tab.calculate();
    QCOMPARE(tab.series().at(0)->count(), 2);
}

void TestAnalysisTabs::pairsMoreThanThirteen()
{
    std::vector<Order> many;
    // Fifteen pairs, one trade with profit 1 each.
    for (int i = 0; i < 15; ++i)
        many.push_back(Trade(QStringLiteral("P%1").arg(i), "1"));
    OrderListModel orders(QLatin1Char('.'));
    orders.setTable(TableOf(many));
    PairsTab tab(&orders);
    tab.calculate();
    QAbstractItemModel *grid = tab.findChild<QTableView *>(QStringLiteral("st2"))->model();
    // The grid lists all fifteen pairs; row 14 column 2 reads 1 for the last one.
    QCOMPARE(grid->rowCount(), 15);
    QCOMPARE(grid->index(14, 2).data().toString(), QStringLiteral("1"));
    // Only thirteen curves exist, so pairs past the thirteenth appear in the grid but not on the
    // chart; the thirteenth curve is P12 with its single point.
    QCOMPARE(tab.series().size(), 13);
    QCOMPARE(tab.series().at(12)->name(), QStringLiteral("P12"));
    QCOMPARE(tab.series().at(12)->count(), 1);
}

void TestAnalysisTabs::pairsErrorLeavesTabUnchanged()
{
    OrderListModel orders(QLatin1Char('.'));
    orders.setTable(TableOf(sampleOrders()));
    PairsTab tab(&orders);
    tab.calculate();
    // An empty profit is an error just like text; row index 0 is reported as row 1.
    orders.setData(orders.index(0, int(Column::Profit)), QString(), Qt::EditRole);
    tab.calculate();
    QCOMPARE(m_errors.size(), 1);
    QVERIFY(m_errors.first().startsWith(QStringLiteral("Строка 1, столбец Profit")));
    QAbstractItemModel *grid = tab.findChild<QTableView *>(QStringLiteral("st2"))->model();
    // The failed press keeps EURUSD's 7.00 and its two-point curve.
    QCOMPARE(grid->index(0, 1).data().toString(), QStringLiteral("7.00"));
    QCOMPARE(tab.series().at(0)->count(), 2);
}

namespace {

// A trade opened at 1.2000 with its stop 0.0050 below and its take profit 0.0100 above; close and
// profit are chosen by each test.
Order riskTrade(const QString &ticket, const QString &symbol, const QString &close,
                const QString &profit)
{
    Order o = Trade(symbol, profit, ticket);
    o.openPrice = "1.2000";
    o.stopLoss = "1.1950";
    o.takeProfit = "1.2100";
    o.closePrice = close;
    return o;
}

// Returns the model of the table view with that object name.
QAbstractItemModel *gridOf(QWidget *tab, const char *name)
{
    return tab->findChild<QTableView *>(QString::fromLatin1(name))->model();
}

} // namespace

void TestAnalysisTabs::weekdayPressFillsGridAndBars()
{
    Order monday = Trade("EURUSD", "10");
    Order mondayLoss = Trade("EURUSD", "-4");
    Order wednesday = Trade("GBPUSD", "6");
    // 2010.05.26 is a Wednesday; the other two trades fall on Monday.
    wednesday.openDate = "2010.05.26";
    OrderListModel orders(QLatin1Char('.'));
    orders.setTable(TableOf({monday, mondayLoss, wednesday}));
    WeekdayTab tab(&orders);
    tab.calculate();
    QVERIFY(m_errors.isEmpty());
    QAbstractItemModel *grid = gridOf(&tab, "st3");
    // Two grid rows for the two days that have trades.
    QCOMPARE(grid->rowCount(), 2);
    QCOMPARE(grid->index(0, 1).data().toString(), QStringLiteral("6.00"));
    QCOMPARE(grid->index(0, 1).data(ShadeRole).value<QColor>(), QColor(58, 255, 58));
    QVERIFY(!grid->index(0, 2).data(ShadeRole).isValid());
    QCOMPARE(tab.barSets().size(), 4);
    // Four bar sets, each holding one value per weekday from Monday to Friday.
    QCOMPARE(tab.barSets().at(0)->count(), 5);
    QCOMPARE(tab.barSets().at(0)->at(0), 1.0);
    QCOMPARE(tab.barSets().at(0)->at(2), 1.0);
    // Set 3 holds −4 on Monday, the profit of that day's only losing trade.
    QCOMPARE(tab.barSets().at(3)->at(0), -4.0);

    // A bad date: one message, the tab keeps what it showed.
    orders.setData(orders.index(2, int(Column::OpenDate)), QStringLiteral("2010.13.01"),
                   Qt::EditRole);
    // Month 13 does not parse; row index 2 is reported as row 3, and grid and bars keep their
    // values.
    tab.calculate();
    QCOMPARE(m_errors.size(), 1);
    QVERIFY(m_errors.first().startsWith(QStringLiteral("Строка 3, столбец OpenDate")));
    QCOMPARE(grid->index(0, 1).data().toString(), QStringLiteral("6.00"));
    QCOMPARE(tab.barSets().at(0)->count(), 5);
}

void TestAnalysisTabs::riskPointClicksShowTrade_data()
{
    // Index of the curve in tab.series(), index of the point on it, and the ticket sb1 must then
    // show.
    QTest::addColumn<int>("curve");
    QTest::addColumn<int>("point");
    QTest::addColumn<QString>("ticket");
    QTest::newRow("risk ratio, first point") << 0 << 0 << "1001";
    QTest::newRow("risk share, second point") << 1 << 1 << "1002";
    // Only 1002 has a shortfall point; it closed at 1.2050, 0.0050 short of its take profit.
    QTest::newRow("shortfall, only point") << 2 << 0 << "1002";
}

void TestAnalysisTabs::riskPointClicksShowTrade()
{
    QFETCH(int, curve);
    QFETCH(int, point);
    QFETCH(QString, ticket);
    OrderListModel orders(QLatin1Char('.'));
    // 1001 closes at its stop for −50, 1002 at 1.2050 for +50.
    orders.setTable(TableOf({riskTrade("1001", "EURUSD", "1.1950", "-50"),
                             riskTrade("1002", "GBPUSD", "1.2050", "50")}));
    RiskTab tab(&orders);
    tab.calculate();
    QVERIFY(m_errors.isEmpty());
    QLineSeries *series = tab.series().at(curve);
    QVERIFY(series->count() > point);
    // x is offset by 0.3 so the click lands beside the point; the tab picks the nearest one.
    Q_EMIT series->clicked(QPointF(point + 0.3, series->at(point).y()));
    const QStringList texts = tab.findChild<ReadoutBar *>(QStringLiteral("sb1"))->texts();
    QCOMPARE(texts.at(0), ticket);
    // Field 13 of sb1 must be the profit cell of the order table, where 1001 sits in row 1 and
    // 1002 in row 2.
    QCOMPARE(texts.at(13),
             orders.table().cell(ticket == QLatin1String("1001") ? 1 : 2, Column::Profit));
}

void TestAnalysisTabs::riskErrorLeavesTabUnchanged()
{
    OrderListModel orders(QLatin1Char('.'));
    // Closes at its take profit: a reward of 0.0100 over a risk of 0.0050, matching the 200.00 in
    // st4.
    orders.setTable(TableOf({riskTrade("1001", "EURUSD", "1.2100", "100")}));
    RiskTab tab(&orders);
    tab.calculate();
    QAbstractItemModel *grid = gridOf(&tab, "st4");
    QCOMPARE(grid->index(0, 1).data().toString(), QStringLiteral("200.00"));
    // Text in Edit3 makes the press fail with a message naming the starting balance.
    tab.findChild<QLineEdit *>(QStringLiteral("Edit3"))->setText(QStringLiteral("abc"));
    tab.calculate();
    QCOMPARE(m_errors.size(), 1);
    QVERIFY(m_errors.first().contains(QStringLiteral("Начальный баланс")));
    QCOMPARE(grid->index(0, 1).data().toString(), QStringLiteral("200.00"));
    // The failed press keeps the grid's 200.00 and the one-point curve.
    QCOMPARE(tab.series().at(0)->count(), 1);
}

void TestAnalysisTabs::outcomesPressFillsBothGrids()
{
    OrderListModel orders(QLatin1Char('.'));
    // Two EURUSD trades, one stopped out at 1.1950 and one closed at its take profit 1.2100.
    orders.setTable(TableOf(
        {riskTrade("1", "EURUSD", "1.1950", "-50"), riskTrade("2", "EURUSD", "1.2100", "100")}));
    OutcomesTab tab(&orders);
    tab.calculate();
    QVERIFY(m_errors.isEmpty());
    QAbstractItemModel *outcomes = gridOf(&tab, "st5");
    QAbstractItemModel *groups = gridOf(&tab, "st6");
    // One row for the one pair; columns 1 and 2 count one trade each and column 7 holds the total
    // of 2.
    QCOMPARE(outcomes->rowCount(), 1);
    QCOMPARE(outcomes->index(0, 1).data().toString(), QStringLiteral("1"));
    QCOMPARE(outcomes->index(0, 2).data().toString(), QStringLiteral("1"));
    QCOMPARE(outcomes->index(0, 7).data().toString(), QStringLiteral("2"));
    QCOMPARE(outcomes->index(0, 1).data(ShadeRole).value<QColor>(), QColor(255, 25, 25));
    QCOMPARE(outcomes->index(0, 3).data(ShadeRole).value<QColor>(), QColor(255, 255, 255));
    // The groups grid has one group row and the totals row below it.
    QCOMPARE(groups->rowCount(), 2);
    QCOMPARE(groups->index(1, 0).data().toString(), QStringLiteral("Итого"));
    QCOMPARE(groups->index(1, 2).data().toString(), QStringLiteral("1"));

    // A profit with two decimal points is not a number; the failed press keeps both grids as they
    // were.
    orders.setData(orders.index(1, int(Column::Profit)), QStringLiteral("1..0"), Qt::EditRole);
    tab.calculate();
    QCOMPARE(m_errors.size(), 1);
    QCOMPARE(groups->rowCount(), 2);
    QCOMPARE(outcomes->index(0, 7).data().toString(), QStringLiteral("2"));
}

void TestAnalysisTabs::streaksPressFillsBothGridsAndResetEmptiesThem()
{
    OrderListModel orders(QLatin1Char('.'));
    orders.setTable(TableOf(sampleOrders()));
    StreaksTab tab(&orders);
    QCOMPARE(tab.caption(), QStringLiteral("Серии"));
    QAbstractItemModel *wins = gridOf(&tab, "StringGrid1");
    QAbstractItemModel *losses = gridOf(&tab, "StringGrid2");
    // Header 13 is the catch-all column for streaks longer than 12.
    QCOMPARE(wins->headerData(13, Qt::Horizontal).toString(), QStringLiteral(">12"));
    QCOMPARE(wins->rowCount(), 0);
    QVERIFY(tab.calculate());
    QCOMPARE(wins->rowCount(), 3); // EURUSD, GBPUSD, "Итого"
    QCOMPARE(wins->index(2, 0).data().toString(), QStringLiteral("Итого"));
    QCOMPARE(losses->index(2, 2).data().toString(), QStringLiteral("1")); // -5, -3 in a row
    // EURUSD's only loss (−3) follows its win, so it has one losing streak of length 1.
    QCOMPARE(losses->index(0, 1).data().toString(), QStringLiteral("1"));

    // Row index 1 is reported as row 2.
    orders.setData(orders.index(1, int(Column::Profit)), QStringLiteral("x"), Qt::EditRole);
    QVERIFY(!tab.calculate());
    QCOMPARE(m_errors.size(), 1);
    QVERIFY(m_errors.first().startsWith(QStringLiteral("Строка 2, столбец Profit")));
    // The failed press keeps the three rows.
    QCOMPARE(wins->rowCount(), 3);

    // reset takes both grids back to their empty state from before any press.
    tab.reset();
    QCOMPARE(wins->rowCount(), 0);
    QCOMPARE(losses->rowCount(), 0);
}

namespace {

// Maps a data row's kind to its tab; any other text, "streaks" included, gives a StreaksTab.
std::unique_ptr<AnalysisTab> makeTab(const QString &kind, OrderListModel *orders)
{
    if (kind == QLatin1String("pairs"))
        return std::make_unique<PairsTab>(orders);
    if (kind == QLatin1String("statistics"))
        return std::make_unique<StatisticsTab>(orders);
    if (kind == QLatin1String("weekdays"))
        return std::make_unique<WeekdayTab>(orders);
    if (kind == QLatin1String("risk"))
        return std::make_unique<RiskTab>(orders);
    if (kind == QLatin1String("outcomes"))
        return std::make_unique<OutcomesTab>(orders);
    return std::make_unique<StreaksTab>(orders);
}

// Shows a tab at the size the window gives it and lets its charts lay out.
void showTab(AnalysisTab *tab)
{
    // Resized before show so the charts first lay out at this size.
    tab->resize(936, 580);
    static_cast<QWidget *>(tab)->show();
    // Pixel mapping in later checks needs the charts laid out in an exposed window; processEvents
    // then runs pending layout.
    QVERIFY(QTest::qWaitForWindowExposed(tab));
    QApplication::processEvents();
}

// Six- to eight-digit results, a long symbol name, a risk ratio of 300000 %, a shortfall of
// 12345 points.
std::vector<Order> bigFigures()
{
    // A six-digit profit with stop and take profit set for the risk grid's figures.
    Order a = Trade("EURUSD", "513817.5", "1001");
    a.stopLoss = "1.1999";
    a.takeProfit = "1.5000";
    a.closePrice = "1.5000";
    // An eight-digit loss on a SELL opened Wednesday at 150.00, under a long symbol name that
    // widens the pair columns.
    Order b = Trade("GBPJPYmicro.ecn", "-12345678.25", "1002");
    b.type = "SELL";
    b.openDate = "2010.05.26";
    b.openPrice = "150.00";
    b.stopLoss = "160.00";
    b.takeProfit = "140.00";
    b.closePrice = "151.00";
    Order c = Trade("EURUSD", "10", "1003");
    c.stopLoss = "1.1000";
    // Take profit 2.4690 minus close 1.2345 leaves 1.2345, which is 12345 points of 0.0001.
    c.takeProfit = "2.4690";
    c.closePrice = "1.2345";
    return {a, b, c};
}

// The visible texts of a chart's scene other than its title.
QStringList chartTexts(QChartView *view)
{
    // The title may hold HTML, so it is reduced to plain text before comparing.
    const QString title = QTextDocumentFragment::fromHtml(view->chart()->title()).toPlainText();
    QStringList texts;
    // Every text item in the scene, axis labels and legend entries alike, skipping hidden and
    // empty ones.
    for (QGraphicsItem *item : view->scene()->items()) {
        auto *text = dynamic_cast<QGraphicsTextItem *>(item);
        if (text && text->isVisible() && !text->toPlainText().isEmpty() &&
            text->toPlainText() != title)
            texts.append(text->toPlainText());
    }
    return texts;
}

} // namespace

void TestAnalysisTabs::gridsShowWholeTexts_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("grid");
    QTest::addColumn<QString>("longest"); // a text the grid must show whole
    // The grids of pairs and weekdays must fit b's −12345678.25, st4 and the streak grids the long
    // symbol, and the outcome grids their widest fixed captions.
    QTest::newRow("st2") << "pairs"
                         << "st2"
                         << "-12345678.25";
    QTest::newRow("st3") << "weekdays"
                         << "st3"
                         << "-12345678.25";
    QTest::newRow("st4") << "risk"
                         << "st4"
                         << "GBPJPYmicro.ecn";
    QTest::newRow("st5") << "outcomes"
                         << "st5"
                         << "Удаленные позиции";
    QTest::newRow("st6") << "outcomes"
                         << "st6"
                         << "Группа 4";
    QTest::newRow("StringGrid1") << "streaks"
                                 << "StringGrid1"
                                 << "GBPJPYmicro.ecn";
    QTest::newRow("StringGrid2") << "streaks"
                                 << "StringGrid2"
                                 << "GBPJPYmicro.ecn";
}

void TestAnalysisTabs::gridsShowWholeTexts()
{
    QFETCH(QString, kind);
    QFETCH(QString, grid);
    QFETCH(QString, longest);
    OrderListModel orders(QLatin1Char('.'));
    orders.setTable(TableOf(bigFigures()));
    std::unique_ptr<AnalysisTab> tab = makeTab(kind, &orders);
    auto *view = tab->findChild<QTableView *>(grid);
    QHeaderView *header = view->horizontalHeader();
    const QAbstractItemModel *model = view->model();
    // Column widths before any press, as laid out; the press may only widen columns.
    const QList<int> laidOut = [&] {
        QList<int> widths;
        for (int c = 0; c < model->columnCount(); ++c)
            widths.append(header->sectionSize(c));
        return widths;
    }();
    QVERIFY(tab->calculate());
    QVERIFY(m_errors.isEmpty());

    // Header texts fit between the header's margins, cell texts between the delegate's.
    const int headerMargin =
        2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    // A cell's text margin: the style's focus-frame margin plus one on each side, plus one pixel.
    const int cellMargin =
        2 * (view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1) + 1;
    bool seen = false;
    for (int c = 0; c < model->columnCount(); ++c) {
        const int width = header->sectionSize(c);
        // No column may be narrower after the press than before it.
        QVERIFY(width >= laidOut[c]);
        const QString title = model->headerData(c, Qt::Horizontal).toString();
        QVERIFY2(header->fontMetrics().horizontalAdvance(title) + headerMargin <= width,
                 qPrintable(title));
        // seen proves the row's long text actually appears in a header or a cell, so the fit check
        // really covered it.
        seen = seen || title == longest;
        for (int r = 0; r < model->rowCount(); ++r) {
            const QString text = model->index(r, c).data().toString();
            QVERIFY2(view->fontMetrics().horizontalAdvance(text) + cellMargin <= width,
                     qPrintable(text));
            seen = seen || text == longest;
        }
    }
    QVERIFY2(seen, qPrintable(longest));

    // Empty again: the pair column, widened by the long symbol, goes back to its laid-out width.
    tab->reset();
    // Column 0 must return exactly to its laid-out width, not merely stay at least that wide.
    QCOMPARE(header->sectionSize(0), laidOut[0]);
}

void TestAnalysisTabs::labelsShowTheirWholeText_data()
{
    QTest::addColumn<QString>("kind");
    // One row per tab kind, named after it.
    for (const char *kind : {"statistics", "pairs", "weekdays", "risk", "outcomes", "streaks"})
        QTest::newRow(kind) << kind;
}

void TestAnalysisTabs::labelsShowTheirWholeText()
{
    QFETCH(QString, kind);
    OrderListModel orders(QLatin1Char('.'));
    orders.setTable(TableOf(bigFigures()));
    std::unique_ptr<AnalysisTab> tab = makeTab(kind, &orders);
    // Shown so every label has its real geometry and visibility.
    showTab(tab.get());
    QVERIFY(tab->calculate());
    for (const QLabel *label : tab->findChildren<QLabel *>()) {
        // Skips hidden and empty labels and the readout bar's fields.
        if (!label->isVisible() || label->text().isEmpty() ||
            label->parent()->inherits("ReadoutBar"))
            continue;
        const QString what = label->objectName() + QLatin1Char(' ') + label->text();
        QVERIFY2(label->fontMetrics().horizontalAdvance(label->text()) <=
                     label->contentsRect().width(),
                 qPrintable(what));
        // Its full line height must fit too, so no text is clipped at top or bottom.
        QVERIFY2(label->fontMetrics().height() <= label->contentsRect().height(), qPrintable(what));
        // Nothing of the tab lies over the label's text (a frame line may touch its leading).
        for (const QWidget *other : label->parentWidget()->findChildren<QWidget *>(
                 QString(), Qt::FindDirectChildrenOnly)) {
            if (other == label || !other->isVisible())
                continue;
            // Where the text is painted: its width and height placed by the label's alignment
            // inside its geometry, then trimmed 2 pixels top and bottom.
            const QRect text =
                QStyle::alignedRect(Qt::LeftToRight, label->alignment(),
                                    QSize(label->fontMetrics().horizontalAdvance(label->text()),
                                          label->fontMetrics().height()),
                                    label->geometry())
                    .adjusted(0, 2, 0, -2);
            // Only siblings, the direct children of the same parent, are checked for overlap.
            QVERIFY2(!other->geometry().intersects(text),
                     qPrintable(what + QStringLiteral(" under ") + other->objectName()));
        }
    }
}

void TestAnalysisTabs::statisticsValuesClearTheirCaptions_data()
{
    QTest::addColumn<QFont>("font");
    QFont narrow(QStringLiteral("DejaVu Sans Condensed"));
    narrow.setPixelSize(11);
    QFont wide(QStringLiteral("DejaVu Sans"));
    wide.setPixelSize(12);
    QTest::newRow("the program's 11-pixel condensed font") << narrow;
    QTest::newRow("a wider 12-pixel font") << wide;
}

void TestAnalysisTabs::statisticsValuesClearTheirCaptions()
{
    QFETCH(QFont, font);
    // The font is set only while the tab is built and is restored right after, so this row's font
    // shapes the layout and later tests keep the default.
    const QFont before = QApplication::font();
    QApplication::setFont(font);
    OrderListModel orders(QLatin1Char('.'));
    std::vector<Order> figures = bigFigures();
    for (int i = 0; i < 5; ++i) // the five sessions: 03:00, 07:00, 10:00, 14:00, 17:00 GMT
        for (Order o : bigFigures()) {
            o.openTime =
                QStringLiteral("%1:00:00").arg(QStringList{"04", "08", "11", "15", "18"}[i]);
            figures.push_back(o);
        }
    orders.setTable(TableOf(figures));
    StatisticsTab tab(&orders);
    QApplication::setFont(before);
    QVERIFY(tab.calculate());
    // b's loss taken six times: −12345678.25 × 6 = −74074069.50.
    QCOMPARE(labelText(&tab, "Label65"), QStringLiteral("-74074069.50"));
    QCOMPARE(labelText(&tab, "Label66"), QStringLiteral("0.04"));

    int values = 0;
    for (const QGroupBox *box : tab.findChildren<QGroupBox *>()) {
        const QList<QLabel *> labels =
            box->findChildren<QLabel *>(QString(), Qt::FindDirectChildrenOnly);
        for (const QLabel *value : labels) {
            // Named labels are values; unnamed ones are captions.
            if (value->objectName().isEmpty())
                continue;
            ++values;
            // Right of the caption on its row, inside the box, and the whole number shown.
            for (const QLabel *caption : labels) {
                // A caption on the same row must end at least 2 pixels before its value starts.
                if (caption->objectName().isEmpty() && caption->y() == value->y())
                    QVERIFY2(value->x() >= caption->x() +
                                               caption->fontMetrics().horizontalAdvance(
                                                   caption->text().trimmed()) +
                                               2,
                             qPrintable(value->objectName()));
            }
            // The value's right edge stays inside its group box.
            QVERIFY(value->geometry().right() < box->width());
            QVERIFY2(value->fontMetrics().horizontalAdvance(value->text()) <= value->width(),
                     qPrintable(value->objectName() + QLatin1Char(' ') + value->text()));
            QVERIFY(QFontInfo(value->font()).pixelSize() >= 7);
        }
    }
    // Every named value label in every group box was checked; the count is fixed, so a label
    // outside the boxes or a missing one fails.
    QCOMPARE(values, 7 + 50);
}

void TestAnalysisTabs::chartAxesPrintPlainNumbers_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("chart");
    // counts marks charts that show trade counts: whole numbers, too small to need grouping.
    QTest::addColumn<bool>("counts");
    QTest::newRow("Chart1") << "pairs"
                            << "Chart1" << false;
    QTest::newRow("Chart2") << "statistics"
                            << "Chart2" << false;
    QTest::newRow("Chart5") << "weekdays"
                            << "Chart5" << true;
    QTest::newRow("Chart6") << "weekdays"
                            << "Chart6" << true;
    QTest::newRow("Chart7") << "weekdays"
                            << "Chart7" << false;
    QTest::newRow("Chart8") << "weekdays"
                            << "Chart8" << false;
    QTest::newRow("Chart9") << "risk"
                            << "Chart9" << false;
    QTest::newRow("Chart10") << "risk"
                             << "Chart10" << false;
    QTest::newRow("Chart11") << "risk"
                             << "Chart11" << false;
}

void TestAnalysisTabs::chartAxesPrintPlainNumbers()
{
    QFETCH(QString, kind);
    QFETCH(QString, chart);
    QFETCH(bool, counts);
    OrderListModel orders(QLatin1Char('.'));
    orders.setTable(TableOf(bigFigures()));
    std::unique_ptr<AnalysisTab> tab = makeTab(kind, &orders);
    showTab(tab.get());
    QVERIFY(tab->calculate());
    QApplication::processEvents();
    auto *view = tab->findChild<QChartView *>(chart);
    // Labels are parsed with the locale the charts print with.
    const QLocale locale = ChartLocale();
    QStringList legend;
    // Series names are gathered so legend entries are left out of the label checks.
    for (QAbstractSeries *series : view->chart()->series())
        legend.append(series->name());

    int labels = 0;
    bool grouped = false;
    for (const QString &text : chartTexts(view)) {
        if (legend.contains(text))
            continue;
        ++labels;
        bool ok = false;
        // Each label must parse as a number and never be in exponent form.
        const double value = locale.toDouble(text, &ok);
        QVERIFY2(ok, qPrintable(text));
        QVERIFY2(!text.contains(QLatin1Char('e')) && !text.contains(QLatin1Char('E')),
                 qPrintable(text));
        // Values of 1000 or more must carry the locale's group separator, as with 12345678 shown
        // in digit groups.
        if (std::abs(value) >= 1000) {
            QVERIFY2(text.contains(locale.groupSeparator()), qPrintable(text));
            grouped = true;
        }
        if (counts)
            QVERIFY2(!text.contains(locale.decimalPoint()), qPrintable(text));
    }
    // At least four number labels, so an axis that prints none fails.
    QVERIFY(labels >= 4);
    // Money charts must show at least one grouped value, given the six- to eight-digit figures;
    // count charts none, since three trades give small counts.
    QVERIFY2(grouped == !counts, qPrintable(chartTexts(view).join(QLatin1Char('|'))));
}

void TestAnalysisTabs::pairsLegendShowsThirteenFullNamesInDistinctColours()
{
    std::vector<Order> trades;
    QStringList names;
    for (int i = 0; i < 13; ++i) {
        // Thirteen symbols, each with the micro.ecn suffix, so the legend entries are long.
        names.append(QStringLiteral("%1micro.ecn")
                         .arg(QStringList{"EURUSD", "GBPUSD", "USDJPY", "USDCHF", "AUDUSD",
                                          "NZDUSD", "USDCAD", "EURJPY", "GBPJPY", "EURGBP",
                                          "XAUUSD", "XAGUSD", "SYDUSD"}[i]));
        // Profits 1000, 2000, … 13000, one trade per symbol.
        trades.push_back(Trade(names.last(), QString::number(1000 * (i + 1))));
    }
    OrderListModel orders(QLatin1Char('.'));
    orders.setTable(TableOf(trades));
    PairsTab tab(&orders);
    showTab(&tab);
    QVERIFY(tab.calculate());
    QApplication::processEvents();
    const QStringList texts = chartTexts(tab.findChild<QChartView *>(QStringLiteral("Chart1")));
    // Each full name must be among the chart's texts, so no legend entry is cut short.
    for (const QString &name : names)
        QVERIFY2(texts.contains(name),
                 qPrintable(name + QStringLiteral(" in ") + texts.join(QLatin1Char('|'))));

    // Every colour its own, well apart; the fixed ones that did not repeat are kept.
    QList<QColor> colours;
    for (const QLineSeries *series : tab.series())
        colours.append(series->pen().color());
    for (int i = 0; i < colours.size(); ++i)
        for (int j = i + 1; j < colours.size(); ++j) {
            // Distance is the sum of absolute red, green and blue differences; (0,0,255) and
            // (0,0,128) differ by 127.
            const int distance = std::abs(colours[i].red() - colours[j].red()) +
                                 std::abs(colours[i].green() - colours[j].green()) +
                                 std::abs(colours[i].blue() - colours[j].blue());
            QVERIFY2(distance >= 100,
                     qPrintable(QStringLiteral("Series%1 and Series%2").arg(i + 1).arg(j + 1)));
        }
    const QList<QColor> kept{{255, 128, 64}, {0, 0, 255},   {128, 128, 0}, {0, 255, 0},
                             {255, 0, 255},  {0, 128, 128}, {0, 0, 128},   {128, 0, 0}};
    // Series 2 to 9 keep these fixed colours and series 12 its own; series 0, 1, 10 and 11 are
    // checked by distance only.
    QCOMPARE(colours.mid(2, 8), kept);
    QCOMPARE(colours[12], QColor(128, 0, 128));
}

void TestAnalysisTabs::pointerOverCurveDescribesTrade_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("chart");
    QTest::addColumn<int>("curve");
    QTest::addColumn<int>("point");
    QTest::addColumn<QString>("text");
    // Point 1 of the balance curve is 2000 + 10 − 5 = 2005, after ticket 1002; fields are
    // separated by three spaces.
    QTest::newRow("Chart2 balance") << "statistics"
                                    << "Chart2" << 0 << 1 << "1002   2010.05.24 23:00:00   2005.00";
    // The EURUSD curve's second point: running total 10 − 3 = 7.00 after 1003, with the symbol in
    // front.
    QTest::newRow("Chart1 second EURUSD trade")
        << "pairs"
        << "Chart1" << 0 << 1 << "EURUSD   1003   2010.05.24 23:00:00   7.00";
    QTest::newRow("Chart1 GBPUSD")
        << "pairs"
        << "Chart1" << 1 << 0 << "GBPUSD   1002   2010.05.24 23:00:00   -5.00";
}

void TestAnalysisTabs::pointerOverCurveDescribesTrade()
{
    QFETCH(QString, kind);
    QFETCH(QString, chart);
    QFETCH(int, curve);
    QFETCH(int, point);
    QFETCH(QString, text);
    OrderListModel orders(QLatin1Char('.'));
    orders.setTable(TableOf(sampleOrders()));
    std::unique_ptr<AnalysisTab> tab = makeTab(kind, &orders);
    showTab(tab.get());
    QVERIFY(tab->calculate());
    QApplication::processEvents();
    auto *view = tab->findChild<ExplorableChartView *>(chart);
    // The curve index follows the chart's own order of series.
    auto *series = static_cast<QXYSeries *>(view->chart()->series().at(curve));
    const QPointF position = view->chart()->mapToPosition(series->at(point), series);
    // Moved 2 pixels right and 2 up, so the text must come from the nearest point rather than an
    // exact hit.
    const QPoint pixel = view->mapFromScene(view->chart()->mapToScene(position)) + QPoint(2, -2);
    QCOMPARE(view->textAt(pixel), text);
}

void TestAnalysisTabs::clickNearEquityPointShowsTradeInSb2()
{
    OrderListModel orders(QLatin1Char('.'));
    // Three different symbols, so the symbol shown in sb2 pins down one trade.
    orders.setTable(TableOf({Trade("EURUSD", "10", "1001"), Trade("GBPUSD", "-5", "1002"),
                             Trade("USDJPY", "-3", "1003")}));
    StatisticsTab tab(&orders);
    showTab(&tab);
    QVERIFY(tab.calculate());
    QApplication::processEvents();
    auto *view = tab.findChild<ExplorableChartView *>(QStringLiteral("Chart2"));
    // The data point goes to chart coordinates, then to the scene, then to viewport pixels.
    const QPointF position =
        view->chart()->mapToPosition(tab.equitySeries()->at(1), tab.equitySeries());
    const QPoint pixel = view->mapFromScene(view->chart()->mapToScene(position));
    // A few pixels beside the point, not on the line.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, pixel + QPoint(-2, 4));
    const QStringList texts = tab.findChild<ReadoutBar *>(QStringLiteral("sb2"))->texts();
    // The click selects point 1, ticket 1002.
    QCOMPARE(texts.at(0), QStringLiteral("1002"));
    QCOMPARE(texts.at(5), QStringLiteral("GBPUSD"));
}

void TestAnalysisTabs::pointerOverBarShowsDayAndValue()
{
    Order wednesday = Trade("GBPUSD", "1234.5");
    wednesday.openDate = "2010.05.26";
    OrderListModel orders(QLatin1Char('.'));
    orders.setTable(TableOf({Trade("EURUSD", "10"), Trade("EURUSD", "-4"), wednesday}));
    WeekdayTab tab(&orders);
    showTab(&tab);
    QVERIFY(tab.calculate());
    QApplication::processEvents();
    // Maps a (day, value) point through the first series to a viewport pixel; day 0 is Monday.
    const auto pixelOf = [](QChartView *view, double day, double value) {
        const QPointF position =
            view->chart()->mapToPosition(QPointF(day, value), view->chart()->series().constFirst());
        return view->mapFromScene(view->chart()->mapToScene(position));
    };
    auto *sums = tab.findChild<ExplorableChartView *>(QStringLiteral("Chart7"));
    // Value 600 lies inside Wednesday's 1234.5 bar.
    QCOMPARE(sums->textAt(pixelOf(sums, 2, 600)), QStringLiteral("Среда: 1234.50"));
    QCOMPARE(sums->textAt(pixelOf(sums, 0.2, 5)), QStringLiteral("Понедельник: 10.00"));
    auto *counts = tab.findChild<ExplorableChartView *>(QStringLiteral("Chart6"));
    // Tuesday has no trade, yet the pointer over day 1 reports a count of 0.
    QCOMPARE(counts->textAt(pixelOf(counts, 1, 0.5)), QStringLiteral("Вторник: 0"));
}

void TestAnalysisTabs::summaryPressFillsFiguresAndChart()
{
    // A deposit after the first trade: the account's curve takes it, the terminal's does not.
    OrderListModel orders(QLatin1Char('.'));
    AccountOperations account;
    account.startingBalance = 2000;
    // A 500 deposit at 23:30, after the trades close at 23:00.
    account.operations = {{BalanceOperation::Balance, "9", "2010.05.24 23:30:00", 500, "Deposit"}};
    orders.setTable(TableOf(sampleOrders()), TextEncoding::Utf8, account);
    QLineEdit edit(QStringLiteral("2000"));
    StatementBalanceField balance(&edit);
    // The statement's 2000 is where the summary starts.
    balance.setStatementBalance(account.startingBalance, QLatin1Char('.'));
    SummaryTab tab(&orders, &balance);
    QCOMPARE(labelText(&tab, "gross_profit"), QString());
    QVERIFY(tab.calculate());
    QVERIFY(m_errors.isEmpty());
    QCOMPARE(labelText(&tab, "trades"), QStringLiteral("3"));
    QCOMPARE(labelText(&tab, "gross_loss"), QStringLiteral("8.00"));
    // Drawdown 2010 − 2002 = 8, and 8 / 2010 = 0.398 %, shown as 0.40 %.
    QCOMPARE(labelText(&tab, "maximal_drawdown"), QStringLiteral("8.00 (0.40%)"));
    QCOMPARE(labelText(&tab, "relative_drawdown_percent"), QStringLiteral("0.40% (8.00)"));
    QCOMPARE(labelText(&tab, "deposits"), QStringLiteral("500.00"));
    // The two back-to-back losses, −5 and −3.
    QCOMPARE(labelText(&tab, "max_consecutive_losses"), QStringLiteral("2 (-8.00)"));
    // Start, the three trades (all closing 23:00), the deposit after them.
    QCOMPARE(tab.balanceSeries()->count(), 5);
    // Balance point 4 is 2002 + 500 = 2502; the terminal curve ignores the deposit and stays at
    // 2002.
    QCOMPARE(tab.balanceSeries()->at(4), QPointF(4, 2502));
    QCOMPARE(tab.terminalSeries()->at(4), QPointF(4, 2002));
    // At point 3 the drawdown area runs from the peak 2010 down to the balance 2002.
    QCOMPARE(tab.drawdownArea()->upperSeries()->at(3), QPointF(3, 2010));
    QCOMPARE(tab.drawdownArea()->lowerSeries()->at(3), QPointF(3, 2002));
    // The pointer describes the trade of a balance point, the amount of a money row.
    showTab(&tab);
    auto *view = tab.findChild<ExplorableChartView *>(QStringLiteral("Chart12"));
    // Pixel of a balance point, moved 2 right and 2 up so the nearest point is found.
    const auto pixelOf = [view, &tab](int point) {
        const QPointF position =
            view->chart()->mapToPosition(tab.balanceSeries()->at(point), tab.balanceSeries());
        return view->mapFromScene(view->chart()->mapToScene(position)) + QPoint(2, -2);
    };
    QCOMPARE(view->textAt(pixelOf(2)), QStringLiteral("1002   2010.05.24 23:00:00   2005.00"));
    // The deposit point shows only its amount.
    QCOMPARE(view->textAt(pixelOf(4)), QStringLiteral("2502.00"));

    // An error leaves the figures as they were; reset empties them.
    orders.setData(orders.index(1, int(Column::Profit)), QStringLiteral("abc"), Qt::EditRole);
    QVERIFY(!tab.calculate());
    QCOMPARE(m_errors.size(), 1);
    QCOMPARE(labelText(&tab, "trades"), QStringLiteral("3"));
    // reset empties the labels and the balance series.
    tab.reset();
    QCOMPARE(labelText(&tab, "trades"), QString());
    QCOMPARE(tab.balanceSeries()->count(), 0);
}

void TestAnalysisTabs::summaryStartsFromTheStatisticsBalance()
{
    // A semicolon statement: the summary starts where the statistics tab's field says, with the
    // field's rule (a whole number).
    OrderListModel orders(QLatin1Char('.'));
    orders.setTable(TableOf(sampleOrders()));
    StatisticsTab statistics(&orders);
    // The summary reads the statistics tab's balance field, so Edit2 there sets its start.
    SummaryTab tab(&orders, &statistics.balanceField());
    statistics.findChild<QLineEdit *>(QStringLiteral("Edit2"))->setText(QStringLiteral("100"));
    QVERIFY(tab.calculate());
    QCOMPARE(labelText(&tab, "initial_deposit"), QStringLiteral("100.00"));
    // The peak is 100 + 10 = 110, and 8 / 110 = 7.27 %.
    QCOMPARE(labelText(&tab, "maximal_drawdown"), QStringLiteral("8.00 (7.27%)"));
    statistics.findChild<QLineEdit *>(QStringLiteral("Edit2"))->setText(QStringLiteral("100.5"));
    // 100.5 breaks the whole-number rule, so the press fails with one message.
    QVERIFY(!tab.calculate());
    QCOMPARE(m_errors.size(), 1);
    QVERIFY(m_errors.first().contains(QStringLiteral("Начальный баланс")));
}

// QTEST_MAIN creates the QApplication that these widget tests need and runs every slot.
QTEST_MAIN(TestAnalysisTabs)
#include "tst_analysistabs.moc"
