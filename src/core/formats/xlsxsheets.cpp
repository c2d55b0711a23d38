// Unpacking an .xlsx with QuaZip under a size limit, and reading its XML parts as a stream.
#include "formats/xlsxsheets.h"

#include <QBuffer>
#include <QDir>
#include <QXmlStreamReader>

#include <quazip.h>
#include <quazipfile.h>
#include <quazipfileinfo.h>

#include <algorithm>
#include <optional>

namespace {

// Columns A .. XFD: no sheet has more.
constexpr int kMaxColumns = 16384;
constexpr qint64 kChunkBytes = 64 << 10;

QString broken(const QString &what)
{
    return QStringLiteral("файл Excel повреждён: %1").arg(what);
}

// The parts of the archive, each read at most up to what is left of the unpacking limit.
class ZipParts {
public:
    ZipParts(const QByteArray &bytes, const XlsxLimits &limits) : m_zip(&m_buffer)
    {
        m_buffer.setData(bytes);
        const uint64_t byRatio = uint64_t(bytes.size()) * limits.ratio;
        m_limit = std::min(byRatio, limits.maxBytes);
        m_limitText = QString::number(double(m_limit) / (1 << 20), 'f', 1);
    }

    bool open(QString *error)
    {
        // The archive ends with its end record (22 bytes and a comment): a file cut short has
        // none whole, whatever the unpacker makes of the rest.
        const QByteArray &bytes = m_buffer.data();
        const qsizetype end = bytes.lastIndexOf("PK\x05\x06");
        if (end >= 0 && bytes.size() - end >= 22 && m_zip.open(QuaZip::mdUnzip) &&
            m_zip.goToFirstFile())
            return true;
        *error = broken(QStringLiteral("не найдено оглавление архива zip — файл обрезан или это "
                                       "не файл Excel"));
        return false;
    }

    bool contains(const QString &name) { return m_zip.setCurrentFile(name, QuaZip::csInsensitive); }

    /// The unpacked part `name`; nothing (and `error` set) when it is missing, damaged or too
    /// big.
    std::optional<QByteArray> read(const QString &name, QString *error)
    {
        if (!m_zip.setCurrentFile(name, QuaZip::csInsensitive)) {
            *error = broken(QStringLiteral("нет части «%1»").arg(name));
            return std::nullopt;
        }
        const uint64_t left = m_limit - m_used;
        QuaZipFileInfo64 info;
        if (m_zip.getCurrentFileInfo(&info) && info.uncompressedSize > left) {
            *error = tooBig(name);
            return std::nullopt;
        }
        QuaZipFile file(&m_zip);
        if (!file.open(QIODevice::ReadOnly)) {
            *error = broken(QStringLiteral("часть «%1» не распаковывается").arg(name));
            return std::nullopt;
        }
        // The declared size may lie: the bytes are counted as they come.
        QByteArray out;
        out.reserve(qsizetype(std::min<uint64_t>(info.uncompressedSize, left)));
        for (;;) {
            const qint64 room =
                qint64(std::min<uint64_t>(kChunkBytes, left - uint64_t(out.size()) + 1));
            const qsizetype at = out.size();
            out.resize(at + room);
            const qint64 n = file.read(out.data() + at, room);
            if (n < 0) {
                *error = broken(QStringLiteral("часть «%1» не распаковывается").arg(name));
                return std::nullopt;
            }
            out.resize(at + n);
            if (uint64_t(out.size()) > left) {
                *error = tooBig(name);
                return std::nullopt;
            }
            if (n == 0)
                break;
        }
        file.close();
        if (file.getZipError() != UNZ_OK) {
            *error = broken(
                QStringLiteral("часть «%1» испорчена (не сходится контрольная сумма)").arg(name));
            return std::nullopt;
        }
        m_used += uint64_t(out.size());
        return out;
    }

private:
    QString tooBig(const QString &name) const
    {
        return QStringLiteral("файл Excel не прочитан: часть «%1» распаковывается больше чем в "
                              "%2 МБ — так сжимают только поддельные файлы")
            .arg(name, m_limitText);
    }

    QBuffer m_buffer;
    QuaZip m_zip;
    uint64_t m_limit = 0;
    uint64_t m_used = 0; // unpacked so far, over all parts
    QString m_limitText;
};

// One XML part read as a stream; refuses a document type declaration, so no entity is ever
// declared, let alone expanded.
class XmlPart {
public:
    XmlPart(const QString &name, const QByteArray &bytes) : m_name(name), m_xml(bytes) {}

    /// Moves to the next start element; false at the end of the part or on an error.
    bool nextStart()
    {
        while (!m_xml.atEnd()) {
            const QXmlStreamReader::TokenType token = m_xml.readNext();
            if (token == QXmlStreamReader::DTD) {
                m_sawDtd = true;
                return false;
            }
            if (token == QXmlStreamReader::StartElement)
                return true;
        }
        return false;
    }

    /// Moves to the next start element inside the current element `parent`; false at its end.
    bool nextChild(QStringView parent)
    {
        while (!m_xml.atEnd()) {
            const QXmlStreamReader::TokenType token = m_xml.readNext();
            if (token == QXmlStreamReader::StartElement)
                return true;
            if (token == QXmlStreamReader::EndElement && m_xml.name() == parent)
                return false;
        }
        return false;
    }

    QStringView name() const { return m_xml.name(); }
    QStringView attribute(const char *name) const
    {
        return m_xml.attributes().value(QLatin1StringView(name));
    }
    /// The value of an attribute in any namespace whose local name is `localName` and that has
    /// a prefix (r:id).
    QStringView prefixedAttribute(QStringView localName) const
    {
        for (const QXmlStreamAttribute &a : m_xml.attributes())
            if (a.name() == localName && !a.prefix().isEmpty())
                return a.value();
        return QStringView();
    }
    QString text() { return m_xml.readElementText(QXmlStreamReader::IncludeChildElements); }
    void skip() { m_xml.skipCurrentElement(); }

    /// Empty when the part was read to its end without a fault; else the message.
    QString error() const
    {
        if (m_sawDtd)
            return QStringLiteral("файл Excel не прочитан: часть «%1» содержит объявление "
                                  "документа (DOCTYPE), какого в файлах Excel не бывает")
                .arg(m_name);
        if (m_xml.hasError())
            return broken(QStringLiteral("часть «%1», строка %2: %3")
                              .arg(m_name)
                              .arg(m_xml.lineNumber())
                              .arg(m_xml.errorString()));
        return QString();
    }

private:
    QString m_name;
    QXmlStreamReader m_xml;
    bool m_sawDtd = false;
};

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
std::optional<std::vector<Relationship>> readRelationships(ZipParts &zip, const QString &part,
                                                           QString *error)
{
    const QString folder = folderOf(part);
    const QString relsName = folder.isEmpty()
                                 ? QStringLiteral("_rels/") + part + QStringLiteral(".rels")
                                 : folder + QStringLiteral("/_rels/") +
                                       part.mid(folder.size() + 1) + QStringLiteral(".rels");
    std::vector<Relationship> out;
    if (!zip.contains(relsName))
        return out;
    const std::optional<QByteArray> bytes = zip.read(relsName, error);
    if (!bytes)
        return std::nullopt;
    XmlPart xml(relsName, *bytes);
    while (xml.nextStart()) {
        if (xml.name() != u"Relationship" ||
            xml.attribute("TargetMode").compare(u"External", Qt::CaseInsensitive) == 0)
            continue;
        out.push_back({xml.attribute("Id").toString(), xml.attribute("Type").toString(),
                       resolve(folder, xml.attribute("Target").toString())});
    }
    *error = xml.error();
    if (!error->isEmpty())
        return std::nullopt;
    return out;
}

bool typeIs(const Relationship &r, QStringView kind)
{
    return r.type.endsWith(QLatin1Char('/') + kind.toString());
}

std::optional<std::vector<QString>> readSharedStrings(const QString &name, const QByteArray &bytes,
                                                      QString *error)
{
    std::vector<QString> strings;
    XmlPart xml(name, bytes);
    while (xml.nextStart()) {
        if (xml.name() != u"si")
            continue;
        QString text;
        while (xml.nextChild(u"si")) {
            if (xml.name() == u"t")
                text += xml.text();
            else if (xml.name() == u"rPh" || xml.name() == u"phoneticPr")
                xml.skip(); // the reading aid above East Asian text, not the text
        }
        strings.push_back(std::move(text));
    }
    *error = xml.error();
    if (!error->isEmpty())
        return std::nullopt;
    return strings;
}

// "BC12" -> column 54, row 12; false when the reference is not letters then digits.
bool parseReference(QStringView ref, int *column, int *row)
{
    qsizetype i = 0;
    int c = 0;
    while (i < ref.size() && ref[i] >= u'A' && ref[i] <= u'Z' && i < 3)
        c = c * 26 + (ref[i++].unicode() - u'A' + 1);
    if (i == 0 || c > kMaxColumns)
        return false;
    bool ok = false;
    const int r = ref.mid(i).toInt(&ok);
    if (!ok || r <= 0)
        return false;
    *column = c - 1;
    *row = r;
    return true;
}

bool readSheet(const QString &name, const QByteArray &bytes, const std::vector<QString> &strings,
               XlsxSheet *sheet, QString *error)
{
    XmlPart xml(name, bytes);
    int lastRow = 0;
    while (xml.nextStart()) {
        if (xml.name() == u"row") {
            bool ok = false;
            const int number = xml.attribute("r").toInt(&ok);
            lastRow = ok && number > 0 ? number : lastRow + 1;
            sheet->rows.push_back(XlsxRow{lastRow, {}});
            continue;
        }
        if (xml.name() != u"c" || sheet->rows.empty())
            continue;
        XlsxRow &row = sheet->rows.back();
        int column = row.cells.empty() ? 0 : row.cells.back().column + 1;
        int refRow = 0;
        parseReference(xml.attribute("r"), &column, &refRow);
        const QString type = xml.attribute("t").toString();
        QString value;
        bool hasValue = false;
        while (xml.nextChild(u"c")) {
            if (xml.name() == u"v") {
                value = xml.text();
                hasValue = true;
            } else if (xml.name() == u"is") {
                while (xml.nextChild(u"is")) {
                    if (xml.name() == u"t")
                        value += xml.text();
                    else if (xml.name() == u"rPh" || xml.name() == u"phoneticPr")
                        xml.skip();
                }
                hasValue = true;
            } else {
                xml.skip(); // the formula and anything else: the cached value is what counts
            }
        }
        if (!hasValue)
            continue;
        if (type == u"s") {
            bool ok = false;
            const qlonglong index = value.toLongLong(&ok);
            if (!ok || index < 0 || index >= qlonglong(strings.size())) {
                *error = broken(QStringLiteral("лист «%1», ячейка в строке %2 ссылается на "
                                               "строку №%3, а их %4")
                                    .arg(sheet->name)
                                    .arg(row.number)
                                    .arg(value)
                                    .arg(strings.size()));
                return false;
            }
            value = strings[size_t(index)];
        }
        if (value.isEmpty())
            continue;
        row.cells.push_back(XlsxCell{column, std::move(value)});
    }
    *error = xml.error();
    if (!error->isEmpty())
        return false;
    for (XlsxRow &row : sheet->rows)
        if (!std::is_sorted(
                row.cells.begin(), row.cells.end(),
                [](const XlsxCell &a, const XlsxCell &b) { return a.column < b.column; }))
            std::stable_sort(
                row.cells.begin(), row.cells.end(),
                [](const XlsxCell &a, const XlsxCell &b) { return a.column < b.column; });
    return true;
}

XlsxSheets failed(const QString &error)
{
    XlsxSheets out;
    out.error = error;
    return out;
}

} // namespace

QString XlsxRow::text(int column) const
{
    const auto it = std::lower_bound(cells.begin(), cells.end(), column,
                                     [](const XlsxCell &c, int col) { return c.column < col; });
    return it != cells.end() && it->column == column ? it->text : QString();
}

bool LooksLikeZip(QByteArrayView bytes)
{
    return bytes.startsWith("PK\x03\x04") || bytes.startsWith("PK\x05\x06");
}

XlsxSheets ReadXlsxSheets(const QByteArray &bytes, const XlsxLimits &limits)
{
    ZipParts zip(bytes, limits);
    QString error;
    if (!zip.open(&error))
        return failed(error);

    // The workbook is where the package's own relationships say, normally xl/workbook.xml.
    QString workbook = QStringLiteral("xl/workbook.xml");
    const auto packageRels = readRelationships(zip, QString(), &error);
    if (!packageRels)
        return failed(error);
    for (const Relationship &r : *packageRels)
        if (typeIs(r, u"officeDocument"))
            workbook = r.target;
    if (!zip.contains(workbook))
        return failed(
            QStringLiteral("в архиве нет книги Excel (%1) — это не файл Excel").arg(workbook));

    const auto rels = readRelationships(zip, workbook, &error);
    if (!rels)
        return failed(error);
    std::vector<QString> strings;
    for (const Relationship &r : *rels) {
        if (!typeIs(r, u"sharedStrings") || !zip.contains(r.target))
            continue;
        const std::optional<QByteArray> part = zip.read(r.target, &error);
        if (!part)
            return failed(error);
        auto read = readSharedStrings(r.target, *part, &error);
        if (!read)
            return failed(error);
        strings = std::move(*read);
    }

    struct SheetRef {
        QString name;
        QString part;
    };
    std::vector<SheetRef> refs;
    {
        const std::optional<QByteArray> part = zip.read(workbook, &error);
        if (!part)
            return failed(error);
        XmlPart xml(workbook, *part);
        while (xml.nextStart()) {
            if (xml.name() != u"sheet")
                continue;
            const QStringView id = xml.prefixedAttribute(u"id");
            const auto rel = std::find_if(rels->begin(), rels->end(),
                                          [&](const Relationship &r) { return r.id == id; });
            if (rel == rels->end() || !typeIs(*rel, u"worksheet"))
                continue; // a chart sheet, or a sheet without its part: no cells to read
            refs.push_back({xml.attribute("name").toString(), rel->target});
        }
        error = xml.error();
        if (!error.isEmpty())
            return failed(error);
    }

    XlsxSheets out;
    for (const SheetRef &ref : refs) {
        const std::optional<QByteArray> part = zip.read(ref.part, &error);
        if (!part)
            return failed(error);
        XlsxSheet sheet;
        sheet.name = ref.name;
        if (!readSheet(ref.part, *part, strings, &sheet, &error))
            return failed(error);
        out.sheets.push_back(std::move(sheet));
    }
    return out;
}
