// Linking each closing deal to its position, then writing the rows in Deals order.
#include "formats/mt5trades.h"

#include "formats/semicolonformat.h"
#include "formats/textencoding.h"
#include "statement/formatmoney.h"
#include "statement/parsenumber.h"

#include <QCoreApplication>

#include <algorithm>
#include <array>
#include <cmath>
#include <unordered_map>

namespace {

// Volumes are compared in hundred-millionths of a lot, money in cents.
long long volumeUnits(double volume)
{
    return std::llround(volume * 1e8);
}

long long cents(double money)
{
    return std::llround(money * 100.0);
}

double roundedToCents(double value)
{
    return std::round(value * 100.0) / 100.0;
}

// A position closed in parts rarely has more than a handful of closing deals: the search for
// them looks at this many candidates and tries this many sets at most, however a hand-edited
// file is made.
constexpr size_t kMaxPartCandidates = 64;
constexpr long long kMaxPartSteps = 200000;
// Not more linking notes than this; the rest are counted.
constexpr int kMaxNotes = 50;

struct Candidate {
    size_t deal;          // index in the report's deals
    long long volume;     // units
    long long profit;     // cents
    bool atClose = false; // at the position's close time
};

// The first set of candidates (in their order, an earlier one taken before a later one) whose
// volumes and profits add up to the wanted ones and that holds a deal at the close time.
class PartSearch {
public:
    PartSearch(const std::vector<Candidate> &candidates, long long volume, long long profit)
        : m_candidates(candidates), m_volume(volume), m_profit(profit)
    {
    }

    std::vector<size_t> find()
    {
        m_chosen.clear();
        if (search(0, 0, 0, false))
            return m_chosen;
        return {};
    }
    bool gaveUp() const { return m_steps > kMaxPartSteps; }

private:
    bool search(size_t from, long long volume, long long profit, bool atClose)
    {
        if (volume == m_volume)
            return profit == m_profit && atClose;
        for (size_t i = from; i < m_candidates.size(); ++i) {
            if (++m_steps > kMaxPartSteps)
                return false;
            const Candidate &c = m_candidates[i];
            if (volume + c.volume > m_volume)
                continue;
            m_chosen.push_back(c.deal);
            if (search(i + 1, volume + c.volume, profit + c.profit, atClose || c.atClose))
                return true;
            m_chosen.pop_back();
        }
        return false;
    }

    const std::vector<Candidate> &m_candidates;
    long long m_volume;
    long long m_profit;
    long long m_steps = 0;
    std::vector<size_t> m_chosen;
};

// "YYYY.MM.DD HH:MM:SS" (or without the seconds) as the number YYYYMMDDHHMMSS, which orders as
// the text does; the report's reader took no row whose time is written otherwise.
long long timeKey(const QString &time)
{
    long long key = 0;
    int digits = 0;
    for (const QChar c : time)
        if (c.isDigit()) {
            key = key * 10 + (c.unicode() - u'0');
            ++digits;
        }
    for (; digits < 14; ++digits)
        key *= 10;
    return key;
}

// +1 for a buy, -1 for a sell, 0 for anything else.
int sideOf(const QString &type)
{
    return type == QLatin1String("buy") ? 1 : type == QLatin1String("sell") ? -1 : 0;
}

// Which position each closing deal belongs to. The closing deals of each symbol are kept in
// time order with a link from each to the next one not yet taken, so a position finds those
// within its open and close times without walking those other positions took.
class DealLinker {
public:
    explicit DealLinker(const Mt5Report &report) : m_report(report)
    {
        m_positionOf.assign(report.deals.size(), -1);
        m_key.resize(report.deals.size());
        m_side.resize(report.deals.size());
        for (size_t i = 0; i < report.deals.size(); ++i) {
            const Mt5Deal &d = report.deals[i];
            if (!d.isClosing())
                continue;
            m_key[i] = timeKey(d.time);
            m_side[i] = sideOf(d.type);
            const auto [it, added] = m_symbols.emplace(d.symbol, int(m_bySymbol.size()));
            if (added)
                m_bySymbol.emplace_back();
            m_bySymbol[size_t(it->second)].deals.push_back(i);
        }
        for (SymbolDeals &s : m_bySymbol) {
            // Time order, the Deals table's order among equal times.
            std::stable_sort(s.deals.begin(), s.deals.end(),
                             [this](size_t a, size_t b) { return m_key[a] < m_key[b]; });
            s.nextFree.resize(s.deals.size() + 1);
            for (size_t k = 0; k < s.nextFree.size(); ++k)
                s.nextFree[k] = k;
        }
    }

    /// The position (index in the report) of each deal, -1 for none.
    const std::vector<int> &link(QStringList *notes);

private:
    struct SymbolDeals {
        std::vector<size_t> deals;    // indices in the report, in time order
        std::vector<size_t> nextFree; // a place at or before the next deal not yet taken
    };

    // The place of the first deal at or after `k` not yet taken (s.deals.size() for none).
    size_t freeFrom(SymbolDeals &s, size_t k)
    {
        size_t root = k;
        while (s.nextFree[root] != root)
            root = s.nextFree[root];
        while (s.nextFree[k] != root) { // shorten the path for the next search
            const size_t next = s.nextFree[k];
            s.nextFree[k] = root;
            k = next;
        }
        return root;
    }

    void take(SymbolDeals &s, size_t place, int position)
    {
        m_positionOf[s.deals[place]] = position;
        s.nextFree[place] = place + 1;
    }

    // Calls `visit(place)` for each deal not yet taken of the position's symbol and opposite
    // side between the two times, in time order, until it returns false.
    template <typename Visit>
    void forFree(const Mt5Position &p, long long from, long long to, Visit visit)
    {
        const auto it = m_symbols.find(p.symbol);
        if (it == m_symbols.end())
            return;
        SymbolDeals &s = m_bySymbol[size_t(it->second)];
        const int side = -sideOf(p.type);
        const auto first =
            std::lower_bound(s.deals.begin(), s.deals.end(), from,
                             [this](size_t deal, long long key) { return m_key[deal] < key; });
        for (size_t k = freeFrom(s, size_t(first - s.deals.begin())); k < s.deals.size();
             k = freeFrom(s, k + 1)) {
            const size_t deal = s.deals[k];
            if (m_key[deal] > to)
                break;
            if (side != 0 && m_side[deal] == side && !visit(s, k))
                return;
        }
    }

    const Mt5Report &m_report;
    std::vector<long long> m_key; // time of each closing deal
    std::vector<int> m_side;
    std::unordered_map<QString, int> m_symbols;
    std::vector<SymbolDeals> m_bySymbol;
    std::vector<int> m_positionOf;
};

const std::vector<int> &DealLinker::link(QStringList *notes)
{
    const std::vector<Mt5Position> &positions = m_report.positions;
    std::vector<size_t> byOpen(positions.size());
    for (size_t k = 0; k < byOpen.size(); ++k)
        byOpen[k] = k;
    std::vector<long long> openKey(positions.size()), closeKey(positions.size());
    for (size_t k = 0; k < positions.size(); ++k) {
        openKey[k] = timeKey(positions[k].openTime);
        closeKey[k] = timeKey(positions[k].closeTime);
    }
    std::stable_sort(byOpen.begin(), byOpen.end(),
                     [&](size_t a, size_t b) { return openKey[a] < openKey[b]; });

    // First the positions closed by one deal, then those closed in parts from what is left.
    std::vector<size_t> inParts;
    for (const size_t k : byOpen) {
        const Mt5Position &p = positions[k];
        const auto closePrice = ParseNumber(p.closePrice, QLatin1Char('.'));
        bool linked = false;
        if (openKey[k] <= closeKey[k])
            forFree(p, closeKey[k], closeKey[k], [&](SymbolDeals &s, size_t place) {
                const Mt5Deal &d = m_report.deals[s.deals[place]];
                if (volumeUnits(d.volume) == volumeUnits(p.volume) &&
                    cents(d.profit) == cents(p.profit) &&
                    ParseNumber(d.price, QLatin1Char('.')) == closePrice) {
                    take(s, place, int(k));
                    linked = true;
                    return false;
                }
                return true;
            });
        if (!linked)
            inParts.push_back(k);
    }
    for (const size_t k : inParts) {
        const Mt5Position &p = positions[k];
        std::vector<Candidate> candidates;
        std::vector<std::pair<SymbolDeals *, size_t>> places; // of each candidate
        bool anyAtClose = false;
        forFree(p, openKey[k], closeKey[k], [&](SymbolDeals &s, size_t place) {
            const size_t i = s.deals[place];
            const Mt5Deal &d = m_report.deals[i];
            if (d.volume <= 0)
                return true;
            const bool atClose = m_key[i] == closeKey[k];
            anyAtClose = anyAtClose || atClose;
            candidates.push_back({i, volumeUnits(d.volume), cents(d.profit), atClose});
            places.emplace_back(&s, place);
            return candidates.size() < kMaxPartCandidates;
        });
        PartSearch search(candidates, volumeUnits(p.volume), cents(p.profit));
        const std::vector<size_t> parts = anyAtClose ? search.find() : std::vector<size_t>();
        if (parts.empty()) {
            notes->append(
                QCoreApplication::translate("Mt5Trades",
                                            "%1: позиция %2 (%3): %4 — позиция не взята")
                    .arg(p.place.describe(), p.ticket, p.symbol,
                         search.gaveUp()
                             ? QCoreApplication::translate(
                                   "Mt5Trades", "слишком много сделок, подходящих ей по времени")
                             : QCoreApplication::translate(
                                   "Mt5Trades", "в таблице сделок нет закрывающих её сделок")));
            continue;
        }
        for (const size_t i : parts)
            for (size_t c = 0; c < candidates.size(); ++c)
                if (candidates[c].deal == i)
                    take(*places[c].first, places[c].second, int(k));
    }
    return m_positionOf;
}

QString upper(const QString &symbol)
{
    return symbol.toUpper();
}

QString priceOrZero(const QString &text)
{
    return text.isEmpty() ? QStringLiteral("0") : text;
}

// "YYYY.MM.DD HH:MM:SS" as its date and its time.
QString dateOf(const QString &time)
{
    return time.section(QLatin1Char(' '), 0, 0);
}
QString clockOf(const QString &time)
{
    return time.section(QLatin1Char(' '), 1);
}

// A row of the table as UTF-8 texts, built cell by cell without a string per cell.
class RowTexts {
public:
    void set(Column column, QStringView text)
    {
        std::string &cell = m_cells[size_t(column)];
        cell.clear();
        AppendUtf8(cell, text);
    }
    void set(Column column, const char *text) { m_cells[size_t(column)].assign(text); }
    void setMoney(Column column, double value)
    {
        char text[kMoneyTextSize];
        m_cells[size_t(column)].assign(text, FormatMoneyText(value, text));
    }
    // The date and the clock of "YYYY.MM.DD HH:MM:SS" into two cells.
    void setTime(Column date, Column clock, const QString &time)
    {
        if (time.size() > 11 && time[10] == QLatin1Char(' ')) {
            set(date, QStringView(time).left(10));
            set(clock, QStringView(time).mid(11));
        } else {
            set(date, dateOf(time));
            set(clock, clockOf(time));
        }
    }
    // A symbol upper-cased, as the table has it.
    void setSymbol(const QString &symbol)
    {
        std::string &cell = m_cells[size_t(Column::Symbol)];
        cell.clear();
        AppendUtf8(cell, symbol);
        if (std::all_of(cell.begin(), cell.end(), [](char c) { return (c & 0x80) == 0; })) {
            for (char &c : cell)
                if (c >= 'a' && c <= 'z')
                    c = char(c - 'a' + 'A');
        } else {
            cell.clear();
            AppendUtf8(cell, symbol.toUpper());
        }
    }
    void addTo(StatementTableBuilder &rows) const
    {
        std::string_view views[StatementTable::kColumnCount];
        for (size_t c = 0; c < m_cells.size(); ++c)
            views[c] = m_cells[c];
        rows.addRow(views, StatementTable::kColumnCount);
    }

private:
    std::array<std::string, StatementTable::kColumnCount> m_cells;
};

struct PendingRow {
    QString time;
    QStringList cells;
};

// What a deal changes the Balance column by: a credit deal moves the credit, not the balance.
double balanceChange(const Mt5Deal &d)
{
    return d.type == QLatin1String("credit") ? 0.0 : d.amount();
}

bool isUnfilledPending(const Mt5Order &o)
{
    const bool ended = o.state == QLatin1String("canceled") || o.state == QLatin1String("expired");
    return ended && o.filledVolume == 0 &&
           (o.type.contains(QLatin1String("limit")) || o.type.contains(QLatin1String("stop")));
}

} // namespace

Mt5Trades TradesOfMt5Report(const Mt5Report &report)
{
    Mt5Trades out;
    out.notes = report.notes;
    QStringList linkNotes;
    DealLinker linker(report);
    const std::vector<int> &positionOf = linker.link(&linkNotes);

    // Deleted pending orders, by the time they were canceled or expired.
    std::vector<PendingRow> pending;
    for (const Mt5Order &o : report.orders) {
        if (!isUnfilledPending(o))
            continue;
        const QString price = o.price.section(QLatin1Char('/'), 0, 0).trimmed();
        const QString size = o.volumeText.section(QLatin1Char('/'), 0, 0).trimmed();
        const bool buy = o.type.startsWith(QLatin1String("buy"));
        pending.push_back(
            {o.time,
             {o.ticket, dateOf(o.openTime), clockOf(o.openTime),
              buy ? QStringLiteral("BUYSTOP ") : QStringLiteral("SELLSTOP"), size, upper(o.symbol),
              price, priceOrZero(o.stopLoss), priceOrZero(o.takeProfit), dateOf(o.time),
              clockOf(o.time), price, QStringLiteral("0.00"), QStringLiteral("0.00")}});
    }
    std::stable_sort(pending.begin(), pending.end(),
                     [](const PendingRow &a, const PendingRow &b) { return a.time < b.time; });

    StatementTableBuilder rows;
    rows.reserve(report.deals.size() + pending.size() + 1, (report.deals.size() + 8) * 128);
    rows.addRow(StatementHeaderCells());
    size_t nextPending = 0;
    int closingSoFar = 0;
    bool sawTrade = false;
    double balance = report.deals.empty() || !report.deals.front().balance
                         ? 0.0
                         : *report.deals.front().balance - balanceChange(report.deals.front());
    out.account.broughtForward = roundedToCents(balance);
    QString firstClose;
    RowTexts row;
    for (size_t i = 0; i < report.deals.size(); ++i) {
        const Mt5Deal &d = report.deals[i];
        if (!d.isTrade()) {
            BalanceOperation op;
            op.kind = d.type == QLatin1String("credit") ? BalanceOperation::Credit
                                                        : BalanceOperation::Balance;
            op.ticket = d.ticket;
            op.time = d.time;
            op.amount = d.amount();
            op.comment = d.comment;
            out.account.operations.push_back(std::move(op));
            balance = d.balance.value_or(balance + balanceChange(d));
            continue;
        }
        if (!sawTrade) {
            sawTrade = true;
            out.openingDeals.balanceBefore =
                roundedToCents(d.balance ? *d.balance - d.amount() : balance);
        }
        balance = d.balance.value_or(balance + d.amount());
        if (!d.isClosing()) {
            out.openingDeals.deals.push_back({d.ticket, d.time, d.amount(), closingSoFar});
            continue;
        }
        ++closingSoFar;
        if (firstClose.isEmpty())
            firstClose = d.time;
        while (nextPending < pending.size() && pending[nextPending].time < d.time)
            rows.addRow(pending[nextPending++].cells);
        const int k = positionOf[i];
        const Mt5Position *p = k >= 0 ? &report.positions[size_t(k)] : nullptr;
        if (!p)
            linkNotes.append(
                QCoreApplication::translate("Mt5Trades",
                                            "%1: сделка %2 (%3 %4 %5) не подходит ни к одной "
                                            "позиции — взята со своим временем и ценой как "
                                            "открытием")
                    .arg(d.place.describe(), d.ticket, d.type, d.volumeText, d.symbol));
        // A deal without its position closed a position of the other side.
        const bool buy = p ? p->type == QLatin1String("buy") : d.type == QLatin1String("sell");
        row.set(Column::Ticket, p ? p->ticket : d.ticket);
        row.setTime(Column::OpenDate, Column::OpenTime, p ? p->openTime : d.time);
        row.set(Column::Type, buy ? "BUY" : "SELL");
        row.set(Column::Size, d.volumeText);
        row.setSymbol(d.symbol);
        row.set(Column::OpenPrice, p ? p->openPrice : d.price);
        row.set(Column::StopLoss, p ? priceOrZero(p->stopLoss) : QStringLiteral("0"));
        row.set(Column::TakeProfit, p ? priceOrZero(p->takeProfit) : QStringLiteral("0"));
        row.setTime(Column::CloseDate, Column::CloseTime, d.time);
        row.set(Column::ClosePrice, d.price);
        row.setMoney(Column::Swap, d.swap);
        row.setMoney(Column::Profit, d.amount());
        row.addTo(rows);
    }
    while (nextPending < pending.size())
        rows.addRow(pending[nextPending++].cells);
    if (!sawTrade)
        out.openingDeals.balanceBefore = roundedToCents(balance);
    for (const Mt5OpenPosition &p : report.openPositions)
        out.openingDeals.openPositionsResult += p.profit + p.swap;
    out.table = rows.finish();

    double early = 0;
    for (const BalanceOperation &op : out.account.operations)
        if (firstClose.isEmpty() || op.time < firstClose)
            early += op.amount;
    out.account.startingBalance = roundedToCents(out.account.broughtForward + early);

    const int shown = std::min<int>(int(linkNotes.size()), kMaxNotes);
    out.notes.append(linkNotes.mid(0, shown));
    if (linkNotes.size() > shown)
        out.notes.append(QCoreApplication::translate("Mt5Trades", "… и ещё замечаний к сделкам: %1")
                             .arg(linkNotes.size() - shown));
    return out;
}
