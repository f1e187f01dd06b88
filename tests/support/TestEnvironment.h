#pragma once

#include <QString>
#include <QTemporaryDir>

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

// Clears every user-defaults key, so each test starts from the defaults.
void clearSettings();

} // namespace scenovo::test
