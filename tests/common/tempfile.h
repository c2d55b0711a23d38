// Writes a file for a test (a statement, a history or settings file) into a temporary folder.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

/// Writes `bytes` to the file at `path`, replacing one of that name; false when it can't.
inline bool WriteFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(bytes) == bytes.size() && file.flush();
}

/// Writes `bytes` to the file `name` in `dir`, replacing one of that name, and returns its path;
/// without a name, to file1, file2, ... (a new name each call: the import tells a statement's
/// format by its content, not its name). A file that can't be written ends the test program.
inline QString WriteTempFile(const QTemporaryDir &dir, const QByteArray &bytes,
                             const QString &name = QString())
{
    static int written = 0;
    const QString path =
        dir.filePath(name.isEmpty() ? QStringLiteral("file%1").arg(++written) : name);
    if (!WriteFile(path, bytes))
        qFatal("cannot write %s", qPrintable(path));
    return path;
}
