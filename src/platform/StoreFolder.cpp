/*
 * Picks the data location, or the temporary path when that is unusable, and returns the
 * application's folder inside it.
 */
#include "platform/StoreFolder.h"

#include <QDir>
#include <QStandardPaths>

namespace scenovo {

QString defaultStoreFolder()
{
    QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    // mkpath also returns true for a folder that already exists, so only a missing or uncreatable
    // base is replaced.
    if (base.isEmpty() || !QDir().mkpath(base))
        base = QDir::tempPath();
    const QString folder = QDir(base).filePath(QStringLiteral("Scenovo"));
    QDir().mkpath(folder);
    return folder;
}

} // namespace scenovo
