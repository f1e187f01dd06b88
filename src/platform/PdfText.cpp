#include "platform/PdfText.h"

#include "platform/SafeFile.h"

#include <QPainter>
#include <QRectF>

#include <algorithm>
#include <cmath>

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

double recognitionResolution(const QSizeF &pageSizePoints)
{
    const double width = pageSizePoints.width();
    const double height = pageSizePoints.height();
    if (!(width > 0) || !(height > 0))
        return 0;
    const double pointsPerInch = 72;
    double scale = kRecognitionDpi / pointsPerInch;
    scale = std::min(scale, kRecognitionMaxSidePixels / std::max(width, height));
    scale = std::min(scale, std::sqrt(double(kRecognitionMaxPixels) / (width * height)));
    return scale * pointsPerInch;
}

QImage renderPageForRecognition(const Poppler::Document &document, int pageIndex, double *resolutionDpi)
{
    if (resolutionDpi)
        *resolutionDpi = 0;
    if (pageIndex < 0 || pageIndex >= document.numPages())
        return {};
    const std::unique_ptr<Poppler::Page> page = document.page(pageIndex);
    if (!page)
        return {};
    const double dpi = recognitionResolution(page->pageSizeF());
    if (dpi <= 0)
        return {};
    // The document's paper colour is white by default: the page is drawn on it.
    QImage image = page->renderToImage(dpi, dpi);
    if (image.isNull())
        return {};
    if (image.hasAlphaChannel()) {
        // Gray has no alpha: a transparent backdrop would turn black.
        QImage opaque(image.size(), QImage::Format_RGB32);
        opaque.fill(Qt::white);
        QPainter painter(&opaque);
        painter.drawImage(0, 0, image);
        painter.end();
        image = std::move(opaque);
    }
    if (resolutionDpi)
        *resolutionDpi = dpi;
    return image.convertToFormat(QImage::Format_Grayscale8);
}

} // namespace scenovo
