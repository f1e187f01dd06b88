#pragma once

#include <QByteArray>
#include <QString>

namespace scenovo {

// Writes through QSaveFile so a crash or a full disk never leaves half a file.
// A failure prints one "[KVX]" line and returns false.
bool writeFileAtomically(const QString &path, const QByteArray &bytes);

// Keeps the bytes of a file that could not be decoded under
// "<stem>.unreadable-<UTC yyyyMMdd-HHmmss>[-n].<suffix>" beside it, never
// overwriting an earlier one, and says so on the console. Returns the new
// path, or an empty text when nothing could be kept.
QString setAsideUnreadableFile(const QString &path, const QByteArray &bytes);

} // namespace scenovo
