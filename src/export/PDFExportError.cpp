/*
 * Turns a PDF export failure into the French sentence shown to the user, looked up in the
 * "PDFExportError" translation context.
 */
#include "export/PDFExportError.h"

#include <QCoreApplication>

namespace scenovo {

QString description(PDFExportError error)
{
    switch (error) {
    case PDFExportError::noArtists:
        return QCoreApplication::translate("PDFExportError", "Aucun artiste \u00e0 exporter.");
    case PDFExportError::renderFailed:
        return QCoreApplication::translate("PDFExportError", "Impossible de g\u00e9n\u00e9rer le PDF.");
    case PDFExportError::writeFailed:
        return QCoreApplication::translate("PDFExportError", "Impossible d\u2019enregistrer le fichier PDF.");
    }
    // Reached only by a value outside the enumerators, such as a cast integer; it gives a null
    // string.
    return {};
}

} // namespace scenovo
