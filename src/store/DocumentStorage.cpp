#include "store/DocumentStorage.h"

#include "model/FestivalProfile.h"
#include "platform/UuidText.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace scenovo {

QList<FestivalDocumentCategory> allFestivalDocumentCategories()
{
    return {FestivalDocumentCategory::technical, FestivalDocumentCategory::visuals3D,
        FestivalDocumentCategory::pixelMapping};
}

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

    const QString name = fileName.toLower();
    // The path extension is what follows the last dot of the last component.
    const qsizetype dot = name.lastIndexOf(u'.');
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

QString newStoredFilename(const QString &sourceFileName)
{
    QString safeName = sourceFileName;
    safeName.replace(u':', u'-');
    return uuidText(QUuid::createUuid()) + QLatin1Char('-') + safeName;
}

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

QString copyIntoDocumentsFolder(const QString &sourcePath, const QString &folder, const QString &storedFilename)
{
    if (!QDir().mkpath(folder))
        return QCoreApplication::translate("DocumentStore", "Impossible de créer le dossier %1.").arg(folder);
    const auto destination = storedFilePath(folder, storedFilename);
    if (!destination)
        return QCoreApplication::translate("DocumentStore", "Nom de fichier invalide : %1").arg(storedFilename);
    if (QFileInfo::exists(*destination) && !QFile::remove(*destination))
        return QCoreApplication::translate("DocumentStore", "Impossible de remplacer %1.").arg(*destination);
    QFile source(sourcePath);
    if (!source.copy(*destination))
        return source.errorString();
    // A stored copy is a document, never a program: QFile::copy keeps the
    // source's execute bits.
    const QFile::Permissions executable = QFile::ExeOwner | QFile::ExeUser | QFile::ExeGroup | QFile::ExeOther;
    QFile::setPermissions(*destination, QFile::permissions(*destination) & ~executable);
    return {};
}

void copyStoredDocuments(QList<ArtistDocument> &documents, const QString &fromFolder, const QString &toFolder)
{
    for (ArtistDocument &document : documents) {
        const auto source = storedFilePath(fromFolder, document.storedFilename);
        if (!source || !QFileInfo(*source).isFile())
            continue;
        const QString storedName = newStoredFilename(document.originalName.section(u'/', -1));
        if (copyIntoDocumentsFolder(*source, toFolder, storedName).isEmpty())
            document.storedFilename = storedName;
    }
}

} // namespace scenovo
