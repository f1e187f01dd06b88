/*
 * Checks how the store adds, copies, deletes and edits days and artists of the selected festival.
 * A test writes a projects file through the fixture, opens a store on it, calls an operation and
 * compares the result in memory with the file on disk. Several tests delete the projects file
 * after opening the store, so that its presence afterwards shows whether an operation saved. The
 * same tests fix how unknown ids behave, which differs between lookup, duplication, deletion and
 * field writes.
 */
#include "StoreTestSupport.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace scenovo;
using namespace scenovo::test;

namespace {
// Joins the test base with the store fixture, so test bodies reach writeProjects, makeStore and
// savedProjects directly.
class StoreArtists : public ::testing::Test, public StoreFixture
{
};
} // namespace

// The new day comes one day after the last entry of the list, or after the profile date when the
// list is empty. Its number is the list size plus one, not taken from existing names: two days
// both called "Jour 1" are followed by "Jour 3".
TEST_F(StoreArtists, AddDayDatesNamesAndSelection)
{
    // Dates are seconds. The fractions .25 and .125 are exact in binary, so the sums can be
    // compared with plain equality.
    const double day = 86400.0;
    const struct
    {
        QList<double> dayDates; // empty: a festival without days
        double profileDate;
        double expectedDate;
        QString expectedName;
    } cases[] = {
        {{775000000.25, 775000000.25 + day}, 775000000.25, 775000000.25 + 2 * day, QStringLiteral("Jour 3")},
        // The last entry counts, not the latest date.
        {{775000000.0 + 5 * day, 775000000.0}, 775000000.0, 775000000.0 + day, QStringLiteral("Jour 3")},
        {{}, 775000123.125, 775000123.125 + day, QStringLiteral("Jour 1")},
    };
    for (const auto &c : cases) {
        // A separate fixture for each case keeps files, clock and undo history of one case out of
        // the next.
        StoreFixture f;
        FestivalProject festival = makeFestival(QStringLiteral("F"), 0);
        festival.profile.date = c.profileDate;
        for (double date : c.dayDates)
            festival.profile.days.append(makeDay(QStringLiteral("Jour 1"), date));
        f.writeProjects({festival});
        auto store = f.makeStore();
        // Reading the file gives a profile at least one day: store it directly.
        store->setProjects({festival});
        f.clocks.advance(1);
        // Read after setProjects, so a step added by that call is not counted as part of addDay.
        const qsizetype depth = store->undoDepth();
        const QUuid id = store->addDay();
        const FestivalProfile profile = store->currentProject().profile;
        // An assertion rather than an expectation, because last() below needs a list that is not
        // empty.
        ASSERT_EQ(profile.days.size(), c.dayDates.size() + 1);
        EXPECT_EQ(profile.days.last().id, id);
        EXPECT_EQ(profile.days.last().name, c.expectedName);
        EXPECT_EQ(profile.days.last().date, c.expectedDate);
        EXPECT_EQ(profile.selectedDayID, id);
        EXPECT_EQ(store->undoDepth(), depth + 1); // two stores, one step
        EXPECT_EQ(f.savedProjects(), store->projects());
    }
}

// With nothing selected, addDay and addArtist still return a fresh id although nothing was stored.
// A caller can't take a non-null id as proof that the item exists.
TEST_F(StoreArtists, OperationsWithoutASelectedFestivalChangeAndSaveNothing)
{
    FestivalProject festival = makeFestival(QStringLiteral("F"));
    festival.artists.append(makeArtist(QStringLiteral("A"), QStringLiteral("S"), std::nullopt));
    writeProjects({festival});
    auto store = makeStore();
    // An id that matches no project leaves no festival selected, which is the state under test.
    store->selectProjectIfNeeded(QUuid::createUuid());
    // A save would create this file again, so its absence at the end shows that no call wrote.
    QFile::remove(projectsPath());
    // A real artist of the festival: the calls below have no effect because of the missing
    // selection, not because of a wrong id.
    const QUuid artistID = festival.artists.first().id;

    const QUuid day = store->addDay();
    const QUuid artist = store->addArtist();
    EXPECT_FALSE(day.isNull());
    EXPECT_FALSE(artist.isNull());
    EXPECT_EQ(store->duplicateArtist(artistID), std::nullopt);
    store->deleteArtist(artistID);
    store->deleteArtists({artistID});
    store->updateArtistStringField(artistID, ArtistTextField::name, QStringLiteral("x"));
    EXPECT_EQ(store->importArtists({festival.artists.first()}), 0);
    EXPECT_EQ(store->projects(), QList<FestivalProject> {festival});
    EXPECT_FALSE(QFile::exists(projectsPath()));
    EXPECT_FALSE(store->canUndo());
}

TEST_F(StoreArtists, AddArtistDefaultsAndStageRule)
{
    // Two days, because the explicit day chosen further down must be the second one.
    FestivalProject festival = makeFestival(QStringLiteral("F"), 2);
    writeProjects({festival});
    auto store = makeStore();
    const QUuid id = store->addArtist();
    const Artist a = *store->artistWithID(id);
    EXPECT_EQ(a.name, QStringLiteral("NOUVEL ARTISTE"));
    EXPECT_EQ(a.stage, QStringLiteral("MAIN STAGE"));
    EXPECT_EQ(a.getIn, QStringLiteral("—"));
    EXPECT_EQ(a.lineCheck, QStringLiteral("—"));
    EXPECT_EQ(a.showStart, QStringLiteral("18:00"));
    EXPECT_EQ(a.showEnd, QStringLiteral("19:00"));
    EXPECT_EQ(a.resolution, QStringLiteral("Non renseignée"));
    EXPECT_EQ(a.mediaServer, QStringLiteral("Non renseigné"));
    EXPECT_EQ(a.primaryInput, QStringLiteral("HDMI"));
    EXPECT_EQ(a.backupInput, QStringLiteral("SDI"));
    EXPECT_EQ(a.status, ArtistStatus::ready);
    EXPECT_EQ(a.festivalDayID, festival.profile.selectedDayID);
    // Optional members without a value have no key in the JSON, so the count also shows that no
    // other optional member was filled in.
    EXPECT_EQ(toJson(a).size(), 20); // 19 required keys and the day
    EXPECT_EQ(savedProjects(), store->projects());

    // The first available stage, which may be the empty text.
    store->updateArtistStringField(id, ArtistTextField::stage, QString());
    // The artist just changed is the only one, so its empty stage is the first available. The new
    // artist takes it over and doesn't return to "MAIN STAGE".
    EXPECT_EQ(store->artistWithID(store->addArtist())->stage, QString());

    // An explicit stage filter wins; an explicit day too.
    FestivalProfile profile = store->currentProject().profile;
    // No artist plays on this stage yet, so the value can only come from the filter. The profile
    // is a copy and takes effect through updateCurrentProfile.
    profile.selectedStage = QStringLiteral("CHAPITEAU");
    store->updateCurrentProfile(profile);
    const QUuid second = festival.profile.days.at(1).id;
    const Artist b = *store->artistWithID(store->addArtist(second));
    EXPECT_EQ(b.stage, QStringLiteral("CHAPITEAU"));
    EXPECT_EQ(b.festivalDayID, second);

    // No day given and no selected day: no day.
    profile = store->currentProject().profile;
    profile.selectedDayID.reset();
    store->updateCurrentProfile(profile);
    EXPECT_EQ(store->artistWithID(store->addArtist())->festivalDayID, std::nullopt);
    // One artist with the defaults, one with the empty stage, one on the second day and one
    // without a day.
    EXPECT_EQ(store->currentProject().artists.size(), 4);
}

// A missing or unknown id gives the first artist of the selected festival, so a returned value
// doesn't prove that the id was found. Code that must know has to compare the ids.
TEST_F(StoreArtists, ArtistWithIDFallsBackToTheFirstArtist)
{
    FestivalProject festival = makeFestival(QStringLiteral("F"));
    const Artist a = makeArtist(QStringLiteral("A"), QStringLiteral("S"), std::nullopt);
    const Artist b = makeArtist(QStringLiteral("B"), QStringLiteral("S"), std::nullopt);
    festival.artists = {a, b};
    writeProjects({festival, makeFestival(QStringLiteral("empty"))});
    auto store = makeStore();
    EXPECT_EQ(store->artistWithID(b.id), b);
    EXPECT_EQ(store->artistWithID(std::nullopt), a);
    EXPECT_EQ(store->artistWithID(QUuid::createUuid()), a);
    // In the empty festival there is no first artist to fall back on, and the id of an artist from
    // the other festival isn't searched for there.
    store->selectProject(store->projects().at(1).id);
    EXPECT_EQ(store->artistWithID(b.id), std::nullopt);
    EXPECT_EQ(store->duplicateArtist(b.id), std::nullopt);
}

// A duplicate goes to the end of the list under a new id, with " — COPIE" after the name. Part of
// the optional members is carried over and the rest is left out, which the key count checks
// without naming each one.
TEST_F(StoreArtists, DuplicateArtistKeepsTheCopiedGroupOnly)
{
    FestivalProject festival = makeFestival(QStringLiteral("F"));
    const Artist first = makeArtist(QStringLiteral("First"), QStringLiteral("S"), std::nullopt);
    // Placed second, so that copying it can't be confused with the fallback to the first artist.
    const Artist source = fullArtist(QStringLiteral("Full"), festival.profile.days.first().id);
    festival.artists = {first, source};
    writeProjects({festival});
    auto store = makeStore();

    const std::optional<QUuid> id = store->duplicateArtist(source.id);
    ASSERT_TRUE(id);
    const QList<Artist> artists = store->currentProject().artists;
    ASSERT_EQ(artists.size(), 3);
    const Artist &copy = artists.last();
    EXPECT_EQ(copy.id, *id);
    EXPECT_EQ(copy.name, QStringLiteral("Full — COPIE"));
    EXPECT_EQ(copy.festivalDayID, source.festivalDayID);
    // The records are equal here. Where the stored file exists, the copy gets its own stored name,
    // as the document tests show.
    EXPECT_EQ(copy.documents, source.documents);
    EXPECT_EQ(copy.videoContactName, source.videoContactName);
    EXPECT_EQ(copy.riderReceived, source.riderReceived);
    EXPECT_EQ(copy.patchReceived, source.patchReceived);
    EXPECT_EQ(copy.imag, source.imag);
    EXPECT_EQ(copy.notes, source.notes);
    EXPECT_EQ(copy.status, source.status);
    // Everything of the other group is absent: 19 required keys plus the day,
    // the video contact, the two flags and the documents.
    const QJsonObject json = toJson(copy);
    // The sum is 26 keys. On failure the whole JSON is printed, which shows the key that is extra
    // or missing.
    EXPECT_EQ(json.size(), 19 + 1 + 3 + 2 + 1) << QJsonDocument(json).toJson().constData();

    // An unknown id duplicates the first artist.
    const std::optional<QUuid> other = store->duplicateArtist(QUuid::createUuid());
    ASSERT_TRUE(other);
    EXPECT_EQ(store->artistWithID(*other)->name, QStringLiteral("First — COPIE"));
}

TEST_F(StoreArtists, DeleteRules)
{
    FestivalProject festival = makeFestival(QStringLiteral("F"));
    const Artist a = makeArtist(QStringLiteral("A"), QStringLiteral("S"), std::nullopt);
    const Artist b = makeArtist(QStringLiteral("B"), QStringLiteral("S"), std::nullopt);
    const Artist c = makeArtist(QStringLiteral("C"), QStringLiteral("S"), std::nullopt);
    // The same artist stands at both ends, to show that deletion removes each entry with that id.
    festival.artists = {a, b, c, a};
    writeProjects({festival});
    auto store = makeStore();

    QFile::remove(projectsPath());
    // An empty list returns early, with no save and no undo step.
    store->deleteArtists({});
    EXPECT_FALSE(QFile::exists(projectsPath()));
    EXPECT_FALSE(store->canUndo());

    // A single unknown id still goes through the store: the file is written and an undo step
    // appears, although no artist matched.
    store->deleteArtist(QUuid::createUuid());
    EXPECT_TRUE(QFile::exists(projectsPath()));
    EXPECT_TRUE(store->canUndo());

    store->deleteArtist(a.id);
    EXPECT_EQ(store->currentProject().artists, (QList<Artist> {b, c}));
    // The unknown id in the list is skipped. It doesn't fall back to the first artist as
    // artistWithID does, otherwise b would be gone too.
    store->deleteArtists({c.id, QUuid::createUuid()});
    EXPECT_EQ(store->currentProject().artists, (QList<Artist> {b}));
    EXPECT_EQ(savedProjects(), store->projects());
}

TEST_F(StoreArtists, EverySetterFieldWritesItsOwnMember)
{
    FestivalProject festival = makeFestival(QStringLiteral("F"));
    const Artist original = fullArtist(QStringLiteral("A"), std::nullopt);
    festival.artists = {original};
    writeProjects({festival});
    auto store = makeStore();
    const QUuid id = original.id;

    // Each write must change exactly the key named after the field.
    const auto expectOnlyKeyChanged = [&](const QString &key, const QJsonValue &value) {
        const QJsonObject before = toJson(original);
        const QJsonObject after = toJson(store->currentProject().artists.first());
        for (const QString &k : before.keys() + after.keys()) {
            if (k == key)
                EXPECT_EQ(after.value(k), value) << qPrintable(k);
            else
                EXPECT_EQ(after.value(k), before.value(k))
                    << "writing " << qPrintable(key) << " changed " << qPrintable(k);
        }
        // Puts the original artist back, so that the next write is again compared with an
        // untouched one.
        store->setProjects({festival});
    };
    // Walks the enum by number from name to notes. A field declared after notes is not covered
    // until this end moves.
    for (int f = int(ArtistTextField::name); f <= int(ArtistTextField::notes); ++f) {
        const auto field = ArtistTextField(f);
        store->updateArtistStringField(id, field, QStringLiteral("new"));
        expectOnlyKeyChanged(artistFieldName(field), QStringLiteral("new"));
    }
    for (int f = int(ArtistOptionalTextField::fibreType); f <= int(ArtistOptionalTextField::sfxContactEmail); ++f) {
        const auto field = ArtistOptionalTextField(f);
        store->updateArtistStringField(id, field, QStringLiteral("new"));
        expectOnlyKeyChanged(artistFieldName(field), QStringLiteral("new"));
        // Clearing an optional text removes its key instead of leaving an empty string.
        store->updateArtistStringField(id, field, std::nullopt);
        expectOnlyKeyChanged(artistFieldName(field), QJsonValue::Undefined);
    }
    for (const auto field : {ArtistStringListField::customVideoItems, ArtistStringListField::customSignalItems}) {
        store->updateArtistStringListField(id, field, QStringList {QStringLiteral("x"), QStringLiteral("y")});
        expectOnlyKeyChanged(artistFieldName(field), QJsonArray {QStringLiteral("x"), QStringLiteral("y")});
        // An empty list stays as an empty array: for these fields "no items" differs from "not
        // set".
        store->updateArtistStringListField(id, field, QStringList {});
        expectOnlyKeyChanged(artistFieldName(field), QJsonArray {});
    }
    for (const auto field :
        {ArtistBoolField::festivalCameras, ArtistBoolField::imag, ArtistBoolField::contentReceived}) {
        store->updateArtistBoolField(id, field, false);
        expectOnlyKeyChanged(artistFieldName(field), false);
    }
    // Five different texts, so members that were swapped or dropped would not match toJson(spec).
    const VideoOutputSpec spec {
        QStringLiteral("r"), QStringLiteral("f"), QStringLiteral("p"), QStringLiteral("b"), QStringLiteral("n")};
    for (const auto field : {ArtistSpecField::imagSpec, ArtistSpecField::ledUpstageSpec,
             ArtistSpecField::festivalCamerasSpec, ArtistSpecField::productionCamerasSpec}) {
        store->updateArtistValueField(id, field, spec);
        expectOnlyKeyChanged(artistFieldName(field), toJson(spec));
    }
    for (const auto field : {ArtistOptionalBoolField::ledUpstage, ArtistOptionalBoolField::fibre,
             ArtistOptionalBoolField::productionCameras, ArtistOptionalBoolField::riderReceived,
             ArtistOptionalBoolField::patchReceived}) {
        // These flags have three states. No value removes the key, while false would keep it.
        store->updateArtistOptionalBoolField(id, field, std::nullopt);
        expectOnlyKeyChanged(artistFieldName(field), QJsonValue::Undefined);
    }
}

// Field writes ignore an unknown id and don't fall back to the first artist, so a stale id can't
// change the wrong one. For a known id there is no comparison with the old value: writing the same
// text still saves, signals and adds an undo step.
TEST_F(StoreArtists, SetterStoresAndSavesEvenTheSameValueButIgnoresUnknownArtists)
{
    FestivalProject festival = makeFestival(QStringLiteral("F"));
    festival.artists = {makeArtist(QStringLiteral("A"), QStringLiteral("S"), std::nullopt)};
    writeProjects({festival});
    auto store = makeStore();
    // Created after the store, so signals sent while it was loading are not counted.
    QSignalSpy changed(store.get(), &FestivalStore::projectsChanged);

    QFile::remove(projectsPath());
    store->updateArtistStringField(QUuid::createUuid(), ArtistTextField::name, QStringLiteral("x"));
    EXPECT_FALSE(QFile::exists(projectsPath()));
    EXPECT_EQ(changed.count(), 0);

    store->updateArtistStringField(festival.artists.first().id, ArtistTextField::name, QStringLiteral("A"));
    EXPECT_TRUE(QFile::exists(projectsPath()));
    EXPECT_EQ(changed.count(), 1);
    EXPECT_TRUE(store->canUndo());
}
