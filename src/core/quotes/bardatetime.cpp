// Civil calendar arithmetic on day numbers (no time zone, no C library time functions).
#include "quotes/bardatetime.h"

// Months are renumbered from March (March 0 to February 11), so a year's last day is the leap day
// and each year of an era follows the same 365-or-366 pattern.
qint64 DaysFromCivil(int year, int month, int day)
{
    // Years counted from March, so the leap day ends the year; eras of 400 years.
    const qint64 y = qint64(year) - (month <= 2);
    // FloorDiv keeps yearOfEra in 0..399 for years before 0: y = -1 gives era -1 and yearOfEra
    // 399.
    const qint64 era = FloorDiv(y, 400);
    const qint64 yearOfEra = y - era * 400;
    // (153 * m + 2) / 5 adds up the month lengths from March; for January, m = 10 gives (1530 + 2)
    // / 5 = 306 days before it.
    const qint64 dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const qint64 dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // 146097 is the day count of 400 years; subtracting 719468 makes 1970-01-01 day 0 (y 1969, era
    // 4, dayOfEra 135080, and 4 * 146097 + 135080 = 719468).
    return era * 146097 + dayOfEra - 719468;
}

int DaysInMonth(int year, int month)
{
    static const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12)
        return 0;
    // Gregorian rule: 2000 is a leap year, 1900 is not.
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return days[month - 1] + (month == 2 && leap);
}

std::optional<BarDateTime> BarDateTime::fromTime(qint64 seconds)
{
    // Rejecting negative seconds keeps the plain / and % below non-negative, so no FloorDiv is
    // needed here.
    if (seconds < 0 || seconds >= kEndSeconds)
        return std::nullopt;
    BarDateTime t;
    t.seconds = seconds;
    const qint64 days = seconds / 86400;
    const qint64 rest = seconds % 86400;
    t.hour = int(rest / 3600);
    t.minute = int(rest / 60 % 60);
    t.second = int(rest % 60);
    const CivilDate date = CivilFromDays(days);
    t.year = date.year;
    t.month = date.month;
    t.day = date.day;
    return t;
}

CivilDate CivilFromDays(qint64 days)
{
    // The inverse of DaysFromCivil.
    const qint64 z = days + 719468;
    const qint64 era = FloorDiv(z, 146097);
    const qint64 dayOfEra = z - era * 146097;
    // Subtracting the leap days passed turns the day of the era into its year, 0..399; dividing by
    // 146096 keeps an era's last day in year 399.
    const qint64 yearOfEra =
        (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const qint64 dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const qint64 mp = (5 * dayOfYear + 2) / 153;
    CivilDate date;
    date.day = int(dayOfYear - (153 * mp + 2) / 5 + 1);
    date.month = int(mp < 10 ? mp + 3 : mp - 9);
    // mp of 10 or 11 means January or February, which belong to the next calendar year.
    date.year = int(yearOfEra + era * 400 + (date.month <= 2));
    return date;
}
