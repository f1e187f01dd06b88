/*
 * Turns stored logo bytes into an image that stays visible on a white page. recapLogoImage()
 * decodes the bytes, has the result sampled for lightness, and swaps a light see-through logo for
 * its black silhouette. A null image stands for "nothing to draw" at every stage, so absent and
 * unreadable data take the same path.
 */
#include "export/RecapLogo.h"

#include <QBuffer>
#include <QImageReader>

namespace scenovo {

namespace {

// The step is whole and at least 1: a length of 39 or 79 gives 1, 80 gives 2 (40 samples), 1000
// gives 25 (40 samples).
int sampleStep(int length)
{
    return length < 40 ? 1 : length / 40;
}

} // namespace

QImage decodeLogo(const std::optional<QByteArray> &data)
{
    if (!data || data->isEmpty())
        return {};
    QByteArray bytes = *data;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::ReadOnly))
        return {};
    QImageReader reader(&buffer);
    QImage image = reader.read();
    if (image.isNull() || image.width() < 1 || image.height() < 1)
        return {};
    return image;
}

bool isLightLogo(const QImage &image)
{
    if (image.isNull() || image.width() < 1 || image.height() < 1)
        return false;
    // ARGB32 lets each scan line be read as QRgb values with colours not premultiplied by alpha.
    const QImage pixels = image.convertToFormat(QImage::Format_ARGB32);
    const int columnStep = sampleStep(pixels.width());
    const int rowStep = sampleStep(pixels.height());
    int counted = 0;
    double luminanceSum = 0.0;
    bool seeThrough = false;
    for (int y = 0; y < pixels.height(); y += rowStep) {
        const auto *row = reinterpret_cast<const QRgb *>(pixels.constScanLine(y));
        for (int x = 0; x < pixels.width(); x += columnStep) {
            const QRgb pixel = row[x];
            const int alpha = qAlpha(pixel);
            if (alpha < 255)
                seeThrough = true;
            // The limit is 76.5: alpha 76 is skipped, 77 counts. A skipped pixel has still marked
            // the image as see-through.
            if (alpha <= 0.3 * 255)
                continue;
            ++counted;
            luminanceSum += (0.299 * qRed(pixel) + 0.587 * qGreen(pixel) + 0.114 * qBlue(pixel)) / 255.0;
        }
    }
    // The test on counted comes before the division, so a fully transparent image is not light and
    // divides nothing by zero.
    return seeThrough && counted > 0 && luminanceSum / counted > 0.75;
}

QImage silhouetteLogo(const QImage &image)
{
    QImage result = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < result.height(); ++y) {
        auto *row = reinterpret_cast<QRgb *>(result.scanLine(y));
        for (int x = 0; x < result.width(); ++x)
            row[x] = qRgba(0, 0, 0, qAlpha(row[x]));
    }
    return result;
}

QImage recapLogoImage(const std::optional<QByteArray> &data)
{
    const QImage image = decodeLogo(data);
    if (image.isNull())
        return {};
    return isLightLogo(image) ? silhouetteLogo(image) : image;
}

} // namespace scenovo
