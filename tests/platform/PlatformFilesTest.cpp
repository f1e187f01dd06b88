#include "platform/SafeFile.h"
#include "platform/StoreFolder.h"
#include "platform/ZipWriter.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <zip.h>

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

TEST(ZipWriter, WritesFoldersFilesAndUtf8Names)
{
    test::TempStoreFolder dir;
    const QString source = dir.filePath(QStringLiteral("source.bin"));
    {
        QFile f(source);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(100000, 'x'));
    }
    const QString archive = dir.filePath(QStringLiteral("out.zip"));
    ZipWriter writer(archive);
    ASSERT_TRUE(writer.isOpen());
    ASSERT_TRUE(writer.addFile(QStringLiteral("festival.json"), QByteArray("{}")));
    ASSERT_TRUE(writer.addDirectory(QStringLiteral("Documents")));
    ASSERT_TRUE(writer.addDirectory(QStringLiteral("Documents/\u00C9t\u00E9")));
    ASSERT_TRUE(writer.addFileFromDisk(QStringLiteral("Documents/\u00C9t\u00E9/source.bin"), source));
    ASSERT_TRUE(writer.close()) << writer.errorString().toStdString();

    int error = 0;
    zip_t *za = zip_open(QFile::encodeName(archive).constData(), ZIP_RDONLY, &error);
    ASSERT_NE(za, nullptr);
    QStringList names;
    for (zip_int64_t i = 0; i < zip_get_num_entries(za, 0); ++i)
        names << QString::fromUtf8(zip_get_name(za, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_GUESS));
    EXPECT_EQ(names,
        (QStringList {QStringLiteral("festival.json"), QStringLiteral("Documents/"),
            QStringLiteral("Documents/\u00C9t\u00E9/"), QStringLiteral("Documents/\u00C9t\u00E9/source.bin")}));
    zip_stat_t st;
    ASSERT_EQ(zip_stat_index(za, 3, 0, &st), 0);
    EXPECT_EQ(st.size, 100000u);
    zip_close(za);
}

TEST(ZipWriter, UnreadableSourceFailsTheWholeArchive)
{
    test::TempStoreFolder dir;
    const QString archive = dir.filePath(QStringLiteral("out.zip"));
    ZipWriter writer(archive);
    ASSERT_TRUE(writer.addFile(QStringLiteral("festival.json"), QByteArray("{}")));
    const bool added = writer.addFileFromDisk(QStringLiteral("gone.bin"), dir.filePath(QStringLiteral("gone.bin")));
    EXPECT_FALSE(added && writer.close());
    EXPECT_FALSE(QFile::exists(archive));
}
