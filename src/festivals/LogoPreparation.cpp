/*
 * Turns a picture, or the bytes of an image file, into PNG bytes for a logo. The byte version only
 * decodes, then hands over to the image version, which redraws at the final size and encodes.
 * Input that cannot be decoded ends as invalidImage, a canvas or encoding failure as
 * conversionFailed.
 */
#include "festivals/LogoPreparation.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QImageReader>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace scenovo {

QString logoImportErrorMessage(LogoImportError error)
{
    switch (error) {
    case LogoImportError::invalidImage:
        return QCoreApplication::translate(
            "scenovo::LogoImportError", "Le fichier sélectionné ne contient pas une image valide.");
    case LogoImportError::conversionFailed:
        return QCoreApplication::translate(
            "scenovo::LogoImportError", "Le logo n’a pas pu être préparé pour l’application.");
    }
    return {};
}

std::variant<QByteArray, LogoImportError> prepareLogoData(const QImage &image)
{
    const double w = image.width();
    const double h = image.height();
    if (image.isNull() || w <= 0 || h <= 0)
        return LogoImportError::invalidImage;
    // Only a scale below 1 is applied: 2700 x 1000 gives 0.667, so 1800 x 666.67 and a canvas of
    // 1800 x 667. At 4000 x 1 the height would be 0.45 and is raised to 1.
    const double scale = 1800.0 / std::max(w, h);
    const double targetW = scale < 1 ? std::max(w * scale, 1.0) : std::max(w, 1.0);
    const double targetH = scale < 1 ? std::max(h * scale, 1.0) : std::max(h, 1.0);
    // std::lround rounds halves away from zero.
    const QSize pixels(int(std::lround(targetW)), int(std::lround(targetH)));

    QImage canvas(pixels, QImage::Format_ARGB32);
    if (canvas.isNull())
        return LogoImportError::conversionFailed;
    // A new QImage holds uninitialised pixels, and SourceOver would blend the logo's transparent
    // parts with them.
    canvas.fill(Qt::transparent);
    {
        // The inner block ends the painter before the canvas is encoded.
        QPainter painter(&canvas);
        if (!painter.isActive())
            return LogoImportError::conversionFailed;
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        painter.drawImage(QRectF(0, 0, targetW, targetH), image, QRectF(0, 0, w, h));
    }
    QByteArray png;
    QBuffer buffer(&png);
    if (!buffer.open(QIODevice::WriteOnly) || !canvas.save(&buffer, "PNG") || png.isEmpty())
        return LogoImportError::conversionFailed;
    return png;
}

std::variant<QByteArray, LogoImportError> prepareLogoDataFromFileBytes(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    if (!buffer.open(QIODevice::ReadOnly))
        return LogoImportError::invalidImage;
    QImageReader reader(&buffer);
    // The reader ignores stored orientation by default, which would leave a rotated photo on its
    // side.
    reader.setAutoTransform(true);
    // read() refuses an image beyond allocationLimit() and returns a null image.
    const QImage image = reader.read();
    if (image.isNull())
        return LogoImportError::invalidImage;
    return prepareLogoData(image);
}

} // namespace scenovo
