// Returns over calendar time: the trades read and put in close order, one pass along the balance,
// one along the days (which also fills the months and years).
#include "analysis/returns.h"

#include "quotes/bardatetime.h"
#include "quotes/tradeinstant.h"
#include "statement/cellreader.h"
#include "statement/formatmoney.h"
#include "statement/shading.h"
#include "statement/valuerules.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

namespace {

struct Trade {
    // factor starts at 1 when a row is read; the balance pass below sets it.
    qint64 close;  // seconds since 1970-01-01, the close date and time read as UTC
    double result; // Profit
    double factor; // 1 + return; NaN for a trade met with an empty account
    int row;
    qint8 hour;   // of OpenTime
    qint8 bucket; // of the holding time
};

// Lower ends of the holding buckets 1..7, in seconds: 1 and 5, 15 minutes, 1 and 4 hours, 1 and
// 7 days.
constexpr qint64 kBucketStarts[7] = {60, 300, 900, 3600, 14400, 86400, 604800};

// Counts the bucket starts the length reaches. 59 s gives 0, 60 s gives 1, and 7 days or more
// gives 7, so the buckets line up with HoldingBucketNames.
int holdingBucket(qint64 seconds)
{
    int bucket = 0;
    while (bucket < 7 && seconds >= kBucketStarts[bucket])
        ++bucket;
    return bucket;
}

// Money in whole cents (as a double: exact for any amount and never overflowing), so that
// 150 − 100.10 − 49.90 is 0 and not 5.7e-15.
double cents(double money)
{
    return std::round(money * 100.0);
}

bool measured(const Trade &t)
{
    return !std::isnan(t.factor);
}

qint64 dayOf(const Trade &t)
{
    // The close's day number counted from 1970-01-01, found by dividing the close seconds by 86400
    // through FloorDiv.
    return FloorDiv(t.close, 86400);
}

// A limit typed into its field: a number of percent, not below 0.
double readPercentField(const QString &text, const QString &caption, QChar separator)
{
    // The field is read with the account's separator. NaN and infinity are refused like text. Row
    // -1 marks an error in a typed field rather than a table cell.
    const auto value = ParseNumber(text, separator);
    if (!value || !std::isfinite(*value))
        throw CellErrorException(
            CellError{-1, caption, text, QCoreApplication::translate("Returns", "не число")});
    if (*value < 0)
        throw CellErrorException(
            CellError{-1, caption, text, QCoreApplication::translate("Returns", "меньше нуля")});
    return *value;
}

// Dates and times written with '.' and ':' order as text exactly as their instants do.
bool plainSeparators(std::string_view date, std::string_view time)
{
    // Only the exact "YYYY.MM.DD" and "HH:MM:SS" shapes qualify. One row in any other shape turns
    // plain off for the whole table, and close order then falls back to comparing texts.
    return date.size() == 10 && date[4] == '.' && date[7] == '.' && time.size() == 8 &&
           time[2] == ':' && time[5] == ':';
}

// Compares `text` with "<date> <time>" byte by byte, as std::string compares the summary's
// texts: below 0 when `text` comes first.
int compareWithClose(std::string_view text, std::string_view date, std::string_view time)
{
    // Walks date, space and time without building the joined string. A text that runs out first is
    // smaller: a text equal to the date alone gives -1, as std::string comparison would.
    const std::string_view parts[3] = {date, std::string_view(" ", 1), time};
    size_t i = 0;
    for (const std::string_view part : parts) {
        for (const char c : part) {
            if (i == text.size())
                return -1;
            const auto a = static_cast<unsigned char>(text[i]), b = static_cast<unsigned char>(c);
            if (a != b)
                return a < b ? -1 : 1;
            ++i;
        }
    }
    // Equal only when the text ends exactly where the time does; a longer text sorts after.
    return i == text.size() ? 0 : 1;
}

QString dateText(qint64 day)
{
    const CivilDate d = CivilFromDays(day);
    char text[32];
    std::snprintf(text, sizeof text, "%04d.%02d.%02d", d.year, d.month, d.day);
    return QString::fromLatin1(text);
}

// Days of a length in seconds with one decimal, rounded half up on the exact value.
QString daysText(qint64 seconds, QChar separator)
{
    // 8640 seconds is a tenth of a day and 4320 is half of that, so the rounding is half up.
    // 129600 s (1.5 days) gives 15 tenths, written "1" + separator + "5". The only caller passes a
    // length of 0 or more.
    const qint64 tenths = (seconds + 4320) / 8640;
    return QString::number(tenths / 10) + separator + QString::number(tenths % 10);
}

void addToGroup(ReturnsGroup &group, double result)
{
    ++group.trades;
    // A zero result counts as a win.
    group.wins += result >= 0;
    group.net += result;
}

void writeGroupTexts(ReturnsGroup &group, QChar separator)
{
    group.tradesText = QString::number(group.trades);
    group.netText = FormatMoney(group.net, separator);
    // The win share is written as money with two decimals; an empty group shows 0.
    group.winPercentText = FormatMoney(
        group.trades ? double(group.wins) / double(group.trades) * 100.0 : 0.0, separator);
}

std::optional<Shade> resultShade(double value, double scale)
{
    const int k = ShadeIntensity(value, scale, 230);
    // Green for a gain and red for a loss, with intensity from the value against the scale;
    // exactly 0 gets no shade.
    if (value > 0)
        return GreenShade(k);
    if (value < 0)
        return RedShade(k);
    return std::nullopt;
}

// Products of 1 + r and sums of results of one month or year.
struct Accumulator {
    int trades = 0;
    double product = 1;
    double money = 0;

    // An unmeasured trade adds to the trade count and the money but leaves the product alone, so
    // its period's percent ignores it.
    void add(const Trade &t)
    {
        ++trades;
        if (measured(t))
            product *= t.factor;
        money += t.result;
    }
};

} // namespace

QString ReturnsCaption()
{
    return QCoreApplication::translate("Returns", "Доходность");
}

QStringList ReturnsMonthNames()
{
    return {QCoreApplication::translate("Returns", "Янв"),
            QCoreApplication::translate("Returns", "Фев"),
            QCoreApplication::translate("Returns", "Мар"),
            QCoreApplication::translate("Returns", "Апр"),
            QCoreApplication::translate("Returns", "Май"),
            QCoreApplication::translate("Returns", "Июн"),
            QCoreApplication::translate("Returns", "Июл"),
            QCoreApplication::translate("Returns", "Авг"),
            QCoreApplication::translate("Returns", "Сен"),
            QCoreApplication::translate("Returns", "Окт"),
            QCoreApplication::translate("Returns", "Ноя"),
            QCoreApplication::translate("Returns", "Дек")};
}

QStringList HoldingBucketNames()
{
    return {QCoreApplication::translate("Returns", "< 1 мин"),
            QCoreApplication::translate("Returns", "1–5 мин"),
            QCoreApplication::translate("Returns", "5–15 мин"),
            QCoreApplication::translate("Returns", "15–60 мин"),
            QCoreApplication::translate("Returns", "1–4 ч"),
            QCoreApplication::translate("Returns", "4–24 ч"),
            QCoreApplication::translate("Returns", "1–7 дн"),
            QCoreApplication::translate("Returns", ">= 7 дн")};
}

QString DailyLimitCaption()
{
    return QCoreApplication::translate("Returns", "Дневной лимит убытка, %");
}

QString MaxLimitCaption()
{
    return QCoreApplication::translate("Returns", "Максимальный убыток, %");
}

ReturnsResult CalculateReturns(const StatementTable &table, const ReturnsSettings &settings,
                               const RowSelection &rows)
{
    const QChar sep = settings.account.decimalSeparator;
    double start = 0, dailyPercent = 0, maxPercent = 0;
    std::vector<Trade> trades;
    bool plain = true;
    try {
        // A starting balance already worked out for the account comes first; otherwise the typed
        // initial balance is read as an integer. Any failure in this block returns only the error.
        start = settings.account.startingBalance
                    ? *settings.account.startingBalance
                    : ReadIntegerField(settings.account.initialBalance,
                                       QCoreApplication::translate("Returns", "Начальный баланс"));
        dailyPercent = readPercentField(settings.dailyLimitPercent, DailyLimitCaption(), sep);
        maxPercent = readPercentField(settings.maxLimitPercent, MaxLimitCaption(), sep);
        const CellReader cells(table, sep);
        // Both lambdas return only parsed values. A cell that does not parse goes to cells.fail
        // with a message naming the expected form.
        auto date = [&](int row, Column column) {
            if (const auto day = ParseTradeDate(table.cellUtf8(row, column)))
                return *day;
            cells.fail(row, column, QCoreApplication::translate("Returns", "не дата ГГГГ.ММ.ДД"));
        };
        auto time = [&](int row, Column column) {
            if (const auto seconds = ParseTradeTime(table.cellUtf8(row, column)))
                return *seconds;
            cells.fail(row, column, QCoreApplication::translate("Returns", "не время ЧЧ:ММ:СС"));
        };
        trades.reserve(size_t(rows.count(table)));
        for (const int r : rows.of(table)) {
            if (PendingRow(table.cellUtf8(r, Column::Type)))
                continue;
            const qint64 openDay = date(r, Column::OpenDate);
            const int openTime = time(r, Column::OpenTime);
            const qint64 closeDay = date(r, Column::CloseDate);
            const int closeTime = time(r, Column::CloseTime);
            // Both instants use offset 0 and are compared as UTC. A close before its open is
            // reported on CloseTime.
            const qint64 open = TradeInstant(openDay, openTime, 0);
            const qint64 close = TradeInstant(closeDay, closeTime, 0);
            if (close < open)
                cells.fail(r, Column::CloseTime,
                           QCoreApplication::translate("Returns", "закрыта раньше открытия"));
            Trade t;
            t.close = close;
            t.result = cells.number(r, Column::Profit);
            t.factor = 1;
            t.row = r;
            // The open hour, 0 to 23, from the open time in seconds of the day: 13:45:00 is 49500
            // s, and 49500 / 3600 = 13.
            t.hour = qint8(openTime / 3600);
            t.bucket = qint8(holdingBucket(close - open));
            trades.push_back(t);
            // One row in another shape is enough to sort the whole table by text.
            plain = plain && plainSeparators(table.cellUtf8(r, Column::CloseDate),
                                             table.cellUtf8(r, Column::CloseTime));
        }
    } catch (const CellErrorException &e) {
        return FailedResult<ReturnsResult>(e.error());
    }

    // Close order: "Сводка" compares the texts; written with '.' and ':' they order as the
    // instants do, which is much faster to sort by.
    auto closeText = [&table](int row) {
        std::string text(table.cellUtf8(row, Column::CloseDate));
        text += ' ';
        text += table.cellUtf8(row, Column::CloseTime);
        return text;
    };
    if (plain) {
        // Trades closing in the same second keep table order through the row number, as a stable
        // sort of the texts would.
        const auto before = [](const Trade &a, const Trade &b) {
            return a.close < b.close || (a.close == b.close && a.row < b.row);
        };
        // A table already in close order skips the sort.
        if (!std::is_sorted(trades.begin(), trades.end(), before))
            std::sort(trades.begin(), trades.end(), before);
    } else {
        // Each text is built once and sorted with its trade index, then the trades are moved in
        // that order. stable_sort keeps table order for equal texts.
        std::vector<std::pair<std::string, size_t>> keys;
        keys.reserve(trades.size());
        for (size_t i = 0; i < trades.size(); ++i)
            keys.emplace_back(closeText(trades[i].row), i);
        std::stable_sort(keys.begin(), keys.end(),
                         [](const auto &a, const auto &b) { return a.first < b.first; });
        std::vector<Trade> ordered;
        ordered.reserve(trades.size());
        for (const auto &key : keys)
            ordered.push_back(trades[key.second]);
        trades = std::move(ordered);
    }

    ReturnsResult result;
    ReturnsLimits &limits = result.limits;
    result.initialDeposit = start;
    // Both limits are money derived from the starting balance. Start 10000 with 5% daily and 10%
    // max gives a daily limit of 500 and a floor of 9000.
    limits.dailyLimitMoney = start * dailyPercent / 100.0;
    limits.maxLossLevel = start * (1.0 - maxPercent / 100.0);

    // The money rows as "Сводка" takes them: in order of their time texts; those before the
    // first trade's close are already in the initial deposit.
    struct Money {
        std::string time;
        double amount;
    };
    std::vector<Money> money;
    money.reserve(settings.account.operations.size());
    for (const BalanceOperation &op : settings.account.operations)
        money.push_back({op.time.toStdString(), op.amount});
    // stable_sort keeps the given order of money rows with equal time texts.
    std::stable_sort(money.begin(), money.end(),
                     [](const Money &a, const Money &b) { return a.time < b.time; });
    // start already holds the money dated before the first close, so it is taken back out here and
    // put back when the loop below takes those rows. Start 1000 with an earlier deposit of 200
    // begins at 800 and is 1000 again before the first trade. With no trades, every money row is
    // subtracted.
    double balance = start;
    for (const Money &m : money)
        if (trades.empty() ||
            compareWithClose(m.time, table.cellUtf8(trades.front().row, Column::CloseDate),
                             table.cellUtf8(trades.front().row, Column::CloseTime)) < 0)
            balance -= m.amount;

    // Along the balance: returns, the underwater curve, the overall limit, hours and holding.
    double peak = balance;
    double product = 1;
    // The floor compared in whole cents, so a balance a fraction of a cent under it is no breach.
    const double levelCents = cents(limits.maxLossLevel);
    bool underwater = false, anyAtPeak = false;
    qint64 spellStart = 0, lastAtPeak = 0, longest = 0;
    size_t next = 0;
    result.underwater.reserve(trades.size());
    result.underwaterMsecs.reserve(trades.size());
    for (Trade &t : trades) {
        // Money dated at or before this trade's close is taken before the trade; TakeMoneyRow
        // receives both the balance and the peak.
        while (next < money.size() &&
               compareWithClose(money[next].time, table.cellUtf8(t.row, Column::CloseDate),
                                table.cellUtf8(t.row, Column::CloseTime)) <= 0) {
            TakeMoneyRow(money[next].amount, balance, peak);
            ++next;
        }
        // A balance that rounds to at least a cent measures the trade: 50 on 1000 gives a factor
        // of 1.05. At zero or below, the factor is NaN, the trade counts as unmeasured, and it
        // stays out of every product.
        if (cents(balance) > 0) {
            t.factor = 1.0 + t.result / balance;
            product *= t.factor;
        } else {
            t.factor = std::numeric_limits<double>::quiet_NaN();
            ++result.unmeasured;
        }
        balance += t.result;
        peak = std::max(peak, balance);
        // Underwater means at least a cent below the peak. The point is the percent under the
        // peak: 900 against 1000 gives -10. It is 0 at the peak or when the peak is not positive.
        const bool below = cents(balance) < cents(peak);
        result.underwater.append(below && cents(peak) > 0 ? (balance - peak) / peak * 100.0 : 0.0,
                                 t.row);
        result.underwaterMsecs.push_back(t.close * 1000);
        // A spell starts at the last close that stood at the peak, or at the first trade's close
        // if none has. It ends at the close that regains the peak, and its length in seconds may
        // raise longest.
        if (below && !underwater) {
            underwater = true;
            spellStart = anyAtPeak ? lastAtPeak : trades.front().close;
        } else if (!below) {
            if (underwater)
                longest = std::max(longest, t.close - spellStart);
            underwater = false;
            anyAtPeak = true;
            lastAtPeak = t.close;
        }
        // Only the first trade that leaves the balance under the floor is recorded.
        if (limits.maxLossBreachedRow < 0 && cents(balance) < levelCents)
            limits.maxLossBreachedRow = t.row;
        addToGroup(result.hours[size_t(t.hour)], t.result);
        addToGroup(result.holding[size_t(t.bucket)], t.result);
    }
    // A spell still open after the last trade is measured up to that trade's close.
    if (underwater)
        longest = std::max(longest, trades.back().close - spellStart);
    result.longestUnderwaterSeconds = longest;

    // Along the days, each in close order: days, months and years, the daily limit.
    std::vector<Trade> byDayStore;
    const std::vector<Trade> *byDay = &trades;
    const auto dayBefore = [](const Trade &a, const Trade &b) { return dayOf(a) < dayOf(b); };
    // Close order is day order unless the text order differed. In that case a stably sorted copy
    // is used, keeping the close order within each day.
    if (!std::is_sorted(trades.begin(), trades.end(), dayBefore)) {
        byDayStore = trades;
        std::stable_sort(byDayStore.begin(), byDayStore.end(), dayBefore);
        byDay = &byDayStore;
    }
    struct YearAccumulator {
        std::array<Accumulator, 12> months;
        Accumulator year;
    };
    std::vector<YearAccumulator> years;
    const double dailyLimitCents = cents(limits.dailyLimitMoney);
    double worstCents = 0;
    int worstDay = -1;
    result.dayTrades.reserve(trades.size());
    // Each outer step gathers every trade of one day; the inner loop advances i past them.
    for (size_t i = 0; i < byDay->size();) {
        ReturnsDay d;
        d.day = dayOf((*byDay)[i]);
        d.firstTrade = result.dayTrades.size();
        const CivilDate date = CivilFromDays(d.day);
        // Years are added one at a time up to the day's year, so a year with no trades still gets
        // a row. monthly and years stay index-aligned.
        while (years.empty() || result.monthly.back().year < date.year) {
            ReturnsYear y;
            y.year = years.empty() ? date.year : result.monthly.back().year + 1;
            result.monthly.push_back(y);
            years.emplace_back();
        }
        YearAccumulator &year = years.back();
        Accumulator &month = year.months[size_t(date.month - 1)];
        // lowest follows the day's running sum from 0, so the loss is the deepest fall from the
        // day's start. Results +100, -300, +50 run 100, -200, -150 and give a loss of 200.
        double dayProduct = 1, running = 0, lowest = 0;
        for (; i < byDay->size() && dayOf((*byDay)[i]) == d.day; ++i) {
            const Trade &t = (*byDay)[i];
            ++d.trades;
            d.net += t.result;
            if (measured(t))
                dayProduct *= t.factor;
            running += t.result;
            lowest = std::min(lowest, running);
            month.add(t);
            year.year.add(t);
            result.dayTrades.push_back(t.row);
        }
        // The measured factors compound: 1.05 and 0.98 give 1.029, a 2.9% gain.
        d.gainPercent = (dayProduct - 1.0) * 100.0;
        d.loss = lowest < 0 ? -lowest : 0.0;
        const double lossCents = cents(d.loss);
        // Only a loss above the limit, in cents, is a breach; a loss equal to the limit is not.
        d.breach = lossCents > dailyLimitCents;
        // Strict > keeps the first of equally bad days. With no losing day, worstDay stays -1.
        if (lossCents > worstCents) {
            worstCents = lossCents;
            worstDay = int(result.daily.size());
        }
        d.date = dateText(d.day);
        d.tradesText = QString::number(d.trades);
        d.netText = FormatMoney(d.net, sep);
        d.gainText = FormatMoney(d.gainPercent, sep);
        if (d.breach)
            limits.breachDays.append(d.date);
        result.daily.push_back(std::move(d));
    }

    for (size_t y = 0; y < years.size(); ++y) {
        ReturnsYear &row = result.monthly[y];
        for (size_t m = 0; m < 12; ++m) {
            const Accumulator &a = years[y].months[m];
            row.trades[m] = a.trades;
            row.percent[m] = (a.product - 1.0) * 100.0;
            row.money[m] = a.money;
            // Months without trades keep empty texts, so the grid shows blank cells for them.
            if (a.trades) {
                row.percentText[m] = FormatMoney(row.percent[m], sep);
                row.moneyText[m] = FormatMoney(row.money[m], sep);
            }
        }
        const Accumulator &a = years[y].year;
        row.yearTrades = a.trades;
        row.yearPercent = (a.product - 1.0) * 100.0;
        row.yearMoney = a.money;
        if (a.trades) {
            row.yearPercentText = FormatMoney(row.yearPercent, sep);
            row.yearMoneyText = FormatMoney(row.yearMoney, sep);
        }
    }
    for (ReturnsGroup &group : result.hours)
        writeGroupTexts(group, sep);
    for (ReturnsGroup &group : result.holding)
        writeGroupTexts(group, sep);

    result.initialDepositText = FormatMoney(start, sep);
    result.gainPercent = (product - 1.0) * 100.0;
    result.gainPercentText = FormatMoney(result.gainPercent, sep);
    result.unmeasuredText = QString::number(result.unmeasured);
    result.longestUnderwaterDaysText = daysText(longest, sep);
    limits.dailyLimitPercentText = FormatMoney(dailyPercent, sep);
    limits.maxLimitPercentText = FormatMoney(maxPercent, sep);
    if (worstDay >= 0) {
        limits.worstDay = result.daily[size_t(worstDay)].date;
        limits.worstDayLoss = result.daily[size_t(worstDay)].loss;
    }
    // Written even without a worst day, when the loss is still 0.
    limits.worstDayLossText = FormatMoney(limits.worstDayLoss, sep);
    if (limits.maxLossBreachedRow >= 0)
        limits.maxLossBreachedAt = table.cell(limits.maxLossBreachedRow, Column::Ticket);
    return result;
}

ReturnsGrid ReturnsMonthlyGrid(const ReturnsResult &result, bool money)
{
    ReturnsGrid g;
    // The header is an empty corner, the twelve month names and the year column.
    g.grid.push_back(QStringList{QString()} + ReturnsMonthNames() +
                     QStringList{QCoreApplication::translate("Returns", "Год")});
    // Months and year totals are scaled separately, each by the largest absolute value among cells
    // with trades, so a big year total does not pale the months.
    double monthScale = 0, yearScale = 0;
    for (const ReturnsYear &y : result.monthly) {
        for (size_t m = 0; m < 12; ++m)
            if (y.trades[m])
                monthScale = std::max(monthScale, std::fabs(money ? y.money[m] : y.percent[m]));
        if (y.yearTrades)
            yearScale = std::max(yearScale, std::fabs(money ? y.yearMoney : y.yearPercent));
    }
    // The header row gets an equally wide row of no shades.
    g.shades.emplace_back(g.grid.front().size());
    for (const ReturnsYear &y : result.monthly) {
        QStringList row{QString::number(y.year)};
        // The year label cell is unshaded.
        std::vector<std::optional<Shade>> shades(1);
        for (size_t m = 0; m < 12; ++m) {
            row.append(money ? y.moneyText[m] : y.percentText[m]);
            shades.push_back(y.trades[m]
                                 ? resultShade(money ? y.money[m] : y.percent[m], monthScale)
                                 : std::nullopt);
        }
        row.append(money ? y.yearMoneyText : y.yearPercentText);
        shades.push_back(y.yearTrades ? resultShade(money ? y.yearMoney : y.yearPercent, yearScale)
                                      : std::nullopt);
        g.grid.push_back(row);
        g.shades.push_back(std::move(shades));
    }
    return g;
}

int ReturnsDayIndex(const ReturnsResult &result, qint64 day)
{
    // The binary search relies on daily being in ascending day order, as CalculateReturns builds
    // it from day-sorted trades.
    const auto it =
        std::lower_bound(result.daily.begin(), result.daily.end(), day,
                         [](const ReturnsDay &d, qint64 value) { return d.day < value; });
    return it != result.daily.end() && it->day == day ? int(it - result.daily.begin()) : -1;
}

ReturnsCalendar ReturnsCalendarMonth(const ReturnsResult &result, int year, int month,
                                     QChar decimalSeparator)
{
    ReturnsCalendar c;
    c.grid.push_back(
        {QCoreApplication::translate("Returns", "Пн"), QCoreApplication::translate("Returns", "Вт"),
         QCoreApplication::translate("Returns", "Ср"), QCoreApplication::translate("Returns", "Чт"),
         QCoreApplication::translate("Returns", "Пт"), QCoreApplication::translate("Returns", "Сб"),
         QCoreApplication::translate("Returns", "Вс")});
    c.shades.emplace_back(7);
    const int length = DaysInMonth(year, month);
    // DaysInMonth giving 0 leaves only the weekday header.
    if (length == 0)
        return c;
    const qint64 first = DaysFromCivil(year, month, 1);
    // 1970-01-01 was a Thursday: Monday is 0.
    const int offset = int((first % 7 + 7 + 3) % 7);
    double scale = 0;
    for (int d = 0; d < length; ++d)
        if (const int i = ReturnsDayIndex(result, first + d); i >= 0)
            scale = std::max(scale, std::fabs(result.daily[size_t(i)].net));
    // Enough rows for the offset plus the month: offset 3 with 31 days gives (3 + 31 + 6) / 7 = 5
    // weeks.
    const int weeks = (offset + length + 6) / 7;
    for (int w = 0; w < weeks; ++w) {
        QStringList row;
        std::vector<std::optional<Shade>> shades;
        std::array<int, 7> days;
        for (int wd = 0; wd < 7; ++wd) {
            const int d = w * 7 + wd - offset;
            // -1 marks a cell outside the month or a day without trades; otherwise the cell holds
            // the day's index in daily.
            days[size_t(wd)] = -1;
            if (d < 0 || d >= length) {
                row.append(QString());
                shades.emplace_back();
                continue;
            }
            const int i = ReturnsDayIndex(result, first + d);
            days[size_t(wd)] = i;
            if (i < 0) {
                row.append(QString::number(d + 1));
                shades.emplace_back();
                continue;
            }
            const ReturnsDay &day = result.daily[size_t(i)];
            // The texts were written with the result's separator; the calendar may ask another.
            row.append(QString::number(d + 1) + QLatin1Char('\n') +
                       FormatMoney(day.net, decimalSeparator));
            shades.push_back(resultShade(day.net, scale));
        }
        c.grid.push_back(row);
        c.shades.push_back(std::move(shades));
        c.days.push_back(days);
    }
    return c;
}

QStringList ReturnsLimitLines(const ReturnsResult &result, QChar decimalSeparator)
{
    const ReturnsLimits &l = result.limits;
    auto money = [decimalSeparator](double value) { return FormatMoney(value, decimalSeparator); };
    QStringList lines;
    // The percent texts carry the result's separator, while the money values are formatted with
    // the one passed in.
    lines.append(QCoreApplication::translate(
                     "Returns", "Дневной лимит убытка %1% = %2; максимальный убыток %3%: баланс "
                                "не ниже %4")
                     .arg(l.dailyLimitPercentText, money(l.dailyLimitMoney), l.maxLimitPercentText,
                          money(l.maxLossLevel)));
    // An empty worstDay means no day had a loss above zero cents.
    if (l.worstDay.isEmpty())
        lines.append(QCoreApplication::translate("Returns", "Убыточных дней нет"));
    else
        lines.append(QCoreApplication::translate("Returns", "Худший день: %1, убыток %2")
                         .arg(l.worstDay, l.worstDayLossText));
    for (const ReturnsDay &day : result.daily)
        if (day.breach)
            lines.append(
                QCoreApplication::translate("Returns", "Дневной лимит нарушен: %1, убыток %2")
                    .arg(day.date, money(day.loss)));
    if (l.maxLossBreachedRow >= 0)
        lines.append(
            QCoreApplication::translate("Returns", "Максимальный убыток превышен после сделки %1")
                .arg(l.maxLossBreachedAt));
    // The no-breach line appears only when neither the daily limit nor the overall floor was
    // broken.
    if (l.breachDays.isEmpty() && l.maxLossBreachedRow < 0)
        lines.append(QCoreApplication::translate("Returns", "лимиты не нарушены"));
    return lines;
}
