/*
 * Turns PDF bytes into things a test can compare: text lines with boxes, a page image, or the
 * output of an external command. Every entry point parses the bytes anew, so calls share no state.
 * Failure comes back as an empty value rather than an error, so a test has to check for that
 * itself.
 */
#include "RecapPdfReader.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <poppler-qt6.h>

#include <memory>

namespace scenovo::test {

QStringList PdfReadBack::texts(int page) const
{
    QStringList result;
    // value() yields an empty list for a page out of range, so the result is then empty too.
    for (const PdfLine &line : pages.value(page))
        result.append(line.text);
    return result;
}

const PdfLine *PdfReadBack::lineStartingWith(int page, const QString &prefix) const
{
    if (page < 0 || page >= pages.size())
        return nullptr;
    // at() avoids a copy: the returned pointer refers into pages and dies with this object or a
    // change to it.
    for (const PdfLine &line : pages.at(page)) {
        if (line.text.startsWith(prefix))
            return &line;
    }
    return nullptr;
}

PdfReadBack readPdf(const QByteArray &bytes)
{
    PdfReadBack result;
    const std::unique_ptr<Poppler::Document> document = Poppler::Document::loadFromData(bytes);
    if (!document || document->isLocked())
        return result;
    result.loaded = true;
    for (int index = 0; index < document->numPages(); ++index) {
        QList<PdfLine> lines;
        const std::unique_ptr<Poppler::Page> page = document->page(index);
        // A page that fails to load still adds an empty list below, so indexes keep matching page
        // numbers.
        if (page) {
            // Poppler chains the words of one line through nextWord().
            PdfLine current;
            for (const auto &word : page->textList()) {
                current.text += word->text();
                current.box = current.box.isNull() ? word->boundingBox() : current.box.united(word->boundingBox());
                if (word->nextWord()) {
                    if (word->hasSpaceAfter())
                        current.text += QLatin1Char(' ');
                    continue;
                }
                // A word without a successor ends the line; "Main" chained to "Stage" gives one
                // entry whose box covers both.
                lines.append(current);
                current = {};
            }
        }
        result.pages.append(lines);
    }
    return result;
}

QImage renderPdfPage(const QByteArray &bytes, int page)
{
    const std::unique_ptr<Poppler::Document> document = Poppler::Document::loadFromData(bytes);
    if (!document)
        return {};
    const std::unique_ptr<Poppler::Page> pdfPage = document->page(page);
    if (!pdfPage)
        return {};
    return pdfPage->renderToImage(72.0, 72.0);
}

QString pdftotext(const QByteArray &bytes)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("recap.pdf"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return {};
    // Closing flushes the buffered bytes before the other process reads the file.
    file.close();
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

} // namespace scenovo::test
