/*
 * Turns logo bytes into an image, with a pixel limit checked before and after the read, and keeps
 * the last result, a null image included, until other bytes arrive.
 */
#include "live/DecodedLogo.h"

#include <QBuffer>
#include <QImageReader>

namespace scenovo {

QImage decodeLogoImage(const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return QImage();
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    const QSize size = reader.size();
    // The product is taken in 64 bits: 65536 x 65536 is 2^32, too big for an int. Exactly 4096 x
    // 4096 still passes.
    if (size.isValid() && qint64(size.width()) * size.height() > kMaxLogoPixels)
        return QImage();
    // Formats that do not tell their size up front stay under the reader's
    // own allocation limit.
    QImage image = reader.read();
    if (!image.isNull() && qint64(image.width()) * image.height() > kMaxLogoPixels)
        return QImage();
    return image;
}

const QImage &DecodedLogo::image(const std::optional<QByteArray> &bytes)
{
    // A shared buffer settles equality without comparing the bytes.
    const bool same
        = m_bytes.has_value() == bytes.has_value() && (!bytes || m_bytes->isSharedWith(*bytes) || *m_bytes == *bytes);
    if (same && m_decodeCount > 0)
        return m_image;
    m_bytes = bytes;
    m_image = bytes ? decodeLogoImage(*bytes) : QImage();
    ++m_decodeCount;
    return m_image;
}

} // namespace scenovo
