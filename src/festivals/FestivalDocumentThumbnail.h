#pragma once

#include "model/ArtistDocument.h"

#include <QImage>
#include <QSize>
#include <QString>

#include <optional>

namespace scenovo {

// Lower-case extensions whose files are shown as image previews.
bool isThumbnailImageExtension(const QString &lowerCaseSuffix);
// True when the document is an image by kind or by its stored file's extension.
bool showsImagePreview(const ArtistDocument &document, const QString &path);
// The placeholder symbol of a document kind.
QString documentKindSymbol(ArtistDocumentKind kind);

// The preview of an image file filling `frame` (cropped), decoded at that size
// and cached by path and modification time; none when it cannot be read.
std::optional<QImage> documentThumbnail(const QString &path, QSize frame = QSize(96, 54));
// How many files documentThumbnail decoded since start, to show the cache works.
int documentThumbnailDecodeCount();

} // namespace scenovo
