// Sections, row kinds and the opening balance of the terminal's HTML account statement.
#include "formats/htmlstatement.h"

#include "formats/asciitext.h"
#include "statement/formatmoney.h"
#include "statement/parsenumber.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

namespace {

enum class Section { None, Closed, Open, Working, Summary, Details, Other };

struct SectionLabel {
    const char *label;
    Section section;
};

// Title rows of the statement's blocks: the terminal's English and a broker's Japanese template.
const SectionLabel kSectionLabels[] = {
    {"closed transactions", Section::Closed},
    {"open trades", Section::Open},
    {"working orders", Section::Working},
    {"summary", Section::Summary},
    {"details", Section::Details},
    {"決済情報", Section::Closed},
    {"オープンポジション情報", Section::Open},
    {"注文情報", Section::Working},
    {"レポート概要", Section::Summary},
    {"レポート詳細", Section::Details},
};

// The closing balance in the summary block.
const char *const kBalanceLabels[] = {"balance", "資産合計（残高）"};

constexpr int kTradeCells = 14;
// Not more notes than this; the rest are counted.
constexpr int kMaxNotes = 20;

// The label of a "Label:" cell without its colon (ASCII or full-width); empty when it has none.
std::string_view labelOf(std::string_view cell)
{
    if (!cell.empty() && cell.back() == ':')
        cell.remove_suffix(1);
    else if (cell.size() >= 3 && cell.substr(cell.size() - 3) == "\xEF\xBC\x9A")
        cell.remove_suffix(3);
    else
        return std::string_view();
    while (!cell.empty() && cell.back() == ' ')
        cell.remove_suffix(1);
    return cell;
}

bool isTicket(std::string_view cell)
{
    if (cell.empty())
        return false;
    for (const char c : cell)
        if (c < '0' || c > '9')
            return false;
    return true;
}

bool hasBlank(std::string_view cell)
{
    for (const char c : cell) // short texts: a loop beats a library search
        if (c == ' ')
            return true;
    return false;
}

// A number cell without its thousands blanks.
std::string_view withoutBlanks(std::string_view cell, std::string &buffer)
{
    if (!hasBlank(cell))
        return cell;
    buffer.clear();
    for (const char c : cell)
        if (c != ' ')
            buffer.push_back(c);
    return buffer;
}

// True when `text` is `literal` (a constant length lets the compiler compare in place).
template <size_t N> bool is(std::string_view text, const char (&literal)[N])
{
    return text.size() == N - 1 && std::memcmp(text.data(), literal, N - 1) == 0;
}

// `mayHaveBlank`: false when the table reader knows the cell has no blank.
std::optional<double> numberOf(std::string_view cell, bool mayHaveBlank = true)
{
    if (is(cell, "0.00"))
        return 0.0; // most commissions, taxes and swaps
    char buffer[64];
    if (mayHaveBlank && hasBlank(cell) && cell.size() <= sizeof buffer) {
        size_t n = 0;
        for (const char c : cell)
            if (c != ' ')
                buffer[n++] = c;
        cell = std::string_view(buffer, n);
    }
    if (cell.empty())
        return std::nullopt;
    return ParseNumber(cell, QLatin1Char('.'));
}

// A money text that already reads as the table writes it: optional '-', digits, '.', 2 digits.
bool isTwoDecimalText(std::string_view text)
{
    const size_t begin = !text.empty() && text[0] == '-' ? 1 : 0;
    if (text.size() < begin + 4 || text[text.size() - 3] != '.')
        return false;
    for (size_t i = begin; i < text.size(); ++i)
        if ((text[i] < '0' || text[i] > '9') && i != text.size() - 3)
            return false;
    return text != "-0.00";
}

// The cents of a money text in table form (isTwoDecimalText), added up exactly.
bool twoDecimalCents(std::string_view text, int64_t *cents)
{
    if (text.size() > 18 || !isTwoDecimalText(text))
        return false;
    int64_t value = 0;
    for (const char c : text)
        if (c >= '0')
            value = value * 10 + (c - '0');
    *cents = text[0] == '-' ? -value : value;
    return true;
}

// a < b, for texts that mostly differ in their first 16 bytes (times of a close).
bool earlier(std::string_view a, std::string_view b)
{
    if (a.size() >= 16 && b.size() >= 16) {
        uint64_t x[2], y[2];
        std::memcpy(x, a.data(), 16);
        std::memcpy(y, b.data(), 16);
        for (int i = 0; i < 2; ++i) {
            if (x[i] != y[i])
                return __builtin_bswap64(x[i]) < __builtin_bswap64(y[i]);
        }
    }
    return a < b;
}

double roundedToCents(double value)
{
    return std::round(value * 100.0) / 100.0;
}

QString qstring(std::string_view utf8)
{
    return QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
}

enum class RowKind { Trade, Pending, Money, Unknown };

RowKind kindOf(std::string_view type, bool *buySide)
{
    // The terminal's own spelling first: nearly every row is one of these.
    if (is(type, "buy") || is(type, "sell")) {
        *buySide = type[0] == 'b';
        return RowKind::Trade;
    }
    char buffer[16];
    if (type.size() > sizeof buffer)
        return RowKind::Unknown;
    for (size_t i = 0; i < type.size(); ++i)
        buffer[i] = AsciiLower(type[i]);
    const std::string_view t(buffer, type.size());
    *buySide = t.substr(0, 3) == "buy";
    if (t == "buy" || t == "sell")
        return RowKind::Trade;
    if (t == "buy limit" || t == "buy stop" || t == "sell limit" || t == "sell stop")
        return RowKind::Pending;
    if (t == "balance" || t == "credit")
        return RowKind::Money;
    return RowKind::Unknown;
}

// Reads the rows of a statement one by one, as the table reader gives them, into a table.
class StatementReader {
public:
    /// `sizeHint`: the bytes of the text when known, to give the table room for its rows.
    StatementReader(HtmlTableReader &rows, uint64_t sizeHint) : m_rows(rows)
    {
        // About a row per 500 bytes of the terminal's markup, and a fifth of its bytes kept.
        // Room for all of them from the start: growing the buffers later costs more than the
        // address space they take (pages are only used when written).
        m_out.reserve(size_t(sizeHint / 400 + 16), size_t(sizeHint / 4 + 1024));
        m_out.addRow(StatementHeaderCells());
    }
    StatementReader(const StatementReader &) = delete;
    StatementReader &operator=(const StatementReader &) = delete;

    void read();
    /// The statement: header row, the rows read, the account with its starting balance.
    HtmlStatement finish();

private:
    void takeTitle(std::string_view label);
    void takeClosedRow();
    std::string_view number(int index, std::string &buffer) const;
    void orderCells(std::string_view type);
    void takeTrade(bool buy);
    void takePending(bool buy);
    void takeMoney(bool credit);
    void takeSummaryRow();
    void note(const QString &text);

    HtmlTableReader &m_rows;
    StatementTableBuilder m_out;
    std::vector<BalanceOperation> m_operations;
    QStringList m_notes;
    int m_notesLeftOut = 0;
    Section m_section = Section::None;
    bool m_sawClosed = false;
    bool m_untitled = false; // a title row of an unknown label is waiting for the row after it
    int m_tablesByShape = 0; // order tables met so far: closed, open, working
    std::optional<double> m_closingBalance;
    double m_resultSum = 0;    // results of trades not taken as printed
    int64_t m_resultCents = 0; // and of those taken as printed
    std::string m_firstClose;  // earliest close time of a trade
    bool m_haveTrade = false;
    std::string m_cells[kTradeCells];    // cells rewritten for the table
    std::string_view m_row[kTradeCells]; // the row for the table
};

void StatementReader::note(const QString &text)
{
    if (m_notes.size() < kMaxNotes)
        m_notes.append(QCoreApplication::translate("HtmlStatement", "Строка %1 файла: %2")
                           .arg(m_rows.rowLine())
                           .arg(text));
    else
        ++m_notesLeftOut;
}

void StatementReader::takeTitle(std::string_view label)
{
    for (const SectionLabel &known : kSectionLabels) {
        if (EqualsNoCase(label, known.label)) {
            m_section = known.section;
            m_untitled = false;
            // Order tables of a later block in another language follow this one.
            if (m_section == Section::Closed)
                m_tablesByShape = std::max(m_tablesByShape, 1);
            else if (m_section == Section::Open)
                m_tablesByShape = std::max(m_tablesByShape, 2);
            else if (m_section == Section::Working)
                m_tablesByShape = 3;
            m_sawClosed = m_sawClosed || m_section == Section::Closed;
            return;
        }
    }
    m_section = Section::Other;
    m_untitled = true;
}

void StatementReader::read()
{
    while (m_rows.nextRow()) {
        const int count = m_rows.cellCount();
        if (count == 1) {
            const std::string_view label = labelOf(m_rows.cell(0));
            if (!label.empty()) {
                takeTitle(label);
                continue;
            }
        }
        if (m_untitled) {
            // A block under a title of another language: the order tables have a header row of
            // column names, and come in the terminal's order.
            m_untitled = false;
            if (count >= 10 && !isTicket(m_rows.cell(0)) && m_tablesByShape < 3) {
                const Section order[3] = {Section::Closed, Section::Open, Section::Working};
                m_section = order[m_tablesByShape++];
                m_sawClosed = m_sawClosed || m_section == Section::Closed;
            }
            continue;
        }
        if (m_section == Section::Closed)
            takeClosedRow();
        else if (m_section == Section::Summary)
            takeSummaryRow();
    }
}

HtmlStatement StatementReader::finish()
{
    HtmlStatement result;
    result.end = m_rows.end();
    if (!m_sawClosed || result.end != ReadEnd::TextEnded)
        return result;
    result.notes = std::move(m_notes);
    if (m_notesLeftOut > 0)
        result.notes.append(
            QCoreApplication::translate("HtmlStatement", "… и ещё строк пропущено: %1")
                .arg(m_notesLeftOut));

    AccountOperations &account = result.account;
    account.operations = std::move(m_operations);
    double balanceRows = 0;
    for (const BalanceOperation &op : account.operations)
        if (op.kind == BalanceOperation::Balance)
            balanceRows += op.amount;
    account.broughtForward =
        m_closingBalance
            ? roundedToCents(*m_closingBalance - (m_resultSum + double(m_resultCents) / 100.0) -
                             balanceRows)
            : 0.0;
    double early = 0;
    const QString firstClose =
        QString::fromLatin1(m_firstClose.data(), qsizetype(m_firstClose.size()));
    for (const BalanceOperation &op : account.operations)
        if (!m_haveTrade || op.time < firstClose)
            early += op.amount;
    account.startingBalance = roundedToCents(account.broughtForward + early);

    result.table = m_out.finish();
    return result;
}

void StatementReader::takeClosedRow()
{
    if (m_rows.cellCount() < 3 || !isTicket(m_rows.cell(0)))
        return; // header, totals, the comment rows some exports add: not transactions
    if (!m_rows.rowClosed()) {
        note(QCoreApplication::translate("HtmlStatement",
                                         "файл кончается внутри строки тикета %1 — строка не взята")
                 .arg(qstring(m_rows.cell(0))));
        return;
    }
    bool buy = false;
    switch (kindOf(m_rows.cell(2), &buy)) {
    case RowKind::Trade:
        takeTrade(buy);
        break;
    case RowKind::Pending:
        takePending(buy);
        break;
    case RowKind::Money:
        takeMoney(EqualsNoCase(m_rows.cell(2), "credit"));
        break;
    case RowKind::Unknown:
        note(QCoreApplication::translate("HtmlStatement",
                                         "тикет %1: неизвестный тип «%2» — строка не взята")
                 .arg(qstring(m_rows.cell(0)), qstring(m_rows.cell(2))));
        break;
    }
}

// Cell `index` of the row without thousands blanks.
inline std::string_view StatementReader::number(int index, std::string &buffer) const
{
    const std::string_view cell = m_rows.cell(index);
    return m_rows.cellMayHaveBlank(index) ? withoutBlanks(cell, buffer) : cell;
}

// Cells 0 to 11 of an order row into m_row, the same for trades and pending orders.
void StatementReader::orderCells(std::string_view type)
{
    const HtmlTableReader &r = m_rows;
    std::string_view *cells = m_row;
    auto splitTime = [cells](std::string_view text, int dateColumn) {
        // YYYY.MM.DD HH:MM:SS, or anything the table takes as it is
        const size_t blank =
            text.size() > 10 && text[10] == ' ' ? 10 : std::min(text.find(' '), text.size());
        cells[dateColumn] = text.substr(0, blank);
        cells[dateColumn + 1] = blank < text.size() ? text.substr(blank + 1) : std::string_view();
    };
    cells[int(Column::Ticket)] = r.cell(0);
    splitTime(r.cell(1), int(Column::OpenDate));
    cells[int(Column::Type)] = type;
    cells[int(Column::Size)] = number(3, m_cells[int(Column::Size)]);
    const std::string_view item = r.cell(4);
    std::string &symbol = m_cells[int(Column::Symbol)];
    symbol.resize(item.size());
    for (size_t i = 0; i < item.size(); ++i)
        symbol[i] = item[i] >= 'a' && item[i] <= 'z' ? char(item[i] - ('a' - 'A')) : item[i];
    cells[int(Column::Symbol)] = symbol;
    cells[int(Column::OpenPrice)] = number(5, m_cells[int(Column::OpenPrice)]);
    cells[int(Column::StopLoss)] = number(6, m_cells[int(Column::StopLoss)]);
    cells[int(Column::TakeProfit)] = number(7, m_cells[int(Column::TakeProfit)]);
    splitTime(r.cell(8), int(Column::CloseDate));
    cells[int(Column::ClosePrice)] = number(9, m_cells[int(Column::ClosePrice)]);
}

void StatementReader::takeTrade(bool buy)
{
    const HtmlTableReader &r = m_rows;
    if (r.cellCount() != kTradeCells) {
        note(QCoreApplication::translate("HtmlStatement",
                                         "тикет %1: %2 ячеек вместо %3 — строка не взята")
                 .arg(qstring(r.cell(0)))
                 .arg(r.cellCount())
                 .arg(kTradeCells));
        return;
    }
    auto notANumber = [this](int c) {
        note(QCoreApplication::translate("HtmlStatement",
                                         "тикет %1: «%2» — не число — строка не взята")
                 .arg(qstring(m_rows.cell(0)), qstring(m_rows.cell(c))));
    };
    double result = 0;
    bool onlyProfit = true; // commission, taxes and swap all 0
    for (int c = 10; c < 13; ++c) {
        const auto value = numberOf(r.cell(c), r.cellMayHaveBlank(c));
        if (!value)
            return notANumber(c);
        result += *value;
        onlyProfit = onlyProfit && *value == 0;
    }
    std::string &profit = m_cells[int(Column::Profit)];
    const std::string_view printed = number(13, profit);
    int64_t cents = 0;
    // Mostly the result is the printed profit, already in table form.
    const bool asPrinted = onlyProfit && twoDecimalCents(printed, &cents);
    if (!asPrinted) {
        const auto value = numberOf(printed, false);
        if (!value)
            return notANumber(13);
        result += *value;
    }
    orderCells(buy ? "BUY" : "SELL");
    m_row[int(Column::Swap)] = number(12, m_cells[int(Column::Swap)]);
    if (asPrinted) {
        m_row[int(Column::Profit)] = printed;
    } else {
        profit.resize(kMoneyTextSize);
        profit.resize(FormatMoneyText(result, profit.data()));
        m_row[int(Column::Profit)] = profit;
    }
    m_out.addRow(m_row, kTradeCells);

    m_resultSum += result;
    m_resultCents += cents;
    const std::string_view close = r.cell(8);
    if (!m_haveTrade || earlier(close, m_firstClose)) {
        m_firstClose.assign(close);
        m_haveTrade = true;
    }
}

void StatementReader::takePending(bool buy)
{
    const HtmlTableReader &r = m_rows;
    if (r.cellCount() < 10) {
        note(QCoreApplication::translate("HtmlStatement",
                                         "тикет %1: %2 ячеек, нужно не меньше 10 — строка не взята")
                 .arg(qstring(r.cell(0)))
                 .arg(r.cellCount()));
        return;
    }
    orderCells(buy ? "BUYSTOP " : "SELLSTOP");
    m_row[int(Column::Swap)] = "0.00";
    m_row[int(Column::Profit)] = "0.00";
    m_out.addRow(m_row, kTradeCells);
}

void StatementReader::takeMoney(bool credit)
{
    const HtmlTableReader &r = m_rows;
    const auto amount = numberOf(r.cell(r.cellCount() - 1));
    if (!amount) {
        note(QCoreApplication::translate("HtmlStatement",
                                         "тикет %1: сумма «%2» — не число — строка не взята")
                 .arg(qstring(r.cell(0)), qstring(r.cell(r.cellCount() - 1))));
        return;
    }
    BalanceOperation op;
    op.kind = credit ? BalanceOperation::Credit : BalanceOperation::Balance;
    op.ticket = qstring(r.cell(0));
    op.time = qstring(r.cell(1));
    op.amount = *amount;
    if (r.cellCount() >= 5)
        op.comment = qstring(r.cell(3));
    m_operations.push_back(std::move(op));
}

void StatementReader::takeSummaryRow()
{
    if (m_closingBalance)
        return;
    for (int i = 0; i + 1 < m_rows.cellCount(); ++i) {
        const std::string_view label = labelOf(m_rows.cell(i));
        if (label.empty())
            continue;
        for (const char *known : kBalanceLabels) {
            if (EqualsNoCase(label, known)) {
                m_closingBalance = numberOf(m_rows.cell(i + 1));
                return;
            }
        }
    }
}

HtmlStatement readStatement(HtmlTableReader &rows, uint64_t sizeHint)
{
    StatementReader reader(rows, sizeHint);
    reader.read();
    return reader.finish();
}

} // namespace

HtmlStatement ReadHtmlStatement(const ByteSource &source, const HtmlReading &how, uint64_t sizeHint)
{
    HtmlTableReader rows(source, how);
    return readStatement(rows, sizeHint);
}

HtmlStatement ReadHtmlStatement(const TextWindows &windows, const HtmlReading &how,
                                uint64_t sizeHint)
{
    HtmlTableReader rows(windows, how);
    return readStatement(rows, sizeHint);
}

HtmlStatement ReadHtmlStatement(std::string_view utf8, bool checkUtf8)
{
    HtmlTableReader rows(utf8, checkUtf8);
    return readStatement(rows, utf8.size());
}
