#include "platform/SafeFile.h"
#include "platform/StoreFolder.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace scenovo;

namespace {
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
} // namespace

TEST(StoreFolder, LivesInTheDataFolderOfThePrivateHome)
{
    const QString folder = defaultStoreFolder();
    EXPECT_TRUE(folder.endsWith(QStringLiteral("/Scenovo")));
    EXPECT_TRUE(folder.startsWith(test::testHome())) << folder.toStdString();
    EXPECT_TRUE(QDir(folder).exists());
}

TEST(SafeFile, AtomicWriteReplacesContent)
{
    test::TempStoreFolder dir;
    const QString path = dir.filePath(QStringLiteral("x.json"));
    ASSERT_TRUE(writeFileAtomically(path, "one"));
    ASSERT_TRUE(writeFileAtomically(path, "two"));
    EXPECT_EQ(readAll(path), QByteArray("two"));
    EXPECT_FALSE(writeFileAtomically(dir.filePath(QStringLiteral("missing/x.json")), "three"));
}

TEST(SafeFile, SetAsideNeverOverwritesAnEarlierCopy)
{
    test::TempStoreFolder dir;
    const QString path = dir.filePath(QStringLiteral("festival-projects.json"));
    const QString first = setAsideUnreadableFile(path, "garbage 1");
    const QString second = setAsideUnreadableFile(path, "garbage 2");
    ASSERT_FALSE(first.isEmpty());
    ASSERT_FALSE(second.isEmpty());
    EXPECT_NE(first, second);
    EXPECT_TRUE(QFileInfo(first).fileName().startsWith(QStringLiteral("festival-projects.unreadable-")));
    EXPECT_TRUE(first.endsWith(QStringLiteral(".json")));
    EXPECT_EQ(readAll(first), QByteArray("garbage 1"));
    EXPECT_EQ(readAll(second), QByteArray("garbage 2"));
}
