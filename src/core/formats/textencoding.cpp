// Byte-order marks, UTF-16 without one, the charset an HTML file declares, and decoding
// Windows-1251, UTF-16 and named charsets to UTF-8.
#include "formats/textencoding.h"

#include "formats/asciitext.h"

#include <QByteArrayView>
#include <QStringDecoder>
#include <QUtf8StringView>

#include <algorithm>
#include <cctype>
#include <functional>
#include <initializer_list>

namespace {

constexpr size_t kNone = std::string_view::npos;

// Code points of Windows-1251 bytes 0x80..0xBF; 0xC0..0xFF map to U+0410..U+044F.
const char16_t kCp1251High[64] = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409,
    0x2039, 0x040A, 0x040C, 0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0xFFFD, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, 0x00A0,
    0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB,
    0x00AC, 0x00AD, 0x00AE, 0x0407, 0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6,
    0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457};

// Checks the bytes from `from` to the end; callers pass 0, or 3 only after seeing a three-byte
// mark, so `from` never passes the size and the subtraction cannot wrap.
bool isValidUtf8(const LargeArray<char> &bytes, size_t from = 0)
{
    return QUtf8StringView(bytes.data() + from, qsizetype(bytes.size() - from)).isValidUtf8();
}

// Every decoding path that converts ends here, so each result is UTF-8 bytes, copied out of the
// QString's own UTF-8 form.
LargeArray<char> fromQString(const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    LargeArray<char> out;
    out.append(utf8.constData(), size_t(utf8.size()));
    return out;
}

// Pairs bytes into 16-bit units in the given order; a surrogate pair arrives as two units, and
// toUtf8 writes the pair as one four-byte sequence.
LargeArray<char> fromUtf16(const LargeArray<char> &bytes, size_t skip, bool bigEndian)
{
    const size_t units = (bytes.size() - skip) / 2;
    QString text(qsizetype(units), Qt::Uninitialized);
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.data()) + skip;
    for (size_t i = 0; i < units; ++i, p += 2)
        text[qsizetype(i)] =
            QChar(bigEndian ? char16_t(p[0] << 8 | p[1]) : char16_t(p[1] << 8 | p[0]));
    // A trailing odd byte has no partner. For example, FF FE 41 00 42 with skip 2 leaves three
    // bytes: one unit 'A', then U+FFFD for the lone 0x42.
    if ((bytes.size() - skip) % 2)
        text.append(QChar(QChar::ReplacementCharacter));
    return fromQString(text);
}

LargeArray<char> fromWindows1251(const LargeArray<char> &bytes)
{
    const auto *u = reinterpret_cast<const unsigned char *>(bytes.data());
    LargeArray<char> out;
    out.resizeUninitialised(3 * bytes.size()); // no code point of the page takes more
    char *end = out.data();
    for (size_t i = 0; i < bytes.size(); ++i)
        end = AppendUtf8(end, Windows1251ToUnicode(u[i]));
    // Shrinks the buffer to what was written. For example, an ASCII byte takes one byte of output,
    // and 0xC0 (U+0410) takes two.
    out.resizeUninitialised(size_t(end - out.data()));
    return out;
}

// Section titles of the Japanese statement template in Shift_JIS: 決済情報 and レポート概要.
bool hasShiftJisLabels(const LargeArray<char> &bytes)
{
    static const std::string_view labels[] = {"\x8c\x88\x8d\xcf\x8f\xee\x95\xf1",
                                              "\x83\x8c\x83\x7c\x81\x5b\x83\x67\x8a\x54\x97\x76"};
    // Any one label anywhere in the buffer is enough; each search runs over the whole file.
    for (const std::string_view label : labels)
        if (std::search(bytes.data(), bytes.data() + bytes.size(),
                        std::boyer_moore_horspool_searcher(label.begin(), label.end())) !=
            bytes.data() + bytes.size())
            return true;
    return false;
}

// Matches exactly and with case, so the name must already be lower-case, as DeclaredCharset gives
// it.
bool isNamed(std::string_view name, std::initializer_list<const char *> names)
{
    for (const char *n : names)
        if (name == n)
            return true;
    return false;
}

// Decodes with the converter of that name; nothing when the platform has none.
std::optional<LargeArray<char>> decodeNamed(const LargeArray<char> &bytes, const char *name)
{
    QStringDecoder decoder(name);
    if (!decoder.isValid())
        return std::nullopt;
    // The whole buffer is decoded in one call, so the text exists once as a QString and again as
    // the UTF-8 copy.
    const QString text = decoder.decode(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
    return fromQString(text);
}

// The value of attribute `name` (lower-case) in the tag text between the name and '>'.
std::string attributeValue(std::string_view tag, std::string_view name)
{
    // Walks the attributes in order and returns the first whose name equals `name` without regard
    // to case. A quoted value runs to the matching quote, or to the end when that quote never
    // comes; an unquoted value ends at white space or '>'.
    size_t p = 0;
    const size_t n = tag.size();
    while (p < n) {
        while (p < n && (IsAsciiSpace(tag[p]) || tag[p] == '/'))
            ++p;
        const size_t nameBegin = p;
        while (p < n && !IsAsciiSpace(tag[p]) && tag[p] != '=' && tag[p] != '>')
            ++p;
        const std::string_view attribute = tag.substr(nameBegin, p - nameBegin);
        while (p < n && IsAsciiSpace(tag[p]))
            ++p;
        std::string value;
        if (p < n && tag[p] == '=') {
            ++p;
            while (p < n && IsAsciiSpace(tag[p]))
                ++p;
            if (p < n && (tag[p] == '"' || tag[p] == '\'')) {
                const char quote = tag[p++];
                const size_t close = tag.find(quote, p);
                const size_t end = close == kNone ? n : close;
                value = std::string(tag.substr(p, end - p));
                // With an unclosed quote this sets `p` to n + 1, which the loop condition then
                // stops on.
                p = end + 1;
            } else {
                const size_t begin = p;
                while (p < n && !IsAsciiSpace(tag[p]) && tag[p] != '>')
                    ++p;
                value = std::string(tag.substr(begin, p - begin));
            }
        }
        if (EqualsNoCase(attribute, name))
            return value;
        // No name was read, so `p` stands on a character no name takes, such as '>'; stepping over
        // it keeps the loop from standing still.
        if (attribute.empty())
            ++p;
    }
    // Empty both when the attribute is missing and when it has no value; callers treat the two
    // alike.
    return std::string();
}

// Reads the name after the first "charset" in a content value. For example, "text/html;
// charset=Windows-1251" gives "windows-1251". When that first occurrence has no '=' after it, the
// result is empty and no later occurrence is tried.
std::string charsetOf(std::string_view text)
{
    const size_t at = FindNoCase(text, 0, "charset");
    if (at == kNone)
        return std::string();
    size_t p = at + 7;
    while (p < text.size() && IsAsciiSpace(text[p]))
        ++p;
    if (p >= text.size() || text[p] != '=')
        return std::string();
    ++p;
    while (p < text.size() && (IsAsciiSpace(text[p]) || text[p] == '"' || text[p] == '\''))
        ++p;
    std::string name;
    for (;
         p < text.size() && (std::isalnum(static_cast<unsigned char>(text[p])) || text[p] == '-' ||
                             text[p] == '_' || text[p] == ':' || text[p] == '.');
         ++p)
        name.push_back(AsciiLower(text[p]));
    return name;
}

std::string lowerCased(std::string text)
{
    for (char &c : text)
        c = AsciiLower(c);
    return text;
}

} // namespace

bool StartsWithByteOrderMark(std::string_view bytes)
{
    const auto *u = reinterpret_cast<const unsigned char *>(bytes.data());
    return (bytes.size() >= 3 && u[0] == 0xEF && u[1] == 0xBB && u[2] == 0xBF) ||
           (bytes.size() >= 2 &&
            ((u[0] == 0xFF && u[1] == 0xFE) || (u[0] == 0xFE && u[1] == 0xFF)));
}

// Looks only at the first four bytes. For example, 3C 00 68 00 ("<h" little-endian) gives false,
// 00 3C 00 68 gives true, and fewer than four bytes give nothing.
std::optional<bool> Utf16BigEndianWithoutMark(std::string_view bytes)
{
    const auto *u = reinterpret_cast<const unsigned char *>(bytes.data());
    if (bytes.size() < 4 || StartsWithByteOrderMark(bytes))
        return std::nullopt;
    if (u[0] != 0 && u[1] == 0 && u[2] != 0 && u[3] == 0)
        return false;
    if (u[0] == 0 && u[1] != 0 && u[2] == 0 && u[3] != 0)
        return true;
    return std::nullopt;
}

// Skips a UTF-8 mark and white space, then needs '<' as the first character. The tags are then
// searched anywhere in the 4096 bytes from there, and each must be followed by white space, '>' or
// the window's end. So "<table>" counts and "<tablex" does not.
bool LooksLikeHtml(std::string_view text)
{
    size_t p = 0;
    if (text.substr(0, 3) == "\xEF\xBB\xBF")
        p = 3;
    while (p < text.size() && IsAsciiSpace(text[p]))
        ++p;
    if (p >= text.size() || text[p] != '<')
        return false;
    const std::string_view head = text.substr(p, 4096);
    for (const std::string_view tag : {"<html", "<!doctype html", "<head", "<body", "<table"}) {
        const size_t at = FindNoCase(head, 0, tag);
        if (at == kNone)
            continue;
        const size_t after = at + tag.size();
        if (after >= head.size() || IsAsciiSpace(head[after]) || head[after] == '>')
            return true;
    }
    return false;
}

std::string DeclaredCharset(std::string_view bytes)
{
    // Only the first 64 KiB are searched, so a declaration placed later is not found.
    const std::string_view head = bytes.substr(0, size_t(64) << 10);
    size_t from = 0;
    for (;;) {
        const size_t at = FindNoCase(head, from, "<meta");
        if (at == kNone)
            return std::string();
        // Within one tag, a charset attribute wins over an http-equiv one. When neither yields a
        // name, the search goes on to the next "<meta". When a tag's '>' lies beyond the window,
        // its attributes run to the window's end.
        const size_t attributesBegin = at + 5;
        const size_t gt = head.find('>', attributesBegin);
        const std::string_view attributes =
            head.substr(attributesBegin, (gt == kNone ? head.size() : gt) - attributesBegin);
        std::string charset = lowerCased(attributeValue(attributes, "charset"));
        if (!charset.empty())
            return charset;
        // For example, <meta http-equiv="Content-Type" content="text/html; charset=windows-1251">
        // gives "windows-1251".
        if (lowerCased(attributeValue(attributes, "http-equiv")) == "content-type") {
            charset = charsetOf(attributeValue(attributes, "content"));
            if (!charset.empty())
                return charset;
        }
        from = attributesBegin;
    }
}

bool IsUtf8Charset(std::string_view charset)
{
    return isNamed(charset, {"utf-8", "utf8", "unicode-1-1-utf-8"});
}

// `offset` is written without a check and must not be null; `detected` may be.
LargeArray<char> DecodeStatementText(LargeArray<char> bytes, size_t *offset, TextEncoding *detected)
{
    auto report = [detected](TextEncoding e) {
        if (detected)
            *detected = e;
    };
    *offset = 0;
    const auto *u = reinterpret_cast<const unsigned char *>(bytes.data());
    const size_t size = bytes.size();
    if (size >= 3 && u[0] == 0xEF && u[1] == 0xBB && u[2] == 0xBF) {
        report(TextEncoding::Utf8Bom);
        // Valid text after a mark is returned as the same buffer, with `offset` 3, so nothing is
        // copied. Invalid text is rebuilt without the mark, with U+FFFD for what fails, and
        // `offset` stays 0.
        if (isValidUtf8(bytes, 3)) {
            *offset = 3;
            return bytes;
        }
        // Keep what decodes and mark the rest.
        return fromQString(QString::fromUtf8(bytes.data() + 3, qsizetype(size - 3)));
    }
    if (size >= 2 && u[0] == 0xFF && u[1] == 0xFE) {
        report(TextEncoding::Utf16LE);
        return fromUtf16(bytes, 2, false);
    }
    if (size >= 2 && u[0] == 0xFE && u[1] == 0xFF) {
        report(TextEncoding::Utf16BE);
        return fromUtf16(bytes, 2, true);
    }
    // Must come before the UTF-8 test. ASCII in UTF-16, such as "a\0b\0", is also valid UTF-8 and
    // would otherwise be kept with its zero bytes.
    if (const std::optional<bool> bigEndian =
            Utf16BigEndianWithoutMark(std::string_view(bytes.data(), size))) {
        report(*bigEndian ? TextEncoding::Utf16BE : TextEncoding::Utf16LE);
        return fromUtf16(bytes, 0, *bigEndian);
    }
    if (isValidUtf8(bytes)) {
        report(TextEncoding::Utf8);
        return bytes;
    }
    // Every byte maps to a code point, so this fallback never fails.
    report(TextEncoding::Windows1251);
    return fromWindows1251(bytes);
}

// Both out-pointers are written without a check and must not be null. The order is the declared
// UTF-8, the declared Windows-1251, another declared charset the platform can decode, and only
// then a guess from the content.
LargeArray<char> DecodeHtmlText(LargeArray<char> bytes, TextEncoding *detected,
                                QString *declaredCharset)
{
    const std::string declared = DeclaredCharset(std::string_view(bytes.data(), bytes.size()));
    *declaredCharset = QString::fromLatin1(declared.data(), qsizetype(declared.size()));
    if (IsUtf8Charset(declared)) {
        *detected = TextEncoding::Utf8;
        if (isValidUtf8(bytes))
            return bytes;
        return fromQString(QString::fromUtf8(bytes.data(), qsizetype(bytes.size())));
    }
    if (isNamed(declared, {"windows-1251", "cp1251", "x-cp1251"})) {
        *detected = TextEncoding::Windows1251;
        return fromWindows1251(bytes);
    }
    // A declared UTF-16 without a byte-order mark is a mislabelled 8-bit file.
    if (!declared.empty() && declared.rfind("utf-16", 0) != 0) {
        // When the platform has no converter for the declared name, the bytes fall through to the
        // same guessing as an undeclared file.
        if (auto text = decodeNamed(bytes, declared.c_str())) {
            // The converter of the declared name has already decoded the text; these lists only
            // choose which encoding is reported.
            if (isNamed(declared, {"shift_jis", "shift-jis", "sjis", "x-sjis", "cp932",
                                   "windows-31j", "ms_kanji"}))
                *detected = TextEncoding::ShiftJis;
            else if (isNamed(declared, {"gbk", "gb2312", "gb18030", "cp936", "x-gbk", "euc-cn"}))
                *detected = TextEncoding::Gbk;
            else
                *detected = TextEncoding::Declared;
            return std::move(*text);
        }
    }
    if (isValidUtf8(bytes)) {
        *detected = TextEncoding::Utf8;
        return bytes;
    }
    // Shift_JIS is tried only when a label is found and the converter exists; otherwise the file
    // is read as Windows-1251.
    if (hasShiftJisLabels(bytes)) {
        if (auto text = decodeNamed(bytes, "Shift_JIS")) {
            *detected = TextEncoding::ShiftJis;
            return std::move(*text);
        }
    }
    *detected = TextEncoding::Windows1251;
    return fromWindows1251(bytes);
}

// 0x00..0x7F are ASCII, and 0xC0..0xFF run straight through the Cyrillic block (0xC0 gives U+0410,
// 0xFF gives U+044F). The table covers 0x80..0xBF, indexed by byte minus 0x80.
char32_t Windows1251ToUnicode(unsigned char byte)
{
    if (byte < 0x80)
        return byte;
    if (byte >= 0xC0)
        return char32_t(0x0410 + (byte - 0xC0));
    return kCp1251High[byte - 0x80];
}

// Picks the length by range only, and the caller must leave room for four bytes. For example,
// U+0410 gives 0xC0|0x10 = 0xD0, then 0x80|0x10 = 0x90.
char *AppendUtf8(char *out, char32_t cp)
{
    if (cp < 0x80) {
        *out++ = char(cp);
    } else if (cp < 0x800) {
        *out++ = char(0xC0 | (cp >> 6));
        *out++ = char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        *out++ = char(0xE0 | (cp >> 12));
        *out++ = char(0x80 | ((cp >> 6) & 0x3F));
        *out++ = char(0x80 | (cp & 0x3F));
    } else {
        *out++ = char(0xF0 | (cp >> 18));
        *out++ = char(0x80 | ((cp >> 12) & 0x3F));
        *out++ = char(0x80 | ((cp >> 6) & 0x3F));
        *out++ = char(0x80 | (cp & 0x3F));
    }
    return out;
}
