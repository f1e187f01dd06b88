#pragma once

#include <QByteArray>
#include <QImage>

#include <optional>

namespace scenovo {

// Logos bigger than this many pixels are refused before any pixel is read, so
// a small crafted file cannot make a huge image.
inline constexpr qint64 kMaxLogoPixels = 4096LL * 4096LL;

// The image stored logo bytes make; null when they are no image, or one too
// large to hold.
QImage decodeLogoImage(const QByteArray &bytes);

// A logo decoded once per change of its bytes, for views that refresh every
// second with the same bytes.
class DecodedLogo
{
public:
    // The image of these bytes (null for none or no image).
    const QImage &image(const std::optional<QByteArray> &bytes);
    int decodeCount() const { return m_decodeCount; }

private:
    std::optional<QByteArray> m_bytes;
    QImage m_image;
    int m_decodeCount = 0;
};

} // namespace scenovo
