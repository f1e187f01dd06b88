#include "model/ColorText.h"

#include <QTextBoundaryFinder>

#include <cmath>

namespace scenovo {

namespace {
// User-perceived characters, so "é" written as two code points counts once.
qsizetype graphemeCount(const QString &text)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype count = 0;
    while (finder.toNextBoundary() != -1)
        ++count;
    return count;
}

int hexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

// The lenient scan: leading white space skipped, an optional "0x", then hex
// digits up to the first other character; no digit gives 0.
quint32 scanHex(const QString &text)
{
    qsizetype i = 0;
    while (i < text.size() && text.at(i).isSpace())
        ++i;
    if (i + 1 < text.size() && text.at(i) == u'0' && (text.at(i + 1) == u'x' || text.at(i + 1) == u'X'))
        i += 2;
    quint32 value = 0;
    for (; i < text.size(); ++i) {
        const int d = hexDigit(text.at(i));
        if (d < 0)
            break;
        // Six characters hold at most six digits, so this cannot overflow.
        value = (value << 4) | quint32(d);
    }
    return value;
}

int toByte(float component)
{
    // Halves away from zero: 0.5 * 255 = 127.5 gives 128.
    return int(std::lround(double(component) * 255.0));
}
} // namespace

QColor colorFromHex(const QString &text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text.at(begin) == u'#')
        ++begin;
    while (end > begin && text.at(end - 1) == u'#')
        --end;
    const QString digits = text.mid(begin, end - begin);
    if (graphemeCount(digits) != 6)
        return QColor();
    const quint32 value = scanHex(digits);
    return QColor::fromRgb(int((value >> 16) & 0xFF), int((value >> 8) & 0xFF), int(value & 0xFF));
}

std::optional<QString> hexString(const QColor &color)
{
    if (!color.isValid())
        return std::nullopt;
    const QColor rgb = color.toRgb();
    if (!rgb.isValid())
        return std::nullopt;
    return QStringLiteral("#%1%2%3")
        .arg(toByte(rgb.redF()), 2, 16, QLatin1Char('0'))
        .arg(toByte(rgb.greenF()), 2, 16, QLatin1Char('0'))
        .arg(toByte(rgb.blueF()), 2, 16, QLatin1Char('0'))
        .toUpper();
}

} // namespace scenovo
