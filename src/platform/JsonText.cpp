#include "platform/JsonText.h"

#include <QLocale>

#include <cmath>

namespace scenovo {

void appendJsonString(QByteArray &out, QStringView text)
{
    static constexpr char hex[] = "0123456789abcdef";
    // Written through a raw pointer into room for the worst case (six bytes per
    // UTF-16 unit), then cut back: appending byte by byte costs several times more.
    const qsizetype start = out.size();
    out.resize(start + 2 + text.size() * 6);
    char *p = out.data() + start;
    const auto escapeUnit = [&p](char16_t u) {
        *p++ = '\\';
        *p++ = 'u';
        *p++ = hex[u >> 12];
        *p++ = hex[(u >> 8) & 0xf];
        *p++ = hex[(u >> 4) & 0xf];
        *p++ = hex[u & 0xf];
    };
    *p++ = '"';
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t u = text[i].unicode();
        if (u < 0x80) {
            switch (u) {
            case u'"':
                *p++ = '\\';
                *p++ = '"';
                break;
            case u'\\':
                *p++ = '\\';
                *p++ = '\\';
                break;
            case u'/':
                *p++ = '\\';
                *p++ = '/';
                break;
            case u'\b':
                *p++ = '\\';
                *p++ = 'b';
                break;
            case u'\f':
                *p++ = '\\';
                *p++ = 'f';
                break;
            case u'\n':
                *p++ = '\\';
                *p++ = 'n';
                break;
            case u'\r':
                *p++ = '\\';
                *p++ = 'r';
                break;
            case u'\t':
                *p++ = '\\';
                *p++ = 't';
                break;
            default:
                if (u < 0x20)
                    escapeUnit(u);
                else
                    *p++ = static_cast<char>(u);
            }
        } else if (u < 0x800) {
            *p++ = static_cast<char>(0xc0 | (u >> 6));
            *p++ = static_cast<char>(0x80 | (u & 0x3f));
        } else if (QChar::isHighSurrogate(u) && i + 1 < size && text[i + 1].isLowSurrogate()) {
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
    out.truncate(p - out.constData());
}

void appendJsonUuid(QByteArray &out, const QUuid &uuid)
{
    static constexpr char hex[] = "0123456789ABCDEF";
    char text[38];
    char *p = text;
    const auto put = [&p](quint64 value, int digits) {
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
    if (value == std::trunc(value) && std::fabs(value) <= exactIntegers)
        out.append(QByteArray::number(static_cast<qint64>(value)));
    else
        out.append(QByteArray::number(value, 'g', QLocale::FloatingPointShortest));
    return true;
}

} // namespace scenovo
