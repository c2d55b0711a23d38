// Whole bar export files: text decoding, lines, sorting.
#include "quotes/barexportfile.h"

#include "quotes/mt4barexport.h"
#include "quotes/mt5barexport.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <string_view>

namespace {

// The file's text as UTF-8 bytes (the exports hold digits, dots and signs only, so a UTF-16 file
// is turned to UTF-8 once instead of being read two bytes at a time).
QByteArray utf8Text(QByteArray bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return bytes.mid(3);
    const bool little = bytes.startsWith("\xFF\xFE"), big = bytes.startsWith("\xFE\xFF");
    if (!little && !big)
        return bytes;
    QString text;
    text.resize((bytes.size() - 2) / 2);
    const auto *data = reinterpret_cast<const uchar *>(bytes.constData()) + 2;
    for (qsizetype i = 0; i < text.size(); ++i)
        text[i] = QChar(little ? ushort(data[2 * i] | data[2 * i + 1] << 8)
                               : ushort(data[2 * i] << 8 | data[2 * i + 1]));
    return text.toUtf8();
}

bool blank(std::string_view line)
{
    return line.find_first_not_of(" \t") == std::string_view::npos;
}

} // namespace

BarExport ReadBarExport(const QString &path, BarExportKind kind)
{
    BarExport result;
    QFile file(path);
    // Opening a pipe would wait for a writer: only regular files are read.
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) {
        result.error = QCoreApplication::translate("ReadBarExport", "Не могу открыть файл");
        return result;
    }
    const QByteArray text = utf8Text(file.readAll());
    std::string_view rest(text.constData(), size_t(text.size()));
    bool first = true;
    bool ordered = true;
    while (!rest.empty()) {
        const size_t end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        const bool header = first && kind == BarExportKind::Mt5 && IsMt5BarHeader(line);
        first = false;
        if (header || blank(line))
            continue;
        const std::optional<HistoryBar> bar =
            kind == BarExportKind::Mt4 ? ParseMt4BarLine(line) : ParseMt5BarLine(line);
        if (!bar) {
            ++result.skipped;
            continue;
        }
        if (!result.bars.empty() && bar->time < result.bars.back().time)
            ordered = false;
        result.bars.push_back(*bar);
    }
    if (!ordered)
        std::stable_sort(result.bars.begin(), result.bars.end(),
                         [](const HistoryBar &a, const HistoryBar &b) { return a.time < b.time; });
    return result;
}
