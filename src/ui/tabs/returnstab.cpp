// Returns tab layout and rendering of a ReturnsResult.
#include "tabs/returnstab.h"

#include "analysis/sessionstatistics.h"
#include "anchorlayout.h"
#include "charts/axislabels.h"
#include "charts/chartfactory.h"
#include "charts/explorablechartview.h"
#include "charts/seriespoints.h"
#include "gridview.h"
#include "orderlistmodel.h"
#include "pagesize.h"
#include "quotes/bardatetime.h"
#include "resultgridmodel.h"
#include "statement/formatmoney.h"
#include "statement/tradereadout.h"

#include <QAreaSeries>
#include <QBarSet>
#include <QChart>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QValueAxis>

#include <algorithm>

namespace {

// Pixel widths of the monthly table's columns, in column order. The same list is passed when the
// grid is created and again when its model is set.
const QList<int> kMonthlyWidths = {56, 60, 60, 60, 60, 60, 60, 60, 60, 60, 60, 60, 60, 64};
// One day in milliseconds: 24 × 60 × 60 × 1000 = 86,400,000. It turns day numbers into time-axis
// positions and gives the half-day margins.
constexpr double kDayMsecs = 86400000.0;
// A page of the tab's own page control at the window's default size.
constexpr QSize kReturnsPageSize{926, 520};

// Takes a 0-based month, 0..11. showMonth passes month - 1 for its 1-based month.
QString monthName(int month)
{
    // QT_TRANSLATE_NOOP only marks each name for the translation tools under the "ReturnsTab"
    // context. The array holds the untranslated text.
    static const char *const names[12] = {
        QT_TRANSLATE_NOOP("ReturnsTab", "Январь"),   QT_TRANSLATE_NOOP("ReturnsTab", "Февраль"),
        QT_TRANSLATE_NOOP("ReturnsTab", "Март"),     QT_TRANSLATE_NOOP("ReturnsTab", "Апрель"),
        QT_TRANSLATE_NOOP("ReturnsTab", "Май"),      QT_TRANSLATE_NOOP("ReturnsTab", "Июнь"),
        QT_TRANSLATE_NOOP("ReturnsTab", "Июль"),     QT_TRANSLATE_NOOP("ReturnsTab", "Август"),
        QT_TRANSLATE_NOOP("ReturnsTab", "Сентябрь"), QT_TRANSLATE_NOOP("ReturnsTab", "Октябрь"),
        QT_TRANSLATE_NOOP("ReturnsTab", "Ноябрь"),   QT_TRANSLATE_NOOP("ReturnsTab", "Декабрь")};
    // tr looks the marked text up under the same context, so the translated name is chosen at run
    // time.
    return ReturnsTab::tr(names[month]);
}

// Places a caption at a fixed point and returns it so the caller can put the next field after the
// caption's right edge.
QLabel *addCaption(QWidget *parent, const QString &text, int left, int top)
{
    auto *label = new QLabel(text, parent);
    label->move(left, top);
    label->adjustSize(); // the tab's layout keeps the size a widget has
    return label;
}

// Takes the first axis of the given orientation. value(0) gives null on an empty list, and
// qobject_cast gives null when that axis is not a QValueAxis.
QValueAxis *axisOf(ExplorableChartView *view, Qt::Orientation orientation)
{
    return qobject_cast<QValueAxis *>(view->chart()->axes(orientation).value(0));
}

// A value axis from `low` to `high` with round ticks; a little room when they are equal.
void setNiceRange(QValueAxis *axis, double low, double high)
{
    // Catches equal bounds, and NaN too, since any comparison with NaN is false. For example, 0..0
    // becomes -1..1, so the axis keeps a visible span.
    if (!(high > low)) {
        low -= 1;
        high += 1;
    }
    SetAxisRange(axis, low, high);
    // Rounds the range outward to round tick steps after it is set.
    axis->applyNiceNumbers();
}

// A value axis of times (ms) from `first` to `last`, with half a day on each side.
void setTimeRange(QValueAxis *axis, double first, double last)
{
    // For a single day whose point sits at noon, this spans exactly that day from midnight to
    // midnight, so its bar is not cut at the edge.
    SetAxisRange(axis, first - kDayMsecs / 2, last + kDayMsecs / 2);
}

// Clears the set and appends one net value per group. low and high start at 0, so the vertical
// range always includes the zero line: nets 5 and -3 give -3..5, and nets 2 and 7 give 0..7. count
// must not exceed the array; the callers pass 24 and 8.
void fillBars(QBarSet *set, ExplorableChartView *view, const ReturnsGroup *groups, int count)
{
    set->remove(0, set->count());
    double low = 0, high = 0;
    for (int i = 0; i < count; ++i) {
        set->append(groups[i].net);
        low = std::min(low, groups[i].net);
        high = std::max(high, groups[i].net);
    }
    setNiceRange(axisOf(view, Qt::Vertical), low, high);
}

} // namespace

// Builds every widget first and then the layouts that scale them. It ends by showing an empty
// result so that the tables, the calendar and the axes start in their empty state.
ReturnsTab::ReturnsTab(OrderListModel *orders, QWidget *parent) : AnalysisTab(orders, parent)
{
    setObjectName(QStringLiteral("TabSheetReturns"));
    // More than one page holds: the tables and the calendar on one, the charts on the other.
    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("returnsPages"));
    // The base geometry inside the tab. The AnchorLayout below changes it when the window grows.
    m_pages->setGeometry(4, 4, 932, 544);
    auto *tables = new QWidget;
    tables->setObjectName(QStringLiteral("returnsTablesPage"));
    auto *charts = new QWidget;
    charts->setObjectName(QStringLiteral("returnsChartsPage"));
    m_pages->addTab(tables, tr("Месяцы и дни"));
    m_pages->addTab(charts, tr("Графики"));

    // The monthly table, its toggle and the totals.
    m_monthlyModel = new ResultGridModel(this);
    // The header is the first row of the grid built for an empty result in percent mode. This
    // gives the model its columns before any calculation.
    m_monthlyModel->setHeader(ReturnsMonthlyGrid(ReturnsResult(), false).grid.front());
    m_monthly = CreateResultGrid(tables, QStringLiteral("returnsMonthly"), {4, 4, 918, 136},
                                 kMonthlyWidths, 22);
    SetGridModel(m_monthly, m_monthlyModel, kMonthlyWidths);
    m_moneyToggle = new QPushButton(tr("% / деньги"), tables);
    m_moneyToggle->setObjectName(QStringLiteral("moneyToggle"));
    m_moneyToggle->setCheckable(true);
    m_moneyToggle->setGeometry(4, 144, 90, 23);
    // Toggling rebuilds the monthly table from m_result alone, with no recalculation.
    connect(m_moneyToggle, &QPushButton::toggled, this, [this] { showMonthlyTable(); });
    m_totals = new QLabel(tables);
    m_totals->setObjectName(QStringLiteral("returnsTotals"));
    m_totals->setGeometry(100, 144, 822, 23);

    // The calendar of one month, Monday to Sunday, and its arrows.
    m_previousMonth = new QPushButton(QStringLiteral("<"), tables);
    m_previousMonth->setObjectName(QStringLiteral("calendarPrevious"));
    m_previousMonth->setGeometry(4, 172, 24, 22);
    m_monthCaption = new QLabel(tables);
    m_monthCaption->setObjectName(QStringLiteral("calendarMonth"));
    m_monthCaption->setGeometry(32, 172, 404, 22);
    m_monthCaption->setAlignment(Qt::AlignCenter);
    m_nextMonth = new QPushButton(QStringLiteral(">"), tables);
    m_nextMonth->setObjectName(QStringLiteral("calendarNext"));
    m_nextMonth->setGeometry(440, 172, 24, 22);
    // The arrows step m_shownMonth by one. showMonth clamps the result to the months between the
    // first and last day with trades.
    connect(m_previousMonth, &QPushButton::clicked, this, [this] { showMonth(m_shownMonth - 1); });
    connect(m_nextMonth, &QPushButton::clicked, this, [this] { showMonth(m_shownMonth + 1); });
    m_calendarModel = new ResultGridModel(this);
    m_calendar =
        CreateResultGrid(tables, QStringLiteral("returnsCalendar"), {4, 198, 460, 318}, {}, 40);
    m_calendar->setModel(m_calendarModel);
    // Both headers stretch, so the seven weekday columns and the week rows share the whole view.
    m_calendar->horizontalHeader()->setFixedHeight(20);
    m_calendar->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    m_calendar->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_calendar->verticalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_calendar->setSelectionMode(QAbstractItemView::SingleSelection);
    connect(m_calendar, &QTableView::clicked, this, [this](const QModelIndex &index) {
        // m_calendarDays holds seven day indexes per calendar row. Only the row needs checking
        // here, because a cell without a day holds -1 and showDay rejects it.
        if (index.row() < int(m_calendarDays.size()))
            showDay(m_calendarDays[size_t(index.row())][size_t(index.column())]);
    });

    // Beside the calendar: the trades of the day clicked, and the limits.
    m_dayTrades = new QListWidget(tables);
    m_dayTrades->setObjectName(QStringLiteral("returnsDayTrades"));
    m_dayTrades->setGeometry(470, 172, 452, 170);
    m_limits = new QListWidget(tables);
    m_limits->setObjectName(QStringLiteral("returnsLimits"));
    m_limits->setGeometry(470, 346, 452, 170);

    // Daily results as bars over calendar time: green and red areas over each day's middle,
    // and the day's points (not drawn) for the pointer.
    m_dailyChart = CreateChartView(charts, QStringLiteral("returnsDaily"), {4, 4, 457, 254},
                                   tr("Итог по дням"));
    // The area is filled between an upper and a lower line series. It is attached to each axis the
    // chart has at this point, so that it uses the same scales as the other series.
    auto addBars = [this](const QColor &colour) {
        auto *area = new QAreaSeries(new QLineSeries(this), new QLineSeries(this));
        area->setColor(colour);
        area->setPen(Qt::NoPen); // the edges would draw a line along 0 between the days
        m_dailyChart->chart()->addSeries(area);
        for (QAbstractAxis *axis : m_dailyChart->chart()->axes())
            area->attachAxis(axis);
        return area;
    };
    // Gains and losses get separate areas so that each keeps one colour. showDailyChart decides
    // which area each day goes to by the sign of its net.
    m_gainBars = addBars(QColor(0, 160, 0));
    m_gainBars->setObjectName(QStringLiteral("returnsGainBars"));
    m_lossBars = addBars(QColor(210, 30, 30));
    m_lossBars->setObjectName(QStringLiteral("returnsLossBars"));
    m_dailyPoints =
        AddLineSeries(m_dailyChart, QStringLiteral("returnsDailyPoints"), QColor(40, 40, 40), 1);
    // With NoPen the points series is invisible. It exists only so the pointer and the clicks can
    // find the day values through addCurve.
    m_dailyPoints->setPen(QPen(QColor(40, 40, 40), 1, Qt::NoPen));
    // The three lambdas return references to member vectors. The view therefore reads whatever
    // showDailyChart last stored, and nothing needs to be passed again after a new result.
    m_dailyChart->addCurve(
        m_dailyPoints, [this]() -> const std::vector<double> & { return m_dailyValues; },
        [this](int index) { return dailyText(index); },
        [this]() -> const std::vector<double> & { return m_dailyXs; });
    // The point index equals the index into m_result.daily, because showDailyChart pushes one x
    // and one value per day in that order.
    connect(m_dailyChart, &ExplorableChartView::pointSelected, this,
            [this](int, int index) { showDayAndMonth(index); });
    AddDateAxis(m_dailyChart, QStringLiteral("dd.MM.yy"));

    // The underwater curve over the close instants.
    m_underwaterChart =
        CreateChartView(charts, QStringLiteral("returnsUnderwater"), {465, 4, 457, 254},
                        tr("Под пиком, % (падение от максимума счёта)"));
    m_underwaterCurve = AddLineSeries(m_underwaterChart, QStringLiteral("returnsUnderwaterSeries"),
                                      QColor(200, 40, 40), 1);
    m_underwaterChart->addCurve(
        m_underwaterCurve,
        [this]() -> const std::vector<double> & { return m_result.underwater.values; },
        [this](int index) { return underwaterText(index); },
        [this]() -> const std::vector<double> & { return m_underwaterXs; });
    // A click on a trade's point lists the trades of its day.
    connect(m_underwaterChart, &ExplorableChartView::pointSelected, this, [this](int, int index) {
        // Turns the point's close time in ms into a day number by dividing by one day's
        // milliseconds. For example, 90,000,000 gives day 1. ReturnsDayIndex then finds that day
        // in daily, and showDayAndMonth ignores any out-of-range index it returns.
        if (index >= 0 && size_t(index) < m_result.underwaterMsecs.size())
            showDayAndMonth(ReturnsDayIndex(
                m_result, FloorDiv(m_result.underwaterMsecs[size_t(index)], 86400000)));
    });
    AddDateAxis(m_underwaterChart, QStringLiteral("dd.MM.yy"));

    // Hours of the open time and holding times, as bars of their net results.
    QStringList hours;
    // Category labels 0..23. The position of each label is the index the bar text receives.
    for (int h = 0; h < 24; ++h)
        hours.append(QString::number(h));
    m_hoursChart =
        CreateBarChart(charts, QStringLiteral("returnsHours"), QStringLiteral("returnsHourBars"),
                       {4, 262, 457, 254}, tr("Итог по часу открытия"), hours, &m_hourBars);
    m_hoursChart->setBarText([this](int hour) {
        // Any index outside 0..23 gives no text, which keeps m_result.hours from being read past
        // its end.
        if (hour < 0 || hour >= 24)
            return QString();
        return groupText(tr("%1 ч").arg(hour), m_result.hours[size_t(hour)]);
    });
    // Axis labels are rich text: "< 1 мин" would be taken for the start of a tag.
    QStringList buckets;
    for (const QString &name : HoldingBucketNames())
        buckets.append(name.toHtmlEscaped());
    m_holdingChart = CreateBarChart(charts, QStringLiteral("returnsHolding"),
                                    QStringLiteral("returnsHoldingBars"), {465, 262, 457, 254},
                                    tr("Итог по времени удержания"), buckets, &m_holdingBars);
    m_holdingChart->setBarText([this](int bucket) {
        // There are eight holding buckets, the same count that fillBars is given for
        // m_holdingBars.
        if (bucket < 0 || bucket >= 8)
            return QString();
        return groupText(HoldingBucketNames().at(bucket), m_result.holding[size_t(bucket)]);
    });
    // Many categories: smaller labels, written whole.
    for (ExplorableChartView *view : {m_hoursChart, m_holdingChart}) {
        // The first horizontal axis of a bar chart is its category axis.
        QAbstractAxis *categories = view->chart()->axes(Qt::Horizontal).value(0);
        QFont small = categories->labelsFont();
        small.setPixelSize(9);
        categories->setLabelsFont(small);
        // Without this, long labels would be shortened to fit their category width.
        categories->setTruncateLabels(false);
    }

    // The bottom line: the button and the three fields.
    createCalculateButton(QStringLiteral("returnsCalculate"), {8, 553, 75, 25});
    // The bottom fields form a chain. Each caption starts 14 px after the previous field's right
    // edge, and each field starts 6 px after its caption's right edge. The row therefore follows
    // the captions' real text widths.
    QLabel *balanceCaption = addCaption(this, tr("Начальный баланс"), 92, 557);
    m_initialBalance = new QLineEdit(QString::number(kDefaultStatisticsBalance), this);
    m_initialBalance->setObjectName(QStringLiteral("initialBalance"));
    m_initialBalance->setGeometry(balanceCaption->geometry().right() + 6, 555, 84, 21);
    // Wraps the balance edit. calculate reads both its text and the statement's balance from it.
    m_balanceField = StatementBalanceField(m_initialBalance);
    QLabel *dailyCaption =
        addCaption(this, DailyLimitCaption(), m_initialBalance->geometry().right() + 14, 557);
    m_dailyLimit = new QLineEdit(QString::number(kDefaultDailyLimitPercent), this);
    m_dailyLimit->setObjectName(QStringLiteral("dailyLimitPercent"));
    m_dailyLimit->setGeometry(dailyCaption->geometry().right() + 6, 555, 48, 21);
    QLabel *maxCaption =
        addCaption(this, MaxLimitCaption(), m_dailyLimit->geometry().right() + 14, 557);
    m_maxLimit = new QLineEdit(QString::number(kDefaultMaxLimitPercent), this);
    m_maxLimit->setObjectName(QStringLiteral("maxLimitPercent"));
    m_maxLimit->setGeometry(maxCaption->geometry().right() + 6, 555, 48, 21);

    // A bigger window: the pages take the room, the fields follow the bottom. On the first
    // page the monthly table takes a third of the extra height, the calendar and the lists
    // the rest; on the second the four charts share it.
    auto *layout = new AnchorLayout(this, kPageSize);
    // The page control stretches with the window. The loop below pins the button, the captions and
    // the fields to the bottom edge.
    layout->anchor(m_pages, AnchorLayout::Stretch);
    for (QWidget *w :
         {static_cast<QWidget *>(calculateButton()), static_cast<QWidget *>(balanceCaption),
          static_cast<QWidget *>(m_initialBalance), static_cast<QWidget *>(dailyCaption),
          static_cast<QWidget *>(m_dailyLimit), static_cast<QWidget *>(maxCaption),
          static_cast<QWidget *>(m_maxLimit)})
        layout->anchor(w, AnchorLayout::Bottom);
    // The pages scale against kReturnsPageSize, a page's size at the default window size, not
    // against the whole tab. The fractions chain: the calendar's top moves by 0.3 of the extra
    // height and it grows by 0.7, so it ends at the bottom. The day list grows by 0.35 from the
    // same top, so the limits list starts at 0.3 + 0.35 = 0.65 and the two lists stay stacked.
    auto *tablesLayout = new AnchorLayout(tables, kReturnsPageSize);
    tablesLayout->anchor(m_monthly, {0, 0, 1, 0.3});
    tablesLayout->anchor(m_moneyToggle, {0, 0.3, 0, 0});
    tablesLayout->anchor(m_totals, {0, 0.3, 1, 0});
    tablesLayout->anchor(m_previousMonth, {0, 0.3, 0, 0});
    tablesLayout->anchor(m_monthCaption, {0, 0.3, 0.5, 0});
    tablesLayout->anchor(m_nextMonth, {0.5, 0.3, 0, 0});
    tablesLayout->anchor(m_calendar, {0, 0.3, 0.5, 0.7});
    tablesLayout->anchor(m_dayTrades, {0.5, 0.3, 0.5, 0.35});
    tablesLayout->anchor(m_limits, {0.5, 0.65, 0.5, 0.35});
    auto *chartsLayout = new AnchorLayout(charts, kReturnsPageSize);
    // The four charts each take half of the extra width and height, forming a 2 × 2 grid.
    chartsLayout->anchor(m_dailyChart, {0, 0, 0.5, 0.5});
    chartsLayout->anchor(m_underwaterChart, {0.5, 0, 0.5, 0.5});
    chartsLayout->anchor(m_hoursChart, {0, 0.5, 0.5, 0.5});
    chartsLayout->anchor(m_holdingChart, {0.5, 0.5, 0.5, 0.5});

    // Fills every view from an empty result so the axes, the calendar and the lists start in their
    // empty state.
    show(ReturnsResult());
}

// The order list's decimal separator, used for every number this tab reads or formats.
QChar ReturnsTab::separator() const
{
    return orders()->decimalSeparator();
}

// Returns false and leaves the shown result untouched when select() gives nothing or the
// calculation reports an error. Only a successful calculation replaces what is shown.
bool ReturnsTab::calculate()
{
    const std::optional<TabSelection> selection = select();
    if (!selection)
        return false;
    ReturnsSettings settings;
    // Both the typed balance and the statement's balance are passed on to CalculateReturns.
    settings.account.initialBalance = m_balanceField.text();
    settings.account.startingBalance = m_balanceField.statementBalance();
    // Account operations are passed only when the selection has an account.
    if (selection->account)
        settings.account.operations = selection->account->operations;
    settings.account.decimalSeparator = separator();
    settings.dailyLimitPercent = m_dailyLimit->text();
    settings.maxLimitPercent = m_maxLimit->text();
    ReturnsResult result = CalculateReturns(orders()->table(), settings, selection->rows);
    // showError returns true when the result carries an error.
    if (showError(result.error))
        return false;
    show(std::move(result));
    return true;
}

void ReturnsTab::reset()
{
    // A new statement: its own starting balance, when it has one, goes into the balance field.
    m_balanceField.setStatementBalance(orders()->filteredStartingBalance(), separator());
    show(ReturnsResult());
}

// m_result is stored first because every later step reads it. m_underwaterLabels is rebuilt next,
// before the underwater chart can ask underwaterText for a point.
void ReturnsTab::show(ReturnsResult result)
{
    m_result = std::move(result);
    m_underwaterLabels = PointLabels(orders()->table(), m_result.underwater);
    showMonthlyTable();
    // An empty gain text leaves the totals line blank and, below, the limits list empty.
    m_totals->setText(m_result.gainPercentText.isEmpty()
                          ? QString()
                          : tr("Доходность %1%   без доходности (счёт пуст): %2   "
                               "дольше всего под пиком: %3 дн.")
                                .arg(m_result.gainPercentText, m_result.unmeasuredText,
                                     m_result.longestUnderwaterDaysText));
    m_limits->clear();
    if (!m_result.gainPercentText.isEmpty())
        m_limits->addItems(ReturnsLimitLines(m_result, separator()));
    m_dayTrades->clear();
    // The hint is shown only when there are days that can be clicked.
    if (!m_result.daily.empty())
        m_dayTrades->addItem(tr("Щёлкните день в календаре: здесь будут его сделки"));

    // With no days the calendar gets an empty grid. m_calendarDays is cleared, so the click
    // handler's row check rejects every cell, and both arrows are disabled.
    if (m_result.daily.empty()) {
        m_shownMonth = -1;
        m_calendarDays.clear();
        m_calendarModel->setGrid(ReturnsCalendarMonth(m_result, 1970, 0, separator()).grid);
        m_monthCaption->clear();
        m_previousMonth->setEnabled(false);
        m_nextMonth->setEnabled(false);
    } else {
        // The calendar opens at the last month with trades.
        const CivilDate last = CivilFromDays(m_result.daily.back().day);
        // Opens the calendar at the month of the last day. A day in month M of year Y gives index
        // Y × 12 + M - 1.
        showMonth(last.year * 12 + last.month - 1);
    }
    showDailyChart();
    showUnderwaterChart();
    // The hour and holding bars are refilled with the same helper. Each bar chart's vertical axis
    // is reset to its own range.
    fillBars(m_hourBars, m_hoursChart, m_result.hours.data(), 24);
    fillBars(m_holdingBars, m_holdingChart, m_result.holding.data(), 8);
}

void ReturnsTab::showMonthlyTable()
{
    ReturnsGrid grid = ReturnsMonthlyGrid(m_result, m_moneyToggle->isChecked());
    m_monthlyModel->setGrid(std::move(grid.grid), std::move(grid.shades));
    // Rebuilds the monthly grid and its shades for the current toggle state.
    m_monthly->scrollToBottom(); // the latest years first in sight
}

void ReturnsTab::showMonth(int monthIndex)
{
    // With no days there is no valid range for the clamp, so the calendar is left as show() set
    // it.
    if (m_result.daily.empty())
        return;
    const CivilDate first = CivilFromDays(m_result.daily.front().day);
    const CivilDate last = CivilFromDays(m_result.daily.back().day);
    // The allowed range runs from the month of daily.front() to the month of daily.back().
    const int firstMonth = first.year * 12 + first.month - 1;
    const int lastMonth = last.year * 12 + last.month - 1;
    m_shownMonth = std::clamp(monthIndex, firstMonth, lastMonth);
    // The inverse of the index: for month 12 of year Y the index is Y × 12 + 11, and /12 gives Y
    // while %12 + 1 gives 12.
    const int year = m_shownMonth / 12, month = m_shownMonth % 12 + 1;
    ReturnsCalendar calendar = ReturnsCalendarMonth(m_result, year, month, separator());
    // The day map of the new grid is kept so that a click on a cell can find its day.
    m_calendarDays = std::move(calendar.days);
    m_calendarModel->setGrid(std::move(calendar.grid), std::move(calendar.shades));
    m_monthCaption->setText(QStringLiteral("%1 %2").arg(monthName(month - 1)).arg(year));
    // Each arrow is disabled at its end of the range.
    m_previousMonth->setEnabled(m_shownMonth > firstMonth);
    m_nextMonth->setEnabled(m_shownMonth < lastMonth);
}

// Rejects -1 and any index past daily, which makes empty calendar cells and stale indexes do
// nothing.
void ReturnsTab::showDay(int index)
{
    if (index < 0 || size_t(index) >= m_result.daily.size())
        return;
    const ReturnsDay &day = m_result.daily[size_t(index)];
    const StatementTable &table = orders()->table();
    m_dayTrades->clear();
    // The first line summarises the day. The lines after it list the trades stored in dayTrades,
    // from firstTrade for `trades` entries.
    m_dayTrades->addItem(tr("%1: сделок %2, итог %3, доходность %4%")
                             .arg(day.date, day.tradesText, day.netText, day.gainText));
    for (size_t i = day.firstTrade; i < day.firstTrade + size_t(day.trades); ++i) {
        const int row = m_result.dayTrades[i];
        // A row index past the table's rows is skipped, not read.
        if (row >= table.rowCount())
            continue;
        m_dayTrades->addItem(
            QStringLiteral("%1   %2 %3   %4 %5 – %6   %7")
                .arg(table.cell(row, Column::Ticket), table.cell(row, Column::Type).trimmed(),
                     table.cell(row, Column::Symbol), table.cell(row, Column::OpenDate),
                     table.cell(row, Column::OpenTime), table.cell(row, Column::CloseTime),
                     table.cell(row, Column::Profit)));
    }
}

// Turns the calendar first and then fills the list. showMonth does not touch the list, so this
// order leaves the day's trades showing.
void ReturnsTab::showDayAndMonth(int index)
{
    if (index < 0 || size_t(index) >= m_result.daily.size())
        return;
    const CivilDate date = CivilFromDays(m_result.daily[size_t(index)].day);
    showMonth(date.year * 12 + date.month - 1);
    showDay(index);
}

void ReturnsTab::showDailyChart()
{
    // Each day adds four points to its colour's upper series: left at 0, left at net, right at
    // net, right at 0. The lower series gets four zero points. The area between the two traces a
    // rectangle.
    QList<QPointF> gainTop, gainBase, lossTop, lossBase;
    m_dailyXs.clear();
    m_dailyValues.clear();
    double low = 0, high = 0;
    for (const ReturnsDay &d : m_result.daily) {
        // A bar over the middle of its day.
        const double start = double(d.day) * kDayMsecs;
        // The bar covers 15%..85% of its day. For day 3 with net 50: start is 259,200,000, left is
        // 272,160,000, right is 332,640,000, and the point for the pointer sits at noon,
        // 302,400,000.
        const double left = start + 0.15 * kDayMsecs, right = start + 0.85 * kDayMsecs;
        // A net of exactly 0 goes to the gain area, where it draws as a bar of no height.
        QList<QPointF> &top = d.net >= 0 ? gainTop : lossTop;
        QList<QPointF> &base = d.net >= 0 ? gainBase : lossBase;
        top << QPointF(left, 0) << QPointF(left, d.net) << QPointF(right, d.net)
            << QPointF(right, 0);
        // The lower series repeats the x values so it has one point for each upper point.
        base << QPointF(left, 0) << QPointF(left, 0) << QPointF(right, 0) << QPointF(right, 0);
        m_dailyXs.push_back(start + kDayMsecs / 2);
        m_dailyValues.push_back(d.net);
        low = std::min(low, d.net);
        high = std::max(high, d.net);
    }
    m_gainBars->upperSeries()->replace(gainTop);
    m_gainBars->lowerSeries()->replace(gainBase);
    m_lossBars->upperSeries()->replace(lossTop);
    m_lossBars->lowerSeries()->replace(lossBase);
    SetSeriesPoints(m_dailyPoints, m_dailyXs, m_dailyValues);
    // With no days the axis spans one day around 0, so it still has a range.
    if (m_dailyXs.empty())
        setTimeRange(axisOf(m_dailyChart, Qt::Horizontal), 0, 0);
    else
        setTimeRange(axisOf(m_dailyChart, Qt::Horizontal), m_dailyXs.front(), m_dailyXs.back());
    // The value range always includes 0, so gain bars rise from the zero line and loss bars hang
    // below it.
    setNiceRange(axisOf(m_dailyChart, Qt::Vertical), low, high);
}

void ReturnsTab::showUnderwaterChart()
{
    // The close instants are copied into a vector of doubles, the type the x provider given to
    // addCurve returns.
    m_underwaterXs.assign(m_result.underwaterMsecs.begin(), m_result.underwaterMsecs.end());
    const std::vector<double> &values = m_result.underwater.values;
    SetSeriesPoints(m_underwaterCurve, m_underwaterXs, values);
    if (m_underwaterXs.empty())
        setTimeRange(axisOf(m_underwaterChart, Qt::Horizontal), 0, 0);
    else
        setTimeRange(axisOf(m_underwaterChart, Qt::Horizontal), m_underwaterXs.front(),
                     m_underwaterXs.back());
    // The curve's lowest value sets the bottom and 0 the top. With no values, or when the lowest
    // is 0, setNiceRange widens the range to -1..1.
    const double deepest = values.empty() ? 0.0 : *std::min_element(values.begin(), values.end());
    setNiceRange(axisOf(m_underwaterChart, Qt::Vertical), deepest, 0);
}

QString ReturnsTab::underwaterText(int index) const
{
    // Both the labels and the curve are checked, because they are two separate vectors that must
    // both hold the index.
    if (index < 0 || size_t(index) >= m_underwaterLabels.size() ||
        size_t(index) >= m_result.underwater.size())
        return QString();
    return TradePointText(orders()->table(), m_underwaterLabels.at(size_t(index)),
                          m_result.underwater.rows[size_t(index)],
                          m_result.underwater.values[size_t(index)], separator()) +
           QLatin1Char('%');
}

// The same summary text as the first line showDay writes for a day.
QString ReturnsTab::dailyText(int index) const
{
    if (index < 0 || size_t(index) >= m_result.daily.size())
        return QString();
    const ReturnsDay &d = m_result.daily[size_t(index)];
    return tr("%1: сделок %2, итог %3, доходность %4%")
        .arg(d.date, d.tradesText, d.netText, d.gainText);
}

// The pointer text of one hour or holding bucket: its name, trade count, net and winning share.
QString ReturnsTab::groupText(const QString &name, const ReturnsGroup &group) const
{
    return tr("%1: сделок %2, итог %3, выигрышных %4%")
        .arg(name, group.tradesText, group.netText, group.winPercentText);
}
