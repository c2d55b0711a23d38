// Chart views, line series and bar charts as the tabs lay them out.
#include "charts/chartfactory.h"

#include "charts/axislabels.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QDateTime>
#include <QDateTimeAxis>
#include <QValueAxis>

namespace {

// Shared base of the line and bar charts: a titled chart with no legend, square corners, `margin`
// pixels on every side, and numbers written in ChartLocale so tick labels group thousands. The
// returned chart has no parent until a view takes it.
QChart *NewChart(const QString &title, int margin)
{
    auto *chart = new QChart;
    chart->setTitle(title);
    chart->legend()->hide();
    chart->setMargins(QMargins(margin, margin, margin, margin));
    chart->setBackgroundRoundness(0);
    // Labels follow the chart's locale only while localizeNumbers is on, so both lines are needed
    // for grouped digits.
    chart->setLocale(ChartLocale());
    chart->setLocalizeNumbers(true);
    return chart;
}

} // namespace

// Both axes are added before the view is made, because the view's constructor connects only to the
// value axes it finds in the chart then. The x axis keeps whole-number steps and the y axis takes
// any decimals.
ExplorableChartView *CreateChartView(QWidget *parent, const QString &name, const QRect &geometry,
                                     const QString &title)
{
    QChart *chart = NewChart(title, 4);
    auto *x = new QValueAxis;
    auto *y = new QValueAxis;
    LabelAxisPlainly(x, true);
    LabelAxisPlainly(y, false);
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    auto *view = new ExplorableChartView(chart, parent);
    view->setObjectName(name);
    view->setGeometry(geometry);
    view->setRenderHint(QPainter::Antialiasing);
    return view;
}

QLineSeries *AddLineSeries(QChartView *view, const QString &name, const QColor &colour, int width)
{
    // The series is added to the chart before it is attached to axes, since attaching needs the
    // series and the axis both in the chart.
    auto *series = new QLineSeries(view->chart());
    series->setObjectName(name);
    view->chart()->addSeries(series);
    QPen pen = series->pen();
    // An invalid colour, the default, keeps the pen colour the chart's theme gave the series on
    // addSeries.
    if (colour.isValid())
        pen.setColor(colour);
    pen.setWidth(width);
    series->setPen(pen);
    series->setPointsVisible(false);
    // The first axis of each side carries the series; a date label axis beside it only labels.
    for (const Qt::Orientation o : {Qt::Horizontal, Qt::Vertical})
        if (const QList<QAbstractAxis *> axes = view->chart()->axes(o); !axes.isEmpty())
            series->attachAxis(axes.first());
    return series;
}

ExplorableChartView *CreateBarChart(QWidget *parent, const QString &name, const QString &seriesName,
                                    const QRect &geometry, const QString &title, QBarSet **set,
                                    bool counts)
{
    // Names the five categories "1" to "5" and hands over to the overload that takes categories.
    return CreateBarChart(parent, name, seriesName, geometry, title,
                          {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                           QStringLiteral("4"), QStringLiteral("5")},
                          set, counts);
}

ExplorableChartView *CreateBarChart(QWidget *parent, const QString &name, const QString &seriesName,
                                    const QRect &geometry, const QString &title,
                                    const QStringList &categories, QBarSet **set, bool counts)
{
    // Makes one bar set named after the series and hands it back through `set` for the caller to
    // fill. `set` must not be null, because it is written before anything reads it. Bar labels are
    // off, the categories go below, and a plainly labelled value axis goes at the left, with
    // whole-number steps when `counts` is set.
    QChart *chart = NewChart(title, 2);
    auto *series = new QBarSeries;
    series->setObjectName(seriesName);
    *set = new QBarSet(seriesName);
    series->append(*set);
    series->setLabelsVisible(false);
    chart->addSeries(series);
    auto *days = new QBarCategoryAxis;
    days->append(categories);
    chart->addAxis(days, Qt::AlignBottom);
    series->attachAxis(days);
    auto *values = new QValueAxis;
    LabelAxisPlainly(values, counts);
    chart->addAxis(values, Qt::AlignLeft);
    series->attachAxis(values);
    auto *view = new ExplorableChartView(chart, parent);
    view->setObjectName(name);
    view->setGeometry(geometry);
    view->setRenderHint(QPainter::Antialiasing);
    return view;
}

QDateTimeAxis *AddDateAxis(QChartView *view, const QString &format)
{
    QChart *chart = view->chart();
    // value(0) gives null on a chart without a horizontal axis. The date axis is then still added
    // but follows nothing.
    auto *times = qobject_cast<QValueAxis *>(chart->axes(Qt::Horizontal).value(0));
    auto *dates = new QDateTimeAxis;
    dates->setFormat(format);
    dates->setTickCount(5);
    chart->addAxis(dates, Qt::AlignBottom);
    if (!times)
        return dates;
    // The hidden value axis still carries the series and takes the zoom and pan; the date axis
    // only mirrors its range.
    times->setVisible(false);
    // The date-time axis labels its values in the computer's time zone: give it the local time
    // that reads like the UTC time of the value.
    const auto follow = [times, dates] {
        // A value of 0 ms is 1970-01-01 00:00 UTC. Rebuilding that date and time as local time
        // makes the axis print 00:00 even on a computer at UTC+3, where the raw moment would read
        // 03:00.
        auto shown = [](double msecs) {
            const QDateTime utc = QDateTime::fromMSecsSinceEpoch(qint64(msecs), Qt::UTC);
            return QDateTime(utc.date(), utc.time(), Qt::LocalTime);
        };
        dates->setRange(shown(times->min()), shown(times->max()));
    };
    // The connection comes first so every later range change is copied. The call then gives the
    // date axis the current range at once. The connection ends with the date axis, its receiver.
    QObject::connect(times, &QValueAxis::rangeChanged, dates, follow);
    follow();
    return dates;
}
