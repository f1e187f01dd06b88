#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <QtGlobal>

#include <memory>

namespace scenovo::test {

void setTestHome(const QString &path);
// The private home the test process runs in.
QString testHome();

// A fresh, empty store folder for one test; removed with the object.
class TempStoreFolder
{
public:
    TempStoreFolder();
    QString path() const { return m_dir.path(); }
    QString filePath(const QString &name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
};

// Points the user's temporary folder (TMPDIR) at `path` while it lives, so a
// test sees everything left there.
class TemporaryFolderOverride
{
public:
    explicit TemporaryFolderOverride(const QString &path);
    ~TemporaryFolderOverride();
    TemporaryFolderOverride(const TemporaryFolderOverride &) = delete;
    TemporaryFolderOverride &operator=(const TemporaryFolderOverride &) = delete;

private:
    QByteArray m_previous;
};

// A port nothing listens on, below the system's ephemeral range: the client
// sockets of the tests running beside this one take ephemeral ports, and one
// of them could take a port picked there before the server under test binds
// it. Each process starts from its own place in the range.
quint16 freePort();

// Clears every user-defaults key, so each test starts from the defaults.
void clearSettings();

} // namespace scenovo::test
