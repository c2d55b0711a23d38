// Chart views, line series and bar charts as the tabs lay them out.
#pragma once

#include "charts/explorablechartview.h"

#include <QColor>
#include <QLineSeries>
#include <QRect>
#include <QString>
#include <QStringList>

class QBarSet;
class QDateTimeAxis;

/// Where a tab lays out one of its charts: object names, geometry and title (UTF-8, rich text).
struct ChartLayout {
    const char *name, *series;
    QRect geometry;
    const char *title;
};

/// A chart view at `geometry` with `title` (rich text), legend hidden, value axes at left and
/// bottom labelled by LabelAxisPlainly (the bottom one counts trades: whole numbers).
ExplorableChartView *CreateChartView(QWidget *parent, const QString &name, const QRect &geometry,
                                     const QString &title);

/// A line series of `width` pixels without point markers, attached to the chart's axes.
QLineSeries *AddLineSeries(QChartView *view, const QString &name, const QColor &colour = QColor(),
                           int width = 2);

/// A bar chart view of one bar set over the five weekdays 1..5, its value axis at the left
/// (whole-number ticks for `counts`).
ExplorableChartView *CreateBarChart(QWidget *parent, const QString &name, const QString &seriesName,
                                    const QRect &geometry, const QString &title, QBarSet **set,
                                    bool counts = false);

/// The same over the given categories, one bar each.
ExplorableChartView *CreateBarChart(QWidget *parent, const QString &name, const QString &seriesName,
                                    const QRect &geometry, const QString &title,
                                    const QStringList &categories, QBarSet **set,
                                    bool counts = false);

/// Labels the horizontal value axis of a chart made by CreateChartView, whose values are
/// milliseconds since 1970-01-01 00:00 UTC, with dates in `format`: the value axis (which the
/// view zooms and pans) is hidden and a date-time axis below it follows its range. The labels
/// show UTC, whatever the computer's time zone.
QDateTimeAxis *AddDateAxis(QChartView *view, const QString &format);
