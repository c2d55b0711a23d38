// Rows of the HTML or Excel report walked once: header block, tables found by shape, figures.
#include "formats/mt5report.h"

#include "formats/asciitext.h"
#include "formats/htmltablereader.h"
#include "formats/textencoding.h"
#include "formats/xlsxsheets.h"
#include "statement/parsenumber.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QHash>
#include <QRegularExpression>

#include <array>
#include <charconv>
#include <unordered_map>

namespace {

// ---------------------------------------------------------------------------------- layouts

enum class Section { None, Positions, Orders, Deals, OpenPositions, WorkingOrders, Results, Other };

enum Field {
    FTime,
    FTicket,
    FSymbol,
    FType,
    FDirection,
    FVolume,
    FPrice,
    FStopLoss,
    FTakeProfit,
    FCloseTime,
    FClosePrice,
    FMarketPrice,
    FOrder,
    FCost,
    FCommission,
    FFee,
    FSwap,
    FProfit,
    FBalance,
    FState,
    FComment,
    kFieldCount
};

// Names of the fields in notes: the terminal's English column names.
const char *const kFieldNames[kFieldCount] = {
    "Time",       "Position", "Symbol", "Type",   "Direction",    "Volume", "Price",
    "S / L",      "T / P",    "Time",   "Price",  "Market Price", "Order",  "Cost",
    "Commission", "Fee",      "Swap",   "Profit", "Balance",      "State",  "Comment"};

// One table of the report: its visible columns in order (the HTML's cells, left to right) and
// the Excel column of each; the HTML report adds one hidden cell to some tables.
struct TableLayout {
    Section section;
    std::vector<Field> fields;
    std::vector<int> excelColumns; // 0 = A
    Field hidden = kFieldCount;    // the HTML's hidden cell, if any ...
    int hiddenAt = -1;             // ... and its place among the row's cells
    bool headerHasHidden = false;  // the column header row has the hidden cell too
    const char *rowName;           // a row of this table in notes
};

const std::array<TableLayout, 5> kLayouts = {{
    {Section::Positions,
     {FTime, FTicket, FSymbol, FType, FVolume, FPrice, FStopLoss, FTakeProfit, FCloseTime,
      FClosePrice, FCommission, FSwap, FProfit},
     {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12},
     FComment,
     4,
     false,
     QT_TRANSLATE_NOOP("Mt5Report", "позиция")},
    {Section::Orders,
     {FTime, FTicket, FSymbol, FType, FVolume, FPrice, FStopLoss, FTakeProfit, FCloseTime, FState,
      FComment},
     {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 11},
     kFieldCount,
     -1,
     false,
     QT_TRANSLATE_NOOP("Mt5Report", "ордер")},
    {Section::Deals,
     {FTime, FTicket, FSymbol, FType, FDirection, FVolume, FPrice, FOrder, FCommission, FFee, FSwap,
      FProfit, FBalance, FComment},
     {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13},
     FCost,
     8,
     true,
     QT_TRANSLATE_NOOP("Mt5Report", "сделка")},
    {Section::OpenPositions,
     {FTime, FTicket, FSymbol, FType, FVolume, FPrice, FStopLoss, FTakeProfit, FMarketPrice, FSwap,
      FProfit, FComment},
     {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 12},
     kFieldCount,
     -1,
     false,
     QT_TRANSLATE_NOOP("Mt5Report", "открытая позиция")},
    {Section::WorkingOrders,
     {FTime, FTicket, FSymbol, FType, FVolume, FPrice, FStopLoss, FTakeProfit, FMarketPrice, FState,
      FComment},
     {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 11},
     kFieldCount,
     -1,
     false,
     QT_TRANSLATE_NOOP("Mt5Report", "отложенный ордер")},
}};

const TableLayout *layoutOf(Section section)
{
    for (const TableLayout &layout : kLayouts)
        if (layout.section == section)
            return &layout;
    return nullptr;
}

// Columns read from an Excel sheet: the report uses A to O.
constexpr int kExcelColumns = 16;
// Where the value of a "Label:" cell of an Excel sheet stands: three columns to its right.
constexpr int kExcelValueOffset = 3;
// Not more notes than this; the rest are counted.
constexpr int kMaxNotes = 50;

// ---------------------------------------------------------------------------------- rows

// One row as the parser takes it; its cells are valid while it is taken.
struct RowView {
    int sheet = -1;                      // the Excel sheet's place; -1 for HTML
    int line = 0;                        // the HTML text's line or the sheet's row number
    bool closed = true;                  // false: the file ended inside this row
    std::vector<std::string_view> cells; // HTML: cells left to right; Excel: by column
};

QString qstring(std::string_view utf8)
{
    return QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
}

std::string_view trimmed(std::string_view text)
{
    size_t b = 0, e = text.size();
    while (b < e && IsAsciiSpace(text[b]))
        ++b;
    while (e > b && IsAsciiSpace(text[e - 1]))
        --e;
    return text.substr(b, e - b);
}

// The blank at `at` (a blank, tab, no-break space or narrow no-break space): its length, or 0.
size_t blankAt(std::string_view text, size_t at)
{
    const char c = text[at];
    if (c == ' ' || c == '\t')
        return 1;
    if (c == '\xC2' && at + 1 < text.size() && text[at + 1] == '\xA0')
        return 2;
    if (c == '\xE2' && at + 2 < text.size() && text[at + 1] == '\x80' && text[at + 2] == '\xAF')
        return 3;
    return 0;
}

// `text` without its blanks (a number's thousands separators), in `scratch` when it had any.
std::string_view withoutBlanks(std::string_view text, std::string &scratch)
{
    size_t i = 0;
    while (i < text.size() && !blankAt(text, i))
        ++i;
    if (i == text.size())
        return text;
    scratch.assign(text.substr(0, i));
    while (i < text.size()) {
        if (const size_t n = blankAt(text, i)) {
            i += n;
            continue;
        }
        scratch.push_back(text[i++]);
    }
    return scratch;
}

bool isLabel(std::string_view cell)
{
    return (!cell.empty() && cell.back() == ':') ||
           (cell.size() >= 3 && cell.substr(cell.size() - 3) == "\xEF\xBC\x9A"); // '：'
}

// "YYYY.MM.DD HH:MM" with optional ":SS".
bool isDateTime(std::string_view text)
{
    if (text.size() != 16 && text.size() != 19)
        return false;
    static constexpr std::string_view kPattern = "dddd.dd.dd dd:dd:dd";
    for (size_t i = 0; i < text.size(); ++i) {
        const char p = kPattern[i];
        const char c = text[i];
        if (p == 'd' ? c < '0' || c > '9' : c != p)
            return false;
    }
    return true;
}

std::optional<double> numberOf(std::string_view text)
{
    std::string scratch;
    const std::string_view clean = withoutBlanks(text, scratch);
    if (clean.empty())
        return std::nullopt;
    return ParseNumber(clean, QLatin1Char('.'));
}

int nonEmptyCount(const RowView &row)
{
    int n = 0;
    for (const std::string_view c : row.cells)
        n += !c.empty();
    return n;
}

std::string_view firstNonEmpty(const RowView &row)
{
    for (const std::string_view c : row.cells)
        if (!c.empty())
            return c;
    return std::string_view();
}

// True when the first 8 KB of the text name the terminal as its maker.
bool madeByTerminal(std::string_view utf8)
{
    return FindNoCase(utf8.substr(0, 8 << 10), 0, "content=\"client terminal\"") !=
           std::string_view::npos;
}

// ---------------------------------------------------------------------------------- parser

struct LabelPair {
    QString label;
    std::optional<QString> value;
};

// Takes the rows of a report one at a time, as they are read.
class ReportParser {
public:
    explicit ReportParser(bool html) : m_html(html) {}

    /// Takes the next row; false once the rows turned out not to begin like a report.
    bool take(const RowView &row);
    /// True once the title and the account line were seen.
    bool confirmed() const
    {
        return m_phase == Phase::Body || (m_phase == Phase::Header && m_header.size() >= 2);
    }
    void setSheetName(int sheet, const QString &name)
    {
        if (int(m_sheetNames.size()) <= sheet)
            m_sheetNames.resize(size_t(sheet) + 1);
        m_sheetNames[size_t(sheet)] = name;
    }
    Mt5ReportReading finish();

private:
    enum class Phase { Title, Header, Body, NotReport };

    Mt5RowPlace placeOf(const RowView &row) const
    {
        Mt5RowPlace place;
        if (row.sheet >= 0 && size_t(row.sheet) < m_sheetNames.size())
            place.sheet = m_sheetNames[size_t(row.sheet)];
        place.line = row.line;
        return place;
    }
    std::vector<LabelPair> labelPairs(const RowView &row) const;
    bool isHeading(const RowView &row) const;
    bool headerFits(const RowView &header, const TableLayout &layout) const;
    void takeBodyRow(const RowView &row);
    bool takeFields(const RowView &row, const TableLayout &layout,
                    std::array<std::string_view, kFieldCount> *fields);
    void takeRow(const RowView &row, Section section);
    void note(const Mt5RowPlace &place, const QString &text);
    void tidyNumberTexts();

    bool m_html;
    Phase m_phase = Phase::Title;
    std::vector<QString> m_sheetNames;
    Mt5Report m_report;
    std::vector<LabelPair> m_header, m_summary, m_results;
    Section m_section = Section::None;
    bool m_afterHeading = false;    // a heading was read; the next row tells what it opens
    bool m_ordersUndecided = false; // Orders or Working Orders: the first row tells
    bool m_sawDeals = false;
    size_t m_headerCells = 0; // cells of the current table's column header row (HTML)
    int m_notesLeftOut = 0;
    std::string m_scratch;
    std::string m_priceScratch;
    // Texts that repeat from row to row (symbols, types, directions, states, volumes), each kept
    // once and shared, up to this many.
    static constexpr size_t kMaxShared = 4096;
    std::unordered_map<std::string, QString> m_shared;
    QString shared(std::string_view text)
    {
        if (text.empty())
            return QString();
        m_scratch.assign(text);
        const auto it = m_shared.find(m_scratch);
        if (it != m_shared.end())
            return it->second;
        QString q = qstring(text);
        if (m_shared.size() < kMaxShared)
            m_shared.emplace(m_scratch, q);
        return q;
    }
};

std::vector<LabelPair> ReportParser::labelPairs(const RowView &row) const
{
    std::vector<LabelPair> pairs;
    const size_t offset = m_html ? 1 : kExcelValueOffset;
    for (size_t i = 0; i < row.cells.size(); ++i) {
        if (!isLabel(row.cells[i]))
            continue;
        LabelPair pair{qstring(trimmed(row.cells[i])), std::nullopt};
        const size_t v = i + offset;
        if (v < row.cells.size() && !row.cells[v].empty() && !isLabel(row.cells[v]))
            pair.value = qstring(row.cells[v]);
        pairs.push_back(std::move(pair));
    }
    return pairs;
}

// A section heading: one text alone in the row's first cell, not a label, a time or a number.
bool ReportParser::isHeading(const RowView &row) const
{
    if (row.cells.empty() || row.cells[0].empty() || nonEmptyCount(row) != 1)
        return false;
    if (m_html && row.cells.size() != 1)
        return false;
    const std::string_view text = row.cells[0];
    return !isLabel(text) && !isDateTime(text) && !numberOf(text);
}

bool ReportParser::headerFits(const RowView &header, const TableLayout &layout) const
{
    const size_t n = layout.fields.size();
    if (m_html) {
        const size_t count = header.cells.size();
        return count == n || (layout.headerHasHidden && count == n + 1);
    }
    for (int c = 0; c < kExcelColumns; ++c) {
        const bool filled = size_t(c) < header.cells.size() && !header.cells[size_t(c)].empty();
        const bool wanted = std::find(layout.excelColumns.begin(), layout.excelColumns.end(), c) !=
                            layout.excelColumns.end();
        if (filled != wanted)
            return false;
    }
    return true;
}

void ReportParser::note(const Mt5RowPlace &place, const QString &text)
{
    if (m_report.notes.size() < kMaxNotes)
        m_report.notes.append(QStringLiteral("%1: %2").arg(place.describe(), text));
    else
        ++m_notesLeftOut;
}

// The row's cells by field; false (with a note) when the row has another number of cells.
bool ReportParser::takeFields(const RowView &row, const TableLayout &layout,
                              std::array<std::string_view, kFieldCount> *fields)
{
    const size_t n = layout.fields.size();
    if (!m_html) {
        for (size_t i = 0; i < n; ++i) {
            const size_t c = size_t(layout.excelColumns[i]);
            (*fields)[layout.fields[i]] = c < row.cells.size() ? row.cells[c] : std::string_view();
        }
        return true;
    }
    // A Deals row has the cells of its column header row (with or without the hidden Cost);
    // the Positions header lacks the hidden comment cell its rows have.
    const size_t count = row.cells.size();
    const bool withHidden = layout.hiddenAt >= 0 && count == n + 1;
    const size_t expected =
        layout.headerHasHidden ? m_headerCells : n + (layout.hiddenAt >= 0 ? 1 : 0);
    const bool fits = layout.headerHasHidden ? count == m_headerCells : count == n || withHidden;
    if (!fits) {
        note(placeOf(row),
             QCoreApplication::translate("Mt5Report", "%1 %2: %3 ячеек вместо %4 — строка не взята")
                 .arg(QCoreApplication::translate("Mt5Report", layout.rowName),
                      row.cells.size() > 1 ? qstring(row.cells[1]) : QString())
                 .arg(count)
                 .arg(expected));
        return false;
    }
    size_t cell = 0;
    for (size_t i = 0; i < n; ++i) {
        if (withHidden && int(cell) == layout.hiddenAt)
            (*fields)[layout.hidden] = row.cells[cell++];
        (*fields)[layout.fields[i]] = row.cells[cell++];
    }
    return true;
}

void ReportParser::takeRow(const RowView &row, Section section)
{
    const TableLayout *layout = layoutOf(section);
    if (!layout)
        return;
    const QString kind = QCoreApplication::translate("Mt5Report", layout->rowName);
    if (!row.closed) {
        note(placeOf(row), QCoreApplication::translate(
                               "Mt5Report", "файл кончается внутри строки (%1) — строка не взята")
                               .arg(kind));
        return;
    }
    std::array<std::string_view, kFieldCount> f;
    if (!takeFields(row, *layout, &f))
        return;
    for (std::string_view &text : f)
        text = trimmed(text);
    const std::string_view ticket = f[FTicket];
    bool bad = false;
    auto fail = [&](Field field, const QString &why) {
        if (!bad)
            note(placeOf(row), QCoreApplication::translate(
                                   "Mt5Report", "%1 %2: «%3» в столбце %4 — %5 — строка не взята")
                                   .arg(kind, qstring(ticket), qstring(f[field]),
                                        QString::fromLatin1(kFieldNames[field]), why));
        bad = true;
    };
    // Money: a number, or empty for none.
    auto money = [&](Field field) {
        if (f[field].empty())
            return 0.0;
        const auto v = numberOf(f[field]);
        if (!v)
            fail(field, QCoreApplication::translate("Mt5Report", "не число"));
        return v.value_or(0.0);
    };
    // A number kept as its text; `required`: it may not be empty; `repeats`: a text that
    // repeats from row to row (a volume), kept once.
    auto numberText = [&](Field field, bool required, bool repeats = false) {
        const std::string_view clean = withoutBlanks(f[field], m_priceScratch);
        if (clean.empty()) {
            if (required)
                fail(field, QCoreApplication::translate("Mt5Report", "пусто"));
            return QString();
        }
        if (!ParseNumber(clean, QLatin1Char('.')))
            fail(field, QCoreApplication::translate("Mt5Report", "не число"));
        return repeats ? shared(clean) : QString::fromLatin1(clean.data(), qsizetype(clean.size()));
    };
    auto timeText = [&](Field field) {
        if (!isDateTime(f[field]))
            fail(field, QCoreApplication::translate("Mt5Report", "не время ГГГГ.ММ.ДД ЧЧ:ММ:СС"));
        return QString::fromLatin1(f[field].data(), qsizetype(f[field].size()));
    };
    auto volume = [&](QString *text) {
        *text = numberText(FVolume, true, true);
        return ParseNumber(withoutBlanks(f[FVolume], m_priceScratch), QLatin1Char('.'))
            .value_or(0.0);
    };
    // "initial / filled" of an order.
    auto orderVolume = [&](Mt5Order *o) {
        const std::string_view v = f[FVolume];
        o->volumeText = shared(v);
        const size_t slash = v.find('/');
        const auto initial = numberOf(slash == std::string_view::npos ? v : v.substr(0, slash));
        const auto filled =
            slash == std::string_view::npos ? initial : numberOf(v.substr(slash + 1));
        if (!initial || !filled)
            fail(FVolume,
                 QCoreApplication::translate("Mt5Report", "не объём «начальный / исполненный»"));
        o->initialVolume = initial.value_or(0);
        o->filledVolume = filled.value_or(0);
    };

    switch (section) {
    case Section::Positions: {
        Mt5Position p;
        p.place = placeOf(row);
        p.openTime = timeText(FTime);
        p.ticket = qstring(ticket);
        p.symbol = shared(f[FSymbol]);
        p.type = shared(f[FType]);
        p.comment = qstring(f[FComment]);
        p.volume = volume(&p.volumeText);
        p.openPrice = numberText(FPrice, true);
        p.stopLoss = numberText(FStopLoss, false);
        p.takeProfit = numberText(FTakeProfit, false);
        p.closeTime = timeText(FCloseTime);
        p.closePrice = numberText(FClosePrice, true);
        p.commission = money(FCommission);
        p.swap = money(FSwap);
        p.profit = money(FProfit);
        if (!bad)
            m_report.positions.push_back(std::move(p));
        break;
    }
    case Section::Orders:
    case Section::WorkingOrders: {
        Mt5Order o;
        o.place = placeOf(row);
        o.openTime = timeText(FTime);
        o.ticket = qstring(ticket);
        o.symbol = shared(f[FSymbol]);
        o.type = shared(f[FType]);
        orderVolume(&o);
        o.price = qstring(withoutBlanks(f[FPrice], m_priceScratch)); // "market" for a market order
        o.stopLoss = numberText(FStopLoss, false);
        o.takeProfit = numberText(FTakeProfit, false);
        if (section == Section::Orders)
            o.time = qstring(f[FCloseTime]);
        else
            o.marketPrice = numberText(FMarketPrice, false);
        o.state = shared(f[FState]);
        o.comment = qstring(f[FComment]);
        if (!bad)
            (section == Section::Orders ? m_report.orders : m_report.workingOrders)
                .push_back(std::move(o));
        break;
    }
    case Section::Deals: {
        Mt5Deal d;
        d.place = placeOf(row);
        d.time = timeText(FTime);
        d.ticket = qstring(ticket);
        d.symbol = shared(f[FSymbol]);
        d.type = shared(f[FType]);
        d.direction = shared(f[FDirection]);
        const bool trade = d.isTrade();
        d.volumeText = numberText(FVolume, trade, true);
        d.volume =
            ParseNumber(withoutBlanks(f[FVolume], m_priceScratch), QLatin1Char('.')).value_or(0.0);
        d.price = numberText(FPrice, trade);
        d.order = qstring(f[FOrder]);
        d.cost = money(FCost);
        d.commission = money(FCommission);
        d.fee = money(FFee);
        d.swap = money(FSwap);
        d.profit = money(FProfit);
        if (!f[FBalance].empty())
            d.balance = money(FBalance);
        d.comment = qstring(f[FComment]);
        if (!bad)
            m_report.deals.push_back(std::move(d));
        break;
    }
    case Section::OpenPositions: {
        Mt5OpenPosition p;
        p.place = placeOf(row);
        p.openTime = timeText(FTime);
        p.ticket = qstring(ticket);
        p.symbol = shared(f[FSymbol]);
        p.type = shared(f[FType]);
        p.volume = volume(&p.volumeText);
        p.openPrice = numberText(FPrice, true);
        p.stopLoss = numberText(FStopLoss, false);
        p.takeProfit = numberText(FTakeProfit, false);
        p.marketPrice = numberText(FMarketPrice, false);
        p.swap = money(FSwap);
        p.profit = money(FProfit);
        p.comment = qstring(f[FComment]);
        if (!bad)
            m_report.openPositions.push_back(std::move(p));
        break;
    }
    default:
        break;
    }
}

bool ReportParser::take(const RowView &row)
{
    if (m_phase == Phase::NotReport)
        return false;
    if (nonEmptyCount(row) == 0)
        return true;
    switch (m_phase) {
    case Phase::Title:
        // The title stands alone like a heading.
        if (!isHeading(row)) {
            m_phase = Phase::NotReport;
            return false;
        }
        m_report.title = qstring(firstNonEmpty(row));
        m_phase = Phase::Header;
        return true;
    case Phase::Header:
        // Name, Account, Company and Date: the account line tells; then the first heading.
        if (isHeading(row) && m_header.size() >= 2) {
            m_phase = Phase::Body;
            break;
        }
        {
            std::vector<LabelPair> pairs = labelPairs(row);
            if (m_header.size() < 2 && (pairs.empty() || !pairs[0].value)) {
                m_phase = Phase::NotReport;
                return false;
            }
            if (!pairs.empty())
                m_header.push_back(std::move(pairs[0]));
            static const QRegularExpression account(QStringLiteral("^\\d+\\s*\\(.+\\)$"));
            if (m_header.size() == 2 && !account.match(*m_header[1].value).hasMatch()) {
                m_phase = Phase::NotReport;
                return false;
            }
        }
        return true;
    default:
        break;
    }
    takeBodyRow(row);
    return true;
}

void ReportParser::takeBodyRow(const RowView &row)
{
    if (isHeading(row)) {
        m_afterHeading = true;
        m_ordersUndecided = false;
        m_section = Section::Other;
        return;
    }
    if (m_afterHeading) {
        // What the heading opens: a column header row of one of the tables' shapes, or
        // "Label: value" pairs (the Results block).
        m_afterHeading = false;
        if (isLabel(firstNonEmpty(row))) {
            m_section = Section::Results;
        } else {
            m_section = Section::Other;
            for (const TableLayout &layout : kLayouts) {
                if (layout.section == Section::WorkingOrders || !headerFits(row, layout))
                    continue;
                m_section = layout.section;
                // Orders and Working Orders have the same shape: the first row tells.
                m_ordersUndecided = layout.section == Section::Orders;
                break;
            }
            m_sawDeals = m_sawDeals || m_section == Section::Deals;
            m_headerCells = row.cells.size();
            return; // the column header row: labels, not read
        }
    }
    if (m_ordersUndecided) {
        // A done time in the ninth cell (HTML and Excel alike) makes a row of Orders, a market
        // price one of Working Orders; an empty table is Orders the first time.
        m_ordersUndecided = false;
        if (!row.cells.empty() && isDateTime(row.cells[0]))
            m_section = row.cells.size() > 8 && isDateTime(row.cells[8]) ? Section::Orders
                                                                         : Section::WorkingOrders;
        else
            m_section = m_report.orders.empty() ? Section::Orders : Section::WorkingOrders;
    }
    if (layoutOf(m_section) && !row.cells.empty() && isDateTime(row.cells[0])) {
        takeRow(row, m_section);
        return;
    }
    if (m_section == Section::Other)
        return;
    const bool results = m_section == Section::Results;
    for (LabelPair &pair : labelPairs(row)) {
        if (results) {
            if (pair.value) // a label alone heads a group ("Balance Drawdown:")
                m_results.push_back(std::move(pair));
        } else {
            m_summary.push_back(std::move(pair));
        }
    }
    // Anything else is a totals row or a cut row: its figures follow from the rows.
    if (!row.closed && layoutOf(m_section))
        note(placeOf(row), QCoreApplication::translate(
                               "Mt5Report", "файл кончается внутри строки — строка не взята"));
}

Mt5ReportReading ReportParser::finish()
{
    Mt5ReportReading out;
    if (m_phase == Phase::NotReport || !confirmed()) {
        out.error = QCoreApplication::translate(
            "Mt5Report", "это не отчёт терминала «История торговли»: нет заголовка "
                         "отчёта со строкой счёта");
        out.notReport = true;
        return out;
    }
    if (!m_sawDeals) {
        out.error = QCoreApplication::translate(
            "Mt5Report", "в отчёте нет таблицы сделок — отчёт обрезан или это "
                         "отчёт другого вида");
        return out;
    }

    Mt5Account &account = m_report.account;
    auto headerValue = [&](size_t k) {
        return k < m_header.size() ? m_header[k].value.value_or(QString()) : QString();
    };
    account.name = headerValue(0);
    account.printed = headerValue(1);
    account.company = headerValue(2);
    account.date = headerValue(3);
    static const QRegularExpression line(QStringLiteral("^(\\d+)\\s*\\((.*)\\)$"));
    const QRegularExpressionMatch m = line.match(account.printed);
    if (m.hasMatch()) {
        account.login = m.captured(1);
        QStringList parts = m.captured(2).split(QLatin1Char(','));
        for (QString &p : parts)
            p = p.trimmed();
        account.currency = parts.value(0);
        if (parts.size() >= 4) {
            account.marginMode = parts.takeLast();
            account.tradeMode = parts.takeLast();
            account.server = parts.mid(1).join(QStringLiteral(", "));
        } else if (parts.size() >= 2) {
            account.server = parts.mid(1).join(QStringLiteral(", "));
        }
    }
    for (const LabelPair &pair : m_summary)
        m_report.summary.push_back({pair.label, pair.value.value_or(QString())});
    for (const LabelPair &pair : m_results)
        m_report.results.push_back({pair.label, pair.value.value_or(QString())});
    tidyNumberTexts();
    if (m_notesLeftOut > 0)
        m_report.notes.append(QCoreApplication::translate("Mt5Report", "… и ещё строк не взято: %1")
                                  .arg(m_notesLeftOut));
    out.report = std::move(m_report);
    return out;
}

// A number Excel wrote out in full ("0.88683999999999996": 17 significant digits) in its
// shortest form that reads back to the same value; other texts as they are.
bool shortenNumberText(QString *text)
{
    if (text->size() <= 16) // a sign or a point and at most 15 digits
        return false;
    int digits = 0;
    for (const QChar c : *text)
        digits += c.isDigit();
    if (digits <= 15)
        return false;
    const auto value = ParseNumber(*text, QLatin1Char('.'));
    if (!value)
        return false;
    char buffer[64];
    const auto [end, ec] =
        std::to_chars(buffer, buffer + sizeof buffer, *value, std::chars_format::fixed);
    if (ec != std::errc())
        return false;
    *text = QString::fromLatin1(buffer, end - buffer);
    return true;
}

int decimalsOf(const QString &text)
{
    const qsizetype dot = text.indexOf(QLatin1Char('.'));
    return dot < 0 ? 0 : int(text.size() - dot - 1);
}

// Excel writes a price in its shortest form, without the trailing zeros the terminal prints
// ("0.8851" for 0.88510): every price gets back the decimals of its symbol's longest price, so
// the point size read from it stays the symbol's. (The terminal's own prices have them all.)
void ReportParser::tidyNumberTexts()
{
    struct PriceText {
        QString *text;
        int symbol;
        int decimals;
    };
    QHash<QString, int> symbolIds;
    std::vector<int> symbolDecimals; // the most of any price of the symbol
    std::vector<PriceText> prices;
    auto price = [&](QString *text, const QString &symbol) {
        if (text->isEmpty() || !ParseNumber(*text, QLatin1Char('.')))
            return; // none set, or "market"
        shortenNumberText(text);
        auto id = symbolIds.constFind(symbol);
        if (id == symbolIds.cend()) {
            id = symbolIds.insert(symbol, int(symbolDecimals.size()));
            symbolDecimals.push_back(0);
        }
        const int decimals = decimalsOf(*text);
        prices.push_back({text, id.value(), decimals});
        int &most = symbolDecimals[size_t(id.value())];
        most = std::max(most, decimals);
    };
    for (Mt5Position &p : m_report.positions) {
        shortenNumberText(&p.volumeText);
        for (QString *t : {&p.openPrice, &p.stopLoss, &p.takeProfit, &p.closePrice})
            price(t, p.symbol);
    }
    for (Mt5Deal &d : m_report.deals) {
        shortenNumberText(&d.volumeText);
        price(&d.price, d.symbol);
    }
    for (std::vector<Mt5Order> *orders : {&m_report.orders, &m_report.workingOrders}) {
        for (Mt5Order &o : *orders) {
            for (QString *t : {&o.price, &o.stopLoss, &o.takeProfit, &o.marketPrice})
                price(t, o.symbol);
        }
    }
    for (Mt5OpenPosition &p : m_report.openPositions) {
        shortenNumberText(&p.volumeText);
        for (QString *t : {&p.openPrice, &p.stopLoss, &p.takeProfit, &p.marketPrice})
            price(t, p.symbol);
    }
    for (const PriceText &p : prices) {
        const int want = symbolDecimals[size_t(p.symbol)];
        int have = p.decimals;
        if (have < want && have == 0 && !p.text->contains(QLatin1Char('.')))
            p.text->append(QLatin1Char('.'));
        for (; have < want; ++have)
            p.text->append(QLatin1Char('0'));
    }
}

} // namespace

QString Mt5RowPlace::describe() const
{
    if (sheet.isEmpty())
        return QCoreApplication::translate("Mt5Report", "Строка %1 файла").arg(line);
    return QCoreApplication::translate("Mt5Report", "Лист «%1», строка %2").arg(sheet).arg(line);
}

bool Mt5Deal::isTrade() const
{
    return type == QLatin1String("buy") || type == QLatin1String("sell");
}

bool Mt5Deal::isClosing() const
{
    return isTrade() &&
           (direction == QLatin1String("out") || direction == QLatin1String("in/out") ||
            direction == QLatin1String("inout") || direction == QLatin1String("out by"));
}

QString Mt5Account::describe() const
{
    QString text = printed.isEmpty() ? login : printed;
    if (!company.isEmpty())
        text += (text.isEmpty() ? QString() : QStringLiteral(", ")) + company;
    return text;
}

namespace {

// The rows of an HTML text given to the parser; `probe` stops once the beginning is confirmed.
Mt5ReportReading readHtmlRows(HtmlTableReader &reader, bool probe, bool *confirmed = nullptr)
{
    ReportParser parser(true);
    RowView row;
    while (reader.nextRow()) {
        row.line = reader.rowLine();
        row.closed = reader.rowClosed();
        row.cells.resize(size_t(reader.cellCount()));
        for (int i = 0; i < reader.cellCount(); ++i)
            row.cells[size_t(i)] = reader.cell(i);
        if (!parser.take(row) || (probe && parser.confirmed()))
            break;
    }
    if (confirmed)
        *confirmed = parser.confirmed();
    Mt5ReportReading out;
    switch (reader.end()) {
    case ReadEnd::Cancelled:
        out.cancelled = true;
        out.error = QCoreApplication::translate("Mt5Report", "импорт отменён");
        return out;
    case ReadEnd::SourceFailed:
        out.error = QCoreApplication::translate("Mt5Report", "файл не читается");
        return out;
    default:
        break;
    }
    if (probe)
        return out;
    return parser.finish();
}

// The report's rows of the Excel archive `device`; `probe` stops once the beginning is told.
Mt5ReportReading readXlsxRows(QIODevice &device, const std::function<bool(int64_t)> &progress,
                              const XlsxLimits &limits, bool probe, bool *confirmed = nullptr)
{
    ReportParser parser(false);
    RowView row;
    int sheet = 0;
    bool refused = false;
    XlsxRowReading how;
    how.progress = progress;
    how.sheet = [&](int index, const QString &name) {
        sheet = index;
        parser.setSheetName(index, name);
        return !probe || index == 0;
    };
    how.row = [&](int number, const std::vector<XlsxCellView> &cells) {
        row.sheet = sheet;
        row.line = number;
        row.cells.clear();
        for (const XlsxCellView &cell : cells) {
            if (cell.column >= kExcelColumns)
                break;
            if (int(row.cells.size()) <= cell.column)
                row.cells.resize(size_t(cell.column) + 1);
            row.cells[size_t(cell.column)] = trimmed(cell.text);
        }
        if (!parser.take(row)) {
            refused = true;
            return false;
        }
        return !(probe && parser.confirmed());
    };
    const XlsxRowsEnd end = ReadXlsxRows(device, how, limits);
    if (confirmed)
        *confirmed = parser.confirmed();
    Mt5ReportReading out;
    if (!end.error.isEmpty()) {
        out.error = end.error;
        out.notReport = end.noWorkbook;
        return out;
    }
    if (end.stopped && !refused && !probe) {
        out.cancelled = true;
        out.error = QCoreApplication::translate("Mt5Report", "импорт отменён");
        return out;
    }
    if (probe)
        return out;
    return parser.finish();
}

// The text of an HTML report as UTF-8, decoded as a statement's text is.
LargeArray<char> htmlText(const QByteArray &bytes, size_t *offset)
{
    LargeArray<char> raw;
    raw.append(bytes.constData(), size_t(bytes.size()));
    return DecodeStatementText(std::move(raw), offset);
}

} // namespace

bool BeginsLikeMt5ReportHtml(std::string_view utf8)
{
    const std::string_view head = utf8.substr(0, size_t(64) << 10);
    if (!madeByTerminal(head))
        return false;
    HtmlTableReader reader(head);
    bool confirmed = false;
    readHtmlRows(reader, true, &confirmed);
    return confirmed;
}

bool IsMt5Report(const QByteArray &bytes)
{
    const std::string_view view(bytes.constData(), size_t(bytes.size()));
    if (LooksLikeZip(view)) {
        QByteArray data = bytes;
        QBuffer buffer(&data);
        if (!buffer.open(QIODevice::ReadOnly))
            return false;
        bool confirmed = false;
        const Mt5ReportReading probe = readXlsxRows(buffer, {}, XlsxLimits(), true, &confirmed);
        return confirmed && probe.error.isEmpty();
    }
    // The header block is in the first few kilobytes.
    size_t offset = 0;
    const LargeArray<char> text = htmlText(bytes.left(64 << 10), &offset);
    return BeginsLikeMt5ReportHtml(std::string_view(text.data() + offset, text.size() - offset));
}

Mt5ReportReading ReadMt5ReportHtml(const ByteSource &source, const HtmlReading &how)
{
    HtmlTableReader reader(source, how);
    return readHtmlRows(reader, false);
}

Mt5ReportReading ReadMt5ReportHtml(std::string_view utf8)
{
    HtmlTableReader reader(utf8);
    return readHtmlRows(reader, false);
}

Mt5ReportReading ReadMt5ReportXlsx(QIODevice &device, const std::function<bool(int64_t)> &progress,
                                   const XlsxLimits &limits)
{
    return readXlsxRows(device, progress, limits, false);
}

Mt5ReportReading ReadMt5Report(const QByteArray &bytes)
{
    if (LooksLikeZip(std::string_view(bytes.constData(), size_t(bytes.size())))) {
        QByteArray data = bytes;
        QBuffer buffer(&data);
        buffer.open(QIODevice::ReadOnly);
        return ReadMt5ReportXlsx(buffer);
    }
    size_t offset = 0;
    const LargeArray<char> text = htmlText(bytes, &offset);
    const std::string_view utf8(text.data() + offset, text.size() - offset);
    if (!madeByTerminal(utf8)) {
        Mt5ReportReading out;
        out.error = QCoreApplication::translate(
            "Mt5Report", "это не отчёт терминала «История торговли»: файл сделан не "
                         "торговым терминалом");
        out.notReport = true;
        return out;
    }
    HtmlTableReader reader(utf8);
    return readHtmlRows(reader, false);
}
