// Summary tab layout and rendering of an AccountSummaryResult.
#include "tabs/summarytab.h"

#include "anchorlayout.h"
#include "charts/axislabels.h"
#include "charts/chartfactory.h"
#include "charts/explorablechartview.h"
#include "charts/seriespoints.h"
#include "orderlistmodel.h"
#include "pagesize.h"
#include "statement/formatmoney.h"
#include "statement/tradereadout.h"
#include "tabs/statementbalancefield.h"

#include <QAreaSeries>
#include <QChart>
#include <QCoreApplication>
#include <QLabel>
#include <QLegend>
#include <QLegendMarker>
#include <QPushButton>
#include <QValueAxis>

#include <algorithm>

namespace {

// Places of the three figures of a line: caption left and width, value left and width.
struct Place {
    int captionLeft, captionWidth, valueLeft, valueWidth;
};
// Each value starts right after its caption's width: 8+150=158, 240+228=468, 590+228=818.
const Place kPlaces[3] = {{8, 150, 158, 72}, {240, 228, 468, 112}, {590, 228, 818, 114}};
constexpr int kTop = 6;
constexpr int kLineHeight = 17;
// A curve with more points than this after its start is thinned by drawnPoints.
constexpr size_t kMaxDrawnPoints = 4000;

// The height the figures of a kind take, from the page's top.
int figuresHeight(SummaryKind kind)
{
    // MT5 gets one extra line for the account. For example, 10 layout lines give 6 + 11*17 = 193
    // pixels for MT5 and 176 for MT4.
    const int lines = int(SummaryLayout(kind).size()) + (kind == SummaryKind::Mt5 ? 1 : 0);
    return kTop + lines * kLineHeight;
}

// The points drawn of the curve from `first` on: all of a short one; of a long one, per slice
// its first and last point and those where the balance is lowest and the peak highest, the
// same for every series of the chart.
std::vector<size_t> drawnPoints(const std::vector<BalancePoint> &curve, size_t first)
{
    std::vector<size_t> drawn;
    // An empty curve, with first 0, also takes this branch and returns nothing.
    if (curve.size() - first <= kMaxDrawnPoints) {
        for (size_t i = first; i < curve.size(); ++i)
            drawn.push_back(i);
        return drawn;
    }
    // 1000 slices of up to four points each keep the drawn count near kMaxDrawnPoints. For
    // example, 10,000 points give per = 10 and 1000 slices.
    const size_t slices = kMaxDrawnPoints / 4;
    const size_t per = (curve.size() - first + slices - 1) / slices;
    for (size_t begin = first; begin < curve.size(); begin += per) {
        const size_t end = std::min(curve.size(), begin + per);
        size_t low = begin, high = begin;
        for (size_t i = begin; i < end; ++i) {
            if (curve[i].balance < curve[low].balance)
                low = i;
            if (curve[i].peak > curve[high].peak)
                high = i;
        }
        // Within a slice these indices never decrease. Comparing with the last one added is
        // therefore enough to drop a point shared by low, high or the ends.
        for (size_t i : {begin, std::min(low, high), std::max(low, high), end - 1})
            if (drawn.empty() || drawn.back() != i)
                drawn.push_back(i);
    }
    return drawn;
}

} // namespace

SummaryTab::SummaryTab(OrderListModel *orders, const StatementBalanceField *initialBalance,
                       QWidget *parent)
    : AnalysisTab(orders, parent), m_initialBalance(initialBalance)
{
    setObjectName(QStringLiteral("TabSheet11"));
    m_layout = new AnchorLayout(this, kPageSize);
    m_kind = orders->mt5() ? SummaryKind::Mt5 : SummaryKind::Mt4;
    // The chart starts 4 pixels under the figures and ends at 520.
    const int chartTop = figuresHeight(m_kind) + 4;
    m_balanceChart =
        CreateChartView(this, QStringLiteral("Chart12"), {8, chartTop, 924, 520 - chartTop},
                        tr("Баланс счёта, затенены просадки"));
    QChart *chart = m_balanceChart->chart();
    // Drawn first, so the balance lines lie on top of the shading.
    m_peakEdge = new QLineSeries(this);
    m_balanceEdge = new QLineSeries(this);
    // The area is filled between the peak and balance lines, so the shading shows how far the
    // balance lies below its peak.
    m_drawdownArea = new QAreaSeries(m_peakEdge, m_balanceEdge);
    m_drawdownArea->setObjectName(QStringLiteral("Series40"));
    m_drawdownArea->setName(tr("Просадки счёта"));
    m_drawdownArea->setColor(QColor(230, 60, 60, 90));
    m_drawdownArea->setBorderColor(QColor(230, 60, 60, 0));
    chart->addSeries(m_drawdownArea);
    // The area is attached to the axes the chart view already created, so it scales with the line
    // series.
    for (QAbstractAxis *axis : chart->axes())
        m_drawdownArea->attachAxis(axis);
    m_terminalCurve =
        AddLineSeries(m_balanceChart, QStringLiteral("Series41"), QColor(128, 128, 128), 1);
    m_terminalCurve->setName(tr("Как в терминале (без поздних вводов и выводов)"));
    QPen dashed = m_terminalCurve->pen();
    dashed.setStyle(Qt::DashLine);
    m_terminalCurve->setPen(dashed);
    m_balanceCurve = AddLineSeries(m_balanceChart, QStringLiteral("Series42"), QColor(0, 147, 0));
    // The explorer reads m_balanceValues, which begin at m_firstDrawn. Its indices are offset by
    // m_firstDrawn to reach curve points.
    m_balanceChart->addCurve(
        m_balanceCurve, [this]() -> const std::vector<double> & { return m_balanceValues; },
        [this](int index) { return pointText(index); });
    m_balanceCurve->setName(tr("Баланс счёта"));
    // A point with negative msecs has no time.
    m_balanceChart->setCurveTimes(0, [this](int index) -> std::optional<qint64> {
        const size_t i = m_firstDrawn + size_t(index);
        if (i >= m_result.curve.size() || m_result.curve[i].msecs < 0)
            return std::nullopt;
        return m_result.curve[i].msecs;
    });
    // Changing the x-axis kind redraws, because x values differ between the index axis and the
    // time axis.
    connect(m_balanceChart, &ExplorableChartView::xAxisChanged, this, [this] { drawCurves(); });
    chart->legend()->show();
    chart->legend()->setAlignment(Qt::AlignBottom);

    createCalculateButton(QStringLiteral("Button12"), {8, 527, 75, 25});

    m_layout->anchor(m_balanceChart, AnchorLayout::Stretch);
    m_layout->anchor(calculateButton(), AnchorLayout::Bottom);
    // Called after the chart exists, because it resets the chart's base rectangle.
    layOutFigures();
}

void SummaryTab::layOutFigures()
{
    const SummaryKind kind = orders()->mt5() ? SummaryKind::Mt5 : SummaryKind::Mt4;
    // The figures are rebuilt on the first call or when the kind switches between MT4 and MT5.
    // Otherwise only the account text is refreshed.
    if (!m_figures || kind != m_kind) {
        m_kind = kind;
        // Deleting the widget deletes its child labels too, so m_values and m_account are cleared
        // before they could point at them.
        delete m_figures;
        m_values.clear();
        m_account = nullptr;
        m_figures = new QWidget(this);
        m_figures->setGeometry(0, 0, kPageSize.width(), figuresHeight(kind));
        int top = kTop;
        if (kind == SummaryKind::Mt5) {
            m_account = new QLabel(m_figures);
            m_account->setObjectName(QStringLiteral("account"));
            m_account->setGeometry(kPlaces[0].captionLeft, top,
                                   kPlaces[2].valueLeft + kPlaces[2].valueWidth, kLineHeight);
            QFont bold = m_account->font();
            bold.setBold(true);
            m_account->setFont(bold);
            top += kLineHeight;
        }
        // The captions are fixed; the values fill in with each press.
        const std::vector<Figure> figures = SummaryCaptions(kind, orders()->decimalSeparator());
        for (const FigureLine &line : SummaryLayout(kind)) {
            if (line.lead) {
                auto *lead =
                    new QLabel(QCoreApplication::translate("AccountSummary", line.lead), m_figures);
                lead->setGeometry(kPlaces[0].captionLeft, top,
                                  kPlaces[0].captionWidth + kPlaces[0].valueWidth, kLineHeight);
                QFont bold = lead->font();
                bold.setBold(true);
                lead->setFont(bold);
            }
            for (size_t i = 0; i < line.keys.size(); ++i) {
                // A key with no figure for this kind is skipped, leaving that place empty.
                const Figure *figure = FindFigure(figures, line.keys[i]);
                if (!figure)
                    continue;
                // A long caption may run on under its value, which stands at the right.
                auto *caption = new QLabel(figure->caption + QLatin1Char(':'), m_figures);
                caption->setGeometry(kPlaces[i].captionLeft, top,
                                     kPlaces[i].captionWidth + kPlaces[i].valueWidth, kLineHeight);
                auto *value = new QLabel(m_figures);
                value->setObjectName(QString::fromLatin1(figure->key()));
                value->setGeometry(kPlaces[i].valueLeft, top, kPlaces[i].valueWidth, kLineHeight);
                value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
                // show() later fills each label by looking up its key in the result.
                m_values.emplace_back(figure->key(), value);
            }
            top += kLineHeight;
        }
        m_figures->show();
        const int chartTop = figuresHeight(kind) + 4;
        // Moves the chart's base rectangle under the new figure height, so the anchor layout
        // resizes from the right place.
        m_layout->setBase(m_balanceChart, QRect(8, chartTop, 924, 520 - chartTop));
    }
    if (m_account) {
        const std::optional<Mt5Account> &account = orders()->reportAccount();
        m_account->setText(account ? tr("Счёт: %1").arg(account->describe()) : QString());
    }
}

bool SummaryTab::calculate()
{
    const std::optional<TabSelection> selection = select();
    if (!selection)
        return false;
    // Laid out again first, since the statement may have changed kind since the last press.
    layOutFigures();
    SummarySettings settings;
    settings.initialBalance = m_initialBalance->text();
    // The balance field belongs to the statistics tab, so both tabs start from the same balance.
    settings.startingBalance = m_initialBalance->statementBalance();
    if (selection->account)
        settings.operations = selection->account->operations;
    settings.decimalSeparator = orders()->decimalSeparator();
    settings.mt5 = selection->mt5;
    AccountSummaryResult result =
        CalculateAccountSummary(orders()->table(), settings, selection->rows);
    if (showError(result.error))
        return false;
    show(std::move(result));
    return true;
}

void SummaryTab::reset()
{
    layOutFigures();
    m_result = AccountSummaryResult();
    m_firstDrawn = 0;
    m_balanceValues.clear();
    for (const auto &entry : m_values)
        entry.second->clear();
    for (QLineSeries *series : {m_terminalCurve, m_peakEdge, m_balanceEdge})
        series->clear();
    m_balanceChart->showCurves();
}

void SummaryTab::show(AccountSummaryResult result)
{
    m_result = std::move(result);
    for (const auto &[key, value] : m_values)
        value->setText(FindFigure(m_result.texts, key)->shown());
    drawCurves();
}

void SummaryTab::drawCurves()
{
    // The chart begins at the starting balance: money paid in before the first trade (an
    // account that starts empty) would only squeeze the curve.
    size_t first = 0;
    // Moves first past leading points whose next point also has row -1, so the chart starts at the
    // last such point before a trade. For example, rows -1, -1, 5 give first = 1.
    while (first + 1 < m_result.curve.size() && m_result.curve[first + 1].row == -1)
        ++first;
    m_firstDrawn = first;
    m_balanceValues.clear();
    for (size_t i = first; i < m_result.curve.size(); ++i)
        m_balanceValues.push_back(m_result.curve[i].balance);
    // On the date axis a point lies at its time; the times are in order already.
    const bool byTime = m_balanceChart->xAxis() == ExplorableChartView::XAxis::Time;
    // Times are taken for every kept point, not only the drawn ones, so times[i - first] matches
    // by index.
    const std::vector<double> times =
        byTime ? ExplorableChartView::PointTimes(
                     m_balanceValues.size(),
                     [this](int index) -> std::optional<qint64> {
                         const qint64 t = m_result.curve[m_firstDrawn + size_t(index)].msecs;
                         return t >= 0 ? std::optional<qint64>(t) : std::nullopt;
                     })
               : std::vector<double>();
    QList<QPointF> balance, terminal, peak;
    // low and high are reset from the first drawn point, so a balance far from zero doesn't
    // stretch the range toward 0 or 1. An empty curve leaves them at 0 and 1.
    double low = 0, high = 1;
    for (const size_t i : drawnPoints(m_result.curve, first)) {
        const BalancePoint &p = m_result.curve[i];
        // On the index axis, x counts points from the first drawn one.
        const double x = byTime ? times[i - first] : double(i - first);
        balance.append(QPointF(x, p.balance));
        terminal.append(QPointF(x, p.terminalBalance));
        peak.append(QPointF(x, p.peak));
        if (balance.size() == 1) {
            low = std::min(p.balance, p.terminalBalance);
            high = std::max(p.peak, p.terminalBalance);
        }
        low = std::min({low, p.balance, p.terminalBalance});
        high = std::max({high, p.peak, p.terminalBalance});
    }
    m_terminalCurve->replace(terminal);
    m_peakEdge->replace(peak);
    m_balanceEdge->replace(balance);
    // The balance line itself, the pointer's points and the axes.
    m_balanceChart->showCurves();
    // The peak may stand above every balance point (money paid in while below it).
    if (auto *y =
            qobject_cast<QValueAxis *>(m_balanceChart->chart()->axes(Qt::Vertical).value(0))) {
        // The range set by showCurves is only widened, to cover the terminal and peak lines, then
        // rounded to nice numbers.
        y->setRange(std::min(low, y->min()), std::max(high, y->max()));
        y->applyNiceNumbers();
    }
}

QString SummaryTab::pointText(int index) const
{
    // max keeps a negative index from wrapping in the size_t cast; the check just below rejects it
    // anyway.
    const size_t i = m_firstDrawn + size_t(std::max(index, 0));
    if (index < 0 || i >= m_result.curve.size())
        return QString();
    const BalancePoint &p = m_result.curve[i];
    if (p.row < 0) // the start, money paid in or out, or what an opening deal cost
        return FormatMoney(p.balance, orders()->decimalSeparator());
    // A trade point shows that row's ticket cell together with the row and its balance.
    return TradePointText(orders()->table(), orders()->table().cell(p.row, Column::Ticket), p.row,
                          p.balance, orders()->decimalSeparator());
}
