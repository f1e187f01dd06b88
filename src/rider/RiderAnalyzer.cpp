/*
 * Turns a PDF rider into a RiderAnalysis. analyzeRider opens the document and hands its extracted
 * text to analyzeRiderText, which derives a normalised text, a folded text and a list of lines and
 * runs the detectors on them. riderWarnings then reads the result for missing essentials. File
 * name and page count are filled in last, because the text pass knows nothing of the file.
 */
#include "rider/RiderAnalyzer.h"

#include "platform/PdfText.h"
#include "rider/RiderDetectors.h"
#include "rider/RiderRequirements.h"
#include "rider/RiderSearch.h"
#include "rider/RiderText.h"

#include <QFileInfo>

namespace scenovo {

QStringList riderWarnings(const RiderAnalysis &analysis)
{
    QStringList warnings;
    if (!analysis.resolution)
        warnings.append(QStringLiteral("R\u00E9solution non d\u00E9tect\u00E9e"));
    if (!analysis.frameRate)
        warnings.append(QStringLiteral("Fr\u00E9quence non d\u00E9tect\u00E9e"));
    if (!analysis.mediaServer)
        warnings.append(QStringLiteral("Media server non d\u00E9tect\u00E9"));
    if (!analysis.primaryInput)
        warnings.append(QStringLiteral("Entr\u00E9e vid\u00E9o principale non d\u00E9tect\u00E9e"));
    if (!analysis.backupInput)
        warnings.append(QStringLiteral("Backup vid\u00E9o non d\u00E9tect\u00E9"));
    return warnings;
}

std::optional<RiderAnalysis> analyzeRiderText(const QString &rawText)
{
    const QString normalized = normalizeRiderText(rawText);
    if (normalized.isEmpty())
        return std::nullopt;
    const QString folded = foldRiderText(normalized);
    const QStringList lines = normalizedRiderLines(normalized);

    RiderAnalysis analysis;
    analysis.resolution = detectResolution(normalized, folded, lines);
    analysis.frameRate = detectFrameRate(folded, lines);
    analysis.mediaServer = detectMediaServer(folded);
    analysis.primaryInput = detectPrimaryInput(folded, lines);
    analysis.backupInput = detectBackupInput(folded, lines);
    // Built once from the folded text and shared by the four requirement checks below.
    const KeywordSearchText search(folded);
    analysis.requiresLED = isRequirementMentioned(RiderRequirement::ledScreen, search);
    analysis.requiresIMAG = isRequirementMentioned(RiderRequirement::imageMagnification, search);
    analysis.requiresFestivalCameras = isRequirementMentioned(RiderRequirement::festivalCameras, search);
    analysis.requiresFibre = isRequirementMentioned(RiderRequirement::fibre, search);
    analysis.extractedNotes = collectRiderNotes(folded, lines);
    // Has to follow the five optional detectors: each value still empty at this point adds a
    // warning, so an earlier call would report found values as missing.
    analysis.warnings = riderWarnings(analysis);
    return analysis;
}

RiderAnalysisResult analyzeRider(const QString &filePath)
{
    const std::unique_ptr<Poppler::Document> document = openPdfDocument(filePath);
    if (!document)
        return RiderAssistantError::unreadablePDF;
    std::optional<RiderAnalysis> analysis = analyzeRiderText(extractPDFText(*document));
    // The document did open, so an empty result here concerns its text alone and gets its own
    // error.
    if (!analysis)
        return RiderAssistantError::noText;
    analysis->fileName = QFileInfo(filePath).fileName();
    analysis->pageCount = document->numPages();
    // Moves the analysis out of the optional, so its strings and lists are not copied into the
    // variant.
    return *std::move(analysis);
}

} // namespace scenovo
