#include "rider/RiderText.h"

#include "platform/PdfText.h"
#include "platform/TextFolding.h"

#include <algorithm>

namespace scenovo {

QString extractPDFText(const Poppler::Document &document)
{
    QStringList pages;
    const int pageCount = document.numPages();
    for (int index = 0; index < pageCount; ++index) {
        QString text = pdfPageText(document, index);
        if (!text.isEmpty())
            pages.append(std::move(text));
    }
    return pages.join(u'\n');
}

QString normalizeRiderText(const QString &rawText)
{
    QString text = rawText;
    text.replace(QChar(0x00A0), u' ');
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');

    // Runs of blanks become one space and runs of three or more line feeds
    // become two. The two kinds of run never touch each other's characters, so
    // one pass does both.
    QString collapsed(text.size(), Qt::Uninitialized);
    char16_t *const first = reinterpret_cast<char16_t *>(collapsed.data());
    char16_t *out = first;
    const char16_t *in = reinterpret_cast<const char16_t *>(text.constData());
    const char16_t *const end = in + text.size();
    while (in != end) {
        const char16_t c = *in;
        if (c == u' ' || c == u'\t') {
            *out++ = u' ';
            while (in != end && (*in == u' ' || *in == u'\t'))
                ++in;
        } else if (c == u'\n') {
            const char16_t *const run = in;
            while (in != end && *in == u'\n')
                ++in;
            for (qsizetype n = std::min<qsizetype>(in - run, 2); n > 0; --n)
                *out++ = u'\n';
        } else {
            *out++ = c;
            ++in;
        }
    }
    collapsed.truncate(out - first);
    return collapsed.trimmed();
}

QString foldRiderText(const QString &text)
{
    // The platform fold goes through Unicode normalisation, whose cost grows with
    // the square of the text's length: a long rider is folded in pieces that
    // end just before a space or a line feed. Neither character composes with a
    // neighbour, is reordered with one, or lets a case rule see past it, so the
    // pieces fold exactly as the whole text would.
    constexpr qsizetype pieceLength = 512;
    QString folded;
    if (text.size() <= pieceLength) {
        folded = foldedText(text);
    } else {
        folded.reserve(text.size());
        qsizetype start = 0;
        while (start < text.size()) {
            qsizetype end = std::min(start + pieceLength, text.size());
            while (end < text.size() && text.at(end) != u' ' && text.at(end) != u'\n')
                ++end;
            folded += foldedText(text.sliced(start, end - start));
            start = end;
        }
    }
    folded.replace(QChar(0x00D7), u'x');
    folded.replace(QChar(0x2013), u'-');
    folded.replace(QChar(0x2014), u'-');
    folded.replace(QChar(0x00A0), u' ');
    return folded;
}

namespace {

bool isLineBreak(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 0x000A && u <= 0x000D) || u == 0x0085 || u == 0x2028 || u == 0x2029;
}

} // namespace

QStringList normalizedRiderLines(const QString &normalizedText)
{
    QStringList lines;
    const qsizetype length = normalizedText.size();
    qsizetype start = 0;
    for (qsizetype i = 0; i <= length; ++i) {
        if (i < length && !isLineBreak(normalizedText.at(i)))
            continue;
        QString line = foldRiderText(normalizedText.sliced(start, i - start)).trimmed();
        if (!line.isEmpty())
            lines.append(std::move(line));
        start = i + 1;
    }
    return lines;
}

} // namespace scenovo
