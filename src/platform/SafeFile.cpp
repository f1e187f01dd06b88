#include "platform/SafeFile.h"

#include "platform/Diagnostics.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace scenovo {

bool writeFileAtomically(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        logDiagnostic(QStringLiteral("Cannot write %1: %2").arg(path, file.errorString()));
        return false;
    }
    if (file.write(bytes) != bytes.size() || !file.commit()) {
        logDiagnostic(QStringLiteral("Cannot write %1: %2").arg(path, file.errorString()));
        file.cancelWriting();
        return false;
    }
    return true;
}

QString setAsideUnreadableFile(const QString &path, const QByteArray &bytes)
{
    const QFileInfo info(path);
    const QString stem = info.completeBaseName();
    const QString suffix = info.suffix();
    const QString stamp = QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    const QDir dir = info.absoluteDir();
    for (int n = 0; n < 1000; ++n) {
        QString name = stem + QStringLiteral(".unreadable-") + stamp;
        if (n > 0)
            name += QLatin1Char('-') + QString::number(n);
        if (!suffix.isEmpty())
            name += QLatin1Char('.') + suffix;
        const QString target = dir.filePath(name);
        QFile out(target);
        // NewOnly refuses an existing name atomically, so an earlier copy is never replaced.
        if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            continue;
        if (out.write(bytes) != bytes.size() || !out.flush()) {
            out.close();
            out.remove();
            break;
        }
        out.close();
        logDiagnostic(QStringLiteral("%1 could not be read; its content was kept as %2").arg(path, target));
        return target;
    }
    logDiagnostic(QStringLiteral("%1 could not be read and could not be kept aside").arg(path));
    return {};
}

} // namespace scenovo
