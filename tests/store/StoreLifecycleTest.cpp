/*
 * Duplicating, archiving, unarchiving and deleting festivals are checked here, above all for which
 * festival is selected afterwards. A test writes a list to disk, makes a store from it, calls one
 * operation after another and compares the store's list with the saved file. Several tests delete
 * the file first, so that its return or absence shows whether a call saved. The manual clock
 * matters for undo: changes made at the same reading can fold into one step, so a test advances it
 * where a separate step is needed.
 */
#include "StoreTestSupport.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace scenovo;
using namespace scenovo::test;

namespace {
// GoogleTest builds a new object for each test, so no folder, clock or store state carries over
// from one test to the next.
class StoreLifecycle : public ::testing::Test, public StoreFixture
{
};
} // namespace

TEST_F(StoreLifecycle, DuplicateMapsDaysAndCopiesArtists)
{
    // Made archived, which lets the test show that a copy starts out active.
    FestivalProject source = makeFestival(QStringLiteral("FEST"), 3, true);
    source.profile.selectedDayID = source.profile.days.at(1).id;
    source.profile.logoData = QByteArray("logo");
    source.profile.stages = {QStringLiteral("MAIN")};
    source.profile.technicalDocuments = QList<ArtistDocument> {};
    // The three artists cover the ways a day can map: a day of the festival, no day, and an id
    // that belongs to none of its days.
    const Artist onDay = fullArtist(QStringLiteral("on day"), source.profile.days.at(2).id);
    const Artist noDay = makeArtist(QStringLiteral("no day"), QStringLiteral("S"), std::nullopt);
    const Artist strayDay = makeArtist(QStringLiteral("stray"), QStringLiteral("S"), QUuid::createUuid());
    source.artists = {onDay, noDay, strayDay};
    writeProjects({makeFestival(QStringLiteral("other")), source});
    auto store = makeStore();
    // Loading selects "other", the first active festival, and duplication works on the current
    // one, so the archived source has to be selected by hand.
    store->selectProject(source.id);
    // Moves the clock past the load, so the copy's creation time below is that of the duplication.
    clocks.advance(5);

    const QUuid copyID = store->duplicateProject();
    EXPECT_EQ(store->selectedProjectID(), copyID);
    ASSERT_EQ(store->projects().size(), 3);
    const FestivalProject copy = store->projects().last();
    EXPECT_EQ(copy.id, copyID);
    EXPECT_EQ(copy.createdAt, clocks.now());
    EXPECT_EQ(copy.profile.name, QStringLiteral("FEST — COPIE"));
    EXPECT_FALSE(copy.profile.isArchived);
    EXPECT_NE(copy.profile.id, source.profile.id);
    ASSERT_EQ(copy.profile.days.size(), 3);
    // Days are matched by position: the copy has new ids but the same names and dates in the same
    // order.
    for (int i = 0; i < 3; ++i) {
        EXPECT_NE(copy.profile.days.at(i).id, source.profile.days.at(i).id);
        EXPECT_EQ(copy.profile.days.at(i).name, source.profile.days.at(i).name);
        EXPECT_EQ(copy.profile.days.at(i).date, source.profile.days.at(i).date);
    }
    // The selection follows the day's position, so index 1 in the source becomes index 1 in the
    // copy, under the copy's own id.
    EXPECT_EQ(copy.profile.selectedDayID, copy.profile.days.at(1).id);
    EXPECT_EQ(copy.profile.logoData, source.profile.logoData);
    EXPECT_EQ(copy.profile.stages, source.profile.stages);
    EXPECT_EQ(copy.profile.technicalDocuments, source.profile.technicalDocuments);
    EXPECT_EQ(copy.profile.location, source.profile.location);

    ASSERT_EQ(copy.artists.size(), 3);
    EXPECT_EQ(copy.artists.at(0).festivalDayID, copy.profile.days.at(2).id);
    EXPECT_EQ(copy.artists.at(1).festivalDayID, std::nullopt);
    // The unknown day id has no counterpart in the copy, so it is dropped instead of being carried
    // over.
    EXPECT_EQ(copy.artists.at(2).festivalDayID, std::nullopt);
    const Artist &a = copy.artists.at(0);
    EXPECT_NE(a.id, onDay.id);
    EXPECT_EQ(a.name, onDay.name); // only the festival's name gets the suffix
    EXPECT_EQ(a.documents, onDay.documents);
    EXPECT_EQ(a.videoContactEmail, onDay.videoContactEmail);
    // These optional fields must be unset on the copy, whatever the source artist holds.
    EXPECT_FALSE(a.nameColor || a.ledUpstage || a.fibre || a.imagSpec || a.linkFOHStage || a.sfxContactEmail
        || a.customVideoItems);
    EXPECT_EQ(savedProjects(), store->projects());
    // The source is untouched.
    EXPECT_EQ(store->projects().at(1), source);
}

// A selected day that matches none of the festival's days cannot be mapped. The copy then selects
// its own first day, or nothing when it has no days.
TEST_F(StoreLifecycle, DuplicateSelectedDayFallbacks)
{
    FestivalProject stray = makeFestival(QStringLiteral("stray"), 2);
    stray.profile.selectedDayID = QUuid::createUuid();
    FestivalProject noDays = makeFestival(QStringLiteral("nodays"), 0);
    noDays.profile.selectedDayID = QUuid::createUuid();
    writeProjects({stray});
    auto store = makeStore();
    // Reading the file would give it a first day: store it directly.
    store->setProjects({stray, noDays});
    store->duplicateProject();
    // The duplicate is now the current festival, so both sides of this comparison read the copy
    // and not the source.
    EXPECT_EQ(store->currentProject().profile.selectedDayID, store->currentProject().profile.days.first().id);
    store->selectProject(noDays.id);
    store->duplicateProject();
    EXPECT_TRUE(store->currentProject().profile.days.isEmpty());
    EXPECT_EQ(store->currentProject().profile.selectedDayID, std::nullopt);
}

TEST_F(StoreLifecycle, ArchiveCurrentSelectsTheFirstOtherActiveFestival)
{
    const FestivalProject a = makeFestival(QStringLiteral("A"));
    const FestivalProject b = makeFestival(QStringLiteral("B"), 1, true);
    const FestivalProject c = makeFestival(QStringLiteral("C"));
    writeProjects({a, b, c});
    auto store = makeStore();
    // C is last in the list, so going back to A shows that the search starts at the front and not
    // next to the archived festival.
    store->selectProject(c.id);
    store->archiveCurrentProject();
    EXPECT_TRUE(store->projects().at(2).profile.isArchived);
    EXPECT_EQ(store->selectedProjectID(), a.id); // list order, not position
    store->archiveCurrentProject();
    // No other active festival: the selection stays on the one just archived.
    EXPECT_EQ(store->selectedProjectID(), a.id);
    EXPECT_TRUE(store->activeProjects().isEmpty());
    EXPECT_EQ(savedProjects(), store->projects());

    // Unarchiving also selects the festival, although A was selected until now.
    store->unarchiveProject(b.id);
    EXPECT_EQ(store->selectedProjectID(), b.id);
    EXPECT_FALSE(store->projects().at(1).profile.isArchived);
    EXPECT_EQ(savedProjects(), store->projects());

    // Unknown ids change nothing and save nothing.
    QFile::remove(projectsPath());
    const QList<FestivalProject> before = store->projects();
    store->unarchiveProject(QUuid::createUuid());
    store->selectProjectIfNeeded(QUuid::createUuid());
    // B is active at this point and archiving it would change the list, so the comparison below
    // holds only if the call before has moved the selection off B.
    store->archiveCurrentProject();
    EXPECT_EQ(store->projects(), before);
    EXPECT_FALSE(QFile::exists(projectsPath()));
}

TEST_F(StoreLifecycle, DeleteNeverLeavesTheListEmpty)
{
    const FestivalProject a = makeFestival(QStringLiteral("A"), 1, true);
    const FestivalProject b = makeFestival(QStringLiteral("B"));
    const FestivalProject c = makeFestival(QStringLiteral("C"), 1, true);
    writeProjects({a, b, c});
    auto store = makeStore();
    // A comes first but is archived, so loading selects B.
    EXPECT_EQ(store->selectedProjectID(), b.id);

    QFile::remove(projectsPath());
    // An empty set returns early, with no save and no undo step, unlike the unknown id further
    // down.
    store->deleteProjects({});
    EXPECT_FALSE(QFile::exists(projectsPath()));
    EXPECT_EQ(store->undoDepth(), 0);

    store->deleteProjects({QUuid::createUuid()});
    EXPECT_EQ(store->projects().size(), 3);
    EXPECT_EQ(store->undoDepth(), 1); // stored and saved even without a match
    EXPECT_TRUE(QFile::exists(projectsPath()));

    // C is not the selected festival, so deleting it leaves the selection on B.
    store->deleteProjects({c.id});
    EXPECT_EQ(store->selectedProjectID(), b.id);
    store->deleteProjects({b.id});
    // Every remaining festival is archived: the first one.
    EXPECT_EQ(store->selectedProjectID(), a.id);
    EXPECT_EQ(savedProjects(), store->projects());

    // Separates the next deletion from the earlier ones. Without the advance they could share an
    // undo step, and the undo at the end would bring back more than A.
    clocks.advance(3);
    store->deleteProjects({a.id});
    ASSERT_EQ(store->projects().size(), 1);
    EXPECT_EQ(store->currentProject().profile.name, QStringLiteral("NOUVEAU FESTIVAL"));
    EXPECT_EQ(store->selectedProjectID(), store->projects().first().id);
    EXPECT_EQ(savedProjects(), store->projects());
    // Deleting and the new default festival are one undo step.
    store->undo();
    EXPECT_EQ(store->projects(), (QList<FestivalProject> {a}));
}

// After archiving a set, the selection moves to an active festival outside it. If there is none,
// it stays where it was, even on an archived festival.
TEST_F(StoreLifecycle, ArchiveSetSelectsOutsideTheSetOrKeepsTheSelection)
{
    const FestivalProject a = makeFestival(QStringLiteral("A"));
    const FestivalProject b = makeFestival(QStringLiteral("B"));
    const FestivalProject c = makeFestival(QStringLiteral("C"));
    writeProjects({a, b, c});
    auto store = makeStore();
    // A is selected and belongs to the set, and B is archived with it, so C is the one candidate
    // left.
    store->archiveProjects({a.id, b.id});
    EXPECT_EQ(store->selectedProjectID(), c.id);
    EXPECT_EQ(store->archivedProjects().size(), 2);
    EXPECT_EQ(store->undoDepth(), 1); // two stores folded into one step

    store->archiveProjects({c.id});
    EXPECT_EQ(store->selectedProjectID(), c.id);
    EXPECT_TRUE(store->activeProjects().isEmpty());
    EXPECT_EQ(savedProjects(), store->projects());

    QFile::remove(projectsPath());
    store->archiveProjects({});
    EXPECT_FALSE(QFile::exists(projectsPath()));
    // An unknown id still saves here, whereas unarchiving an unknown id does not.
    store->archiveProjects({QUuid::createUuid()});
    EXPECT_TRUE(QFile::exists(projectsPath()));
}
