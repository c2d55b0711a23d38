// HTML tokenizing for table rows: tags, comments, raw-text elements, character references; the
// text taken from its source a chunk at a time.
#include "formats/htmltablereader.h"

#include "formats/asciitext.h"
#include "formats/textencoding.h"

#include <QUtf8StringView>

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

constexpr size_t kNone = std::string_view::npos;
// Bytes read between counting their lines and checking their UTF-8.
constexpr size_t kCheckedTogether = size_t(64) << 10;

// What scanText() found in a text besides its end.
enum TextFlag : unsigned {
    // White space other than single blanks, '&', or the lead byte of a no-break space: the text
    // may read differently from its bytes. (Blanks at either end are left to the caller.)
    NeedsCleaning = 1,
    HasBlank = 2,
    HasNonAscii = 4,
};

// The next '<' in [p, end), or end; adds to *flags what the text before it holds. Sixteen
// bytes at a time.
inline const char *scanText(const char *p, const char *end, unsigned *flags)
{
    bool blankBefore = false; // the byte before the current block was a blank
#if defined(__SSE2__)
    const __m128i lessThan = _mm_set1_epi8('<');
    const __m128i blank = _mm_set1_epi8(' ');
    const __m128i ampersand = _mm_set1_epi8('&');
    const __m128i noBreakLead = _mm_set1_epi8(char(0xC2));
    while (end - p >= 16) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
        const unsigned stop = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(x, lessThan)));
        const unsigned before = stop ? (stop & (0u - stop)) - 1 : 0xFFFFu; // bits before the '<'
        // White space, control characters, '&' and bytes outside ASCII: most texts have none,
        // and then nothing more is to be found out.
        const __m128i low = _mm_cmpeq_epi8(_mm_max_epu8(x, blank), blank);
        const unsigned special =
            unsigned(_mm_movemask_epi8(_mm_or_si128(low, _mm_cmpeq_epi8(x, ampersand)))) |
            unsigned(_mm_movemask_epi8(x));
        if (special & before) {
            const unsigned blanks = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(x, blank)));
            const unsigned marks = unsigned(_mm_movemask_epi8(
                _mm_or_si128(_mm_cmpeq_epi8(x, ampersand), _mm_cmpeq_epi8(x, noBreakLead))));
            const unsigned high = unsigned(_mm_movemask_epi8(x));
            // Other white space, references, no-break spaces, and a blank right after a blank.
            const unsigned odd = (unsigned(_mm_movemask_epi8(low)) & ~blanks) | marks |
                                 (blanks & ((blanks << 1) | (blankBefore ? 1u : 0u)));
            *flags |= ((odd & before) ? NeedsCleaning : 0u) | ((blanks & before) ? HasBlank : 0u) |
                      ((high & before) ? HasNonAscii : 0u);
            blankBefore = (blanks >> 15) & 1u;
        } else {
            blankBefore = false;
        }
        if (stop)
            return p + __builtin_ctz(stop);
        p += 16;
    }
#endif
    for (; p < end && *p != '<'; ++p) {
        const unsigned char c = static_cast<unsigned char>(*p);
        if ((c < ' ' || c == '&' || c == 0xC2) || (c == ' ' && blankBefore))
            *flags |= NeedsCleaning;
        if (c == ' ')
            *flags |= HasBlank;
        if (c >= 0x80)
            *flags |= HasNonAscii;
        blankBefore = c == ' ';
    }
    return p;
}

// The first '>', '"' or '\'' in [p, end), or end.
inline const char *scanTagStop(const char *p, const char *end)
{
#if defined(__SSE2__)
    const __m128i greater = _mm_set1_epi8('>'), quote = _mm_set1_epi8('"'),
                  apostrophe = _mm_set1_epi8('\'');
    while (end - p >= 16) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
        const unsigned hit = unsigned(_mm_movemask_epi8(
            _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(x, greater), _mm_cmpeq_epi8(x, quote)),
                         _mm_cmpeq_epi8(x, apostrophe))));
        if (hit)
            return p + __builtin_ctz(hit);
        p += 16;
    }
#endif
    for (; p < end; ++p)
        if (*p == '>' || *p == '"' || *p == '\'')
            return p;
    return end;
}

// The first `c` in [p, end), or end: for the short spans of a tag, without a library call.
inline const char *findByte(const char *p, const char *end, char c)
{
#if defined(__SSE2__)
    const __m128i wanted = _mm_set1_epi8(c);
    while (end - p >= 16) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
        const unsigned hit = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(x, wanted)));
        if (hit)
            return p + __builtin_ctz(hit);
        p += 16;
    }
#endif
    while (p < end && *p != c)
        ++p;
    return p;
}

// Where the last character of text[0, end) begins when the bytes before `end` may be part of one
// (not ASCII), else `end`: a place where UTF-8 text can be divided without dividing a character.
size_t characterStart(std::string_view text, size_t end)
{
    if (end == 0 || static_cast<unsigned char>(text[end - 1]) < 0x80)
        return end;
    for (size_t at = end; at-- > 0 && end - at <= 4;)
        if ((static_cast<unsigned char>(text[at]) & 0xC0) != 0x80)
            return at; // ASCII or the first byte of a character
    return end;        // only continuation bytes: no UTF-8 either way
}

// The number of line feeds in [p, end): sixteen bytes at a time, counted in byte lanes. Sets
// *ascii, when given, to whether the bytes are all ASCII.
size_t countLineFeeds(const char *p, const char *end, bool *ascii = nullptr)
{
    size_t count = 0;
    unsigned high = 0;
#if defined(__SSE2__)
    const __m128i lineFeed = _mm_set1_epi8('\n');
    __m128i any = _mm_setzero_si128();
    while (end - p >= 16) {
        // A lane counts up to 255 blocks before the lanes are summed.
        const char *stop = p + std::min<std::ptrdiff_t>((end - p) / 16, 255) * 16;
        __m128i lanes = _mm_setzero_si128();
        for (; p < stop; p += 16) {
            const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
            lanes = _mm_sub_epi8(lanes, _mm_cmpeq_epi8(x, lineFeed)); // a match is -1
            any = _mm_or_si128(any, x);
        }
        const __m128i sums = _mm_sad_epu8(lanes, _mm_setzero_si128());
        count += size_t(_mm_cvtsi128_si32(sums)) + size_t(_mm_extract_epi16(sums, 4));
    }
    high = unsigned(_mm_movemask_epi8(any));
#endif
    for (; p < end; ++p) {
        count += *p == '\n';
        high |= static_cast<unsigned char>(*p) & 0x80;
    }
    if (ascii)
        *ascii = high == 0;
    return count;
}

// True when the `n` (at most 48) bytes at `p`, which has 48 bytes to read, are those at `known`.
inline bool sameBytes(const char *p, const char *known, size_t n)
{
#if defined(__SSE2__)
    for (size_t i = 0; i < n; i += 16) {
        const unsigned equal = unsigned(_mm_movemask_epi8(
            _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i *>(p + i)),
                           _mm_loadu_si128(reinterpret_cast<const __m128i *>(known + i)))));
        const unsigned needed = n - i >= 16 ? 0xFFFFu : (1u << (n - i)) - 1;
        if ((equal & needed) != needed)
            return false;
    }
    return true;
#else
    return std::memcmp(p, known, n) == 0;
#endif
}

// Tag names that matter here; anything else is skipped.
enum class Tag { Other, Tr, Td, Table, Br, RawText };

Tag classify(std::string_view name, bool *rawText)
{
    char buffer[10];
    *rawText = false;
    if (name.size() > sizeof buffer)
        return Tag::Other;
    for (size_t i = 0; i < name.size(); ++i)
        buffer[i] = AsciiLower(name[i]);
    const std::string_view n(buffer, name.size());
    if (n == "td" || n == "th")
        return Tag::Td;
    if (n == "tr")
        return Tag::Tr;
    if (n == "table")
        return Tag::Table;
    if (n == "br")
        return Tag::Br;
    if (n == "script" || n == "style" || n == "title" || n == "textarea" || n == "xmp") {
        *rawText = true;
        return Tag::RawText;
    }
    return Tag::Other;
}

struct NamedReference {
    const char *name;
    char32_t code;
    bool needsSemicolon;
};

// The references a statement may use; no-break and typographic spaces read as blanks.
const NamedReference kNamedReferences[] = {
    {"nbsp", 0xA0, false},   {"amp", '&', false},      {"lt", '<', false},
    {"gt", '>', false},      {"quot", '"', false},     {"apos", '\'', true},
    {"copy", 0xA9, false},   {"reg", 0xAE, false},     {"trade", 0x2122, true},
    {"laquo", 0xAB, true},   {"raquo", 0xBB, true},    {"ndash", 0x2013, true},
    {"mdash", 0x2014, true}, {"hellip", 0x2026, true}, {"euro", 0x20AC, true},
    {"yen", 0xA5, true},     {"pound", 0xA3, true},    {"cent", 0xA2, true},
    {"times", 0xD7, true},   {"divide", 0xF7, true},   {"deg", 0xB0, true},
    {"plusmn", 0xB1, true},  {"middot", 0xB7, true},   {"minus", 0x2212, true},
    {"ensp", 0x2002, true},  {"emsp", 0x2003, true},   {"thinsp", 0x2009, true},
    {"shy", 0xAD, true},
};

bool isBlankCodePoint(char32_t c)
{
    return c == 0xA0 || (c >= 0x2000 && c <= 0x200A) || c == 0x3000;
}

// Decodes the reference at text[at] == '&'; returns its code point and sets *length, or 0.
char32_t decodeReference(std::string_view text, size_t at, size_t end, size_t *length)
{
    size_t p = at + 1;
    if (p < end && text[p] == '#') {
        ++p;
        const bool hex = p < end && (text[p] == 'x' || text[p] == 'X');
        p += hex;
        uint32_t value = 0;
        const size_t digitsBegin = p;
        for (; p < end && p - digitsBegin < 8; ++p) {
            const char c = text[p];
            int digit;
            if (c >= '0' && c <= '9')
                digit = c - '0';
            else if (hex && AsciiLower(c) >= 'a' && AsciiLower(c) <= 'f')
                digit = AsciiLower(c) - 'a' + 10;
            else
                break;
            value = value * (hex ? 16 : 10) + uint32_t(digit);
        }
        if (p == digitsBegin)
            return 0;
        if (p < end && text[p] == ';')
            ++p;
        *length = p - at;
        if (value == 0 || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
            return 0xFFFD;
        return value;
    }
    const size_t nameBegin = p;
    while (p < end && p - nameBegin < 8 &&
           ((text[p] >= 'a' && text[p] <= 'z') || (text[p] >= 'A' && text[p] <= 'Z')))
        ++p;
    const std::string_view name = text.substr(nameBegin, p - nameBegin);
    const bool semicolon = p < end && text[p] == ';';
    for (const NamedReference &r : kNamedReferences) {
        if (name == r.name && (semicolon || !r.needsSemicolon)) {
            *length = p - at + (semicolon ? 1 : 0);
            return r.code;
        }
    }
    return 0;
}

// The tag at `p` (just past '<' or "</") when it is td, th or tr written plainly, as nearly
// all of a statement's tags are: the tag and the position of the end of its name.
Tag quickTag(const char *p, const char *end, const char **nameEnd)
{
    if (end - p < 3 || (p[0] | 0x20) != 't')
        return Tag::Other;
    const char second = char(p[1] | 0x20);
    const char after = p[2];
    if (after != '>' && after != ' ')
        return Tag::Other;
    *nameEnd = p + 2;
    if (second == 'd' || second == 'h')
        return Tag::Td;
    if (second == 'r')
        return Tag::Tr;
    return Tag::Other;
}

} // namespace

HtmlTableReader::HtmlTableReader(TextWindows windows, HtmlReading how)
    : m_windows(std::move(windows)), m_how(std::move(how))
{
    m_how.chunkBytes = std::max<size_t>(m_how.chunkBytes, 1);
    m_cells.reserve(16);
    m_segments.reserve(8);
}

HtmlTableReader::HtmlTableReader(ByteSource source, HtmlReading how)
    : HtmlTableReader(CopiedWindows(std::move(source)), std::move(how))
{
}

namespace {
HtmlReading wholeText(std::string_view html, bool checkUtf8)
{
    HtmlReading how;
    how.chunkBytes = html.size() + 1; // one chunk, which is seen to end the text
    how.checkUtf8 = checkUtf8;
    return how;
}
} // namespace

HtmlTableReader::HtmlTableReader(std::string_view html, bool checkUtf8)
    : HtmlTableReader(MemoryWindows(html), wholeText(html, checkUtf8))
{
}

int HtmlTableReader::rowLine() const
{
    m_countedLines += int(countLineFeeds(m_text.data() + m_countedTo, m_text.data() + m_rowStart));
    m_countedTo = m_rowStart;
    return m_countedLines;
}

bool HtmlTableReader::nextRow()
{
    if (m_end != ReadEnd::TextEnded)
        return false;
    while (!readRow()) {
        if (m_textComplete) {
            checkUtf8(m_text.size(), true);
            return false;
        }
        if (!takeChunk())
            return false;
    }
    // The lines and the UTF-8 of the bytes read are counted and checked every so often, while
    // they are still in the processor's cache.
    if (m_rowStart - m_checkedTo >= kCheckedTogether) {
        countAndCheck(m_rowStart);
        if (m_end != ReadEnd::TextEnded)
            return false;
    }
    return true;
}

// Counts the lines before `end` and checks their bytes for UTF-8 (see checkUtf8()).
void HtmlTableReader::countAndCheck(size_t end)
{
    // Mostly both go on from the same place, and one pass over the bytes tells both.
    const bool together = m_countedTo == m_checkedTo;
    bool ascii = false;
    m_countedLines += int(countLineFeeds(m_text.data() + m_countedTo, m_text.data() + end,
                                         together ? &ascii : nullptr));
    m_countedTo = end;
    checkUtf8(end, false, ascii);
}

// Lets go of the text before m_pos, where the reading goes on from, and takes the next chunk
// from there on. False when the reading stops.
bool HtmlTableReader::takeChunk()
{
    countAndCheck(m_pos);
    if (m_end != ReadEnd::TextEnded)
        return false;
    // A row longer than a chunk is read again from its start with each further chunk: taking at
    // least as much again as is held keeps that to a few times.
    const size_t kept = m_text.size() - m_pos;
    const size_t wanted = kept + std::max(m_how.chunkBytes, kept);
    const uint64_t from = m_textAt + m_pos;
    const std::optional<std::string_view> chunk = m_windows(from, wanted);
    if (!chunk) {
        m_end = ReadEnd::SourceFailed;
        return false;
    }
    m_text = *chunk;
    m_textAt = from;
    m_pos = 0;
    m_rowStart = 0;
    m_countedTo = 0;
    m_checkedTo = 0;
    m_textComplete = m_text.size() < wanted;
    const uint64_t shown = from + m_text.size();
    const bool more = shown > m_taken;
    m_taken = std::max(m_taken, shown);
    if (more && m_how.progress && !m_how.progress(m_taken)) {
        m_end = ReadEnd::Cancelled;
        return false;
    }
    return true;
}

// When asked to, checks the bytes from m_checkedTo to `end` for UTF-8 (those let go of next, or
// with `last` the rest of the text), and stops the reading once a cell's text held bytes outside
// ASCII in a text not all UTF-8 (`ascii`: those bytes are known to be ASCII). The check goes on
// from where a row or a tag begins, just after a tag, a comment or a lone '<', or where a character
// begins: places that divide no character, so the parts checked one by one are valid just when the
// whole text is.
void HtmlTableReader::checkUtf8(size_t end, bool last, bool ascii)
{
    if (!m_how.checkUtf8 || (last && !m_nonAsciiText))
        return; // the rest of a text whose cells are all ASCII need not be checked
    if (m_validUtf8 && end > m_checkedTo && !ascii)
        m_validUtf8 = QUtf8StringView(m_text.data() + m_checkedTo, qsizetype(end - m_checkedTo))
                          .isValidUtf8();
    m_checkedTo = std::max(m_checkedTo, end);
    if (m_nonAsciiText && !m_validUtf8)
        m_end = ReadEnd::NotUtf8;
}

void HtmlTableReader::closeCell()
{
    if (!m_cellOpen)
        return;
    m_cellOpen = false;
    if (m_segmentCount == 1 && m_firstSegment.begin != kNone) {
        const Segment s = m_firstSegment;
        // Single blanks inside a text are fine; anything else goes through cleaning.
        if (!m_textNeedsCleaning && m_text[s.begin] != ' ' && m_text[s.end - 1] != ' ') {
            m_cells.push_back({s.begin, s.end - s.begin, false, m_textHasBlank});
            return;
        }
    }
    const size_t begin = m_scratch.size();
    if (m_segmentCount > 0)
        appendCleanText();
    m_cells.push_back({begin, m_scratch.size() - begin, true, true});
}

// Appends the cell's segments to the scratch text: references decoded, blanks collapsed.
void HtmlTableReader::appendCleanText()
{
    const size_t first = m_scratch.size();
    bool pendingBlank = false;
    auto blank = [&] { pendingBlank = m_scratch.size() > first; };
    auto put = [&](char32_t cp) {
        if (pendingBlank) {
            m_scratch.push_back(' ');
            pendingBlank = false;
        }
        char utf8[4];
        m_scratch.append(utf8, size_t(AppendUtf8(utf8, cp) - utf8));
    };
    for (size_t k = 0; k < m_segmentCount; ++k) {
        const Segment &s = k == 0 ? m_firstSegment : m_segments[k - 1];
        if (s.begin == kNone) {
            blank();
            continue;
        }
        for (size_t i = s.begin; i < s.end;) {
            const unsigned char c = static_cast<unsigned char>(m_text[i]);
            if (IsAsciiSpace(char(c))) {
                blank();
                ++i;
            } else if (c == 0xC2 && i + 1 < s.end &&
                       static_cast<unsigned char>(m_text[i + 1]) == 0xA0) {
                blank();
                i += 2;
            } else if (c == '&') {
                size_t length = 0;
                const char32_t cp = decodeReference(m_text, i, s.end, &length);
                if (cp == 0) {
                    put('&');
                    ++i;
                } else {
                    if (isBlankCodePoint(cp))
                        blank();
                    else
                        put(cp);
                    i += length;
                }
            } else {
                if (pendingBlank) {
                    m_scratch.push_back(' ');
                    pendingBlank = false;
                }
                m_scratch.push_back(char(c));
                ++i;
            }
        }
    }
}

// The position after the '>' that ends the tag whose attributes start at `from`, or npos (also
// when a quoted value runs on past the text held, before the end of the text). A quoted
// attribute value may hold '>'; a quote not right after '=' or never closed is a plain
// character.
size_t HtmlTableReader::tagEnd(size_t from)
{
    const char *data = m_text.data();
    const char *end = data + m_text.size();
    const char *p = data + from;
    for (;;) {
        const char *hit = scanTagStop(p, end);
        if (hit == end)
            return kNone;
        if (*hit == '>')
            return size_t(hit - data) + 1;
        const char *before = hit;
        while (before > data + from && IsAsciiSpace(before[-1]))
            --before;
        if (before > data + from && before[-1] == '=') {
            const char *close = findByte(hit + 1, end, *hit);
            if (close < end) {
                p = close + 1;
                continue;
            }
            if (!m_textComplete)
                return kNone; // the value may close in the next chunk
        }
        p = hit + 1;
    }
}

// The position after the end tag </name> of a raw-text element, or the end of the text.
size_t HtmlTableReader::skipRawText(size_t from, std::string_view name)
{
    std::string needle("</");
    for (const char c : name)
        needle.push_back(AsciiLower(c));
    const size_t at = FindNoCase(m_text, from, needle);
    return at == kNone ? kNone : tagEnd(at + needle.size());
}

// Reads the cells that follow in the plain form <td attributes>text</td>, as nearly all of a
// statement's cells are written, and stops before anything else, which the general loop reads.
void HtmlTableReader::readPlainCells()
{
    const char *data = m_text.data();
    const char *end = data + m_text.size();
    const char *p = data + m_pos;
    unsigned seen = 0; // flags of all cells' texts
    for (;;) {
        while (p < end && *p != '<' && IsAsciiSpace(*p))
            ++p;
        if (end - p < 4 || p[0] != '<' || (p[1] | 0x20) != 't')
            break;
        const char second = char(p[2] | 0x20);
        if (second != 'd' && second != 'h')
            break;
        const char *text = p + 3;
        __builtin_prefetch(p + 1024);
        KnownTag *known =
            m_cells.size() < std::size(m_knownTags) ? &m_knownTags[m_cells.size()] : nullptr;
        if (known && known->length > 0 && end - p >= std::ptrdiff_t(sizeof known->bytes) &&
            sameBytes(p, known->bytes, known->length)) {
            text = p + known->length;
        } else if (*text == ' ') {
            // Attributes: a '>' ends the tag unless it is inside a value quoted right after its
            // '=' (as the terminal writes its style="..." values). tagEnd()'s rule in its quick
            // form; anything else (blanks around the '=', a quote never closed) goes to it.
            const char *stop = scanTagStop(text, end);
            while (stop < end && *stop != '>' && stop[-1] == '=') {
                const char *close = findByte(stop + 1, end, *stop);
                if (close == end)
                    break;
                // Mostly the last value, its '>' right after it.
                stop = end - close > 1 && close[1] == '>' ? close + 1 : scanTagStop(close + 1, end);
            }
            if (stop < end && *stop == '>') {
                text = stop + 1;
            } else {
                const size_t after = tagEnd(size_t(text - data));
                if (after == kNone)
                    break;
                text = data + after;
            }
            if (known && size_t(text - p) <= sizeof known->bytes) {
                std::memcpy(known->bytes, p, size_t(text - p));
                known->length = uint8_t(text - p);
            }
        } else if (*text == '>') {
            ++text;
        } else {
            break;
        }
        unsigned flags = 0;
        const char *close = scanText(text, end, &flags);
        if (end - close < 5 || close[1] != '/' || (close[2] | 0x20) != 't' ||
            (close[3] | 0x20) != second || close[4] != '>')
            break;
        const size_t begin = size_t(text - data);
        const size_t length = size_t(close - text);
        seen |= flags;
        if (length == 0 ||
            (!(flags & NeedsCleaning) && text[0] != ' ' && text[length - 1] != ' ')) {
            // Written in place: a cell built aside and copied in stalls the store buffer.
            CellRef &cell = m_cells.emplace_back();
            cell.begin = begin;
            cell.length = length;
            cell.mayHaveBlank = (flags & HasBlank) != 0;
        } else {
            m_segmentCount = 0;
            m_segments.clear();
            addSegment(begin, begin + length);
            const size_t first = m_scratch.size();
            appendCleanText();
            m_cells.push_back({first, m_scratch.size() - first, true, true});
        }
        p = close + 5;
    }
    m_nonAsciiText = m_nonAsciiText || (seen & HasNonAscii);
    m_pos = size_t(p - data);
}

// A row whose start tag has the bytes of one of the last two read, then plain cells and </tr>,
// read without the general loop (Whole). Begun: the row's tag and plain cells are read, and the
// general loop goes on from there. No: nothing is read.
HtmlTableReader::KnownRow HtmlTableReader::readKnownRow()
{
    const char *data = m_text.data();
    const char *end = data + m_text.size();
    const char *p = data + m_pos;
    while (p < end && IsAsciiSpace(*p))
        ++p;
    if (end - p < std::ptrdiff_t(sizeof m_knownRowTags[0].bytes))
        return KnownRow::No;
    for (const KnownTag &known : m_knownRowTags) {
        if (known.length == 0 || !sameBytes(p, known.bytes, known.length))
            continue;
        m_rowStart = size_t(p - data);
        m_pos = m_rowStart + known.length;
        readPlainCells();
        const char *q = data + m_pos;
        if (end - q >= 5 && q[0] == '<' && q[1] == '/' && (q[2] | 0x20) == 't' &&
            (q[3] | 0x20) == 'r' && q[4] == '>') {
            m_pos += 5;
            return KnownRow::Whole;
        }
        return KnownRow::Begun;
    }
    return KnownRow::No;
}

// Keeps the row start tag text[begin, end) for readKnownRow().
void HtmlTableReader::rememberRowTag(size_t begin, size_t end)
{
    const size_t length = end - begin;
    if (length > sizeof m_knownRowTags[0].bytes)
        return;
    KnownTag &latest = m_knownRowTags[0];
    if (latest.length == length && std::memcmp(latest.bytes, m_text.data() + begin, length) == 0)
        return;
    m_knownRowTags[1] = latest;
    std::memcpy(latest.bytes, m_text.data() + begin, length);
    latest.length = uint8_t(length);
}

// Reads the next row of the text held. False at the end of the text, or when the text held ends
// first: m_pos is then where the reading goes on from once the next chunk is in.
bool HtmlTableReader::readRow()
{
    m_cells.clear();
    m_scratch.clear();
    m_cellOpen = false;
    m_rowClosed = false;
    bool inRow = false;
    const char *data = m_text.data();
    const size_t n = m_text.size();
    const char *end = data + n;
    auto finishRow = [this](bool closed) {
        closeCell();
        m_rowClosed = closed;
        return true;
    };
    auto orEnd = [n](size_t position) { return position == kNone ? n : position; };
    switch (readKnownRow()) {
    case KnownRow::Whole:
        return finishRow(true);
    case KnownRow::Begun:
        inRow = true;
        break;
    case KnownRow::No:
        break;
    }
    size_t outsideRows = inRow ? m_rowStart : m_pos; // the last place outside rows a token begins

    while (m_pos < n) {
        if (!inRow)
            outsideRows = m_pos;
        unsigned flags = 0;
        const size_t lt = size_t(scanText(data + m_pos, end, &flags) - data);
        if (m_cellOpen && lt > m_pos) {
            m_textNeedsCleaning =
                m_textNeedsCleaning || (flags & NeedsCleaning) || m_segmentCount > 0;
            m_textHasBlank = m_textHasBlank || (flags & HasBlank);
            m_nonAsciiText = m_nonAsciiText || (flags & HasNonAscii);
            addSegment(m_pos, lt);
        }
        m_pos = lt;
        if (lt == n) {
            // Text outside rows is passed over: only its last character, which may go on in the
            // next chunk, is kept (so a long text there takes no more room than a chunk).
            if (!inRow)
                outsideRows = std::max(outsideRows, characterStart(m_text, n));
            break;
        }
        const char c1 = lt + 1 < n ? data[lt + 1] : '\0';
        if (c1 == '!' || c1 == '?') {
            if (StartsWithNoCase(m_text, lt, "<!--")) {
                const size_t close = m_text.find("-->", lt + 4);
                m_pos = orEnd(close == kNone ? kNone : close + 3);
            } else {
                const size_t gt = m_text.find('>', lt);
                m_pos = orEnd(gt == kNone ? kNone : gt + 1);
            }
            continue;
        }
        const bool endTag = c1 == '/';
        const size_t nameBegin = lt + 1 + (endTag ? 1 : 0);
        const char *quickEnd = nullptr;
        Tag tag = quickTag(data + nameBegin, end, &quickEnd);
        bool rawText = false;
        std::string_view name;
        size_t after;
        if (tag != Tag::Other) {
            after =
                *quickEnd == '>' ? size_t(quickEnd - data) + 1 : tagEnd(size_t(quickEnd - data));
        } else {
            if (nameBegin >= n || !IsAsciiLetter(data[nameBegin])) {
                if (endTag) { // "</ ...>" and the like: a bogus comment
                    const size_t gt = m_text.find('>', lt);
                    m_pos = orEnd(gt == kNone ? kNone : gt + 1);
                } else { // a lone '<' is text
                    if (m_cellOpen) {
                        m_textNeedsCleaning = true;
                        addSegment(lt, lt + 1);
                    }
                    m_pos = lt + 1;
                }
                continue;
            }
            size_t nameEnd = nameBegin;
            while (nameEnd < n && !IsAsciiSpace(data[nameEnd]) && data[nameEnd] != '>' &&
                   data[nameEnd] != '/')
                ++nameEnd;
            name = m_text.substr(nameBegin, nameEnd - nameBegin);
            tag = classify(name, &rawText);
            after = tagEnd(nameEnd);
        }
        if (after == kNone && !m_textComplete)
            break; // the tag runs on into the next chunk, and its name may too
        m_pos = orEnd(after);

        if (endTag) {
            if (tag == Tag::Td) {
                closeCell();
            } else if ((tag == Tag::Tr || tag == Tag::Table) && inRow) {
                return finishRow(true);
            }
            continue;
        }
        switch (tag) {
        case Tag::Tr:
            if (inRow) { // a row opened inside an open row ends it; read the new one next time
                m_pos = lt;
                return finishRow(true);
            }
            inRow = true;
            m_rowStart = lt;
            if (after != kNone)
                rememberRowTag(lt, m_pos);
            readPlainCells();
            break;
        case Tag::Td:
            if (!inRow) {
                inRow = true;
                m_rowStart = lt;
            }
            closeCell();
            m_cellOpen = true;
            m_segmentCount = 0;
            m_segments.clear();
            m_textNeedsCleaning = false;
            m_textHasBlank = false;
            break;
        case Tag::Table:
            if (inRow) // a table nested in a cell: its rows follow this one
                return finishRow(true);
            break;
        case Tag::Br:
            if (m_cellOpen) {
                m_textNeedsCleaning = true;
                addSegment(kNone, kNone);
            }
            break;
        case Tag::RawText:
            m_pos = orEnd(skipRawText(m_pos, name));
            break;
        case Tag::Other:
            break;
        }
    }
    if (!m_textComplete) {
        // The text held ends first: the row, or the markup, is read again from its start with
        // the next chunk.
        m_pos = inRow ? m_rowStart : outsideRows;
        return false;
    }
    if (inRow)
        return finishRow(false); // the text ends inside the row
    return false;
}
