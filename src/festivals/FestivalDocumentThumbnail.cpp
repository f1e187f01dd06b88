/*
 * Decides how a festival document is pictured and makes small cropped previews of image files.
 * documentThumbnail() keys a process-wide cache on path, modification time and frame size, and
 * decodes only on a miss. The cache and the decode counter are plain statics without a lock, so
 * calls have to come from one thread.
 */
#include "festivals/FestivalDocumentThumbnail.h"

#include <QDateTime>
#include <QFileInfo>
#include <QHash>
#include <QImageReader>
#include <QSet>

namespace scenovo {

namespace {

int decodeCount = 0;

struct CacheKey
{
    QString path;
    qint64 modified;
    QSize frame;
    bool operator==(const CacheKey &) const = default;
};

// Hashes the same fields that operator== compares; a field added to the key belongs in both, or
// equal keys could hash apart.
size_t qHash(const CacheKey &key, size_t seed = 0)
{
    return qHashMulti(seed, key.path, key.modified, key.frame.width(), key.frame.height());
}

} // namespace

bool isThumbnailImageExtension(const QString &lowerCaseSuffix)
{
    static const QSet<QString> extensions {QStringLiteral("png"), QStringLiteral("jpg"), QStringLiteral("jpeg"),
        QStringLiteral("heic"), QStringLiteral("heif"), QStringLiteral("tiff"), QStringLiteral("tif"),
        QStringLiteral("gif"), QStringLiteral("bmp"), QStringLiteral("webp")};
    return extensions.contains(lowerCaseSuffix);
}

bool showsImagePreview(const ArtistDocument &document, const QString &path)
{
    return document.kind == ArtistDocumentKind::image || isThumbnailImageExtension(QFileInfo(path).suffix().toLower());
}

QString documentKindSymbol(ArtistDocumentKind kind)
{
    // There is no default case, so a compiler can warn when a new kind lacks a symbol. The return
    // after the switch serves values outside the enumerators.
    switch (kind) {
    case ArtistDocumentKind::rider:
        return QStringLiteral("doc.text");
    case ArtistDocumentKind::patch:
        return QStringLiteral("point.3.connected.trianglepath.dotted");
    case ArtistDocumentKind::stagePlot:
        return QStringLiteral("rectangle.3.group");
    case ArtistDocumentKind::image:
        return QStringLiteral("photo");
    case ArtistDocumentKind::video:
        return QStringLiteral("film");
    case ArtistDocumentKind::spreadsheet:
        return QStringLiteral("tablecells");
    case ArtistDocumentKind::other:
        return QStringLiteral("doc");
    }
    return QStringLiteral("doc");
}

std::optional<QImage> documentThumbnail(const QString &path, QSize frame)
{
    static QHash<CacheKey, QImage> cache;
    const QFileInfo info(path);
    // A pipe or a device in the documents folder must not be read.
    if (!info.isFile())
        return std::nullopt;
    // A rewritten file gets a new modification time and so a new key; its old entry stays until
    // the cache is emptied.
    const CacheKey key {info.absoluteFilePath(), info.lastModified().toMSecsSinceEpoch(), frame};
    // A null image in the cache records a failed decode, so an unreadable file is not tried again
    // until it changes or the cache is emptied.
    if (const auto found = cache.constFind(key); found != cache.constEnd())
        return found->isNull() ? std::nullopt : std::optional<QImage>(*found);

    ++decodeCount;
    QImageReader reader(path);
    reader.setAutoTransform(true);
    QImage image;
    const QSize size = reader.size();
    // A file whose size the reader cannot tell is not decoded and ends as a null image. For a 4000
    // x 3000 picture and a 96 x 54 frame, cover is 96 x 72, and the crop below starts at y = (72 -
    // 54) / 2 = 9.
    if (size.isValid() && !size.isEmpty()) {
        // Decode just large enough to cover the frame, then crop the middle.
        const QSize cover = size.scaled(frame, Qt::KeepAspectRatioByExpanding);
        // Bounding by the real size keeps the decoder from enlarging a small picture; the smooth
        // scaling that follows does that.
        reader.setScaledSize(cover.boundedTo(size));
        image = reader.read();
        if (!image.isNull()) {
            image = image.scaled(frame, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
            image = image.copy(
                QRect(QPoint((image.width() - frame.width()) / 2, (image.height() - frame.height()) / 2), frame));
        }
    }
    // The whole cache goes at once when it holds more than 512 entries, before the new one is
    // added, so it can reach 513.
    if (cache.size() > 512)
        cache.clear();
    cache.insert(key, image);
    return image.isNull() ? std::nullopt : std::optional<QImage>(image);
}

int documentThumbnailDecodeCount()
{
    return decodeCount;
}

} // namespace scenovo
