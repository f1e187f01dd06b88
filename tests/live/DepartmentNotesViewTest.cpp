/*
 * Types into a DepartmentNotesView with simulated keys and checks which notes of which festival
 * change in the store, then changes the store and checks what the editor shows. Edits go from
 * editor to store, and undo, outside updates and festival switches come back the other way without
 * causing a second write. Festival "A" is the current one until a test selects "B".
 */
#include "support/MainWindowFixture.h"

#include "live/DepartmentNotesView.h"
#include "ui/KVXPalette.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTest>

using namespace scenovo;

namespace {

// Two festivals; the store's undo folding follows a clock the test moves.
class DepartmentNotesViewTest : public test::MainWindowFixture
{
protected:
    DepartmentNotesViewTest()
    {
        // The store reads monotonicNs through this lambda at each call, so a test moves the
        // store's clock by changing the field.
        store = std::make_unique<FestivalStore>(folder.path(), systemWallClock(), [this] { return monotonicNs; });
        // The bundle holds a plain pointer, so it has to be set again once the store is replaced.
        stores.festivalStore = store.get();
        first = festival(QStringLiteral("A"));
        first.profile.lightNotes = QStringLiteral("A light");
        first.profile.audioNotes = QStringLiteral("A audio");
        second = festival(QStringLiteral("B"));
        second.profile.lightNotes = QStringLiteral("B light");
        setFestivals({first, second});
        store->saveProjects();
        // Ten seconds pass between the setup and a test's first edit, which keeps that edit out of
        // any undo step the setup left behind.
        monotonicNs += 10'000'000'000;
    }

    std::unique_ptr<DepartmentNotesView> makeView(const QString &key)
    {
        return std::make_unique<DepartmentNotesView>(store.get(), key.toUpper(), QStringLiteral("lightbulb.fill"),
            KVXPalette::accentCyan(), festivalNotesField(key));
    }

    // An unknown id gives a default profile, so a lost festival shows up as a failed comparison.
    FestivalProfile profileOf(const QUuid &id) const
    {
        for (const FestivalProject &project : store->projects()) {
            if (project.id == id)
                return project.profile;
        }
        return {};
    }

    qint64 monotonicNs = 1'000'000'000;
    FestivalProject first;
    FestivalProject second;
};

// The order must match the indexes in Case::field below.
QStringList notesOf(const FestivalProfile &profile)
{
    return {profile.audioNotes, profile.lightNotes, profile.riggingNotes, profile.sfxNotes};
}

} // namespace

TEST_F(DepartmentNotesViewTest, TypingWritesOnlyItsDepartmentsNotesOfTheCurrentFestival)
{
    struct Case
    {
        const char *key;
        int field; // index in audio, light, rigging, sfx
    };
    // "other" has no notes of its own and lands in the sfx notes, index 3.
    const Case cases[] = {{"audio", 0}, {"light", 1}, {"rigging", 2}, {"sfx", 3}, {"other", 3}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.key);
        // Puts the original notes back. Otherwise the " ok" typed for audio would still be there
        // in the light case, where the expected list starts from the untouched profile.
        setFestivals({first, second});
        const auto view = makeView(QString::fromLatin1(c.key));
        EXPECT_EQ(view->heading()->text(), QString::fromLatin1(c.key).toUpper());
        EXPECT_EQ(view->hint()->text(), QStringLiteral("Notes techniques %1 pour ce festival.").arg(c.key));
        QStringList expected = notesOf(first.profile);
        EXPECT_EQ(view->editor()->toPlainText(), expected.at(c.field));

        view->editor()->moveCursor(QTextCursor::End);
        QTest::keyClicks(view->editor(), QStringLiteral(" ok"));
        expected[c.field] += QStringLiteral(" ok");
        // All four notes are compared, so text that reaches a second department fails too. For
        // light, "A light" becomes "A light ok" and the other three stay.
        EXPECT_EQ(notesOf(profileOf(first.id)), expected);
        EXPECT_EQ(profileOf(second.id), second.profile);
    }
}

TEST_F(DepartmentNotesViewTest, ABurstOfKeysIsOneUndoStepAndUndoShowsInPlace)
{
    const auto view = makeView(QStringLiteral("light"));
    view->editor()->moveCursor(QTextCursor::End);
    const qsizetype depth = store->undoDepth();
    QTest::keyClicks(view->editor(), QStringLiteral("xyz"));
    // The test's clock stands still between the three keys, so they fold into one step.
    EXPECT_EQ(store->undoDepth(), depth + 1);
    EXPECT_EQ(profileOf(first.id).lightNotes, QStringLiteral("A lightxyz"));

    // Created after the typing, so it counts the undo alone.
    QSignalSpy writes(store.get(), &FestivalStore::projectsChanged);
    store->undo();
    EXPECT_EQ(profileOf(first.id).lightNotes, QStringLiteral("A light"));
    EXPECT_EQ(view->editor()->toPlainText(), QStringLiteral("A light"));
    // Showing the undone text wrote nothing back.
    EXPECT_EQ(writes.count(), 1);
    EXPECT_TRUE(store->canRedo());
}

TEST_F(DepartmentNotesViewTest, AnOutsideChangeKeepsTheCursorAndWritesNothing)
{
    const auto view = makeView(QStringLiteral("light"));
    QTextCursor cursor = view->editor()->textCursor();
    // Position 2 is just after "A ", a place that exists in both the old and the new text.
    cursor.setPosition(2);
    view->editor()->setTextCursor(cursor);
    view->editor()->setFocus();

    QSignalSpy writes(store.get(), &FestivalStore::projectsChanged);
    FestivalProfile profile = store->currentProject().profile;
    profile.lightNotes = QStringLiteral("A bright light");
    store->updateCurrentProfile(profile);
    EXPECT_EQ(view->editor()->toPlainText(), QStringLiteral("A bright light"));
    EXPECT_EQ(view->editor()->textCursor().position(), 2);
    // The one write is the test's own update. A second would mean the editor sent the new text
    // back.
    EXPECT_EQ(writes.count(), 1);

    // Shorter than where the cursor stood: it goes to the end.
    profile.lightNotes = QStringLiteral("A");
    store->updateCurrentProfile(profile);
    // "A" has one character, so the cursor cannot stay at 2 and stops at 1.
    EXPECT_EQ(view->editor()->textCursor().position(), 1);
}

TEST_F(DepartmentNotesViewTest, AnotherFestivalShowsItsOwnNotesAtOnce)
{
    const auto view = makeView(QStringLiteral("light"));
    store->selectProject(second.id);
    EXPECT_EQ(view->editor()->toPlainText(), QStringLiteral("B light"));
    view->editor()->moveCursor(QTextCursor::End);
    QTest::keyClicks(view->editor(), QStringLiteral("!"));
    // The same view now writes to "B": it has to look up the current festival when it writes, not
    // keep the one it was built with.
    EXPECT_EQ(profileOf(second.id).lightNotes, QStringLiteral("B light!"));
    EXPECT_EQ(profileOf(first.id).lightNotes, QStringLiteral("A light"));
}
