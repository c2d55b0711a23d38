// The "На графике" page: one trade drawn over the price history of its symbol.
#pragma once

#include "quotes/quotechart.h"
#include "statement/tradereadout.h"

#include <QWidget>

#include <functional>

class DateAxisLabels;
class ExplorableChartView;
class QCandlestickSeries;
class QComboBox;
class QLineEdit;
class QLineSeries;
class QPushButton;
class QScatterSeries;
class QValueAxis;
class ReadoutBar;

class QuoteChartPage : public QWidget {
    Q_OBJECT
public:
    /// Prices of the drawn trade are read with `decimalSeparator` (the order list's).
    explicit QuoteChartPage(QChar decimalSeparator, QWidget *parent = nullptr);

    /// The trade "Показать" draws: shown in sb3 as a copy of its row.
    void setSelectedTrade(const SelectedTrade &trade);
    const SelectedTrade &selectedTrade() const { return m_trade; }
    /// A new statement: no trade selected, the chart empty.
    void clearTrade();
    /// The hint the empty chart shows.
    void setEmptyText(const QString &text);

    /// The terminal's history folder for this run (not written to the settings file).
    void setHistoryFolder(const QString &folder);
    QString historyFolder() const;
    /// The text of "Смещение GTM" (Edit6), which the MAE/MFE tab reads too.
    QString gmtShiftText() const;

    /// The settings file "Указать" writes to (tests use their own); read into the folder field.
    void setSettingsPath(const QString &path);
    /// Replace the folder dialog (argument: the folder it starts at) and the save dialog (tests);
    /// each returns the chosen path or an empty text.
    void setFolderChooser(std::function<QString(const QString &start)> chooser)
    {
        m_chooseFolder = std::move(chooser);
    }
    void setSaveChooser(std::function<QString()> chooser) { m_chooseSaveFile = std::move(chooser); }

    /// What the chart shows now (empty before the first drawing).
    const QuoteChart &shown() const { return m_shown; }
    ExplorableChartView *chartView() const { return m_chart3; }
    /// The stop-loss and take-profit levels and the line from the open to the close.
    QLineSeries *stopLossLevel() const { return m_stopLevel; }
    QLineSeries *takeProfitLevel() const { return m_takeLevel; }
    QLineSeries *tradeLine() const { return m_tradeLine; }

    /// The name "Сохранить" writes: the chosen name when it ends in ".png" or ".bmp" (in any
    /// case), else its extension (from the last "." of the file name) replaced by ".bmp", or
    /// ".bmp" appended when it has none.
    static QString picturePath(const QString &chosen);
    /// The text under the pointer at `msecs` on the time axis: the candle there, its time and
    /// prices; empty where there is none.
    QString candleText(double msecs) const;

    /// "Показать" (Button10): draws the selected trade, or shows one message and keeps the chart.
    void showTrade();
    /// The message "Показать" gives while "Путь к котировкам" is empty.
    static QString EmptyFolderMessage();
    /// "Указать" (Button9): chooses the folder and writes it to the settings file at once.
    void chooseFolder();
    /// "Сохранить" (Button11): saves the chart as it is on the screen as a BMP or PNG file, and
    /// says where (message()).
    void saveChart();

Q_SIGNALS:
    /// A short note for the status line ("Сохранено: …").
    void message(const QString &text);

private:
    void render(QuoteChart chart);
    /// The level lines, the trade's line, the legend and the title of the trade shown.
    void renderTrade();
    void fitAxes();

    QChar m_decimalSeparator;
    QString m_settingsPath;
    SelectedTrade m_trade;
    QuoteChart m_shown;
    OpenShape m_openShape = OpenShape::Up;
    std::function<QString(const QString &)> m_chooseFolder;
    std::function<QString()> m_chooseSaveFile;

    SelectedTrade m_drawnTrade; // the trade the chart shows
    ExplorableChartView *m_chart3;
    QCandlestickSeries *m_price;  // Series15
    QScatterSeries *m_openMarks;  // Series17
    QScatterSeries *m_closeMarks; // Series20
    QScatterSeries *m_stopLoss;   // Series18
    QScatterSeries *m_takeProfit; // Series19
    QLineSeries *m_stopLevel;
    QLineSeries *m_takeLevel;
    QLineSeries *m_tradeLine;
    QValueAxis *m_timeAxis;       // carries the series; its labels are drawn by m_dateLabels
    DateAxisLabels *m_dateLabels; // UTC date-time labels
    QValueAxis *m_priceAxis;
    QLineEdit *m_historyFolder; // Edit4
    QComboBox *m_timeframe;     // cb1
    QLineEdit *m_barLimit;      // Edit5
    QLineEdit *m_gmtShift;      // Edit6
    ReadoutBar *m_readout;      // sb3
};
