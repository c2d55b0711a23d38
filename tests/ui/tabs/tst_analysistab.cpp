// What every analysis tab does alike: whole texts in grids and labels, plain axis numbers, the
// trade under the pointer.
#include "tabtestutil.h"

#include <QTest>

class TestAnalysisTab : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    // Runs before each test function and each data row, so every row sees only the error messages
    // its own calculation sent.
    void init() { m_errors.clear(); }
    void gridsShowWholeTexts_data();
    void gridsShowWholeTexts();
    void labelsShowTheirWholeText_data();
    void labelsShowTheirWholeText();
    void chartAxesPrintPlainNumbers_data();
    void chartAxesPrintPlainNumbers();
    void pointerOverCurveDescribesTrade_data();
    void pointerOverCurveDescribesTrade();

private:
    // Texts handed to the error sink; a calculation that succeeds must leave this empty.
    QStringList m_errors;
};

void TestAnalysisTab::initTestCase()
{
    // Installed once for the whole run; the sink's first argument is ignored and only the message
    // text is kept.
    SetErrorSink([this](const QString &, const QString &text) { m_errors.append(text); });
}

// Each row names a tab, one of its grids and a text that must appear whole in a header or cell of
// that grid, so the widest case is known to have been measured.
void TestAnalysisTab::gridsShowWholeTexts_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("grid");
    QTest::addColumn<QString>("longest"); // a text the grid must show whole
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
    QTest::newRow("returnsMonthly") << "returns"
                                    << "returnsMonthly"
                                    << "Год";
}

void TestAnalysisTab::gridsShowWholeTexts()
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
    // Column widths before any data, taken as the laid-out widths: a calculation may only widen a
    // column, and reset must bring the first column back exactly.
    const QList<int> laidOut = [&] {
        QList<int> widths;
        for (int c = 0; c < model->columnCount(); ++c)
            widths.append(header->sectionSize(c));
        return widths;
    }();
    // The row fails if the calculation reports failure or if any error message was sent.
    QVERIFY(tab->calculate());
    QVERIFY(m_errors.isEmpty());

    // Header texts fit between the header's margins, cell texts between the delegate's.
    const int headerMargin =
        2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    // Per side, the focus-frame margin plus one pixel, then one pixel more; this matches the text
    // margin of Qt's item-view drawing, with one pixel to spare.
    const int cellMargin =
        2 * (view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1) + 1;
    bool seen = false;
    for (int c = 0; c < model->columnCount(); ++c) {
        const int width = header->sectionSize(c);
        // No column may end up narrower than its laid-out width.
        QVERIFY(width >= laidOut[c]);
        const QString title = model->headerData(c, Qt::Horizontal).toString();
        QVERIFY2(header->fontMetrics().horizontalAdvance(title) + headerMargin <= width,
                 qPrintable(title));
        // The long text may be a column title, as with "Год", or a cell text.
        seen = seen || title == longest;
        for (int r = 0; r < model->rowCount(); ++r) {
            const QString text = model->index(r, c).data().toString();
            QVERIFY2(view->fontMetrics().horizontalAdvance(text) + cellMargin <= width,
                     qPrintable(text));
            seen = seen || text == longest;
        }
    }
    // If the long text never appeared, the grid was measured without its widest case, and the row
    // fails.
    QVERIFY2(seen, qPrintable(longest));

    // Empty again: the pair column, widened by the long symbol, goes back to its laid-out width.
    tab->reset();
    QCOMPARE(header->sectionSize(0), laidOut[0]);
}

void TestAnalysisTab::labelsShowTheirWholeText_data()
{
    QTest::addColumn<QString>("kind");
    // One row per tab kind; each is filled from bigFigures, so its labels hold their longest
    // texts.
    for (const char *kind :
         {"statistics", "pairs", "weekdays", "risk", "outcomes", "streaks", "returns"})
        QTest::newRow(kind) << kind;
}

void TestAnalysisTab::labelsShowTheirWholeText()
{
    QFETCH(QString, kind);
    OrderListModel orders(QLatin1Char('.'));
    orders.setTable(TableOf(bigFigures()));
    std::unique_ptr<AnalysisTab> tab = makeTab(kind, &orders);
    // The tab is shown first, because label visibility and geometry only mean something once the
    // tab is laid out.
    showTab(tab.get());
    QVERIFY(tab->calculate());
    for (const QLabel *label : tab->findChildren<QLabel *>()) {
        if (!label->isVisible() || label->text().isEmpty() ||
            label->parent()->inherits("ReadoutBar"))
            continue;
        const QString what = label->objectName() + QLatin1Char(' ') + label->text();
        // The text's full width and one line's height must both fit inside the label's contents
        // rectangle, which excludes its frame and margins.
        QVERIFY2(label->fontMetrics().horizontalAdvance(label->text()) <=
                     label->contentsRect().width(),
                 qPrintable(what));
        QVERIFY2(label->fontMetrics().height() <= label->contentsRect().height(), qPrintable(what));
        // Nothing of the tab lies over the label's text (a frame line may touch its leading).
        for (const QWidget *other : label->parentWidget()->findChildren<QWidget *>(
                 QString(), Qt::FindDirectChildrenOnly)) {
            if (other == label || !other->isVisible())
                continue;
            // Places a rectangle of the text's size inside the label by its alignment, then trims
            // 2 pixels at top and bottom, so a frame line that only touches the text's leading
            // still passes.
            const QRect text =
                QStyle::alignedRect(Qt::LeftToRight, label->alignment(),
                                    QSize(label->fontMetrics().horizontalAdvance(label->text()),
                                          label->fontMetrics().height()),
                                    label->geometry())
                    .adjusted(0, 2, 0, -2);
            QVERIFY2(!other->geometry().intersects(text),
                     qPrintable(what + QStringLiteral(" under ") + other->objectName()));
        }
    }
}

// In count rows no label may have a decimal point, and by the last check none may reach 1000.
// Every other row must show at least one grouped number of 1000 or more.
void TestAnalysisTab::chartAxesPrintPlainNumbers_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("chart");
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

void TestAnalysisTab::chartAxesPrintPlainNumbers()
{
    QFETCH(QString, kind);
    QFETCH(QString, chart);
    QFETCH(bool, counts);
    OrderListModel orders(QLatin1Char('.'));
    orders.setTable(TableOf(bigFigures()));
    std::unique_ptr<AnalysisTab> tab = makeTab(kind, &orders);
    showTab(tab.get());
    QVERIFY(tab->calculate());
    // Lets the charts redraw with their new ranges before their texts are read.
    QApplication::processEvents();
    auto *view = tab->findChild<QChartView *>(chart);
    // Labels are parsed with the locale the charts format with, so its group separator and decimal
    // point are the ones expected.
    const QLocale locale = ChartLocale();
    // Series names also appear in the scene as legend texts; they are skipped, so that only axis
    // labels are counted.
    QStringList legend;
    for (QAbstractSeries *series : view->chart()->series())
        legend.append(series->name());

    int labels = 0;
    bool grouped = false;
    for (const QString &text : chartTexts(view)) {
        if (legend.contains(text))
            continue;
        ++labels;
        bool ok = false;
        const double value = locale.toDouble(text, &ok);
        QVERIFY2(ok, qPrintable(text));
        // No scientific notation is allowed: a figure such as −12345678.25 must print in full
        // digits.
        QVERIFY2(!text.contains(QLatin1Char('e')) && !text.contains(QLatin1Char('E')),
                 qPrintable(text));
        // Any label of absolute value 1000 or more must carry the locale's group separator.
        if (std::abs(value) >= 1000) {
            QVERIFY2(text.contains(locale.groupSeparator()), qPrintable(text));
            grouped = true;
        }
        if (counts)
            QVERIFY2(!text.contains(locale.decimalPoint()), qPrintable(text));
    }
    // At least four axis labels must be seen, so an empty or unlabelled chart cannot pass.
    QVERIFY(labels >= 4);
    // Money charts must show at least one grouped label and count charts none; on failure, all
    // texts are printed joined by "|".
    QVERIFY2(grouped == !counts, qPrintable(chartTexts(view).join(QLatin1Char('|'))));
}

// Each row gives a curve index, a point on that curve and the readout expected there: symbol where
// the chart has one, ticket, close time and value, separated by three spaces. On Chart1, curve 0
// is EURUSD, whose second point is 10 + (−3) = 7.00, and curve 1 is GBPUSD at −5.00.
void TestAnalysisTab::pointerOverCurveDescribesTrade_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("chart");
    QTest::addColumn<int>("curve");
    QTest::addColumn<int>("point");
    QTest::addColumn<QString>("text");
    QTest::newRow("Chart2 balance") << "statistics"
                                    << "Chart2" << 0 << 1 << "1002   2010.05.24 23:00:00   2005.00";
    QTest::newRow("Chart1 second EURUSD trade")
        << "pairs"
        << "Chart1" << 0 << 1 << "EURUSD   1003   2010.05.24 23:00:00   7.00";
    QTest::newRow("Chart1 GBPUSD")
        << "pairs"
        << "Chart1" << 1 << 0 << "GBPUSD   1002   2010.05.24 23:00:00   -5.00";
}

void TestAnalysisTab::pointerOverCurveDescribesTrade()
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
    // The curve is taken as an XY series so that its points can be read and mapped.
    auto *series = static_cast<QXYSeries *>(view->chart()->series().at(curve));
    // The data point is mapped to a chart position, then to the scene, then to a view pixel.
    const QPointF position = view->chart()->mapToPosition(series->at(point), series);
    // The pointer lands 2 pixels right of and above the point, so textAt must find the trade near
    // the point, not only exactly on it.
    const QPoint pixel = view->mapFromScene(view->chart()->mapToScene(position)) + QPoint(2, -2);
    QCOMPARE(view->textAt(pixel), text);
}

QTEST_MAIN(TestAnalysisTab)
#include "tst_analysistab.moc"
