#pragma once

#include <QImage>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <memory>

namespace tesseract {
class TessBaseAPI;
}

namespace scenovo {

// One recognised line of a page image. The box is normalised to the page
// (0 to 1 on both axes) with its origin at the bottom-left corner and y
// growing upwards: box.y() is the bottom edge, box.height() goes up from it.
struct RecognisedFragment
{
    QString text;
    QRectF box;

    double verticalCentre() const { return box.y() + box.height() / 2; }
};

// Text recognition in French, one engine per document. Not thread-safe:
// each thread that recognises makes its own.
class Ocr
{
public:
    Ocr();
    ~Ocr();
    Ocr(const Ocr &) = delete;
    Ocr &operator=(const Ocr &) = delete;

    // False when the engine or its French data is missing; every page then
    // recognises as nothing.
    bool isReady() const { return m_ready; }

    // The text lines of a page image, in the engine's order; empty on any
    // failure. Any image format is accepted; resolutionDpi is the one the
    // page was rendered at.
    QList<RecognisedFragment> recognise(const QImage &page, int resolutionDpi);

private:
    std::unique_ptr<tesseract::TessBaseAPI> m_api;
    bool m_ready = false;
};

} // namespace scenovo
