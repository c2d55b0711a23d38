// UTC date labels for a value axis that counts milliseconds since 1970 (a date-time x axis).
#pragma once

#include <QList>
#include <QObject>
#include <QPair>
#include <QString>

class QCategoryAxis;
class QChart;
class QValueAxis;

/// Qt's date-time axis writes the computer's local time; the charts keep their times in UTC. So
/// the series stay on a value axis in milliseconds, and a category axis beside it carries date
/// labels on round UTC moments (minutes, hours, days, months or years), renewed whenever the range
/// or the width of the plot changes.
class DateAxisLabels : public QObject {
    Q_OBJECT
public:
    /// Adds the label axis to `chart` at `alignment`, following `msecs`.
    DateAxisLabels(QChart *chart, QValueAxis *msecs, Qt::Alignment alignment = Qt::AlignBottom);

    QCategoryAxis *axis() const { return m_labels; }
    /// Shown: the label axis stands in for the value axis' own labels and grid; hidden: the
    /// value axis shows its numbers again.
    void setShown(bool shown);
    bool isShown() const { return m_shown; }

    /// About `count` labels on round UTC moments within [min, max] (milliseconds): their texts
    /// and places. The format follows the step: "dd.MM.yy hh:mm" below a day, "dd.MM.yy" for
    /// days, "MM.yyyy" for months, "yyyy" for years.
    static QList<QPair<QString, double>> Labels(double min, double max, int count);

private:
    void update();

    QChart *m_chart;
    QValueAxis *m_msecs;
    QCategoryAxis *m_labels;
    bool m_shown = true;
    double m_min = 0, m_max = 0; // the range and count the labels were made for
    int m_count = -1;
};
