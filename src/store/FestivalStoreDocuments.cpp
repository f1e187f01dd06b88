/*
 * Keeps document files on disk in step with the records that artists and festivals hold. Adding
 * copies the file into the owner's folder first and records it only if the copy reports no error;
 * removing deletes the file, then drops the record. Both act on the selected festival, edit a copy
 * of the list and hand it to storeChangedProjects() before saveProjects(). The path lookups, the
 * export and the duplication helpers get their owner from the caller instead and leave the stored
 * list alone.
 */
#include "store/FestivalStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace scenovo {

namespace {

// Returns the first match, or -1 when no artist has the id; callers must test for that before
// indexing.
qsizetype indexOfArtist(const QList<Artist> &artists, const QUuid &artistID)
{
    for (qsizetype i = 0; i < artists.size(); ++i) {
        if (artists.at(i).id == artistID)
            return i;
    }
    return -1;
}

// The record carries no folder. Lookups rebuild the folder from the owner's id and join it with
// storedFilename, while originalName keeps what the source file was called.
ArtistDocument newDocumentRecord(const QString &originalName, const QString &storedName, const QUrl &source,
    ReferenceSeconds addedAt, const std::optional<QString> &department)
{
    ArtistDocument document;
    document.id = QUuid::createUuid();
    document.originalName = originalName;
    document.storedFilename = storedName;
    document.kind = documentKind(source);
    document.addedAt = addedAt;
    document.department = department;
    return document;
}

// A missing list counts as empty, so the result is a list in either case. An unknown id leaves the
// contents as they were.
QList<ArtistDocument> withoutDocument(const std::optional<QList<ArtistDocument>> &documents, const QUuid &documentID)
{
    QList<ArtistDocument> kept;
    for (const ArtistDocument &d : documents.value_or(QList<ArtistDocument>()))
        if (d.id != documentID)
            kept.append(d);
    return kept;
}

std::optional<QString> existingFile(const QString &folder, const QString &storedFilename)
{
    const auto path = storedFilePath(folder, storedFilename);
    // isFile() also turns down a folder of that name. The answer holds only for the moment of the
    // call.
    if (!path || !QFileInfo(*path).isFile())
        return std::nullopt;
    return path;
}

} // namespace

QString FestivalStore::artistFolder(const QUuid &artistID) const
{
    return QDir(m_documentsDirectory).filePath(artistDocumentsFolderName(artistID));
}

QString FestivalStore::festivalFolder(const QUuid &projectID, FestivalDocumentCategory category) const
{
    return QDir(m_documentsDirectory).filePath(festivalDocumentsFolderName(projectID, category));
}

DocumentAddResult FestivalStore::addArtistDocument(
    const QUrl &sourceFile, const QUuid &artistID, const QString &department)
{
    // Both indexes are found in m_projects and used again on the copy below, so the order of the
    // list must not change in between.
    const qsizetype p = selectedIndex();
    if (p < 0)
        return {std::nullopt, DocumentStoreError::artistNotFound, {}};
    const qsizetype a = indexOfArtist(m_projects.at(p).artists, artistID);
    if (a < 0)
        return {std::nullopt, DocumentStoreError::artistNotFound, {}};

    const QString originalName = sourceFile.fileName();
    const QString storedName = newStoredFilename(originalName);
    // Copying comes before any change to the list, so a failure leaves projects and undo history
    // untouched. Its text goes back in the third field, with no error code.
    const QString error = copyIntoDocumentsFolder(sourceFile, artistFolder(artistID), storedName);
    if (!error.isEmpty())
        return {std::nullopt, std::nullopt, error};

    const ArtistDocument document = newDocumentRecord(originalName, storedName, sourceFile, now(), department);
    QList<FestivalProject> projects = m_projects;
    Artist &artist = projects[p].artists[a];
    if (!artist.documents)
        artist.documents = QList<ArtistDocument>();
    artist.documents->append(document);
    // Passed as a copy, not moved, because the flag steps below still edit `projects`. A file
    // named "Rider+Patch.pdf" matches both words: three store calls, then one save.
    storeChangedProjects(projects);

    // The flags follow the name alone, whatever kind was recorded, and are only ever set.
    const QString lowered = originalName.toLower();
    if (lowered.contains(QLatin1String("rider"))) {
        projects[p].artists[a].riderReceived = true;
        storeChangedProjects(projects);
    }
    if (lowered.contains(QLatin1String("patch"))) {
        projects[p].artists[a].patchReceived = true;
        storeChangedProjects(projects);
    }
    saveProjects();
    return {document, std::nullopt, {}};
}

void FestivalStore::removeArtistDocument(const ArtistDocument &document, const QUuid &artistID)
{
    const qsizetype p = selectedIndex();
    if (p < 0)
        return;
    const qsizetype a = indexOfArtist(m_projects.at(p).artists, artistID);
    if (a < 0)
        return;
    // The file is found by stored name, the record below by id. The record goes even when no file
    // was deleted, so a document whose file is already gone can still be removed.
    if (const auto path = storedFilePath(artistFolder(artistID), document.storedFilename))
        QFile::remove(*path);

    QList<FestivalProject> projects = m_projects;
    Artist &artist = projects[p].artists[a];
    artist.documents = withoutDocument(artist.documents, document.id);
    storeChangedProjects(std::move(projects));
    saveProjects();
}

QUrl FestivalStore::festivalDocumentsFolder(FestivalDocumentCategory category, const FestivalProject &project) const
{
    // The trailing slash marks the URL as a folder; without it, resolving a relative name against
    // it would replace the last segment.
    return QUrl::fromLocalFile(festivalFolder(project.id, category) + QLatin1Char('/'));
}

DocumentAddResult FestivalStore::addFestivalDocument(const QUrl &sourceFile, FestivalDocumentCategory category)
{
    const qsizetype p = selectedIndex();
    if (p < 0)
        return {std::nullopt, DocumentStoreError::artistNotFound, {}};

    const QString originalName = sourceFile.fileName();
    const QString storedName = newStoredFilename(originalName);
    const QString error
        = copyIntoDocumentsFolder(sourceFile, festivalFolder(m_projects.at(p).id, category), storedName);
    if (!error.isEmpty())
        return {std::nullopt, std::nullopt, error};

    const ArtistDocument document = newDocumentRecord(originalName, storedName, sourceFile, now(), std::nullopt);
    QList<FestivalProject> projects = m_projects;
    // This must stay a reference: a plain `auto` would append to a separate list and the festival
    // would never get the record.
    auto &list = festivalDocuments(projects[p].profile, category);
    if (!list)
        list = QList<ArtistDocument>();
    list->append(document);
    storeChangedProjects(std::move(projects));
    saveProjects();
    return {document, std::nullopt, {}};
}

void FestivalStore::removeFestivalDocument(const ArtistDocument &document, FestivalDocumentCategory category)
{
    const qsizetype p = selectedIndex();
    if (p < 0)
        return;
    if (const auto path = storedFilePath(festivalFolder(m_projects.at(p).id, category), document.storedFilename))
        QFile::remove(*path);

    QList<FestivalProject> projects = m_projects;
    auto &list = festivalDocuments(projects[p].profile, category);
    list = withoutDocument(list, document.id);
    storeChangedProjects(std::move(projects));
    saveProjects();
}

std::optional<QString> FestivalStore::artistDocumentPath(const ArtistDocument &document, const QUuid &artistID) const
{
    // The id only selects the folder; neither the artist's existence nor the selection is checked.
    return existingFile(artistFolder(artistID), document.storedFilename);
}

std::optional<QString> FestivalStore::festivalDocumentPath(
    const ArtistDocument &document, FestivalDocumentCategory category, const FestivalProject &project) const
{
    return existingFile(festivalFolder(project.id, category), document.storedFilename);
}

FestivalArchiveResult FestivalStore::exportFestivalArchive(const FestivalProject &project) const
{
    // The qualifier is needed because the member of the same name hides the free function here.
    return scenovo::exportFestivalArchive(project, m_documentsDirectory);
}

void FestivalStore::giveCopyItsOwnFiles(Artist &copy, const QUuid &sourceArtistID) const
{
    // copy.id must already be the new id, since it names the target folder.
    if (copy.documents && !copy.documents->isEmpty())
        copyStoredDocuments(*copy.documents, artistFolder(sourceArtistID), artistFolder(copy.id));
}

void FestivalStore::giveCopyItsOwnFiles(
    FestivalProfile &copy, const QUuid &sourceProjectID, const QUuid &copyProjectID) const
{
    // The folder depends on both project id and category, so each category's list is copied on its
    // own; missing or empty lists are skipped.
    for (FestivalDocumentCategory category : allFestivalDocumentCategories()) {
        auto &list = festivalDocuments(copy, category);
        if (list && !list->isEmpty())
            copyStoredDocuments(
                *list, festivalFolder(sourceProjectID, category), festivalFolder(copyProjectID, category));
    }
}

} // namespace scenovo
