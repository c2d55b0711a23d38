// Chart views, line series and bar charts as the tabs lay them out.
#pragma once

#include "charts/explorablechartview.h"

#include <QColor>
#include <QLineSeries>
#include <QRect>
#include <QString>

class QBarSet;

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
