// Writes small history files (either record format, torn or short on purpose) for the tests.
#pragma once

#include "tempfile.h"

#include "quotes/bardatetime.h"
#include "quotes/historyreader.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QtEndian>

#include <cstring>
#include <vector>

namespace historyfixture {

inline void putDouble(QByteArray &out, double value)
{
    quint64 bits;
    std::memcpy(&bits, &value, sizeof bits);
    char bytes[8];
    qToLittleEndian(bits, bytes);
    out.append(bytes, 8);
}

template <typename T> void putInt(QByteArray &out, T value)
{
    char bytes[sizeof(T)];
    qToLittleEndian(value, bytes);
    out.append(bytes, int(sizeof(T)));
}

/// A 148-byte header whose first int32 is `version`, then one record per bar.
inline QByteArray historyBytes(int version, const std::vector<HistoryBar> &bars)
{
    QByteArray out;
    putInt<qint32>(out, version);
    out.append(QByteArray("EURUSD").leftJustified(12, '\0'));
    out.append(QByteArray(int(HistoryReader::kHeaderSize) - out.size(), '\0'));
    for (const HistoryBar &b : bars) {
        if (version == 400) {
            putInt<qint32>(out, qint32(b.time));
            putDouble(out, b.open);
            putDouble(out, b.low);
            putDouble(out, b.high);
            putDouble(out, b.close);
            putDouble(out, 100.0);
        } else {
            putInt<qint64>(out, b.time);
            putDouble(out, b.open);
            putDouble(out, b.high);
            putDouble(out, b.low);
            putDouble(out, b.close);
            putInt<qint64>(out, 100);
            putInt<qint32>(out, 2);
            putInt<qint64>(out, 0);
        }
    }
    return out;
}

/// Seconds since 1970 of a UTC date and time.
inline qint64 utc(int year, int month, int day, int hour = 0, int minute = 0, int second = 0)
{
    return DaysFromCivil(year, month, day) * 86400 + hour * 3600 + minute * 60 + second;
}

/// `count` bars of `minutes` from `first`; bar k opens at 1.0 + k / 1000 and closes 0.0005 higher.
inline std::vector<HistoryBar> risingBars(qint64 first, int count, int minutes)
{
    std::vector<HistoryBar> bars;
    for (int k = 0; k < count; ++k) {
        const double open = 1.0 + k / 1000.0;
        bars.push_back(
            {first + qint64(k) * minutes * 60, open, open + 0.001, open - 0.001, open + 0.0005});
    }
    return bars;
}

/// The header line of the MetaTrader 5 bar export.
inline const char kMt5Header[] =
    "<DATE>\t<TIME>\t<OPEN>\t<HIGH>\t<LOW>\t<CLOSE>\t<TICKVOL>\t<VOL>\t<SPREAD>";

/// The bars as the MT4 History Center exports them (YYYY.MM.DD,HH:MM,open,high,low,close,volume,
/// no header) or, with `mt5`, as the MetaTrader 5 bar export (tab-separated under its header,
/// times with seconds); each price written by `price`, each line ended by `lineEnd`.
inline QByteArray barExportBytes(const std::vector<HistoryBar> &bars, bool mt5,
                                 QString (*price)(double), const char *lineEnd = "\r\n")
{
    QByteArray out = mt5 ? QByteArray(kMt5Header) + lineEnd : QByteArray();
    const QString line = mt5 ? QStringLiteral("%1.%2.%3\t%4:%5:00\t%6\t%7\t%8\t%9\t120\t0\t12")
                             : QStringLiteral("%1.%2.%3,%4:%5,%6,%7,%8,%9,120");
    for (const HistoryBar &b : bars) {
        const BarDateTime t = *BarDateTime::fromTime(b.time);
        out += line.arg(t.year)
                   .arg(t.month, 2, 10, QLatin1Char('0'))
                   .arg(t.day, 2, 10, QLatin1Char('0'))
                   .arg(t.hour, 2, 10, QLatin1Char('0'))
                   .arg(t.minute, 2, 10, QLatin1Char('0'))
                   .arg(price(b.open), price(b.high), price(b.low), price(b.close))
                   .toLatin1() +
               lineEnd;
    }
    return out;
}

} // namespace historyfixture
