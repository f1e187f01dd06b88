/*
 * Turns a PDF file into a planning in two steps: the document's text is gathered first, then
 * parseTimetableText reads it as rows. The text comes from the pages' own text layer, or from
 * recognised page images when that layer is blank throughout. Failure and cancellation leave the
 * first step as values, which importPlanningPDF maps to a PDFImportResult.
 */
#include "importers/PDFPlanningImport.h"

#include "platform/PdfText.h"

#include <algorithm>
#include <cmath>

namespace scenovo {

namespace {

// Fragments closer than this (a share of the page height) share a line.
constexpr double kLineTolerance = 0.012;

struct DocumentText
{
    QString text;
    int pageCount = 0;
};

// Holds the text, the error that stopped the reading, or monostate when the progress callback
// returned false.
std::variant<DocumentText, PDFImportError, std::monostate> documentText(
    const QString &filePath, const RecognitionProgress &progress)
{
    const std::unique_ptr<Poppler::Document> document = openPdfDocument(filePath);
    if (!document)
        return PDFImportError::unreadableFile;
    const int pageCount = document->numPages();
    QStringList pages;
    for (int index = 0; index < pageCount; ++index)
        pages.append(pdfPageText(*document, index));

    // Only a document without any text is recognised; one with text on some
    // pages keeps just those.
    if (pages.join(QString()).trimmed().isEmpty()) {
        // The loop above added one blank entry per page; they are dropped so that the recognised
        // text does not follow them.
        pages.clear();
        Ocr ocr;
        // Progress counts up to the capped number: a blank 250-page document reports 1 to 100 of
        // 100, while its pageCount stays 250.
        const int recognised = std::min(pageCount, kRecognisedPageLimit);
        for (int index = 0; index < recognised; ++index) {
            if (progress && !progress(index + 1, recognised))
                return std::monostate {};
            double dpi = 0;
            // When the engine is not ready no page is rendered and the texts stay empty, so the
            // import ends with noExtractableText. A single page that fails to render only leaves
            // its own text empty.
            const QImage image = ocr.isReady() ? renderPageForRecognition(*document, index, &dpi) : QImage();
            pages.append(image.isNull() ? QString() : recognisedPageText(ocr.recognise(image, int(std::lround(dpi)))));
        }
    }
    const QString text = pages.join(u'\n');
    if (text.trimmed().isEmpty())
        return PDFImportError::noExtractableText;
    return DocumentText {text, pageCount};
}

} // namespace

QString description(PDFImportError error)
{
    switch (error) {
    case PDFImportError::unreadableFile:
        return QStringLiteral("Le fichier PDF n\u2019a pas pu \u00eatre ouvert.");
    case PDFImportError::noExtractableText:
        return QStringLiteral(
            "Aucun texte exploitable n\u2019a \u00e9t\u00e9 trouv\u00e9 dans ce PDF. Les PDF scann\u00e9s "
            "n\u00e9cessiteront l\u2019OCR dans une prochaine version.");
    case PDFImportError::noValidRows:
        return QStringLiteral(
            "Aucune ligne artiste exploitable n\u2019a \u00e9t\u00e9 d\u00e9tect\u00e9e dans ce planning PDF.");
    }
    return {};
}

QString recognisedPageText(QList<RecognisedFragment> fragments)
{
    // Highest centre first, as the vertical coordinate grows upwards.
    std::stable_sort(fragments.begin(), fragments.end(), [](const RecognisedFragment &a, const RecognisedFragment &b) {
        return a.verticalCentre() > b.verticalCentre();
    });
    QList<QList<RecognisedFragment>> lines;
    // A fragment is compared with the first one of the line, not with its neighbour, so a slanted
    // line cannot stretch without end: centres 0.900, 0.892 and 0.886 give two lines, the third
    // being 0.014 from the first.
    for (RecognisedFragment &fragment : fragments) {
        if (!lines.isEmpty()
            && std::abs(fragment.verticalCentre() - lines.last().first().verticalCentre()) < kLineTolerance)
            lines.last().append(std::move(fragment));
        else
            lines.append({std::move(fragment)});
    }
    QStringList texts;
    for (QList<RecognisedFragment> &line : lines) {
        std::stable_sort(line.begin(), line.end(),
            [](const RecognisedFragment &a, const RecognisedFragment &b) { return a.box.left() < b.box.left(); });
        QStringList parts;
        for (const RecognisedFragment &fragment : line)
            parts.append(fragment.text);
        texts.append(parts.join(QStringLiteral("  ")));
    }
    return texts.join(u'\n');
}

PDFImportResult importPlanningPDF(const QString &filePath, const RecognitionProgress &progress)
{
    auto extracted = documentText(filePath, progress);
    if (std::holds_alternative<std::monostate>(extracted))
        return PDFImportResult::cancelled();
    if (const PDFImportError *error = std::get_if<PDFImportError>(&extracted))
        return *error;
    const DocumentText &document = std::get<DocumentText>(extracted);
    std::optional<TimetableRows> rows = parseTimetableText(document.text);
    if (!rows)
        return PDFImportError::noValidRows;
    // The dates are keyed by artist id, so they stay valid when the artists move into the
    // planning.
    return PDFPlanning {std::move(rows->artists), rows->ignoredRowCount, document.pageCount, std::move(rows->dayDates)};
}

} // namespace scenovo
