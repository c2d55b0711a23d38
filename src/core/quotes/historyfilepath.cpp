// History file names.
#include "quotes/historyfilepath.h"

#include <QDir>

QString FileInFolder(const QString &folder, const QString &fileName)
{
    const QChar separator = QDir::separator();
    QString path = folder;
    // A folder chosen or typed on either platform may end in "/" (Qt's own separator too).
    if (!path.endsWith(separator) && !path.endsWith(QLatin1Char('/')))
        path += separator;
    return path + fileName;
}

QString HistoryFilePath(const QString &folder, const QString &symbol, int minutes)
{
    return FileInFolder(folder, symbol + QString::number(minutes) + QStringLiteral(".hst"));
}
