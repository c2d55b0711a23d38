// Layout of the quote chart page and rendering of a QuoteChart into its five series.
#include "tabs/quotechartpage.h"

#include "anchorlayout.h"
#include "charts/axislabels.h"
#include "charts/dateaxislabels.h"
#include "charts/explorablechartview.h"
#include "messages.h"
#include "pagesize.h"
#include "readoutbar.h"
#include "settingsfile.h"
#include "statement/parsenumber.h"
#include "updownbuttons.h"

#include <QCandlestickSeries>
#include <QCandlestickSet>
#include <QCategoryAxis>
#include <QChart>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLegend>
#include <QLegendMarker>
#include <QLineEdit>
#include <QLineSeries>
#include <QLocale>
#include <QPainter>
#include <QPushButton>
#include <QScatterSeries>
#include <QValueAxis>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

const QColor kLime(0, 255, 0);
const QColor kGrid(0, 96, 0);
// The line from the open to the close: green for a profit, red for a loss, grey for neither.
const QColor kProfitLine(0, 200, 0);
const QColor kLossLine(255, 60, 60);
const QColor kEvenLine(170, 170, 170);

QColor colourOf(std::uint32_t rgb)
{
    return QColor::fromRgb(QRgb(rgb | 0xff000000u));
}

// A marker picture: `shape` filled with `colour` on a transparent square of `side` pixels.
// The series draws it centred on the point, so flat bars and leaning triangles keep their shape.
QImage markerImage(int side, const QPolygonF &shape, const QColor &colour)
{
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawPolygon(shape);
    return image;
}

// Open mark: 15 × 17 pixels, pointing up or down.
QImage openMarker(OpenShape shape)
{
    const QPolygonF up{QPointF(1, 17), QPointF(16, 17), QPointF(8.5, 0)};
    const QPolygonF down{QPointF(1, 0), QPointF(16, 0), QPointF(8.5, 17)};
    return markerImage(17, shape == OpenShape::Up ? up : down, colourOf(QuoteColour::Yellow));
}

// A candle body filled with one colour whatever the candle's own trend: the series colours
// bodies by open against close, but a texture brush keeps its picture.
QBrush bodyBrush(std::uint32_t rgb)
{
    QImage pixel(1, 1, QImage::Format_RGB32);
    pixel.fill(colourOf(rgb));
    return QBrush(pixel);
}

QScatterSeries *addMarkSeries(QChart *chart, const QString &name, const QString &title,
                              const QColor &colour, int side, const QImage &marker)
{
    auto *series = new QScatterSeries;
    series->setObjectName(name);
    series->setName(title);
    series->setColor(colour);
    series->setBorderColor(Qt::transparent);
    series->setMarkerSize(side);
    series->setLightMarker(marker);
    series->setPointLabelsVisible(false);
    series->setPointsVisible(false); // the marker picture is painted, not the series' own shapes
    chart->addSeries(series);
    return series;
}

// The points of a mark series; a point in another colour than the series' marker (the black
// fillers) keeps its colour in the point's configuration and is not painted: black on black.
// The series is empty when this is called, so the configuration costs nothing to apply and the
// points are laid out once.
void setMarks(QScatterSeries *series, const std::vector<QuotePoint> &points)
{
    QList<QPointF> xy;
    xy.reserve(qsizetype(points.size()));
    QHash<int, QHash<QXYSeries::PointConfiguration, QVariant>> configuration;
    const QColor own = series->color();
    for (size_t i = 0; i < points.size(); ++i) {
        xy.append(QPointF(double(points[i].msecs), points[i].value));
        const QColor colour = colourOf(points[i].colour);
        if (colour != own)
            configuration.insert(int(i), {{QXYSeries::PointConfiguration::Color, colour},
                                          {QXYSeries::PointConfiguration::Visibility, false}});
    }
    series->setPointsConfiguration(configuration);
    series->replace(xy);
}

QLineSeries *addLine(QChart *chart, const QString &name, const QString &title, const QColor &colour,
                     Qt::PenStyle style)
{
    auto *series = new QLineSeries;
    series->setObjectName(name);
    series->setName(title);
    series->setPen(QPen(colour, 2, style));
    chart->addSeries(series);
    return series;
}

// Shows the legend entry of `series` only while it has points.
void showInLegend(QChart *chart, QAbstractSeries *series, bool shown)
{
    for (QLegendMarker *marker : chart->legend()->markers(series))
        marker->setVisible(shown);
}

QLabel *addCaption(QWidget *parent, const QString &name, const QString &text, int left, int top)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    label->move(left, top);
    label->adjustSize(); // the layout keeps the size a widget has when it is anchored
    return label;
}

QPushButton *addButton(QWidget *parent, const QString &name, const QString &text,
                       const QRect &geometry)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setGeometry(geometry);
    return button;
}

QLineEdit *addEdit(QWidget *parent, const QString &name, const QString &text, const QRect &geometry)
{
    auto *edit = new QLineEdit(text, parent);
    edit->setObjectName(name);
    edit->setGeometry(geometry);
    return edit;
}

} // namespace

QuoteChartPage::QuoteChartPage(QChar decimalSeparator, QWidget *parent)
    : QWidget(parent), m_decimalSeparator(decimalSeparator),
      m_settingsPath(SettingsFile::defaultPath())
{
    setObjectName(QStringLiteral("TabSheet10"));

    auto *chart = new QChart;
    chart->setTitle(QStringLiteral("      "));
    chart->setTitleBrush(kLime);
    chart->setBackgroundBrush(Qt::black);
    chart->setBackgroundRoundness(0);
    chart->setMargins(QMargins(4, 4, 4, 4));
    // The legend shows once a trade is drawn.
    chart->legend()->hide();
    chart->legend()->setAlignment(Qt::AlignBottom);
    chart->legend()->setLabelColor(kLime);
    chart->legend()->setMarkerShape(QLegend::MarkerShapeFromSeries);

    m_price = new QCandlestickSeries;
    m_price->setObjectName(QStringLiteral("Series15"));
    m_price->setName(tr("Цена"));
    m_price->setPen(QPen(kLime, 1));
    m_price->setBodyOutlineVisible(true);
    m_price->setBodyWidth(0.6);
    m_price->setMaximumColumnWidth(9); // 4 pixels each side of the centre
    m_price->setCapsVisible(false);
    chart->addSeries(m_price);
    // Series order: price, open, close, sl, tp, then the levels and the trade's line.
    m_openMarks = addMarkSeries(chart, QStringLiteral("Series17"), tr("Открытие"),
                                colourOf(QuoteColour::Yellow), 17, openMarker(OpenShape::Up));
    m_closeMarks = addMarkSeries(chart, QStringLiteral("Series20"), tr("Закрытие"),
                                 colourOf(QuoteColour::Yellow), 15,
                                 markerImage(15, {QPointF(13, 0), QPointF(13, 15), QPointF(2, 7.5)},
                                             colourOf(QuoteColour::Yellow)));
    const QPolygonF flatBar(QRectF(0, 4, 11, 3));
    m_stopLoss = addMarkSeries(chart, QStringLiteral("Series18"), QStringLiteral("sl"),
                               colourOf(QuoteColour::Red), 11,
                               markerImage(11, flatBar, colourOf(QuoteColour::Red)));
    m_takeProfit = addMarkSeries(chart, QStringLiteral("Series19"), QStringLiteral("tp"),
                                 colourOf(QuoteColour::Aqua), 11,
                                 markerImage(11, flatBar, colourOf(QuoteColour::Aqua)));
    m_stopLevel = addLine(chart, QStringLiteral("StopLossLevel"), tr("Стоп-лосс"),
                          colourOf(QuoteColour::Red), Qt::DashLine);
    m_takeLevel = addLine(chart, QStringLiteral("TakeProfitLevel"), tr("Тейк-профит"),
                          colourOf(QuoteColour::Aqua), Qt::DashLine);
    m_tradeLine =
        addLine(chart, QStringLiteral("TradeLine"), tr("Сделка"), kProfitLine, Qt::SolidLine);

    // The series live on a plain time axis in UTC milliseconds; the date labels come from a
    // category axis over the same range, written in UTC (a date-time axis would write local time).
    m_timeAxis = new QValueAxis;
    m_priceAxis = new QValueAxis;
    m_priceAxis->setMinorTickCount(1);
    // Prices on round steps, written as the system writes numbers.
    chart->setLocale(ChartLocale());
    chart->setLocalizeNumbers(true);
    LabelAxisPlainly(m_priceAxis, false);
    for (QAbstractAxis *axis :
         {static_cast<QAbstractAxis *>(m_timeAxis), static_cast<QAbstractAxis *>(m_priceAxis)}) {
        axis->setLabelsBrush(kLime);
        axis->setTitleBrush(kLime);
        axis->setLinePenColor(kLime);
        axis->setGridLineColor(kGrid);
        axis->setMinorGridLineVisible(false);
    }
    chart->addAxis(m_timeAxis, Qt::AlignBottom);
    chart->addAxis(m_priceAxis, Qt::AlignLeft);
    for (QAbstractSeries *series : chart->series()) {
        series->attachAxis(m_timeAxis);
        series->attachAxis(m_priceAxis);
    }
    m_dateLabels = new DateAxisLabels(chart, m_timeAxis);
    m_dateLabels->axis()->setObjectName(QStringLiteral("Chart3Dates"));
    m_timeAxis->setVisible(false);
    // The level marks' own entries would repeat the level lines'.
    showInLegend(chart, m_stopLoss, false);
    showInLegend(chart, m_takeProfit, false);

    // Zoom and pan like every other chart; the pointer on a candle tells its time and prices.
    m_chart3 = new ExplorableChartView(chart, this);
    m_chart3->setObjectName(QStringLiteral("Chart3"));
    m_chart3->setGeometry(3, 3, 922, 457);
    m_chart3->setBackgroundBrush(Qt::black);
    m_chart3->setFrameShape(QFrame::NoFrame);
    m_chart3->setValueText([this](const QPointF &value) { return candleText(value.x()); });

    addCaption(this, QStringLiteral("Label129"), tr("Путь к котировкам"), 8, 466);
    m_historyFolder = addEdit(this, QStringLiteral("Edit4"),
                              SettingsFile(m_settingsPath).terminalPath(), {8, 482, 294, 21});
    QPushButton *choose =
        addButton(this, QStringLiteral("Button9"), tr("Указать"), {308, 482, 75, 25});
    connect(choose, &QPushButton::clicked, this, &QuoteChartPage::chooseFolder);

    addCaption(this, QStringLiteral("Label130"), tr("Таймфрейм"), 392, 466);
    m_timeframe = new QComboBox(this);
    m_timeframe->setObjectName(QStringLiteral("cb1"));
    m_timeframe->setGeometry(392, 482, 61, 21);
    m_timeframe->setEditable(true);
    m_timeframe->setInsertPolicy(QComboBox::NoInsert);
    for (const Timeframe &timeframe : Timeframes())
        m_timeframe->addItem(timeframe.caption);
    m_timeframe->setCurrentIndex(kDefaultTimeframe);

    addCaption(this, QStringLiteral("Label131"), tr("Лимит баров"), 464, 466);
    m_barLimit = addEdit(this, QStringLiteral("Edit5"), QStringLiteral("30"), {464, 482, 66, 21});
    auto *barSteps = new UpDownButtons(m_barLimit, 10, 300, this);
    barSteps->setObjectName(QStringLiteral("UpDown2"));
    barSteps->setGeometry(530, 482, 18, 21);

    addCaption(this, QStringLiteral("Label3"), tr("Смещение GTM"), 557, 466);
    m_gmtShift = addEdit(this, QStringLiteral("Edit6"), QStringLiteral("0"), {557, 482, 41, 21});
    auto *shiftSteps = new UpDownButtons(m_gmtShift, -23, 23, this);
    shiftSteps->setObjectName(QStringLiteral("UpDown3"));
    shiftSteps->setGeometry(598, 482, 18, 21);

    QPushButton *show =
        addButton(this, QStringLiteral("Button10"), tr("Показать"), {645, 478, 75, 25});
    connect(show, &QPushButton::clicked, this, &QuoteChartPage::showTrade);
    QPushButton *save =
        addButton(this, QStringLiteral("Button11"), tr("Сохранить"), {729, 477, 75, 25});
    connect(save, &QPushButton::clicked, this, &QuoteChartPage::saveChart);

    m_readout = new ReadoutBar(this);
    m_readout->setObjectName(QStringLiteral("sb3"));
    m_readout->setGeometry(0, 526, 928, 19);

    // A bigger window: the chart takes the room, the row of fields follows the bottom.
    auto *layout = new AnchorLayout(this, kInnerPageSize);
    for (QWidget *child : findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (child == m_chart3)
            layout->anchor(child, AnchorLayout::Stretch);
        else if (child == m_readout)
            layout->anchor(child, AnchorLayout::BottomStretchWidth);
        else
            layout->anchor(child, AnchorLayout::Bottom);
    }

    m_chooseFolder = [this](const QString &start) {
        return QFileDialog::getExistingDirectory(this, tr("Указать"), start);
    };
    m_chooseSaveFile = [this] {
        // BMP first, as the picture always was; a name without extension takes the chosen kind.
        QFileDialog dialog(this, tr("Сохранить"), QString(),
                           QStringLiteral("BMP (*.bmp);;PNG (*.png)"));
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
        dialog.setDefaultSuffix(QStringLiteral("bmp"));
        connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog](const QString &filter) {
            dialog.setDefaultSuffix(filter.contains(QStringLiteral("png")) ? QStringLiteral("png")
                                                                           : QStringLiteral("bmp"));
        });
        return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
    };
}

void QuoteChartPage::setSelectedTrade(const SelectedTrade &trade)
{
    m_trade = trade;
    m_readout->setTexts(trade.cells);
}

void QuoteChartPage::clearTrade()
{
    setSelectedTrade(SelectedTrade());
    m_drawnTrade = SelectedTrade();
    render(QuoteChart());
    m_chart3->chart()->setTitle(QStringLiteral("      "));
}

void QuoteChartPage::setEmptyText(const QString &text)
{
    m_chart3->setEmptyText(text);
}

void QuoteChartPage::setHistoryFolder(const QString &folder)
{
    m_historyFolder->setText(folder);
}

QString QuoteChartPage::historyFolder() const
{
    return m_historyFolder->text();
}

QString QuoteChartPage::gmtShiftText() const
{
    return m_gmtShift->text();
}

void QuoteChartPage::setSettingsPath(const QString &path)
{
    m_settingsPath = path;
}

QString QuoteChartPage::picturePath(const QString &chosen)
{
    const qsizetype nameStart =
        std::max(chosen.lastIndexOf(QLatin1Char('/')), chosen.lastIndexOf(QDir::separator())) + 1;
    const qsizetype dot = chosen.lastIndexOf(QLatin1Char('.'));
    const QString extension = dot >= nameStart ? chosen.mid(dot + 1).toLower() : QString();
    if (extension == QLatin1String("png") || extension == QLatin1String("bmp"))
        return chosen;
    return (dot >= nameStart ? chosen.left(dot) : chosen) + QStringLiteral(".bmp");
}

void QuoteChartPage::showTrade()
{
    if (m_trade.isEmpty())
        return;
    if (m_historyFolder->text().trimmed().isEmpty()) {
        // Else the file would be looked for at the root of the disk ("/EURUSD60.hst").
        ShowError(this, tr("На графике"), EmptyFolderMessage());
        return;
    }
    QuoteSettings settings;
    settings.historyFolder = m_historyFolder->text();
    settings.timeframe = m_timeframe->currentIndex();
    settings.timeframeText = m_timeframe->currentText();
    settings.barLimit = m_barLimit->text();
    settings.gmtShift = m_gmtShift->text();
    settings.decimalSeparator = m_decimalSeparator;
    settings.previousShape = m_openShape;
    QuoteChart chart = DrawTrade(m_trade, settings);
    if (chart.error) {
        if (chart.error->column == HistoryColumn())
            ShowNotice(tr("Ошибка открытия файла"),
                       chart.error->message + QLatin1Char('\n') +
                           QDir::toNativeSeparators(chart.error->text));
        else
            ShowCalculationError(this, tr("На графике"), chart.error);
        return;
    }
    m_drawnTrade = m_trade;
    const int skipped = chart.skipped;
    render(std::move(chart));
    if (skipped > 0)
        Q_EMIT message(tr("Строк файла котировок не прочитано: %1").arg(skipped));
}

QString QuoteChartPage::EmptyFolderMessage()
{
    return tr("Не указана папка котировок. Сначала выберите кнопкой «Указать» папку истории "
              "терминала: в терминале Файл > Открыть каталог данных, там папка history и в ней "
              "папка вашего сервера (файлы вида EURUSD60.hst).");
}

void QuoteChartPage::render(QuoteChart chart)
{
    // Everything is emptied and the axes set before the new points arrive: each change of the
    // axes or of a series lays out every point already there.
    m_price->clear();
    for (QScatterSeries *marks : {m_openMarks, m_closeMarks, m_stopLoss, m_takeProfit}) {
        marks->clear();
        marks->setPointsConfiguration({});
    }
    m_shown = std::move(chart);
    fitAxes();

    QList<QCandlestickSet *> candles;
    candles.reserve(qsizetype(m_shown.candles.size()));
    const QBrush white = bodyBrush(QuoteColour::White);
    const QBrush black = bodyBrush(QuoteColour::Black);
    for (const QuoteCandle &c : m_shown.candles) {
        auto *set = new QCandlestickSet(c.open, c.high, c.low, c.close, double(c.msecs));
        set->setBrush(c.colour == QuoteColour::White   ? white
                      : c.colour == QuoteColour::Black ? black
                                                       : bodyBrush(c.colour));
        candles.append(set);
    }
    m_price->append(candles);
    setMarks(m_openMarks, m_shown.open);
    setMarks(m_closeMarks, m_shown.close);
    setMarks(m_stopLoss, m_shown.stopLoss);
    setMarks(m_takeProfit, m_shown.takeProfit);
    if (m_shown.openShape != m_openShape)
        m_openMarks->setLightMarker(openMarker(m_shown.openShape));
    m_openShape = m_shown.openShape;
    renderTrade();
}

void QuoteChartPage::renderTrade()
{
    QChart *chart = m_chart3->chart();
    for (QLineSeries *line : {m_stopLevel, m_takeLevel, m_tradeLine})
        line->clear();
    const QuotePoint *open = nullptr, *close = nullptr, *stop = nullptr, *take = nullptr;
    for (const QuotePoint &p : m_shown.open)
        if (p.colour == QuoteColour::Yellow)
            open = &p;
    for (const QuotePoint &p : m_shown.close)
        if (p.colour == QuoteColour::Yellow)
            close = &p;
    for (const QuotePoint &p : m_shown.stopLoss)
        if (p.colour == QuoteColour::Red)
            stop = &p;
    for (const QuotePoint &p : m_shown.takeProfit)
        if (p.colour == QuoteColour::Aqua)
            take = &p;
    // The levels run over the trade's span: from its open to its close, or to the last candle
    // when it closed after the history ends.
    if (open && !m_shown.candles.empty()) {
        const double from = double(open->msecs);
        const double to = double(close ? close->msecs : m_shown.candles.back().msecs);
        if (stop)
            m_stopLevel->replace({QPointF(from, stop->value), QPointF(to, stop->value)});
        if (take)
            m_takeLevel->replace({QPointF(from, take->value), QPointF(to, take->value)});
        if (close) {
            const std::optional<double> result =
                ParseNumber(m_drawnTrade.cell(Column::Profit), m_decimalSeparator);
            const QColor colour = !result || *result == 0 ? kEvenLine
                                  : *result > 0           ? kProfitLine
                                                          : kLossLine;
            m_tradeLine->setPen(QPen(colour, 2));
            m_tradeLine->replace({QPointF(from, open->value), QPointF(to, close->value)});
        }
    }
    const bool drawn = !m_shown.candles.empty();
    chart->legend()->setVisible(drawn);
    showInLegend(chart, m_stopLevel, m_stopLevel->count() > 0);
    showInLegend(chart, m_takeLevel, m_takeLevel->count() > 0);
    showInLegend(chart, m_tradeLine, m_tradeLine->count() > 0);
    showInLegend(chart, m_closeMarks, close != nullptr);
    showInLegend(chart, m_openMarks, open != nullptr);

    // Symbol and timeframe, then which trade: ticket, type, volume and result. Bars from an
    // export, or built from finer ones, also name their file.
    QString title = m_shown.title.toHtmlEscaped();
    if (!m_shown.title.isEmpty() && (m_shown.builtFrom || m_shown.kind != BarFileKind::History))
        title += QStringLiteral(" · ") + QFileInfo(m_shown.file).fileName().toHtmlEscaped();
    if (!m_shown.title.isEmpty() && !m_drawnTrade.isEmpty())
        title += tr("<br>Тикет %1 · %2 %3 · результат %4")
                     .arg(m_drawnTrade.cell(Column::Ticket).toHtmlEscaped(),
                          m_drawnTrade.cell(Column::Type).trimmed().toHtmlEscaped(),
                          m_drawnTrade.cell(Column::Size).toHtmlEscaped(),
                          m_drawnTrade.cell(Column::Profit).toHtmlEscaped());
    chart->setTitle(title.isEmpty() ? QStringLiteral("      ") : title);
}

QString QuoteChartPage::candleText(double msecs) const
{
    const std::vector<QuoteCandle> &candles = m_shown.candles;
    if (candles.empty())
        return QString();
    // The candle whose time is nearest, within half the distance to its neighbours.
    const auto after =
        std::lower_bound(candles.begin(), candles.end(), msecs,
                         [](const QuoteCandle &c, double t) { return double(c.msecs) < t; });
    auto nearest = after;
    if (after == candles.end() || (after != candles.begin() && msecs - double((after - 1)->msecs) <
                                                                   double(after->msecs) - msecs))
        nearest = after - 1;
    const qint64 step = candles.size() > 1 ? candles[1].msecs - candles[0].msecs : 3600 * 1000;
    if (std::abs(double(nearest->msecs) - msecs) > double(step))
        return QString();
    const auto price = [](double value) {
        return QString::number(value, 'g', QLocale::FloatingPointShortest);
    };
    return tr("%1 UTC\nOpen %2  High %3\nLow %4  Close %5")
        .arg(QDateTime::fromMSecsSinceEpoch(nearest->msecs, Qt::UTC)
                 .toString(QStringLiteral("dd.MM.yyyy hh:mm")),
             price(nearest->open), price(nearest->high), price(nearest->low),
             price(nearest->close));
}

void QuoteChartPage::fitAxes()
{
    const std::vector<QuoteCandle> &candles = m_shown.candles;
    if (candles.empty())
        return;
    double low = candles.front().low, high = candles.front().high;
    qint64 first = candles.front().msecs, last = first;
    // Half a bar of room on either side, the bar being the shortest step between candles.
    qint64 step = 0;
    for (size_t i = 0; i < candles.size(); ++i) {
        const QuoteCandle &c = candles[i];
        low = std::min({low, c.low, c.high});
        high = std::max({high, c.low, c.high});
        first = std::min(first, c.msecs);
        last = std::max(last, c.msecs);
        if (i > 0 && c.msecs > candles[i - 1].msecs)
            step = step == 0 ? c.msecs - candles[i - 1].msecs
                             : std::min(step, c.msecs - candles[i - 1].msecs);
    }
    if (step == 0)
        step = 3600 * 1000;
    // Marks at a level of 0 are never made, so every mark is a price near the candles.
    for (const auto *marks :
         {&m_shown.open, &m_shown.close, &m_shown.stopLoss, &m_shown.takeProfit})
        for (const QuotePoint &p : *marks) {
            low = std::min(low, p.value);
            high = std::max(high, p.value);
        }
    m_timeAxis->setRange(double(first - step / 2), double(last + step / 2));
    const double margin =
        high > low ? (high - low) * 0.04 : std::max(std::fabs(high) * 0.001, 1e-4);
    m_priceAxis->setRange(low - margin, high + margin);
}

void QuoteChartPage::chooseFolder()
{
    const QString current = m_historyFolder->text();
    const QString start = !current.isEmpty() && QDir(current).exists() ? current : QDir::homePath();
    const QString chosen = m_chooseFolder(start);
    if (chosen.isEmpty())
        return;
    const QString folder = QDir::toNativeSeparators(chosen);
    m_historyFolder->setText(folder);
    if (!SettingsFile(m_settingsPath).setTerminalPath(folder))
        ShowError(this, tr("Указать"),
                  tr("Не удалось записать файл настроек «%1»")
                      .arg(QDir::toNativeSeparators(m_settingsPath)));
}

void QuoteChartPage::saveChart()
{
    const QString chosen = m_chooseSaveFile();
    if (chosen.isEmpty())
        return;
    const QString path = picturePath(chosen);
    const char *format = path.endsWith(QLatin1String(".png"), Qt::CaseInsensitive) ? "PNG" : "BMP";
    if (!m_chart3->grab().save(path, format)) {
        ShowError(this, tr("Сохранить"),
                  tr("Не удалось записать файл «%1»").arg(QDir::toNativeSeparators(path)));
        return;
    }
    Q_EMIT message(tr("График сохранён: %1").arg(QDir::toNativeSeparators(path)));
}
