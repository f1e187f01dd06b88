/*
 * Holds the document rules that need no widget: which documents a department sees, how its section
 * is titled, when a file may be handed to the desktop and how failures are worded. Nothing is kept
 * between calls; the store and the opener come in as arguments, so a caller can put its own opener
 * in place of the desktop one. Opening goes through the path lookup, the runnable check and the
 * opener in that order, and the first one to fail ends it.
 */
#include "artist/ArtistDocumentRules.h"

#include "store/FestivalStore.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QMimeDatabase>

#include <algorithm>

namespace scenovo {

DocumentOpener desktopDocumentOpener()
{
    return [](const QUrl &file) { return QDesktopServices::openUrl(file); };
}

QList<ArtistDocument> visibleDocuments(const FestivalStore &store, const QUuid &artistID, const QString &department)
{
    const std::optional<Artist> artist = store.artistWithID(artistID);
    if (!artist)
        return {};
    QList<ArtistDocument> kept;
    // An artist with no document list at all runs this loop zero times, which gives the same empty
    // result as an unknown artist.
    for (const ArtistDocument &document : artist->documents.value_or(QList<ArtistDocument>())) {
        if (document.department.value_or(QStringLiteral("video")) == department)
            kept.append(document);
    }
    // Equal times compare as false both ways, which is what lets the stable sort keep their order.
    // Documents added at 10:00, 12:00 and 12:00 come out as the two 12:00 ones in stored order,
    // then the 10:00 one.
    std::stable_sort(kept.begin(), kept.end(),
        [](const ArtistDocument &a, const ArtistDocument &b) { return a.addedAt > b.addedAt; });
    return kept;
}

QString documentsSectionTitle(const QString &department)
{
    if (department == QLatin1String("video"))
        return QStringLiteral("DOCUMENTS");
    return QStringLiteral("DOCUMENTS ") + department.toUpper();
}

bool isRunnableDocument(const QString &path)
{
    static const QStringList runnable = {
        QStringLiteral("application/x-executable"),
        QStringLiteral("application/x-sharedlib"),
        QStringLiteral("application/x-desktop"),
        QStringLiteral("application/x-ms-dos-executable"),
        QStringLiteral("application/x-msi"),
        QStringLiteral("application/x-java-archive"),
    };
    const QMimeDatabase database;
    // Both matches count: a program renamed "rider.pdf" is a PDF by its name only.
    const QList<QMimeType> types = {database.mimeTypeForFile(path, QMimeDatabase::MatchExtension),
        database.mimeTypeForFile(path, QMimeDatabase::MatchContent)};
    for (const QMimeType &type : types) {
        for (const QString &name : runnable) {
            // inherits() also follows parent types, so a script type that derives from
            // application/x-executable is caught without being listed.
            if (type.inherits(name))
                return true;
        }
    }
    return false;
}

std::optional<QString> openArtistDocument(
    const FestivalStore &store, const ArtistDocument &document, const QUuid &artistID, const DocumentOpener &opener)
{
    const QString failure
        = QCoreApplication::translate("ArtistDocuments", "Impossible d’ouvrir %1.").arg(document.originalName);
    const std::optional<QString> path = store.artistDocumentPath(document, artistID);
    // The order matters: the path is dereferenced only once it is known to exist, and an empty
    // opener is ruled out before the call because calling an empty std::function throws.
    if (!path || isRunnableDocument(*path) || !opener || !opener(QUrl::fromLocalFile(*path)))
        return failure;
    return std::nullopt;
}

QString addDocumentFailureMessage(const QUrl &file, const QString &reason)
{
    const QString name = file.fileName().isEmpty() ? file.toDisplayString() : file.fileName();
    // Both values go in with one arg() call, so a "%2" inside a file name is left as it is instead
    // of taking the reason.
    return QCoreApplication::translate("ArtistDocuments", "Impossible d’ajouter %1 : %2").arg(name, reason);
}

} // namespace scenovo
