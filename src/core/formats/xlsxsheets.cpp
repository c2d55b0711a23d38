// Unpacking an .xlsx with QuaZip under size limits and reading its XML parts as streams, a piece
// at a time, the sheets' rows given as they are read.
#include "formats/xlsxsheets.h"

#include "formats/textencoding.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QXmlStreamReader>

#include <quazip.h>
#include <quazipfile.h>
#include <quazipfileinfo.h>

#include <algorithm>
#include <memory>
#include <optional>

namespace {

// Columns A .. XFD: no sheet has more.
constexpr int kMaxColumns = 16384;
// Unpacked bytes handed to the XML reader at a time.
constexpr qint64 kPieceBytes = 64 << 10;
// The end record of an archive with the longest comment it may have.
constexpr qint64 kEndRecordRoom = 22 + 0xFFFF;

QString broken(const QString &what)
{
    return QCoreApplication::translate("XlsxSheets", "файл Excel повреждён: %1").arg(what);
}

// The archive: its directory, and what its parts may still unpack to.
class Archive {
public:
    Archive(QIODevice &device, const XlsxLimits &limits,
            const std::function<bool(int64_t)> &progress)
        : m_device(device), m_zip(&device), m_progress(progress)
    {
        const uint64_t size = uint64_t(std::max<qint64>(device.size(), 0));
        m_ratioLimit = size * limits.ratio;
        m_keptLimit = std::min(m_ratioLimit, limits.maxBytes);
    }
    ~Archive() { m_zip.close(); }

    bool open(QString *error)
    {
        // The archive ends with its end record (22 bytes and a comment): a file cut short has
        // none whole, whatever the unpacker makes of the rest.
        const qint64 size = m_device.size();
        const qint64 from = std::max<qint64>(0, size - kEndRecordRoom);
        QByteArray tail;
        if (m_device.seek(from))
            tail = m_device.read(size - from);
        const qsizetype end = tail.lastIndexOf("PK\x05\x06");
        if (end >= 0 && tail.size() - end >= 22 && m_zip.open(QuaZip::mdUnzip) &&
            m_zip.goToFirstFile()) {
            for (const QuaZipFileInfo64 &info : m_zip.getFileInfoList64())
                m_declared += info.uncompressedSize;
            return true;
        }
        *error = broken(QCoreApplication::translate(
            "XlsxSheets", "не найдено оглавление архива zip — файл обрезан или это "
                          "не файл Excel"));
        return false;
    }

    bool contains(const QString &name) { return m_zip.setCurrentFile(name, QuaZip::csInsensitive); }
    QuaZip &zip() { return m_zip; }

    /// Counts `bytes` more unpacked from a part (`kept`: its content is kept); false when that
    /// passes a limit.
    bool take(uint64_t bytes, bool kept)
    {
        m_used += bytes;
        if (kept)
            m_kept += bytes;
        return m_used <= m_ratioLimit && (!kept || m_kept <= m_keptLimit);
    }
    /// What a part may unpack to at most, by the limits left.
    uint64_t room(bool kept) const
    {
        const uint64_t byRatio = m_ratioLimit - std::min(m_used, m_ratioLimit);
        return kept ? std::min(byRatio, m_keptLimit - std::min(m_kept, m_keptLimit)) : byRatio;
    }
    QString limitText(bool kept) const
    {
        const uint64_t limit = kept ? m_keptLimit : m_ratioLimit;
        return QString::number(double(limit) / (1 << 20), 'f', 1);
    }
    /// Tells the progress callback how far the reading is: the share of the parts' declared
    /// unpacked bytes read so far, in bytes of the archive; false to stop.
    bool reached() const
    {
        if (!m_progress)
            return true;
        const double share = m_declared ? std::min(1.0, double(m_used) / double(m_declared)) : 0;
        return m_progress(int64_t(share * double(std::max<qint64>(m_device.size(), 0))));
    }

private:
    QIODevice &m_device;
    QuaZip m_zip;
    const std::function<bool(int64_t)> &m_progress;
    uint64_t m_ratioLimit = 0;
    uint64_t m_keptLimit = 0;
    uint64_t m_used = 0;     // unpacked so far, over all parts
    uint64_t m_kept = 0;     // of it, parts whose content is kept
    uint64_t m_declared = 0; // what the directory says all parts unpack to
};

// One XML part, unpacked and read a piece at a time. Refuses a document type declaration, so
// no entity is ever declared, let alone expanded.
class XmlPart {
public:
    XmlPart(Archive &archive, const QString &name, bool kept)
        : m_archive(archive), m_name(name), m_kept(kept), m_file(&archive.zip())
    {
    }

    bool open()
    {
        if (!m_archive.contains(m_name)) {
            m_error =
                broken(QCoreApplication::translate("XlsxSheets", "нет части «%1»").arg(m_name));
            return false;
        }
        QuaZipFileInfo64 info;
        if (m_archive.zip().getCurrentFileInfo(&info) &&
            info.uncompressedSize > m_archive.room(m_kept)) {
            m_error = tooBig();
            return false;
        }
        if (!m_file.open(QIODevice::ReadOnly)) {
            m_error =
                broken(QCoreApplication::translate("XlsxSheets", "часть «%1» не распаковывается")
                           .arg(m_name));
            return false;
        }
        return true;
    }

    /// The next token; Invalid at the end of the part, on a fault (error()) or when stopped.
    QXmlStreamReader::TokenType next()
    {
        for (;;) {
            const QXmlStreamReader::TokenType token = m_xml.readNext();
            if (token == QXmlStreamReader::DTD) {
                m_error =
                    QCoreApplication::translate(
                        "XlsxSheets", "файл Excel не прочитан: часть «%1» содержит объявление "
                                      "документа (DOCTYPE), какого в файлах Excel не бывает")
                        .arg(m_name);
                return QXmlStreamReader::Invalid;
            }
            if (token == QXmlStreamReader::StartElement) {
                ++m_depth;
            } else if (token == QXmlStreamReader::EndElement) {
                if (--m_depth == 0)
                    m_rootEnded = true;
            }
            if (token != QXmlStreamReader::Invalid)
                return token;
            if (m_xml.error() != QXmlStreamReader::PrematureEndOfDocumentError || m_drained ||
                !feed())
                return QXmlStreamReader::Invalid;
        }
    }

    /// Moves to the next start element; false at the end of the part or on a fault.
    bool nextStart()
    {
        for (;;) {
            const QXmlStreamReader::TokenType token = next();
            if (token == QXmlStreamReader::StartElement)
                return true;
            if (token == QXmlStreamReader::Invalid || token == QXmlStreamReader::EndDocument)
                return false;
        }
    }

    /// Appends the text of a string item (a shared string's <si>, a cell's inline <is>) to `out`:
    /// every <t> of it, of its runs too, but not those of the reading aid above East Asian text
    /// (<rPh>), which is not the text. The reader stands at the item's end element afterwards.
    bool appendStringItem(std::string &out, QStringView item)
    {
        for (;;) {
            switch (next()) {
            case QXmlStreamReader::StartElement:
                if (name() == u"t") {
                    if (!appendText(out))
                        return false;
                } else if (name() == u"rPh" || name() == u"phoneticPr") {
                    if (!skip())
                        return false;
                }
                break;
            case QXmlStreamReader::EndElement:
                if (name() == item)
                    return true;
                break;
            case QXmlStreamReader::Invalid:
            case QXmlStreamReader::EndDocument:
                return false;
            default:
                break;
            }
        }
    }

    /// Appends the text inside the current element (its child elements' too) to `out`, as UTF-8;
    /// the reader stands at its end element afterwards.
    bool appendText(std::string &out) { return readToEnd(&out); }

    /// Skips the rest of the current element.
    bool skip() { return readToEnd(nullptr); }

    QStringView name() const { return m_xml.name(); }
    QXmlStreamAttributes attributes() const { return m_xml.attributes(); }
    qint64 lineNumber() const { return m_xml.lineNumber(); }

    /// Unpacks the rest of the part without reading it, so that its checksum is checked; true
    /// when the part is whole (and the reading was not stopped).
    bool finish()
    {
        while (!m_drained)
            if (!feed())
                break;
        return m_error.isEmpty() && !m_stopped;
    }

    /// Stops at the callbacks' word: no error, the reading ends.
    void stop() { m_stopped = true; }
    bool stopped() const { return m_stopped; }

    /// Empty when the part was read to its end without a fault; else the message.
    QString error() const
    {
        if (!m_error.isEmpty() || m_stopped)
            return m_error;
        if (m_xml.hasError() &&
            !(m_xml.error() == QXmlStreamReader::PrematureEndOfDocumentError && m_rootEnded))
            return broken(QCoreApplication::translate("XlsxSheets", "часть «%1», строка %2: %3")
                              .arg(m_name)
                              .arg(m_xml.lineNumber())
                              .arg(m_xml.errorString()));
        return QString();
    }

private:
    // Reads on to the end element of the current element, appending its text (its child
    // elements' too) to `out` when one is given; false at an error or the end of the part.
    bool readToEnd(std::string *out)
    {
        for (int depth = 1;;) {
            switch (next()) {
            case QXmlStreamReader::Characters:
                if (out)
                    AppendUtf8(*out, m_xml.text());
                break;
            case QXmlStreamReader::StartElement:
                ++depth;
                break;
            case QXmlStreamReader::EndElement:
                if (--depth == 0)
                    return true;
                break;
            case QXmlStreamReader::Invalid:
            case QXmlStreamReader::EndDocument:
                return false;
            default:
                break;
            }
        }
    }

    QString tooBig() const
    {
        return QCoreApplication::translate(
                   "XlsxSheets", "файл Excel не прочитан: часть «%1» распаковывается больше чем в "
                                 "%2 МБ — так сжимают только поддельные файлы")
            .arg(m_name, m_archive.limitText(m_kept));
    }

    // Hands the XML reader the next piece of the part; false at its end or on a fault.
    bool feed()
    {
        QByteArray piece(kPieceBytes, Qt::Uninitialized);
        const qint64 n = m_file.read(piece.data(), kPieceBytes);
        if (n < 0) {
            m_error =
                broken(QCoreApplication::translate("XlsxSheets", "часть «%1» не распаковывается")
                           .arg(m_name));
            m_drained = true;
            return false;
        }
        // The declared size may lie: the bytes are counted as they come.
        if (!m_archive.take(uint64_t(n), m_kept)) {
            m_error = tooBig();
            m_drained = true;
            return false;
        }
        if (n == 0) {
            m_drained = true;
            m_file.close();
            if (m_file.getZipError() != UNZ_OK) {
                m_error =
                    broken(QCoreApplication::translate(
                               "XlsxSheets", "часть «%1» испорчена (не сходится контрольная сумма)")
                               .arg(m_name));
                return false;
            }
            return true;
        }
        piece.truncate(n);
        m_xml.addData(piece);
        if (!m_archive.reached()) {
            m_stopped = true;
            m_drained = true;
            return false;
        }
        return true;
    }

    Archive &m_archive;
    QString m_name;
    bool m_kept;
    QuaZipFile m_file;
    QXmlStreamReader m_xml;
    int m_depth = 0;
    bool m_rootEnded = false;
    bool m_drained = false; // every byte of the part was handed over, or the reading ended
    bool m_stopped = false;
    QString m_error;
};

QStringView attributeValue(const QXmlStreamAttributes &attributes, QStringView name)
{
    for (const QXmlStreamAttribute &a : attributes)
        if (a.qualifiedName() == name)
            return a.value();
    return QStringView();
}

// The value of an attribute in any namespace whose local name is `localName` and that has a
// prefix (r:id).
QStringView prefixedAttribute(const QXmlStreamAttributes &attributes, QStringView localName)
{
    for (const QXmlStreamAttribute &a : attributes)
        if (a.name() == localName && !a.prefix().isEmpty())
            return a.value();
    return QStringView();
}

struct Relationship {
    QString id;
    QString type;
    QString target; // the part's path in the archive
};

QString folderOf(const QString &part)
{
    const qsizetype slash = part.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : part.left(slash);
}

// A relationship's target as a path in the archive: absolute from the root, else relative to
// the folder of the part that names it.
QString resolve(const QString &folder, const QString &target)
{
    if (target.startsWith(QLatin1Char('/')))
        return QDir::cleanPath(target.mid(1));
    return QDir::cleanPath(folder.isEmpty() ? target : folder + QLatin1Char('/') + target);
}

// The relationships of `part` (from _rels/NAME.rels beside it; the package's own for an empty
// `part`); none when that file is missing.
std::optional<std::vector<Relationship>> readRelationships(Archive &archive, const QString &part,
                                                           QString *error)
{
    const QString folder = folderOf(part);
    const QString relsName = folder.isEmpty()
                                 ? QStringLiteral("_rels/") + part + QStringLiteral(".rels")
                                 : folder + QStringLiteral("/_rels/") +
                                       part.mid(folder.size() + 1) + QStringLiteral(".rels");
    std::vector<Relationship> out;
    if (!archive.contains(relsName))
        return out;
    XmlPart xml(archive, relsName, true);
    if (xml.open()) {
        while (xml.nextStart()) {
            if (xml.name() != u"Relationship")
                continue;
            const QXmlStreamAttributes a = xml.attributes();
            if (attributeValue(a, u"TargetMode").compare(u"External", Qt::CaseInsensitive) == 0)
                continue;
            out.push_back({attributeValue(a, u"Id").toString(),
                           attributeValue(a, u"Type").toString(),
                           resolve(folder, attributeValue(a, u"Target").toString())});
        }
        xml.finish();
    }
    *error = xml.error();
    if (!error->isEmpty() || xml.stopped())
        return std::nullopt;
    return out;
}

bool typeIs(const Relationship &r, QStringView kind)
{
    return r.type.endsWith(QLatin1Char('/') + kind.toString());
}

// The shared strings as UTF-8, one after the other.
class SharedStrings {
public:
    size_t count() const { return m_ends.size(); }
    std::string_view at(size_t i) const
    {
        const size_t begin = i ? m_ends[i - 1] : 0;
        return std::string_view(m_bytes).substr(begin, m_ends[i] - begin);
    }

    bool read(XmlPart &xml)
    {
        while (xml.nextStart()) {
            if (xml.name() != u"si")
                continue;
            if (!xml.appendStringItem(m_bytes, u"si"))
                return false;
            m_ends.push_back(m_bytes.size());
        }
        return xml.finish();
    }

private:
    std::string m_bytes;
    std::vector<size_t> m_ends;
};

// "BC12" -> column 54; false when the reference is not letters then digits.
bool parseReference(QStringView ref, int *column)
{
    qsizetype i = 0;
    int c = 0;
    while (i < ref.size() && ref[i] >= u'A' && ref[i] <= u'Z' && i < 3)
        c = c * 26 + (ref[i++].unicode() - u'A' + 1);
    if (i == 0 || c > kMaxColumns || i == ref.size())
        return false;
    for (qsizetype k = i; k < ref.size(); ++k)
        if (ref[k] < u'0' || ref[k] > u'9')
            return false;
    *column = c - 1;
    return true;
}

std::optional<long long> wholeNumber(std::string_view text)
{
    if (text.empty() || text.size() > 15)
        return std::nullopt;
    long long v = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        v = v * 10 + (c - '0');
    }
    return v;
}

// Reads the rows of one sheet up to the end of its data, giving each to `how.row`.
bool readSheet(XmlPart &xml, const QString &sheetName, const SharedStrings &strings,
               const XlsxRowReading &how, QString *error)
{
    // A cell's text: a shared string, or bytes of `texts` until the row is given.
    struct Pending {
        int column;
        bool shared;
        size_t begin, length;
    };
    std::vector<Pending> pending;
    std::vector<XlsxCellView> cells;
    std::string texts;
    std::string value;
    int lastRow = 0;
    bool inRow = false;

    auto giveRow = [&] {
        cells.clear();
        for (const Pending &p : pending)
            cells.push_back({p.column, p.shared
                                           ? strings.at(p.begin)
                                           : std::string_view(texts).substr(p.begin, p.length)});
        if (!std::is_sorted(
                cells.begin(), cells.end(),
                [](const XlsxCellView &a, const XlsxCellView &b) { return a.column < b.column; }))
            std::stable_sort(
                cells.begin(), cells.end(),
                [](const XlsxCellView &a, const XlsxCellView &b) { return a.column < b.column; });
        return how.row(lastRow, cells);
    };

    for (;;) {
        const QXmlStreamReader::TokenType token = xml.next();
        if (token == QXmlStreamReader::Invalid || token == QXmlStreamReader::EndDocument)
            break;
        if (token == QXmlStreamReader::EndElement) {
            if (xml.name() == u"row" && inRow) {
                inRow = false;
                if (!giveRow()) {
                    xml.stop();
                    return false;
                }
            } else if (xml.name() == u"sheetData") {
                break; // merged ranges, page setup, drawings: nothing to read
            }
            continue;
        }
        if (token != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == u"row") {
            bool ok = false;
            const int number = attributeValue(xml.attributes(), u"r").toInt(&ok);
            lastRow = ok && number > 0 ? number : lastRow + 1;
            pending.clear();
            texts.clear();
            inRow = true;
            continue;
        }
        if (xml.name() != u"c" || !inRow) {
            continue;
        }
        const QXmlStreamAttributes attributes = xml.attributes();
        int column = pending.empty() ? 0 : pending.back().column + 1;
        parseReference(attributeValue(attributes, u"r"), &column);
        const QStringView type = attributeValue(attributes, u"t");
        value.clear();
        bool hasValue = false;
        bool ended = false;
        while (!ended) {
            switch (xml.next()) {
            case QXmlStreamReader::StartElement:
                if (xml.name() == u"v") {
                    value.clear();
                    if (!xml.appendText(value))
                        return false;
                    hasValue = true;
                } else if (xml.name() == u"is") {
                    // An inline string: its <t>s, as in a shared string.
                    if (!xml.appendStringItem(value, u"is"))
                        return false;
                    hasValue = true;
                } else if (!xml.skip()) { // the formula and anything else: the cached value counts
                    return false;
                }
                break;
            case QXmlStreamReader::EndElement:
                ended = true; // of the cell: its children's ends are taken above
                break;
            case QXmlStreamReader::Invalid:
            case QXmlStreamReader::EndDocument:
                return false;
            default:
                break;
            }
        }
        if (!hasValue)
            continue;
        if (type == u"s") {
            const std::optional<long long> index = wholeNumber(value);
            if (!index || *index >= qlonglong(strings.count())) {
                *error = broken(QCoreApplication::translate(
                                    "XlsxSheets", "лист «%1», ячейка в строке %2 ссылается на "
                                                  "строку №%3, а их %4")
                                    .arg(sheetName)
                                    .arg(lastRow)
                                    .arg(QString::fromUtf8(value.data(), qsizetype(value.size())))
                                    .arg(strings.count()));
                return false;
            }
            if (!strings.at(size_t(*index)).empty())
                pending.push_back({column, true, size_t(*index), 0});
            continue;
        }
        if (value.empty())
            continue;
        pending.push_back({column, false, texts.size(), value.size()});
        texts += value;
    }
    if (!xml.error().isEmpty() || xml.stopped())
        return false;
    return xml.finish();
}

} // namespace

QString XlsxRow::text(int column) const
{
    const auto it = std::lower_bound(cells.begin(), cells.end(), column,
                                     [](const XlsxCell &c, int col) { return c.column < col; });
    return it != cells.end() && it->column == column ? it->text : QString();
}

XlsxRowsEnd ReadXlsxRows(QIODevice &device, const XlsxRowReading &how, const XlsxLimits &limits)
{
    XlsxRowsEnd out;
    Archive archive(device, limits, how.progress);
    QString &error = out.error;
    if (!archive.open(&error))
        return out;
    // A part's reading ends with an error, or stopped by a callback.
    auto ended = [&](XmlPart &xml) {
        error = xml.error();
        out.stopped = xml.stopped();
        return out;
    };

    // The workbook is where the package's own relationships say, normally xl/workbook.xml.
    QString workbook = QStringLiteral("xl/workbook.xml");
    const auto packageRels = readRelationships(archive, QString(), &error);
    if (!packageRels)
        return out;
    for (const Relationship &r : *packageRels)
        if (typeIs(r, u"officeDocument"))
            workbook = r.target;
    if (!archive.contains(workbook)) {
        error = QCoreApplication::translate("XlsxSheets",
                                            "в архиве нет книги Excel (%1) — это не файл Excel")
                    .arg(workbook);
        out.noWorkbook = true;
        return out;
    }

    const auto rels = readRelationships(archive, workbook, &error);
    if (!rels)
        return out;
    SharedStrings strings;
    for (const Relationship &r : *rels) {
        if (!typeIs(r, u"sharedStrings") || !archive.contains(r.target))
            continue;
        XmlPart xml(archive, r.target, true);
        if (!xml.open() || !strings.read(xml))
            return ended(xml);
    }

    struct SheetRef {
        QString name;
        QString part;
    };
    std::vector<SheetRef> refs;
    {
        XmlPart xml(archive, workbook, true);
        if (!xml.open())
            return ended(xml);
        while (xml.nextStart()) {
            if (xml.name() != u"sheet")
                continue;
            const QXmlStreamAttributes a = xml.attributes();
            const QStringView id = prefixedAttribute(a, u"id");
            const auto rel = std::find_if(rels->begin(), rels->end(),
                                          [&](const Relationship &r) { return r.id == id; });
            if (rel == rels->end() || !typeIs(*rel, u"worksheet"))
                continue; // a chart sheet, or a sheet without its part: no cells to read
            refs.push_back({attributeValue(a, u"name").toString(), rel->target});
        }
        if (!xml.finish() || xml.stopped())
            return ended(xml);
    }

    for (size_t i = 0; i < refs.size(); ++i) {
        XmlPart xml(archive, refs[i].part, false);
        if (!xml.open())
            return ended(xml);
        if (how.sheet && !how.sheet(int(i), refs[i].name)) {
            out.stopped = true;
            return out;
        }
        QString sheetError;
        if (!readSheet(xml, refs[i].name, strings, how, &sheetError)) {
            ended(xml);
            if (!sheetError.isEmpty())
                error = sheetError;
            else if (error.isEmpty() && !out.stopped)
                error = broken(QCoreApplication::translate("XlsxSheets", "лист «%1» обрывается")
                                   .arg(refs[i].name));
            return out;
        }
    }
    return out;
}

XlsxSheets ReadXlsxSheets(const QByteArray &bytes, const XlsxLimits &limits)
{
    XlsxSheets out;
    QByteArray data = bytes;
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    XlsxRowReading how;
    how.sheet = [&](int, const QString &name) {
        out.sheets.push_back({name, {}});
        return true;
    };
    how.row = [&](int number, const std::vector<XlsxCellView> &cells) {
        XlsxRow row;
        row.number = number;
        for (const XlsxCellView &c : cells)
            row.cells.push_back(
                {c.column, QString::fromUtf8(c.text.data(), qsizetype(c.text.size()))});
        out.sheets.back().rows.push_back(std::move(row));
        return true;
    };
    const XlsxRowsEnd end = ReadXlsxRows(buffer, how, limits);
    if (!end.error.isEmpty()) {
        out.sheets.clear();
        out.error = end.error;
    }
    return out;
}
