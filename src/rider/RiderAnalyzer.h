#pragma once

#include "rider/RiderAnalysis.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <variant>

namespace scenovo {

// The warnings for the essentials the analysis lacks: resolution, frame rate,
// media server, main input, backup input, in that order.
QStringList riderWarnings(const RiderAnalysis &analysis);

// The analysis of a rider's raw page text, without file name and page count;
// none when the text is empty once normalised.
std::optional<RiderAnalysis> analyzeRiderText(const QString &rawText);

using RiderAnalysisResult = std::variant<RiderAnalysis, RiderAssistantError>;

// Reads the PDF rider at `filePath` and reports the video requirements it
// mentions. Fails with unreadablePDF when the file does not open as a PDF
// (missing, damaged, not a PDF, password-locked) and with noText when no page
// carries text. Writes nothing.
RiderAnalysisResult analyzeRider(const QString &filePath);

} // namespace scenovo
