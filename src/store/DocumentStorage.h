#pragma once

#include "model/ArtistDocument.h"

#include <QList>
#include <QString>
#include <QUrl>
#include <QUuid>

#include <optional>

namespace scenovo {

struct FestivalProfile;

enum class FestivalDocumentCategory { technical, visuals3D, pixelMapping };

QList<FestivalDocumentCategory> allFestivalDocumentCategories();
// "technical", "visuals3D", "pixelMapping": the folder word in both the
// documents folder and the archive.
QString festivalDocumentFolderWord(FestivalDocumentCategory category);
// The profile list that holds a category's records.
std::optional<QList<ArtistDocument>> &festivalDocuments(FestivalProfile &profile, FestivalDocumentCategory category);
const std::optional<QList<ArtistDocument>> &festivalDocuments(
    const FestivalProfile &profile, FestivalDocumentCategory category);

enum class DocumentStoreError { artistNotFound };
QString documentStoreErrorMessage(DocumentStoreError error);

// The kind a file gets from its name: extension first, then words in the name.
ArtistDocumentKind documentKind(const QUrl &fileUrl);
ArtistDocumentKind documentKind(const QString &fileName);

// A fresh UUID text, "-", and the source name with ":" replaced by "-".
QString newStoredFilename(const QString &sourceFileName);

// A stored name comes from a file on disk: only one plain file name may ever
// be opened, removed or archived through it.
bool isPlainStoredFilename(const QString &storedFilename);

QString artistDocumentsFolderName(const QUuid &artistID);
QString festivalDocumentsFolderName(const QUuid &festivalID, FestivalDocumentCategory category);

// The path of a stored file inside `folder`, or none when the stored name is
// not a plain file name.
std::optional<QString> storedFilePath(const QString &folder, const QString &storedFilename);

// Why a file that is not a local regular file is refused: "ce n’est pas un
// fichier local." (a folder, a pipe, a socket, a device, a remote address).
QString notLocalFileMessage();

// Creates `folder` (with parents), removes a file in the way and copies
// `sourcePath` to `folder/storedFilename`, readable and writable by its owner
// only. The source must be a regular file once links are followed; it is
// checked on the opened file, so a pipe never blocks the copy. Returns why
// not, or an empty text on success.
QString copyIntoDocumentsFolder(const QString &sourcePath, const QString &folder, const QString &storedFilename);
// The same for a dropped or chosen address: only a local file is copied.
QString copyIntoDocumentsFolder(const QUrl &source, const QString &folder, const QString &storedFilename);

// Copies each record's stored file from `fromFolder` into `toFolder` under a
// fresh stored name and points the record at it, so two records never share
// one file. A record whose file is gone or cannot be copied keeps its name and
// so reads as missing in `toFolder`.
void copyStoredDocuments(QList<ArtistDocument> &documents, const QString &fromFolder, const QString &toFolder);

// The outcome of adding a document: the record, or why not.
struct DocumentAddResult
{
    std::optional<ArtistDocument> document;
    std::optional<DocumentStoreError> error;
    QString fileError;

    bool ok() const { return document.has_value(); }
    QString message() const { return error ? documentStoreErrorMessage(*error) : fileError; }
};

} // namespace scenovo
