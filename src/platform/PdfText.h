#pragma once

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

} // namespace scenovo
