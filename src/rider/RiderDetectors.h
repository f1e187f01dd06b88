#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

namespace scenovo {

// "<width>×<height>" from the first raster written in the text, when its
// width is 320 to 20000 and its height 200 to 20000.
std::optional<QString> matchResolution(QStringView text);
// The rate before "fps", "hz" or "p", with a decimal point, then " Hz".
std::optional<QString> matchFrameRate(QStringView text);
// The display name of the first signal type of the priority table named anywhere in the text.
std::optional<QString> matchSignalType(QStringView text);

// Each detector looks in the folded lines that hold one of its keywords, then
// in the windows around its keywords in the folded text, then falls back on a
// last resort of its own.
std::optional<QString> detectResolution(
    const QString &normalizedText, const QString &foldedText, const QStringList &foldedLines);
std::optional<QString> detectFrameRate(const QString &foldedText, const QStringList &foldedLines);
std::optional<QString> detectPrimaryInput(const QString &foldedText, const QStringList &foldedLines);
std::optional<QString> detectBackupInput(const QString &foldedText, const QStringList &foldedLines);

// The first media-server product of the table named anywhere in the folded
// text, even in a refusal.
std::optional<QString> detectMediaServer(const QString &foldedText);

} // namespace scenovo
