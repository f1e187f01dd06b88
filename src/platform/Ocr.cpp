/*
 * Finds the text lines of a page image with Tesseract and returns each with its place on the page.
 * The constructor loads the engine and records whether it is usable; recognise checks that before
 * touching it. Each call sets its own image and resolution, and clears the engine's results before
 * returning.
 */
#include "platform/Ocr.h"

#include <tesseract/baseapi.h>
#include <tesseract/resultiterator.h>

#include <algorithm>
#include <string>
#include <vector>

namespace scenovo {

namespace {

// "fra" alone keeps the accents on capitals that a mix with English drops.
constexpr const char *kLanguage = "fra";

} // namespace

Ocr::Ocr()
    : m_api(std::make_unique<tesseract::TessBaseAPI>())
{
    if (m_api->Init(nullptr, kLanguage, tesseract::OEM_LSTM_ONLY) != 0)
        return;
    // Init succeeds even when the language data is missing.
    std::vector<std::string> languages;
    m_api->GetLoadedLanguagesAsVector(&languages);
    m_ready = std::find(languages.begin(), languages.end(), kLanguage) != languages.end();
}

Ocr::~Ocr()
{
    m_api->End();
}

QList<RecognisedFragment> Ocr::recognise(const QImage &page, int resolutionDpi)
{
    if (!m_ready || page.isNull() || page.width() < 1 || page.height() < 1)
        return {};
    const QImage gray
        = page.format() == QImage::Format_Grayscale8 ? page : page.convertToFormat(QImage::Format_Grayscale8);
    // The row stride is passed separately because QImage pads rows to 4 bytes: a gray row 10
    // pixels wide takes 12.
    m_api->SetImage(gray.constBits(), gray.width(), gray.height(), 1, int(gray.bytesPerLine()));
    m_api->SetSourceResolution(resolutionDpi);
    QList<RecognisedFragment> fragments;
    if (m_api->Recognize(nullptr) == 0) {
        const std::unique_ptr<tesseract::ResultIterator> line(m_api->GetIterator());
        // Example: on a page 1000 pixels high, a line from row 100 to row 150 gets y 0.85 and
        // height 0.05.
        const double width = gray.width();
        const double height = gray.height();
        if (line && !line->Empty(tesseract::RIL_TEXTLINE)) {
            do {
                const std::unique_ptr<char[]> utf8(line->GetUTF8Text(tesseract::RIL_TEXTLINE));
                int left = 0, top = 0, right = 0, bottom = 0;
                // In a do-while, continue still evaluates the condition, so a skipped line moves
                // on to the next.
                if (!utf8 || !line->BoundingBox(tesseract::RIL_TEXTLINE, &left, &top, &right, &bottom))
                    continue;
                const QString text = QString::fromUtf8(utf8.get()).trimmed();
                if (text.isEmpty())
                    continue;
                // Pixel rows grow downwards; the fragment's y grows upwards.
                const QRectF box(left / width, 1.0 - bottom / height, (right - left) / width, (bottom - top) / height);
                fragments.append({text, box});
            } while (line->Next(tesseract::RIL_TEXTLINE));
        }
    }
    // Reached after a failed recognition too; the iterator, which points into the engine's
    // results, is already destroyed here.
    m_api->Clear();
    return fragments;
}

} // namespace scenovo
