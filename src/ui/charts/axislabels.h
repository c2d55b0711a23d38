// Value axes labelled as plain numbers, their ranges and the fit of a chart's axes to its points.
#pragma once

#include <QLocale>

class QChartView;
class QValueAxis;

/// The locale of the axis labels: the system's, with thousands grouping.
QLocale ChartLocale();

/// Keeps the axis' labels plain numbers with thousands grouping ("1,500,000", never "1.5e+06"):
/// after every range change the ticks fall on round values and get just the decimals they need.
/// `wholeNumbers` keeps the tick step at 1 or more (trade numbers, counts).
void LabelAxisPlainly(QValueAxis *axis, bool wholeNumbers);

/// Sets the axis' range; the tick step of a plainly labelled axis is first made right for the
/// larger of the old and the new span, so the chart never lays out thousands of ticks between.
void SetAxisRange(QValueAxis *axis, double min, double max);

/// Fits both axes of the chart to the points of all its series: x from the first to the last
/// point, y with a little room above and below.
void FitAxes(QChartView *view);
