// Weekday tab layout and rendering of a WeekdaysResult.
#include "tabs/weekdaytab.h"

#include "anchorlayout.h"
#include "charts/axislabels.h"
#include "charts/chartfactory.h"
#include "gridview.h"
#include "orderlistmodel.h"
#include "pagesize.h"
#include "resultgridmodel.h"
#include "statement/formatmoney.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QValueAxis>

namespace {

// Column widths of the pair-by-weekday grid in pixels, left to right. The same list is passed when
// the grid is created and again when its model is set.
const QList<int> kGridWidths = {70, 78, 64, 64, 64, 64};

} // namespace

WeekdayTab::WeekdayTab(OrderListModel *orders, QWidget *parent) : AnalysisTab(orders, parent)
{
    // The object names set here and on the children below (Chart5..Chart8, Label120, st3, Button3)
    // are the names the tab's widgets are known by elsewhere.
    setObjectName(QStringLiteral("TabSheet4"));
    const ChartLayout layouts[] = {
        {"Chart5",
         "BarSeries2",
         {-5, 7, 246, 266},
         QT_TRANSLATE_NOOP("WeekdayTab", "Количество приб. операци<br> 1-пон 5-пятн")},
        {"Chart6",
         "BarSeries3",
         {3, 271, 238, 266},
         QT_TRANSLATE_NOOP("WeekdayTab", "Количество убыт. операци<br> 1-пон 5-пятн")},
        {"Chart7",
         "BarSeries4",
         {240, 7, 250, 266},
         QT_TRANSLATE_NOOP("WeekdayTab", "Суммарный профит<br> 1-пон 5-пятн")},
        {"Chart8",
         "BarSeries5",
         {240, 271, 249, 266},
         QT_TRANSLATE_NOOP("WeekdayTab", "Суммарный убыток <br>1-пон 5-пятн")},
    };
    // Builds Chart5..Chart8 in the order of `layouts`, so m_dayCharts and m_dayBars share indices
    // with `values` in calculate(). Index 0 and 1 are the win and loss counts, 2 and 3 the money
    // sums.
    for (int c = 0; c < 4; ++c) {
        const ChartLayout &l = layouts[c];
        // The first two charts show counts, drawn as whole numbers. The last two show sums, drawn
        // as money with the orders' decimal separator.
        const bool counts = c < 2;
        QBarSet *set = nullptr;
        ExplorableChartView *view =
            CreateBarChart(this, QString::fromLatin1(l.name), QString::fromLatin1(l.series),
                           l.geometry, tr(l.title), &set, counts);
        // Under the pointer: the weekday's name and the bar's value.
        view->setBarText([this, set, counts](int day) {
            // The pointer can report a bar index the set doesn't hold, for example after reset()
            // has emptied every set. Then no text is shown.
            if (day < 0 || day >= set->count())
                return QString();
            // qint64 drops the fraction the bar value carries as a double, so a count of 3 reads
            // "3" rather than "3.0".
            const QString value =
                counts ? QString::number(qint64(set->at(day)))
                       : FormatMoney(set->at(day), this->orders()->decimalSeparator());
            // Bar indices run one behind the header's entries: bar 0 takes header entry 1, bar 4
            // takes entry 5.
            return WeekdaysGridHeader().value(day + 1) + QStringLiteral(": ") + value;
        });
        // Charts and bar sets are appended in step, so m_dayCharts[c] shows m_dayBars[c].
        m_dayCharts.append(view);
        m_dayBars.append(set);
    }

    auto *caption = new QLabel(tr("Сумма результатов операций  по дням"), this);
    caption->setObjectName(QStringLiteral("Label120"));
    caption->move(568, 8);
    caption->adjustSize(); // the tab's layout keeps the size a widget has

    // The grid starts with only its header row, the same state reset() returns it to.
    m_pairDayGridModel = new ResultGridModel(this);
    m_pairDayGridModel->setHeader(WeekdaysGridHeader());
    m_pairDayGrid = CreateResultGrid(this, QStringLiteral("st3"), {496, 24, 417, 505}, kGridWidths);
    SetGridModel(m_pairDayGrid, m_pairDayGridModel, kGridWidths);

    // Button3 starts a calculation through the AnalysisTab base; the tab's own work for it is
    // calculate() below.
    createCalculateButton(QStringLiteral("Button3"), {16, 544, 75, 25}, tr("Расчитать"));

    // The four charts share the left half of the extra room, the grid the right half.
    auto *layout = new AnchorLayout(this, kPageSize);
    // The shares match the geometries in `layouts`. Chart7 and Chart8, the right column, differ
    // from the others in the first share. Chart6 and Chart8, the lower row, differ in the second.
    // Two columns of 0.25 fill the left half.
    const AnchorLayout::Growth chartGrowth[4] = {
        {0, 0, 0.25, 0.5}, {0, 0.5, 0.25, 0.5}, {0.25, 0, 0.25, 0.5}, {0.25, 0.5, 0.25, 0.5}};
    for (int c = 0; c < 4; ++c)
        layout->anchor(m_dayCharts[c], chartGrowth[c]);
    // The caption moves with the grid's left edge at half the extra width and keeps its size.
    layout->anchor(caption, {0.5, 0, 0, 0});
    layout->anchor(m_pairDayGrid, {0.5, 0, 0.5, 1});
    layout->anchor(calculateButton(), AnchorLayout::Bottom);
}

void WeekdayTab::reset()
{
    // Clears the stored result, leaves the grid with just its header row and removes every bar.
    // The axes keep whatever range the last calculation gave them.
    m_result = WeekdaysResult();
    m_pairDayGridModel->setGrid({WeekdaysGridHeader()});
    for (QBarSet *set : std::as_const(m_dayBars))
        set->remove(0, set->count());
}

bool WeekdayTab::calculate()
{
    // Without a selection nothing is recalculated, and the previous result and charts stay as they
    // were.
    const std::optional<TabSelection> selection = select();
    if (!selection)
        return false;
    WeekdaysResult result =
        CalculateWeekdayResults(orders()->table(), orders()->decimalSeparator(), selection->rows);
    // On an error m_result and the charts keep the last good calculation. Only a result without
    // error replaces them.
    if (showError(result.error))
        return false;
    m_result = std::move(result);
    m_pairDayGridModel->setGrid(m_result.grid, m_result.shades);
    // The counts are widened to double so all four charts can be fed by one loop. winSum and
    // lossSum are used as they are.
    const std::array<double, 5> values[4] = {
        {double(m_result.winCount[0]), double(m_result.winCount[1]), double(m_result.winCount[2]),
         double(m_result.winCount[3]), double(m_result.winCount[4])},
        {double(m_result.lossCount[0]), double(m_result.lossCount[1]),
         double(m_result.lossCount[2]), double(m_result.lossCount[3]),
         double(m_result.lossCount[4])},
        m_result.winSum,
        m_result.lossSum};
    for (int c = 0; c < 4; ++c) {
        QBarSet *set = m_dayBars[c];
        // Old bars are removed first; otherwise each calculation would add five more bars to the
        // set.
        set->remove(0, set->count());
        // Both bounds start at 0, so the axis always includes zero. Loss sums of -50, -20, 0, -10,
        // -5 give low -50 and high 0.
        double low = 0, high = 0;
        for (const double v : values[c]) {
            set->append(v);
            low = std::min(low, v);
            high = std::max(high, v);
        }
        auto *axis =
            qobject_cast<QValueAxis *>(m_dayCharts[c]->chart()->axes(Qt::Vertical).constFirst());
        // When every value is zero, low and high are both 0, and the range is widened to 0..1 so
        // the axis still has an extent.
        SetAxisRange(axis, low, high > low ? high : low + 1);
        // Rounds the range out to tidy tick values, so the axis can end a little beyond the
        // tallest bar.
        axis->applyNiceNumbers();
    }
    return true;
}
