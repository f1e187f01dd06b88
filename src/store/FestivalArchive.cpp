/*
 * Packs one festival into a ZIP archive: its JSON text, the folder entries and the stored files
 * its records name. The export works in two passes. It first goes through the artists and the
 * festival's own document categories to plan the entries, opening each file once, so an unreadable
 * one stops the export before the ZIP is begun. It then writes the plan in order and hands the
 * temporary folder over to the caller only once the archive is closed. A failure gives one general
 * sentence with the system's reason beside it; a cancelled export gives neither.
 */
#include "store/FestivalArchive.h"

#include "model/FestivalProject.h"
#include "platform/SafeFile.h"
#include "platform/TextFolding.h"
#include "platform/UuidText.h"
#include "platform/ZipWriter.h"
#include "store/DocumentStorage.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QTemporaryDir>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace scenovo {

QString festivalExportErrorMessage(FestivalExportError error)
{
    switch (error) {
    case FestivalExportError::archiveFailed:
        break;
    }
    return QCoreApplication::translate("FestivalArchive", "Impossible de créer l’archive du festival.");
}

// Characters are replaced one for one and runs are not merged: "Scène / Nord" gives
// "Scene---Nord.kvxfestival", one dash for each space and one for the slash.
QString festivalArchiveFileName(const QString &festivalName)
{
    QString name = withoutDiacritics(festivalName);
    for (QChar &c : name) {
        if (c.isSpace() || c == u'/' || c == QChar(u'\0'))
            c = u'-';
    }
    bool onlyDots = true;
    for (QChar c : name) {
        if (c != u'.') {
            onlyDots = false;
            break;
        }
    }
    if (name.isEmpty() || onlyDots)
        name = QStringLiteral("Festival");
    return name + QStringLiteral(".kvxfestival");
}

// Either test is enough: the content is tried first, the extension afterwards. A head shorter than
// a signature simply does not match, so files of a few bytes need no special case.
bool isAlreadyCompressed(const QString &fileName, const QByteArray &firstBytes)
{
    // The xz signature is split into two literals because a hex escape takes every hex digit after
    // it, so the "7" would otherwise become part of the escape.
    static const QByteArray signatures[] = {
        QByteArrayLiteral("%PDF-"),
        QByteArrayLiteral("\xFF\xD8\xFF"), // JPEG
        QByteArrayLiteral("\x89PNG\r\n\x1A\n"),
        QByteArrayLiteral("PK\x03\x04"), // ZIP: docx, xlsx, pptx, odt, ods, numbers...
        QByteArrayLiteral("PK\x05\x06"), // empty ZIP
        QByteArrayLiteral("GIF87a"), QByteArrayLiteral("GIF89a"),
        QByteArrayLiteral("\x1F\x8B"), // gzip
        QByteArrayLiteral("BZh"),
        QByteArrayLiteral("\xFD"
                          "7zXZ"),
        QByteArrayLiteral("7z\xBC\xAF\x27\x1C"), QByteArrayLiteral("Rar!\x1A\x07"),
        QByteArrayLiteral("\x1A\x45\xDF\xA3"), // Matroska, WebM
        QByteArrayLiteral("ID3"), // MP3
    };
    for (const QByteArray &signature : signatures) {
        if (firstBytes.startsWith(signature))
            return true;
    }
    // RIFF is a container shared with formats such as WAV, so the form type at bytes 8 to 11 has
    // to confirm WebP.
    if (firstBytes.startsWith("RIFF") && firstBytes.mid(8, 4) == "WEBP")
        return true;
    // ISO media (MP4, MOV, HEIC, M4A): a box type after the first size field.
    const QByteArray box = firstBytes.mid(4, 4);
    if (box == "ftyp" || box == "moov" || box == "mdat" || box == "wide")
        return true;

    static const QStringList extensions {QStringLiteral("pdf"), QStringLiteral("jpg"), QStringLiteral("jpeg"),
        QStringLiteral("png"), QStringLiteral("gif"), QStringLiteral("webp"), QStringLiteral("heic"),
        QStringLiteral("heif"), QStringLiteral("zip"), QStringLiteral("docx"), QStringLiteral("xlsx"),
        QStringLiteral("pptx"), QStringLiteral("odt"), QStringLiteral("ods"), QStringLiteral("odp"),
        QStringLiteral("odg"), QStringLiteral("numbers"), QStringLiteral("pages"), QStringLiteral("key"),
        QStringLiteral("mov"), QStringLiteral("mp4"), QStringLiteral("m4v"), QStringLiteral("m4a"),
        QStringLiteral("mp3"), QStringLiteral("mkv"), QStringLiteral("webm"), QStringLiteral("gz"),
        QStringLiteral("tgz"), QStringLiteral("bz2"), QStringLiteral("xz"), QStringLiteral("7z"),
        QStringLiteral("rar")};
    // Only the last extension counts, in any case: "plan.v2.PDF" is looked up as "pdf". A name
    // without a dot is left to the content tests above.
    const qsizetype dot = fileName.lastIndexOf(u'.');
    return dot >= 0 && extensions.contains(fileName.mid(dot + 1).toLower());
}

namespace {

// One planned file: its name inside the ZIP, where to read it and whether to deflate it.
struct ArchiveEntry
{
    QString entryName;
    QString sourcePath;
    ZipWriter::Method method;
};

// Gathers the stored files of one folder; false when a file exists but cannot
// be read, with the system's reason in `reason`.
bool collectDocuments(const QList<ArtistDocument> &documents, const QString &sourceFolder, const QString &entryFolder,
    QList<ArchiveEntry> &entries, QString &reason)
{
    for (const ArtistDocument &document : documents) {
        const auto path = storedFilePath(sourceFolder, document.storedFilename);
        // A stored name that is not plain is skipped just like a missing file. The existence test
        // follows links, so a dangling link counts as missing too.
        if (!path || !QFileInfo::exists(*path))
            continue;
        // No system call has failed at this point, so an error code is chosen to get a readable
        // reason: one for folders, another for pipes, sockets and the like.
        if (!QFileInfo(*path).isFile()) {
            reason = systemErrorText(QFileInfo(*path).isDir() ? EISDIR : EINVAL);
            return false;
        }
        // The path may have changed since the check above; without O_NONBLOCK, opening a pipe that
        // nobody writes to would hang the export.
        const int fd = ::open(QFile::encodeName(*path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) {
            reason = systemErrorText(errno);
            return false;
        }
        // The tests in isAlreadyCompressed() look no further than byte 12, so 16 bytes are enough.
        QByteArray head(16, '\0');
        const ssize_t n = ::read(fd, head.data(), static_cast<size_t>(head.size()));
        // Saved before close(), which may overwrite errno.
        const int readError = errno;
        ::close(fd);
        if (n < 0) {
            reason = systemErrorText(readError);
            return false;
        }
        // Drops the zero padding of a shorter file. An empty file leaves an empty head, and its
        // name alone decides the method.
        head.truncate(n);
        entries.append({entryFolder + QLatin1Char('/') + document.storedFilename, *path,
            isAlreadyCompressed(document.storedFilename, head) ? ZipWriter::Method::store
                                                               : ZipWriter::Method::deflate});
    }
    return true;
}

} // namespace

FestivalArchiveResult exportFestivalArchive(
    const FestivalProject &project, const QString &documentsDirectory, const FestivalArchiveProgress &progress)
{
    // Always the sentence; the system's reason beside it when there is one.
    const QString failed = festivalExportErrorMessage(FestivalExportError::archiveFailed);
    // The constructor reports failure only through isValid(), so errno is cleared first to keep an
    // older error from being shown as the reason.
    errno = 0;
    QTemporaryDir workDir(QDir(QDir::tempPath()).filePath(QStringLiteral("scenovo-export-XXXXXX")));
    if (!workDir.isValid())
        return {{}, failed, errno != 0 ? systemErrorText(errno) : QString()};
    // QTemporaryDir creates the folder owner-only (0700); the archive lives in it.
    const QString archivePath = workDir.filePath(festivalArchiveFileName(project.profile.name));

    // A folder is listed as soon as it has a record, so it appears in the archive even when its
    // files turn out to be missing.
    QStringList folders;
    QList<ArchiveEntry> entries;
    QString reason;
    const QString documentsEntry = QStringLiteral("Documents");
    for (const Artist &artist : project.artists) {
        if (!artist.documents || artist.documents->isEmpty())
            continue;
        const QString entryFolder = documentsEntry + QLatin1Char('/') + uuidText(artist.id);
        folders << entryFolder;
        if (!collectDocuments(*artist.documents,
                QDir(documentsDirectory).filePath(artistDocumentsFolderName(artist.id)), entryFolder, entries, reason))
            return {{}, failed, reason};
    }
    for (FestivalDocumentCategory category : allFestivalDocumentCategories()) {
        const auto &documents = festivalDocuments(project.profile, category);
        if (!documents || documents->isEmpty())
            continue;
        const QString entryFolder = documentsEntry + QLatin1Char('/') + festivalDocumentFolderWord(category);
        folders << entryFolder;
        const QString source = QDir(documentsDirectory).filePath(festivalDocumentsFolderName(project.id, category));
        if (!collectDocuments(*documents, source, entryFolder, entries, reason))
            return {{}, failed, reason};
    }

    ZipWriter writer(archivePath);
    if (!writer.isOpen())
        return {{}, failed, writer.systemReason()};
    if (progress)
        writer.setProgress(progress);
    // Once a step fails, ok stays false and the later writes are skipped.
    bool ok = writer.addFile(
        QStringLiteral("festival.json"), QJsonDocument(toJson(project)).toJson(QJsonDocument::Indented));
    if (ok && !folders.isEmpty())
        ok = writer.addDirectory(documentsEntry);
    for (const QString &folder : std::as_const(folders)) {
        if (ok)
            ok = writer.addDirectory(folder);
    }
    for (const ArchiveEntry &entry : std::as_const(entries)) {
        if (ok)
            ok = writer.addFileFromDisk(entry.entryName, entry.sourcePath, entry.method);
    }
    // close() is reached only when the writes succeeded, and its own failure counts as a failed
    // export.
    if (!ok || !writer.close()) {
        if (writer.wasCancelled())
            return {{}, {}, {}, true};
        return {{}, failed, writer.systemReason()};
    }
    // Until here any return lets workDir delete the folder with the partial archive. Turning this
    // off earlier would leave files behind after a failure.
    workDir.setAutoRemove(false);
    return {archivePath, {}, {}};
}

} // namespace scenovo
