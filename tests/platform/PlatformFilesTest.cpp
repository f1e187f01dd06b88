/*
 * Tests the file layer against a real temporary folder: atomic writes, guarded reads, copies of
 * undecodable data kept aside, and zip archives. Failures are provoked through the system itself,
 * with permissions, a file size limit, links and named pipes, so the expected reasons are genuine
 * errno texts. Most tests then look at what remains on disk, because the shared rule is that a
 * failure leaves the previous content in place and no partial file. DataFile builds on the other
 * pieces: it reads, keeps the old bytes aside, and replaces the file only once that copy exists.
 */
#include "platform/SafeFile.h"
#include "platform/StoreFolder.h"
#include "platform/ZipWriter.h"
#include "support/DataFileFaults.h"
#include "support/TestEnvironment.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <zip.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <optional>
#include <sys/resource.h>
#include <sys/stat.h>

using namespace scenovo;

namespace {
// A file that cannot be opened gives an empty array, the same as an empty file, so callers compare
// with content that is not empty.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
} // namespace

// The prefix check makes sure that tests work below their own home folder and do not touch the
// user's real store. The folder must also exist once its path has been asked for.
TEST(StoreFolder, LivesInTheDataFolderOfThePrivateHome)
{
    const QString folder = defaultStoreFolder();
    EXPECT_TRUE(folder.endsWith(QStringLiteral("/Scenovo")));
    EXPECT_TRUE(folder.startsWith(test::testHome())) << folder.toStdString();
    EXPECT_TRUE(QDir(folder).exists());
}

TEST(SafeFile, AtomicWriteReplacesContentLeavesNoTemporaryAndKeepsPermissions)
{
    test::TempStoreFolder dir;
    const QString path = dir.filePath(QStringLiteral("x.json"));
    ASSERT_TRUE(writeFileAtomically(path, "one"));
    // Adds group read, giving 0640, to make the mode recognisable. An atomic write puts a new file
    // in the old one's place, so the mode survives only if it is carried over.
    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup));
    ASSERT_TRUE(writeFileAtomically(path, "two"));
    EXPECT_EQ(readAll(path), QByteArray("two"));
    struct stat st;
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    // Hidden and system entries are included, so a leftover temporary file of any kind would
    // appear beside x.json.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System | QDir::Hidden),
        QStringList {QStringLiteral("x.json")});
}

// Renaming a new file onto the link's own path would replace the link and leave the target with
// its old content. The write has to resolve the link first, which is why both the link and the
// target are checked.
TEST(SafeFile, AtomicWriteThroughALinkReplacesItsTarget)
{
    test::TempStoreFolder dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("elsewhere")));
    const QString target = dir.filePath(QStringLiteral("elsewhere/data.json"));
    ASSERT_TRUE(writeFileAtomically(target, "old"));
    const QString link = dir.filePath(QStringLiteral("data.json"));
    ASSERT_TRUE(QFile::link(target, link));
    ASSERT_TRUE(writeFileAtomically(link, "new"));
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(readAll(target), QByteArray("new"));
}

// Limits the size of any file this process writes, so a write fails as on a
// full disk, whoever runs the test.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &m_saved);
        // SIGXFSZ ends the process by default when a write passes the limit. Once it is ignored,
        // the write fails with EFBIG instead, and the code under test can report it.
        m_savedHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_saved;
        // Lowers just the soft limit. The hard limit stays as it was, because an ordinary process
        // could not raise that one again afterwards.
        limit.rlim_cur = bytes;
        m_active = ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    // Lifts the limit before restoring the handler, so the signal is still ignored for as long as
    // the small limit applies.
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_savedHandler);
    }
    // False when the system refused the limit. Tests check it first, since the writes they expect
    // to fail would otherwise succeed.
    bool active() const { return m_active; }

private:
    rlimit m_saved {};
    void (*m_savedHandler)(int) = nullptr;
    bool m_active = false;
};

TEST(SafeFile, AFailedWriteNamesItsStepAndTheSystemReasonAndKeepsThePreviousFile)
{
    // Tries to create a file in a folder that has no write permission. Success means that the
    // user, such as root, is not bound by permissions, so the case cannot be tested; the probe
    // file is removed again.
    const auto userIgnoresPermissions = [](const QString &folder) {
        QFile probe(folder + QStringLiteral("/probe"));
        return probe.open(QIODevice::WriteOnly) && probe.remove();
    };
    struct Case
    {
        const char *name;
        const char *file; // inside the folder
        const char *step;
        int error;
        bool readOnlyFolder = false;
        bool sizeLimit = false;
        bool folderInPlace = false;
    };
    // Together the rows stop the write at its three steps. A missing or read-only folder fails at
    // open, the size limit fails at write, and a folder already at the target path lets the
    // temporary file be written but fails at rename.
    const Case cases[] = {
        {"missing folder", "missing/x.json", "open", ENOENT},
        {"folder in the file's place", "x.json", "rename", EISDIR, false, false, true},
        {"read-only folder", "x.json", "open", EACCES, true},
        {"disk full", "x.json", "write", EFBIG, false, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        test::TempStoreFolder dir;
        const QString path = dir.filePath(QString::fromLatin1(c.file));
        // False for the two rows where no earlier file can exist: the target is itself a folder,
        // or its parent folder is missing.
        const bool hasPrevious = !c.folderInPlace && QDir(QFileInfo(path).absolutePath()).exists();
        if (hasPrevious) {
            ASSERT_TRUE(writeFileAtomically(path, "previous"));
        }
        if (c.folderInPlace) {
            ASSERT_TRUE(QDir().mkpath(path));
        }
        // Comes after the previous content has been written, since that write needs the permission
        // removed here.
        if (c.readOnlyFolder) {
            ASSERT_TRUE(QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
            if (userIgnoresPermissions(dir.path())) {
                // Gives write permission back before skipping, because the folder's content cannot
                // be deleted without it.
                QFile::setPermissions(
                    dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
                std::printf("[  SKIP    ] %s: permissions do not apply to this user\n", c.name);
                continue;
            }
        }
        FileFailure failure;
        QStringList lines;
        // Starts as true so that the check below passes only if the call really returned false.
        bool written = true;
        {
            // Optional, so that the limit applies to one row only. The block ends before the
            // checks, which puts the normal limit back first.
            std::optional<FileSizeLimit> limit;
            if (c.sizeLimit) {
                limit.emplace(2048); // room for the console line, not for the file
                ASSERT_TRUE(limit->active());
            }
            test::ConsoleCapture console;
            // 4096 bytes against a limit of 2048: at most half can be stored, so the write step
            // fails after the temporary file has been opened.
            written = writeFileAtomically(path, QByteArray(4096, 'n'), &failure);
            lines = console.kvxLines();
        }
        QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        EXPECT_FALSE(written);
        EXPECT_EQ(failure.step.toStdString(), c.step);
        EXPECT_EQ(failure.reason.toStdString(), std::strerror(c.error));
        // One failure gives exactly one console line, built from the same step and reason as the
        // returned failure, for example "[KVX] Cannot write <path>: rename failed: Is a
        // directory".
        ASSERT_EQ(lines.size(), 1) << qPrintable(lines.join(u'\n'));
        EXPECT_EQ(lines.first().toStdString(),
            "[KVX] Cannot write " + path.toStdString() + ": " + c.step + " failed: " + std::strerror(c.error));
        if (hasPrevious) {
            EXPECT_EQ(readAll(path), QByteArray("previous"));
        }
        // The temporary file never stays behind.
        EXPECT_EQ(QDir(QFileInfo(path).absolutePath())
                      .entryList({QStringLiteral("x.json.*")}, QDir::AllEntries | QDir::System)
                      .size(),
            0);
    }
}

// With bytes given, the function writes them to a new file beside the path, which need not exist
// itself. Without bytes it moves whatever is at the path. In both cases the result is the name
// used, and an empty name means failure.
TEST(SafeFile, SetAsideNeverOverwritesAnEarlierCopy)
{
    test::TempStoreFolder dir;
    const QString path = dir.filePath(QStringLiteral("festival-projects.json"));
    const QString first = setAsideUnreadableFile(path, QByteArray("garbage 1"));
    // Same path, immediately after the first call: the second copy must find a different name even
    // though nothing else has changed.
    const QString second = setAsideUnreadableFile(path, QByteArray("garbage 2"));
    ASSERT_FALSE(first.isEmpty());
    ASSERT_FALSE(second.isEmpty());
    EXPECT_NE(first, second);
    EXPECT_TRUE(QFileInfo(first).fileName().startsWith(QStringLiteral("festival-projects.unreadable-")));
    EXPECT_TRUE(first.endsWith(QStringLiteral(".json")));
    EXPECT_EQ(readAll(first), QByteArray("garbage 1"));
    EXPECT_EQ(readAll(second), QByteArray("garbage 2"));

    // Moving the entry itself takes a third name, leaving both copies.
    ASSERT_TRUE(test::makeHostileEntry(path, test::HostileEntry::namedPipe));
    // A named pipe has no content to copy, so no bytes are passed and the entry is renamed as it
    // is. It must still be a pipe under its new name, and the original path must be free.
    const QString third = setAsideUnreadableFile(path, std::nullopt);
    ASSERT_FALSE(third.isEmpty());
    EXPECT_NE(third, first);
    EXPECT_NE(third, second);
    EXPECT_TRUE(test::isTheHostileEntry(third, test::HostileEntry::namedPipe));
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_EQ(readAll(first), QByteArray("garbage 1"));
    EXPECT_EQ(readAll(second), QByteArray("garbage 2"));
}

// Opening a named pipe for reading normally waits until something opens it for writing, which
// would freeze the program at startup or load. Entries like that have to come back as unreadable,
// not as missing, so that a caller can tell a damaged store from a new one.
TEST(SafeFile, ReadingADataFileNeverWaitsAndReadsOnlyRegularFiles)
{
    for (const test::HostileCase &c : test::kHostileCases) {
        SCOPED_TRACE(c.name);
        test::TempStoreFolder dir;
        const QString path = dir.filePath(QStringLiteral("data.json"));
        // False when the entry has no effect for this user, as with permissions under root; that
        // case is then skipped.
        if (!test::makeHostileEntry(path, c.entry)) {
            std::printf("[  SKIP    ] %s: permissions do not apply to this user\n", c.name);
            continue;
        }
        DataFileRead found;
        {
            // Limited to the read itself, so a call that blocks is reported under the name of its
            // case.
            test::HangGuard guard(c.name);
            found = readDataFile(path);
        }
        EXPECT_EQ(found.outcome, DataFileRead::Outcome::unreadable);
        EXPECT_TRUE(found.bytes.isEmpty());
    }

    test::TempStoreFolder dir;
    EXPECT_EQ(readDataFile(dir.filePath(QStringLiteral("none.json"))).outcome, DataFileRead::Outcome::missing);
    const QString real = dir.filePath(QStringLiteral("real.json"));
    // Large enough that a reader which stopped after a first partial read would return fewer
    // bytes.
    const QByteArray big(300000, 'b');
    ASSERT_TRUE(writeFileAtomically(real, big));
    const QString link = dir.filePath(QStringLiteral("link.json"));
    ASSERT_TRUE(QFile::link(real, link));
    // A link to a regular file reads like the file itself; what counts is the kind of entry the
    // link leads to.
    for (const QString &path : {real, link}) {
        const DataFileRead found = readDataFile(path);
        EXPECT_EQ(found.outcome, DataFileRead::Outcome::read);
        EXPECT_EQ(found.bytes, big);
    }
}

// keepBeforeReplacing hands over the old bytes, and from then on a write must first store them in
// a separate file. As long as that copy fails, the write is refused and the original stays.
TEST(SafeFile, ADataFileThatCannotBeSetAsideIsNeverReplaced)
{
    test::TempStoreFolder dir;
    const QString path = dir.filePath(QStringLiteral("data.json"));
    // Four times the 2048 byte limit used below, so the copy cannot fit, while "new" with its
    // three bytes would. A refusal therefore comes from the failed copy and not from the new
    // content.
    const QByteArray undecodable(8192, 'u');
    ASSERT_TRUE(writeFileAtomically(path, undecodable));

    DataFile file(path);
    ASSERT_EQ(file.read().outcome, DataFileRead::Outcome::read);
    file.keepBeforeReplacing(undecodable);
    QStringList lines;
    {
        // Room for the new content and the console, not for the copy.
        FileSizeLimit limit(2048);
        ASSERT_TRUE(limit.active());
        test::ConsoleCapture console;
        EXPECT_FALSE(file.write("new"));
        // A second attempt is refused as well: the first failure does not use up the duty to keep
        // the old bytes. Each attempt writes its own console line, hence two lines.
        EXPECT_FALSE(file.write("newer"));
        lines = console.kvxLines();
    }
    EXPECT_EQ(readAll(path), undecodable);
    ASSERT_EQ(lines.size(), 2) << qPrintable(lines.join(u'\n'));
    for (const QString &line : lines) {
        EXPECT_EQ(line.toStdString(),
            "[KVX] " + path.toStdString() + " could not be read and could not be kept aside: " + std::strerror(EFBIG));
    }
    // The part of the copy that did fit under the limit must be gone too, or it could pass for a
    // complete one.
    EXPECT_TRUE(QDir(dir.path()).entryList({QStringLiteral("data.unreadable-*")}, QDir::AllEntries).isEmpty());

    // Once the copy can be made, it is, and the write goes through.
    EXPECT_TRUE(file.write("new"));
    EXPECT_EQ(readAll(path), QByteArray("new"));
    const QStringList copies = QDir(dir.path()).entryList({QStringLiteral("data.unreadable-*.json")}, QDir::Files);
    ASSERT_EQ(copies.size(), 1);
    EXPECT_EQ(readAll(dir.filePath(copies.first())), undecodable);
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
    // Reads the archive back with libzip directly, so the check does not depend on the writer's
    // own view of what it stored.
    zip_t *za = zip_open(QFile::encodeName(archive).constData(), ZIP_RDONLY, &error);
    ASSERT_NE(za, nullptr);
    QStringList names;
    for (zip_int64_t i = 0; i < zip_get_num_entries(za, 0); ++i)
        names << QString::fromUtf8(zip_get_name(za, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_GUESS));
    // Entries keep the order in which they were added, and folders get a trailing slash that the
    // caller did not pass.
    EXPECT_EQ(names,
        (QStringList {QStringLiteral("festival.json"), QStringLiteral("Documents/"),
            QStringLiteral("Documents/\u00C9t\u00E9/"), QStringLiteral("Documents/\u00C9t\u00E9/source.bin")}));
    zip_stat_t st;
    // Index 3 is the fourth name in the list above, the file taken from disk. The size checked is
    // the uncompressed one.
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
    // The missing source may be reported when it is added or when the archive is closed; either is
    // accepted. If adding fails, close is not called at all, and there must still be no archive on
    // disk.
    EXPECT_FALSE(added && writer.close());
    EXPECT_FALSE(QFile::exists(archive));
}

// The same 50000 equal bytes go in twice. Stored, they still take 50000 bytes; deflated, such
// repetitive data shrinks to under 1000, so the sizes confirm what the recorded method says.
TEST(ZipWriter, EachFileKeepsItsMethodAndAPipeSwappedInFailsAtOnce)
{
    test::TempStoreFolder dir;
    const QString stored = dir.filePath(QStringLiteral("stored.bin"));
    const QString deflated = dir.filePath(QStringLiteral("deflated.txt"));
    for (const QString &path : {stored, deflated}) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(50000, 'a'));
    }
    const QString archive = dir.filePath(QStringLiteral("out.zip"));
    {
        ZipWriter writer(archive);
        ASSERT_TRUE(writer.addFileFromDisk(QStringLiteral("s"), stored, ZipWriter::Method::store));
        ASSERT_TRUE(writer.addFileFromDisk(QStringLiteral("d"), deflated, ZipWriter::Method::deflate));
        ASSERT_TRUE(writer.close()) << writer.errorString().toStdString();
    }
    int error = 0;
    zip_t *za = zip_open(QFile::encodeName(archive).constData(), ZIP_RDONLY, &error);
    ASSERT_NE(za, nullptr);
    zip_stat_t st;
    ASSERT_EQ(zip_stat(za, "s", 0, &st), 0);
    EXPECT_EQ(st.comp_method, ZIP_CM_STORE);
    EXPECT_EQ(st.comp_size, 50000u);
    ASSERT_EQ(zip_stat(za, "d", 0, &st), 0);
    EXPECT_EQ(st.comp_method, ZIP_CM_DEFLATE);
    EXPECT_LT(st.comp_size, 1000u);
    zip_close(za);

    // Files are read only when the archive is closed; a named pipe put in a
    // file's place by then is refused instead of waited on.
    const QString second = dir.filePath(QStringLiteral("second.zip"));
    ZipWriter writer(second);
    ASSERT_TRUE(writer.addFileFromDisk(QStringLiteral("s"), stored, ZipWriter::Method::store));
    // The swap happens after the file was accepted as a regular one, so a check made only when
    // adding would miss it; the entry has to be checked again when it is opened.
    ASSERT_TRUE(QFile::remove(stored));
    ASSERT_EQ(::mkfifo(QFile::encodeName(stored).constData(), 0600), 0);
    EXPECT_FALSE(writer.close());
    // Closing also fails after a cancellation, so this tells the two apart. A bad source has to
    // count as an error, with EINVAL as its system reason.
    EXPECT_FALSE(writer.wasCancelled());
    EXPECT_EQ(writer.systemReason(), QString::fromLocal8Bit(std::strerror(EINVAL)));
    EXPECT_FALSE(QFile::exists(second));
}
