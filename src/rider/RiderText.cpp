#include "rider/RiderText.h"

#include "platform/PdfText.h"
#include "platform/TextFolding.h"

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
    QString collapsed;
    collapsed.reserve(text.size());
    const qsizetype length = text.size();
    for (qsizetype i = 0; i < length;) {
        const QChar c = text.at(i);
        if (c == u' ' || c == u'\t') {
            collapsed.append(u' ');
            while (i < length && (text.at(i) == u' ' || text.at(i) == u'\t'))
                ++i;
        } else if (c == u'\n') {
            qsizetype run = 0;
            while (i < length && text.at(i) == u'\n') {
                ++run;
                ++i;
            }
            collapsed.append(run >= 3 ? QStringLiteral("\n\n") : QString(run, u'\n'));
        } else {
            collapsed.append(c);
            ++i;
        }
    }
    return collapsed.trimmed();
}

QString foldRiderText(const QString &text)
{
    QString folded = foldedText(text);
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
