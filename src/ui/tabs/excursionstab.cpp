// MAE/MFE tab layout and rendering of an ExcursionsResult.
#include "tabs/excursionstab.h"

#include "anchorlayout.h"
#include "charts/chartfactory.h"
#include "charts/explorablechartview.h"
#include "gridview.h"
#include "messages.h"
#include "orderlistmodel.h"
#include "pagesize.h"
#include "readoutbar.h"
#include "resultgridmodel.h"
#include "statement/formatmoney.h"
#include "statement/tradereadout.h"
#include "tabs/quotechartpage.h"

#include <QChart>
#include <QLabel>
#include <QPushButton>
#include <QScatterSeries>
#include <QTableView>
#include <QValueAxis>

#include <algorithm>
#include <numeric>

namespace {

// The eight column widths go both to CreateResultGrid and to SetGridModel.
const QList<int> kGridWidths = {80, 55, 80, 80, 80, 80, 95, 85};
const QColor kWinners(0, 160, 0);
const QColor kLosers(220, 30, 30);

QScatterSeries *addScatter(ExplorableChartView *view, const QString &name, const QString &title,
                           const QColor &colour)
{
    auto *series = new QScatterSeries(view->chart());
    series->setObjectName(name);
    series->setName(title);
    series->setColor(colour);
    series->setBorderColor(colour);
    series->setMarkerSize(7);
    view->chart()->addSeries(series);
    // The series joins the first axis of each orientation the chart has, so its points share those
    // axes' scale; an orientation without an axis leaves it unattached there.
    for (const Qt::Orientation o : {Qt::Horizontal, Qt::Vertical})
        if (const QList<QAbstractAxis *> axes = view->chart()->axes(o); !axes.isEmpty())
            series->attachAxis(axes.first());
    return series;
}

} // namespace

ExcursionsTab::ExcursionsTab(OrderListModel *orders, QuoteChartPage *chartPage, QWidget *parent)
    : AnalysisTab(orders, parent), m_chartPage(chartPage)
{
    setObjectName(QStringLiteral("excursionsTab"));
    // Index c is 0 for MAE and 1 for MFE throughout: it picks the chart here and the row of
    // m_charts, m_series and m_curves.
    const char *const names[2] = {"maeChart", "mfeChart"};
    const QString titles[2] = {tr("MAE (против позиции) и результат, пункты"),
                               tr("MFE (в пользу позиции) и результат, пункты")};
    const QString xTitles[2] = {tr("MAE, п."), tr("MFE, п.")};
    for (int c = 0; c < 2; ++c) {
        // The two charts sit side by side, 470 pixels wide each.
        ExplorableChartView *view =
            CreateChartView(this, QString::fromLatin1(names[c]), {c * 470, 0, 470, 330}, titles[c]);
        view->chart()->legend()->show();
        view->chart()->legend()->setAlignment(Qt::AlignBottom);
        if (const QList<QAbstractAxis *> x = view->chart()->axes(Qt::Horizontal); !x.isEmpty())
            x.first()->setTitleText(xTitles[c]);
        if (const QList<QAbstractAxis *> y = view->chart()->axes(Qt::Vertical); !y.isEmpty())
            y.first()->setTitleText(tr("Результат, п."));
        for (int g = 0; g < 2; ++g) {
            // Group 0 holds the winners in green and group 1 the losers in red; names come out as
            // e.g. "maeChartWinners".
            QScatterSeries *series = addScatter(
                view,
                QStringLiteral("%1%2").arg(QString::fromLatin1(names[c]),
                                           g == 0 ? QStringLiteral("Winners")
                                                  : QStringLiteral("Losers")),
                g == 0 ? tr("прибыльные") : tr("убыточные"), g == 0 ? kWinners : kLosers);
            m_series[c][g] = series;
            // The view gets accessors, not copies: each lambda reads m_curves[c][g] when called,
            // so fillCurves can refill the vectors and showCurves makes the view take the new
            // points.
            view->addCurve(
                series, [this, c, g]() -> const std::vector<double> & { return m_curves[c][g].y; },
                [this, c, g](int index) { return pointText(c, g, index); },
                [this, c, g]() -> const std::vector<double> & { return m_curves[c][g].x; });
        }
        // The curve index the view reports follows the addCurve order above, so it equals the
        // group: 0 winners, 1 losers.
        connect(view, &ExplorableChartView::pointSelected, this,
                [this, c](int curve, int index) { showTradeOfPoint(c, curve, index); });
        connect(view, &ExplorableChartView::pointActivated, this,
                [this, c](int curve, int index) { drawTradeOfPoint(c, curve, index); });
        m_charts[c] = view;
    }

    m_gridModel = new ResultGridModel(this);
    // Until a calculation the grid holds only its header.
    m_gridModel->setHeader(ExcursionsGridHeader());
    m_grid =
        CreateResultGrid(this, QStringLiteral("excursionsGrid"), {8, 336, 700, 212}, kGridWidths);
    SetGridModel(m_grid, m_gridModel, kGridWidths);

    createCalculateButton(QStringLiteral("excursionsCalculate"), {720, 340, 113, 25}, tr("Расчет"));
    m_note = new QLabel(this);
    m_note->setObjectName(QStringLiteral("excursionsNote"));
    m_note->setGeometry(720, 372, 212, 176);
    m_note->setWordWrap(true);
    m_note->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // With m_result still empty the note has only its fixed text.
    m_note->setText(noteText());

    m_readout = new ReadoutBar(this);
    m_readout->setObjectName(QStringLiteral("excursionsReadout"));
    m_readout->setGeometry(0, 554, 936, 19);

    auto *layout = new AnchorLayout(this, kPageSize);
    layout->anchor(m_charts[0], {0, 0, 0.5, 1});
    layout->anchor(m_charts[1], {0.5, 0, 0.5, 1});
    layout->anchor(m_grid, {0, 1, 1, 0});
    layout->anchor(calculateButton(), {1, 1, 0, 0});
    layout->anchor(m_note, {1, 1, 0, 0});
    layout->anchor(m_readout, AnchorLayout::BottomStretchWidth);
}

bool ExcursionsTab::calculate()
{
    // select() has already shown any message; returning keeps the tab as it was.
    const std::optional<TabSelection> selection = select();
    if (!selection)
        return false;
    // The folder is checked after select(), so a bad filter still reports through its message
    // first.
    if (m_chartPage->historyFolder().trimmed().isEmpty()) {
        // Not a fault of the statement: the tab says what to do instead of a message box, so
        // pressing every "Расчет" at once (a new window, --calculate) stays quiet.
        m_note->setText(QuoteChartPage::EmptyFolderMessage() + QLatin1Char('\n') + noteText());
        return false;
    }
    ExcursionsSettings settings;
    settings.historyFolder = m_chartPage->historyFolder();
    settings.gmtShift = m_chartPage->gmtShiftText();
    settings.decimalSeparator = orders()->decimalSeparator();
    ExcursionsResult result = CalculateExcursions(orders()->table(), settings, selection->rows);
    if (showError(result.error))
        return false;
    // The result replaces the old one only once it has no error, so a failed press leaves the
    // points, grid and tickets of the last good one.
    m_result = std::move(result);
    // Each measured trade contributes its row with its result as value; PointLabels turns these
    // into tickets indexed like m_result.trades, which the point handlers look up by trade
    // position.
    TradeCurve tickets;
    for (const ExcursionTrade &t : m_result.trades)
        tickets.append(double(t.result), t.row);
    m_tickets = PointLabels(orders()->table(), tickets);
    m_gridModel->setGrid(m_result.grid);
    m_note->setText(noteText());
    // The readout's trade may no longer be among the points, so it is emptied.
    m_readout->clear();
    fillCurves();
    return true;
}

void ExcursionsTab::reset()
{
    // Empties the result, the tickets and the grid down to its header; fillCurves then leaves
    // every curve without points.
    m_result = ExcursionsResult();
    m_tickets = PointLabels();
    m_gridModel->setGrid({ExcursionsGridHeader()});
    m_note->setText(noteText());
    m_readout->clear();
    fillCurves();
}

void ExcursionsTab::fillCurves()
{
    for (int c = 0; c < 2; ++c) {
        for (int g = 0; g < 2; ++g) {
            Curve &curve = m_curves[c][g];
            // Each curve is rebuilt from scratch, dropping the points of the previous result.
            curve = Curve();
            // A trade goes to group 0 when winner() holds and to group 1 otherwise, so on each
            // chart it appears on exactly one curve.
            for (size_t i = 0; i < m_result.trades.size(); ++i)
                if (m_result.trades[i].winner() == (g == 0))
                    curve.trades.push_back(int(i));
            // The view finds points along x by binary search: the points go in order of x.
            const auto x = [&](int i) {
                const ExcursionTrade &t = m_result.trades[size_t(i)];
                return double(c == 0 ? t.mae : t.mfe);
            };
            // stable_sort keeps trades of equal x in measured order: trades 4 and 9 both at MAE 30
            // stay 4 then 9.
            std::stable_sort(curve.trades.begin(), curve.trades.end(),
                             [&](int a, int b) { return x(a) < x(b); });
            for (const int i : curve.trades) {
                curve.x.push_back(x(i));
                curve.y.push_back(double(m_result.trades[size_t(i)].result));
            }
        }
        // Each chart redraws only after both its groups are filled.
        m_charts[c]->showCurves();
    }
}

int ExcursionsTab::tradeOfPoint(int chart, int group, int index) const
{
    if (chart < 0 || chart > 1 || group < 0 || group > 1)
        return -1;
    const std::vector<int> &trades = m_curves[chart][group].trades;
    // The point position maps to a trade position: with winners' trades {3, 0, 5}, point 1 is
    // trade 0; an index outside gives -1.
    return index >= 0 && size_t(index) < trades.size() ? trades[size_t(index)] : -1;
}

QString ExcursionsTab::pointText(int chart, int group, int index) const
{
    const int trade = tradeOfPoint(chart, group, index);
    // A point whose trade has no ticket has no text.
    if (trade < 0 || size_t(trade) >= m_tickets.size())
        return QString();
    const ExcursionTrade &t = m_result.trades[size_t(trade)];
    return TradePointText(orders()->table(), m_tickets.at(size_t(trade)), t.row, double(t.result),
                          orders()->decimalSeparator()) +
           QLatin1Char('\n') +
           tr("MAE %1 п., MFE %2 п., результат %3 п.").arg(t.mae).arg(t.mfe).arg(t.result);
}

void ExcursionsTab::showTradeOfPoint(int chart, int group, int index)
{
    const int trade = tradeOfPoint(chart, group, index);
    // A point with no trade or ticket leaves the readout as it was.
    if (trade >= 0 && size_t(trade) < m_tickets.size())
        m_readout->showLastRowWithTicket(orders()->table(), m_tickets.at(size_t(trade)));
}

bool ExcursionsTab::drawTradeOfPoint(int chart, int group, int index)
{
    const int trade = tradeOfPoint(chart, group, index);
    if (trade < 0 || size_t(trade) >= m_tickets.size())
        return false;
    const StatementTable &table = orders()->table();
    const QString ticket = m_tickets.at(size_t(trade));
    // The row the point was measured from, unless the order list has changed since.
    int row = m_result.trades[size_t(trade)].row;
    if (row >= table.rowCount() || table.cell(row, Column::Ticket) != ticket)
        row = FirstRowWithTicket(table, ticket);
    if (row <= 0)
        return false;
    // The page draws the selected trade; tradeDrawn then lets the window show that page.
    m_chartPage->setSelectedTrade(SelectTrade(table, row));
    m_chartPage->showTrade();
    Q_EMIT tradeDrawn();
    return true;
}

QString ExcursionsTab::noteText() const
{
    // Each note reads as symbol, space, text, and the notes are joined by ", ".
    const auto join = [](const std::vector<SymbolNote> &notes) {
        QStringList texts;
        for (const SymbolNote &note : notes)
            texts.append(note.symbol + QLatin1Char(' ') + note.text);
        return texts.join(QStringLiteral(", "));
    };
    QString text;
    // The timeframe and missing-quotes lines appear only when their lists have entries; the fixed
    // explanation always ends the note.
    if (!m_result.timeframes.empty())
        text += tr("Таймфрейм: %1.").arg(join(m_result.timeframes)) + QLatin1Char('\n');
    if (!m_result.missing.empty())
        text += tr("Нет котировок (сделок): %1.").arg(join(m_result.missing)) + QLatin1Char('\n');
    return text + tr("Котировки из папки и со смещением GTM вкладки «На графике». Бары берутся "
                     "целиком: первый и последний бар сделки могут содержать цены до открытия и "
                     "после закрытия.");
}
