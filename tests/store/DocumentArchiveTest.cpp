/*
 * Checks how festival documents are classified, named, copied and packed into a .kvxfestival
 * archive, which is a zip with festival.json and a Documents tree. The export tests build a
 * project in memory, write its files under a temporary Documents folder, export, and then read the
 * result back with libzip or the unzip command. The decoded JSON must equal the project, and the
 * entries must match the files that existed. Stored names tie the two sides together: the same
 * name locates the file on disk and the entry in the archive. Failure, cancellation and names that
 * point outside the folder are covered as well.
 */
#include "model/FestivalProject.h"
#include "platform/UuidText.h"
#include "store/DocumentStorage.h"
#include "store/FestivalArchive.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonDocument>
#include <QProcess>
#include <QUrl>

#include <gtest/gtest.h>

#include <zip.h>

#include <cerrno>
#include <cstring>
#include <unistd.h>

using namespace scenovo;

namespace {

void writeFile(const QString &path, const QByteArray &bytes)
{
    // Opening a file for writing does not create its folders, so they are made first.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

ArtistDocument documentStored(const QString &storedName)
{
    ArtistDocument d;
    d.id = QUuid::createUuid();
    // A stored name is a 36-character id, a hyphen and the original name, so the original starts
    // at index 37. A name shorter than that, such as the "../../secret.txt" used below, gives an
    // empty original name.
    d.originalName = storedName.mid(37);
    d.storedFilename = storedName;
    d.kind = documentKind(storedName);
    // The fraction is exact in binary, as are those of the festival's dates, so whole projects can
    // be compared with == after a trip through JSON.
    d.addedAt = 123.25;
    return d;
}

FestivalProject festivalNamed(const QString &name)
{
    FestivalProject p;
    p.id = QUuid::createUuid();
    p.profile.id = QUuid::createUuid();
    p.profile.name = name;
    p.profile.location = QStringLiteral("Lyon");
    p.profile.date = 800000000.5;
    FestivalDay day;
    day.id = QUuid::createUuid();
    day.name = QStringLiteral("Jour 1");
    day.date = p.profile.date;
    p.profile.days = {day};
    // The selected day refers to the day in the list by its id.
    p.profile.selectedDayID = day.id;
    p.createdAt = 799999999.125;
    return p;
}

Artist artistNamed(const QString &name)
{
    Artist a;
    a.id = QUuid::createUuid();
    a.name = name;
    a.stage = QStringLiteral("MAIN STAGE");
    for (QString *t : {&a.getIn, &a.loadIn, &a.balance, &a.lineCheck, &a.showStart, &a.showEnd})
        *t = QStringLiteral("—");
    return a;
}

struct ArchiveContent
{
    QStringList names;
    QByteArray festivalJson;
};

// Lists entry names in archive order and extracts festival.json alone. An archive that cannot be
// opened gives empty content rather than a failure, so callers must check the names or the decoded
// JSON.
ArchiveContent readArchive(const QString &path)
{
    ArchiveContent content;
    int error = 0;
    zip_t *za = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &error);
    if (!za)
        return content;
    for (zip_int64_t i = 0; i < zip_get_num_entries(za, 0); ++i) {
        const QString name = QString::fromUtf8(zip_get_name(za, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_GUESS));
        content.names << name;
        if (name == QLatin1String("festival.json")) {
            zip_stat_t st;
            zip_stat_index(za, static_cast<zip_uint64_t>(i), 0, &st);
            zip_file_t *f = zip_fopen_index(za, static_cast<zip_uint64_t>(i), 0);
            // The buffer is sized from the entry's uncompressed length before reading, because
            // zip_fread writes straight into it.
            content.festivalJson.resize(static_cast<qsizetype>(st.size));
            zip_fread(f, content.festivalJson.data(), st.size);
            zip_fclose(f);
        }
    }
    zip_close(za);
    return content;
}

} // namespace

TEST(DocumentKind, FromFileNames)
{
    // The extension is looked at first: stage_plot.xlsx and rider.xlsx are spreadsheets whatever
    // their words, and backstage.jpg is an image. For a PDF the words decide, ignoring case and
    // matching inside longer words, so "backstage" counts as a stage plot and "dispatch" as a
    // patch. Rider wins over patch in patch-rider.pdf. A PDF without a known word, or a name
    // without an extension, is other.
    const struct
    {
        const char16_t *name;
        ArtistDocumentKind kind;
    } cases[] = {
        {u"Rider FINAL.pdf", ArtistDocumentKind::rider},
        {u"patch-rider.pdf", ArtistDocumentKind::rider},
        {u"stage_plot.xlsx", ArtistDocumentKind::spreadsheet},
        {u"backstage.jpg", ArtistDocumentKind::image},
        {u"PHOTO.JPEG", ArtistDocumentKind::image},
        {u"backstage.pdf", ArtistDocumentKind::stagePlot},
        {u"implantation.pdf", ArtistDocumentKind::stagePlot},
        {u"dispatch.pdf", ArtistDocumentKind::patch},
        {u"rider.xlsx", ArtistDocumentKind::spreadsheet},
        {u"clip.MOV", ArtistDocumentKind::video},
        {u"plan.numbers", ArtistDocumentKind::spreadsheet},
        {u"notes", ArtistDocumentKind::other},
        {u"contrat.pdf", ArtistDocumentKind::other},
    };
    for (const auto &c : cases) {
        const QString name = QString::fromUtf16(c.name);
        EXPECT_EQ(documentKind(name), c.kind) << name.toStdString();
        // The overload for URLs must agree with the one for names, so the folders in front of the
        // name have no influence.
        EXPECT_EQ(documentKind(QUrl::fromLocalFile(QStringLiteral("/tmp/x/") + name)), c.kind) << name.toStdString();
    }
}

TEST(DocumentStorage, StoredNamesAndFolders)
{
    // The colon is replaced by a hyphen. The result is 36 characters of id followed by "-10-30
    // rider.pdf".
    const QString stored = newStoredFilename(QStringLiteral("10:30 rider.pdf"));
    EXPECT_TRUE(uuidFromText(stored.left(36)).has_value());
    EXPECT_EQ(stored.mid(36), QStringLiteral("-10-30 rider.pdf"));
    // The same original name gives two stored names, so two documents called a.pdf can share a
    // folder.
    EXPECT_NE(newStoredFilename(QStringLiteral("a.pdf")), newStoredFilename(QStringLiteral("a.pdf")));

    const QUuid id = QUuid::fromString(QStringLiteral("1b4e28ba-2fa1-11d2-883f-0016d3cca427"));
    // Folder names use the id in upper case without braces, even when it was parsed from lower
    // case. On a file system that distinguishes case, another spelling would be another folder.
    EXPECT_EQ(artistDocumentsFolderName(id), QStringLiteral("1B4E28BA-2FA1-11D2-883F-0016D3CCA427"));
    EXPECT_EQ(festivalDocumentsFolderName(id, FestivalDocumentCategory::visuals3D),
        QStringLiteral("festival-1B4E28BA-2FA1-11D2-883F-0016D3CCA427-visuals3D"));

    // A stored name must be a single path component. Empty, "." and ".." are refused as whole
    // names, and anything with a slash is refused too; "..x" merely starts with dots and is an
    // ordinary file name.
    for (const char *unsafe : {"", ".", "..", "../x", "a/b", "/etc/passwd"})
        EXPECT_EQ(storedFilePath(QStringLiteral("/docs/A"), QString::fromLatin1(unsafe)), std::nullopt) << unsafe;
    EXPECT_EQ(storedFilePath(QStringLiteral("/docs/A"), QStringLiteral("..x")), QStringLiteral("/docs/A/..x"));
}

TEST(DocumentStorage, CopyReplacesAFileInTheWay)
{
    test::TempStoreFolder dir;
    const QString source = dir.filePath(QStringLiteral("in/rider.pdf"));
    writeFile(source, "new");
    const QString folder = dir.filePath(QStringLiteral("Documents/A"));
    writeFile(folder + QStringLiteral("/X-rider.pdf"), "old");
    // An empty string means success; otherwise the return value is the error text. A file already
    // under the stored name is replaced, not kept or renamed.
    EXPECT_EQ(copyIntoDocumentsFolder(source, folder, QStringLiteral("X-rider.pdf")), QString());
    QFile f(folder + QStringLiteral("/X-rider.pdf"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("new"));
    EXPECT_FALSE(
        copyIntoDocumentsFolder(dir.filePath(QStringLiteral("missing.pdf")), folder, QStringLiteral("Y")).isEmpty());
    EXPECT_FALSE(copyIntoDocumentsFolder(source, folder, QStringLiteral("../escape.pdf")).isEmpty());
    // From Documents/A the refused name would have landed here, one level up.
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("Documents/escape.pdf"))));
}

TEST(FestivalArchive, FileNames)
{
    // Accents are dropped. Each space, tab, no-break space or slash becomes one hyphen, with no
    // trimming or merging, so three spaces give "---". An empty name, "." and ".." fall back to
    // "Festival", while "../../x" is harmless once its slashes are replaced and keeps its dots.
    const struct
    {
        const char16_t *name;
        const char16_t *file;
    } cases[] = {
        {u"\u00C9t\u00E9 \u00C9lectro 2025", u"Ete-Electro-2025.kvxfestival"},
        {u"", u"Festival.kvxfestival"},
        {u"   ", u"---.kvxfestival"},
        {u"a/b", u"a-b.kvxfestival"},
        {u"..", u"Festival.kvxfestival"},
        {u".", u"Festival.kvxfestival"},
        {u"Rock'n Roll!", u"Rock'n-Roll!.kvxfestival"},
        {u"Nuits\tdu\u00A0Sud", u"Nuits-du-Sud.kvxfestival"},
        {u"../../x", u"..-..-x.kvxfestival"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(festivalArchiveFileName(QString::fromUtf16(c.name)), QString::fromUtf16(c.file));
    // Built from pieces because the table's names are read up to their first null character, which
    // would cut this one down to "a".
    EXPECT_EQ(festivalArchiveFileName(QStringLiteral("a") + QChar(u'\0') + QStringLiteral("b")),
        QStringLiteral("a-b.kvxfestival"));
}

// Archives are exported outside the fixture's own folder, so each one made must be passed to
// keep() to be removed after the test.
class ArchiveExport : public ::testing::Test
{
protected:
    test::TempStoreFolder dir;
    QString documents() const { return dir.filePath(QStringLiteral("Documents")); }

    void TearDown() override
    {
        // Removes the folder around the archive with everything in it. This relies on an export
        // having a folder to itself.
        for (const QString &path : std::as_const(archives))
            QDir(QFileInfo(path).absolutePath()).removeRecursively();
    }
    QString keep(const QString &path)
    {
        archives << path;
        return path;
    }
    QStringList archives;
};

TEST_F(ArchiveExport, FestivalWithoutDocumentsHoldsOnlyItsJson)
{
    const FestivalProject project = festivalNamed(QStringLiteral("Nuits"));
    const auto result = exportFestivalArchive(project, documents());
    ASSERT_TRUE(result.ok()) << result.errorMessage.toStdString();
    keep(result.archivePath);
    EXPECT_EQ(QFileInfo(result.archivePath).fileName(), QStringLiteral("Nuits.kvxfestival"));
    // The folder that holds the archive must not be readable by group or others, since the archive
    // carries the whole festival.
    EXPECT_EQ(
        QFileInfo(QFileInfo(result.archivePath).absolutePath()).permissions() & (QFile::ReadOther | QFile::ReadGroup),
        QFile::Permissions());
    const ArchiveContent content = readArchive(result.archivePath);
    EXPECT_EQ(content.names, QStringList {QStringLiteral("festival.json")});
    const auto decoded = festivalProjectFromJson(QJsonDocument::fromJson(content.festivalJson).object());
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(*decoded, project);
}

TEST_F(ArchiveExport, DocumentsTreeWithMissingFilesSkipped)
{
    FestivalProject project = festivalNamed(QStringLiteral("\u00C9t\u00E9 Festival"));
    Artist withFiles = artistNamed(QStringLiteral("Alpha"));
    const ArtistDocument present = documentStored(newStoredFilename(QStringLiteral("rider.pdf")));
    const ArtistDocument gone = documentStored(newStoredFilename(QStringLiteral("patch.pdf")));
    // One file will exist on disk and one will not. The three artists cover a partly missing list,
    // a wholly missing list and an empty list.
    withFiles.documents = QList<ArtistDocument> {present, gone};
    Artist allGone = artistNamed(QStringLiteral("Beta"));
    allGone.documents = QList<ArtistDocument> {documentStored(newStoredFilename(QStringLiteral("plot.pdf")))};
    Artist noDocuments = artistNamed(QStringLiteral("Gamma"));
    noDocuments.documents = QList<ArtistDocument> {};
    project.artists = {withFiles, allGone, noDocuments};
    const ArtistDocument technical = documentStored(newStoredFilename(QStringLiteral("plan.pdf")));
    project.profile.technicalDocuments = QList<ArtistDocument> {technical};

    writeFile(documents() + QLatin1Char('/') + artistDocumentsFolderName(withFiles.id) + QLatin1Char('/')
            + present.storedFilename,
        "rider bytes");
    // On disk the festival's own documents lie in a folder named after the festival and the
    // category; in the archive that folder is just Documents/technical/.
    writeFile(documents() + QLatin1Char('/')
            + festivalDocumentsFolderName(project.id, FestivalDocumentCategory::technical) + QLatin1Char('/')
            + technical.storedFilename,
        "plan bytes");

    const auto result = exportFestivalArchive(project, documents());
    ASSERT_TRUE(result.ok()) << result.errorMessage.toStdString();
    keep(result.archivePath);
    EXPECT_EQ(QFileInfo(result.archivePath).fileName(), QStringLiteral("Ete-Festival.kvxfestival"));
    const ArchiveContent content = readArchive(result.archivePath);
    const QString alpha = QStringLiteral("Documents/") + uuidText(withFiles.id) + QLatin1Char('/');
    const QString beta = QStringLiteral("Documents/") + uuidText(allGone.id) + QLatin1Char('/');
    // Order matters in this comparison: the JSON, then the folders, then the files. Beta gets a
    // folder although its only file is missing, Gamma has no documents and gets none, and
    // patch.pdf is left out.
    EXPECT_EQ(content.names,
        (QStringList {QStringLiteral("festival.json"), QStringLiteral("Documents/"), alpha, beta,
            QStringLiteral("Documents/technical/"), alpha + present.storedFilename,
            QStringLiteral("Documents/technical/") + technical.storedFilename}));
    const auto decoded = festivalProjectFromJson(QJsonDocument::fromJson(content.festivalJson).object());
    ASSERT_TRUE(decoded.has_value());
    // The JSON still lists the missing documents: the export skips their bytes, not their records.
    EXPECT_EQ(*decoded, project);

    // unzip -t reads every entry and checks its checksum, so the archive is tested by a tool other
    // than the library that also reads it here.
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-t"), result.archivePath});
    ASSERT_TRUE(unzip.waitForFinished(30000));
    EXPECT_EQ(unzip.exitCode(), 0) << unzip.readAllStandardOutput().toStdString();
}

TEST_F(ArchiveExport, UnsafeStoredNamesNeverReachOutsideTheFolder)
{
    writeFile(dir.filePath(QStringLiteral("secret.txt")), "secret");
    FestivalProject project = festivalNamed(QStringLiteral("a/b"));
    Artist artist = artistNamed(QStringLiteral("Alpha"));
    // The name climbs from Documents/<artist> through Documents to the test folder, where
    // secret.txt really exists. Without the file and the artist's folder the export could skip it
    // as missing and the test would prove nothing.
    ArtistDocument hostile = documentStored(QStringLiteral("../../secret.txt"));
    artist.documents = QList<ArtistDocument> {hostile};
    project.artists = {artist};
    // With the artist's folder present, "../../" from it names the secret file.
    ASSERT_TRUE(QDir().mkpath(documents() + QLatin1Char('/') + artistDocumentsFolderName(artist.id)));
    const auto result = exportFestivalArchive(project, documents());
    // The unusable name is passed over and the export still succeeds.
    ASSERT_TRUE(result.ok());
    keep(result.archivePath);
    EXPECT_EQ(QFileInfo(result.archivePath).fileName(), QStringLiteral("a-b.kvxfestival"));
    const ArchiveContent content = readArchive(result.archivePath);
    for (const QString &name : content.names)
        EXPECT_FALSE(name.contains(QLatin1String("secret"))) << name.toStdString();
}

TEST_F(ArchiveExport, UnreadableDocumentFailsInsteadOfAnIncompleteArchive)
{
    FestivalProject project = festivalNamed(QStringLiteral("Nuits"));
    Artist artist = artistNamed(QStringLiteral("Alpha"));
    const ArtistDocument doc = documentStored(newStoredFilename(QStringLiteral("rider.pdf")));
    artist.documents = QList<ArtistDocument> {doc};
    project.artists = {artist};
    const QString path
        = documents() + QLatin1Char('/') + artistDocumentsFolderName(artist.id) + QLatin1Char('/') + doc.storedFilename;
    // Something that exists under the stored name but is no readable file.
    ASSERT_TRUE(QDir().mkpath(path));
    // A missing document is skipped, but one that exists and cannot be read fails the export, so
    // the user is not handed an archive that silently lacks a file. Reading a folder as a file
    // gives EISDIR.
    auto result = exportFestivalArchive(project, documents());
    EXPECT_FALSE(result.ok());
    EXPECT_EQ(result.errorMessage, QStringLiteral("Impossible de créer l’archive du festival."));
    EXPECT_EQ(result.systemReason, QString::fromLocal8Bit(std::strerror(EISDIR)));

    if (geteuid() != 0) { // root reads files whatever their permissions
        // The folder has to go first, because the same path is now needed for a regular file.
        ASSERT_TRUE(QDir(path).removeRecursively());
        writeFile(path, "x");
        // Leaves write permission alone, so the file exists but opening it for reading gives
        // EACCES.
        QFile::setPermissions(path, QFile::WriteOwner);
        result = exportFestivalArchive(project, documents());
        EXPECT_FALSE(result.ok());
        EXPECT_EQ(result.errorMessage, QStringLiteral("Impossible de créer l’archive du festival."));
        EXPECT_EQ(result.systemReason, QString::fromLocal8Bit(std::strerror(EACCES)));
    }
}

namespace {

// Makes test content of an exact size that starts with the given head. The rest is either one
// repeated line, which deflates well, or pseudo-random bytes, which hardly shrink. The sequence is
// the same on every run, so a failure can be repeated.
QByteArray filled(const QByteArray &head, qsizetype size, bool compressible)
{
    QByteArray bytes = head;
    // Must not be zero: shifting and XORing zero gives zero for ever, and the filler would become
    // constant and compress well.
    quint32 state = 2463534242u;
    while (bytes.size() < size) {
        if (compressible) {
            bytes += "ligne de patch: canal 12, micro SM58, pied perche\n";
        } else {
            state ^= state << 13;
            state ^= state >> 17;
            state ^= state << 5;
            bytes += char(state & 0xFF);
        }
    }
    // A whole line is added at a time and may overshoot, so the end is cut to the requested size.
    bytes.truncate(size);
    return bytes;
}

} // namespace

TEST_F(ArchiveExport, CompressedDocumentsAreStoredOthersDeflatedAndAllUnzipToTheSameBytes)
{
    struct Case
    {
        const char *name;
        QByteArray bytes;
        int method;
    };
    // Either a known name ending or known leading bytes is enough to store an entry as it is:
    // "scan" has no extension, and liste.pdf is plain text. donnees.bin matches neither and is
    // deflated although its random bytes will not shrink, so the method does not depend on the
    // gain. The clip's header is given with its length of 12 because it begins with null bytes,
    // and a plain C string would end at once.
    const Case cases[] = {
        {"rider.pdf", filled("%PDF-1.7\n", 300000, false), ZIP_CM_STORE},
        {"photo.jpg", filled("\xFF\xD8\xFF\xE0", 200000, false), ZIP_CM_STORE},
        {"plan.PNG", filled("\x89PNG\r\n\x1A\n", 50000, false), ZIP_CM_STORE},
        {"patch.docx", filled("PK\x03\x04", 40000, false), ZIP_CM_STORE},
        {"clip.mov",
            filled(QByteArray("\0\0\0\x14"
                              "ftypqt  ",
                       12),
                80000, false),
            ZIP_CM_STORE},
        // By content alone, then by name alone.
        {"scan", filled("\xFF\xD8\xFF\xDB", 30000, false), ZIP_CM_STORE},
        {"liste.pdf", filled("Liste des micros\n", 30000, true), ZIP_CM_STORE},
        {"notes.txt", filled("Notes\n", 120000, true), ZIP_CM_DEFLATE},
        {"feuille.csv", filled("a;b;c\n", 60000, true), ZIP_CM_DEFLATE},
        {"donnees.bin", filled("", 20000, false), ZIP_CM_DEFLATE},
    };

    FestivalProject project = festivalNamed(QStringLiteral("Formats"));
    Artist artist = artistNamed(QStringLiteral("Alpha"));
    QList<ArtistDocument> records;
    // Maps the full entry name to its case. The pointers refer to the array above, which lives
    // until the end of the test.
    QHash<QString, const Case *> byEntry;
    for (const Case &c : cases) {
        const ArtistDocument record = documentStored(newStoredFilename(QString::fromLatin1(c.name)));
        records << record;
        writeFile(documents() + QLatin1Char('/') + artistDocumentsFolderName(artist.id) + QLatin1Char('/')
                + record.storedFilename,
            c.bytes);
        byEntry.insert(
            QStringLiteral("Documents/") + uuidText(artist.id) + QLatin1Char('/') + record.storedFilename, &c);
    }
    artist.documents = records;
    project.artists = {artist};

    const auto result = exportFestivalArchive(project, documents());
    ASSERT_TRUE(result.ok()) << result.errorMessage.toStdString();
    keep(result.archivePath);

    int error = 0;
    zip_t *za = zip_open(QFile::encodeName(result.archivePath).constData(), ZIP_RDONLY, &error);
    ASSERT_NE(za, nullptr);
    int seen = 0;
    for (zip_int64_t i = 0; i < zip_get_num_entries(za, 0); ++i) {
        zip_stat_t st;
        ASSERT_EQ(zip_stat_index(za, static_cast<zip_uint64_t>(i), 0, &st), 0);
        // Folder entries and festival.json are not in the map, so value() returns a null pointer
        // and they are passed over.
        const Case *c = byEntry.value(QString::fromUtf8(st.name));
        if (!c)
            continue;
        SCOPED_TRACE(c->name);
        ++seen;
        EXPECT_EQ(st.comp_method, c->method);
        EXPECT_EQ(st.size, static_cast<zip_uint64_t>(c->bytes.size()));
        // Requires the text to shrink to less than a tenth: 120000 bytes must take under 12000.
        // This shows that real compression took place, beyond the method recorded in the entry.
        if (c->method == ZIP_CM_DEFLATE && QByteArray(c->name).endsWith(".txt")) {
            EXPECT_LT(st.comp_size * 10, st.size) << "text is deflated";
        }
    }
    zip_close(za);
    // Without this count the loop would pass even if documents were absent, since unmatched
    // entries are skipped.
    EXPECT_EQ(seen, static_cast<int>(std::size(cases)));

    // What another tool unpacks is byte for byte what was stored.
    const QString unpacked = dir.filePath(QStringLiteral("unpacked"));
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-q"), result.archivePath, QStringLiteral("-d"), unpacked});
    ASSERT_TRUE(unzip.waitForFinished(30000));
    ASSERT_EQ(unzip.exitCode(), 0) << unzip.readAllStandardError().toStdString();
    for (auto it = byEntry.cbegin(); it != byEntry.cend(); ++it) {
        SCOPED_TRACE(it.value()->name);
        QFile file(unpacked + QLatin1Char('/') + it.key());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // Comparing inside EXPECT_TRUE keeps a mismatch from printing up to 300000 bytes on each
        // side.
        EXPECT_TRUE(file.readAll() == it.value()->bytes);
    }
    QFile json(unpacked + QStringLiteral("/festival.json"));
    ASSERT_TRUE(json.open(QIODevice::ReadOnly));
    const auto decoded = festivalProjectFromJson(QJsonDocument::fromJson(json.readAll()).object());
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(*decoded, project);
}

TEST_F(ArchiveExport, ProgressCountsEveryDocumentByteAndAStopLeavesNothing)
{
    test::TempStoreFolder temporary;
    // Exports go to a temporary folder of the test's own, so leftovers can be found by listing it.
    // The override has to stay alive until the last export below.
    const test::TemporaryFolderOverride redirected(temporary.path());

    FestivalProject project = festivalNamed(QStringLiteral("Gros"));
    Artist artist = artistNamed(QStringLiteral("Alpha"));
    const ArtistDocument big = documentStored(newStoredFilename(QStringLiteral("video.mov")));
    const ArtistDocument small = documentStored(newStoredFilename(QStringLiteral("notes.txt")));
    artist.documents = QList<ArtistDocument> {big, small};
    project.artists = {artist};
    const QString folder = documents() + QLatin1Char('/') + artistDocumentsFolderName(artist.id) + QLatin1Char('/');
    writeFile(folder + big.storedFilename,
        filled(QByteArray("\0\0\0\x14"
                          "ftypqt  ",
                   12),
            3 << 20, false));
    writeFile(folder + small.storedFilename, filled("Notes\n", 100000, true));
    // 3145728 + 100000 = 3245728 bytes. The total covers the documents alone; festival.json is not
    // counted.
    const qint64 total = (3 << 20) + 100000;

    qint64 last = 0;
    qint64 lastTotal = 0;
    int calls = 0;
    bool monotonic = true;
    // The callback receives the bytes done and the total, and returns true to stop. Returning
    // false here lets the export finish while the calls are recorded.
    auto result = exportFestivalArchive(project, documents(), [&](qint64 done, qint64 all) {
        monotonic = monotonic && done >= last;
        last = done;
        lastTotal = all;
        ++calls;
        return false;
    });
    ASSERT_TRUE(result.ok()) << result.errorMessage.toStdString();
    keep(result.archivePath);
    EXPECT_TRUE(monotonic);
    // There are two documents, so one report per finished file would give no more than two calls.
    EXPECT_GT(calls, 2) << "reported while one large file is written, not only at its end";
    EXPECT_EQ(last, total);
    EXPECT_EQ(lastTotal, total);

    // Stopping part way through the large file, or at the very first chunk.
    for (const qint64 stopAt : {qint64(1), qint64(1) << 20}) {
        SCOPED_TRACE(stopAt);
        // The first archive is still there, so the folder is not empty. Comparing with this
        // listing shows that the stopped export added nothing and removed nothing.
        const QStringList before = QDir(temporary.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        // 1 stops at the first report with any byte done. 1 << 20 is 1048576, about a third of the
        // large file, so the stop comes while that file is being written.
        result = exportFestivalArchive(project, documents(), [&](qint64 done, qint64) { return done >= stopAt; });
        EXPECT_FALSE(result.ok());
        EXPECT_TRUE(result.cancelled);
        // Stopping is the user's choice, not an error: the result is not ok, yet it carries no
        // message to show.
        EXPECT_EQ(result.errorMessage, QString());
        EXPECT_EQ(QDir(temporary.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
    }
}
