/*
 * Reads an image file into memory and turns each kind of failure into a French sentence for the
 * user, passed through Qt's translation.
 */
#include "ui/LogoFile.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QImage>

namespace scenovo {

namespace {

QString text(const char *source)
{
    return QCoreApplication::translate("scenovo::LogoFile", source);
}

// The tests run from the most specific cause to the general one; a folder exists but is not a
// file, so it gets the last sentence.
QString readErrorMessage(const QFileInfo &info)
{
    const QString name = info.fileName();
    if (!info.exists())
        return text("Le fichier « %1 » n’existe pas.").arg(name);
    if (info.isFile() && !info.isReadable())
        return text("Vous n’avez pas l’autorisation d’ouvrir le fichier « %1 ».").arg(name);
    return text("Le fichier « %1 » n’a pas pu être ouvert.").arg(name);
}

} // namespace

QString corruptFileMessage()
{
    return text("Le fichier n’a pas pu être ouvert, car il n’est pas au bon format.");
}

LogoFile readLogoFile(const QString &path)
{
    const QFileInfo info(path);
    // Only a regular file: reading a pipe or a device could wait forever.
    if (!info.isFile())
        return {std::nullopt, readErrorMessage(info)};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {std::nullopt, readErrorMessage(info)};
    QByteArray bytes = file.readAll();
    // readAll returns whatever it got before an error, so only error() tells a partial read from a
    // whole one.
    if (file.error() != QFileDevice::NoError)
        return {std::nullopt, readErrorMessage(info)};
    // Decoded only as a test: the image is dropped and the original bytes are returned.
    if (QImage::fromData(bytes).isNull())
        return {std::nullopt, corruptFileMessage()};
    return {std::move(bytes), QString()};
}

} // namespace scenovo
