#include "platform/PdfText.h"

#include <QRectF>

namespace scenovo {

std::unique_ptr<Poppler::Document> openPdfDocument(const QString &filePath)
{
    std::unique_ptr<Poppler::Document> document = Poppler::Document::load(filePath);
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
