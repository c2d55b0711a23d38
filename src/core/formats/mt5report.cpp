// Rows of the HTML or Excel report walked once: header block, tables found by shape, figures.
#include "formats/mt5report.h"

#include "formats/htmltablereader.h"
#include "formats/xlsxsheets.h"
#include "statement/parsenumber.h"

#include <QRegularExpression>
#include <QStringDecoder>

#include <array>
#include <charconv>
#include <map>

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
     "позиция"},
    {Section::Orders,
     {FTime, FTicket, FSymbol, FType, FVolume, FPrice, FStopLoss, FTakeProfit, FCloseTime, FState,
      FComment},
     {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 11},
     kFieldCount,
     -1,
     false,
     "ордер"},
    {Section::Deals,
     {FTime, FTicket, FSymbol, FType, FDirection, FVolume, FPrice, FOrder, FCommission, FFee, FSwap,
      FProfit, FBalance, FComment},
     {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13},
     FCost,
     8,
     true,
     "сделка"},
    {Section::OpenPositions,
     {FTime, FTicket, FSymbol, FType, FVolume, FPrice, FStopLoss, FTakeProfit, FMarketPrice, FSwap,
      FProfit, FComment},
     {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 12},
     kFieldCount,
     -1,
     false,
     "открытая позиция"},
    {Section::WorkingOrders,
     {FTime, FTicket, FSymbol, FType, FVolume, FPrice, FStopLoss, FTakeProfit, FMarketPrice, FState,
      FComment},
     {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 11},
     kFieldCount,
     -1,
     false,
     "отложенный ордер"},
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

struct SourceRow {
    Mt5RowPlace place;
    std::vector<QString> cells; // HTML: cells left to right; Excel: by column
    bool closed = true;         // false: the file ended inside this row
};

struct Source {
    bool html = false;
    std::vector<SourceRow> rows;
};

bool isBlankChar(QChar c)
{
    return c == QLatin1Char(' ') || c == QChar(0x00A0) || c == QChar(0x202F) ||
           c == QLatin1Char('\t');
}

QString withoutBlanks(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text)
        if (!isBlankChar(c))
            out.append(c);
    return out;
}

bool isLabel(const QString &cell)
{
    return cell.endsWith(QLatin1Char(':')) || cell.endsWith(QChar(0xFF1A));
}

// "YYYY.MM.DD HH:MM" with optional ":SS".
bool isDateTime(const QString &text)
{
    if (text.size() != 16 && text.size() != 19)
        return false;
    static const char pattern[] = "dddd.dd.dd dd:dd:dd";
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char p = pattern[i];
        const QChar c = text.at(i);
        if (p == 'd' ? !c.isDigit() || c.unicode() > '9' : c != QLatin1Char(p))
            return false;
    }
    return true;
}

std::optional<double> numberOf(const QString &text)
{
    const QString clean = withoutBlanks(text);
    if (clean.isEmpty())
        return std::nullopt;
    return ParseNumber(clean, QLatin1Char('.'));
}

int nonEmptyCount(const SourceRow &row)
{
    int n = 0;
    for (const QString &c : row.cells)
        n += !c.isEmpty();
    return n;
}

QString firstNonEmpty(const SourceRow &row)
{
    for (const QString &c : row.cells)
        if (!c.isEmpty())
            return c;
    return QString();
}

// ---------------------------------------------------------------------------------- sources

// The text of an HTML report as UTF-8: the terminal writes UTF-16LE with a byte-order mark; a
// stray last byte of an odd length is dropped.
QByteArray htmlAsUtf8(const QByteArray &bytes)
{
    auto decode = [&](QStringDecoder::Encoding encoding, qsizetype skip) {
        const qsizetype even = (bytes.size() - skip) & ~qsizetype(1);
        QStringDecoder decoder(encoding, QStringDecoder::Flag::Stateless);
        const QString text = decoder(QByteArrayView(bytes).sliced(skip, even));
        return text.toUtf8();
    };
    if (bytes.startsWith("\xFF\xFE"))
        return decode(QStringDecoder::Utf16LE, 2);
    if (bytes.startsWith("\xFE\xFF"))
        return decode(QStringDecoder::Utf16BE, 2);
    if (bytes.size() >= 2 && bytes.at(0) == '<' && bytes.at(1) == '\0')
        return decode(QStringDecoder::Utf16LE, 0); // UTF-16 without its mark
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return bytes.mid(3);
    return bytes;
}

bool madeByTerminal(const QByteArray &utf8)
{
    const QByteArray head = utf8.left(8 << 10).toLower();
    return head.contains("content=\"client terminal\"");
}

Source htmlSource(const QByteArray &utf8)
{
    Source source;
    source.html = true;
    HtmlTableReader reader(std::string_view(utf8.constData(), size_t(utf8.size())));
    while (reader.nextRow()) {
        SourceRow row;
        row.place.line = reader.rowLine();
        row.closed = reader.rowClosed();
        row.cells.reserve(size_t(reader.cellCount()));
        for (int i = 0; i < reader.cellCount(); ++i) {
            const std::string_view cell = reader.cell(i);
            row.cells.push_back(QString::fromUtf8(cell.data(), qsizetype(cell.size())));
        }
        source.rows.push_back(std::move(row));
    }
    return source;
}

Source excelSource(const XlsxSheets &workbook)
{
    Source source;
    for (const XlsxSheet &sheet : workbook.sheets) {
        for (const XlsxRow &xrow : sheet.rows) {
            SourceRow row;
            row.place.sheet = sheet.name;
            row.place.line = xrow.number;
            for (const XlsxCell &cell : xrow.cells) {
                if (cell.column >= kExcelColumns)
                    break;
                if (int(row.cells.size()) <= cell.column)
                    row.cells.resize(size_t(cell.column) + 1);
                row.cells[size_t(cell.column)] = cell.text.trimmed();
            }
            source.rows.push_back(std::move(row));
        }
    }
    return source;
}

// ---------------------------------------------------------------------------------- parser

struct LabelPair {
    QString label;
    std::optional<QString> value;
};

class ReportParser {
public:
    explicit ReportParser(Source source) : m_source(std::move(source)) {}

    /// Reads the title and the header block only: whether the rows begin like a report.
    bool beginsLikeReport();
    Mt5ReportReading read();

private:
    const std::vector<SourceRow> &rows() const { return m_source.rows; }
    std::vector<LabelPair> labelPairs(const SourceRow &row) const;
    bool isHeading(const SourceRow &row) const;
    Section sectionAfter(size_t heading, size_t *headerRow) const;
    bool headerFits(const SourceRow &header, const TableLayout &layout) const;
    bool takeFields(const SourceRow &row, const TableLayout &layout,
                    std::array<QString, kFieldCount> *fields);
    void takeRow(const SourceRow &row, Section section);
    void note(const Mt5RowPlace &place, const QString &text);
    void tidyNumberTexts();

    Source m_source;
    Mt5Report m_report;
    size_t m_headerCells = 0; // cells of the current table's column header row (HTML)
    int m_notesLeftOut = 0;
};

std::vector<LabelPair> ReportParser::labelPairs(const SourceRow &row) const
{
    std::vector<LabelPair> pairs;
    const size_t offset = m_source.html ? 1 : kExcelValueOffset;
    for (size_t i = 0; i < row.cells.size(); ++i) {
        if (!isLabel(row.cells[i]))
            continue;
        LabelPair pair{row.cells[i].trimmed(), std::nullopt};
        const size_t v = i + offset;
        if (v < row.cells.size() && !row.cells[v].isEmpty() && !isLabel(row.cells[v]))
            pair.value = row.cells[v];
        pairs.push_back(std::move(pair));
    }
    return pairs;
}

// A section heading: one text alone in the row's first cell, not a label, a time or a number.
bool ReportParser::isHeading(const SourceRow &row) const
{
    if (row.cells.empty() || row.cells[0].isEmpty() || nonEmptyCount(row) != 1)
        return false;
    if (m_source.html && row.cells.size() != 1)
        return false;
    const QString &text = row.cells[0];
    return !isLabel(text) && !isDateTime(text) && !numberOf(text);
}

bool ReportParser::headerFits(const SourceRow &header, const TableLayout &layout) const
{
    const size_t n = layout.fields.size();
    if (m_source.html) {
        const size_t count = header.cells.size();
        return count == n || (layout.headerHasHidden && count == n + 1);
    }
    for (int c = 0; c < kExcelColumns; ++c) {
        const bool filled = size_t(c) < header.cells.size() && !header.cells[size_t(c)].isEmpty();
        const bool wanted = std::find(layout.excelColumns.begin(), layout.excelColumns.end(), c) !=
                            layout.excelColumns.end();
        if (filled != wanted)
            return false;
    }
    return true;
}

// What the heading at `heading` opens, told by the row after it: a column header row of one of
// the tables' shapes, or "Label: value" pairs (the Results block).
Section ReportParser::sectionAfter(size_t heading, size_t *headerRow) const
{
    size_t h = heading + 1;
    while (h < rows().size() && nonEmptyCount(rows()[h]) == 0)
        ++h;
    if (h >= rows().size())
        return Section::Other;
    const SourceRow &header = rows()[h];
    if (isLabel(firstNonEmpty(header)))
        return Section::Results;
    *headerRow = h;
    for (const TableLayout &layout : kLayouts) {
        if (layout.section == Section::WorkingOrders || !headerFits(header, layout))
            continue;
        if (layout.section != Section::Orders)
            return layout.section;
        // Orders and Working Orders have the same shape: the first row tells a done time from
        // a market price; an empty table is Orders the first time.
        const size_t first = h + 1;
        if (first < rows().size()) {
            const SourceRow &row = rows()[first];
            if (!row.cells.empty() && isDateTime(row.cells[0])) {
                // The ninth cell: HTML and Excel alike.
                const bool done = row.cells.size() > 8 && isDateTime(row.cells[8]);
                return done ? Section::Orders : Section::WorkingOrders;
            }
        }
        return m_report.orders.empty() ? Section::Orders : Section::WorkingOrders;
    }
    return Section::Other;
}

void ReportParser::note(const Mt5RowPlace &place, const QString &text)
{
    if (m_report.notes.size() < kMaxNotes)
        m_report.notes.append(QStringLiteral("%1: %2").arg(place.describe(), text));
    else
        ++m_notesLeftOut;
}

// The row's cells by field; false (with a note) when the row has another number of cells.
bool ReportParser::takeFields(const SourceRow &row, const TableLayout &layout,
                              std::array<QString, kFieldCount> *fields)
{
    const size_t n = layout.fields.size();
    if (!m_source.html) {
        for (size_t i = 0; i < n; ++i) {
            const size_t c = size_t(layout.excelColumns[i]);
            (*fields)[layout.fields[i]] = c < row.cells.size() ? row.cells[c] : QString();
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
        note(row.place, QStringLiteral("%1 %2: %3 ячеек вместо %4 — строка не взята")
                            .arg(QString::fromUtf8(layout.rowName),
                                 row.cells.size() > 1 ? row.cells[1] : QString())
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

void ReportParser::takeRow(const SourceRow &row, Section section)
{
    const TableLayout *layout = layoutOf(section);
    if (!layout)
        return;
    const QString kind = QString::fromUtf8(layout->rowName);
    if (!row.closed) {
        note(row.place,
             QStringLiteral("файл кончается внутри строки (%1) — строка не взята").arg(kind));
        return;
    }
    std::array<QString, kFieldCount> f;
    if (!takeFields(row, *layout, &f))
        return;
    for (QString &text : f)
        text = text.trimmed();
    const QString ticket = f[FTicket];
    bool bad = false;
    auto fail = [&](Field field, const QString &why) {
        if (!bad)
            note(row.place,
                 QStringLiteral("%1 %2: «%3» в столбце %4 — %5 — строка не взята")
                     .arg(kind, ticket, f[field], QString::fromLatin1(kFieldNames[field]), why));
        bad = true;
    };
    // Money: a number, or empty for none.
    auto money = [&](Field field) {
        if (f[field].isEmpty())
            return 0.0;
        const auto v = numberOf(f[field]);
        if (!v)
            fail(field, QStringLiteral("не число"));
        return v.value_or(0.0);
    };
    // A number kept as its text; `required`: it may not be empty.
    auto numberText = [&](Field field, bool required) {
        const QString clean = withoutBlanks(f[field]);
        if (clean.isEmpty()) {
            if (required)
                fail(field, QStringLiteral("пусто"));
            return clean;
        }
        if (!ParseNumber(clean, QLatin1Char('.')))
            fail(field, QStringLiteral("не число"));
        return clean;
    };
    auto timeText = [&](Field field) {
        if (!isDateTime(f[field]))
            fail(field, QStringLiteral("не время ГГГГ.ММ.ДД ЧЧ:ММ:СС"));
        return f[field];
    };
    auto volume = [&](QString *text) {
        *text = numberText(FVolume, true);
        return ParseNumber(*text, QLatin1Char('.')).value_or(0.0);
    };
    // "initial / filled" of an order.
    auto orderVolume = [&](Mt5Order *o) {
        o->volumeText = f[FVolume];
        const qsizetype slash = f[FVolume].indexOf(QLatin1Char('/'));
        const auto initial = numberOf(slash < 0 ? f[FVolume] : f[FVolume].left(slash));
        const auto filled = slash < 0 ? initial : numberOf(f[FVolume].mid(slash + 1));
        if (!initial || !filled)
            fail(FVolume, QStringLiteral("не объём «начальный / исполненный»"));
        o->initialVolume = initial.value_or(0);
        o->filledVolume = filled.value_or(0);
    };

    switch (section) {
    case Section::Positions: {
        Mt5Position p;
        p.place = row.place;
        p.openTime = timeText(FTime);
        p.ticket = ticket;
        p.symbol = f[FSymbol];
        p.type = f[FType];
        p.comment = f[FComment];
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
        o.place = row.place;
        o.openTime = timeText(FTime);
        o.ticket = ticket;
        o.symbol = f[FSymbol];
        o.type = f[FType];
        orderVolume(&o);
        o.price = withoutBlanks(f[FPrice]); // "market" for a market order
        o.stopLoss = numberText(FStopLoss, false);
        o.takeProfit = numberText(FTakeProfit, false);
        if (section == Section::Orders)
            o.time = f[FCloseTime];
        else
            o.marketPrice = numberText(FMarketPrice, false);
        o.state = f[FState];
        o.comment = f[FComment];
        if (!bad)
            (section == Section::Orders ? m_report.orders : m_report.workingOrders)
                .push_back(std::move(o));
        break;
    }
    case Section::Deals: {
        Mt5Deal d;
        d.place = row.place;
        d.time = timeText(FTime);
        d.ticket = ticket;
        d.symbol = f[FSymbol];
        d.type = f[FType];
        d.direction = f[FDirection];
        const bool trade = d.isTrade();
        d.volumeText = numberText(FVolume, trade);
        d.volume = ParseNumber(d.volumeText, QLatin1Char('.')).value_or(0.0);
        d.price = numberText(FPrice, trade);
        d.order = f[FOrder];
        d.cost = money(FCost);
        d.commission = money(FCommission);
        d.fee = money(FFee);
        d.swap = money(FSwap);
        d.profit = money(FProfit);
        if (!f[FBalance].isEmpty())
            d.balance = money(FBalance);
        d.comment = f[FComment];
        if (!bad)
            m_report.deals.push_back(std::move(d));
        break;
    }
    case Section::OpenPositions: {
        Mt5OpenPosition p;
        p.place = row.place;
        p.openTime = timeText(FTime);
        p.ticket = ticket;
        p.symbol = f[FSymbol];
        p.type = f[FType];
        p.volume = volume(&p.volumeText);
        p.openPrice = numberText(FPrice, true);
        p.stopLoss = numberText(FStopLoss, false);
        p.takeProfit = numberText(FTakeProfit, false);
        p.marketPrice = numberText(FMarketPrice, false);
        p.swap = money(FSwap);
        p.profit = money(FProfit);
        p.comment = f[FComment];
        if (!bad)
            m_report.openPositions.push_back(std::move(p));
        break;
    }
    default:
        break;
    }
}

bool ReportParser::beginsLikeReport()
{
    // The title, then Name, Account, Company and Date; the account line tells.
    static const QRegularExpression account(QStringLiteral("^\\d+\\s*\\(.+\\)$"));
    bool titled = false;
    int pairs = 0;
    for (const SourceRow &row : rows()) {
        if (nonEmptyCount(row) == 0)
            continue;
        if (!titled) {
            if (!isHeading(row)) // the title stands alone like a heading
                return false;
            titled = true;
            continue;
        }
        const std::vector<LabelPair> found = labelPairs(row);
        if (found.empty() || !found[0].value)
            return false;
        if (++pairs == 2)
            return account.match(*found[0].value).hasMatch();
    }
    return false;
}

Mt5ReportReading ReportParser::read()
{
    Mt5ReportReading out;
    if (!beginsLikeReport()) {
        out.error = QStringLiteral("это не отчёт терминала «История торговли»: нет заголовка "
                                   "отчёта со строкой счёта");
        return out;
    }
    Section section = Section::None;
    bool titled = false;
    bool sawDeals = false;
    std::vector<LabelPair> header, summary, results;
    for (size_t i = 0; i < rows().size(); ++i) {
        const SourceRow &row = rows()[i];
        if (nonEmptyCount(row) == 0)
            continue;
        if (!titled) {
            titled = true;
            m_report.title = firstNonEmpty(row);
            continue;
        }
        if (isHeading(row)) {
            size_t headerRow = i;
            section = sectionAfter(i, &headerRow);
            sawDeals = sawDeals || section == Section::Deals;
            if (layoutOf(section)) {
                i = headerRow; // the column header row: labels, not read
                m_headerCells = rows()[headerRow].cells.size();
            }
            continue;
        }
        if (section == Section::None) {
            const std::vector<LabelPair> pairs = labelPairs(row);
            if (!pairs.empty())
                header.push_back(pairs[0]);
            continue;
        }
        if (layoutOf(section) && !row.cells.empty() && isDateTime(row.cells[0])) {
            takeRow(row, section);
            continue;
        }
        if (section == Section::Other)
            continue;
        for (LabelPair &pair : labelPairs(row)) {
            if (section == Section::Results) {
                if (pair.value) // a label alone heads a group ("Balance Drawdown:")
                    results.push_back(std::move(pair));
            } else {
                summary.push_back(std::move(pair));
            }
        }
        // Anything else is a totals row or a cut row: its figures follow from the rows.
        if (!row.closed && layoutOf(section))
            note(row.place, QStringLiteral("файл кончается внутри строки — строка не взята"));
    }
    if (!sawDeals) {
        out.error = QStringLiteral("в отчёте нет таблицы сделок — отчёт обрезан или это "
                                   "отчёт другого вида");
        return out;
    }

    Mt5Account &account = m_report.account;
    auto headerValue = [&](size_t k) {
        return k < header.size() ? header[k].value.value_or(QString()) : QString();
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
    for (const LabelPair &pair : summary)
        m_report.summary.push_back({pair.label, pair.value.value_or(QString())});
    for (const LabelPair &pair : results)
        m_report.results.push_back({pair.label, pair.value.value_or(QString())});
    tidyNumberTexts();
    if (m_notesLeftOut > 0)
        m_report.notes.append(QStringLiteral("… и ещё строк не взято: %1").arg(m_notesLeftOut));
    out.report = std::move(m_report);
    return out;
}

// A number Excel wrote out in full ("0.88683999999999996": 17 significant digits) in its
// shortest form that reads back to the same value; other texts as they are.
bool shortenNumberText(QString *text)
{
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
    std::map<QString, int> symbolDecimals;
    std::vector<std::pair<QString *, QString>> prices; // price text, its symbol
    auto price = [&](QString *text, const QString &symbol) {
        if (text->isEmpty() || !ParseNumber(*text, QLatin1Char('.')))
            return; // none set, or "market"
        shortenNumberText(text);
        prices.emplace_back(text, symbol);
        int &d = symbolDecimals[symbol];
        d = std::max(d, decimalsOf(*text));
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
    for (auto &[text, symbol] : prices) {
        const int want = symbolDecimals[symbol];
        int have = decimalsOf(*text);
        if (have < want && !text->contains(QLatin1Char('.')))
            text->append(QLatin1Char('.'));
        for (; have < want; ++have)
            text->append(QLatin1Char('0'));
    }
}

} // namespace

QString Mt5RowPlace::describe() const
{
    if (sheet.isEmpty())
        return QStringLiteral("Строка %1 файла").arg(line);
    return QStringLiteral("Лист «%1», строка %2").arg(sheet).arg(line);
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

bool IsMt5Report(const QByteArray &bytes)
{
    if (LooksLikeZip(bytes)) {
        const XlsxSheets workbook = ReadXlsxSheets(bytes);
        if (!workbook.error.isEmpty() || workbook.sheets.empty())
            return false;
        XlsxSheets first;
        first.sheets.push_back(workbook.sheets.front());
        return ReportParser(excelSource(first)).beginsLikeReport();
    }
    // The header block is in the first few kilobytes.
    const QByteArray utf8 = htmlAsUtf8(bytes.left(64 << 10));
    return madeByTerminal(utf8) && ReportParser(htmlSource(utf8)).beginsLikeReport();
}

Mt5ReportReading ReadMt5Report(const QByteArray &bytes)
{
    if (LooksLikeZip(bytes)) {
        const XlsxSheets workbook = ReadXlsxSheets(bytes);
        if (!workbook.error.isEmpty()) {
            Mt5ReportReading out;
            out.error = workbook.error;
            return out;
        }
        return ReportParser(excelSource(workbook)).read();
    }
    const QByteArray utf8 = htmlAsUtf8(bytes);
    if (!madeByTerminal(utf8)) {
        Mt5ReportReading out;
        out.error = QStringLiteral("это не отчёт терминала «История торговли»: файл сделан не "
                                   "торговым терминалом");
        return out;
    }
    return ReportParser(htmlSource(utf8)).read();
}
