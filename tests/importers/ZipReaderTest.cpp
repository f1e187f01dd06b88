/*
 * Runs the zip reader over archives built in a temporary folder, some of them altered on disk
 * before the reader opens them. The order matters: the builder writes the file, a patch may then
 * change it, and only after that is a ZipReader constructed on the final bytes. Results are judged
 * by the returned status together with the bytes delivered. The limit passed by the caller runs
 * through most checks: content beyond it gives tooLarge, whatever size the archive claims.
 */
#include "platform/ZipReader.h"

#include "Mutations.h"
#include "support/TestEnvironment.h"
#include "support/XlsxBuilder.h"

#include <gtest/gtest.h>

#include <QFile>

using namespace scenovo;
using namespace Qt::StringLiterals;
using scenovo::test::XlsxBuilder;
using Status = ZipReader::ReadStatus;

namespace {

// Fills the bytes from a formula, so the same size gives the same content and a test can rebuild
// an entry to compare with. The i / 13 term keeps the pattern from repeating every 26 bytes: index
// 0 gives 'a', while index 26 gives (182 + 2) % 26 = 2, so 'c'.
QByteArray patternBytes(qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = static_cast<char>('a' + (i * 7 + i / 13) % 26);
    return bytes;
}

} // namespace

TEST(ZipReader, ListsFilesAndReadsThemWhole)
{
    test::TempStoreFolder folder;
    const QString path = folder.filePath(u"a.zip"_s);
    XlsxBuilder builder;
    // The name ending in a slash is a folder entry, which fileNames() must leave out; "empty" is a
    // real file of zero bytes and stays readable.
    builder.entry(u"xl/worksheets/"_s, {}).entry(u"dossier/\u00e9t\u00e9.txt"_s, "summer").entry(u"empty"_s, {});
    ASSERT_TRUE(builder.write(path));

    const ZipReader reader(path);
    ASSERT_TRUE(reader.isOpen());
    EXPECT_FALSE(reader.fileNames().contains(u"xl/worksheets/"_s));
    EXPECT_TRUE(reader.fileNames().contains(u"[Content_Types].xml"_s));
    EXPECT_TRUE(reader.contains(u"dossier/\u00e9t\u00e9.txt"_s));

    // Starting from old content shows that a successful read replaces the buffer instead of
    // appending to it.
    QByteArray bytes = "left over";
    EXPECT_EQ(reader.read(u"dossier/\u00e9t\u00e9.txt"_s, 100, &bytes), Status::ok);
    EXPECT_EQ(bytes, "summer");
    // A limit of 0 is enough for an empty entry, because the limit is inclusive.
    EXPECT_EQ(reader.read(u"empty"_s, 0, &bytes), Status::ok);
    EXPECT_EQ(bytes, "");
    // A missing entry must leave the caller's buffer untouched.
    bytes = "kept";
    EXPECT_EQ(reader.read(u"absent"_s, 100, &bytes), Status::missingEntry);
    EXPECT_EQ(bytes, "kept");
}

TEST(ZipReader, StreamsLargeEntriesInChunksUpToTheBound)
{
    test::TempStoreFolder folder;
    const QString path = folder.filePath(u"big.zip"_s);
    // 307217 bytes: too many for the single chunk the test rules out below, and not a multiple of
    // 1024, so the tail has an odd length.
    const QByteArray content = patternBytes(300 * 1024 + 17);
    ASSERT_TRUE(XlsxBuilder().entry(u"big.bin"_s, content).write(path));
    const ZipReader reader(path);

    QByteArray gathered;
    int chunks = 0;
    // The limit equals the exact size, which must still count as within bounds.
    EXPECT_EQ(reader.stream(u"big.bin"_s, content.size(),
                  [&](QByteArrayView chunk) {
                      gathered.append(chunk);
                      ++chunks;
                  }),
        Status::ok);
    EXPECT_EQ(gathered, content);
    EXPECT_GT(chunks, 1);

    QByteArray bytes;
    // One byte less than the content is already too little, and no partial content may remain in
    // the buffer.
    EXPECT_EQ(reader.read(u"big.bin"_s, content.size() - 1, &bytes), Status::tooLarge);
    EXPECT_TRUE(bytes.isEmpty());
}

TEST(ZipReader, NeverTrustsTheClaimedSize)
{
    test::TempStoreFolder folder;
    const QString path = folder.filePath(u"lying.zip"_s);
    const QByteArray content = patternBytes(200 * 1024);
    ASSERT_TRUE(XlsxBuilder().entry(u"bomb.xml"_s, content).write(path));
    // The patch edits the finished file, so it has to follow write(). The entry really holds
    // 204800 bytes.
    ASSERT_TRUE(test::patchClaimedSize(path, u"bomb.xml"_s, 10));

    const ZipReader reader(path);
    ASSERT_TRUE(reader.isOpen());
    // Chunks handed over before the limit is hit are not taken back, so the total is what has to
    // stay within 65536.
    qint64 delivered = 0;
    // The claim says 10 bytes; reading stops at the bound, not at the claim or the end.
    EXPECT_EQ(reader.stream(u"bomb.xml"_s, 64 * 1024, [&](QByteArrayView chunk) { delivered += chunk.size(); }),
        Status::tooLarge);
    EXPECT_LE(delivered, 64 * 1024);
    // With room for all of it, the claim neither cuts the entry short nor sizes a buffer.
    QByteArray bytes;
    EXPECT_EQ(reader.read(u"bomb.xml"_s, 1024 * 1024, &bytes), Status::ok);
    EXPECT_EQ(bytes, content);
}

TEST(ZipReader, RefusesEncryptedAndDamagedEntries)
{
    test::TempStoreFolder folder;
    const QString path = folder.filePath(u"mixed.zip"_s);
    XlsxBuilder builder;
    // encrypt() and store() name an entry added just before. A stored entry has no compressed
    // stream that could fail to unpack, so its damage has to be noticed from the content itself,
    // as with the zip checksum.
    builder.entry(u"secret.xml"_s, "<a/>")
        .encrypt(u"secret.xml"_s, "password")
        .entry(u"plain.xml"_s, patternBytes(4096))
        .store(u"plain.xml"_s);
    ASSERT_TRUE(builder.write(path));
    ASSERT_TRUE(test::corruptEntryData(path, u"plain.xml"_s));

    const ZipReader reader(path);
    QByteArray bytes;
    // Both limits exceed the entry sizes, so neither status can be confused with tooLarge.
    EXPECT_EQ(reader.read(u"secret.xml"_s, 1024, &bytes), Status::encrypted);
    EXPECT_EQ(reader.read(u"plain.xml"_s, 1024 * 1024, &bytes), Status::damaged);
}

TEST(ZipReader, FilesThatAreNotArchives)
{
    test::TempStoreFolder folder;
    const QString text = folder.filePath(u"planning.xlsx"_s);
    QFile file(text);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("Artiste;Sc\xc3\xa8ne\nNova;Main\n");
    // Closing flushes the text to disk before a reader opens the same path.
    file.close();
    // A text file with a spreadsheet extension, a path that does not exist and a folder must all
    // behave alike: not open, no names, and missingEntry for a read.
    for (const QString &path : {text, folder.filePath(u"missing.xlsx"_s), folder.path()}) {
        const ZipReader reader(path);
        EXPECT_FALSE(reader.isOpen()) << path.toStdString();
        EXPECT_TRUE(reader.fileNames().isEmpty());
        QByteArray bytes;
        EXPECT_EQ(reader.read(u"xl/sharedStrings.xml"_s, 1024, &bytes), Status::missingEntry);
    }
}

TEST(ZipReader, DamagedArchivesReadWithinTheBound)
{
    test::TempStoreFolder folder;
    const QString path = folder.filePath(u"a.zip"_s);
    ASSERT_TRUE(XlsxBuilder()
                    .entry(u"deflated.txt"_s, patternBytes(3000))
                    .entry(u"stored.txt"_s, patternBytes(500))
                    .store(u"stored.txt"_s)
                    .entry(u"folder/empty.txt"_s, {})
                    .write(path));
    // The undamaged bytes stay in memory, so each round mutates the original and damage does not
    // pile up.
    QByteArray archive;
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        archive = file.readAll();
    }
    test::Mutator mutator(7);
    const QString damaged = folder.filePath(u"damaged.zip"_s);
    int intact = 0;
    for (int i = 0; i < 300; ++i) {
        {
            // The inner scope closes the file, and so flushes it, before the reader opens it.
            QFile file(damaged);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(mutator.mutated(archive));
        }
        const ZipReader reader(damaged);
        for (const QString &name : reader.fileNames()) {
            EXPECT_TRUE(reader.contains(name));
            QByteArray bytes;
            // Any status is acceptable for a mutated archive; only an ok result is held to the
            // limit. The deflated entry starts at 3000 bytes, above the limit of 2000, and the
            // stored one at 500, below it.
            const Status status = reader.read(name, 2000, &bytes);
            if (status == Status::ok) {
                EXPECT_LE(bytes.size(), 2000);
                // Counts the reads that still return the stored entry unchanged.
                intact += bytes == patternBytes(500) ? 1 : 0;
            }
            qint64 streamed = 0;
            reader.stream(name, 100, [&streamed](QByteArrayView chunk) { streamed += chunk.size(); });
            EXPECT_LE(streamed, 100);
        }
    }
    // Without this check the loop could pass with no entry ever being read.
    EXPECT_GT(intact, 10);
}
