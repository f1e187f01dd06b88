/*
 * Counts what one rider analysis found and turns an analysis error into the sentence shown for it.
 */
#include "rider/RiderAnalysis.h"

#include <QCoreApplication>

namespace scenovo {

int RiderAnalysis::detectedItemCount() const
{
    int count = 0;
    // Only has_value is asked, so an optional that holds an empty string still counts as one item.
    for (const std::optional<QString> *value : {&resolution, &frameRate, &mediaServer, &primaryInput, &backupInput})
        count += value->has_value() ? 1 : 0;
    for (bool flag : {requiresLED, requiresIMAG, requiresFestivalCameras, requiresFibre})
        count += flag ? 1 : 0;
    return count;
}

QString riderAssistantErrorDescription(RiderAssistantError error)
{
    switch (error) {
    case RiderAssistantError::unreadablePDF:
        return QCoreApplication::translate("RiderAssistantError", "Le rider PDF n’a pas pu être ouvert.");
    case RiderAssistantError::noText:
        return QCoreApplication::translate(
            "RiderAssistantError", "Aucun texte exploitable n’a été trouvé. Le PDF est peut-être scanné.");
    }
    // Reached only with a value outside the enum; leaving out a default case lets the compiler
    // warn when a new error has no text.
    return {};
}

} // namespace scenovo
