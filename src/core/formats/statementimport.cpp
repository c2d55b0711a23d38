// Choosing how a statement file is read (HTML a chunk at a time, or whole and decoded), the
// checks made before (file kind, memory) and the import's progress.
#include "formats/statementimport.h"

#include "formats/bytesource.h"
#include "formats/filewindows.h"
#include "formats/htmlstatement.h"
#include "formats/importmemory.h"
#include "formats/mt5trades.h"
#include "formats/semicolonformat.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <string>
#include <string_view>

namespace {

constexpr qint64 kReadChunk = qint64(8) << 20;
// The chunk of an HTML statement read in place at a time.
constexpr size_t kFileChunk = size_t(1) << 20;
// What the charset and the format are told from.
constexpr qint64 kHeadBytes = 64 * 1024;

std::string_view viewOf(const LargeArray<char> &bytes, size_t offset = 0)
{
    return std::string_view(bytes.data() + offset, bytes.size() - offset);
}

// Tells the progress callback how far the import is; false (and the result marked) to stop.
class Progress {
public:
    Progress(const ImportOptions &options, ImportResult &result, qint64 fileSize)
        : m_options(options), m_result(result), m_total(2 * fileSize)
    {
    }
    bool reached(qint64 done)
    {
        if (!m_options.progress || m_options.progress(std::min(done, m_total), m_total))
            return true;
        m_result.cancelled = true;
        m_result.error = QCoreApplication::translate("StatementImport", "импорт отменён");
        m_result.table.reset();
        return false;
    }
    qint64 fileSize() const { return m_total / 2; }

private:
    const ImportOptions &m_options;
    ImportResult &m_result;
    qint64 m_total;
};

// True when the bytes begin as an HTML document in UTF-8 or ASCII as far as their first 64 KB
// tell: no byte-order mark (nor the zero bytes of UTF-16), and no charset but UTF-8 declared.
bool isUtf8HtmlHead(std::string_view head)
{
    const auto *u = reinterpret_cast<const unsigned char *>(head.data());
    if (StartsWithByteOrderMark(head) || (head.size() >= 2 && (u[0] == 0 || u[1] == 0)) ||
        !LooksLikeHtml(head))
        return false;
    const std::string declared = DeclaredCharset(head);
    return declared.empty() || IsUtf8Charset(declared);
}

ImportResult takeHtml(HtmlStatement statement, ImportResult result)
{
    result.format = StatementFormat::Html;
    if (!statement.table) {
        result.error = QCoreApplication::translate(
            "StatementImport", "в файле HTML нет таблицы закрытых сделок (Closed Transactions) — "
                               "это не выписка по счёту из терминала");
        result.notStatement = true;
        return result;
    }
    result.table = std::move(statement.table);
    result.account = std::move(statement.account);
    result.notes = std::move(statement.notes);
    return result;
}

// takeHtml for a statement read as UTF-8 whose file begins with `head`.
ImportResult takeUtf8Html(HtmlStatement statement, std::string_view head, ImportResult result)
{
    const std::string declared = DeclaredCharset(head);
    result.encoding = TextEncoding::Utf8;
    result.declaredCharset = QString::fromLatin1(declared.data(), qsizetype(declared.size()));
    return takeHtml(std::move(statement), std::move(result));
}

// How the text of a file that begins with `head` is a Trade History Report in HTML, if it is.
std::optional<TextEncoding> mt5HtmlEncoding(std::string_view head)
{
    const auto *u = reinterpret_cast<const unsigned char *>(head.data());
    std::optional<bool> bigEndian;
    size_t skip = 0;
    if (head.size() >= 2 && u[0] == 0xFF && u[1] == 0xFE) {
        bigEndian = false;
        skip = 2;
    } else if (head.size() >= 2 && u[0] == 0xFE && u[1] == 0xFF) {
        bigEndian = true;
        skip = 2;
    } else {
        bigEndian = Utf16BigEndianWithoutMark(head);
    }
    if (bigEndian) {
        const std::string_view units = head.substr(skip, (head.size() - skip) & ~size_t(1));
        const LargeArray<char> text = Utf16ToUtf8(units, *bigEndian);
        if (!BeginsLikeMt5ReportHtml(std::string_view(text.data(), text.size())))
            return std::nullopt;
        return *bigEndian ? TextEncoding::Utf16BE : TextEncoding::Utf16LE;
    }
    const bool mark = head.substr(0, 3) == "\xEF\xBB\xBF";
    if (!BeginsLikeMt5ReportHtml(head.substr(mark ? 3 : 0)))
        return std::nullopt;
    return mark ? TextEncoding::Utf8Bom : TextEncoding::Utf8;
}

// The table of a Trade History Report and what the import keeps beside it.
ImportResult takeMt5(Mt5ReportReading reading, ImportResult result)
{
    if (reading.cancelled) {
        result.cancelled = true;
        result.error = reading.error;
        return result;
    }
    if (!reading.report) {
        result.error = reading.error;
        result.notStatement = reading.notReport;
        return result;
    }
    Mt5Trades trades = TradesOfMt5Report(*reading.report);
    result.table = std::move(trades.table);
    result.account = std::move(trades.account);
    result.notes = std::move(trades.notes);
    result.reportAccount = std::move(reading.report->account);
    result.mt5 = std::move(trades.openingDeals);
    return result;
}

// An Excel report straight from `device` (a file or the bytes of one), read a sheet a piece at
// a time.
ImportResult importMt5Xlsx(QIODevice &device, qint64 size, const ImportOptions &options,
                           ImportResult result)
{
    result.format = StatementFormat::Mt5Xlsx;
    Progress progress(options, result, size);
    if (!progress.reached(0))
        return result;
    Mt5ReportReading reading = ReadMt5ReportXlsx(device, [&progress, size](int64_t done) {
        // The sheets take the reading's share of the work, the table the rest.
        return progress.reached(std::min<qint64>(done, size) * 3 / 2);
    });
    if (result.cancelled) // the callback said to stop
        return result;
    result = takeMt5(std::move(reading), std::move(result));
    if (result.table)
        progress.reached(2 * size);
    return result;
}

// A Trade History Report in HTML from `source`, its text in `encoding` (UTF-16 decoded on the
// way), a chunk at a time.
ImportResult importMt5Html(ByteSource source, TextEncoding encoding,
                           const std::function<qint64()> &position, qint64 size,
                           const ImportOptions &options, ImportResult result)
{
    result.format = StatementFormat::Mt5Html;
    result.encoding = encoding;
    if (encoding == TextEncoding::Utf16LE || encoding == TextEncoding::Utf16BE)
        source = Utf8FromUtf16Source(std::move(source), encoding == TextEncoding::Utf16BE);
    Progress progress(options, result, size);
    if (!progress.reached(0))
        return result;
    HtmlReading how;
    how.chunkBytes = size_t(64) << 10; // about what a piece of UTF-16 decodes to
    how.progress = [&](uint64_t) {
        return progress.reached(std::min<qint64>(position(), size) * 3 / 2);
    };
    Mt5ReportReading reading = ReadMt5ReportHtml(source, how);
    if (result.cancelled)
        return result;
    result = takeMt5(std::move(reading), std::move(result));
    if (result.table)
        progress.reached(2 * size);
    return result;
}

// Decodes bytes held whole and reads them as the format they are in.
ImportResult importDecoded(LargeArray<char> bytes, const ImportOptions &options,
                           ImportResult result)
{
    Progress progress(options, result, qint64(bytes.size()));
    const qint64 size = progress.fileSize();
    if (!progress.reached(size))
        return result;
    const std::string_view raw = viewOf(bytes);
    const bool byteOrderMark = StartsWithByteOrderMark(raw);
    const bool utf16 = Utf16BigEndianWithoutMark(raw).has_value();
    size_t offset = 0;
    LargeArray<char> text;
    bool html = false;
    if (!byteOrderMark && !utf16 && LooksLikeHtml(raw)) {
        text = DecodeHtmlText(std::move(bytes), &result.encoding, &result.declaredCharset);
        html = true;
    } else {
        text = DecodeStatementText(std::move(bytes), &offset, &result.encoding);
        // Only text of a byte-order mark or UTF-16 may have begun unlike HTML before decoding.
        html = (byteOrderMark || utf16) && LooksLikeHtml(viewOf(text, offset));
    }
    if (!progress.reached(size + size / 2))
        return result;
    if (html) {
        result = takeHtml(ReadHtmlStatement(viewOf(text, offset)), std::move(result));
    } else {
        result.error = CheckSemicolonHead(viewOf(text, offset));
        if (!result.error.isEmpty()) {
            result.notStatement = true;
            return result;
        }
        result.table = ReadSemicolonText(std::move(text), offset);
    }
    progress.reached(2 * size);
    return result;
}

} // namespace

QString StatementFormatName(StatementFormat format)
{
    switch (format) {
    case StatementFormat::Semicolon:
        return QStringLiteral("semicolon");
    case StatementFormat::Html:
        return QStringLiteral("html");
    case StatementFormat::Mt5Html:
        return QStringLiteral("mt5-html");
    case StatementFormat::Mt5Xlsx:
        return QStringLiteral("mt5-xlsx");
    }
    return QString();
}

ImportResult ImportStatement(const QString &path, const ImportOptions &options)
{
    ImportResult result;
    // Opening a pipe waits for a writer, and a device may never end: only regular files are read.
    const QFileInfo info(path);
    if (info.exists() && !info.isFile()) {
        result.error =
            info.isDir()
                ? QCoreApplication::translate("StatementImport", "это папка, а не файл выписки")
                : QCoreApplication::translate("StatementImport",
                                              "это не обычный файл (канал, сокет или устройство) — "
                                              "выписка читается только из файла");
        result.notStatement = true;
        return result;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        result.error = file.errorString();
        return result;
    }
    const qint64 size = file.size();
    // An HTML statement in UTF-8 (or ASCII) is read a chunk at a time, straight from the file:
    // its table copies what it keeps, so the file is never held whole. Any other file is read
    // whole and decoded.
    const QByteArray head = file.read(std::min(size, kHeadBytes));
    const std::string_view headView(head.constData(), size_t(head.size()));
    const bool inChunks = size > 0 && isUtf8HtmlHead(headView);
    const std::optional<qint64> available = options.availableMemory >= 0
                                                ? std::optional<qint64>(options.availableMemory)
                                                : AvailableMemory();
    auto memoryError = [&](ImportHolding holding) {
        return available ? CheckImportMemory(size, *available, holding) : QString();
    };
    // The newer terminal's report: an Excel workbook read straight from the file, or its HTML
    // a chunk at a time; neither is ever held whole.
    const bool zip = size > 0 && LooksLikeZip(headView);
    const std::optional<TextEncoding> mt5Html =
        zip || size <= 0 ? std::nullopt : mt5HtmlEncoding(headView);
    if (zip || mt5Html) {
        result.error = memoryError(zip ? ImportHolding::Mt5Xlsx : ImportHolding::Mt5HtmlInChunks);
        if (!result.error.isEmpty())
            return result;
        if (!file.seek(0)) {
            result.error = file.errorString();
            return result;
        }
        if (zip)
            return importMt5Xlsx(file, size, options, std::move(result));
        ImportResult read = importMt5Html(
            DeviceByteSource(file), *mt5Html, [&file] { return file.pos(); }, size, options,
            std::move(result));
        if (!read.table && !read.cancelled && read.error.isEmpty())
            read.error = file.errorString();
        return read;
    }
    result.error = memoryError(inChunks ? ImportHolding::HtmlInChunks : ImportHolding::WholeFile);
    if (!result.error.isEmpty())
        return result;
    Progress progress(options, result, size);
    if (!progress.reached(0))
        return result;
    if (inChunks) {
        HtmlReading how;
        how.chunkBytes = kFileChunk;
        how.checkUtf8 = true;
        how.progress = [&progress](uint64_t taken) { return progress.reached(2 * qint64(taken)); };
        HtmlStatement statement;
        std::optional<FileWindows> windows;
        if (file.seek(0)) {
            windows.emplace(file);
            statement = ReadHtmlStatement(windows->windows(), how, uint64_t(size));
        } else {
            statement.end = ReadEnd::SourceFailed;
        }
        if (windows && windows->cutShort()) {
            result.error = QCoreApplication::translate(
                "StatementImport",
                "файл стал короче, пока его читали (его переписывает другая программа?) — "
                "откройте его ещё раз");
            return result;
        }
        switch (statement.end) {
        case ReadEnd::TextEnded:
            result = takeUtf8Html(std::move(statement),
                                  std::string_view(head.constData(), size_t(head.size())),
                                  std::move(result));
            progress.reached(2 * size);
            return result;
        case ReadEnd::Cancelled:
            return result;
        case ReadEnd::SourceFailed:
            result.error = windows && !windows->errorString().isEmpty() ? windows->errorString()
                                                                        : file.errorString();
            return result;
        case ReadEnd::NotUtf8:
            break;
        }
        // A cell's text holds bytes outside ASCII in a file that is not UTF-8 throughout. Its
        // charset is then told, as for any HTML statement that declares none, by the whole file
        // (Shift_JIS when the Japanese template's labels are anywhere in it, else Windows-1251),
        // so the file is read again whole, decoded, and read from memory: that gives the table
        // and encoding any other reading of the file gives, that of its bytes in memory too.
        result.error = memoryError(ImportHolding::WholeFile);
        if (!result.error.isEmpty())
            return result;
    }
    LargeArray<char> bytes;
    if (size > 0 && !file.seek(0)) {
        result.error = file.errorString();
        return result;
    }
    if (size > 0) {
        bytes.resizeUninitialised(size_t(size));
        qint64 got = 0;
        while (got < size) {
            const qint64 n = file.read(bytes.data() + got, std::min(size - got, kReadChunk));
            if (n < 0) {
                result.error = file.errorString();
                return result;
            }
            if (n == 0)
                break;
            got += n;
            if (!progress.reached(got))
                return result;
        }
        bytes.resizeUninitialised(size_t(got));
    } else {
        // Size unknown (a file of the kernel's, such as those in /proc): read until the end.
        const QByteArray all = file.readAll();
        if (file.error() != QFileDevice::NoError) {
            result.error = file.errorString();
            return result;
        }
        bytes.append(all.constData(), size_t(all.size()));
    }
    file.close();
    return inChunks ? importDecoded(std::move(bytes), options, ImportResult())
                    : ImportStatementBytes(std::move(bytes), options);
}

ImportResult ImportStatementBytes(LargeArray<char> bytes, const ImportOptions &options)
{
    const std::string_view text = viewOf(bytes);
    // The newer terminal's report, read as from a file.
    if (LooksLikeZip(text)) {
        QByteArray data = QByteArray::fromRawData(bytes.data(), qsizetype(bytes.size()));
        QBuffer buffer(&data);
        buffer.open(QIODevice::ReadOnly);
        return importMt5Xlsx(buffer, qint64(bytes.size()), options, ImportResult());
    }
    if (const std::optional<TextEncoding> encoding = mt5HtmlEncoding(text.substr(0, kHeadBytes)))
        return importMt5Html(
            MemoryByteSource(text), *encoding, [] { return qint64(0); }, qint64(bytes.size()),
            options, ImportResult());
    if (isUtf8HtmlHead(text)) {
        // Read in place as UTF-8, unless its charset is still to be settled (as above).
        ImportResult result;
        Progress progress(options, result, qint64(bytes.size()));
        if (!progress.reached(progress.fileSize()))
            return result;
        HtmlStatement statement = ReadHtmlStatement(text, true);
        if (statement.end != ReadEnd::NotUtf8) {
            result = takeUtf8Html(std::move(statement), text, std::move(result));
            progress.reached(2 * progress.fileSize());
            return result;
        }
    }
    return importDecoded(std::move(bytes), options, ImportResult());
}
