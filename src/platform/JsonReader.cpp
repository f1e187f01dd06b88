/*
 * Walks JSON text with a single pointer that moves forward as tokens are consumed. Callers enter
 * an object or array, loop over its members or elements, and read or skip exactly one value per
 * turn; skipValueAt uses the same loops recursively. Strings go through one scanner that finds the
 * closing quote and validates the bytes, and escapes are decoded in a second pass only when there
 * are some. A failure is sticky: the flag is never cleared, so a caller may check it once after a
 * run of calls.
 */
#include "platform/JsonReader.h"

#include <charconv>
#include <cstring>

namespace scenovo {

namespace {
constexpr qsizetype kShortTextBytes = 24;
// Both limits bound only the sharing of texts: a longer string, or a new one once the table is
// full, is still read but gets its own storage.
constexpr qsizetype kShortTextEntries = 8192;
// Bounds the recursion of skipValueAt, so deeply nested input fails instead of exhausting the
// stack. The outermost value has depth 0; in "[[1]]" the number has depth 2.
constexpr int kMaxDepth = 256;

bool isSpace(char c)
{
    return c == ' ' || c == '\n' || c == '\r' || c == '\t';
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Four hex digits at `p` (the caller checked they are there).
int hex4(const char *p)
{
    int value = 0;
    for (int i = 0; i < 4; ++i) {
        const int digit = hexValue(p[i]);
        if (digit < 0)
            return -1;
        value = value * 16 + digit;
    }
    return value;
}
} // namespace

// The reader keeps pointers into the text and copies nothing, so the buffer must outlive it, along
// with the keys, raw strings and spans it hands out.
JsonReader::JsonReader(QByteArrayView text)
    : m_at(text.data())
    , m_end(text.data() + text.size())
{ }

bool JsonReader::fail()
{
    m_failed = true;
    return false;
}

void JsonReader::skipSpace()
{
    while (m_at < m_end && isSpace(*m_at))
        ++m_at;
}

// Skips white space before the character but not after it; each later call skips its own.
bool JsonReader::expect(char c)
{
    if (m_failed)
        return false;
    skipSpace();
    if (m_at == m_end || *m_at != c)
        return fail();
    ++m_at;
    return true;
}

bool JsonReader::enterObject()
{
    return expect('{');
}

bool JsonReader::enterArray()
{
    return expect('[');
}

// The caller must consume the member's value before calling again. No separate check for a
// trailing comma is needed: in {"a":1,} the comma is taken, then the key reader meets the brace
// instead of a quote and fails.
bool JsonReader::nextMember(bool &first, QByteArrayView &key)
{
    if (m_failed)
        return false;
    skipSpace();
    if (m_at == m_end)
        return fail();
    if (*m_at == '}') {
        ++m_at;
        return false;
    }
    if (!first && !expect(','))
        return false;
    first = false;
    if (!readPlainString(key))
        return false;
    return expect(':');
}

// Unlike a key, an element can start with many characters, so the bracket after a comma has to be
// refused here explicitly.
bool JsonReader::nextElement(bool &first)
{
    if (m_failed)
        return false;
    skipSpace();
    if (m_at == m_end)
        return fail();
    if (*m_at == ']') {
        ++m_at;
        return false;
    }
    if (!first && !expect(','))
        return false;
    first = false;
    skipSpace();
    // "[1,]" is not JSON.
    if (m_at < m_end && *m_at == ']')
        return fail();
    return true;
}

bool JsonReader::takeNull()
{
    if (m_failed)
        return false;
    skipSpace();
    // Only four bytes are compared: for "nullx" this returns true and leaves the x for the next
    // call, which finds no comma or closing bracket there.
    if (m_end - m_at >= 4 && std::memcmp(m_at, "null", 4) == 0) {
        m_at += 4;
        return true;
    }
    return false;
}

// The raw text between the quotes; `escaped` when it holds a backslash.
bool JsonReader::scanString(QByteArrayView &raw, bool &escaped, bool &ascii)
{
    if (!expect('"'))
        return false;
    const char *start = m_at;
    escaped = false;
    ascii = true;
    while (m_at < m_end) {
        const unsigned char c = static_cast<unsigned char>(*m_at);
        if (c == '"') {
            raw = QByteArrayView(start, m_at - start);
            ++m_at;
            // Pure ASCII is valid UTF-8 already, so only strings with a high byte pay for the
            // check. After it, fromUtf8 has no invalid bytes to replace.
            if (!ascii && !raw.isValidUtf8())
                return fail();
            return true;
        }
        if (c < 0x20)
            return fail();
        if (c >= 0x80)
            ascii = false;
        if (c == '\\') {
            // Only the position of the escaped character matters here; whether the escape is a
            // legal one is left to decodeEscaped.
            escaped = true;
            // The escaped character never ends the string.
            if (++m_at == m_end)
                return fail();
        }
        ++m_at;
    }
    return fail();
}

// Copies the runs between backslashes and translates each escape. It relies on scanString having
// found a character after each backslash, which is why the switch reads one without a bounds
// check.
bool JsonReader::decodeEscaped(QByteArrayView raw, QString &out)
{
    out.clear();
    // The byte count is enough: no UTF-8 sequence or escape yields more UTF-16 units than it has
    // bytes.
    out.reserve(raw.size());
    const char *p = raw.data();
    const char *end = p + raw.size();
    while (p < end) {
        const char *run = p;
        while (p < end && *p != '\\')
            ++p;
        if (p > run)
            out.append(QString::fromUtf8(run, p - run));
        if (p == end)
            break;
        ++p; // the backslash
        switch (*p++) {
        case '"':
            out.append(u'"');
            break;
        case '\\':
            out.append(u'\\');
            break;
        case '/':
            out.append(u'/');
            break;
        case 'b':
            out.append(u'\b');
            break;
        case 'f':
            out.append(u'\f');
            break;
        case 'n':
            out.append(u'\n');
            break;
        case 'r':
            out.append(u'\r');
            break;
        case 't':
            out.append(u'\t');
            break;
        case 'u': {
            if (end - p < 4)
                return fail();
            const int unit = hex4(p);
            p += 4;
            // A negative unit means a bad hex digit; a low surrogate here has no high one before
            // it.
            if (unit < 0 || (unit >= 0xDC00 && unit <= 0xDFFF))
                return fail();
            if (unit >= 0xD800 && unit <= 0xDBFF) {
                if (end - p < 6 || p[0] != '\\' || p[1] != 'u')
                    return fail();
                const int low = hex4(p + 2);
                if (low < 0xDC00 || low > 0xDFFF)
                    return fail();
                p += 6;
                out.append(QChar(char16_t(unit)));
                out.append(QChar(char16_t(low)));
            } else {
                out.append(QChar(char16_t(unit)));
            }
            break;
        }
        default:
            return fail();
        }
    }
    return true;
}

bool JsonReader::readPlainString(QByteArrayView &out)
{
    bool escaped = false;
    bool ascii = true;
    if (!scanString(out, escaped, ascii))
        return false;
    return !escaped || fail();
}

// Strings with escapes are decoded each time and bypass the shared table. An empty string comes
// out as a null QString.
bool JsonReader::readString(QString &out)
{
    QByteArrayView raw;
    bool escaped = false;
    bool ascii = true;
    if (!scanString(raw, escaped, ascii))
        return false;
    if (escaped)
        return decodeEscaped(raw, out);
    if (raw.isEmpty()) {
        out = QString();
        return true;
    }
    if (raw.size() <= kShortTextBytes) {
        // The second "19:30" in a text finds the QString made for the first and shares its
        // storage, without another conversion.
        const auto found = m_shortTexts.constFind(raw);
        if (found != m_shortTexts.constEnd()) {
            out = *found;
            return true;
        }
    }
    out = ascii ? QString::fromLatin1(raw) : QString::fromUtf8(raw);
    // The key is a view into the source text, not a copy, so the table too depends on that buffer
    // staying alive and unchanged.
    if (raw.size() <= kShortTextBytes && m_shortTexts.size() < kShortTextEntries)
        m_shortTexts.insert(raw, out);
    return true;
}

bool JsonReader::readBool(bool &out)
{
    if (m_failed)
        return false;
    skipSpace();
    if (m_end - m_at >= 4 && std::memcmp(m_at, "true", 4) == 0) {
        m_at += 4;
        out = true;
        return true;
    }
    if (m_end - m_at >= 5 && std::memcmp(m_at, "false", 5) == 0) {
        m_at += 5;
        out = false;
        return true;
    }
    return fail();
}

// Checks the JSON grammar by hand before converting, because from_chars also accepts forms that
// JSON forbids, such as ".5" or "inf". The scan uses its own pointer, and m_at moves past the
// number only on success.
bool JsonReader::readNumber(double &out)
{
    if (m_failed)
        return false;
    skipSpace();
    const char *start = m_at;
    const char *p = m_at;
    if (p < m_end && *p == '-')
        ++p;
    if (p == m_end || !isDigit(*p))
        return fail();
    // A leading zero stands alone, so the digit loop runs only for 1 to 9; "0.5" continues with
    // the fraction below.
    if (*p == '0') {
        ++p;
    } else {
        while (p < m_end && isDigit(*p))
            ++p;
    }
    if (p < m_end && *p == '.') {
        ++p;
        if (p == m_end || !isDigit(*p))
            return fail();
        while (p < m_end && isDigit(*p))
            ++p;
    }
    if (p < m_end && (*p == 'e' || *p == 'E')) {
        ++p;
        if (p < m_end && (*p == '+' || *p == '-'))
            ++p;
        if (p == m_end || !isDigit(*p))
            return fail();
        while (p < m_end && isDigit(*p))
            ++p;
    }
    // "01" is two tokens, which no caller takes.
    if (p < m_end && isDigit(*p))
        return fail();
    double value = 0.0;
    const auto [end, error] = std::from_chars(start, p, value);
    // A value that does not fit a double, such as 1e999, gives an error code and fails. The
    // conversion must also end exactly where the scan did.
    if (error != std::errc() || end != p)
        return fail();
    // QJsonDocument keeps integral numbers as integers: minus zero reads as zero.
    out = value == 0.0 ? 0.0 : value;
    m_at = p;
    return true;
}

bool JsonReader::skipValue(QByteArrayView *span)
{
    if (m_failed)
        return false;
    skipSpace();
    // Taken after the white space, so the span holds the value alone: from "  [1, 2] ," it is "[1,
    // 2]".
    const char *start = m_at;
    if (!skipValueAt(0))
        return false;
    if (span)
        *span = QByteArrayView(start, m_at - start);
    return true;
}

bool JsonReader::skipValueAt(int depth)
{
    if (depth > kMaxDepth)
        return fail();
    skipSpace();
    if (m_at == m_end)
        return fail();
    switch (*m_at) {
    case '{': {
        ++m_at;
        bool first = true;
        QByteArrayView key;
        while (nextMember(first, key)) {
            if (!skipValueAt(depth + 1))
                return false;
        }
        // The loop ends the same way at the closing brace and on a failure; the flag tells the two
        // apart.
        return !m_failed;
    }
    case '[': {
        ++m_at;
        bool first = true;
        while (nextElement(first)) {
            if (!skipValueAt(depth + 1))
                return false;
        }
        return !m_failed;
    }
    case '"': {
        QByteArrayView raw;
        bool escaped = false;
        bool ascii = true;
        if (!scanString(raw, escaped, ascii))
            return false;
        // The decoded text is thrown away. Decoding is done only so that a bad escape fails here
        // as it would in readString.
        QString decoded;
        return !escaped || decodeEscaped(raw, decoded);
    }
    case 't':
    case 'f': {
        bool value = false;
        return readBool(value);
    }
    case 'n':
        return takeNull() || fail();
    default: {
        double value = 0.0;
        return readNumber(value);
    }
    }
}

// Leftover text gives false without marking the reader failed, so a caller has to test this result
// itself and not just failed().
bool JsonReader::atEnd()
{
    if (m_failed)
        return false;
    skipSpace();
    return m_at == m_end;
}

} // namespace scenovo
