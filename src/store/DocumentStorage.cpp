/*
 * Decides where attached documents are kept, what their stored copies are called and what kind
 * each one is, and makes the copies. Folder names come from identifiers, and stored names are a
 * fresh UUID plus the source name. Paths to stored files go through storedFilePath, which refuses
 * names that are not a single path component. Copy functions report by text: an empty string means
 * success, anything else is a message for the user.
 */
#include "store/DocumentStorage.h"

#include "model/FestivalProfile.h"
#include "platform/UuidText.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace scenovo {

QList<FestivalDocumentCategory> allFestivalDocumentCategories()
{
    return {FestivalDocumentCategory::technical, FestivalDocumentCategory::visuals3D,
        FestivalDocumentCategory::pixelMapping};
}

// The word ends the folder name built by festivalDocumentsFolderName, so changing one would point
// that category at a different folder.
QString festivalDocumentFolderWord(FestivalDocumentCategory category)
{
    switch (category) {
    case FestivalDocumentCategory::technical:
        return QStringLiteral("technical");
    case FestivalDocumentCategory::visuals3D:
        return QStringLiteral("visuals3D");
    case FestivalDocumentCategory::pixelMapping:
        return QStringLiteral("pixelMapping");
    }
    return {};
}

// Returns a reference into the profile, so assigning through it changes the profile, and it must
// not outlive it.
std::optional<QList<ArtistDocument>> &festivalDocuments(FestivalProfile &profile, FestivalDocumentCategory category)
{
    switch (category) {
    case FestivalDocumentCategory::visuals3D:
        return profile.visuals3D;
    case FestivalDocumentCategory::pixelMapping:
        return profile.pixelMappingDocuments;
    case FestivalDocumentCategory::technical:
        break;
    }
    return profile.technicalDocuments;
}

const std::optional<QList<ArtistDocument>> &festivalDocuments(
    const FestivalProfile &profile, FestivalDocumentCategory category)
{
    // The cast only reuses the switch above. It holds as long as that overload selects a member
    // without writing to the profile.
    return festivalDocuments(const_cast<FestivalProfile &>(profile), category);
}

QString documentStoreErrorMessage(DocumentStoreError error)
{
    switch (error) {
    case DocumentStoreError::artistNotFound:
        break;
    }
    return QCoreApplication::translate("DocumentStore", "Artiste introuvable.");
}

ArtistDocumentKind documentKind(const QString &fileName)
{
    static const QStringList images = {QStringLiteral("png"), QStringLiteral("jpg"), QStringLiteral("jpeg"),
        QStringLiteral("heic"), QStringLiteral("heif"), QStringLiteral("tiff"), QStringLiteral("tif"),
        QStringLiteral("gif"), QStringLiteral("bmp"), QStringLiteral("webp")};
    static const QStringList videos
        = {QStringLiteral("mov"), QStringLiteral("mp4"), QStringLiteral("m4v"), QStringLiteral("avi")};
    static const QStringList sheets
        = {QStringLiteral("xlsx"), QStringLiteral("xls"), QStringLiteral("csv"), QStringLiteral("numbers")};

    // Extensions are tested before words, and words in order: "Rider.PNG" is an image, "rider.pdf"
    // a rider, and "stage-patch.pdf" a patch.
    const QString name = fileName.toLower();
    // The path extension is what follows the last dot of the last component.
    const qsizetype dot = name.lastIndexOf(u'.');
    // Requiring a dot beyond position 0 leaves both "rider" and ".png" without an extension.
    const QString extension = dot > 0 ? name.mid(dot + 1) : QString();
    if (images.contains(extension))
        return ArtistDocumentKind::image;
    if (videos.contains(extension))
        return ArtistDocumentKind::video;
    if (sheets.contains(extension))
        return ArtistDocumentKind::spreadsheet;
    if (name.contains(QLatin1String("rider")))
        return ArtistDocumentKind::rider;
    if (name.contains(QLatin1String("patch")))
        return ArtistDocumentKind::patch;
    if (name.contains(QLatin1String("stage")) || name.contains(QLatin1String("plot"))
        || name.contains(QLatin1String("implantation")))
        return ArtistDocumentKind::stagePlot;
    return ArtistDocumentKind::other;
}

ArtistDocumentKind documentKind(const QUrl &fileUrl)
{
    return documentKind(fileUrl.fileName());
}

// "plan:v2.pdf" becomes a UUID followed by "-plan-v2.pdf". Slashes are kept, and
// isPlainStoredFilename would refuse them, so pass only the last path component.
QString newStoredFilename(const QString &sourceFileName)
{
    QString safeName = sourceFileName;
    safeName.replace(u':', u'-');
    return uuidText(QUuid::createUuid()) + QLatin1Char('-') + safeName;
}

// Keeps a stored name from leading out of its folder. A null character would cut the name short in
// the native calls.
bool isPlainStoredFilename(const QString &storedFilename)
{
    return !storedFilename.isEmpty() && storedFilename != QLatin1String(".") && storedFilename != QLatin1String("..")
        && !storedFilename.contains(u'/') && !storedFilename.contains(QChar(u'\0'));
}

QString artistDocumentsFolderName(const QUuid &artistID)
{
    return uuidText(artistID);
}

QString festivalDocumentsFolderName(const QUuid &festivalID, FestivalDocumentCategory category)
{
    return QStringLiteral("festival-") + uuidText(festivalID) + QLatin1Char('-') + festivalDocumentFolderWord(category);
}

std::optional<QString> storedFilePath(const QString &folder, const QString &storedFilename)
{
    if (!isPlainStoredFilename(storedFilename))
        return std::nullopt;
    return QDir(folder).filePath(storedFilename);
}

QString notLocalFileMessage()
{
    return QCoreApplication::translate("DocumentStore", "ce n’est pas un fichier local.");
}

namespace {

// Closes a descriptor when it goes out of scope.
class Descriptor
{
public:
    // Takes ownership of the descriptor. A negative value from a failed open is accepted and never
    // closed.
    explicit Descriptor(int fd)
        : m_fd(fd)
    { }
    ~Descriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    // Two owners would close the same number twice, and by then it could belong to another file.
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
    int get() const { return m_fd; }

private:
    int m_fd;
};

// write may take fewer bytes than asked: if 600 of 1000 are written, the loop goes on with the
// remaining 400.
bool writeAll(int fd, const char *data, ssize_t size)
{
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size_t(size));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += written;
        size -= written;
    }
    return true;
}

// The kernel's copy where it can (no bytes through user space), else plain
// reads and writes.
bool copyContents(int in, int out)
{
    bool kernelCopy = true;
    while (kernelCopy) {
        // With null offsets the call advances both file positions, so the fallback below continues
        // where the kernel stopped. Zero means end of file.
        const ssize_t copied = ::copy_file_range(in, nullptr, out, nullptr, size_t(1) << 30, 0);
        if (copied == 0)
            return true;
        if (copied > 0)
            continue;
        if (errno == EINTR)
            continue;
        // These errors are taken to mean that the kernel copy is not available for this pair of
        // files. Others, such as a full disk, fail the copy.
        if (errno != EXDEV && errno != ENOSYS && errno != EINVAL && errno != EOPNOTSUPP && errno != EPERM)
            return false;
        kernelCopy = false;
    }
    QByteArray buffer(1 << 20, Qt::Uninitialized);
    for (;;) {
        const ssize_t read = ::read(in, buffer.data(), size_t(buffer.size()));
        if (read == 0)
            return true;
        if (read < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (!writeAll(out, buffer.constData(), read))
            return false;
    }
}

} // namespace

QString copyIntoDocumentsFolder(const QString &sourcePath, const QString &folder, const QString &storedFilename)
{
    const QString readError = QCoreApplication::translate("DocumentStore", "impossible de lire le fichier.");
    if (sourcePath.isEmpty())
        return notLocalFileMessage();
    // Opened without waiting, so a pipe with no writer cannot block us; the
    // type is checked on what was opened, not on a name that may change.
    const QByteArray nativeSource = QFile::encodeName(sourcePath);
    const Descriptor in(::open(nativeSource.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    // Opening a socket by its path fails with ENXIO, hence the different message.
    if (in.get() < 0)
        return errno == ENXIO ? notLocalFileMessage() : readError;
    struct stat status;
    if (::fstat(in.get(), &status) != 0)
        return readError;
    if (!S_ISREG(status.st_mode))
        return notLocalFileMessage();
    // Non-blocking mode was wanted for the open alone; the reads use the ordinary mode.
    const int flags = ::fcntl(in.get(), F_GETFL);
    if (flags < 0 || ::fcntl(in.get(), F_SETFL, flags & ~O_NONBLOCK) != 0)
        return readError;

    if (!QDir().mkpath(folder))
        return QCoreApplication::translate("DocumentStore", "Impossible de créer le dossier %1.").arg(folder);
    const auto destination = storedFilePath(folder, storedFilename);
    if (!destination)
        return QCoreApplication::translate("DocumentStore", "Nom de fichier invalide : %1").arg(storedFilename);
    // exists() follows links and is false for a dangling one, so links are tested separately.
    // Removing a link leaves its target alone, and the name must be free for O_EXCL below.
    if (QFileInfo(*destination).exists() || QFileInfo(*destination).isSymLink()) {
        if (!QFile::remove(*destination))
            return QCoreApplication::translate("DocumentStore", "Impossible de remplacer %1.").arg(*destination);
    }
    // A stored copy is a document, never a program: owner read and write only,
    // whatever modes the source had.
    const QByteArray nativeDestination = QFile::encodeName(*destination);
    // O_EXCL makes the open fail if something has taken the name since the removal, and it does
    // not follow a link.
    const Descriptor out(::open(nativeDestination.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
    const QString writeError
        = QCoreApplication::translate("DocumentStore", "impossible d’écrire la copie dans %1.").arg(folder);
    if (out.get() < 0)
        return writeError;
    // The umask can strip bits from the mode given to open, so it is set again here. On failure
    // the partial copy is deleted.
    if (::fchmod(out.get(), 0600) != 0 || !copyContents(in.get(), out.get())) {
        ::unlink(nativeDestination.constData());
        return writeError;
    }
    return {};
}

QString copyIntoDocumentsFolder(const QUrl &source, const QString &folder, const QString &storedFilename)
{
    if (!source.isLocalFile())
        return notLocalFileMessage();
    return copyIntoDocumentsFolder(source.toLocalFile(), folder, storedFilename);
}

// Each entry is renamed only after its copy has succeeded; one whose source is missing or whose
// copy fails keeps its old stored name.
void copyStoredDocuments(QList<ArtistDocument> &documents, const QString &fromFolder, const QString &toFolder)
{
    for (ArtistDocument &document : documents) {
        const auto source = storedFilePath(fromFolder, document.storedFilename);
        if (!source || !QFileInfo(*source).isFile())
            continue;
        // Takes the text after the last slash, so "a/b.pdf" gives "b.pdf".
        const QString storedName = newStoredFilename(document.originalName.section(u'/', -1));
        if (copyIntoDocumentsFolder(*source, toFolder, storedName).isEmpty())
            document.storedFilename = storedName;
    }
}

} // namespace scenovo
