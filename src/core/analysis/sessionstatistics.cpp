// Session statistics: one pass over the rows, then the texts of the tab.
#include "analysis/sessionstatistics.h"

#include "analysis/moneybeforerows.h"
#include "statement/cellreader.h"
#include "statement/formatmoney.h"

#include <QCoreApplication>

#include <cmath>

QString StatisticsCaption()
{
    return QCoreApplication::translate("SessionStatistics", "Статистика");
}

QString ServerOffsetCaption()
{
    return QCoreApplication::translate("SessionStatistics", "Смещение сервера(GTM)");
}

QString InitialBalanceCaption()
{
    return QCoreApplication::translate("SessionStatistics", "Начальный баланс");
}

// The five captions are in the order of the indices SessionOfTime returns, so sessionTexts[i]
// belongs under caption i.
QStringList SessionCaptions()
{
    return {
        QCoreApplication::translate("SessionStatistics", "Азиатская(0-6 GTM)"),
        QCoreApplication::translate("SessionStatistics", "Азиатско-Европейская(6-9)"),
        QCoreApplication::translate("SessionStatistics", "Европейская(9-13:30)"),
        QCoreApplication::translate("SessionStatistics", "Европейско-американская(13:30-15:30)"),
        QCoreApplication::translate("SessionStatistics", "Американская(15:30-20)")};
}

// The first "Макс" and "Средняя" are the winning trades' largest and average profit, and the
// second pair are the losing trades' largest and average loss; the order is that of
// SessionTexts::rows().
QStringList SessionRowCaptions()
{
    return {QCoreApplication::translate("SessionStatistics", "Сделок"),
            QCoreApplication::translate("SessionStatistics", "Прибыльных"),
            QCoreApplication::translate("SessionStatistics", "Прибыль"),
            QCoreApplication::translate("SessionStatistics", "Макс"),
            QCoreApplication::translate("SessionStatistics", "Средняя"),
            QCoreApplication::translate("SessionStatistics", "Убыточных"),
            QCoreApplication::translate("SessionStatistics", "Убыток"),
            QCoreApplication::translate("SessionStatistics", "Макс"),
            QCoreApplication::translate("SessionStatistics", "Средняя"),
            QCoreApplication::translate("SessionStatistics", "Профит фактор")};
}

namespace {

// Two characters as a whole number: the usual two digits directly, anything else as StrToInt.
std::optional<long long> twoCharacters(std::string_view s)
{
    // Reads exactly s[0] and s[1]; SessionOfTime only passes two-byte substrings cut from a text
    // of at least 5 bytes. "09" gives 9 without a parse.
    if (s[0] >= '0' && s[0] <= '9' && s[1] >= '0' && s[1] <= '9')
        return (s[0] - '0') * 10 + (s[1] - '0');
    return ParseInteger(s);
}

} // namespace

// The hour is bytes 0-1 and the minute bytes 3-4; byte 2 and anything after the minute are not
// looked at. The minute matters only at hours 13 and 15. Example: "13:45:07" with offset 1 gives
// hour 12, session 2; with offset 0 it gives hour 13, minute 45, session 3.
std::optional<int> SessionOfTime(std::string_view text, int serverOffset)
{
    if (text.size() < 5)
        return std::nullopt;
    const auto hourText = twoCharacters(text.substr(0, 2));
    const auto minuteText = twoCharacters(text.substr(3, 2));
    if (!hourText || !minuteText)
        return std::nullopt;
    const long long hour = *hourText - serverOffset;
    const long long minute = *minuteText;
    if (hour >= 0 && hour <= 5)
        return 0;
    if (hour >= 6 && hour <= 8)
        return 1;
    if (hour >= 9 && hour <= 12)
        return 2;
    if (hour == 13)
        return minute < 30 ? 2 : 3;
    if (hour == 14)
        return 3;
    if (hour == 15)
        return minute < 30 ? 3 : 4;
    if (hour >= 16 && hour <= 20)
        return 4;
    // Hours below 0 ("00:30" with offset 1 gives -1) and hours from 21 on both land in session 0.
    return 0;
}

// Everything that reads cells or fields runs inside CatchCellError, so any bad cell or field
// yields a FailedResult with none of the texts; after it, the totals and texts are built from
// result.sessions alone.
StatisticsResult CalculateSessionStatistics(const StatementTable &table,
                                            const StatisticsSettings &settings,
                                            const RowSelection &rows)
{
    StatisticsResult result;
    const QChar sep = settings.decimalSeparator;
    const std::optional<CellError> error = CatchCellError([&] {
        // An HTML statement's own balance takes precedence; the field's text is then never parsed,
        // so a bad text there raises no error.
        const double initialBalance =
            settings.startingBalance
                ? *settings.startingBalance
                : ReadIntegerField(settings.initialBalance, InitialBalanceCaption());
        const int selected = rows.count(table);
        // The offset field is read only when some row is selected, so an empty selection never
        // fails on it.
        const int offset =
            selected > 0 ? ReadIntegerField(settings.serverOffset, ServerOffsetCaption()) : 0;
        const CellReader cells(table, sep);
        auto &sessions = result.sessions;
        double balance = initialBalance;
        // Steps are consumed only while their row equals the current one, so they must come in the
        // order rows.of(table) visits the rows.
        const std::vector<MoneyStep> money = MoneyBeforeRows(table, settings.operations, rows);
        size_t nextMoney = 0;
        result.equity.reserve(size_t(selected));
        for (const int r : rows.of(table)) {
            const auto session = SessionOfTime(table.cellUtf8(r, Column::OpenTime), offset);
            if (!session)
                cells.fail(r, Column::OpenTime,
                           QCoreApplication::translate("SessionStatistics", "не время ЧЧ:ММ:СС"));
            const double p = cells.number(r, Column::Profit);
            // Money placed at this row joins the balance before the row's profit, so the equity
            // point for row r already includes it.
            for (; nextMoney < money.size() && money[nextMoney].row == r; ++nextMoney)
                balance += money[nextMoney].amount;
            balance += p;
            result.equity.append(balance, r);
            SessionResult &s = sessions[size_t(*session)];
            // A result of exactly 0 counts as a winning trade. WinMax and LossMax start at 0, so a
            // session with only losses shows 0 as its largest profit.
            if (p >= 0) {
                ++s.WinCount;
                s.WinSum += p;
                if (s.WinMax < p)
                    s.WinMax = p;
            } else {
                ++s.LossCount;
                s.LossSum += p;
                if (s.LossMax > p)
                    s.LossMax = p;
            }
        }
        for (SessionResult &s : sessions) {
            s.WinAverage = s.WinCount ? s.WinSum / s.WinCount : 0;
            s.LossAverage = s.LossCount ? s.LossSum / s.LossCount : 0;
        }
    });
    if (error)
        return FailedResult<StatisticsResult>(*error);

    auto money = [sep](double v) { return FormatMoney(v, sep); };
    // Averages and the net result come from the rounded texts, as the tab shows them; a sum
    // beyond the doubles' range ("INF") stays what it is.
    auto fromText = [sep](const QString &t, double sum) {
        return ParseNumber(t, sep).value_or(sum);
    };
    int winCount = 0, lossCount = 0;
    double winSum = 0, lossSum = 0;
    for (const SessionResult &s : result.sessions) {
        winCount += s.WinCount;
        lossCount += s.LossCount;
        winSum += s.WinSum;
        lossSum += s.LossSum;
    }
    result.winCount = QString::number(winCount);
    result.winSum = money(winSum);
    // The average divides the shown total, not the raw sum: with the total shown as 10.01 over 3
    // trades, the average is formatted from 10.01 / 3, so label and average agree.
    result.winAverage = money(winCount ? fromText(result.winSum, winSum) / winCount : 0.0);
    result.lossCount = QString::number(lossCount);
    result.lossSum = money(lossSum);
    result.lossAverage = money(lossCount ? fromText(result.lossSum, lossSum) / lossCount : 0.0);
    // The net is the two shown totals added, so it equals what the two labels read: totals shown
    // as 300 and -120.5 give 179.5.
    result.net = money(fromText(result.winSum, winSum) + fromText(result.lossSum, lossSum));

    for (size_t i = 0; i < result.sessions.size(); ++i) {
        const SessionResult &s = result.sessions[i];
        SessionTexts &t = result.sessionTexts[i];
        t.trades = QString::number(s.WinCount + s.LossCount);
        t.winning = QString::number(s.WinCount);
        t.profit = money(s.WinSum);
        t.maxProfit = money(s.WinMax);
        t.averageProfit = money(s.WinAverage);
        t.losing = QString::number(s.LossCount);
        t.loss = money(s.LossSum);
        t.maxLoss = money(s.LossMax);
        t.averageLoss = money(s.LossAverage);
        // Only a session with a loss gets a profit factor. The ratio WinSum / LossSum is negative,
        // hence fabs: 300 won against -150 lost gives 2.
        if (s.LossSum < 0)
            t.profitFactor = money(std::fabs(s.WinSum / s.LossSum));
    }
    return result;
}
