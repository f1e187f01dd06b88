#pragma once

#include <QByteArray>
#include <QImage>

#include <optional>

namespace scenovo {

// Decodes logo bytes with QImageReader, whose allocation limit refuses absurd
// sizes. A null image for absent, unreadable or empty data.
QImage decodeLogo(const std::optional<QByteArray> &data);

// Whether the logo is light on a see-through background, so that it would
// vanish on a white page: at most about 40 x 40 pixels are sampled, those more
// than 30 % opaque count, and their mean luminance must exceed 0.75. An opaque
// image is never light here: a dark logo on a white ground shows as it is.
bool isLightLogo(const QImage &image);

// Every pixel black, with the opacity it had.
QImage silhouetteLogo(const QImage &image);

// The image to draw for logo bytes: decoded, and turned into its silhouette
// when it is light. Null when there is nothing to draw.
QImage recapLogoImage(const std::optional<QByteArray> &data);

} // namespace scenovo
