// Report sections: one per analysis, each rendered as JSON and as aligned text.
#include "report.h"

#include "analysis/accountsummary.h"
#include "analysis/excursions.h"
#include "analysis/exitoutcomes.h"
#include "analysis/filteredaccount.h"
#include "analysis/pairresults.h"
#include "analysis/returns.h"
#include "analysis/riskresults.h"
#include "analysis/sessionstatistics.h"
#include "analysis/streaks.h"
#include "analysis/weekdayresults.h"
#include "json.h"
#include "quotes/quotechart.h"
#include "statement/formatmoney.h"
#include "statement/symbollist.h"
#include "statement/tradereadout.h"
#include "texttable.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <charconv>
#include <cmath>
#include <cstring>
#include <functional>
#include <future>
#include <memory>
#include <thread>
#include <vector>

#include <QCoreApplication>
#include <QDateTime>
#include <QLocale>

namespace {

/// Collects the sections in the chosen format and writes each one as soon as it is added.
class ReportWriter {
public:
    // Streams the report to `file`. `m_line` stays false, so whether the sections come out as one
    // JSON object or as aligned text follows `options.json` alone.
    ReportWriter(FILE *file, const ReportOptions &options) : m_out(file), m_options(options) {}
    /// A line of the batch report, kept in memory (line()): one JSON object on one line, whose
    /// sections hold only what the line takes of them.
    explicit ReportWriter(const ReportOptions &options) : m_options(options), m_line(true) {}
    // finish() is guarded by `m_finished`. After WriteReport's explicit finish(), the destructor
    // therefore adds no second closing brace and no second flush.
    ~ReportWriter() { finish(); }

    const ReportOptions &options() const { return m_options; }
    // A batch line is always JSON, whatever `options.json` says. Every section checks this rather
    // than the option, so a line never gets text tables.
    bool json() const { return m_options.json || m_line; }
    bool line() const { return m_line; }
    bool failed() const { return m_failed; }
    /// The first section error, "key: message" (a line).
    const QString &firstError() const { return m_firstError; }
    // The buffer that a line-mode writer fills. WriteReportLine reads the finished line from here
    // once finish() has appended the closing brace and newline.
    std::string &text() { return m_out.buffer(); }

    // The opening brace is written lazily with the first member, and `m_members` tells first from
    // later ones. Two members in a line give {"a": 1, "b": 2}, and finish() adds "}\n". Pretty
    // output puts each member on its own line indented by two spaces.
    void addJson(const char *key, const Json &value)
    {
        std::string &o = m_out.buffer();
        if (m_line)
            o += m_members++ ? ", " : "{";
        else
            o += m_members++ ? ",\n  " : "{\n  ";
        Json::writeString(o, key);
        o += ": ";
        // The value writes itself into `m_out`. Deferred values, such as curves and candles,
        // stream straight into the sink at this point and may flush part of the buffer to the file
        // before the member is complete.
        value.write(m_out);
    }
    // Text sections carry their own blank lines, so nothing is added between them. Only JSON
    // members get separators.
    void addText(const QString &text)
    {
        m_out.buffer() += text.toStdString();
        m_out.maybeFlush();
    }
    /// A section whose calculation failed.
    void addError(const char *key, const QString &title, const CellError &error);

    // This runs once, from WriteReport, WriteReportLine or the destructor. It closes the JSON
    // object and pushes out whatever is still buffered.
    void finish()
    {
        if (m_finished)
            return;
        m_finished = true;
        // With no members the opening brace was never written, so the whole object is written here
        // as "{}\n". In text mode nothing is appended and only the flush happens.
        if (m_line)
            m_out.buffer() += m_members ? "}\n" : "{}\n";
        else if (json())
            m_out.buffer() += m_members ? "\n}\n" : "{}\n";
        m_out.flush();
    }

private:
    JsonOut m_out;
    // This is held by reference: the options passed in must outlive the writer. WriteReportLine
    // keeps its copy of the options in a local that lives longer than the writer.
    const ReportOptions &m_options;
    bool m_line = false;
    // The number of JSON members written so far. It is used only to choose between the opening
    // brace and a separator.
    int m_members = 0;
    // Set by addError. WriteReport turns it into its return value, and WriteReportLine uses it to
    // swap the whole line for an error line.
    bool m_failed = false;
    bool m_finished = false;
    // Only the first failing section's message is kept. Later errors still write their own
    // sections but leave this unchanged.
    QString m_firstError;
};

// The JSON shape of a failed section: {"error": {"row", "column", "text", "message"}}. The message
// comes from CellError::describe, the same text the text report prints.
Json errorJson(const CellError &error)
{
    Json details = Json::object();
    details.insert("row", error.row);
    details.insert("column", error.column);
    details.insert("text", error.text);
    details.insert("message", error.describe());
    Json section = Json::object();
    section.insert("error", std::move(details));
    return section;
}

// A failed section is still written: in JSON it becomes the error object under its usual key, and
// in text it becomes the title followed by the message. The report as a whole is marked failed
// either way.
void ReportWriter::addError(const char *key, const QString &title, const CellError &error)
{
    m_failed = true;
    // Only the first error is recorded, as "key: message". For example, a failing risk section
    // gives "risk: " followed by its describe() text.
    if (m_firstError.isEmpty())
        m_firstError = QString::fromLatin1(key) + QStringLiteral(": ") + error.describe();
    if (json())
        addJson(key, errorJson(error));
    else
        addText(QCoreApplication::translate("Report", "%1\n  ошибка: %2\n\n")
                    .arg(title, error.describe()));
}

// Rows and cells keep their order. Every cell is written as a JSON string, since the analyses hand
// over already formatted text.
Json gridJson(const std::vector<QStringList> &grid)
{
    Json rows = Json::array();
    for (const QStringList &row : grid) {
        Json cells = Json::array();
        for (const QString &cell : row)
            cells.append(cell);
        rows.append(std::move(cells));
    }
    return rows;
}

/// [[x, y, "label"], ...] written straight into the output: curves can hold a million points.
/// With a table, labels are the Ticket texts of the curve's rows; without, the point numbers.
Json pointsJson(const TradeCurve &curve, const StatementTable *table)
{
    // Both `curve` and `table` are captured by reference. The Json must therefore be written while
    // the section's result and the statement table still exist, which holds because each section
    // is written right after it is built.
    return Json::deferred([&curve, table](JsonOut &sink) {
        const std::vector<double> &values = curve.values;
        // Points are formatted into a block on the stack and appended a block at a time.
        constexpr size_t kBlock = 1 << 16;
        // Room for one point's brackets, commas, spaces, quotes and its two numbers. A label's own
        // length is added to this separately when the label goes into the block.
        constexpr size_t kPointRoom = 2 * Json::kNumberChars + 16; // a point without its label
        char block[kBlock];
        char *p = block;
        auto flush = [&] {
            sink.buffer().append(block, size_t(p - block));
            sink.maybeFlush();
            p = block;
        };
        *p++ = '[';
        for (size_t i = 0; i < values.size(); ++i) {
            // A label is looked up only when a table was given. Without a table the third element
            // is the point number, so no lookup is needed.
            const std::string_view label = table ? curve.labelUtf8(*table, i) : std::string_view();
            // A label is copied raw into the block only if it needs no JSON escaping and fits,
            // together with a point, in one block. Any other label is written through writeString
            // after a flush.
            const bool inBlock =
                !table || (label.size() + kPointRoom < kBlock && Json::isPlain(label));
            // The block is flushed before a point that might not fit. If the used bytes plus
            // kPointRoom plus the label length would pass 65536, the block is written out first
            // and filling restarts at its start.
            if (size_t(p - block) + kPointRoom + (inBlock ? label.size() : 0) > kBlock)
                flush();
            // Every point but the first is preceded by ", ". This separator can straddle a flush
            // without harm, because the block's bytes always go out in order.
            if (i) {
                *p++ = ',';
                *p++ = ' ';
            }
            *p++ = '[';
            // This remembers where the index digits begin. Without a table those same digits are
            // copied again as the quoted label.
            char *x = p;
            // The x value is the point's position in the curve, not a time. The third point, for
            // example, gets x = 2.
            p = std::to_chars(p, block + kBlock, i).ptr;
            const size_t xLength = size_t(p - x);
            *p++ = ',';
            *p++ = ' ';
            // formatNumber writes the y value and returns the end of what it wrote, the same way
            // to_chars does above.
            p = Json::formatNumber(p, values[i]);
            *p++ = ',';
            *p++ = ' ';
            // Without a table every point reads [i, y, "i"]. Point 7 with value 1.5, for example,
            // gives [7, 1.5, "7"].
            if (!table) {
                *p++ = '"';
                // This copies from earlier in the same block. memmove is used because the source
                // and destination belong to one buffer.
                std::memmove(p, x, xLength);
                p += xLength;
                *p++ = '"';
            } else if (inBlock) {
                *p++ = '"';
                if (!label.empty()) // an empty label may have no storage at all
                    std::memcpy(p, label.data(), label.size());
                p += label.size();
                *p++ = '"';
            } else { // a label to escape or too long for the block goes straight to the output
                // Flushing first keeps the order: everything already in the block goes out before
                // the escaped label is appended to the sink. The closing ']' then starts a fresh
                // block.
                flush();
                Json::writeString(sink.buffer(), label);
            }
            *p++ = ']';
        }
        *p++ = ']';
        // The final flush writes the closing bracket and whatever points are still in the block.
        // Nothing from this curve stays behind on the stack.
        flush();
    });
}

// This writes one of three shapes. A batch line gets only the win and loss sides and the net
// result. Full JSON adds the per-session table and the equity curve, and text renders the tables
// with the curve's point count and last value.
void addStatistics(ReportWriter &report, const StatementTable &table, const StatisticsResult &r)
{
    const ReportOptions &options = report.options();
    const QString title = StatisticsCaption();
    if (r.error) {
        report.addError("statistics", title, *r.error);
        return;
    }
    // Each side of the result is {"count", "sum", "average"}, and the strings are used exactly as
    // the analysis formatted them.
    auto side = [](const QString &count, const QString &sum, const QString &average) {
        Json j = Json::object();
        j.insert("count", count);
        j.insert("sum", sum);
        j.insert("average", average);
        return j;
    };
    Json json = Json::object();
    json.insert("winning", side(r.winCount, r.winSum, r.winAverage));
    json.insert("losing", side(r.lossCount, r.lossSum, r.lossAverage));
    json.insert("net", r.net);
    // A line stops here, before the session table and the equity curve, so a batch line stays one
    // short object per statement.
    if (report.line()) {
        report.addJson("statistics", json);
        return;
    }
    Json sessions = Json::array();
    for (const SessionTexts &t : r.sessionTexts) {
        Json s = Json::object();
        s.insert("trades", t.trades);
        s.insert("winning", t.winning);
        s.insert("profit", t.profit);
        s.insert("max_profit", t.maxProfit);
        s.insert("average_profit", t.averageProfit);
        s.insert("losing", t.losing);
        s.insert("loss", t.loss);
        s.insert("max_loss", t.maxLoss);
        s.insert("average_loss", t.averageLoss);
        s.insert("profit_factor", t.profitFactor);
        sessions.append(std::move(s));
    }
    json.insert("sessions", std::move(sessions));
    if (report.json()) {
        // Equity points are labelled with the Ticket text of the row each point comes from, so a
        // point can be traced back to its trade.
        json.insert("equity", pointsJson(r.equity, &table));
        report.addJson("statistics", json);
        return;
    }

    QString text = title + QLatin1Char('\n');
    text += RenderTextTable({{QString(), QCoreApplication::translate("Report", "Количество"),
                              QCoreApplication::translate("Report", "Сумма"),
                              QCoreApplication::translate("Report", "Средняя")},
                             {QCoreApplication::translate("Report", "Прибыльные позиции"),
                              r.winCount, r.winSum, r.winAverage},
                             {QCoreApplication::translate("Report", "Убыточные позиции"),
                              r.lossCount, r.lossSum, r.lossAverage}});
    text += QCoreApplication::translate("Report", "  Итог: чистая %1\n").arg(r.net);
    text += QCoreApplication::translate("Report", "  По торговым сесиям\n");
    // The header row is an empty corner cell followed by one caption per session. Each following
    // row pairs a row caption with the same row of every session.
    std::vector<QStringList> grid{QStringList{QString()} + SessionCaptions()};
    const QStringList captions = SessionRowCaptions();
    for (int row = 0; row < captions.size(); ++row) {
        QStringList line{captions[row]};
        for (const SessionTexts &t : r.sessionTexts)
            line.append(t.rows()[size_t(row)]);
        grid.push_back(line);
    }
    text += RenderTextTable(grid, 4);
    text +=
        QCoreApplication::translate("Report", "  График баланса: %1 точек").arg(r.equity.size());
    // The last balance is printed only when the curve has points, since back() on an empty curve
    // has no value to read.
    if (r.equity.size())
        text += QCoreApplication::translate("Report", ", последняя %1")
                    .arg(FormatMoney(r.equity.values.back(), options.decimalSeparator));
    text += QStringLiteral("\n\n");
    report.addText(text);
}

// Pairs builds its JSON before checking the format and appears only in the full reports, since
// inLine leaves it out of batch lines.
void addPairs(ReportWriter &report, const PairsResult &r)
{
    const QString title = PairsCaption();
    if (r.error) {
        report.addError("pairs", title, *r.error);
        return;
    }
    Json json = Json::object();
    json.insert("grid", gridJson(r.grid));
    Json curves = Json::array();
    for (const PairCurve &curve : r.curves) {
        Json c = Json::object();
        c.insert("title", curve.title);
        // Pair curves are given no table, so their labels are the point numbers rather than
        // tickets.
        c.insert("points", pointsJson(curve.points, nullptr));
        curves.append(std::move(c));
    }
    json.insert("curves", std::move(curves));
    if (report.json()) {
        report.addJson("pairs", json);
        return;
    }
    QString text = title + QLatin1Char('\n') + RenderTextTable(r.grid);
    QStringList drawn;
    for (const PairCurve &curve : r.curves)
        drawn.append(QStringLiteral("%1 (%2)").arg(curve.title).arg(curve.points.size()));
    text += QCoreApplication::translate("Report", "  График профита по валютам: %1\n\n")
                .arg(drawn.join(QStringLiteral(", ")));
    report.addText(text);
}

// The values are appended in array order, one JSON number each. The weekday counts and sums use
// this.
template <typename T, size_t N> Json numbersJson(const std::array<T, N> &values)
{
    Json list = Json::array();
    for (const T v : values)
        list.append(Json(v));
    return list;
}

void addWeekdays(ReportWriter &report, const WeekdaysResult &r)
{
    const QString title = WeekdaysCaption();
    if (r.error) {
        report.addError("weekdays", title, *r.error);
        return;
    }
    if (report.json()) {
        Json json = Json::object();
        json.insert("grid", gridJson(r.grid));
        json.insert("win_count", numbersJson(r.winCount));
        json.insert("loss_count", numbersJson(r.lossCount));
        json.insert("win_sum", numbersJson(r.winSum));
        json.insert("loss_sum", numbersJson(r.lossSum));
        report.addJson("weekdays", json);
        return;
    }
    const QChar sep = report.options().decimalSeparator;
    QString text =
        title + QCoreApplication::translate("Report", "\n  Сумма результатов операций по дням\n") +
        RenderTextTable(r.grid, 4);
    std::vector<QStringList> bars{
        {QString(), QCoreApplication::translate("Report", "Пн"),
         QCoreApplication::translate("Report", "Вт"), QCoreApplication::translate("Report", "Ср"),
         QCoreApplication::translate("Report", "Чт"), QCoreApplication::translate("Report", "Пт")}};
    QStringList winCount{QCoreApplication::translate("Report", "Количество приб. операций")},
        lossCount{QCoreApplication::translate("Report", "Количество убыт. операций")},
        winSum{QCoreApplication::translate("Report", "Суммарный профит")},
        lossSum{QCoreApplication::translate("Report", "Суммарный убыток")};
    // The five columns match the five day captions in the header row, so the per-day arrays are
    // read at indexes 0 to 4 only.
    for (size_t d = 0; d < 5; ++d) {
        winCount.append(QString::number(r.winCount[d]));
        lossCount.append(QString::number(r.lossCount[d]));
        winSum.append(FormatMoney(r.winSum[d], sep));
        lossSum.append(FormatMoney(r.lossSum[d], sep));
    }
    // The four rows go under the header in this order: winning counts, losing counts, profit sums,
    // loss sums.
    bars.insert(bars.end(), {winCount, lossCount, winSum, lossSum});
    text += RenderTextTable(bars, 4) + QLatin1Char('\n');
    report.addText(text);
}

// The three risk curves are labelled by Ticket text like the equity curve. The text report gives
// only the averaged grid and the curves' point counts.
void addRisk(ReportWriter &report, const StatementTable &table, const RiskResult &r)
{
    const QString title = RiskCaption();
    if (r.error) {
        report.addError("risk", title, *r.error);
        return;
    }
    if (report.json()) {
        Json json = Json::object();
        json.insert("grid", gridJson(r.grid));
        json.insert("risk_ratio", pointsJson(r.riskRatio, &table));
        json.insert("risk_share", pointsJson(r.riskShare, &table));
        json.insert("shortfall", pointsJson(r.shortfall, &table));
        report.addJson("risk", json);
        return;
    }
    QString text =
        title +
        QCoreApplication::translate("Report", "\n  Усредненные значения по валютным парам\n") +
        RenderTextTable(r.grid, 4);
    // The text report shows how many points each risk curve has, not the points themselves.
    text += QCoreApplication::translate(
                "Report", "  Точек: риск-менеджмент %1, мани-менеджмент %2, недоборы %3\n\n")
                .arg(r.riskRatio.size())
                .arg(r.riskShare.size())
                .arg(r.shortfall.size());
    report.addText(text);
}

// Outcomes and streaks (below) have no line-mode part. Each writes two grids, as JSON arrays or as
// two text tables under subtitles.
void addOutcomes(ReportWriter &report, const OutcomesResult &r)
{
    const QString title = OutcomesCaption();
    if (r.error) {
        report.addError("outcomes", title, *r.error);
        return;
    }
    if (report.json()) {
        Json json = Json::object();
        json.insert("outcomes_grid", gridJson(r.outcomesGrid));
        json.insert("groups_grid", gridJson(r.groupsGrid));
        report.addJson("outcomes", json);
        return;
    }
    report.addText(title +
                   QCoreApplication::translate("Report", "\n  Таблица распределения исходов\n") +
                   RenderTextTable(r.outcomesGrid, 4) +
                   QCoreApplication::translate("Report", "  Группы результатов\n") +
                   RenderTextTable(r.groupsGrid, 4) + QLatin1Char('\n'));
}

void addStreaks(ReportWriter &report, const StreaksResult &r)
{
    const QString title = StreaksCaption();
    if (r.error) {
        report.addError("streaks", title, *r.error);
        return;
    }
    if (report.json()) {
        Json json = Json::object();
        json.insert("wins", gridJson(r.wins));
        json.insert("losses", gridJson(r.losses));
        report.addJson("streaks", json);
        return;
    }
    report.addText(title + QCoreApplication::translate("Report", "\n  Число серий профитов\n") +
                   RenderTextTable(r.wins, 4) +
                   QCoreApplication::translate("Report", "  Число серий убытков\n") +
                   RenderTextTable(r.losses, 4) + QLatin1Char('\n'));
}

/// [[t, numbers..., "#rrggbb"], ...] of the candles or marks of a quote chart, written straight
/// into the output; `numbers` gives an item's prices.
template <typename Item, typename Numbers>
Json timedJson(const std::vector<Item> &items, Numbers numbers)
{
    // `items` is captured by reference, like the curves above. `numbers` is copied because it is a
    // small stateless lambda.
    return Json::deferred([&items, numbers](JsonOut &sink) {
        std::string &o = sink.buffer();
        o += '[';
        for (size_t i = 0; i < items.size(); ++i) {
            const Item &item = items[i];
            // Each element has the form [msecs, price..., "colour"]. Items are separated by ", "
            // exactly as in the curve points.
            o += i ? ", [" : "[";
            o += std::to_string(item.msecs);
            // `numbers` gives a fixed-size array. Candles give open, high, low and close, and
            // marks give one value, so a candle element has six members and a mark element has
            // three.
            for (const double v : numbers(item)) {
                o += ", ";
                Json::writeNumber(o, v);
            }
            o += ", ";
            Json::writeString(o, ColourName(item.colour).toStdString());
            o += ']';
            // The buffer may be flushed after every item, so a chart with many candles never
            // builds up as one string in memory.
            sink.maybeFlush();
        }
        o += ']';
    });
}

Json candlesJson(const std::vector<QuoteCandle> &candles)
{
    return timedJson(candles, [](const QuoteCandle &c) {
        return std::array<double, 4>{c.open, c.high, c.low, c.close};
    });
}

Json marksJson(const std::vector<QuotePoint> &points)
{
    return timedJson(points, [](const QuotePoint &p) { return std::array<double, 1>{p.value}; });
}

// The time is shown in UTC to the minute, so seconds and milliseconds do not appear in the text
// report.
QString utcText(qint64 msecs)
{
    return QDateTime::fromMSecsSinceEpoch(msecs, Qt::UTC)
        .toString(QStringLiteral("yyyy-MM-dd hh:mm"));
}

/// The first point of `points` in `colour` (a mark, not a filler), or null.
const QuotePoint *markOf(const std::vector<QuotePoint> &points, std::uint32_t colour)
{
    for (const QuotePoint &p : points)
        if (p.colour == colour)
            return &p;
    return nullptr;
}

void addQuote(ReportWriter &report, const QuoteChart &r)
{
    const QString title = QCoreApplication::translate("Report", "На графике");
    if (r.error) {
        report.addError("quote", title, *r.error);
        return;
    }
    // Any shape other than Up is written as "down".
    const char *shape = r.openShape == OpenShape::Up ? "up" : "down";
    if (report.json()) {
        Json json = Json::object();
        json.insert("title", r.title);
        json.insert("file", r.file);
        // The version is written as JSON null when the chart has none, so the member is always
        // present.
        json.insert("version", r.version ? Json(*r.version) : Json());
        // Only where they apply, so a drawing from a .hst file reads as it always did.
        if (r.builtFrom)
            json.insert("built_from", Timeframes()[size_t(*r.builtFrom)].latin);
        // "skipped" counts rows that could not be read. It is written only for files that are not
        // History files.
        if (r.kind != BarFileKind::History)
            json.insert("skipped", r.skipped);
        json.insert("open_shape", shape);
        json.insert("candles", candlesJson(r.candles));
        json.insert("open", marksJson(r.open));
        json.insert("close", marksJson(r.close));
        json.insert("sl", marksJson(r.stopLoss));
        json.insert("tp", marksJson(r.takeProfit));
        report.addJson("quote", json);
        return;
    }
    const QString version =
        r.version ? QString::number(*r.version) : QCoreApplication::translate("Report", "нет");
    // History files show their version in the heading. Other files show how many of their rows
    // were not read instead.
    QString text = r.kind == BarFileKind::History
                       ? QCoreApplication::translate("Report", "%1\n  %2, файл %3 (версия %4)\n")
                             .arg(title, r.title, r.file, version)
                       : QCoreApplication::translate(
                             "Report", "%1\n  %2, файл %3 (выгрузка, строк не прочитано: %4)\n")
                             .arg(title, r.title, r.file)
                             .arg(r.skipped);
    // An empty chart shows a count of zero, with no range, because front() and back() need at
    // least one candle.
    if (r.candles.empty()) {
        text += QCoreApplication::translate("Report", "  Свечей: 0\n");
    } else {
        text += QCoreApplication::translate("Report", "  Свечей: %1, %2 .. %3 UTC\n")
                    .arg(r.candles.size())
                    .arg(utcText(r.candles.front().msecs), utcText(r.candles.back().msecs));
    }
    // A mark prints as its UTC time and value. QLocale::FloatingPointShortest prints the fewest
    // digits that still read back as the same double.
    auto mark = [](const QuotePoint *p) {
        return p ? QCoreApplication::translate("Report", "%1 по %2")
                       .arg(utcText(p->msecs),
                            QString::number(p->value, 'g', QLocale::FloatingPointShortest))
                 : QCoreApplication::translate("Report", "нет");
    };
    // The open and close markers are both looked for in yellow, each in its own vector. The stop
    // is looked for in red and the take in aqua.
    text += QCoreApplication::translate("Report",
                                        "  Открытие (%1): %2; стоп %3; тейк %4\n  Закрытие: %5\n\n")
                .arg(QString::fromLatin1(shape), mark(markOf(r.open, QuoteColour::Yellow)),
                     mark(markOf(r.stopLoss, QuoteColour::Red)),
                     mark(markOf(r.takeProfit, QuoteColour::Aqua)),
                     mark(markOf(r.close, QuoteColour::Yellow)));
    report.addText(text);
}

// This finds the row for the requested ticket, then draws that trade with the chart settings taken
// from the options.
QuoteChart drawQuote(const StatementTable &table, const ReportOptions &options,
                     const RowSelection &rows)
{
    int row = -1;
    // Without a filter, the whole table is searched. With one, only the chosen rows are compared
    // byte for byte as UTF-8, and the first match wins, so a ticket the filter leaves out is
    // reported as not found.
    if (rows.isAll()) {
        row = FirstRowWithTicket(table, options.quoteTicket);
    } else {
        const QByteArray ticket = options.quoteTicket.toUtf8();
        for (const int r : rows.of(table))
            if (table.cellUtf8(r, Column::Ticket) ==
                std::string_view(ticket.constData(), size_t(ticket.size()))) {
                row = r;
                break;
            }
    }
    // With no matching row, the result is a failed chart. Its CellError has row -1, the Ticket
    // column and the ticket text that was searched for.
    if (row < 0)
        return FailedResult<QuoteChart>(
            CellError{-1, ColumnName(Column::Ticket), options.quoteTicket,
                      QCoreApplication::translate("Report", "нет сделки с таким тикетом")});
    QuoteSettings settings;
    settings.historyFolder = options.historyFolder;
    settings.timeframe = options.timeframe;
    // at() throws std::out_of_range on a timeframe index past the table. On a worker thread that
    // exception reaches the writing thread through the section's future.
    settings.timeframeText = Timeframes().at(size_t(options.timeframe)).caption;
    // The chart settings take their numbers as text, so the bar limit and GMT shift are converted
    // here.
    settings.barLimit = QString::number(options.bars);
    settings.gmtShift = QString::number(options.gmtShift);
    settings.decimalSeparator = options.decimalSeparator;
    return DrawTrade(SelectTrade(table, row), settings);
}

/// {"symbol": value, ...} of symbol notes; `integers` writes the values as JSON integers.
Json notesJson(const std::vector<SymbolNote> &notes, bool integers)
{
    Json json = Json::object();
    for (const SymbolNote &note : notes)
        json.insert(note.symbol.toStdString().c_str(),
                    integers ? Json(note.text.toInt()) : Json(note.text));
    return json;
}

/// [[row, "ticket", mae, mfe, result], ...] written straight into the output.
Json excursionTradesJson(const ExcursionsResult &r, const StatementTable &table)
{
    // Each trade is written as [row, "ticket", mae, mfe, result]. The three measures are 64-bit
    // integers, written with std::to_string.
    return Json::deferred([&r, &table](JsonOut &sink) {
        std::string &o = sink.buffer();
        o += '[';
        for (size_t i = 0; i < r.trades.size(); ++i) {
            const ExcursionTrade &t = r.trades[i];
            o += i ? ", [" : "[";
            o += std::to_string(t.row);
            o += ", ";
            // The ticket is read from the statement table at the trade's row and escaped as a JSON
            // string.
            Json::writeString(o, table.cellUtf8(t.row, Column::Ticket));
            for (const qint64 v : {t.mae, t.mfe, t.result}) {
                o += ", ";
                o += std::to_string(v);
            }
            o += ']';
            sink.maybeFlush();
        }
        o += ']';
    });
}

// In text, both note lists are shown as "symbol text" pairs, or as "none" when a list is empty,
// followed by the number of trades measured and the grid.
void addExcursions(ReportWriter &report, const StatementTable &table, const ExcursionsResult &r)
{
    const QString title = ExcursionsCaption();
    if (r.error) {
        report.addError("excursions", title, *r.error);
        return;
    }
    if (report.json()) {
        Json json = Json::object();
        // Timeframe notes stay strings and missing-quote notes become numbers, which is why
        // notesJson has its `integers` switch.
        json.insert("timeframes", notesJson(r.timeframes, false));
        json.insert("trades", excursionTradesJson(r, table));
        json.insert("missing", notesJson(r.missing, true));
        json.insert("grid", gridJson(r.grid));
        report.addJson("excursions", json);
        return;
    }
    const auto notes = [](const std::vector<SymbolNote> &list) {
        QStringList texts;
        for (const SymbolNote &note : list)
            texts.append(note.symbol + QLatin1Char(' ') + note.text);
        return texts.isEmpty() ? QCoreApplication::translate("Report", "нет")
                               : texts.join(QStringLiteral(", "));
    };
    report.addText(
        QCoreApplication::translate(
            "Report", "%1\n  Таймфреймы: %2\n  Нет котировок: %3\n  Сделок измерено: %4\n")
            .arg(title, notes(r.timeframes), notes(r.missing))
            .arg(r.trades.size()) +
        RenderTextTable(r.grid, 4) + QLatin1Char('\n'));
}

// JSON flattens every figure's numbers into one object after "terminal". Text lays the figures out
// on the terminal's own lines.
void addSummary(ReportWriter &report, const AccountSummaryResult &r)
{
    const QString title = SummaryCaption();
    if (r.error) {
        report.addError("summary", title, *r.error);
        return;
    }
    if (report.json()) {
        Json json = Json::object();
        json.insert("terminal", SummaryKindName(r.kind));
        // Keys from all figures go into the same object at one level, so the keys stand side by
        // side rather than being grouped by figure.
        for (const Figure &figure : r.texts)
            for (const FigureNumber &number : figure.numbers)
                json.insert(number.key, number.text);
        report.addJson("summary", json);
        return;
    }
    // The terminal's layout: a leading word, then three captions each with its value.
    std::vector<QStringList> grid;
    // Each key gives two cells: a caption (or the line's lead word in the first slot) and the
    // figure's shown value. A key with no figure gives two empty cells.
    for (const FigureLine &line : SummaryLayout(r.kind)) {
        QStringList cells;
        for (size_t i = 0; i < line.keys.size(); ++i) {
            const Figure *figure = FindFigure(r.texts, line.keys[i]);
            cells << (i == 0 && line.lead ? QCoreApplication::translate("AccountSummary", line.lead)
                      : figure            ? figure->caption + QLatin1Char(':')
                                          : QString())
                  << (figure ? figure->shown() : QString());
        }
        // Trailing empty cells are dropped. A line of three keys whose last figure is missing thus
        // renders four cells, not six, and adds no empty column.
        while (!cells.isEmpty() && cells.last().isEmpty())
            cells.removeLast();
        grid.push_back(cells);
    }
    report.addText(title + QLatin1Char('\n') + RenderTextTable(grid) + QLatin1Char('\n'));
}

/// [[t, y, "ticket"], ...] of the underwater curve, written straight into the output.
Json underwaterJson(const ReturnsResult &r, const StatementTable &table)
{
    // `underwaterMsecs` runs parallel to the curve's values and is read at the same index, so each
    // point is [time, depth, "ticket"].
    return Json::deferred([&r, &table](JsonOut &sink) {
        std::string &o = sink.buffer();
        o += '[';
        // One stack buffer is reused for the time and the depth, because each is appended to the
        // output before the next is formatted into it.
        char number[Json::kNumberChars];
        for (size_t i = 0; i < r.underwater.size(); ++i) {
            o += i ? ", [" : "[";
            o.append(
                number,
                size_t(std::to_chars(number, number + sizeof number, r.underwaterMsecs[i]).ptr -
                       number));
            o += ", ";
            o.append(number, size_t(Json::formatNumber(number, r.underwater.values[i]) - number));
            o += ", ";
            Json::writeString(o, r.underwater.labelUtf8(table, i));
            o += ']';
            sink.maybeFlush();
        }
        o += ']';
    });
}

// The name member is "hour" or "bucket", so the two group lists share one shape apart from that
// key.
Json groupJson(const char *key, const QString &name, const ReturnsGroup &group)
{
    Json j = Json::object();
    j.insert(key, name);
    j.insert("trades", group.tradesText);
    j.insert("net", group.netText);
    j.insert("win_percent", group.winPercentText);
    return j;
}

/// The rows of hours or holding buckets as a text table.
std::vector<QStringList> groupsGrid(const QString &caption, const QStringList &names,
                                    const ReturnsGroup *groups)
{
    std::vector<QStringList> grid{{caption, QCoreApplication::translate("Report", "Сделок"),
                                   QCoreApplication::translate("Report", "Итог"),
                                   QCoreApplication::translate("Report", "Выигрышных, %")}};
    for (int i = 0; i < names.size(); ++i)
        grid.push_back(
            {names[i], groups[i].tradesText, groups[i].netText, groups[i].winPercentText});
    return grid;
}

// A batch line takes only the gain and the monthly table. Full JSON writes every part of the
// result, and text prints tables together with summary lines.
void addReturns(ReportWriter &report, const StatementTable &table, const ReturnsResult &r)
{
    const QString title = ReturnsCaption();
    if (r.error) {
        report.addError("returns", title, *r.error);
        return;
    }
    QStringList hourNames;
    // The hours are named 0 to 23 in both formats.
    for (int h = 0; h < 24; ++h)
        hourNames.append(QString::number(h));
    const QStringList bucketNames = HoldingBucketNames();
    if (report.json()) {
        Json monthly = Json::array();
        for (const ReturnsYear &y : r.monthly) {
            Json percent = Json::array(), money = Json::array();
            // Each year gives twelve months of percent and money texts, written as two parallel
            // arrays.
            for (size_t m = 0; m < 12; ++m) {
                percent.append(y.percentText[m]);
                money.append(y.moneyText[m]);
            }
            Json row = Json::object();
            row.insert("year", QString::number(y.year));
            row.insert("percent", std::move(percent));
            row.insert("money", std::move(money));
            row.insert("year_percent", y.yearPercentText);
            row.insert("year_money", y.yearMoneyText);
            monthly.append(std::move(row));
        }
        // The line version stops once the gain and the monthly rows are built, before the daily,
        // hourly, holding and underwater parts are made.
        if (report.line()) {
            Json json = Json::object();
            json.insert("gain_percent", r.gainPercentText);
            json.insert("monthly", std::move(monthly));
            report.addJson("returns", json);
            return;
        }
        Json daily = Json::array();
        for (const ReturnsDay &d : r.daily) {
            Json day = Json::array();
            day.append(d.date);
            day.append(d.tradesText);
            day.append(d.netText);
            day.append(d.gainText);
            daily.append(std::move(day));
        }
        Json hours = Json::array();
        for (size_t h = 0; h < r.hours.size(); ++h)
            hours.append(groupJson("hour", hourNames[int(h)], r.hours[h]));
        Json holding = Json::array();
        for (size_t b = 0; b < r.holding.size(); ++b)
            holding.append(groupJson("bucket", bucketNames[int(b)], r.holding[b]));
        const ReturnsLimits &l = r.limits;
        Json breachDays = Json::array();
        for (const QString &day : l.breachDays)
            breachDays.append(day);
        Json limits = Json::object();
        limits.insert("daily_limit_percent", l.dailyLimitPercentText);
        limits.insert("max_limit_percent", l.maxLimitPercentText);
        limits.insert("worst_day", l.worstDay);
        limits.insert("worst_day_loss", l.worstDayLossText);
        limits.insert("breach_days", std::move(breachDays));
        limits.insert("max_loss_breached_at", l.maxLossBreachedAt);

        Json json = Json::object();
        json.insert("initial_deposit", r.initialDepositText);
        json.insert("gain_percent", r.gainPercentText);
        json.insert("unmeasured", r.unmeasuredText);
        json.insert("monthly", std::move(monthly));
        json.insert("daily", std::move(daily));
        json.insert("hours", std::move(hours));
        json.insert("holding", std::move(holding));
        json.insert("underwater", underwaterJson(r, table));
        json.insert("longest_underwater_days", r.longestUnderwaterDaysText);
        json.insert("limits", std::move(limits));
        report.addJson("returns", json);
        return;
    }

    const QChar sep = report.options().decimalSeparator;
    QString text = title + QLatin1Char('\n');
    text += QCoreApplication::translate(
                "Report", "  Начальный депозит: %1   Доходность: %2%   Без доходности (счёт "
                          "пуст): %3\n")
                .arg(r.initialDepositText, r.gainPercentText, r.unmeasuredText);
    // Two monthly tables, percent first and then money, are rendered from the same result.
    for (const bool money : {false, true}) {
        text += money ? QCoreApplication::translate("Report", "  По месяцам, деньги\n")
                      : QCoreApplication::translate("Report", "  По месяцам, %\n");
        text += RenderTextTable(ReturnsMonthlyGrid(r, money).grid, 4);
    }
    text += QCoreApplication::translate("Report", "  Дней со сделками: %1").arg(r.daily.size());
    if (!r.daily.empty()) {
        // Days are ranked by net result. minmax_element gives the first of equally bad days as the
        // worst and the last of equally good days as the best.
        const auto [worst, best] = std::minmax_element(
            r.daily.begin(), r.daily.end(),
            [](const ReturnsDay &a, const ReturnsDay &b) { return a.net < b.net; });
        text += QCoreApplication::translate("Report", ", лучший %1 (%2), худший %3 (%4)")
                    .arg(best->date, best->netText, worst->date, worst->netText);
    }
    text += QCoreApplication::translate("Report", "\n  По часам открытия\n");
    text += RenderTextTable(
        groupsGrid(QCoreApplication::translate("Report", "Час"), hourNames, r.hours.data()), 4);
    text += QCoreApplication::translate("Report", "  По времени удержания\n");
    text += RenderTextTable(groupsGrid(QCoreApplication::translate("Report", "Удержание"),
                                       bucketNames, r.holding.data()),
                            4);
    // The deepest point is the smallest underwater value. An empty curve prints 0 instead of
    // dereferencing end().
    const auto deepest = std::min_element(r.underwater.values.begin(), r.underwater.values.end());
    text += QCoreApplication::translate(
                "Report", "  Под пиком: %1 точек, глубже всего %2%, дольше всего %3 дн.\n")
                .arg(r.underwater.size())
                .arg(FormatMoney(deepest == r.underwater.values.end() ? 0.0 : *deepest, sep),
                     r.longestUnderwaterDaysText);
    // Each limit line is indented by two spaces to sit under the section title like the other
    // lines.
    for (const QString &line : ReturnsLimitLines(r, sep))
        text += QStringLiteral("  ") + line + QLatin1Char('\n');
    report.addText(text + QLatin1Char('\n'));
}

/// How a computed section is written.
using SectionWriter = std::function<void(ReportWriter &)>;

/// The rows the sections compute over, or why the filter could not choose them.
struct ReportRows {
    // These are the rows chosen by the filter. They are still set when `error` is set, but no
    // section computes over them then.
    RowSelection rows;
    std::optional<CellError> error;
};

/// One section of the report: computed from the table (on a thread of its own) into a writer.
/// `options` holds the account as the filter leaves it.
using SectionComputation = SectionWriter (*)(const StatementTable &table,
                                             const ReportOptions &options, const ReportRows &rows);

/// The section's result, or only the filter's error when the rows could not be chosen.
template <typename Result, typename Compute>
std::shared_ptr<Result> sectionResult(const ReportRows &rows, Compute compute)
{
    // When the filter failed, compute is never called and every section carries the filter's
    // error. The shared_ptr lets the returned writer hold the result until it has been written.
    return std::make_shared<Result>(rows.error ? FailedResult<Result>(*rows.error) : compute());
}

/// The account as the summary and returns sections start from it: the statement's own starting
/// balance unless --balance was given, its money rows, and a Trade History Report's opening deals.
SummarySettings accountSettings(const ReportOptions &options)
{
    SummarySettings settings;
    settings.initialBalance = QString::number(options.balance);
    if (options.account) {
        if (!options.balanceGiven)
            settings.startingBalance = options.account->startingBalance;
        settings.operations = options.account->operations;
    }
    settings.decimalSeparator = options.decimalSeparator;
    settings.mt5 = options.mt5;
    return settings;
}

/// The sections in the order they are written; a new section is one more entry.
const SectionComputation kSections[] = {
    [](const StatementTable &table, const ReportOptions &options,
       const ReportRows &rows) -> SectionWriter {
        // Statistics applies the same balance rule as accountSettings and also passes the server
        // offset as text.
        StatisticsSettings settings;
        settings.serverOffset = QString::number(options.serverOffset);
        settings.initialBalance = QString::number(options.balance);
        if (options.account && !options.balanceGiven)
            settings.startingBalance = options.account->startingBalance;
        if (options.account)
            settings.operations = options.account->operations;
        settings.decimalSeparator = options.decimalSeparator;
        auto r = sectionResult<StatisticsResult>(
            rows, [&] { return CalculateSessionStatistics(table, settings, rows.rows); });
        // The writer keeps the result alive through `r` and reads the table by reference, so the
        // table must outlive every writer.
        return [r, &table](ReportWriter &report) { addStatistics(report, table, *r); };
    },
    [](const StatementTable &table, const ReportOptions &options,
       const ReportRows &rows) -> SectionWriter {
        auto r = sectionResult<PairsResult>(
            rows, [&] { return CalculatePairResults(table, options.decimalSeparator, rows.rows); });
        return [r](ReportWriter &report) { addPairs(report, *r); };
    },
    [](const StatementTable &table, const ReportOptions &options,
       const ReportRows &rows) -> SectionWriter {
        auto r = sectionResult<WeekdaysResult>(rows, [&] {
            return CalculateWeekdayResults(table, options.decimalSeparator, rows.rows);
        });
        return [r](ReportWriter &report) { addWeekdays(report, *r); };
    },
    [](const StatementTable &table, const ReportOptions &options,
       const ReportRows &rows) -> SectionWriter {
        RiskSettings settings;
        // Risk has its own balance option and its own "given" flag, so it can start from a
        // different balance than the other sections.
        settings.initialBalance = QString::number(options.riskBalance);
        if (options.account && !options.riskBalanceGiven)
            settings.startingBalance = options.account->startingBalance;
        if (options.account)
            settings.operations = options.account->operations;
        settings.decimalSeparator = options.decimalSeparator;
        auto r = sectionResult<RiskResult>(
            rows, [&] { return CalculateRiskResults(table, settings, rows.rows); });
        return [r, &table](ReportWriter &report) { addRisk(report, table, *r); };
    },
    [](const StatementTable &table, const ReportOptions &options,
       const ReportRows &rows) -> SectionWriter {
        auto r = sectionResult<OutcomesResult>(rows, [&] {
            return CalculateExitOutcomes(table, options.decimalSeparator, rows.rows);
        });
        return [r](ReportWriter &report) { addOutcomes(report, *r); };
    },
    [](const StatementTable &table, const ReportOptions &options,
       const ReportRows &rows) -> SectionWriter {
        auto r = sectionResult<StreaksResult>(
            rows, [&] { return CalculateStreaks(table, options.decimalSeparator, rows.rows); });
        return [r](ReportWriter &report) { addStreaks(report, *r); };
    },
    [](const StatementTable &table, const ReportOptions &options,
       const ReportRows &rows) -> SectionWriter {
        SummarySettings settings = accountSettings(options);
        // The summary section asks for no balance curve.
        settings.balanceCurve = false;
        auto r = sectionResult<AccountSummaryResult>(
            rows, [&] { return CalculateAccountSummary(table, settings, rows.rows); });
        return [r](ReportWriter &report) { addSummary(report, *r); };
    },
    [](const StatementTable &table, const ReportOptions &options,
       const ReportRows &rows) -> SectionWriter {
        // The initial deposit and the money rows exactly as the summary section takes them.
        ReturnsSettings settings;
        // Returns starts from the same account settings as the summary, so the initial deposit and
        // money rows agree between the two sections.
        settings.account = accountSettings(options);
        settings.dailyLimitPercent = options.dailyLimit;
        settings.maxLimitPercent = options.maxLimit;
        auto r = sectionResult<ReturnsResult>(
            rows, [&] { return CalculateReturns(table, settings, rows.rows); });
        return [r, &table](ReportWriter &report) { addReturns(report, table, *r); };
    },
    [](const StatementTable &table, const ReportOptions &options,
       const ReportRows &rows) -> SectionWriter {
        // Without a quote ticket the writer does nothing, and the "quote" key is absent from the
        // output.
        if (options.quoteTicket.isEmpty())
            return [](ReportWriter &) {};
        auto r =
            sectionResult<QuoteChart>(rows, [&] { return drawQuote(table, options, rows.rows); });
        return [r](ReportWriter &report) { addQuote(report, *r); };
    },
    [](const StatementTable &table, const ReportOptions &options,
       const ReportRows &rows) -> SectionWriter {
        // Excursions are computed only when asked for. Otherwise this entry, like the quote entry,
        // writes nothing.
        if (!options.excursions)
            return [](ReportWriter &) {};
        ExcursionsSettings settings;
        settings.historyFolder = options.historyFolder;
        settings.gmtShift = QString::number(options.gmtShift);
        settings.decimalSeparator = options.decimalSeparator;
        auto r = sectionResult<ExcursionsResult>(
            rows, [&] { return CalculateExcursions(table, settings, rows.rows); });
        return [r, &table](ReportWriter &report) { addExcursions(report, table, *r); };
    },
};

/// The key each entry of kSections is written under, in the same order.
const char *const kSectionKeys[] = {"statistics", "pairs",   "weekdays", "risk",  "outcomes",
                                    "streaks",    "summary", "returns",  "quote", "excursions"};
// This catches a section added to kSections without its key, which would otherwise shift every
// later key by one.
static_assert(std::size(kSectionKeys) == std::size(kSections), "a key for every section");

/// The sections a line of the batch report holds (each writes only its part there).
bool inLine(const char *key)
{
    // A batch line carries these three sections. Each of them checks line() and writes only its
    // short part.
    for (const char *lineKey : {"statistics", "summary", "returns"})
        if (std::strcmp(key, lineKey) == 0)
            return true;
    return false;
}

/// The options as the sections take them under the filter (its account) and the rows it chose.
struct FilteredReport {
    ReportOptions options;
    ReportRows rows;
};

FilteredReport filterReport(const StatementTable &table, const ReportOptions &options)
{
    // The options are copied so that the filtered account can replace the caller's account without
    // changing it.
    FilteredReport out{options, {}};
    RowFilterResult chosen = SelectRows(table, options.filter);
    out.rows.rows = std::move(chosen.rows);
    out.rows.error = std::move(chosen.error);
    // After a filter error, the account is left unfiltered. Every section reports the filter error
    // and computes nothing anyway.
    if (out.rows.error)
        return out;
    // The account's money rows and the opening deals are cut down to the chosen rows. An error
    // here is stored like a filter error, so every section reports it.
    FilteredAccount account = FilterAccount(table, options.filter, out.rows.rows, options.account,
                                            options.mt5, options.decimalSeparator);
    out.rows.error = std::move(account.error);
    out.options.account = std::move(account.account);
    out.options.mt5 = std::move(account.mt5);
    return out;
}

/// The passing rows, null when the filter could not choose them.
Json selectedJson(const StatementTable &table, const ReportRows &rows)
{
    // Null marks a filter that failed. A number is the count of rows that passed.
    return rows.error ? Json() : Json(rows.rows.count(table));
}

/// The filter as the report's "filter" member: null for what is not set.
Json filterJson(const RowFilter &filter)
{
    Json json = Json::object();
    // Every member is always present, as null when that part of the filter is unset, so readers
    // need not test for missing keys.
    json.insert("from", filter.from ? Json(FilterDateText(*filter.from)) : Json());
    json.insert("to", filter.to ? Json(FilterDateText(*filter.to)) : Json());
    Json symbols;
    if (filter.symbols) {
        symbols = Json::array();
        for (const QString &symbol : *filter.symbols)
            symbols.append(symbol);
    }
    json.insert("symbols", std::move(symbols));
    const char *side = TradeSideName(filter.side);
    json.insert("side", side ? Json(side) : Json());
    return json;
}

/// The text report's line telling the filter and how many rows pass.
QString filterLine(const StatementTable &table, const RowFilter &filter, const ReportRows &rows)
{
    // An open end of the date range is shown as a dash, and unset symbols or side are shown with
    // the "all" word.
    const QString open = QStringLiteral("—");
    const QString all = QCoreApplication::translate("Report", "все");
    const char *side = TradeSideName(filter.side);
    // When the filter failed, the passing count is shown as "?".
    const QString selected =
        rows.error ? QStringLiteral("?") : QString::number(rows.rows.count(table));
    return QCoreApplication::translate("Report", "Отбор: с %1 по %2, пары: %3, направление: %4 — "
                                                 "сделок %5 из %6\n")
        .arg(filter.from ? FilterDateText(*filter.from) : open,
             filter.to ? FilterDateText(*filter.to) : open,
             filter.symbols ? filter.symbols->join(QStringLiteral(", ")) : all,
             side ? QString::fromLatin1(side) : all, selected)
        .arg(table.rowCount() - 1);
}

/// Writes `head` through `report`, then computes the sections that `wanted` takes (all without
/// it) over `rows` and writes them in report order. Each is written, and its result let go, as
/// soon as it and those before it are done.
void writeSections(ReportWriter &report, const StatementTable &table, const ReportOptions &options,
                   const ReportRows &rows, bool (*wanted)(const char *key),
                   const std::function<void(ReportWriter &)> &head)
{
    // The section indexes are kept in report order. A null `wanted` keeps all ten sections, and
    // inLine keeps three.
    std::vector<size_t> chosen;
    for (size_t i = 0; i < std::size(kSections); ++i)
        if (!wanted || wanted(kSectionKeys[i]))
            chosen.push_back(i);
    // On the calling thread each section is computed and written at once, so only one result is
    // held at a time.
    if (options.sectionsOnCallingThread) {
        head(report);
        for (const size_t i : chosen)
            kSections[i](table, options, rows)(report);
        return;
    }
    // The analyses are independent pure functions over the same read-only table. They are taken
    // in report order by one thread per core but one (this thread writes): running them all at
    // once would be no faster and would hold every section's working memory at once (over a
    // million trades, 2.6 times the file's size at the peak instead of 3.5).
    const size_t count = chosen.size();
    // There is one promise and future per chosen section. The futures are read in report order
    // regardless of which worker finishes first.
    std::vector<std::promise<SectionWriter>> computed(count);
    std::vector<std::future<SectionWriter>> sections(count);
    for (size_t i = 0; i < count; ++i)
        sections[i] = computed[i].get_future();
    // Workers take indexes from this counter, so sections start in report order and the earliest
    // ones are ready soonest for the writing thread.
    std::atomic<size_t> next{0};
    const auto work = [&] {
        for (size_t i; (i = next++) < count;) {
            // An exception from a section is stored in its promise. get() rethrows it on the
            // writing thread when that section's turn comes.
            try {
                computed[i].set_value(kSections[chosen[i]](table, options, rows));
            } catch (...) {
                computed[i].set_exception(std::current_exception());
            }
        }
    };
    // Hardware threads are clamped between 2 and count+1, and one is left for the writer. With 8
    // threads and 10 sections there are 7 workers; with 16 threads and 3 sections there are 3; and
    // with an unknown count, reported as 0, there is 1.
    const size_t threads =
        std::clamp<size_t>(std::thread::hardware_concurrency(), 2, count + 1) - 1;
    std::vector<std::thread> workers;
    for (size_t t = 0; t < threads; ++t)
        workers.emplace_back(work);
    // The head is written while the workers already compute, so it does not delay the first
    // section.
    head(report);
    // Each get() waits for that section. The writer it returns is a temporary, so the section's
    // result is released as soon as it has been written.
    for (std::future<SectionWriter> &section : sections)
        section.get()(report);
    // Every index has been taken and written once the loop ends, so the joins only wait for
    // workers to see that the counter has passed `count`.
    for (std::thread &worker : workers)
        worker.join();
}

void addStatementSummary(ReportWriter &report, const QString &file, const StatementTable &table,
                         const ReportRows &selection)
{
    // The table's row count less one is printed as the number of trades.
    const int rows = table.rowCount() - 1;
    const SymbolList symbols = SymbolList::BuildSymbolList(table);
    // This is the account a Trade History Report names, distinct from `options.account`, which
    // holds the balance data.
    const std::optional<Mt5Account> &account = report.options().reportAccount;
    // In JSON these are separate top-level members written before the sections, not one nested
    // section.
    if (report.json()) {
        report.addJson("file", Json(file));
        report.addJson("format", Json(StatementFormatName(report.options().format)));
        if (account) {
            Json a = Json::object();
            a.insert("login", account->login);
            a.insert("currency", account->currency);
            a.insert("server", account->server);
            a.insert("type", account->tradeMode);
            a.insert("company", account->company);
            report.addJson("account", a);
        }
        report.addJson("rows", Json(rows));
        report.addJson("selected", selectedJson(table, selection));
        report.addJson("filter", filterJson(report.options().filter));
        Json names = Json::array();
        for (int i = 0; i < symbols.count(); ++i)
            names.append(symbols.at(i));
        report.addJson("symbols", names);
    } else {
        const QString accountLine =
            account ? QCoreApplication::translate("Report", "Счёт: %1\n").arg(account->describe())
                    : QString();
        // The filter line is printed only when a filter is set, so an unfiltered text report has
        // no filter line.
        const QString filter = report.options().filter.isEmpty()
                                   ? QString()
                                   : filterLine(table, report.options().filter, selection);
        report.addText(QCoreApplication::translate(
                           "Report", "Файл: %1\n%2Сделок: %3\nВалютные пары (%4): %5\n%6\n")
                           .arg(file, accountLine)
                           .arg(rows)
                           .arg(symbols.count())
                           .arg(symbols.toStringList().join(QStringLiteral(", ")), filter));
    }
}

} // namespace

// This returns false when any section failed. The report, with the failed sections as errors, has
// still been written to `out` by then.
bool WriteReport(FILE *out, const QString &file, const StatementTable &table,
                 const ReportOptions &options)
{
    ReportWriter report(out, options);
    // The rows are filtered once, and every section computes over the same rows and the same
    // filtered account.
    const FilteredReport filtered = filterReport(table, options);
    writeSections(
        report, table, filtered.options, filtered.rows, nullptr,
        [&](ReportWriter &writer) { addStatementSummary(writer, file, table, filtered.rows); });
    report.finish();
    return !report.failed();
}

// This appends one line, {"file": ..., "error": ...}, followed by a newline, to `line`.
void WriteErrorLine(std::string &line, const QString &file, const QString &error)
{
    Json json = Json::object();
    json.insert("file", file);
    json.insert("error", error);
    JsonOut out;
    json.write(out);
    line += out.buffer();
    line += '\n';
}

bool WriteReportLine(std::string &line, const QString &file, const ImportResult &imported,
                     const ReportOptions &options)
{
    // The imported statement's account, format and report account replace those in the batch
    // options, so each line reflects its own file.
    ReportOptions statementOptions = options;
    statementOptions.account = imported.account;
    statementOptions.format = imported.format;
    statementOptions.reportAccount = imported.reportAccount;
    statementOptions.mt5 = imported.mt5;
    ReportWriter report(statementOptions);
    const FilteredReport filtered = filterReport(*imported.table, statementOptions);
    // inLine restricts the sections to the three a line carries, and the head writes only
    // identifying members.
    writeSections(report, *imported.table, filtered.options, filtered.rows, inLine,
                  [&](ReportWriter &writer) {
                      writer.addJson("file", Json(file));
                      writer.addJson("format", Json(StatementFormatName(imported.format)));
                      writer.addJson("rows", Json(imported.table->rowCount() - 1));
                      writer.addJson("selected", selectedJson(*imported.table, filtered.rows));
                      // The account, where the statement names it (a Trade History Report).
                      if (imported.reportAccount) {
                          writer.addJson("currency", Json(imported.reportAccount->currency));
                          writer.addJson("login", Json(imported.reportAccount->login));
                      }
                  });
    report.finish();
    // If any section failed, the whole line becomes an error line carrying the first section's
    // message, and the partly built line is discarded.
    if (report.failed()) {
        WriteErrorLine(line, file, report.firstError());
        return false;
    }
    // The finished line already ends with "}\n", so lines can be appended one after another.
    line += report.text();
    return true;
}
