#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

#include <variant>

namespace scenovo {

enum class LogoImportError { invalidImage, conversionFailed };
QString logoImportErrorMessage(LogoImportError error);

// The PNG bytes a profile stores for a logo: never enlarged, the longest side
// at most 1800 pixels, each side at least 1, on a transparent canvas.
std::variant<QByteArray, LogoImportError> prepareLogoData(const QImage &image);

// The logo bytes of an image file's contents, decoded with its orientation
// applied; a declared size above the reader's allocation limit is refused.
std::variant<QByteArray, LogoImportError> prepareLogoDataFromFileBytes(const QByteArray &bytes);

} // namespace scenovo
