// Chart views, line series and bar charts as the tabs lay them out.
#include "charts/chartfactory.h"

#include "charts/axislabels.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QValueAxis>

namespace {

QChart *NewChart(const QString &title, int margin)
{
    auto *chart = new QChart;
    chart->setTitle(title);
    chart->legend()->hide();
    chart->setMargins(QMargins(margin, margin, margin, margin));
    chart->setBackgroundRoundness(0);
    chart->setLocale(ChartLocale());
    chart->setLocalizeNumbers(true);
    return chart;
}

} // namespace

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
    auto *series = new QLineSeries(view->chart());
    series->setObjectName(name);
    view->chart()->addSeries(series);
    QPen pen = series->pen();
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
    QChart *chart = NewChart(title, 2);
    auto *series = new QBarSeries;
    series->setObjectName(seriesName);
    *set = new QBarSet(seriesName);
    series->append(*set);
    series->setLabelsVisible(false);
    chart->addSeries(series);
    auto *days = new QBarCategoryAxis;
    days->append({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                  QStringLiteral("4"), QStringLiteral("5")});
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
