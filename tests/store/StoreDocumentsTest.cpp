/*
 * Checks how the store takes in, finds, copies and deletes the files behind artist and festival
 * documents. A test creates a source file in an "incoming" folder, hands its URL to the store,
 * then looks at three places: the record in memory, the projects file and the document folder on
 * disk. Records hold a stored file name, and the folder follows from the artist id or from the
 * festival id and category. Duplicates must therefore own their files, and a stored name must not
 * lead out of its folder.
 */
#include "StoreTestSupport.h"

#include "platform/UuidText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QUrl>

#include <gtest/gtest.h>

#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using namespace scenovo;
using namespace scenovo::test;

namespace {

// Two festivals with one artist each. The store selects the first, so "artist" can be reached,
// while "stranger" exists in the file but lies outside the selection.
class StoreDocuments : public ::testing::Test, protected StoreFixture
{
protected:
    // Replaces the projects file, the members and the store, so a test may call it again in a loop
    // to start from a fresh state.
    void SetUp() override
    {
        FestivalProject festival = makeFestival(QStringLiteral("Nuits"));
        artist = makeArtist(QStringLiteral("Alpha"), QStringLiteral("MAIN STAGE"), festival.profile.days.first().id);
        festival.artists = {artist};
        other = makeFestival(QStringLiteral("Autre"));
        stranger = makeArtist(QStringLiteral("Beta"), QStringLiteral("MAIN STAGE"), std::nullopt);
        other.artists = {stranger};
        writeProjects({festival, other});
        store = makeStore();
        festivalID = festival.id;
        // The tests rely on the store choosing the first festival by itself, so a different choice
        // stops here rather than in confusing failures later.
        ASSERT_EQ(store->selectedProjectID(), festivalID);
    }

    // Writes a file to be added and returns its local URL. It lies beside the documents folder,
    // not inside it, so it can't be mistaken for a stored copy.
    QUrl source(const QString &name, const QByteArray &bytes = "content")
    {
        QDir().mkpath(path(QStringLiteral("incoming")));
        writeFile(QStringLiteral("incoming/") + name, bytes);
        return QUrl::fromLocalFile(path(QStringLiteral("incoming/") + name));
    }
    // Reads the current state from the store as a copy. The result is dereferenced unchecked, so
    // the selected festival needs at least one artist, and an unknown id yields the first one.
    Artist stored(const QUuid &id) const { return *store->artistWithID(id); }
    // Builds the path by hand instead of asking artistDocumentPath, so the place of a file is
    // checked independently of the store's own lookup.
    QString artistFile(const QUuid &artistID, const QString &storedName) const
    {
        return store->documentsDirectory() + QLatin1Char('/') + artistDocumentsFolderName(artistID) + QLatin1Char('/')
            + storedName;
    }
    // A file that can't be opened gives empty bytes, so a comparison with expected content fails
    // for a missing file too.
    static QByteArray contentOf(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    std::unique_ptr<FestivalStore> store;
    // The artist as written in SetUp, without documents. It doesn't follow later changes; stored()
    // does.
    Artist artist;
    Artist stranger;
    FestivalProject other;
    QUuid festivalID;
};

} // namespace

// Kind and received flags are worked out separately from the name. "patch-rider.pdf" has the one
// kind rider but sets both flags, and "rider.xlsx" is a spreadsheet that still marks the rider as
// received. A name with neither word leaves the flags without a value, not false.
TEST_F(StoreDocuments, AddingCopiesTheFileAndSetsReceivedFlagsFromTheName)
{
    const struct
    {
        const char *name;
        ArtistDocumentKind kind;
        std::optional<bool> rider;
        std::optional<bool> patch;
    } cases[] = {
        {"Rider FINAL.pdf", ArtistDocumentKind::rider, true, std::nullopt},
        {"patch-rider.pdf", ArtistDocumentKind::rider, true, true},
        {"rider.xlsx", ArtistDocumentKind::spreadsheet, true, std::nullopt},
        {"plan.pdf", ArtistDocumentKind::other, std::nullopt, std::nullopt},
    };
    for (const auto &c : cases) {
        // Starts again for each case, because flags, document list and undo depth would otherwise
        // carry over from the previous one.
        SetUp();
        const QString name = QString::fromLatin1(c.name);
        QSignalSpy saves(store.get(), &FestivalStore::projectsChanged);
        const DocumentAddResult result = store->addArtistDocument(source(name), artist.id, QStringLiteral("audio"));
        ASSERT_TRUE(result.ok()) << result.message().toStdString();
        EXPECT_EQ(result.document->kind, c.kind) << c.name;
        EXPECT_EQ(result.document->originalName, name);
        EXPECT_EQ(result.document->department, QStringLiteral("audio"));
        // The time comes from the fixture's clock, which the test doesn't move, so it can be
        // compared exactly.
        EXPECT_EQ(result.document->addedAt, clocks.now());
        const Artist after = stored(artist.id);
        ASSERT_TRUE(after.documents.has_value());
        EXPECT_EQ(*after.documents, QList<ArtistDocument> {*result.document});
        EXPECT_EQ(after.riderReceived, c.rider) << c.name;
        EXPECT_EQ(after.patchReceived, c.patch) << c.name;
        EXPECT_EQ(contentOf(artistFile(artist.id, result.document->storedFilename)), QByteArray("content"));
        // Everything reached the file and folds into one undo step.
        EXPECT_EQ(savedProjects()->first().artists.first(), after);
        EXPECT_EQ(store->undoDepth(), 1);
    }
}

// The stored name is a prefix, a dash and the original name with colons turned into dashes: "10:30
// rider.pdf" ends as "-10-30 rider.pdf". The prefix differs for each addition, so adding one file
// twice gives two files and two records.
TEST_F(StoreDocuments, ColonsInTheNameAndTwoAdditionsOfOneFile)
{
    const QUrl url = source(QStringLiteral("10:30 rider.pdf"));
    const auto first = store->addArtistDocument(url, artist.id, QStringLiteral("video"));
    const auto second = store->addArtistDocument(url, artist.id, QStringLiteral("video"));
    ASSERT_TRUE(first.ok() && second.ok());
    EXPECT_TRUE(first.document->storedFilename.endsWith(QStringLiteral("-10-30 rider.pdf")));
    EXPECT_EQ(first.document->originalName, QStringLiteral("10:30 rider.pdf"));
    EXPECT_NE(first.document->storedFilename, second.document->storedFilename);
    EXPECT_EQ(stored(artist.id).documents->size(), 2);
    EXPECT_TRUE(QFileInfo::exists(artistFile(artist.id, second.document->storedFilename)));
}

// The artist is looked up in the selected festival alone, and without the fallback to the first
// artist that artistWithID has. A file meant for one artist thus can't end up with another.
TEST_F(StoreDocuments, ArtistOfAnotherFestivalIsNotFoundAndNothingIsCreated)
{
    // The raw bytes are kept, so that even a save with equal content but a different layout would
    // be noticed.
    const QByteArray before = readFile(QStringLiteral("festival-projects.json"));
    const auto result
        = store->addArtistDocument(source(QStringLiteral("rider.pdf")), stranger.id, QStringLiteral("video"));
    EXPECT_FALSE(result.ok());
    EXPECT_EQ(result.error, DocumentStoreError::artistNotFound);
    EXPECT_EQ(result.message(), QStringLiteral("Artiste introuvable."));
    EXPECT_FALSE(
        QFileInfo::exists(store->documentsDirectory() + QLatin1Char('/') + artistDocumentsFolderName(stranger.id)));
    EXPECT_EQ(readFile(QStringLiteral("festival-projects.json")), before);
    EXPECT_FALSE(store->canUndo());
}

// Failures come in two forms: a store error with an enum value, or a file error that has just a
// message. Callers should test ok() and show message(), since error may be empty on failure.
TEST_F(StoreDocuments, AMissingSourceReportsTheFileErrorAndStoresNothing)
{
    const auto result = store->addArtistDocument(
        QUrl::fromLocalFile(path(QStringLiteral("nope.pdf"))), artist.id, QStringLiteral("video"));
    EXPECT_FALSE(result.ok());
    EXPECT_FALSE(result.error.has_value());
    EXPECT_FALSE(result.message().isEmpty());
    EXPECT_FALSE(stored(artist.id).documents.has_value());
    EXPECT_FALSE(store->canUndo());
}

TEST_F(StoreDocuments, RemovingDeletesTheFileOrJustTheRecordWhenTheFileIsGone)
{
    const auto a = store->addArtistDocument(source(QStringLiteral("a.pdf")), artist.id, QStringLiteral("video"));
    const auto b = store->addArtistDocument(source(QStringLiteral("b.pdf")), artist.id, QStringLiteral("video"));
    ASSERT_TRUE(a.ok() && b.ok());
    const QString fileA = artistFile(artist.id, a.document->storedFilename);
    // The file and its record go together, and the other document stays in the list.
    store->removeArtistDocument(*a.document, artist.id);
    EXPECT_FALSE(QFileInfo::exists(fileA));
    EXPECT_EQ(*stored(artist.id).documents, QList<ArtistDocument> {*b.document});

    // Takes the file away behind the store's back. The record must still be removable, or it would
    // stay in the list for good.
    ASSERT_TRUE(QFile::remove(artistFile(artist.id, b.document->storedFilename)));
    store->removeArtistDocument(*b.document, artist.id);
    // Removing the last document leaves a list that is present but empty. It doesn't return to "no
    // list", and the saved file keeps that difference.
    EXPECT_EQ(stored(artist.id).documents, QList<ArtistDocument> {});
    EXPECT_EQ(savedProjects()->first().artists.first().documents, QList<ArtistDocument> {});
}

// An artist that never had a document list gets an empty one from the call, and this counts as a
// change: it is saved and can be undone.
TEST_F(StoreDocuments, RemovingFromAnAbsentListStoresAnEmptyList)
{
    clocks.advance(5);
    store->removeArtistDocument(ArtistDocument {}, artist.id);
    EXPECT_EQ(stored(artist.id).documents, QList<ArtistDocument> {});
    EXPECT_TRUE(store->canUndo());
    EXPECT_EQ(savedProjects()->first().artists.first().documents, QList<ArtistDocument> {});
}

// A stored name read from the projects file may hold a path. Lookup, duplication and removal must
// treat such a name as having no file, while the record itself can still be copied and deleted.
TEST_F(StoreDocuments, AHostileStoredNameNeverTouchesAFileOutsideTheFolder)
{
    writeFile(QStringLiteral("keep.txt"), "precious");
    ArtistDocument hostile;
    hostile.id = QUuid::createUuid();
    // Two steps up: the first leaves the artist's folder, the second the documents folder, which
    // ends where keep.txt lies.
    hostile.storedFilename = QStringLiteral("../../keep.txt");
    Artist withHostile = artist;
    withHostile.documents = QList<ArtistDocument> {hostile};
    FestivalProject festival = store->currentProject();
    festival.artists = {withHostile};
    // The record is planted through the projects file and a new store, because addArtistDocument
    // makes up the stored name itself.
    writeProjects({festival, other});
    store = makeStore();
    // The artist's folder exists, as it does once a document was added, so a
    // "../" name would resolve to the file outside.
    ASSERT_TRUE(QDir().mkpath(store->documentsDirectory() + QLatin1Char('/') + artistDocumentsFolderName(artist.id)));

    EXPECT_EQ(store->artistDocumentPath(hostile, artist.id), std::nullopt);
    // Duplicating never copies the outside file into the copy's folder.
    const std::optional<QUuid> copyID = store->duplicateArtist(artist.id);
    ASSERT_TRUE(copyID.has_value());
    const ArtistDocument copied = stored(*copyID).documents->first();
    // Nothing was copied, so the duplicated record keeps the old name. Where a file is copied, the
    // name changes.
    EXPECT_EQ(copied.storedFilename, hostile.storedFilename);
    EXPECT_EQ(store->artistDocumentPath(copied, *copyID), std::nullopt);
    // Hidden files are listed too. A folder that was not created also gives an empty list, so both
    // outcomes pass.
    EXPECT_TRUE(QDir(store->documentsDirectory() + QLatin1Char('/') + artistDocumentsFolderName(*copyID))
                    .entryList(QDir::Files | QDir::Hidden)
                    .isEmpty());
    // The record disappears from the list although its name points at no file the store will
    // delete.
    store->removeArtistDocument(hostile, artist.id);
    EXPECT_EQ(readFile(QStringLiteral("keep.txt")), QByteArray("precious"));
    EXPECT_EQ(stored(artist.id).documents, QList<ArtistDocument> {});

    ArtistDocument slash = hostile;
    // An absolute path this time, passed through the festival functions, which must hold to the
    // same rule.
    slash.storedFilename = path(QStringLiteral("keep.txt"));
    store->removeFestivalDocument(slash, FestivalDocumentCategory::technical);
    EXPECT_EQ(readFile(QStringLiteral("keep.txt")), QByteArray("precious"));
}

// Each category has its own list in the profile and its own folder on disk. A category without
// additions keeps no list at all, and festival documents carry no department.
TEST_F(StoreDocuments, FestivalDocumentsByCategory)
{
    const auto technical
        = store->addFestivalDocument(source(QStringLiteral("plan.pdf")), FestivalDocumentCategory::technical);
    const auto mapping
        = store->addFestivalDocument(source(QStringLiteral("map.png")), FestivalDocumentCategory::pixelMapping);
    ASSERT_TRUE(technical.ok() && mapping.ok());
    EXPECT_FALSE(technical.document->department.has_value());
    const FestivalProject current = store->currentProject();
    EXPECT_EQ(current.profile.technicalDocuments, QList<ArtistDocument> {*technical.document});
    EXPECT_EQ(current.profile.pixelMappingDocuments, QList<ArtistDocument> {*mapping.document});
    EXPECT_FALSE(current.profile.visuals3D.has_value());

    const QUrl folder = store->festivalDocumentsFolder(FestivalDocumentCategory::pixelMapping, current);
    // The folder name joins the festival id and the category, so two categories of one festival
    // can't mix their files. The trailing slash marks the URL as a folder.
    EXPECT_TRUE(folder.toLocalFile().endsWith(
        QStringLiteral("/Documents/festival-") + uuidText(current.id) + QStringLiteral("-pixelMapping/")));
    // This local name hides the fixture's path() helper for the rest of the test.
    const auto path = store->festivalDocumentPath(*mapping.document, FestivalDocumentCategory::pixelMapping, current);
    ASSERT_TRUE(path.has_value());
    EXPECT_EQ(contentOf(*path), QByteArray("content"));

    store->removeFestivalDocument(*mapping.document, FestivalDocumentCategory::pixelMapping);
    // Uses the path fetched before the removal, as the file itself has to be gone and not just its
    // record.
    EXPECT_FALSE(QFileInfo::exists(*path));
    EXPECT_EQ(store->currentProject().profile.pixelMappingDocuments, QList<ArtistDocument> {});
}

// The copy gets a new stored name in the folder of the new artist. If both records shared one
// file, deleting it from the original would leave the duplicate without its document.
TEST_F(StoreDocuments, ADuplicatedArtistOwnsCopiesOfTheFiles)
{
    const auto added = store->addArtistDocument(
        source(QStringLiteral("rider.pdf"), "rider bytes"), artist.id, QStringLiteral("video"));
    ASSERT_TRUE(added.ok());
    const auto copyID = store->duplicateArtist(artist.id);
    ASSERT_TRUE(copyID.has_value());
    const ArtistDocument copied = stored(*copyID).documents->first();
    EXPECT_NE(copied.storedFilename, added.document->storedFilename);

    // The original goes first, so the content read below can only come from a separate file.
    store->removeArtistDocument(*added.document, artist.id);
    const auto copyPath = store->artistDocumentPath(copied, *copyID);
    ASSERT_TRUE(copyPath.has_value());
    EXPECT_EQ(contentOf(*copyPath), QByteArray("rider bytes"));
    EXPECT_TRUE(copyPath->contains(artistDocumentsFolderName(*copyID)));
}

TEST_F(StoreDocuments, ADuplicatedFestivalOwnsCopiesOfAllItsFiles)
{
    const auto artistDoc
        = store->addArtistDocument(source(QStringLiteral("patch.pdf"), "patch"), artist.id, QStringLiteral("video"));
    const auto festivalDoc
        = store->addFestivalDocument(source(QStringLiteral("3d.png"), "3d"), FestivalDocumentCategory::visuals3D);
    ASSERT_TRUE(artistDoc.ok() && festivalDoc.ok());
    // Duplicating also selects the copy, so currentProject() below is the new festival.
    const QUuid copyID = store->duplicateProject();
    ASSERT_EQ(store->selectedProjectID(), copyID);
    const FestivalProject copy = store->currentProject();
    const Artist copiedArtist = copy.artists.first();
    // Artist folders are named after the artist id alone, so a copied artist with the old id would
    // share the original's folder.
    ASSERT_NE(copiedArtist.id, artist.id);

    // Back to the original, because the removals act on the selected festival.
    store->selectProject(festivalID);
    store->removeArtistDocument(*artistDoc.document, artist.id);
    store->removeFestivalDocument(*festivalDoc.document, FestivalDocumentCategory::visuals3D);

    // The original is still selected here, so this lookup works from the artist id without needing
    // its festival to be selected. The festival lookup is given the copy explicitly.
    const auto artistPath = store->artistDocumentPath(copiedArtist.documents->first(), copiedArtist.id);
    const auto festivalPath
        = store->festivalDocumentPath(copy.profile.visuals3D->first(), FestivalDocumentCategory::visuals3D, copy);
    ASSERT_TRUE(artistPath && festivalPath);
    EXPECT_EQ(contentOf(*artistPath), QByteArray("patch"));
    EXPECT_EQ(contentOf(*festivalPath), QByteArray("3d"));
}

// Exporting must be free of side effects: the projects file stays the same byte for byte and no
// undo step is added. The archive is named after the festival.
TEST_F(StoreDocuments, ArchiveExportReadsTheStoreFoldersAndChangesNothing)
{
    ASSERT_TRUE(store->addArtistDocument(source(QStringLiteral("rider.pdf")), artist.id, QStringLiteral("video")).ok());
    const QByteArray before = readFile(QStringLiteral("festival-projects.json"));
    const qsizetype depth = store->undoDepth();
    const FestivalArchiveResult result = store->exportFestivalArchive(store->currentProject());
    ASSERT_TRUE(result.ok()) << result.errorMessage.toStdString();
    EXPECT_TRUE(result.archivePath.endsWith(QStringLiteral("/Nuits.kvxfestival")));
    EXPECT_GT(QFileInfo(result.archivePath).size(), 0);
    EXPECT_EQ(readFile(QStringLiteral("festival-projects.json")), before);
    EXPECT_EQ(store->undoDepth(), depth);
    // Deletes the whole folder around the archive, so an export must not place it in a folder that
    // holds other things.
    QDir(QFileInfo(result.archivePath).absolutePath()).removeRecursively();
}

// Anything that is not a regular local file is refused with one message, before reading starts.
// Opening a pipe without a writer would wait forever, and a device such as /dev/zero never ends.
TEST_F(StoreDocuments, OnlyLocalRegularFilesAreCopied)
{
    const QString refused = QStringLiteral("ce n’est pas un fichier local.");
    // Folder, pipe and socket have names ending in .pdf, so the refusal must come from the type of
    // the file and not from its extension.
    QDir().mkpath(path(QStringLiteral("incoming/folder.pdf")));
    const QString fifo = path(QStringLiteral("incoming/pipe.pdf"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString socketPath = path(QStringLiteral("incoming/socket.pdf"));
    const int socketFd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(socketFd, 0);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    const QByteArray nativeSocket = QFile::encodeName(socketPath);
    // Socket paths have a small fixed size. The strict comparison leaves room for the final zero,
    // which the zeroed structure already supplies. A long temporary path stops the test here
    // instead of overrunning the buffer.
    ASSERT_LT(size_t(nativeSocket.size()), sizeof(address.sun_path));
    std::memcpy(address.sun_path, nativeSocket.constData(), size_t(nativeSocket.size()));
    // Binding is what creates the socket file on disk.
    ASSERT_EQ(::bind(socketFd, reinterpret_cast<sockaddr *>(&address), sizeof(address)), 0);

    const struct
    {
        const char *label;
        QUrl url;
    } cases[] = {
        {"folder", QUrl::fromLocalFile(path(QStringLiteral("incoming/folder.pdf")))},
        {"pipe", QUrl::fromLocalFile(fifo)},
        {"socket", QUrl::fromLocalFile(socketPath)},
        {"device", QUrl::fromLocalFile(QStringLiteral("/dev/zero"))},
        {"web address", QUrl(QStringLiteral("http://example.com/rider.pdf"))},
        {"no address", QUrl()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        // A pipe with no writer must not block: the add returns at once.
        const auto result = store->addArtistDocument(c.url, artist.id, QStringLiteral("video"));
        EXPECT_FALSE(result.ok());
        EXPECT_EQ(result.message(), refused);
        // The festival route is tried with the same sources, since it must apply the same check.
        const auto festivalResult = store->addFestivalDocument(c.url, FestivalDocumentCategory::technical);
        EXPECT_EQ(festivalResult.message(), refused);
    }
    ::close(socketFd);
    EXPECT_FALSE(stored(artist.id).documents.has_value());
    EXPECT_FALSE(store->canUndo());
    // The System filter is needed because pipes, sockets and devices are left out of a normal
    // listing. A folder that doesn't exist lists as empty too.
    const QDir artistFolder(store->documentsDirectory() + QLatin1Char('/') + artistDocumentsFolderName(artist.id));
    EXPECT_TRUE(artistFolder.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System).isEmpty());
}

// A link is followed: the copy is a regular file with the target's content. Permissions are not
// taken over from the source, so a script readable and executable by everyone becomes a file that
// its owner can read, with no execute bits and nothing for group or others.
TEST_F(StoreDocuments, ALinkToAFileIsCopiedAndCopiesAreNeverExecutable)
{
    const QUrl program = source(QStringLiteral("setup.sh"), "#!/bin/sh\necho hi\n");
    // Gives the source mode 755, so permissions carried over by the copy would show up in the
    // checks below.
    ASSERT_TRUE(QFile::setPermissions(program.toLocalFile(),
        QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther
            | QFile::ExeOther));
    const QString link = path(QStringLiteral("incoming/rider-link.pdf"));
    ASSERT_TRUE(QFile::link(source(QStringLiteral("rider.pdf"), "%PDF-1.4").toLocalFile(), link));

    const QList<QUrl> sources = {program, QUrl::fromLocalFile(link)};
    for (const QUrl &url : sources) {
        SCOPED_TRACE(url.fileName().toStdString());
        const auto result = store->addArtistDocument(url, artist.id, QStringLiteral("video"));
        ASSERT_TRUE(result.ok()) << result.message().toStdString();
        const QFileInfo copy(artistFile(artist.id, result.document->storedFilename));
        EXPECT_TRUE(copy.isFile());
        EXPECT_FALSE(copy.isSymLink());
        EXPECT_TRUE(copy.permissions() & QFile::ReadOwner);
        EXPECT_FALSE(copy.permissions()
            & (QFile::ExeOwner | QFile::ExeUser | QFile::ExeGroup | QFile::ExeOther | QFile::ReadGroup
                | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther));
    }
    // Index 1 is the link, which was added second. The bytes are those of the file it points to.
    EXPECT_EQ(contentOf(artistFile(artist.id, stored(artist.id).documents->at(1).storedFilename)), "%PDF-1.4");

    // Festival documents go through another function, so the missing execute bits are checked
    // there as well.
    const auto festival = store->addFestivalDocument(program, FestivalDocumentCategory::visuals3D);
    ASSERT_TRUE(festival.ok());
    const auto festivalPath
        = store->festivalDocumentPath(*festival.document, FestivalDocumentCategory::visuals3D, store->currentProject());
    ASSERT_TRUE(festivalPath.has_value());
    EXPECT_FALSE(QFileInfo(*festivalPath).permissions() & (QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther));
}
