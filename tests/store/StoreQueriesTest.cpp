/*
 * Each test writes a festivals file into its own temporary folder, opens a store on it with
 * makeStore(), and checks what the store's read queries return. The day and stage filters live in
 * the stored profile, so tests change them by copying the current profile, editing one field and
 * passing it to updateCurrentProfile(). Some tests compare buffer addresses to prove that lists
 * are shared, not copied. Others delete the file after loading, so that a write would show as the
 * file coming back.
 */
#include "StoreTestSupport.h"

#include <QFile>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace scenovo;
using namespace scenovo::test;

namespace {

// Joins the test base to the store fixture, so that a test body reaches writeProjects(),
// makeStore() and clocks directly, with a new folder and new clocks for each test.
class StoreQueries : public ::testing::Test, public StoreFixture
{
};

// Reduces artists to their names in list order, so one comparison checks both which artists a
// query kept and the order it kept them in.
QStringList namesOf(const QList<Artist> &artists)
{
    QStringList names;
    for (const Artist &a : artists)
        names << a.name;
    return names;
}

} // namespace

TEST_F(StoreQueries, CurrentProjectFallbacks)
{
    const FestivalProject a = makeFestival(QStringLiteral("A"), 1, true);
    const FestivalProject b = makeFestival(QStringLiteral("B"));
    writeProjects({a, b});
    auto store = makeStore();
    // The initial selection passes over archived festivals: A comes first in the list but is
    // archived, so the store opens on B.
    EXPECT_EQ(store->currentProject(), b);

    // An id that names nothing: the first festival, archived or not, and no profile update.
    store->selectProjectIfNeeded(QUuid::createUuid());
    EXPECT_EQ(store->currentProject(), a);
    // With the file gone, a save by the next update would recreate it, which the exists() check
    // below would catch.
    QFile::remove(projectsPath());
    FestivalProfile changed = a.profile;
    changed.name = QStringLiteral("changed");
    store->updateCurrentProfile(changed);
    // The update is dropped whole: although currentProject() reads as A, A isn't changed, nothing
    // is saved and no undo step is recorded. The fallback serves reads only.
    EXPECT_EQ(store->projects(), (QList<FestivalProject> {a, b}));
    EXPECT_FALSE(QFile::exists(projectsPath()));
    EXPECT_EQ(store->undoDepth(), 0);

    // No festival at all: a fresh default festival on every read.
    store->setProjects({});
    // The festival and its day get new ids on each read, so an id taken from one read can't be
    // found in the next. Reading doesn't add the festival to the list either, as the last check
    // shows.
    const FestivalProject first = store->currentProject();
    const FestivalProject second = store->currentProject();
    EXPECT_EQ(first.profile.name, QStringLiteral("NOUVEAU FESTIVAL"));
    EXPECT_NE(first.id, second.id);
    EXPECT_NE(first.profile.days.first().id, second.profile.days.first().id);
    EXPECT_TRUE(store->artistsForSelectedDay().isEmpty());
    EXPECT_TRUE(store->visibleArtists().isEmpty());
    EXPECT_TRUE(store->availableStages().isEmpty());
    EXPECT_TRUE(store->projects().isEmpty());
}

TEST_F(StoreQueries, CurrentProjectSharesStorageWithTheStoredFestival)
{
    FestivalProject f = makeFestival(QStringLiteral("F"));
    for (int i = 0; i < 3; ++i)
        f.artists.append(makeArtist(QStringLiteral("A%1").arg(i), QStringLiteral("S"), std::nullopt));
    writeProjects({f});
    auto store = makeStore();
    const FestivalProject one = store->currentProject();
    const FestivalProject two = store->currentProject();
    // Equal addresses mean both results use one implicitly shared buffer. Comparing the lists by
    // value would pass for deep copies too. Both copies are const, so nothing here detaches them.
    EXPECT_EQ(one.artists.constData(), two.artists.constData());
    EXPECT_EQ(one.profile.days.constData(), two.profile.days.constData());
}

// A festival's artists all shown (one day, every stage) are the stored list
// itself, never a copy of each artist: that copy doubles the memory of a
// large festival. A filter that leaves some out copies only those it keeps.
TEST_F(StoreQueries, QueriesThatKeepEveryArtistShareTheStoredList)
{
    FestivalProject f = makeFestival(QStringLiteral("F"));
    const QUuid day = f.profile.days.first().id;
    // "b" has no day and still counts as shown on the only day, so neither the day nor the stage
    // filter leaves anyone out.
    f.artists = {makeArtist(QStringLiteral("a"), QStringLiteral("Main"), day),
        makeArtist(QStringLiteral("b"), QStringLiteral("Club"), std::nullopt)};
    writeProjects({f});
    auto store = makeStore();
    // Holding this copy keeps the stored buffer alive while the results of the two queries are
    // compared with it.
    const QList<Artist> stored = store->currentProject().artists;
    EXPECT_EQ(store->visibleArtists().constData(), stored.constData());
    EXPECT_EQ(store->artistsForSelectedDay().constData(), stored.constData());

    FestivalProfile profile = store->currentProject().profile;
    profile.selectedStage = QStringLiteral("Club");
    store->updateCurrentProfile(profile);
    // The filtered list is kept in a variable so that its buffer is still allocated when the
    // addresses are compared. A freed buffer's address could be reused and make the comparison
    // meaningless.
    const QList<Artist> club = store->visibleArtists();
    EXPECT_NE(club.constData(), store->currentProject().artists.constData());
    EXPECT_EQ(namesOf(club), QStringList {"b"});
}

TEST_F(StoreQueries, SelectionIsNeitherSavedNorAnUndoStep)
{
    const FestivalProject a = makeFestival(QStringLiteral("A"));
    const FestivalProject b = makeFestival(QStringLiteral("B"));
    writeProjects({a, b});
    auto store = makeStore();
    // The spy is attached after the store has loaded, so the initial selection of A isn't counted.
    QSignalSpy selection(store.get(), &FestivalStore::selectedProjectIDChanged);
    QFile::remove(projectsPath());
    // Of the three calls only the first changes anything: A to B gives one signal, selecting B
    // again gives none, and an unknown id is ignored, leaving B selected. selectProjectIfNeeded()
    // differs here, since it moves off the current festival when given an unknown id.
    store->selectProject(b.id);
    store->selectProject(b.id);
    store->selectProject(QUuid::createUuid());
    EXPECT_EQ(store->selectedProjectID(), b.id);
    EXPECT_EQ(selection.count(), 1);
    EXPECT_FALSE(QFile::exists(projectsPath()));
    EXPECT_FALSE(store->canUndo());
    // The file was deleted above, so it is put back for a second store on the same folder. That
    // store opens on A, not on the B selected in the first one.
    writeProjects({a, b});
    EXPECT_EQ(makeStore()->selectedProjectID(), a.id);
}

TEST_F(StoreQueries, ActiveAndArchivedSplitInListOrder)
{
    const FestivalProject a = makeFestival(QStringLiteral("A"), 1, true);
    const FestivalProject b = makeFestival(QStringLiteral("B"));
    const FestivalProject c = makeFestival(QStringLiteral("C"), 1, true);
    const FestivalProject d = makeFestival(QStringLiteral("D"));
    writeProjects({a, b, c, d});
    auto store = makeStore();
    // Archived and active festivals alternate in the input, so a result that was grouped or sorted
    // in another way than list order would fail.
    EXPECT_EQ(store->activeProjects(), (QList<FestivalProject> {b, d}));
    EXPECT_EQ(store->archivedProjects(), (QList<FestivalProject> {a, c}));
}

TEST_F(StoreQueries, ArtistsOfTheSelectedDay)
{
    FestivalProject f = makeFestival(QStringLiteral("F"), 2);
    const QUuid day1 = f.profile.days.at(0).id;
    const QUuid day2 = f.profile.days.at(1).id;
    // The artist without a day sits between the other two, so the expected lists also show that
    // filtering keeps the stored order.
    f.artists = {makeArtist(QStringLiteral("d1"), QStringLiteral("S"), day1),
        makeArtist(QStringLiteral("none"), QStringLiteral("S"), std::nullopt),
        makeArtist(QStringLiteral("d2"), QStringLiteral("S"), day2)};
    // An artist without a day belongs to every day. No selected day turns the filter off and keeps
    // all three, while a selected id that matches no day of the festival keeps only "none".
    const struct
    {
        std::optional<QUuid> selected;
        QStringList expected;
    } cases[] = {
        {day1, {"d1", "none"}},
        {day2, {"none", "d2"}},
        {std::nullopt, {"d1", "none", "d2"}},
        {QUuid::createUuid(), {"none"}},
    };
    writeProjects({f});
    auto store = makeStore();
    for (const auto &c : cases) {
        // Starts from the stored profile each time, so only the selected day differs from one case
        // to the next.
        FestivalProfile profile = store->currentProject().profile;
        profile.selectedDayID = c.selected;
        store->updateCurrentProfile(profile);
        EXPECT_EQ(namesOf(store->artistsForSelectedDay()), c.expected);
    }
}

TEST_F(StoreQueries, AvailableStagesOrderAndDuplicates)
{
    FestivalProject f = makeFestival(QStringLiteral("F"), 2);
    const QUuid day1 = f.profile.days.at(0).id;
    // Day 1 is selected, so "Other day" must not appear, while "Scene", from an artist without a
    // day, must. The artist with an empty stage contributes an empty entry, which sorts first.
    f.artists = {makeArtist(QStringLiteral("1"), QStringLiteral("scène b"), day1),
        makeArtist(QStringLiteral("2"), QStringLiteral("Scène B"), day1),
        makeArtist(QStringLiteral("3"), QStringLiteral("Sce\u0300ne"), day1),
        makeArtist(QStringLiteral("4"), QStringLiteral("Other day"), f.profile.days.at(1).id),
        makeArtist(QStringLiteral("5"), QStringLiteral("Scene"), std::nullopt),
        makeArtist(QStringLiteral("6"), QString(), day1)};
    // The profile's stages are merged with those of the artists. "Scène B" is in both and is
    // listed once. "Scène" equals artist 3's stage once composed, so the two also become one
    // entry, in the artist's decomposed spelling. "scène b" stays separate because case counts.
    f.profile.stages = {QStringLiteral("Scène B"), QStringLiteral("Scène"), QStringLiteral("Zèbre"),
        QStringLiteral("Ébène"), QStringLiteral("MAIN")};
    writeProjects({f});
    auto store = makeStore();
    // Scalar order of the composed form: upper before lower, plain before accented.
    EXPECT_EQ(store->availableStages(),
        (QStringList {QString(), QStringLiteral("MAIN"), QStringLiteral("Scene"), QStringLiteral("Sce\u0300ne"),
            QStringLiteral("Scène B"), QStringLiteral("Zèbre"), QStringLiteral("scène b"), QStringLiteral("Ébène")}));
}

TEST_F(StoreQueries, VisibleArtistsFollowTheStageFilterExactly)
{
    FestivalProject f = makeFestival(QStringLiteral("F"));
    const QUuid day = f.profile.days.first().id;
    // The stages differ only by case or a trailing space, so a filter that folded case or trimmed
    // would return too many. "d" has a day id the festival doesn't contain and is removed by the
    // day filter whatever the stage.
    f.artists = {makeArtist(QStringLiteral("a"), QStringLiteral("Main"), day),
        makeArtist(QStringLiteral("b"), QStringLiteral("MAIN"), day),
        makeArtist(QStringLiteral("c"), QStringLiteral("Main "), day),
        makeArtist(QStringLiteral("d"), QStringLiteral("Main"), QUuid::createUuid())};
    writeProjects({f});
    auto store = makeStore();
    // "Toutes les scènes" is the one spelling that turns the stage filter off. With a lower-case t
    // it is treated as an ordinary stage name, matches no artist and gives an empty list.
    const struct
    {
        QString filter;
        QStringList expected;
    } cases[] = {
        {QStringLiteral("Toutes les scènes"), {"a", "b", "c"}},
        {QStringLiteral("Main"), {"a"}},
        {QStringLiteral("MAIN"), {"b"}},
        {QStringLiteral("toutes les scènes"), {}},
    };
    for (const auto &c : cases) {
        FestivalProfile profile = store->currentProject().profile;
        profile.selectedStage = c.filter;
        store->updateCurrentProfile(profile);
        EXPECT_EQ(namesOf(store->visibleArtists()), c.expected) << qPrintable(c.filter);
    }
}

TEST_F(StoreQueries, UpdateAndCreateFollowTheStoringSequence)
{
    writeProjects({makeFestival(QStringLiteral("F"))});
    auto store = makeStore();
    QSignalSpy changed(store.get(), &FestivalStore::projectsChanged);
    FestivalProfile profile = store->currentProject().profile;
    profile.name = QStringLiteral("Renamed");
    store->updateCurrentProfile(profile);
    // One update gives one signal, and the new name is already on disk when the call returns.
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(savedProjects()->first().profile.name, QStringLiteral("Renamed"));

    // Two seconds is past the folding interval, so the first creation records its own snapshot
    // instead of joining the rename. Without this the final undo would take back the rename as
    // well.
    clocks.advance(2);
    const QUuid one = store->createProject();
    clocks.advance(0.2);
    const QUuid two = store->createProject();
    EXPECT_NE(one, two);
    EXPECT_EQ(store->selectedProjectID(), two);
    // Stops the test here on a wrong size, because the checks below index positions 1 and 2.
    ASSERT_EQ(store->projects().size(), 3);
    EXPECT_EQ(store->projects().at(1).profile.name, QStringLiteral("NOUVEAU FESTIVAL"));
    EXPECT_EQ(store->projects().at(2).profile.name, QStringLiteral("NOUVEAU FESTIVAL"));
    EXPECT_EQ(store->projects().at(2).createdAt, clocks.now());
    // savedProjects() is an optional, so a missing or unreadable file compares unequal to the list
    // and fails the check.
    EXPECT_EQ(savedProjects(), store->projects());
    // 0.2 s apart: one undo step removes both.
    store->undo();
    EXPECT_EQ(store->projects().size(), 1);
}
