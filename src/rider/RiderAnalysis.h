#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace scenovo {

// What the analyser found in one PDF rider. Compared field by field.
struct RiderAnalysis
{
    QString fileName;
    int pageCount = 0;
    std::optional<QString> resolution;
    std::optional<QString> frameRate;
    std::optional<QString> mediaServer;
    std::optional<QString> primaryInput;
    std::optional<QString> backupInput;
    bool requiresLED = false;
    bool requiresIMAG = false;
    bool requiresFestivalCameras = false;
    bool requiresFibre = false;
    QStringList extractedNotes;
    QStringList warnings;

    // Values held plus flags set, 0 to 9; notes and warnings do not count.
    int detectedItemCount() const;

    bool operator==(const RiderAnalysis &other) const = default;
};

enum class RiderAssistantError {
    unreadablePDF,
    noText,
};

// The fixed French sentence shown to the user.
QString riderAssistantErrorDescription(RiderAssistantError error);

} // namespace scenovo
