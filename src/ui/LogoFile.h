#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace scenovo {

struct LogoFile
{
    // The file's bytes exactly as read, when they make an image.
    std::optional<QByteArray> bytes;
    // Otherwise why not, as the alert words it.
    QString errorMessage;
};

// Reads a chosen logo file whole. A file that cannot be read, or whose bytes
// decode to no image, gives the sentence the user is shown instead.
LogoFile readLogoFile(const QString &path);

QString corruptFileMessage();

} // namespace scenovo
