#pragma once

#include <QImage>
#include <QSizeF>
#include <QString>

#include <poppler-qt6.h>

#include <memory>

namespace scenovo {

// Opens a PDF for reading its text. Null when the file is missing, is not a
// regular file (pipe, device, folder), is not a PDF, is too damaged to load,
// or is locked by a password. Never waits on the entry at `filePath`.
std::unique_ptr<Poppler::Document> openPdfDocument(const QString &filePath);

// The text layer of one page, in the library's reading order. Empty when the
// page cannot be fetched or carries no text.
QString pdfPageText(const Poppler::Document &document, int pageIndex);

// The resolution a page is rendered at for text recognition: 216 dpi (three
// pixels a point), lowered for a page so large that its image would pass
// 8,000 pixels on a side or 40 million pixels in all. 0 for an empty page.
double recognitionResolution(const QSizeF &pageSizePoints);
inline constexpr double kRecognitionDpi = 216;
inline constexpr int kRecognitionMaxSidePixels = 8000;
inline constexpr qint64 kRecognitionMaxPixels = 40'000'000;

// One page drawn on white at recognitionResolution, in 8-bit gray; null when
// the page cannot be fetched or drawn. resolutionDpi receives the resolution.
QImage renderPageForRecognition(const Poppler::Document &document, int pageIndex, double *resolutionDpi = nullptr);

} // namespace scenovo
