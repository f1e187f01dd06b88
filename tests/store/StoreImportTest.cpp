/*
 * Importing artists merges a row into a stored artist when name, stage, day and start time match,
 * and appends it otherwise; these tests pin down where that boundary runs and what a merge keeps.
 * The fixture writes a festival with two artists and loads it from disk, so a test starts with
 * "Other" at index 0 and the planned artist at index 1. Incoming rows match the planned artist
 * unless an argument says otherwise. Results are read back through the current project, the
 * returned ids, the change signal, the undo depth and the saved file.
 */
#include "StoreTestSupport.h"

#include <QFile>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace scenovo;
using namespace scenovo::test;

namespace {

class StoreImport : public ::testing::Test, public StoreFixture
{
protected:
    void SetUp() override
    {
        festival = makeFestival(QStringLiteral("F"), 2);
        day1 = festival.profile.days.at(0).id;
        day2 = festival.profile.days.at(1).id;
        planned = fullArtist(QStringLiteral("Élodie"), day1);
        planned.stage = QStringLiteral("Grande Scène");
        // The planned artist sits at index 1 and merged results are read from that position, so a
        // merge must leave the list order alone.
        festival.artists = {makeArtist(QStringLiteral("Other"), QStringLiteral("X"), day1), planned};
        // The store loads the file when it is made, so the file has to be written first.
        writeProjects({festival});
        store = makeStore();
    }

    // Builds an incoming row whose default stage and start time equal the planned artist's, so the
    // name alone decides the match. The day is unset by default, which makes the import fall back
    // to the selected day.
    Artist row(const QString &name, const QString &stage = QStringLiteral("Grande Scène"),
        std::optional<QUuid> day = std::nullopt, const QString &start = QStringLiteral("21:00")) const
    {
        Artist a = makeArtist(name, stage, day, start);
        a.showEnd = QStringLiteral("23:59");
        a.notes = QStringLiteral("imported");
        a.status = ArtistStatus::missing;
        // An appended row keeps this colour, while a merged artist ends up with none.
        a.nameColor = QStringLiteral("#00FF00");
        return a;
    }

    FestivalProject festival;
    QUuid day1, day2;
    Artist planned;
    std::unique_ptr<FestivalStore> store;
};

} // namespace

// Letter case and the encoding of an accent do not count: "E" followed by U+0301 equals "É". A
// missing accent or a trailing space does count, and so does a start at 21:05 instead of 21:00.
TEST_F(StoreImport, MatchingRules)
{
    const struct
    {
        const char *what;
        Artist incoming;
        bool matches;
    } cases[] = {
        {"same row", row(QStringLiteral("Élodie")), true},
        {"case differs", row(QStringLiteral("ÉLODIE"), QStringLiteral("GRANDE SCÈNE")), true},
        {"decomposed accent", row(QStringLiteral("E\u0301lodie")), true},
        {"explicit same day", row(QStringLiteral("élodie"), QStringLiteral("grande scène"), day1), true},
        {"accent missing", row(QStringLiteral("Elodie")), false},
        {"trailing space", row(QStringLiteral("Élodie ")), false},
        {"other start", row(QStringLiteral("Élodie"), QStringLiteral("Grande Scène"), std::nullopt, "21:05"), false},
        {"other day", row(QStringLiteral("Élodie"), QStringLiteral("Grande Scène"), day2), false},
        {"other stage", row(QStringLiteral("Élodie"), QStringLiteral("Chapiteau")), false},
    };
    for (const auto &c : cases) {
        // Puts the original two artists back, because the previous case has changed the list.
        store->setProjects({festival});
        QList<QUuid> storedIDs;
        EXPECT_EQ(store->importArtists({c.incoming}, &storedIDs), 1) << c.what;
        EXPECT_EQ(storedIDs, QList<QUuid> {c.matches ? planned.id : c.incoming.id}) << c.what;
        const QList<Artist> artists = store->currentProject().artists;
        ASSERT_EQ(artists.size(), c.matches ? 2 : 3) << c.what;
        if (c.matches) {
            EXPECT_EQ(artists.at(1).id, planned.id) << c.what;
            // A merge takes over the incoming spelling, so "ÉLODIE" replaces "Élodie".
            EXPECT_EQ(artists.at(1).name, c.incoming.name) << c.what;
        } else {
            EXPECT_EQ(artists.last().id, c.incoming.id) << c.what;
            // Appended unchanged, on the selected day when it had none.
            Artist expected = c.incoming;
            if (!expected.festivalDayID)
                expected.festivalDayID = day1;
            EXPECT_EQ(artists.last(), expected) << c.what;
        }
    }
}

TEST_F(StoreImport, MergedArtistKeepsOnlyItsIdAndDocuments)
{
    const Artist incoming = row(QStringLiteral("élodie"));
    store->importArtists({incoming});
    const Artist merged = store->currentProject().artists.at(1);
    // Starts from an empty artist, so a field that is not assigned below must be at its default
    // after the merge, whatever the planned artist held there.
    Artist expected;
    expected.id = planned.id;
    expected.documents = planned.documents;
    expected.festivalDayID = day1;
    expected.name = incoming.name;
    expected.stage = incoming.stage;
    expected.getIn = incoming.getIn;
    expected.loadIn = incoming.loadIn;
    expected.balance = incoming.balance;
    expected.lineCheck = incoming.lineCheck;
    expected.showStart = incoming.showStart;
    expected.showEnd = incoming.showEnd;
    expected.resolution = incoming.resolution;
    expected.frameRate = incoming.frameRate;
    expected.mediaServer = incoming.mediaServer;
    expected.primaryInput = incoming.primaryInput;
    expected.backupInput = incoming.backupInput;
    expected.festivalCameras = incoming.festivalCameras;
    expected.imag = incoming.imag;
    expected.contentReceived = incoming.contentReceived;
    expected.notes = incoming.notes;
    expected.status = incoming.status;
    EXPECT_EQ(merged, expected);
    EXPECT_FALSE(merged.nameColor); // neither the planned nor the incoming colour
}

TEST_F(StoreImport, DayRulesWithoutASelectedDay)
{
    FestivalProfile profile = store->currentProject().profile;
    profile.selectedDayID.reset();
    store->updateCurrentProfile(profile);
    Artist noDayPlanned = row(QStringLiteral("Sans jour"));
    noDayPlanned.festivalDayID.reset();
    QList<FestivalProject> list = store->projects();
    list.first().artists.append(noDayPlanned);
    store->setProjects(list);

    // Matched only against artists without a day.
    EXPECT_EQ(store->importArtists({row(QStringLiteral("sans jour")), row(QStringLiteral("Élodie"))}), 2);
    // Three artists were stored, one row merged and one was added, which gives four. The "Élodie"
    // row has no day while the planned artist is on day1, so those two do not match.
    const QList<Artist> artists = store->currentProject().artists;
    ASSERT_EQ(artists.size(), 4);
    EXPECT_EQ(artists.at(2).id, noDayPlanned.id);
    EXPECT_EQ(artists.at(3).name, QStringLiteral("Élodie"));
    EXPECT_EQ(artists.at(3).festivalDayID, std::nullopt);
}

TEST_F(StoreImport, WholeImportIsOneUndoStepAndRowsMatchEarlierRowsOfTheSameCall)
{
    clocks.advance(5);
    QSignalSpy changed(store.get(), &FestivalStore::projectsChanged);
    const Artist newRow = row(QStringLiteral("Nouveau"));
    Artist sameAgain = row(QStringLiteral("NOUVEAU"));
    sameAgain.notes = QStringLiteral("second");
    // The list starts with a foreign id to show that the import replaces its content rather than
    // adding to it.
    QList<QUuid> storedIDs {QUuid::createUuid()};
    EXPECT_EQ(store->importArtists({newRow, sameAgain, row(QStringLiteral("Élodie"))}, &storedIDs), 3);
    // The second row merged into the first, the third into the planned artist.
    EXPECT_EQ(storedIDs, (QList<QUuid> {newRow.id, newRow.id, planned.id}));
    // One signal per row, even though the call is a single undo step.
    EXPECT_EQ(changed.count(), 3);
    const QList<Artist> artists = store->currentProject().artists;
    ASSERT_EQ(artists.size(), 3);
    EXPECT_EQ(artists.at(2).id, newRow.id);
    EXPECT_EQ(artists.at(2).notes, QStringLiteral("second"));
    EXPECT_EQ(artists.at(2).name, QStringLiteral("NOUVEAU"));
    EXPECT_EQ(savedProjects(), store->projects());

    // Importing the same planning again changes no count.
    EXPECT_EQ(store->importArtists({newRow, row(QStringLiteral("Élodie"))}), 2);
    EXPECT_EQ(store->currentProject().artists.size(), 3);

    // Both imports ran at the same clock reading and share this step.
    EXPECT_EQ(store->undoDepth(), 1);
    store->undo();
    EXPECT_EQ(store->projects(), QList<FestivalProject> {festival});
}

TEST_F(StoreImport, EmptyImportSavesOnceAndRecordsNothing)
{
    // With the file gone, finding it again below proves that an empty import still saves.
    QFile::remove(projectsPath());
    QSignalSpy changed(store.get(), &FestivalStore::projectsChanged);
    QList<QUuid> storedIDs {QUuid::createUuid()};
    EXPECT_EQ(store->importArtists({}, &storedIDs), 0);
    EXPECT_TRUE(storedIDs.isEmpty());
    EXPECT_TRUE(QFile::exists(projectsPath()));
    EXPECT_EQ(changed.count(), 0);
    EXPECT_FALSE(store->canUndo());
}
