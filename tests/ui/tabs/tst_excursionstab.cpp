// The MAE/MFE tab: the history of "На графике", its grid and scatter charts, a point's trade,
// a double-click drawing the trade on the quote chart, and errors that leave the tab as it was.
#include "historyfixture.h"
#include "tabs/excursionstab.h"
#include "tabs/quotechartpage.h"
#include "tabtestutil.h"

#include <QScatterSeries>
#include <QSignalSpy>
#include <QTemporaryDir>

using namespace historyfixture;

namespace {

// EURUSD trades held from 10:15 to 11:30 on 2010.05.10 from 1.2000, so they span the 10:00 and
// 11:00 hourly bars set up in initTestCase; only ticket, type and close vary.
Order measuredTrade(const QString &ticket, const QString &type, const QString &close)
{
    Order o = Trade(QStringLiteral("EURUSD"), QStringLiteral("1"), ticket);
    o.type = type;
    o.openDate = QStringLiteral("2010.05.10");
    o.openTime = QStringLiteral("10:15:00");
    o.closeTime = QStringLiteral("11:30:00");
    o.openPrice = QStringLiteral("1.2000");
    o.closePrice = close;
    return o;
}

} // namespace

class TestExcursionsTab : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init() { m_errors.clear(); }
    void showsGridAndPoints();
    void pointShowsItsTrade_data();
    void pointShowsItsTrade();
    void doubleClickDrawsTheTrade();
    void errorsLeaveTheTab_data();
    void errorsLeaveTheTab();

private:
    QStringList m_errors;
    // Holds the history folder and the settings file; it is removed when the test object is
    // destroyed.
    QTemporaryDir m_dir;
    QString m_folder;
    // Filled once in initTestCase and shared by every test.
    OrderListModel m_orders{QLatin1Char('.')};
};

void TestExcursionsTab::initTestCase()
{
    SetErrorSink([this](const QString &, const QString &text) { m_errors.append(text); });
    QVERIFY(m_dir.isValid());
    m_folder = m_dir.filePath(QStringLiteral("history"));
    QVERIFY(QDir().mkpath(m_folder));
    // 24 hourly bars from midnight; bars 10 and 11 are replaced, so the trades' span reaches a
    // high of 1.2050 and a low of 1.1950.
    std::vector<HistoryBar> bars = risingBars(utc(2010, 5, 10), 24, 60);
    bars[10] = {utc(2010, 5, 10, 10), 1.2000, 1.2030, 1.1990, 1.2010};
    bars[11] = {utc(2010, 5, 10, 11), 1.2010, 1.2050, 1.1950, 1.2000};
    // Written as the EURUSD hourly history that the tab reads from the page's folder.
    QVERIFY(WriteFile(m_folder + QStringLiteral("/EURUSD60.hst"), historyBytes(401, bars)));
    // Each trade opens at 1.2000: 1001 buys and closes at 1.2020 (+20 points), 1002 sells and
    // closes at 1.2020 (−20), and 1003 buys and closes at 1.1990 (−10).
    m_orders.setTable(
        TableOf({measuredTrade("1001", "BUY", "1.2020"), measuredTrade("1002", "SELL", "1.2020"),
                 measuredTrade("1003", "BUY", "1.1990")}));
}

void TestExcursionsTab::showsGridAndPoints()
{
    QuoteChartPage page(QLatin1Char('.'));
    page.setSettingsPath(m_dir.filePath(QStringLiteral("settings.ini")));
    page.setHistoryFolder(m_folder);
    ExcursionsTab tab(&m_orders, &page);
    QCOMPARE(tab.objectName(), QStringLiteral("excursionsTab"));
    QCOMPARE(tab.caption(), QStringLiteral("MAE/MFE"));
    QVERIFY(tab.calculate());
    QVERIFY(m_errors.isEmpty());
    QAbstractItemModel *grid = gridOf(&tab, "excursionsGrid");
    // One row for the symbol and one for the total; column 1 of the symbol row counts its three
    // trades.
    QCOMPARE(grid->rowCount(), 2); // EURUSD, Итого
    QCOMPARE(grid->index(0, 1).data().toString(), QStringLiteral("3"));
    QCOMPARE(grid->index(1, 0).data().toString(), QStringLiteral("Итого"));
    QVERIFY(labelText(&tab, "excursionsNote").contains(QStringLiteral("EURUSD H1")));

    // Winners: 1001 (+20); losers: 1002 (−20) and 1003 (−10), each by its MAE or MFE.
    QScatterSeries *winners = tab.series(0, 0), *losers = tab.series(0, 1);
    QCOMPARE(winners->count(), 1);
    // Each trade's MAE is 50 points: the buys fall from 1.2000 to the low of 1.1950, and the sell
    // rises to the high of 1.2050. So every point sits at x = 50, and y is the trade's result.
    QCOMPARE(winners->at(0), QPointF(50, 20));
    QCOMPARE(losers->count(), 2);
    QCOMPARE(losers->at(0), QPointF(50, -20));
    QCOMPARE(losers->at(1), QPointF(50, -10));
    // On the MFE chart the first loser is 1002 as well; its MFE is also 50, since the sell's best
    // price is the low of 1.1950.
    QCOMPARE(tab.series(1, 1)->at(0), QPointF(50, -20));
    QVERIFY(winners->color() != losers->color());

    // The series pointers taken before reset stay valid and come back empty.
    tab.reset();
    QCOMPARE(winners->count() + losers->count(), 0);
    QCOMPARE(grid->rowCount(), 0);
}

void TestExcursionsTab::pointShowsItsTrade_data()
{
    QTest::addColumn<int>("chart");
    QTest::addColumn<int>("group");
    QTest::addColumn<int>("point");
    QTest::addColumn<QString>("ticket");
    // The chart index is 0 for MAE and 1 for MFE; the group index is 0 for winners and 1 for
    // losers; the point index counts within that group.
    QTest::newRow("MAE winner") << 0 << 0 << 0 << "1001";
    QTest::newRow("MAE second loser") << 0 << 1 << 1 << "1003";
    QTest::newRow("MFE first loser") << 1 << 1 << 0 << "1002";
}

void TestExcursionsTab::pointShowsItsTrade()
{
    QFETCH(int, chart);
    QFETCH(int, group);
    QFETCH(int, point);
    QuoteChartPage page(QLatin1Char('.'));
    page.setHistoryFolder(m_folder);
    ExcursionsTab tab(&m_orders, &page);
    QVERIFY(tab.calculate());
    tab.showTradeOfPoint(chart, group, point);
    // The readout's first text must be the ticket named in the row.
    QTEST(tab.findChild<ReadoutBar *>(QStringLiteral("excursionsReadout"))->texts().at(0),
          "ticket");
    // The chart's own hover text at its top-left corner, away from every point, stays empty.
    QVERIFY(tab.chart(chart)->textAt(QPointF()).isEmpty());
}

void TestExcursionsTab::doubleClickDrawsTheTrade()
{
    QuoteChartPage page(QLatin1Char('.'));
    page.setHistoryFolder(m_folder);
    ExcursionsTab tab(&m_orders, &page);
    // Shown at full size, so the mouse events land on a laid-out chart.
    tab.resize(940, 581);
    tab.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tab));
    QVERIFY(tab.calculate());
    QSignalSpy drawn(&tab, &ExcursionsTab::tradeDrawn);

    ExplorableChartView *view = tab.chart(0);
    QScatterSeries *winners = tab.series(0, 0);
    const QPointF at = view->chart()->mapToPosition(winners->at(0), winners);
    const QPoint pixel = view->mapFromScene(view->chart()->mapToScene(at));
    // Double-clicking the winner's pixel selects trade 1001 on the quote chart page and draws its
    // EURUSD hourly candles there.
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, pixel);
    QCOMPARE(drawn.count(), 1);
    QCOMPARE(page.selectedTrade().cell(Column::Ticket), QStringLiteral("1001"));
    QVERIFY(!page.shown().candles.empty());
    QCOMPARE(page.shown().title, QStringLiteral("EURUSD Н1"));

    // Away from the points a double-click only goes back to the chart's view.
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, QPoint(3, 3));
    QCOMPARE(drawn.count(), 1);
}

void TestExcursionsTab::errorsLeaveTheTab_data()
{
    QTest::addColumn<QString>("folder"); // "" none, "*" the good one
    QTest::addColumn<QString>("shift");
    QTest::addColumn<QString>("message");
    // With no folder, the fault is told in the note beside the grid; with a shift that is not a
    // number, it comes through the error sink.
    QTest::newRow("no folder") << ""
                               << "0"
                               << "Не указана папка котировок";
    QTest::newRow("shift not a number") << "*"
                                        << "x"
                                        << "Смещение GTM";
}

void TestExcursionsTab::errorsLeaveTheTab()
{
    QFETCH(QString, folder);
    QFETCH(QString, shift);
    QuoteChartPage page(QLatin1Char('.'));
    // A first calculation with the good folder fills the grid, whose count is compared after the
    // failing calculation.
    page.setHistoryFolder(m_folder);
    ExcursionsTab tab(&m_orders, &page);
    QVERIFY(tab.calculate());
    QAbstractItemModel *grid = gridOf(&tab, "excursionsGrid");
    const QString before = grid->index(0, 1).data().toString();

    page.setHistoryFolder(folder == QLatin1String("*") ? m_folder : folder);
    // Edit6 is the page field that carries the shift; the row's text replaces its value.
    page.findChild<QLineEdit *>(QStringLiteral("Edit6"))->setText(shift);
    QVERIFY(!tab.calculate());
    // A statement's fault is a message; a missing folder is told beside the grid.
    QFETCH(QString, message);
    const QString shown = folder.isEmpty() ? labelText(&tab, "excursionsNote") : m_errors.value(0);
    // A missing folder sends no message at all; a bad shift sends exactly one.
    QCOMPARE(m_errors.size(), folder.isEmpty() ? 0 : 1);
    QVERIFY2(shown.contains(message), qPrintable(shown));
    // The grid still shows the first result's count and the winners series still holds its point,
    // so a failed calculation leaves both unchanged.
    QCOMPARE(grid->index(0, 1).data().toString(), before);
    QCOMPARE(tab.series(0, 0)->count(), 1);
}

QTEST_MAIN(TestExcursionsTab)
#include "tst_excursionstab.moc"
