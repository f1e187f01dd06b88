#include "platform/PdfText.h"

#include "platform/SafeFile.h"

#include <QRectF>

namespace scenovo {

std::unique_ptr<Poppler::Document> openPdfDocument(const QString &filePath)
{
    // Only a local regular file is handed to the library: a pipe, a device or a
    // folder would make it wait or fail in its own way. Reading the bytes
    // ourselves also closes the gap between the check and the open.
    const DataFileRead file = readDataFile(filePath);
    if (file.outcome != DataFileRead::Outcome::read)
        return nullptr;
    std::unique_ptr<Poppler::Document> document = Poppler::Document::loadFromData(file.bytes);
    // A locked document loads but yields no page text: to the user it did not open.
    if (!document || document->isLocked())
        return nullptr;
    return document;
}

QString pdfPageText(const Poppler::Document &document, int pageIndex)
{
    if (pageIndex < 0 || pageIndex >= document.numPages())
        return {};
    const std::unique_ptr<Poppler::Page> page = document.page(pageIndex);
    if (!page)
        return {};
    // A null rectangle asks for the whole page.
    return page->text(QRectF());
}

} // namespace scenovo
