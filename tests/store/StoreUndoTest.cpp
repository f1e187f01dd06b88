/*
 * Checks how the store records, folds and replays changes. A change pushes a snapshot of the state
 * before it, unless at most 0.8 s of monotonic time has passed since the last push, in which case
 * it folds into that step. Undo and redo swap the current state with these snapshots, rewrite the
 * file and signal. Tests place changes on either side of the interval by moving the clocks between
 * them.
 */
#include "StoreTestSupport.h"

#include <QFile>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace scenovo;
using namespace scenovo::test;

namespace {

class StoreUndo : public ::testing::Test, public StoreFixture
{
protected:
    void SetUp() override
    {
        // The file has to be written before makeStore(), which loads it. The tests start with one
        // artist named "A" and an empty undo history.
        FestivalProject f = makeFestival(QStringLiteral("F"));
        f.artists.append(makeArtist(QStringLiteral("A"), QStringLiteral("S"), f.profile.days.first().id));
        writeProjects({f});
        store = makeStore();
        artistID = f.artists.first().id;
    }
    void rename(const QString &name) { store->updateArtistStringField(artistID, ArtistTextField::name, name); }
    QString name() const { return store->currentProject().artists.first().name; }

    // As a member of the derived class it is destroyed before the StoreFixture base, so the clocks
    // and folder it uses are still there.
    std::unique_ptr<FestivalStore> store;
    QUuid artistID;
};

} // namespace

TEST_F(StoreUndo, ChangesFoldByTheIntervalSinceTheLastRecordedSnapshot)
{
    // The limit itself still folds: a gap of exactly 0.8 s leaves one step, and 0.8001 s makes
    // two.
    const struct
    {
        double gap;
        qsizetype steps;
    } cases[] = {{0.5, 1}, {0.8, 1}, {0.8001, 2}, {1.0, 2}};
    for (const auto &c : cases) {
        // A separate fixture for each case gives an empty history with no earlier push that could
        // absorb the first change. It is declared before the store so that it is destroyed after
        // it.
        StoreFixture f;
        FestivalProject festival = makeFestival(QStringLiteral("F"));
        festival.artists.append(makeArtist(QStringLiteral("A"), QStringLiteral("S"), std::nullopt));
        f.writeProjects({festival});
        auto s = f.makeStore();
        const QUuid id = festival.artists.first().id;
        s->updateArtistStringField(id, ArtistTextField::name, QStringLiteral("B"));
        f.clocks.advance(c.gap);
        s->updateArtistStringField(id, ArtistTextField::name, QStringLiteral("C"));
        EXPECT_EQ(s->undoDepth(), c.steps) << c.gap;
        s->undo();
        // With one step the only snapshot is "A", so undo skips back over "B". With two, the
        // second snapshot was taken just before "C" and holds "B".
        EXPECT_EQ(s->currentProject().artists.first().name, c.steps == 1 ? QStringLiteral("A") : QStringLiteral("B"))
            << c.gap;
    }
}

TEST_F(StoreUndo, FoldingFollowsTheMonotonicClockWhateverTheWallClockDoes)
{
    // A wall-clock step (backwards after a time sync, or forwards) neither
    // stops recording nor splits a run of quick changes.
    const struct
    {
        double wallStep;
        double monotonicStep;
        qsizetype steps;
    } cases[] = {{-3600, 1.0, 2}, {-0.5, 1.0, 2}, {3600, 0.5, 1}, {3600, 0.8, 1}, {0, 1.0, 2}};
    for (const auto &c : cases) {
        StoreFixture f;
        FestivalProject festival = makeFestival(QStringLiteral("F"));
        festival.artists.append(makeArtist(QStringLiteral("A"), QStringLiteral("S"), std::nullopt));
        f.writeProjects({festival});
        auto s = f.makeStore();
        const QUuid id = festival.artists.first().id;
        s->updateArtistStringField(id, ArtistTextField::name, QStringLiteral("B"));
        // The clocks are moved separately because advance() would move both by the same amount.
        f.clocks.wall = f.clocks.wall.addMSecs(qint64(c.wallStep * 1000));
        f.clocks.monotonic += qint64(c.monotonicStep * 1e9);
        s->updateArtistStringField(id, ArtistTextField::name, QStringLiteral("C"));
        EXPECT_EQ(s->undoDepth(), c.steps) << c.wallStep << " " << c.monotonicStep;
    }
}

TEST_F(StoreUndo, QuickRunsStillRecordAboutEveryIntervalFromTheLastPushedSnapshot)
{
    // 0.3 s apart: pushes at t=0 and t=0.9 (0.9 > 0.8 from the push at 0), not at 0.6.
    for (int i = 0; i < 4; ++i) {
        rename(QStringLiteral("N%1").arg(i));
        clocks.advance(0.3);
    }
    EXPECT_EQ(store->undoDepth(), 2);
    store->undo();
    // The push at 0.9 s saved the state before "N3", which is "N2". "N0" and "N1" were folded over
    // and can't be reached by undo.
    EXPECT_EQ(name(), QStringLiteral("N2"));
    store->undo();
    EXPECT_EQ(name(), QStringLiteral("A"));
}

TEST_F(StoreUndo, DepthIsLimitedToThirty)
{
    for (int i = 0; i < 31; ++i) {
        rename(QStringLiteral("N%1").arg(i));
        clocks.advance(1.0);
    }
    // The 31 changes push "A" and then "N0" to "N29". The limit drops the oldest, "A", leaving 30.
    EXPECT_EQ(store->undoDepth(), 30);
    while (store->canUndo())
        store->undo();
    // The state before the first change is out of reach.
    EXPECT_EQ(name(), QStringLiteral("N0"));
    EXPECT_EQ(store->redoDepth(), 30);
}

TEST_F(StoreUndo, RedoIsEmptiedOnlyByARecordedChange)
{
    // "B" pushes "A" at 0 s, and "C" pushes "B" at 1 s. The undo then restores "B" and leaves "C"
    // to redo.
    rename(QStringLiteral("B"));
    clocks.advance(1);
    rename(QStringLiteral("C"));
    store->undo();
    EXPECT_EQ(name(), QStringLiteral("B"));
    ASSERT_TRUE(store->canRedo());

    // Within the interval of the last pushed snapshot: this change folds and
    // keeps the redo stack, and redo then replaces it.
    clocks.advance(0.5);
    rename(QStringLiteral("folded"));
    EXPECT_EQ(name(), QStringLiteral("folded"));
    EXPECT_TRUE(store->canRedo());
    store->redo();
    EXPECT_EQ(name(), QStringLiteral("C"));

    // The redo above emptied the redo stack, so this undo refills it. Otherwise the last check
    // would pass without the change having cleared anything.
    store->undo();
    clocks.advance(2);
    rename(QStringLiteral("recorded"));
    EXPECT_FALSE(store->canRedo());
}

TEST_F(StoreUndo, EmptyStacksChangeAndWriteNothing)
{
    QSignalSpy changed(store.get(), &FestivalStore::projectsChanged);
    // A write by either call would bring the file back.
    QFile::remove(projectsPath());
    store->undo();
    store->redo();
    EXPECT_FALSE(QFile::exists(projectsPath()));
    EXPECT_EQ(changed.count(), 0);
}

TEST_F(StoreUndo, UndoAndRedoRewriteTheFileAndSignalTheStacks)
{
    QSignalSpy undoSpy(store.get(), &FestivalStore::undoStackChanged);
    QSignalSpy redoSpy(store.get(), &FestivalStore::redoStackChanged);
    QSignalSpy changed(store.get(), &FestivalStore::projectsChanged);
    rename(QStringLiteral("B"));
    // Only a lower bound is checked for the stack signals, while projectsChanged must come exactly
    // once for each of the rename, the undo and the redo.
    EXPECT_GE(undoSpy.count(), 1);
    store->undo();
    EXPECT_EQ(savedProjects()->first().artists.first().name, QStringLiteral("A"));
    EXPECT_GE(redoSpy.count(), 1);
    EXPECT_EQ(changed.count(), 2);
    store->redo();
    EXPECT_EQ(savedProjects()->first().artists.first().name, QStringLiteral("B"));
    EXPECT_EQ(changed.count(), 3);
}

TEST_F(StoreUndo, UndoingACreationSelectsTheFirstFestivalAndRedoKeepsIt)
{
    const QUuid first = store->selectedProjectID();
    const QUuid created = store->createProject();
    EXPECT_EQ(store->selectedProjectID(), created);
    QSignalSpy selection(store.get(), &FestivalStore::selectedProjectIDChanged);
    store->undo();
    EXPECT_EQ(store->projects().size(), 1);
    // The undo removed the selected festival, so the selection falls back to the first one, with
    // one signal.
    EXPECT_EQ(store->selectedProjectID(), first);
    EXPECT_EQ(selection.count(), 1);
    store->redo();
    EXPECT_EQ(store->projects().size(), 2);
    // Redo brings the created festival back but not its selection, because snapshots don't carry
    // which festival was selected.
    EXPECT_EQ(store->selectedProjectID(), first);
}

TEST_F(StoreUndo, SelectedDayIsPartOfUndoButTheSelectedFestivalIsNot)
{
    clocks.advance(1);
    const QUuid other = store->createProject();
    // Separates addDay() from the creation. Within the interval the two would share one step, and
    // the undo below would remove the whole festival instead of just the day.
    clocks.advance(1);
    const QUuid dayID = store->addDay();
    EXPECT_EQ(store->currentProject().profile.selectedDayID, dayID);
    const qsizetype depth = store->undoDepth();
    // Switches away and back, so the selection ends on the same festival while the undo depth
    // shows that neither switch was recorded.
    store->selectProject(store->projects().first().id);
    store->selectProject(other);
    EXPECT_EQ(store->undoDepth(), depth);
    store->undo();
    EXPECT_EQ(store->currentProject().profile.days.size(), 1);
    // The selected day is stored in the profile, so it goes back together with the list of days.
    EXPECT_NE(store->currentProject().profile.selectedDayID, dayID);
    EXPECT_EQ(store->selectedProjectID(), other);
}

TEST_F(StoreUndo, WholeAssignmentSignalsOnlyADifferentList)
{
    QSignalSpy changed(store.get(), &FestivalStore::projectsChanged);
    store->setProjects(store->projects());
    EXPECT_EQ(changed.count(), 0);
    // Assigning an equal list sends no signal but still records an undo step.
    EXPECT_EQ(store->undoDepth(), 1);
    // A copy of the list: editing it detaches it from the store's own, so the store sees the new
    // location only through setProjects().
    QList<FestivalProject> list = store->projects();
    list.first().profile.location = QStringLiteral("ailleurs");
    clocks.advance(1);
    store->setProjects(list);
    EXPECT_EQ(changed.count(), 1);
}
