/*
 * Writes strings, UUIDs and numbers as JSON text without building a document tree. Both string
 * functions reserve the worst case, let one shared escaper fill it through a raw pointer, then cut
 * the result to the length written. appendJsonString, appendJsonUuid and appendJsonNumber add to
 * the end of the caller's buffer and leave its earlier content alone, while jsonString returns a
 * new string.
 */
#include "platform/JsonText.h"

#include <QLocale>

#include <cmath>

namespace scenovo {

namespace {

// The two forms differ only in how "/", \b and \f are written; the other cases of the escaper are
// common to both.
enum class Escaping { storedFile, answer };

// One escaper for both: into UTF-8 bytes (char) or UTF-16 units (char16_t).
// Written through a raw pointer into room for the worst case (six units per
// UTF-16 unit); the caller cuts back. Appending unit by unit costs several
// times more.
template<typename Unit> Unit *writeJsonString(Unit *p, QStringView text, Escaping escaping)
{
    static constexpr char hex[] = "0123456789abcdef";
    const auto escapeUnit = [&p](char16_t u) {
        *p++ = '\\';
        *p++ = 'u';
        *p++ = hex[u >> 12];
        *p++ = hex[(u >> 8) & 0xf];
        *p++ = hex[(u >> 4) & 0xf];
        *p++ = hex[u & 0xf];
    };
    const auto named = [&p](char c) {
        *p++ = '\\';
        *p++ = c;
    };
    const bool storedFile = escaping == Escaping::storedFile;
    *p++ = '"';
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t u = text[i].unicode();
        if (u < 0x80) {
            switch (u) {
            case u'"':
                named('"');
                break;
            case u'\\':
                named('\\');
                break;
            case u'\n':
                named('n');
                break;
            case u'\r':
                named('r');
                break;
            case u'\t':
                named('t');
                break;
            case u'/':
                if (storedFile)
                    named('/');
                else
                    *p++ = '/';
                break;
            case u'\b':
                if (storedFile)
                    named('b');
                else
                    escapeUnit(u);
                break;
            case u'\f':
                if (storedFile)
                    named('f');
                else
                    escapeUnit(u);
                break;
            default:
                if (u < 0x20)
                    escapeUnit(u);
                else
                    *p++ = static_cast<Unit>(u);
            }
        } else if constexpr (sizeof(Unit) == 2) {
            *p++ = u;
        } else if (u < 0x800) {
            *p++ = static_cast<char>(0xc0 | (u >> 6));
            *p++ = static_cast<char>(0x80 | (u & 0x3f));
        } else if (QChar::isHighSurrogate(u) && i + 1 < size && text[i + 1].isLowSurrogate()) {
            // The pre-increment consumes the low half too, so the loop does not see it again as a
            // lone surrogate. Example: D83D DE00 joins to U+1F600 and gives the bytes f0 9f 98 80.
            const char32_t c = QChar::surrogateToUcs4(u, text[++i].unicode());
            *p++ = static_cast<char>(0xf0 | (c >> 18));
            *p++ = static_cast<char>(0x80 | ((c >> 12) & 0x3f));
            *p++ = static_cast<char>(0x80 | ((c >> 6) & 0x3f));
            *p++ = static_cast<char>(0x80 | (c & 0x3f));
        } else if (QChar::isSurrogate(u)) {
            // A lone surrogate has no UTF-8 form; the escape keeps it intact.
            escapeUnit(u);
        } else {
            *p++ = static_cast<char>(0xe0 | (u >> 12));
            *p++ = static_cast<char>(0x80 | ((u >> 6) & 0x3f));
            *p++ = static_cast<char>(0x80 | (u & 0x3f));
        }
    }
    *p++ = '"';
    return p;
}

} // namespace

void appendJsonString(QByteArray &out, QStringView text)
{
    const qsizetype start = out.size();
    out.resize(start + 2 + text.size() * 6);
    // The pointer is taken after the resize, which may move the buffer. For "a/b" there is room
    // for 20 bytes and 6 are used.
    const char *end = writeJsonString(out.data() + start, text, Escaping::storedFile);
    out.truncate(end - out.constData());
}

QString jsonString(QStringView text)
{
    QString out(2 + text.size() * 6, Qt::Uninitialized);
    auto *begin = reinterpret_cast<char16_t *>(out.data());
    out.truncate(writeJsonString(begin, text, Escaping::answer) - begin);
    return out;
}

void appendJsonUuid(QByteArray &out, const QUuid &uuid)
{
    static constexpr char hex[] = "0123456789ABCDEF";
    // Two quotes, 32 digits and 4 hyphens, with no terminating zero; the append therefore passes
    // the size.
    char text[38];
    char *p = text;
    const auto put = [&p](quint64 value, int digits) {
        // Starts at the highest digit so that leading zeros stay: 0x2a with 4 digits gives 002A.
        for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4)
            *p++ = hex[(value >> shift) & 0xf];
    };
    *p++ = '"';
    put(uuid.data1, 8);
    *p++ = '-';
    put(uuid.data2, 4);
    *p++ = '-';
    put(uuid.data3, 4);
    *p++ = '-';
    // The first two bytes of data4 form the fourth group, high byte first; the other six form the
    // last group of 12 digits.
    put(static_cast<quint64>(uuid.data4[0]) << 8 | uuid.data4[1], 4);
    *p++ = '-';
    for (int i = 2; i < 8; ++i)
        put(uuid.data4[i], 2);
    *p++ = '"';
    out.append(text, sizeof text);
}

bool appendJsonNumber(QByteArray &out, double value)
{
    if (!std::isfinite(value))
        return false;
    // Within ±2^53 every whole double is exact as an integer; "1e+06" would be
    // valid JSON too, but not what a person reading the file expects.
    constexpr double exactIntegers = 9007199254740992.0;
    // The range test comes before the cast, which would be undefined for a value too large for
    // qint64. So 3.0 gives 3, while 1e300, though whole, takes the other branch.
    if (value == std::trunc(value) && std::fabs(value) <= exactIntegers)
        out.append(QByteArray::number(static_cast<qint64>(value)));
    else
        out.append(QByteArray::number(value, 'g', QLocale::FloatingPointShortest));
    return true;
}

} // namespace scenovo
