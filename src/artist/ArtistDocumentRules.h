#pragma once

#include "model/ArtistDocument.h"

#include <QList>
#include <QString>
#include <QUrl>
#include <QUuid>

#include <functional>
#include <optional>

namespace scenovo {

class FestivalStore;

// Hands a file to the desktop's default viewer; false when it could not.
using DocumentOpener = std::function<bool(const QUrl &file)>;
DocumentOpener desktopDocumentOpener();

// An artist's documents of one department (absent counts as "video"), newest
// first; documents added at the same instant keep their stored order.
QList<ArtistDocument> visibleDocuments(const FestivalStore &store, const QUuid &artistID, const QString &department);

// "DOCUMENTS" for video, else "DOCUMENTS " and the key in upper case.
QString documentsSectionTitle(const QString &department);

// Whether a file is a program or a launcher by its name or by its content
// (executables and scripts, shared libraries, desktop entries, Windows
// programs and installers, Java archives). Such a file is never opened.
bool isRunnableDocument(const QString &path);

// Opens a stored document with the desktop's viewer. Only the store's own
// path of the copy is opened, and never a runnable file. Returns the failure
// message "Impossible d’ouvrir <originalName>.", or none.
std::optional<QString> openArtistDocument(
    const FestivalStore &store, const ArtistDocument &document, const QUuid &artistID, const DocumentOpener &opener);

// "Impossible d’ajouter <file name> : <reason>".
QString addDocumentFailureMessage(const QUrl &file, const QString &reason);

} // namespace scenovo
