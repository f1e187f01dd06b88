/*
 * Loading, migrating and saving the festival list are tested against real files in a temporary
 * folder. Making a store reads the list, or builds one festival from the legacy files or from
 * defaults when there is no usable list, and writes the result at once. A list that cannot be
 * decoded or read is first moved aside under a new name. Later changes rewrite the file, and a
 * failed write leaves the change in memory and prints one console line. The tests break the file
 * or folder at a chosen moment, before the store is made for load faults and after it for save
 * faults.
 */
#include "StoreTestSupport.h"

#include "store/FestivalFileWriter.h"
#include "support/DataFileFaults.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

using namespace scenovo;
using namespace scenovo::test;

namespace {

// Each test gets its own folder and clock. Tests that loop over cases create further fixtures
// inside the loop when a case must not see the files of the one before.
class StoreLoad : public ::testing::Test, public StoreFixture
{
};

// Checks the festival a store creates when it finds nothing to load. Its dates are compared for
// equality with the manual clock, so call this before the clock is advanced. A failed ASSERT
// leaves this helper only, and the calling test carries on.
void expectOneDefaultFestival(const FestivalStore &store, const ManualClocks &clocks)
{
    ASSERT_EQ(store.projects().size(), 1);
    const FestivalProject p = store.projects().first();
    EXPECT_EQ(store.selectedProjectID(), p.id);
    EXPECT_EQ(p.profile.name, QStringLiteral("NOUVEAU FESTIVAL"));
    EXPECT_EQ(p.profile.location, QString());
    EXPECT_EQ(p.profile.date, clocks.now());
    ASSERT_EQ(p.profile.days.size(), 1);
    EXPECT_EQ(p.profile.days.first().name, QStringLiteral("Jour 1"));
    EXPECT_EQ(p.profile.days.first().date, clocks.now());
    EXPECT_EQ(p.profile.selectedDayID, p.profile.days.first().id);
    EXPECT_EQ(p.profile.selectedStage, QStringLiteral("Toutes les scènes"));
    EXPECT_TRUE(p.artists.isEmpty());
    EXPECT_EQ(p.createdAt, clocks.now());
}

// Returns bare file names, sorted, not full paths. The Files filter leaves out pipes, devices and
// broken links, so the test for such entries needs a wider listing of its own.
QStringList asideFiles(const QString &folder)
{
    return QDir(folder).entryList({QStringLiteral("festival-projects.unreadable-*.json")}, QDir::Files, QDir::Name);
}

} // namespace

TEST_F(StoreLoad, KeptAsideFileAndFailedSaveEachPrintOneConsoleLineNamingTheFile)
{
    writeFile(QStringLiteral("festival-projects.json"), "[{\"broken\"");
    // Declared outside the capture block because the second half of the test goes on using the
    // same store.
    std::unique_ptr<FestivalStore> store;
    QStringList lines;
    {
        // The capture covers just the construction of the store, so the single line counted below
        // comes from loading.
        ConsoleCapture console;
        store = makeStore();
        lines = console.kvxLines();
    }
    const QStringList aside = asideFiles(folder.path());
    ASSERT_EQ(aside.size(), 1);
    ASSERT_EQ(lines.size(), 1) << qPrintable(lines.join(u'\n'));
    // The line has to give the new name of the file, since that is where the user finds the old
    // content.
    EXPECT_TRUE(lines.first().contains(aside.first())) << qPrintable(lines.first());

    // A folder in place of the file makes the atomic write fail.
    QFile::remove(projectsPath());
    ASSERT_TRUE(QDir().mkpath(projectsPath()));
    {
        ConsoleCapture console;
        store->createProject();
        lines = console.kvxLines();
    }
    ASSERT_EQ(lines.size(), 1) << qPrintable(lines.join(u'\n'));
    EXPECT_TRUE(lines.first().contains(projectsPath())) << qPrintable(lines.first());
    // The failed save does not roll back the change: the default festival and the new one are both
    // in the list.
    EXPECT_EQ(store->projects().size(), 2);
}

TEST_F(StoreLoad, MissingOrEmptyFileMigratesToOneDefaultFestivalAndWritesIt)
{
    // No value means that no file is written at all, while "[]" is a valid list without festivals.
    // Neither counts as unreadable, so nothing is moved aside.
    for (const std::optional<QByteArray> &content : {std::optional<QByteArray>(), std::optional(QByteArray("[]"))}) {
        // The first case leaves a saved festival in its folder, which the second would load if
        // they shared one.
        StoreFixture f;
        if (content)
            f.writeFile(QStringLiteral("festival-projects.json"), *content);
        auto store = f.makeStore();
        expectOneDefaultFestival(*store, f.clocks);
        EXPECT_EQ(f.savedProjects(), store->projects());
        EXPECT_TRUE(asideFiles(f.folder.path()).isEmpty());
        EXPECT_TRUE(QFileInfo(f.path(QStringLiteral("Documents"))).isDir());
        // The migration is saved but is not a step the user can undo.
        EXPECT_FALSE(store->canUndo());
    }
}

TEST_F(StoreLoad, UndecodableFileIsKeptByteForByteBeforeTheMigration)
{
    // In order: JSON that breaks off, valid JSON of the wrong type, an array whose entry is no
    // festival, and a file of zero bytes. The last differs from "[]", which decodes to an empty
    // list and is not kept.
    const QByteArray broken[] = {
        QByteArray("[{\"id\": \"truncated"),
        QByteArray("{\"not\": \"an array\"}"),
        QJsonDocument(QJsonArray {QJsonObject {{QStringLiteral("id"), QStringLiteral("x")}}}).toJson(),
        QByteArray(),
    };
    QStringList kept;
    // The rounds share one folder and one clock reading, and each must still add a file. If a new
    // aside file replaced an older one, the count would fall short.
    for (const QByteArray &bytes : broken) {
        // Overwrites the valid file that the previous round's migration has written.
        writeFile(QStringLiteral("festival-projects.json"), bytes);
        auto store = makeStore();
        expectOneDefaultFestival(*store, clocks);
        const QStringList aside = asideFiles(folder.path());
        ASSERT_EQ(aside.size(), kept.size() + 1) << bytes.constData();
        QString added;
        // Finds the one name that was not there after the previous round, so the bytes are
        // compared with the right file.
        for (const QString &name : aside) {
            if (!kept.contains(name))
                added = name;
        }
        EXPECT_EQ(readFile(added), bytes);
        kept = aside;
        EXPECT_EQ(savedProjects(), store->projects());
    }
}

TEST_F(StoreLoad, ValidFileIsLoadedNotRewrittenAndSelectsTheFirstActiveFestival)
{
    const FestivalProject archived = makeFestival(QStringLiteral("A"), 1, true);
    const FestivalProject active1 = makeFestival(QStringLiteral("B"));
    const FestivalProject active2 = makeFestival(QStringLiteral("C"));
    writeProjects({archived, active1, active2});
    // Content and time are both taken before the store is made. Equal bytes alone would not reveal
    // a rewrite with the same content; the modification time does.
    const QByteArray before = readFile(QStringLiteral("festival-projects.json"));
    const QDateTime mtime = QFileInfo(projectsPath()).lastModified();
    auto store = makeStore();
    EXPECT_EQ(store->projects(), (QList<FestivalProject> {archived, active1, active2}));
    // The archived festival at index 0 is passed over in favour of the first active one.
    EXPECT_EQ(store->selectedProjectID(), active1.id);
    EXPECT_EQ(readFile(QStringLiteral("festival-projects.json")), before);
    EXPECT_EQ(QFileInfo(projectsPath()).lastModified(), mtime);
    EXPECT_TRUE(asideFiles(folder.path()).isEmpty());

    writeProjects({archived, makeFestival(QStringLiteral("D"), 1, true)});
    // With no active festival in the list, loading falls back to the first entry, archived or not.
    EXPECT_EQ(makeStore()->selectedProjectID(), archived.id);
}

// With no project list in the folder, the store builds one festival from the old artists file and
// the old profile file. An artist without a day is put on the profile's first day.
TEST_F(StoreLoad, LegacyFilesMigrateIntoOneFestival)
{
    FestivalProfile profile = makeFestival(QStringLiteral("LEGACY"), 2).profile;
    const QUuid firstDay = profile.days.first().id;
    // This id matches no day of the profile. The migration fills in missing days but does not
    // correct unknown ones, so the artist keeps it.
    const QUuid strayDay = QUuid::createUuid();
    const Artist noDay = makeArtist(QStringLiteral("Sans jour"), QStringLiteral("S"), std::nullopt);
    const Artist withDay = makeArtist(QStringLiteral("Avec jour"), QStringLiteral("S"), strayDay);
    writeFile(QStringLiteral("artists.json"), QJsonDocument(toJson(QList<Artist> {noDay, withDay})).toJson());
    writeFile(QStringLiteral("festival-profile.json"), QJsonDocument(toJson(profile)).toJson());

    auto store = makeStore();
    ASSERT_EQ(store->projects().size(), 1);
    const FestivalProject p = store->projects().first();
    EXPECT_EQ(p.profile, profile);
    ASSERT_EQ(p.artists.size(), 2);
    EXPECT_EQ(p.artists.at(0).festivalDayID, firstDay);
    Artist expected = noDay;
    expected.festivalDayID = firstDay;
    // Apart from the day, the artist must come through the migration unchanged, including its id.
    EXPECT_EQ(p.artists.at(0), expected);
    EXPECT_EQ(p.artists.at(1), withDay);
    EXPECT_EQ(p.createdAt, clocks.now());
    EXPECT_EQ(store->selectedProjectID(), p.id);
    EXPECT_EQ(savedProjects(), store->projects());
    // The legacy files are read, never written.
    EXPECT_EQ(readFile(QStringLiteral("festival-profile.json")), QJsonDocument(toJson(profile)).toJson());
}

TEST_F(StoreLoad, LegacyFallbacks)
{
    // A profile without days still gets "Jour 1"; an undecodable artists file gives no artists.
    QJsonObject profile {{QStringLiteral("name"), QStringLiteral("OLD")},
        {QStringLiteral("location"), QStringLiteral("Nantes")}, {QStringLiteral("date"), 770000000.0}};
    writeFile(QStringLiteral("festival-profile.json"), QJsonDocument(profile).toJson());
    // The name is a number, and this one bad entry costs the whole list, not just the artist it
    // belongs to.
    writeFile(QStringLiteral("artists.json"), "[{\"name\": 1}]");
    auto store = makeStore();
    const FestivalProject p = store->currentProject();
    EXPECT_EQ(p.profile.name, QStringLiteral("OLD"));
    ASSERT_EQ(p.profile.days.size(), 1);
    EXPECT_EQ(p.profile.days.first().name, QStringLiteral("Jour 1"));
    // The added day takes the date of the legacy profile, not the current time.
    EXPECT_EQ(p.profile.days.first().date, 770000000.0);
    EXPECT_TRUE(p.artists.isEmpty());

    // An undecodable profile gives the default one, artists still migrate.
    StoreFixture second;
    // The profile has a location but no name, so it cannot be decoded and is replaced as a whole.
    // The location "x" is not carried into the default profile.
    second.writeFile(QStringLiteral("festival-profile.json"), "{\"location\": \"x\"}");
    const Artist a = makeArtist(QStringLiteral("A"), QStringLiteral("S"), std::nullopt);
    second.writeFile(QStringLiteral("artists.json"), QJsonDocument(toJson(QList<Artist> {a})).toJson());
    auto store2 = second.makeStore();
    const FestivalProject q = store2->currentProject();
    EXPECT_EQ(q.profile.name, QStringLiteral("NOUVEAU FESTIVAL"));
    ASSERT_EQ(q.artists.size(), 1);
    // The day comes from the default profile, so the profile has to be settled before the artists
    // are given their days.
    EXPECT_EQ(q.artists.first().festivalDayID, q.profile.days.first().id);
}

// Edits the store step by step and compares the file with a complete new encoding after each step.
// A part of the file left over from an earlier state would show up as a difference in bytes.
TEST_F(StoreLoad, SavedFileIsPrettySortedAndMatchesAFreshEncodingAfterEdits)
{
    FestivalProject festival = makeFestival(QStringLiteral("F"), 2);
    festival.profile.logoData = QByteArray(5000, 'L');
    festival.profile.operatorLogoData = QByteArray(3000, 'O');
    // The quotes and the line break in the names have to be escaped in the file, so the comparison
    // covers escaping too.
    for (int i = 0; i < 5; ++i)
        festival.artists.append(
            fullArtist(QStringLiteral("A%1 \"quoted\"\n").arg(i), festival.profile.days.first().id));
    FestivalProject second = makeFestival(QStringLiteral("G"));
    second.artists.append(makeArtist(QStringLiteral("B"), QStringLiteral("S"), std::nullopt));
    writeProjects({festival, second});
    auto store = makeStore();
    const QUuid artistID = festival.artists.at(2).id;

    // Two checks: the bytes must equal a new encoding of the list in memory, and decoding them
    // must give that list back. The step name in the message tells which edit broke the file.
    const auto expectFileMatchesStore = [&](const char *step) {
        const QByteArray bytes = readFile(QStringLiteral("festival-projects.json"));
        EXPECT_EQ(bytes, prettyJson(toJson(store->projects()))) << step;
        EXPECT_EQ(savedProjects(), store->projects()) << step;
    };
    store->updateArtistStringField(artistID, ArtistTextField::name, QStringLiteral("Renamed é"));
    expectFileMatchesStore("artist field");
    FestivalProfile profile = store->currentProject().profile;
    profile.selectedDayID = profile.days.at(1).id;
    store->updateCurrentProfile(profile);
    expectFileMatchesStore("profile");
    // Works on the same profile copy as before, so the day selected in the previous step is kept
    // and the logo is the one difference.
    profile.logoData = QByteArray(4000, 'M');
    store->updateCurrentProfile(profile);
    expectFileMatchesStore("logo");
    store->deleteArtist(festival.artists.at(0).id);
    expectFileMatchesStore("delete");
    store->duplicateArtist(artistID);
    expectFileMatchesStore("duplicate");
    // How many of the edits this takes back does not matter here, since the file is compared with
    // whatever state the store holds afterwards.
    store->undo();
    expectFileMatchesStore("undo");
    store->selectProject(second.id);
    store->updateArtistBoolField(second.artists.first().id, ArtistBoolField::imag, true);
    expectFileMatchesStore("other festival");

    const QByteArray bytes = readFile(QStringLiteral("festival-projects.json"));
    // The layout is part of the format: two spaces per level and a space on both sides of the
    // colon.
    EXPECT_TRUE(bytes.startsWith("[\n  {\n    \"artists\" : [\n")) << bytes.left(60).constData();
    // Keys of each object are in ascending order.
    const qsizetype createdAt = bytes.indexOf("\"createdAt\"");
    // Together with "artists" at the start of the object, this gives the order artists, createdAt,
    // profile.
    const qsizetype profileKey = bytes.indexOf("\"profile\"");
    EXPECT_TRUE(createdAt > 0 && profileKey > createdAt);
}

// Checks the writer against Qt's own parser, with empty containers, escapes, a control character,
// a character outside the basic plane and numbers of very different size.
TEST(PrettyJson, WritesValidJsonThatReadsBackTheSame)
{
    QJsonObject object {{QStringLiteral("b"), QJsonArray {}}, {QStringLiteral("a"), QJsonObject {}},
        {QStringLiteral("text"), QStringLiteral("\"\\/\b\f\n\r\t\x01 é 𝄞 \u2028")},
        {QStringLiteral("numbers"), QJsonArray {0.1, -2.5e-9, 786000000.123456789, 1e300, -7.0, 0}},
        {QStringLiteral("nested"), QJsonArray {QJsonObject {{QStringLiteral("x"), true}}, QJsonValue::Null}}};
    const QByteArray bytes = prettyJson(object);
    QJsonParseError error;
    const QJsonDocument back = QJsonDocument::fromJson(bytes, &error);
    ASSERT_EQ(error.error, QJsonParseError::NoError) << bytes.constData();
    EXPECT_EQ(back.object(), object);
    const QJsonArray numbers = back.object().value(QStringLiteral("numbers")).toArray();
    // The double must come back exactly, so the writer needs enough digits. With six significant
    // digits, 786000000.123456789 would read back as 786000000.
    EXPECT_EQ(numbers.at(2).toDouble(), 786000000.123456789);
    EXPECT_EQ(numbers.at(1).toDouble(), -2.5e-9);
}

TEST_F(StoreLoad, FailedSaveKeepsThePreviousFileAndTheChangeInMemory)
{
    writeProjects({makeFestival(QStringLiteral("F"))});
    auto store = makeStore();
    // A folder in place of the file makes the atomic write fail.
    QFile::remove(projectsPath());
    // Renaming a file onto a folder fails, so this blocks the save without touching permissions
    // and works for any user.
    ASSERT_TRUE(QDir().mkpath(projectsPath()));
    store->createProject();
    EXPECT_EQ(store->projects().size(), 2);
    EXPECT_TRUE(QFileInfo(projectsPath()).isDir());
    QDir(projectsPath()).removeRecursively();
    // A save writes the complete list, so this one also brings the festival to disk whose own save
    // failed: one loaded plus two created makes three.
    store->createProject();
    EXPECT_EQ(savedProjects(), store->projects());
    EXPECT_EQ(store->projects().size(), 3);
}

// The path of the project list may hold something other than a readable file. The store must move
// that entry away as it is, without following or copying it, and then write a regular file in its
// place.
TEST(StoreLoadHostile, AnEntryThatIsNotAReadableFileIsMovedAsideItselfAndTheStoreStartsAfresh)
{
    for (const HostileCase &c : kHostileCases) {
        SCOPED_TRACE(c.name);
        StoreFixture f;
        // A user who is not bound by file permissions can read the entry anyway, so the case
        // proves nothing there and is skipped.
        if (!makeHostileEntry(f.projectsPath(), c.entry)) {
            std::printf("[  SKIP    ] %s: permissions do not apply to this user\n", c.name);
            continue;
        }
        std::unique_ptr<FestivalStore> store;
        {
            // Opening a pipe that has no writer can block without end, so the guard surrounds the
            // construction of the store and ends before the checks.
            HangGuard guard(c.name);
            store = f.makeStore();
        }
        expectOneDefaultFestival(*store, f.clocks);
        EXPECT_TRUE(QFileInfo(f.projectsPath()).isFile());
        // Needed as well as the check before it, because isFile follows a link and would accept
        // one that points to a regular file.
        EXPECT_FALSE(QFileInfo(f.projectsPath()).isSymLink());
        EXPECT_EQ(f.savedProjects(), store->projects());
        // System adds pipes, devices and broken links to the listing, which the Files filter alone
        // would hide.
        const QStringList aside = QDir(f.folder.path())
                                      .entryList({QStringLiteral("festival-projects.unreadable-*.json")},
                                          QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
        ASSERT_EQ(aside.size(), 1);
        // Checks the kind of the entry under its new name, which shows that the entry itself was
        // moved and not its content.
        EXPECT_TRUE(isTheHostileEntry(f.path(aside.first()), c.entry));
    }
}

// A pipe without a writer would block a reader, and a device need not ever reach an end. The store
// must therefore look at the kind of a legacy entry before reading it, and go on as if the file
// were absent.
TEST(StoreLoadHostile, LegacyFilesThatAreNotRegularFilesAreNeitherWaitedOnNorRead)
{
    StoreFixture f;
    ASSERT_TRUE(makeHostileEntry(f.path(QStringLiteral("artists.json")), HostileEntry::namedPipe));
    ASSERT_TRUE(makeHostileEntry(f.path(QStringLiteral("festival-profile.json")), HostileEntry::linkToDevice));
    std::unique_ptr<FestivalStore> store;
    {
        HangGuard guard("legacy files");
        store = f.makeStore();
    }
    expectOneDefaultFestival(*store, f.clocks);
    // Only read, never written: left where they are.
    EXPECT_TRUE(isTheHostileEntry(f.path(QStringLiteral("artists.json")), HostileEntry::namedPipe));
    EXPECT_TRUE(isTheHostileEntry(f.path(QStringLiteral("festival-profile.json")), HostileEntry::linkToDevice));
}

TEST_F(StoreLoad, AFailedSaveNamesItsCause)
{
    // One way to make a save fail, with the step and the system error that the console line has to
    // name.
    struct Case
    {
        const char *name;
        bool readOnlyFolder; // else a folder in the file's place
        const char *step;
        int error;
    };
    // A save opens a new file in the folder and then renames it over the old one. A folder at the
    // target lets the open succeed and stops the rename; a folder without write permission already
    // stops the open.
    const Case cases[] = {
        {"folder in the file's place", false, "rename", EISDIR},
        {"read-only folder", true, "open", EACCES},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        StoreFixture f;
        // Made while the folder is still intact, so loading and the first save succeed and the
        // captured line belongs to createProject alone.
        auto store = f.makeStore();
        if (c.readOnlyFolder) {
            // Without write permission nothing can be created in the folder, but its entries can
            // still be reached.
            ASSERT_TRUE(QFile::setPermissions(f.folder.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
            QFile probe(f.path(QStringLiteral("probe")));
            // If the probe can be created, permissions do not bind this user and the save would
            // succeed. The write permission is given back before the case is skipped, so that the
            // folder can be removed.
            if (probe.open(QIODevice::WriteOnly)) {
                probe.remove();
                QFile::setPermissions(
                    f.folder.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
                std::printf("[  SKIP    ] %s: permissions do not apply to this user\n", c.name);
                continue;
            }
        } else {
            QFile::remove(f.projectsPath());
            ASSERT_TRUE(QDir().mkpath(f.projectsPath()));
        }
        QStringList lines;
        {
            ConsoleCapture console;
            store->createProject();
            lines = console.kvxLines();
        }
        // Comes before the assertions because a failed ASSERT leaves the test at once, and the
        // temporary folder could then not be emptied.
        QFile::setPermissions(
            f.folder.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        ASSERT_EQ(lines.size(), 1) << qPrintable(lines.join(u'\n'));
        // The complete line is compared, with the reason taken from strerror so that it follows
        // the system's wording. Passing the three texts in one arg call keeps a percent sign in
        // the path from being taken for a placeholder.
        EXPECT_EQ(lines.first(),
            QStringLiteral("[KVX] Cannot write %1: %2 failed: %3")
                .arg(f.projectsPath(), QString::fromLatin1(c.step), QString::fromLocal8Bit(std::strerror(c.error))));
        // The new festival stays in the list whichever step of the save failed.
        EXPECT_EQ(store->projects().size(), 2);
    }
}
