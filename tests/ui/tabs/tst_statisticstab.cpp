// The statistics tab: totals, the equity curve, its points and the balance fields.
#include "tabtestutil.h"

#include <QDateTime>
#include <QTest>

// Every error text sent to the sink lands in m_errors, and init() empties it before each test
// function, so a test sees only its own errors.
class TestStatisticsTab : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init() { m_errors.clear(); }
    void statisticsPressShowsTotals();
    void statisticsRepeatedPressReplacesCurve();
    void statisticsErrorLeavesTabUnchanged();
    void statisticsPointClickShowsLastRowWithTicket();
    void serverOffsetUpDownStepsWithinRange();
    void statisticsValuesClearTheirCaptions_data();
    void statisticsValuesClearTheirCaptions();
    void clickNearEquityPointShowsTradeInSb2();
    void balanceCurveByCloseTime();
    void depositsReachTheCurve();

private:
    QStringList m_errors;
};

void TestStatisticsTab::initTestCase()
{
    SetErrorSink([this](const QString &, const QString &text) { m_errors.append(text); });
}

void TestStatisticsTab::statisticsPressShowsTotals()
{
    OrderListModel orders(QLatin1Char('.'));
    orders.setTable(TableOf(sampleOrders()));
    StatisticsTab tab(&orders);
    // Before the first press the value labels are empty.
    QCOMPARE(labelText(&tab, "Label60"), QString());
    tab.calculate();
    QVERIFY(m_errors.isEmpty());
    QCOMPARE(labelText(&tab, "Label60"), QStringLiteral("1"));
    QCOMPARE(labelText(&tab, "Label61"), QStringLiteral("10.00"));
    QCOMPARE(labelText(&tab, "Label64"), QStringLiteral("2"));
    QCOMPARE(labelText(&tab, "Label65"), QStringLiteral("-8.00"));
    QCOMPARE(labelText(&tab, "Label67"), QStringLiteral("-4.00"));
    QCOMPARE(labelText(&tab, "Label69"), QStringLiteral("2.00"));
    QCOMPARE(labelText(&tab, "Label88"), QStringLiteral("3")); // all in the European session
    QCOMPARE(labelText(&tab, "Label12"), QStringLiteral("1.25"));
    // Label8 stays empty even after a successful press.
    QCOMPARE(labelText(&tab, "Label8"), QString());
}

void TestStatisticsTab::statisticsRepeatedPressReplacesCurve()
{
    OrderListModel orders(QLatin1Char('.'));
    orders.setTable(TableOf(sampleOrders()));
    StatisticsTab tab(&orders);
    // The series is taken before the presses, so the test proves each press refills this same
    // object: two presses still leave three points, not six.
    auto *series = tab.equitySeries();
    tab.calculate();
    tab.calculate();
    QCOMPARE(series->count(), 3);
    // The first point is the starting balance plus the first profit: 2000 + 10 = 2010, and with
    // 100 typed into Edit2 it becomes 100 + 10 = 110.
    QCOMPARE(series->at(0), QPointF(0, 2010));
    QCOMPARE(series->at(2), QPointF(2, 2002));
    tab.findChild<QLineEdit *>(QStringLiteral("Edit2"))->setText(QStringLiteral("100"));
    tab.calculate();
    QCOMPARE(series->at(0), QPointF(0, 110));
}

void TestStatisticsTab::statisticsErrorLeavesTabUnchanged()
{
    OrderListModel orders(QLatin1Char('.'));
    orders.setTable(TableOf(sampleOrders()));
    StatisticsTab tab(&orders);
    tab.calculate();
    // Model row 2 is reported as row 3, so row numbers in the message count from 1.
    orders.setData(orders.index(2, int(Column::Profit)), QStringLiteral("abc"), Qt::EditRole);
    tab.calculate();
    QCOMPARE(m_errors.size(), 1);
    QCOMPARE(m_errors.first(), QStringLiteral("Строка 3, столбец Profit: «abc» — не число"));
    // After the failed press the totals and the curve keep the values of the earlier press.
    QCOMPARE(labelText(&tab, "Label61"), QStringLiteral("10.00"));
    QCOMPARE(tab.equitySeries()->count(), 3);

    m_errors.clear();
    orders.setData(orders.index(2, int(Column::Profit)), QStringLiteral("-3"), Qt::EditRole);
    // A starting balance with a fraction, 2000.5, is rejected with an error that names the
    // starting-balance field.
    tab.findChild<QLineEdit *>(QStringLiteral("Edit2"))->setText(QStringLiteral("2000.5"));
    tab.calculate();
    QCOMPARE(m_errors.size(), 1);
    QVERIFY(m_errors.first().contains(QStringLiteral("Начальный баланс")));
}

void TestStatisticsTab::statisticsPointClickShowsLastRowWithTicket()
{
    OrderListModel orders(QLatin1Char('.'));
    // Two rows share ticket 1001 and the row of ticket 1002 lies between them, so the readout must
    // pick one of the two rows with the same ticket.
    Order first = Trade("EURUSD", "1", "1001");
    Order second = Trade("GBPUSD", "2", "1001");
    orders.setTable(TableOf({first, Trade("X", "3", "1002"), second}));
    StatisticsTab tab(&orders);
    tab.calculate();
    auto *sb2 = tab.findChild<ReadoutBar *>(QStringLiteral("sb2"));
    auto *series = tab.equitySeries();
    Q_EMIT series->clicked(QPointF(0.2, 2001)); // nearest point 0, labelled 1001
    QCOMPARE(sb2->texts().at(0), QStringLiteral("1001"));
    QCOMPARE(sb2->texts().at(5), QStringLiteral("GBPUSD")); // the last row with that ticket
    // At x 0.9 the nearest point is point 1, whose ticket 1002 belongs only to row X.
    Q_EMIT series->clicked(QPointF(0.9, 2004));
    QCOMPARE(sb2->texts().at(5), QStringLiteral("X"));
}

void TestStatisticsTab::serverOffsetUpDownStepsWithinRange()
{
    OrderListModel orders(QLatin1Char('.'));
    StatisticsTab tab(&orders);
    auto *edit = tab.findChild<QLineEdit *>(QStringLiteral("Edit1"));
    auto *upDown = tab.findChild<UpDownButtons *>(QStringLiteral("UpDown1"));
    // Edit1 starts at 1; two steps down stop at 0 and a step of five from 22 stops at 23, which
    // fixes the range at 0 to 23.
    QCOMPARE(edit->text(), QStringLiteral("1"));
    upDown->stepBy(-1);
    upDown->stepBy(-1);
    QCOMPARE(edit->text(), QStringLiteral("0"));
    edit->setText(QStringLiteral("22"));
    upDown->stepBy(5);
    QCOMPARE(edit->text(), QStringLiteral("23"));
    // A typed value outside the range is used as typed.
    edit->setText(QStringLiteral("-3"));
    Order night = Trade("A", "1");
    night.openTime = "20:30:00"; // 23:30 GMT with the server 3 hours behind: Asian
    orders.setTable(TableOf({night}));
    tab.calculate();
    QVERIFY(m_errors.isEmpty());
    // Label70 counts that one trade, so the typed -3 took effect although the buttons would not
    // reach it.
    QCOMPARE(labelText(&tab, "Label70"), QStringLiteral("1"));
}

void TestStatisticsTab::statisticsValuesClearTheirCaptions_data()
{
    QTest::addColumn<QFont>("font");
    QFont narrow(QStringLiteral("DejaVu Sans Condensed"));
    narrow.setPixelSize(11);
    QFont wide(QStringLiteral("DejaVu Sans"));
    wide.setPixelSize(12);
    QTest::newRow("the program's 11-pixel condensed font") << narrow;
    QTest::newRow("a wider 12-pixel font") << wide;
}

void TestStatisticsTab::statisticsValuesClearTheirCaptions()
{
    QFETCH(QFont, font);
    const QFont before = QApplication::font();
    // The font is set before the tab is built, so its labels are laid out with it, and it is
    // restored at once so the later tests keep the default.
    QApplication::setFont(font);
    OrderListModel orders(QLatin1Char('.'));
    std::vector<Order> figures = bigFigures();
    // The first copy keeps its own open times; the five extra copies open at 04, 08, 11, 15 and 18
    // server time, which with the default offset of 1 in Edit1 is 03, 07, 10, 14 and 17 GMT.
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
    QCOMPARE(labelText(&tab, "Label65"), QStringLiteral("-74074069.50"));
    QCOMPARE(labelText(&tab, "Label66"), QStringLiteral("0.04"));

    int values = 0;
    // Within each box the named labels are values and the unnamed ones are captions; only direct
    // children of the box are looked at.
    for (const QGroupBox *box : tab.findChildren<QGroupBox *>()) {
        const QList<QLabel *> labels =
            box->findChildren<QLabel *>(QString(), Qt::FindDirectChildrenOnly);
        for (const QLabel *value : labels) {
            if (value->objectName().isEmpty())
                continue;
            ++values;
            // Right of the caption on its row, inside the box, and the whole number shown.
            for (const QLabel *caption : labels) {
                // A caption on the same row, with equal y, must end at least 2 pixels before its
                // value begins.
                if (caption->objectName().isEmpty() && caption->y() == value->y())
                    QVERIFY2(value->x() >= caption->x() +
                                               caption->fontMetrics().horizontalAdvance(
                                                   caption->text().trimmed()) +
                                               2,
                             qPrintable(value->objectName()));
            }
            QVERIFY(value->geometry().right() < box->width());
            QVERIFY2(value->fontMetrics().horizontalAdvance(value->text()) <= value->width(),
                     qPrintable(value->objectName() + QLatin1Char(' ') + value->text()));
            // The value's font must not have been shrunk below 7 pixels to make the number fit.
            QVERIFY(QFontInfo(value->font()).pixelSize() >= 7);
        }
    }
    // This count fixes how many named value labels the boxes hold, so a value that is missing or
    // moved out of a box fails here.
    QCOMPARE(values, 7 + 50);
}

void TestStatisticsTab::clickNearEquityPointShowsTradeInSb2()
{
    OrderListModel orders(QLatin1Char('.'));
    orders.setTable(TableOf({Trade("EURUSD", "10", "1001"), Trade("GBPUSD", "-5", "1002"),
                             Trade("USDJPY", "-3", "1003")}));
    StatisticsTab tab(&orders);
    // The tab is shown first so the chart has real geometry for mapping points to pixels.
    showTab(&tab);
    QVERIFY(tab.calculate());
    QApplication::processEvents();
    auto *view = tab.findChild<ExplorableChartView *>(QStringLiteral("Chart2"));
    // Point 1 is mapped from chart coordinates to the scene and then to a viewport pixel, and the
    // click lands 2 pixels left of it and 4 below.
    const QPointF position =
        view->chart()->mapToPosition(tab.equitySeries()->at(1), tab.equitySeries());
    const QPoint pixel = view->mapFromScene(view->chart()->mapToScene(position));
    // A few pixels beside the point, not on the line.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, pixel + QPoint(-2, 4));
    const QStringList texts = tab.findChild<ReadoutBar *>(QStringLiteral("sb2"))->texts();
    QCOMPARE(texts.at(0), QStringLiteral("1002"));
    QCOMPARE(texts.at(5), QStringLiteral("GBPUSD"));
}

void TestStatisticsTab::balanceCurveByCloseTime()
{
    // The trades closed on three days, the second one first: on the date axis each point stands
    // at its close, in time order; the axis stays chosen for the next press and a new statement.
    std::vector<Order> rows = sampleOrders();
    // The second trade now closes first; the points are ordered by close instant, yet each keeps
    // the balance it has in row order: 2010, 2005, 2002.
    rows[0].closeDate = QStringLiteral("2010.05.26");
    rows[1].closeDate = QStringLiteral("2010.05.24");
    rows[2].closeDate = QStringLiteral("2010.05.27");
    OrderListModel orders(QLatin1Char('.'));
    orders.setTable(TableOf(rows));
    StatisticsTab tab(&orders);
    auto *view = tab.findChild<ExplorableChartView *>(QStringLiteral("Chart2"));
    // The time axis is chosen before the press; after reset() and a new table it must still be
    // chosen.
    view->setXAxis(ExplorableChartView::XAxis::Time);
    QVERIFY(tab.calculate());
    const auto close = [](int day) {
        return double(QDateTime(QDate(2010, 5, day), QTime(23, 0), Qt::UTC).toMSecsSinceEpoch());
    };
    QCOMPARE(tab.equitySeries()->points(),
             (QList<QPointF>{{close(24), 2005}, {close(26), 2010}, {close(27), 2002}}));
    tab.reset();
    orders.setTable(TableOf(rows));
    QVERIFY(tab.calculate());
    QCOMPARE(view->xAxis(), ExplorableChartView::XAxis::Time);
    QCOMPARE(tab.equitySeries()->at(0).x(), close(24));
}

void TestStatisticsTab::depositsReachTheCurve()
{
    // An imported statement's deposit after the first trade's close: on the curve, nowhere
    // else; a new statement empties the readout under the chart.
    OrderListModel orders(QLatin1Char('.'));
    AccountOperations account;
    account.startingBalance = 1000;
    // The deposit of 250 lands after the first trade: 1000 + 10 = 1010, then 1010 + 250 - 5 =
    // 1255, then 1255 - 3 = 1252.
    account.operations = {{BalanceOperation::Balance, "7", "2010.05.24 23:00:00", 250, "Deposit"}};
    std::vector<Order> rows = sampleOrders();
    rows[1].openDate = rows[2].openDate = QStringLiteral("2010.05.25");
    orders.setTable(TableOf(rows), TextEncoding::Utf8, account);
    StatisticsTab tab(&orders);
    tab.reset(); // as the import does: the statement's balance into the field
    QVERIFY(tab.calculate());
    QCOMPARE(tab.result().equity.values, (std::vector<double>{1010, 1255, 1252}));
    // Label69 reads 2.00 here, the same as with no deposit in statisticsPressShowsTotals, so the
    // deposit shows only on the curve.
    QCOMPARE(labelText(&tab, "Label69"), QStringLiteral("2.00"));
    // Point 1 already includes the deposit, yet it still belongs to trade 1002.
    tab.showTradeOfPoint(1);
    auto *readout = tab.findChild<ReadoutBar *>(QStringLiteral("sb2"));
    QCOMPARE(readout->texts().at(0), QStringLiteral("1002"));
    tab.reset();
    // After reset() every one of the readout's 14 fields is empty.
    QCOMPARE(readout->texts(), QStringList(14, QString()));
}

QTEST_MAIN(TestStatisticsTab)
#include "tst_statisticstab.moc"
