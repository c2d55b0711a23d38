// Looking up bar files by name.
#include "quotes/barfile.h"

#include "quotes/historyfilepath.h"
#include "quotes/timeframe.h"

#include <QDir>
#include <QFileInfo>

namespace {

bool digits(QStringView text)
{
    for (const QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

// SYMBOL_TF.csv or SYMBOL_TF_<12 digits>_<12 digits>.csv, `stem` being "SYMBOL_TF".
bool mt5ExportName(const QString &name, const QString &stem)
{
    const QString suffix = QStringLiteral(".csv");
    if (!name.startsWith(stem) || !name.endsWith(suffix))
        return false;
    const QStringView middle =
        QStringView(name).mid(stem.size(), name.size() - stem.size() - suffix.size());
    // The middle is 26 characters: '_' at 0, digits at 1 to 12, '_' at 13 and digits at 14 to 25.
    // For stem EURUSD_H1, the name EURUSD_H1_000000000000_999999999999.csv passes.
    return middle.isEmpty() ||
           (middle.size() == 26 && middle[0] == QLatin1Char('_') && digits(middle.mid(1, 12)) &&
            middle[13] == QLatin1Char('_') && digits(middle.mid(14, 12)));
}

} // namespace

std::optional<BarFile> FindBarFile(const QString &folder, const QString &symbol, int timeframe)
{
    const Timeframe &tf = Timeframes().at(size_t(timeframe));
    const QString hst = HistoryFilePath(folder, symbol, tf.minutes);
    if (QFileInfo(hst).isFile())
        return BarFile{BarFileKind::History, {hst}};
    const QString mt4 =
        FileInFolder(folder, symbol + QString::number(tf.minutes) + QStringLiteral(".csv"));
    if (QFileInfo(mt4).isFile())
        return BarFile{BarFileKind::Mt4Export, {mt4}};
    const QString stem = symbol + QLatin1Char('_') + tf.latin;
    QStringList exports;
    const QDir dir(folder.isEmpty() ? QStringLiteral(".") : folder);
    // The wildcard only narrows the listing, and mt5ExportName checks the exact shape. QDir::Name
    // keeps the paths in name order.
    const QStringList names =
        dir.entryList({stem + QStringLiteral("*.csv")}, QDir::Files | QDir::Readable, QDir::Name);
    for (const QString &name : names)
        if (mt5ExportName(name, stem))
            exports.append(FileInFolder(folder, name));
    if (exports.isEmpty())
        return std::nullopt;
    return BarFile{BarFileKind::Mt5Export, exports};
}
