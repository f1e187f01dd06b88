#include "support/TestEnvironment.h"

#include <QDir>
#include <QSettings>

namespace scenovo::test {

namespace {
QString &homePath()
{
    static QString path;
    return path;
}
} // namespace

void setTestHome(const QString &path)
{
    homePath() = path;
}

QString testHome()
{
    return homePath();
}

TempStoreFolder::TempStoreFolder()
    : m_dir(QDir(homePath().isEmpty() ? QDir::tempPath() : homePath()).filePath(QStringLiteral("store-XXXXXX")))
{ }

void clearSettings()
{
    QSettings settings(
        QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Scenovo"), QStringLiteral("Scenovo"));
    settings.clear();
    settings.sync();
}

} // namespace scenovo::test
