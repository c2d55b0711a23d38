// The "На графике" page: layout, the drawing as series data, messages that keep the chart, the
// folder choice written to the settings file, and saving the picture.
#include "charts/explorablechartview.h"
#include "historyfixture.h"
#include "mainwindow.h"
#include "messages.h"
#include "orderlistmodel.h"
#include "readoutbar.h"
#include "settingsfile.h"
#include "tabs/quotechartpage.h"
#include "updownbuttons.h"

#include <QApplication>
#include <QCandlestickSeries>
#include <QCandlestickSet>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLegend>
#include <QLegendMarker>
#include <QLineEdit>
#include <QLineSeries>
#include <QPushButton>
#include <QScatterSeries>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QValueAxis>

#include <ctime>

using namespace historyfixture;

namespace {

// Builds the trade at row 3 with fourteen cells in statement order: ticket, open date and time,
// type, size, symbol, open price, stop loss, take profit, close date and time, close price, swap
// and profit. Row 3 is the row that error messages name.
SelectedTrade trade(const QString &type = QStringLiteral("BUY"),
                    const QString &openPrice = QStringLiteral("1.2000"),
                    const QString &stopLoss = QStringLiteral("1.1950"),
                    const QString &takeProfit = QStringLiteral("1.2100"),
                    const QString &profit = QStringLiteral("12.50"))
{
    return SelectedTrade{3,
                         {"1001", "2010.05.12", "10:23:00", type, "0.10", "EURUSD", openPrice,
                          stopLoss, takeProfit, "2010.05.12", "14:10:00", "1.2050", "0.00",
                          profit}};
}

// The title's first line: symbol and timeframe.
QString titleLine(const QChart *chart)
{
    // For example, "EURUSD Н1<br>Тикет 1001 · …" gives "EURUSD Н1".
    return chart->title().section(QStringLiteral("<br>"), 0, 0);
}

// Whether the legend lists `series` (the chart must be laid out: a legend hides what doesn't fit).
bool inLegend(QChart *chart, QAbstractSeries *series)
{
    // markers() is empty for a series the legend doesn't list, and a listed marker can still be
    // hidden.
    const QList<QLegendMarker *> markers = chart->legend()->markers(series);
    return !markers.isEmpty() && markers.first()->isVisible();
}

// The colour a mark point is painted in: its own when it has one, else the series' marker.
QColor pointColour(const QScatterSeries *series, int i)
{
    // If the point has no Color key in its configuration, it falls back to the series colour.
    const auto configuration = series->pointConfiguration(i);
    const auto colour = configuration.find(QXYSeries::PointConfiguration::Color);
    return colour == configuration.end() ? series->color() : colour->value<QColor>();
}

bool pointShown(const QScatterSeries *series, int i)
{
    // A point without a Visibility entry counts as shown.
    return series->pointConfiguration(i)
        .value(QXYSeries::PointConfiguration::Visibility, true)
        .toBool();
}

QColor rgb(std::uint32_t value)
{
    // The high byte is forced to opaque so that a QuoteColour value compares equal to the opaque
    // colours that Qt reports.
    return QColor::fromRgb(QRgb(value | 0xff000000u));
}

} // namespace

// Tests for QuoteChartPage: layout, drawing that matches DrawTrade, error handling that keeps the
// last chart, folder and picture choosers, and the link to the order list.
class TestQuoteChartPage : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanup();
    void layoutAtStart();
    void upDownSteps();
    void showDrawsWhatTheCoreComputes();
    void openMarkShapeFollowsType();
    void dateAxisShowsUtcWhateverTheZone();
    void nothingSelectedDoesNothing();
    void emptyFolderAsksForTheHistoryFolder_data();
    void emptyFolderAsksForTheHistoryFolder();
    void levelsAndTradeLineOverTheTradesSpan_data();
    void levelsAndTradeLineOverTheTradesSpan();
    void zeroLevelsAreNone();
    void pointerOnACandleTellsItsPrices();
    void zoomsAndPansLikeEveryChart();
    void clearTradeEmptiesTheChart();
    void errorsKeepTheChart_data();
    void errorsKeepTheChart();
    void chooseFolderWritesSettingsAtOnce();
    void picturePath_data();
    void picturePath();
    void saveWritesABitmap();
    void saveWritesAPng();
    void unwritableBitmapPath_data();
    void unwritableBitmapPath();
    void orderListSelectionIsTheDrawnTrade();

private:
    // Each test builds its own Page, so no chart state carries over. The lookups go by objectName.
    struct Page {
        QuoteChartPage page{QLatin1Char('.')};
        QCandlestickSeries *price() const { return series<QCandlestickSeries>("Series15"); }
        QScatterSeries *marks(const char *name) const { return series<QScatterSeries>(name); }
        template <typename T> T *series(const char *name) const
        {
            // This returns nullptr when no series has the name, and also when the cast to T fails.
            for (QAbstractSeries *s : page.chartView()->chart()->series())
                if (s->objectName() == QLatin1String(name))
                    return qobject_cast<T *>(s);
            return nullptr;
        }
        template <typename T> T *child(const char *name) const
        {
            return page.findChild<T *>(QLatin1String(name));
        }
    };
    // Asserts that the page's series hold exactly what `expected` describes.
    void compareSeries(const Page &p, const QuoteChart &expected);

    // The temporary folder lives for the whole test case. It holds the history files, the settings
    // file and any saved pictures.
    QTemporaryDir m_dir;
    QString m_history;
    QStringList m_messages;
};

void TestQuoteChartPage::initTestCase()
{
    // The hourly file has 20×24 = 480 bars starting on 2010-05-08, which covers the trades on 12
    // and 13 May. The daily file has 200 bars starting on 2010-01-01.
    m_history = m_dir.filePath(QStringLiteral("history"));
    QVERIFY(QDir().mkpath(m_history));
    QVERIFY(WriteFile(m_history + QStringLiteral("/EURUSD60.hst"),
                      historyBytes(401, risingBars(utc(2010, 5, 8), 20 * 24, 60))));
    QVERIFY(WriteFile(m_history + QStringLiteral("/EURUSD1440.hst"),
                      historyBytes(400, risingBars(utc(2010, 1, 1), 200, 1440))));
    // Title and text are joined with '|', so a test can compare both in one string, such as "На
    // графике|…".
    SetErrorSink([this](const QString &title, const QString &text) {
        m_messages.append(title + QLatin1Char('|') + text);
    });
}

void TestQuoteChartPage::cleanup()
{
    // Messages are cleared after every test and every data row.
    m_messages.clear();
}

void TestQuoteChartPage::layoutAtStart()
{
    Page p;
    p.page.resize(934, 554); // the designed size of a page inside "Ордера"
    p.page.show();
    QCOMPARE(p.page.objectName(), QStringLiteral("TabSheet10"));
    QCOMPARE(p.page.chartView()->objectName(), QStringLiteral("Chart3"));
    QCOMPARE(p.page.chartView()->geometry(), QRect(3, 3, 922, 457));
    QChart *chart = p.page.chartView()->chart();
    // Six blanks is the title of an undrawn chart. Later tests use it to prove that nothing was
    // drawn.
    QCOMPARE(chart->title(), QStringLiteral("      "));
    QVERIFY(!chart->legend()->isVisible());
    QCOMPARE(chart->backgroundBrush().color(), QColor(Qt::black));
    QStringList order;
    for (QAbstractSeries *s : chart->series())
        order.append(s->objectName() + QLatin1Char(':') + s->name());
    // The price candles come first, then the four mark scatters, then the two level lines and the
    // trade line.
    QCOMPARE(order, (QStringList{"Series15:Цена", "Series17:Открытие", "Series20:Закрытие",
                                 "Series18:sl", "Series19:tp", "StopLossLevel:Стоп-лосс",
                                 "TakeProfitLevel:Тейк-профит", "TradeLine:Сделка"}));
    QCOMPARE(p.price()->count(), 0);
    QCOMPARE(p.marks("Series17")->color(), rgb(QuoteColour::Yellow));
    QCOMPARE(p.marks("Series20")->color(), rgb(QuoteColour::Yellow));
    QCOMPARE(p.marks("Series18")->color(), rgb(QuoteColour::Red));
    QCOMPARE(p.marks("Series19")->color(), rgb(QuoteColour::Aqua));
    QCOMPARE(p.price()->pen().color(), rgb(QuoteColour::Lime));

    struct Caption {
        const char *name;
        const char *text;
        QPoint place;
    };
    for (const Caption &c : {Caption{"Label129", "Путь к котировкам", {8, 466}},
                             Caption{"Label130", "Таймфрейм", {392, 466}},
                             Caption{"Label131", "Лимит баров", {464, 466}},
                             Caption{"Label3", "Смещение GTM", {557, 466}}}) {
        auto *label = p.child<QLabel>(c.name);
        QVERIFY2(label, c.name);
        QCOMPARE(label->text(), QString::fromUtf8(c.text));
        QCOMPARE(label->pos(), c.place);
    }
    struct Control {
        const char *name;
        QRect geometry;
        const char *text;
    };
    for (const Control &c :
         {Control{"Edit4", {8, 482, 294, 21}, nullptr}, Control{"Edit5", {464, 482, 66, 21}, "30"},
          Control{"Edit6", {557, 482, 41, 21}, "0"}}) {
        auto *edit = p.child<QLineEdit>(c.name);
        QVERIFY2(edit, c.name);
        QCOMPARE(edit->geometry(), c.geometry);
        // A null text skips the text check, so only the geometry of Edit4 is tested.
        if (c.text)
            QCOMPARE(edit->text(), QString::fromUtf8(c.text));
    }
    for (const Control &c : {Control{"Button9", {308, 482, 75, 25}, "Указать"},
                             Control{"Button10", {645, 478, 75, 25}, "Показать"},
                             Control{"Button11", {729, 477, 75, 25}, "Сохранить"}}) {
        auto *button = p.child<QPushButton>(c.name);
        QVERIFY2(button, c.name);
        QCOMPARE(button->geometry(), c.geometry);
        QCOMPARE(button->text(), QString::fromUtf8(c.text));
    }
    QCOMPARE(p.child<UpDownButtons>("UpDown2")->geometry(), QRect(530, 482, 18, 21));
    QCOMPARE(p.child<UpDownButtons>("UpDown3")->geometry(), QRect(598, 482, 18, 21));

    auto *cb1 = p.child<QComboBox>("cb1");
    QCOMPARE(cb1->geometry(), QRect(392, 482, 61, 21));
    QVERIFY(cb1->isEditable());
    QStringList items;
    for (int i = 0; i < cb1->count(); ++i)
        items.append(cb1->itemText(i));
    QCOMPARE(items, (QStringList{"М1", "М5", "М15", "М30", "Н1", "Н4", "D1"}));
    // Index 4 is "Н1", so the page starts on the hourly timeframe.
    QCOMPARE(cb1->currentIndex(), 4);
    // A Latin H here would make the titles in later tests fail to match.
    QCOMPARE(cb1->itemText(4).at(0).unicode(), u'\u041d'); // Cyrillic En

    auto *sb3 = p.child<ReadoutBar>("sb3");
    QCOMPARE(sb3->geometry(), QRect(0, 526, 928, 19));
    // The readout starts with one empty text for each of the fourteen trade cells.
    QCOMPARE(sb3->texts(), QStringList(14, QString()));

    // A bigger window: the chart takes the room, the fields and sb3 follow the bottom edge.
    p.page.resize(934 + 200, 554 + 100);
    // Only the chart grows in both directions. The bottom controls move down by the 100 extra
    // pixels and keep their size, and sb3 also widens by 200.
    QCOMPARE(p.page.chartView()->geometry(), QRect(3, 3, 922 + 200, 457 + 100));
    QCOMPARE(p.child<QPushButton>("Button10")->geometry(), QRect(645, 478 + 100, 75, 25));
    QCOMPARE(p.child<QLineEdit>("Edit4")->geometry(), QRect(8, 482 + 100, 294, 21));
    QCOMPARE(sb3->geometry(), QRect(0, 526 + 100, 928 + 200, 19));
}

void TestQuoteChartPage::upDownSteps()
{
    Page p;
    auto *barSteps = p.child<UpDownButtons>("UpDown2");
    auto *shiftSteps = p.child<UpDownButtons>("UpDown3");
    // Edit5 starts at 30 and is clamped to 10..300, so -100 lands on 10 and +1000 lands on 300.
    barSteps->stepBy(-100);
    QCOMPARE(p.child<QLineEdit>("Edit5")->text(), QStringLiteral("10"));
    barSteps->stepBy(1000);
    QCOMPARE(p.child<QLineEdit>("Edit5")->text(), QStringLiteral("300"));
    // Edit6 starts at 0 and is clamped to -23..23: -1 gives -1, -100 gives -23, and +100 from
    // there gives 23.
    shiftSteps->stepBy(-1);
    QCOMPARE(p.child<QLineEdit>("Edit6")->text(), QStringLiteral("-1"));
    shiftSteps->stepBy(-100);
    QCOMPARE(p.child<QLineEdit>("Edit6")->text(), QStringLiteral("-23"));
    shiftSteps->stepBy(100);
    QCOMPARE(p.child<QLineEdit>("Edit6")->text(), QStringLiteral("23"));
}

void TestQuoteChartPage::compareSeries(const Page &p, const QuoteChart &expected)
{
    // The candle count must equal the count in `expected`. The same holds for each of the four
    // mark series below.
    const QList<QCandlestickSet *> sets = p.price()->sets();
    QCOMPARE(size_t(sets.size()), expected.candles.size());
    for (qsizetype i = 0; i < sets.size(); ++i) {
        const QuoteCandle &c = expected.candles[size_t(i)];
        QCOMPARE(sets[i]->timestamp(), double(c.msecs));
        QCOMPARE(sets[i]->open(), c.open);
        QCOMPARE(sets[i]->high(), c.high);
        QCOMPARE(sets[i]->low(), c.low);
        QCOMPARE(sets[i]->close(), c.close);
        // The candle's colour is carried by the brush's texture image, so the first pixel is
        // checked.
        QCOMPARE(sets[i]->brush().textureImage().pixelColor(0, 0), rgb(c.colour));
    }
    const std::pair<const char *, const std::vector<QuotePoint> *> marks[] = {
        {"Series17", &expected.open},
        {"Series20", &expected.close},
        {"Series18", &expected.stopLoss},
        {"Series19", &expected.takeProfit}};
    for (const auto &[name, points] : marks) {
        const QScatterSeries *series = p.marks(name);
        QCOMPARE(size_t(series->count()), points->size());
        for (int i = 0; i < series->count(); ++i) {
            const QuotePoint &q = (*points)[size_t(i)];
            QCOMPARE(series->at(i), QPointF(double(q.msecs), q.value));
            QCOMPARE(pointColour(series, i), rgb(q.colour));
            // A point coloured black is hidden. Filler points keep the series aligned with the
            // bars but are not drawn.
            QCOMPARE(pointShown(series, i), q.colour != QuoteColour::Black);
        }
    }
}

void TestQuoteChartPage::showDrawsWhatTheCoreComputes()
{
    Page p;
    p.page.setHistoryFolder(m_history);
    // Selecting a trade fills sb3 right away, before the "Показать" button (Button10) is pressed.
    p.page.setSelectedTrade(trade());
    QCOMPARE(p.child<ReadoutBar>("sb3")->texts(), trade().cells);
    p.child<QPushButton>("Button10")->click();
    QVERIFY2(m_messages.isEmpty(), qPrintable(m_messages.join(QLatin1Char('\n'))));

    QuoteSettings settings;
    settings.historyFolder = m_history;
    // DrawTrade is the computation the page must show. Default QuoteSettings with only the folder
    // set must match the page's starting fields, or the comparison below fails.
    const QuoteChart expected = DrawTrade(trade(), settings);
    QVERIFY(!expected.error);
    QVERIFY(expected.candles.size() > 60);
    QCOMPARE(p.page.chartView()->chart()->title(),
             QStringLiteral("EURUSD Н1<br>Тикет 1001 · BUY 0.10 · результат 12.50"));
    QVERIFY(p.page.chartView()->chart()->legend()->isVisible());
    compareSeries(p, expected);

    // A bar limit of 100 on D1: the box's item decides the file and the look-back in days.
    p.child<QComboBox>("cb1")->setCurrentIndex(6);
    p.child<QLineEdit>("Edit5")->setText(QStringLiteral("100"));
    p.child<QPushButton>("Button10")->click();
    // The timeframe index follows the cb1 item index: 6 is D1.
    settings.timeframe = 6;
    settings.timeframeText = QStringLiteral("D1");
    settings.barLimit = QStringLiteral("100");
    const QuoteChart daily = DrawTrade(trade(), settings);
    QVERIFY(daily.file.endsWith(QStringLiteral("EURUSD1440.hst")));
    // 2010-02-01 is exactly 100 days before the trade's open date of 2010-05-12.
    QCOMPARE(daily.candles.front().msecs, utc(2010, 2, 1) * 1000);
    QCOMPARE(titleLine(p.page.chartView()->chart()), QStringLiteral("EURUSD D1"));
    compareSeries(p, daily);
    // shown() keeps the last QuoteChart that was drawn.
    QCOMPARE(p.page.shown().file, daily.file);
}

void TestQuoteChartPage::openMarkShapeFollowsType()
{
    Page p;
    p.page.setHistoryFolder(m_history);
    auto pointsUp = [&] {
        // The open marker's image is read, and column 2 is compared at its bottom and top rows.
        const QImage marker = p.marks("Series17")->lightMarker();
        // An upward triangle is widest at its foot, a downward one at its top.
        return marker.pixelColor(2, marker.height() - 1).alpha() > marker.pixelColor(2, 0).alpha();
    };
    // Before any trade is shown, the open mark points up.
    QVERIFY(pointsUp());
    // Each type is shown in turn. "BUYSTOP " with a trailing blank and an unknown type both give
    // an upward mark.
    const struct {
        const char *type;
        bool up;
    } presses[] = {{"SELL", false},
                   {"BUYLIMIT", false},
                   {"BUYSTOP ", true},
                   {"nonsense", true},
                   {"SELLSTOP", false}};
    for (const auto &press : presses) {
        p.page.setSelectedTrade(trade(QString::fromLatin1(press.type)));
        p.page.showTrade();
        QVERIFY2(pointsUp() == press.up, press.type);
    }
}

void TestQuoteChartPage::dateAxisShowsUtcWhateverTheZone()
{
    // The computer's clock seven hours ahead of UTC: labels and marks keep the bars' UTC times.
    const QByteArray zone = qgetenv("TZ");
    qputenv("TZ", "Asia/Novosibirsk");
    tzset();
    Page p;
    p.page.setHistoryFolder(m_history);
    p.page.setSelectedTrade(trade());
    p.page.showTrade();
    QStringList labels;
    for (QAbstractAxis *axis : p.page.chartView()->chart()->axes(Qt::Horizontal))
        if (auto *dates = qobject_cast<QCategoryAxis *>(axis))
            labels = dates->categoriesLabels();
    // The zone is restored before any check, so a failing QVERIFY cannot leave later tests in this
    // zone.
    if (zone.isNull())
        qunsetenv("TZ");
    else
        qputenv("TZ", zone);
    tzset();
    QVERIFY(!labels.isEmpty());
    // With labels in local time, 00:00 UTC would read 07:00 here.
    QCOMPARE(labels.first(), QStringLiteral("11.05.10 00:00"));
    // The 10:23 open is marked on the 11:00 UTC bar.
    QCOMPARE(p.page.shown().open.back().msecs, utc(2010, 5, 12, 11) * 1000);
}

void TestQuoteChartPage::nothingSelectedDoesNothing()
{
    Page p;
    // Drawing from this folder would raise an error. The empty message list therefore proves that
    // nothing was drawn without a trade or with an empty ticket.
    p.page.setHistoryFolder(QStringLiteral("/nonexistent"));
    p.child<QPushButton>("Button10")->click();
    SelectedTrade noTicket = trade();
    noTicket.cells[0].clear();
    p.page.setSelectedTrade(noTicket);
    p.child<QPushButton>("Button10")->click();
    QVERIFY(m_messages.isEmpty());
    QCOMPARE(p.page.chartView()->chart()->title(), QStringLiteral("      "));
    QVERIFY(!p.page.chartView()->chart()->legend()->isVisible());
}

void TestQuoteChartPage::emptyFolderAsksForTheHistoryFolder_data()
{
    QTest::addColumn<QString>("folder");
    // A folder of only blanks is treated the same as an empty one.
    QTest::newRow("empty") << "";
    QTest::newRow("blanks") << "   ";
}

void TestQuoteChartPage::emptyFolderAsksForTheHistoryFolder()
{
    // Not "Не могу открыть файл /EURUSD60.hst": the folder is to be chosen first.
    QFETCH(QString, folder);
    Page p;
    p.page.setHistoryFolder(m_history);
    p.page.setSelectedTrade(trade());
    p.page.showTrade();
    const QuoteChart before = p.page.shown();
    p.page.setHistoryFolder(folder);
    p.child<QPushButton>("Button10")->click();
    // There is exactly one message, under the page's title, and the chart drawn before is kept.
    QCOMPARE(m_messages,
             QStringList{QStringLiteral("На графике|") + QuoteChartPage::EmptyFolderMessage()});
    QVERIFY(QuoteChartPage::EmptyFolderMessage().contains(QStringLiteral("«Указать»")));
    QVERIFY(!QuoteChartPage::EmptyFolderMessage().contains(QStringLiteral("Не могу открыть")));
    compareSeries(p, before);
}

void TestQuoteChartPage::levelsAndTradeLineOverTheTradesSpan_data()
{
    QTest::addColumn<QString>("profit");
    QTest::addColumn<QColor>("lineColour");
    // The trade line's colour follows the sign of the profit.
    QTest::newRow("profit: green") << "12.50" << QColor(0, 200, 0);
    QTest::newRow("loss: red") << "-3.00" << QColor(255, 60, 60);
    QTest::newRow("even: grey") << "0.00" << QColor(170, 170, 170);
}

void TestQuoteChartPage::levelsAndTradeLineOverTheTradesSpan()
{
    QFETCH(QString, profit);
    QFETCH(QColor, lineColour);
    Page p;
    p.page.resize(934, 554);
    p.page.show();
    // The page must be exposed and laid out, because inLegend depends on legend layout.
    QVERIFY(QTest::qWaitForWindowExposed(&p.page));
    p.page.setHistoryFolder(m_history);
    p.page.setSelectedTrade(trade(QStringLiteral("BUY"), QStringLiteral("1.2000"),
                                  QStringLiteral("1.1950"), QStringLiteral("1.2100"), profit));
    p.page.showTrade();
    QApplication::processEvents(); // the legend lays out its entries
    QVERIFY2(m_messages.isEmpty(), qPrintable(m_messages.join(QLatin1Char('\n'))));
    // The trade opened 10:23 and closed 14:10 on 2010-05-12: its marks sit on the 11:00 and the
    // 15:00 bars, and the levels run between them.
    const double open = double(utc(2010, 5, 12, 11) * 1000);
    const double close = double(utc(2010, 5, 12, 15) * 1000);
    QCOMPARE(p.page.stopLossLevel()->points(),
             (QList<QPointF>{QPointF(open, 1.1950), QPointF(close, 1.1950)}));
    QCOMPARE(p.page.takeProfitLevel()->points(),
             (QList<QPointF>{QPointF(open, 1.2100), QPointF(close, 1.2100)}));
    QCOMPARE(p.page.tradeLine()->points(),
             (QList<QPointF>{QPointF(open, 1.2000), QPointF(close, 1.2050)}));
    QCOMPARE(p.page.tradeLine()->pen().color(), lineColour);
    QCOMPARE(p.page.stopLossLevel()->pen().color(), rgb(QuoteColour::Red));
    QCOMPARE(p.page.takeProfitLevel()->pen().color(), rgb(QuoteColour::Aqua));
    QChart *chart = p.page.chartView()->chart();
    QVERIFY(chart->legend()->isVisible());
    for (QAbstractSeries *shown : {static_cast<QAbstractSeries *>(p.page.stopLossLevel()),
                                   static_cast<QAbstractSeries *>(p.page.takeProfitLevel()),
                                   static_cast<QAbstractSeries *>(p.page.tradeLine())})
        QVERIFY2(inLegend(chart, shown), qPrintable(shown->name()));
    // The flat marks of the levels would only repeat the lines in the legend.
    QVERIFY(!inLegend(chart, p.marks("Series18")));
    QVERIFY(!inLegend(chart, p.marks("Series19")));
}

void TestQuoteChartPage::zeroLevelsAreNone()
{
    // A stop loss and take profit of 0 are none: no mark at price 0, no level line, and the price
    // axis stays with the candles (they open at 1.0 and up).
    Page p;
    p.page.resize(934, 554);
    p.page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&p.page));
    p.page.setHistoryFolder(m_history);
    // "0.00000" and "0" are different spellings, and both must count as zero.
    p.page.setSelectedTrade(trade(QStringLiteral("BUY"), QStringLiteral("1.2000"),
                                  QStringLiteral("0.00000"), QStringLiteral("0")));
    p.page.showTrade();
    QApplication::processEvents();
    QVERIFY2(m_messages.isEmpty(), qPrintable(m_messages.join(QLatin1Char('\n'))));
    const QuoteChart &shown = p.page.shown();
    QVERIFY(!shown.stopLoss.empty()); // the fillers of the bars before the open
    for (const std::vector<QuotePoint> *levels : {&shown.stopLoss, &shown.takeProfit})
        for (const QuotePoint &point : *levels) {
            QCOMPARE(point.colour, QuoteColour::Black);
            // Filler points sit near the candles rather than at 0, so they can't stretch the price
            // axis.
            QVERIFY(point.value > 0.9);
        }
    QCOMPARE(p.page.stopLossLevel()->count(), 0);
    QCOMPARE(p.page.takeProfitLevel()->count(), 0);
    // The trade line is still drawn with its two points.
    QCOMPARE(p.page.tradeLine()->count(), 2);
    QChart *chart = p.page.chartView()->chart();
    QVERIFY(!inLegend(chart, p.page.stopLossLevel()));
    QVERIFY(!inLegend(chart, p.page.takeProfitLevel()));
    auto *prices = qobject_cast<QValueAxis *>(chart->axes(Qt::Vertical).constFirst());
    // The axis minimum stays above 0.9, which shows that no zero level widened the range.
    QVERIFY2(prices->min() > 0.9, qPrintable(QString::number(prices->min())));
}

void TestQuoteChartPage::pointerOnACandleTellsItsPrices()
{
    Page p;
    p.page.resize(934, 554);
    p.page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&p.page));
    p.page.setHistoryFolder(m_history);
    p.page.setSelectedTrade(trade());
    p.page.showTrade();
    // Any bar inside the range works here; index 10 is away from both ends.
    const QuoteCandle &candle = p.page.shown().candles.at(10);
    const QString text = p.page.candleText(double(candle.msecs));
    // The first line is the bar's UTC time as "dd.MM.yyyy hh:mm" followed by " UTC".
    QCOMPARE(text.section(QLatin1Char('\n'), 0, 0),
             QDateTime::fromMSecsSinceEpoch(candle.msecs, Qt::UTC)
                     .toString(QStringLiteral("dd.MM.yyyy hh:mm")) +
                 QStringLiteral(" UTC"));
    QVERIFY2(text.contains(QStringLiteral("Open %1").arg(candle.open)), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("Close %1").arg(candle.close)), qPrintable(text));
    // Twenty minutes off the bar's time is still that bar; a day before the first is none.
    QCOMPARE(p.page.candleText(double(candle.msecs + 20 * 60 * 1000)), text);
    QCOMPARE(p.page.candleText(double(p.page.shown().candles.front().msecs - 86400 * 1000)),
             QString());
    // The chart's pointer asks the page for it.
    ExplorableChartView *view = p.page.chartView();
    // The bar's high is mapped from data to chart position, then to the scene, then to view
    // coordinates. textAt there must return the page's candleText.
    const QPointF scene = view->chart()->mapToScene(
        view->chart()->mapToPosition(QPointF(double(candle.msecs), candle.high), p.price()));
    QCOMPARE(view->textAt(view->mapFromScene(scene)), text);
}

void TestQuoteChartPage::zoomsAndPansLikeEveryChart()
{
    Page p;
    p.page.resize(934, 554);
    p.page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&p.page));
    p.page.setHistoryFolder(m_history);
    p.page.setSelectedTrade(trade());
    p.page.showTrade();
    ExplorableChartView *view = p.page.chartView();
    // There are two horizontal axes: the first is a value axis in milliseconds and the last is a
    // category axis carrying the date labels.
    auto *time = qobject_cast<QValueAxis *>(view->chart()->axes(Qt::Horizontal).constFirst());
    auto *dates = qobject_cast<QCategoryAxis *>(view->chart()->axes(Qt::Horizontal).constLast());
    QVERIFY(time && dates && time != dates);
    const double min = time->min(), max = time->max();
    const QStringList before = dates->categoriesLabels();
    // Zooming by 4 at the centre must narrow the range to less than a third of the original, and
    // it marks the view as explored.
    view->zoomAt(view->viewport()->rect().center(), 4);
    QVERIFY(time->max() - time->min() < (max - min) / 3);
    QVERIFY(view->isExplored());
    // The date labels follow the range: hours now, not days.
    QVERIFY(dates->categoriesLabels() != before);
    QVERIFY2(dates->categoriesLabels().first().contains(QLatin1Char(':')),
             qPrintable(dates->categoriesLabels().join(QLatin1Char(' '))));
    view->pan(QPointF(100, 0));
    QVERIFY(time->min() < min + (max - min) / 2);
    // resetView must restore exactly the range the drawing had at first.
    view->resetView();
    QCOMPARE(time->min(), min);
    QCOMPARE(time->max(), max);
}

void TestQuoteChartPage::clearTradeEmptiesTheChart()
{
    Page p;
    // The hint text is shown whenever the chart has nothing drawn.
    p.page.setEmptyText(QStringLiteral("hint"));
    p.page.setHistoryFolder(m_history);
    p.page.setSelectedTrade(trade());
    p.page.showTrade();
    QVERIFY(!p.page.chartView()->showsEmptyText());
    // clearTrade empties the selection, the readout, every series, the title and the legend, and
    // brings back the hint.
    p.page.clearTrade();
    QVERIFY(p.page.selectedTrade().isEmpty());
    QCOMPARE(p.child<ReadoutBar>("sb3")->texts(), QStringList(14, QString()));
    QCOMPARE(p.price()->count(), 0);
    for (const char *name : {"Series17", "Series20", "Series18", "Series19"})
        QCOMPARE(p.marks(name)->count(), 0);
    QCOMPARE(p.page.tradeLine()->count(), 0);
    QCOMPARE(p.page.chartView()->chart()->title(), QStringLiteral("      "));
    QVERIFY(!p.page.chartView()->chart()->legend()->isVisible());
    QVERIFY(p.page.chartView()->showsEmptyText());
    // "Показать" now has nothing to draw.
    p.page.showTrade();
    QVERIFY(m_messages.isEmpty());
    QCOMPARE(p.price()->count(), 0);
}

void TestQuoteChartPage::errorsKeepTheChart_data()
{
    QTest::addColumn<QString>("openPrice");
    QTest::addColumn<QString>("folder"); // empty: the fixture folder
    QTest::addColumn<QString>("barLimit");
    QTest::addColumn<QString>("message");
    // "1,2x" is reported against row 3, the row of trade(), in column OpenPrice.
    QTest::newRow("bad price") << "1,2x"
                               << ""
                               << "30"
                               << "На графике|Строка 3, столбец OpenPrice: «1,2x» — не число";
    QTest::newRow("bad bar limit") << "1.2"
                                   << ""
                                   << "3.5"
                                   << "На графике|Поле «Лимит баров»: «3.5» — не целое число";
    // A missing file gets its own title, and its text gives the full path with native separators.
    QTest::newRow("no history file")
        << "1.2"
        << "missing"
        << "30"
        << "Ошибка открытия файла|Не могу открыть файл\n" +
               QDir::toNativeSeparators(m_dir.filePath(QStringLiteral("missing")) +
                                        QDir::separator() + QStringLiteral("EURUSD60.hst"));
}

void TestQuoteChartPage::errorsKeepTheChart()
{
    QFETCH(QString, openPrice);
    QFETCH(QString, folder);
    QFETCH(QString, barLimit);
    QFETCH(QString, message);
    Page p;
    p.page.setHistoryFolder(m_history);
    p.page.setSelectedTrade(trade());
    p.page.showTrade();
    const QuoteChart before = p.page.shown();
    QVERIFY(!before.candles.empty());

    // SELL would turn the open mark down, so an openShape that is still Up shows the failed press
    // kept the earlier BUY drawing whole.
    p.page.setSelectedTrade(trade(QStringLiteral("SELL"), openPrice));
    if (!folder.isEmpty())
        p.page.setHistoryFolder(m_dir.filePath(folder));
    p.child<QLineEdit>("Edit5")->setText(barLimit);
    p.page.showTrade();
    QCOMPARE(m_messages, QStringList{message});
    QCOMPARE(titleLine(p.page.chartView()->chart()), QStringLiteral("EURUSD Н1"));
    compareSeries(p, before);
    QCOMPARE(p.page.shown().openShape, OpenShape::Up);
}

void TestQuoteChartPage::chooseFolderWritesSettingsAtOnce()
{
    Page p;
    // The settings file sits in a subfolder that does not exist yet, so choosing a folder has to
    // create it.
    const QString ini = m_dir.filePath(QStringLiteral("settings/veltrano.INI"));
    p.page.setSettingsPath(ini);
    p.page.setHistoryFolder(QString());
    QStringList starts;
    QString answer = m_history;
    // The chooser records the folder each dialog starts from and returns `answer`. An empty answer
    // acts as cancel.
    p.page.setFolderChooser([&](const QString &start) {
        starts.append(start);
        return answer;
    });
    p.child<QPushButton>("Button9")->click();
    // The chosen folder is stored in both places with native separators.
    QCOMPARE(p.page.historyFolder(), QDir::toNativeSeparators(m_history));
    QCOMPARE(SettingsFile(ini).terminalPath(), QDir::toNativeSeparators(m_history));

    // The next dialog starts at the current folder; cancelling changes nothing.
    answer.clear();
    p.page.chooseFolder();
    // The first dialog started at home because the folder was empty. The second started at the
    // folder chosen before.
    QCOMPARE(starts, (QStringList{QDir::homePath(), QDir::toNativeSeparators(m_history)}));
    QCOMPARE(p.page.historyFolder(), QDir::toNativeSeparators(m_history));

    // A folder typed by hand is used but not saved; a folder that doesn't exist starts at home.
    p.page.setHistoryFolder(QStringLiteral("/no/such/folder"));
    p.page.chooseFolder();
    QCOMPARE(starts.last(), QDir::homePath());
    QCOMPARE(SettingsFile(ini).terminalPath(), QDir::toNativeSeparators(m_history));
    QVERIFY(m_messages.isEmpty());
}

void TestQuoteChartPage::picturePath_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("expected");
    // A .png extension in any case is kept. Any other extension is replaced by .bmp, and a name
    // without one gets .bmp appended.
    QTest::newRow("png kept") << "/t/chart.png"
                              << "/t/chart.png";
    QTest::newRow("PNG in capitals kept") << "/t/chart.PNG"
                                          << "/t/chart.PNG";
    QTest::newRow("other extension") << "/t/chart.jpg"
                                     << "/t/chart.bmp";
    QTest::newRow("no extension") << "/t/chart"
                                  << "/t/chart.bmp";
    QTest::newRow("already bmp") << "/t/chart.bmp"
                                 << "/t/chart.bmp";
    // Only the extension after the last dot is replaced, and a dot in a folder name does not
    // count.
    QTest::newRow("last dot counts") << "/t/chart.tar.gz"
                                     << "/t/chart.tar.bmp";
    QTest::newRow("dot in the folder only") << "/t.d/chart"
                                            << "/t.d/chart.bmp";
    QTest::newRow("closing dot") << "/t/chart."
                                 << "/t/chart.bmp";
}

void TestQuoteChartPage::picturePath()
{
    QFETCH(QString, chosen);
    QFETCH(QString, expected);
    QCOMPARE(QuoteChartPage::picturePath(chosen), expected);
}

void TestQuoteChartPage::saveWritesABitmap()
{
    Page p;
    p.page.show();
    p.page.setHistoryFolder(m_history);
    p.page.setSelectedTrade(trade());
    p.page.showTrade();
    const QString chosen = m_dir.filePath(QStringLiteral("chart.jpg"));
    p.page.setSaveChooser([&] { return chosen; });
    QSignalSpy said(&p.page, &QuoteChartPage::message);
    p.child<QPushButton>("Button11")->click();
    // The chooser returned chart.jpg, but the picture is written to chart.bmp and the .jpg path is
    // never created.
    QVERIFY(!QFile::exists(chosen));
    QFile bmp(m_dir.filePath(QStringLiteral("chart.bmp")));
    QVERIFY(bmp.open(QIODevice::ReadOnly));
    QCOMPARE(bmp.read(2), QByteArray("BM"));
    bmp.close();
    // The picture matches the size of the chart view in layoutAtStart.
    QCOMPARE(QImage(bmp.fileName()).size(), QSize(922, 457));
    // It says where the picture went.
    QCOMPARE(said.size(), 1);
    // The message signal, not the error sink, reports where the file went, and the path is shown
    // with native separators.
    QVERIFY2(said.first().first().toString().contains(QDir::toNativeSeparators(bmp.fileName())),
             qPrintable(said.first().first().toString()));
    // Cancelled: nothing is written.
    p.page.setSaveChooser([] { return QString(); });
    // Cancelling the chooser writes nothing and reports no error.
    p.page.saveChart();
    QVERIFY(m_messages.isEmpty());
}

void TestQuoteChartPage::saveWritesAPng()
{
    Page p;
    p.page.show();
    p.page.setHistoryFolder(m_history);
    p.page.setSelectedTrade(trade());
    p.page.showTrade();
    const QString chosen = m_dir.filePath(QStringLiteral("chart.png"));
    p.page.setSaveChooser([&] { return chosen; });
    p.page.saveChart();
    QFile png(chosen);
    QVERIFY(png.open(QIODevice::ReadOnly));
    // These are the eight signature bytes that start every PNG file.
    QCOMPARE(png.read(8), QByteArray("\x89PNG\r\n\x1a\n"));
    QCOMPARE(QImage(chosen).size(), QSize(922, 457));
    QVERIFY(m_messages.isEmpty());
}

void TestQuoteChartPage::unwritableBitmapPath_data()
{
    QTest::addColumn<QString>("chosen"); // under the test folder
    QTest::newRow("folder missing") << "no-such-folder/chart";
    QTest::newRow("under a file") << "plain-file/chart";
    QTest::newRow("a folder's name") << "history";
}

void TestQuoteChartPage::unwritableBitmapPath()
{
    QFETCH(QString, chosen);
    // A plain file named plain-file makes "plain-file/chart" lie under a file. A folder named
    // history.bmp blocks the bitmap path made from "history".
    QVERIFY(WriteFile(m_dir.filePath(QStringLiteral("plain-file")), "x"));
    QVERIFY(QDir().mkpath(m_dir.filePath(QStringLiteral("history.bmp"))));
    Page p;
    p.page.show();
    p.page.setHistoryFolder(m_history);
    p.page.setSelectedTrade(trade());
    p.page.showTrade();
    const QuoteChart before = p.page.shown();
    p.page.setSaveChooser([&] { return m_dir.filePath(chosen); });
    p.child<QPushButton>("Button11")->click();
    // Each case reports exactly one error, and the chart stays as it was.
    QCOMPARE(m_messages.size(), 1);
    QVERIFY2(m_messages.first().contains(QStringLiteral("Не удалось записать файл")),
             qPrintable(m_messages.first()));
    compareSeries(p, before);
}

void TestQuoteChartPage::orderListSelectionIsTheDrawnTrade()
{
    const QString statement = m_dir.filePath(QStringLiteral("orders.csv"));
    // Two trades written in the statement's ';'-separated layout: 1001 is a BUY, and 1002 is a
    // SELL opened at 11:00 on 13 May.
    QVERIFY(WriteFile(statement, "Ticket;Open Date;Open Time;Type;Size;Item;Price;S / L;T / "
                                 "P;Close Date;Close Time;Price;Swap;Profit;\n"
                                 "1001;2010.05.12;10:23:00;BUY;0.10;EURUSD;1.2000;1.1950;1.2100;"
                                 "2010.05.12;14:10:00;1.2050;0.00;5;\n"
                                 "1002;2010.05.13;11:00:00;SELL;0.10;EURUSD;1.2500;1.2550;1.2400;"
                                 "2010.05.13;15:00:00;1.2450;0.00;5;\n"));
    MainWindow window;
    QVERIFY(window.importStatementFile(statement));
    window.chartPage()->setHistoryFolder(m_history);
    auto *st1 = window.findChild<QTableView *>(QStringLiteral("st1"));
    // Selecting a cell in row index 1 of st1 makes the page's trade row 2, numbered from 1, which
    // is ticket 1002. The column of the cell does not matter.
    st1->setCurrentIndex(st1->model()->index(1, 4));
    QCOMPARE(window.chartPage()->selectedTrade().row, 2);
    QCOMPARE(window.chartPage()->selectedTrade().cells.at(0), QStringLiteral("1002"));
    window.chartPage()->showTrade();
    // The SELL gives a downward open mark. Its 11:00 open falls exactly on the 11:00 bar.
    QCOMPARE(window.chartPage()->shown().openShape, OpenShape::Down);
    QCOMPARE(window.chartPage()->shown().open.back().msecs, utc(2010, 5, 13, 11) * 1000);
}

QTEST_MAIN(TestQuoteChartPage)
#include "tst_quotechartpage.moc"
