/*
 * Turns each engine failure into the French sentence shown to the user, and treats the runtime as
 * available when the bridge can report a version.
 */
#include "ndi/NDISDKError.h"

#include "ndi/NDIBridge.h"

#include <QCoreApplication>

namespace scenovo {

QString NDISDKError::message() const
{
    switch (kind) {
    case Kind::sourceWindowNotOpen:
        // Only this text has a placeholder, filled from sourceName. The context is passed by hand
        // because the struct is not a QObject and has no tr() of its own, so it must stay the same
        // in the translation files.
        return QCoreApplication::translate("NDISDKError", "Ouvre d’abord la source « %1 » avant de démarrer NDI.")
            .arg(sourceName);
    case Kind::emptyStreamName:
        return QCoreApplication::translate("NDISDKError", "Le nom du flux NDI ne peut pas être vide.");
    case Kind::initializationFailed:
        return QCoreApplication::translate("NDISDKError", "Le SDK NDI n’a pas pu être initialisé.");
    case Kind::senderCreationFailed:
        return QCoreApplication::translate("NDISDKError", "La source NDI n’a pas pu être créée.");
    case Kind::frameAllocationFailed:
        return QCoreApplication::translate("NDISDKError", "Impossible de préparer l’image NDI.");
    case Kind::captureFailed:
        return QCoreApplication::translate("NDISDKError", "Impossible de capturer la fenêtre sélectionnée.");
    case Kind::notStarted:
        return QCoreApplication::translate("NDISDKError", "Le moteur NDI n’est pas démarré.");
    }
    return {};
}

bool isNDILibraryAvailable()
{
    return ndi_bridge_version() != nullptr;
}

} // namespace scenovo
