// Round UTC moments for date labels, and the category axis that shows them.
#include "charts/dateaxislabels.h"

#include <QCategoryAxis>
#include <QChart>
#include <QDateTime>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

namespace {

// Fixed step lengths in milliseconds; a day is 86,400,000.
constexpr qint64 kMinute = 60 * 1000;
constexpr qint64 kHour = 60 * kMinute;
constexpr qint64 kDay = 24 * kHour;
// Pixels of plot width per label.
constexpr double kPixelsPerLabel = 110;

// Every label moment is read in UTC, whatever the computer's time zone.
QDateTime utc(qint64 msecs)
{
    return QDateTime::fromMSecsSinceEpoch(msecs, Qt::UTC);
}

} // namespace

// The object is parented to the chart, so it lives as long as the chart does. The label axis
// copies the look of the value axis so it can stand in for that axis' labels and grid. It is
// renewed on each range change of `msecs` and each change of the plot area, and the first update
// fills it at once.
DateAxisLabels::DateAxisLabels(QChart *chart, QValueAxis *msecs, Qt::Alignment alignment)
    : QObject(chart), m_chart(chart), m_msecs(msecs)
{
    m_labels = new QCategoryAxis;
    // Each label sits on its own value rather than centred between category bounds.
    m_labels->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    m_labels->setLabelsBrush(msecs->labelsBrush());
    m_labels->setLabelsFont(msecs->labelsFont());
    m_labels->setLinePen(msecs->linePen());
    m_labels->setGridLinePen(msecs->gridLinePen());
    chart->addAxis(m_labels, alignment);
    connect(msecs, &QValueAxis::rangeChanged, this, &DateAxisLabels::update);
    connect(chart, &QChart::plotAreaChanged, this, &DateAxisLabels::update);
    update();
}

void DateAxisLabels::setShown(bool shown)
{
    // The labels and the grid swap between the two axes. update runs because the label count
    // depends on being shown: hiding gives a count of 0 and so empties the label axis.
    m_shown = shown;
    m_labels->setVisible(shown);
    m_msecs->setLabelsVisible(!shown);
    m_msecs->setGridLineVisible(!shown);
    update();
}

QList<QPair<QString, double>> DateAxisLabels::Labels(double min, double max, int count)
{
    QList<QPair<QString, double>> labels;
    // Returns nothing for an empty or reversed range, a non-finite end, or a request for no
    // labels.
    if (!(max > min) || !std::isfinite(min) || !std::isfinite(max) || count < 1)
        return labels;
    // For example, a week shown (604,800,000 ms) with 6 labels wants at least 100,800,000 ms per
    // label. The first fixed step not below that is 2 days, written as dd.MM.yy.
    const double wanted = (max - min) / count;
    // Steps below a month are fixed lengths; months and years follow the calendar.
    const qint64 fixed[] = {kMinute,      2 * kMinute, 5 * kMinute, 10 * kMinute, 15 * kMinute,
                            30 * kMinute, kHour,       2 * kHour,   3 * kHour,    6 * kHour,
                            12 * kHour,   kDay,        2 * kDay,    7 * kDay,     14 * kDay};
    for (const qint64 step : fixed) {
        if (double(step) < wanted)
            continue;
        const QString format =
            step < kDay ? QStringLiteral("dd.MM.yy hh:mm") : QStringLiteral("dd.MM.yy");
        // Weeks start on a Monday: 1970-01-05 was one.
        const qint64 origin = step >= 7 * kDay ? 4 * kDay : 0;
        // This is the first multiple of the step at or after min, counted from the origin. With a
        // step of 1 hour and min at 10:20, t is 11:00.
        qint64 t = qint64(std::ceil((min - double(origin)) / double(step))) * step + origin;
        for (; double(t) <= max; t += step)
            labels.append({utc(t).toString(format), double(t)});
        return labels;
    }
    // Month steps are compared using a mean month of 30.44 days. For example, 10 years with 5
    // labels wants about 730.5 days per label, and 24 months (730.56 days) is the first step to
    // reach it, written as yyyy. Past the end of the table the largest step is used.
    const int months[] = {1, 2, 3, 6, 12, 24, 60, 120, 240, 600, 1200};
    int stepMonths = months[std::size(months) - 1];
    for (const int m : months)
        if (double(m) * 30.44 * double(kDay) >= wanted) {
            stepMonths = m;
            break;
        }
    const QString format = stepMonths < 12 ? QStringLiteral("MM.yyyy") : QStringLiteral("yyyy");
    const QDate first = utc(qint64(min)).date();
    // Months are counted from year 0 as year * 12 + month - 1 and rounded up to a multiple of the
    // step, so 3-month labels fall on January, April, July and October. For example, March 2023 is
    // 24278, which rounds up to 24279, April.
    int index = first.year() * 12 + first.month() - 1;
    index = (index + stepMonths - 1) / stepMonths * stepMonths; // the first round month at or after
    for (;; index += stepMonths) {
        const QDateTime at(QDate(index / 12, index % 12 + 1, 1), QTime(0, 0), Qt::UTC);
        const double t = double(at.toMSecsSinceEpoch());
        // A step of one month can start on the first of min's own month, which lies before min;
        // that label is skipped.
        if (t < min)
            continue;
        if (t > max)
            break;
        labels.append({at.toString(format), t});
    }
    return labels;
}

void DateAxisLabels::update()
{
    const double min = m_msecs->min(), max = m_msecs->max();
    const double width = m_chart->plotArea().width();
    // One label per 110 pixels of plot width, never fewer than 2: an 880-pixel plot gets 8. Before
    // layout the width is 0, which gives 6. Hidden labels give a count of 0.
    const int count = m_shown ? std::max(2, int(width > 0 ? width / kPixelsPerLabel : 6)) : 0;
    // New labels may change the plot's width a little, which asks again: the same labels then.
    if (min == m_min && max == m_max && count == m_count)
        return;
    m_min = min;
    m_max = max;
    m_count = count;
    // Old categories are removed by their labels before the new ones go in, so the axis never
    // holds both.
    for (const QString &label : m_labels->categoriesLabels())
        m_labels->remove(label);
    m_labels->setRange(min, max);
    // Below the first label, which may sit on the left edge itself.
    m_labels->setStartValue(min - 1);
    for (const auto &[text, at] : Labels(min, max, count))
        m_labels->append(text, at);
}
