// Number parsing without allocation: texts are copied into a small stack buffer and read with
// std::from_chars, which rounds correctly.
#include "statement/parsenumber.h"

#include <QLocale>

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>

namespace {

// Only space and tab are trimmed; any other whitespace makes the text unreadable.
bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

// Encodes the separator as UTF-8 so a non-ASCII separator can be matched in place.
struct SeparatorBytes {
    char bytes[4] = {};
    int size = 0;
    // A QChar is one UTF-16 unit, so at most three bytes are needed. For example, U+00B7 gives
    // 0xC2 0xB7: 0xC0 | (0xB7 >> 6) and 0x80 | (0xB7 & 0x3F).
    explicit SeparatorBytes(QChar sep)
    {
        const ushort u = sep.unicode();
        if (u < 0x80) {
            bytes[0] = char(u);
            size = 1;
        } else if (u < 0x800) {
            bytes[0] = char(0xC0 | (u >> 6));
            bytes[1] = char(0x80 | (u & 0x3F));
            size = 2;
        } else {
            bytes[0] = char(0xE0 | (u >> 12));
            bytes[1] = char(0x80 | ((u >> 6) & 0x3F));
            bytes[2] = char(0x80 | (u & 0x3F));
            size = 3;
        }
    }
    // The bounds test keeps a separator starting near the end from comparing past the text.
    bool matches(std::string_view s, size_t at) const
    {
        return at + size_t(size) <= s.size() &&
               s.compare(at, size_t(size), bytes, size_t(size)) == 0;
    }
};

} // namespace

namespace detail {

const double kExactPowersOfTen[23] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                      1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                      1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// Rewrites the trimmed text into buf in a form std::from_chars accepts, then reads it once. Any
// character beyond sign, digits, one decimal mark and a trailing exponent gives nothing.
std::optional<double> ParseNumberFull(std::string_view s, QChar decimalSeparator)
{
    size_t begin = 0, end = s.size();
    while (begin < end && isBlank(s[begin]))
        ++begin;
    while (end > begin && isBlank(s[end - 1]))
        --end;
    if (begin == end)
        return std::nullopt;

    // Normalised copy: sign, digits, at most one '.', exponent.
    char buf[128];
    size_t n = 0;
    const SeparatorBytes sep(decimalSeparator);
    bool sawDot = false;  // a '.' in the text, which stands for the separator
    bool sawMark = false; // a decimal mark already taken
    bool digits = false;
    size_t i = begin;
    // Only '-' is copied: std::from_chars does not accept a leading '+'.
    if (s[i] == '+' || s[i] == '-') {
        if (s[i] == '-')
            buf[n++] = '-';
        ++i;
    }
    for (; i < end; ++i) {
        // Keeps room in buf for the mark and exponent, so very long texts give nothing instead of
        // overflowing.
        if (n >= sizeof(buf) - 8)
            return std::nullopt;
        const char c = s[i];
        if (c >= '0' && c <= '9') {
            buf[n++] = c;
            digits = true;
            continue;
        }
        bool isMark = false;
        // The first '.' is always a decimal mark, whatever the separator, so "1.5" reads with ','
        // as separator. With ',', "1,5" is also copied as "1.5".
        if (c == '.' && !sawDot) {
            sawDot = true;
            isMark = true;
        } else if (sep.matches(s, i)) {
            isMark = true;
            // A separator of several UTF-8 bytes moves i past its extra bytes.
            i += size_t(sep.size) - 1;
        }
        if (isMark) {
            // A second mark of any kind gives nothing. For example, "1.000,5" is rejected, so
            // grouping separators are never skipped.
            if (sawMark)
                return std::nullopt;
            sawMark = true;
            buf[n++] = '.';
            continue;
        }
        // An exponent counts only after a digit ("2e3" yes, "e3" no), and its digits must reach
        // the end of the text.
        if ((c == 'e' || c == 'E') && digits) {
            buf[n++] = 'e';
            ++i;
            if (i < end && (s[i] == '+' || s[i] == '-'))
                buf[n++] = s[i++];
            bool expDigits = false;
            for (; i < end && s[i] >= '0' && s[i] <= '9'; ++i) {
                if (n >= sizeof(buf) - 1)
                    return std::nullopt;
                buf[n++] = s[i];
                expDigits = true;
            }
            if (!expDigits || i != end)
                return std::nullopt;
            break;
        }
        return std::nullopt;
    }
    // A sign or mark without any digit, such as "-" or ".", gives nothing.
    if (!digits)
        return std::nullopt;
    double value = 0;
    const char *first = buf;
    const auto [ptr, ec] = std::from_chars(first, buf + n, value, std::chars_format::general);
    // An overflow such as "1e400" makes from_chars report an error, so the result is nothing
    // rather than infinity.
    if (ec != std::errc() || ptr != buf + n || !std::isfinite(value))
        return std::nullopt;
    return value;
}

} // namespace detail

std::optional<double> ParseNumber(const QString &text, QChar decimalSeparator)
{
    // A short ASCII text, as most numbers are, is read from the stack.
    char ascii[64];
    // Texts of at most 64 characters, all below 0x80, are copied byte for byte to the stack. Any
    // other text goes through a full UTF-8 copy.
    if (text.size() <= qsizetype(sizeof ascii)) {
        qsizetype i = 0;
        for (; i < text.size() && text[i].unicode() < 0x80; ++i)
            ascii[i] = char(text[i].unicode());
        if (i == text.size())
            return ParseNumber(std::string_view(ascii, size_t(i)), decimalSeparator);
    }
    const QByteArray utf8 = text.toUtf8();
    return ParseNumber(std::string_view(utf8.constData(), size_t(utf8.size())), decimalSeparator);
}

// Blanks around the number and a leading '+' are accepted, though from_chars alone rejects both; a
// '-' is read by from_chars itself.
std::optional<long long> ParseInteger(std::string_view s)
{
    size_t begin = 0, end = s.size();
    while (begin < end && isBlank(s[begin]))
        ++begin;
    while (end > begin && isBlank(s[end - 1]))
        --end;
    if (begin == end)
        return std::nullopt;
    if (s[begin] == '+')
        ++begin;
    long long value = 0;
    const auto [ptr, ec] = std::from_chars(s.data() + begin, s.data() + end, value);
    if (ec != std::errc() || ptr != s.data() + end)
        return std::nullopt;
    // The type is long long, yet only int values pass. For example, "2147483648" gives nothing.
    if (value < INT_MIN || value > INT_MAX)
        return std::nullopt;
    return value;
}

std::optional<long long> ParseInteger(const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    return ParseInteger(std::string_view(utf8.constData(), size_t(utf8.size())));
}

namespace {
QChar decimalSeparatorOf(const QLocale &locale)
{
    // decimalPoint is a string; its first character is used, and '.' when it is empty.
    const QString point = locale.decimalPoint();
    return point.isEmpty() ? QLatin1Char('.') : point.at(0);
}
} // namespace

QChar SystemDecimalSeparator()
{
    return decimalSeparatorOf(QLocale::system());
}

std::optional<QChar> DecimalSeparatorOfLocale(const QString &name)
{
    // "C" and "POSIX" are answered first because QLocale falls back to the C locale for an unknown
    // name. Any other name that resolves to C is taken as unknown.
    if (name == QLatin1String("C") || name == QLatin1String("POSIX"))
        return QLatin1Char('.');
    const QLocale locale(name);
    if (locale.language() == QLocale::C)
        return std::nullopt;
    return decimalSeparatorOf(locale);
}
