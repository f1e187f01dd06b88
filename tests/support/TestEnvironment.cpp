/*
 * Keeps tests apart from the user's own files and from each other, through a shared home path, a
 * temporary TMPDIR, cleared settings and unused ports. setTestHome() must come before a
 * TempStoreFolder is made, since the path is read at that moment; with no home set, the system's
 * temporary folder is used.
 */
#include "support/TestEnvironment.h"

#include <QTcpServer>

#include <QCoreApplication>

#include <QDir>
#include <QFile>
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

TemporaryFolderOverride::TemporaryFolderOverride(const QString &path)
    : m_previous(qgetenv("TMPDIR"))
{
    qputenv("TMPDIR", QFile::encodeName(path));
}

TemporaryFolderOverride::~TemporaryFolderOverride()
{
    // A null value means TMPDIR was not set before, which is different from set but empty.
    if (m_previous.isNull())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", m_previous);
}

void clearSettings()
{
    QSettings settings(
        QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Scenovo"), QStringLiteral("Scenovo"));
    settings.clear();
    // Writes the cleared state to disk now, so code that reads the file itself sees it too.
    settings.sync();
}

quint16 freePort()
{
    // The start depends on the process id, so test programs running side by side begin at
    // different ports: id 4001 gives 3, hence port 20003. The counter lives on between calls, so
    // the next call moves on to another port.
    static int next = int(QCoreApplication::applicationPid() % 4000) * 3;
    for (int attempt = 0; attempt < 12000; ++attempt) {
        const quint16 port = quint16(20000 + next++ % 12000);
        QTcpServer probe;
        // The probe stops listening when it goes out of scope, which leaves the port for the
        // caller to bind.
        if (probe.listen(QHostAddress::Any, port))
            return port;
    }
    return 0;
}

} // namespace scenovo::test
