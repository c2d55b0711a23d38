// Helpers of the tab tests: small statements, a tab of each kind, the texts a tab shows.
#pragma once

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
#include "tabs/returnstab.h"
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

// Searches all of the tab's descendants for a QLabel with this object name; the tab must have one,
// because the result is used without a check.
inline QString labelText(QWidget *tab, const char *name)
{
    return tab->findChild<QLabel *>(QString::fromLatin1(name))->text();
}

// Three trades with tickets 1001 to 1003: EURUSD +10, GBPUSD −5, then EURUSD −3. EURUSD's running
// result after its second trade is therefore 10 − 3 = 7.
inline std::vector<Order> sampleOrders()
{
    return {Trade("EURUSD", "10", "1001"), Trade("GBPUSD", "-5", "1002"),
            Trade("EURUSD", "-3", "1003")};
}

// Every trade built here opens at 1.2000, with its stop 0.0050 below and its target 0.0100 above;
// only the symbol, ticket, close price and result differ.
inline Order riskTrade(const QString &ticket, const QString &symbol, const QString &close,
                       const QString &profit)
{
    Order o = Trade(symbol, profit, ticket);
    o.openPrice = "1.2000";
    o.stopLoss = "1.1950";
    o.takeProfit = "1.2100";
    o.closePrice = close;
    return o;
}

// Returns the model of the named table view; like labelText, it needs the view to exist.
QAbstractItemModel *gridOf(QWidget *tab, const char *name)
{
    return tab->findChild<QTableView *>(QString::fromLatin1(name))->model();
}

// Any kind not named here, "streaks" among them, gives a StreaksTab.
inline std::unique_ptr<AnalysisTab> makeTab(const QString &kind, OrderListModel *orders)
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
    if (kind == QLatin1String("returns"))
        return std::make_unique<ReturnsTab>(orders);
    return std::make_unique<StreaksTab>(orders);
}

// Shows a tab at the size the window gives it and lets its charts lay out.
inline void showTab(AnalysisTab *tab)
{
    tab->resize(936, 580);
    static_cast<QWidget *>(tab)->show();
    // On failure QVERIFY returns only from this helper: the test is marked failed, but its caller
    // goes on.
    QVERIFY(QTest::qWaitForWindowExposed(tab));
    // Handles the pending resize and layout events before the caller calculates and measures.
    QApplication::processEvents();
}

// Six- to eight-digit results, a long symbol name, a risk ratio of 300000 %, a shortfall of
// 12345 points.
inline std::vector<Order> bigFigures()
{
    // Its close equals its target of 1.5000, and its result has six digits.
    Order a = Trade("EURUSD", "513817.5", "1001");
    a.stopLoss = "1.1999";
    a.takeProfit = "1.5000";
    a.closePrice = "1.5000";
    // A sell that opened at 150.00 and closed 1.00 against it, with stop and target 10.00 away on
    // either side, a long symbol and an eight-digit loss.
    Order b = Trade("GBPJPYmicro.ecn", "-12345678.25", "1002");
    b.type = "SELL";
    b.openDate = "2010.05.26";
    b.openPrice = "150.00";
    b.stopLoss = "160.00";
    b.takeProfit = "140.00";
    b.closePrice = "151.00";
    // Its stop and target lie far apart, 1.1000 against 2.4690, with the close between them.
    Order c = Trade("EURUSD", "10", "1003");
    c.stopLoss = "1.1000";
    c.takeProfit = "2.4690";
    c.closePrice = "1.2345";
    return {a, b, c};
}

// The visible texts of a chart's scene other than its title.
inline QStringList chartTexts(QChartView *view)
{
    // The title is HTML, so it is reduced to plain text before being compared with the scene's
    // text items.
    const QString title = QTextDocumentFragment::fromHtml(view->chart()->title()).toPlainText();
    QStringList texts;
    // Keeps every visible, non-empty text item, so axis labels and legend names both come back;
    // they come in the scene's order, not in order along an axis.
    for (QGraphicsItem *item : view->scene()->items()) {
        auto *text = dynamic_cast<QGraphicsTextItem *>(item);
        if (text && text->isVisible() && !text->toPlainText().isEmpty() &&
            text->toPlainText() != title)
            texts.append(text->toPlainText());
    }
    return texts;
}
