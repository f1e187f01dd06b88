/*
 * Drives the planning panel with clicks, keys, picks and menu actions, and reads back the
 * selection, the pickers and the stored project. The fixture's festival has A to E on Jour 1 and X
 * on Jour 2, and its store order differs from the listed order. Selection strings have three
 * parts: the selected artists, the current artist and the anchor from which Shift extends, with
 * "-" for none. The selection belongs to the panel and may hold artists that are not listed, while
 * the current artist is also kept in the settings, which other code can change.
 */
#include "PlanningFixture.h"

#include "planning/PlanningToolbar.h"

#include <QComboBox>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QToolButton>

using namespace scenovo;

namespace {

class PlanningPanelTest : public test::PlanningFixture
{
protected:
    // Each test starts with the panel already open, so changes made to the store in a test reach a
    // live panel.
    void SetUp() override { openPanel(); }

    // Sends the context menu event straight to the viewport. sendEvent() delivers it before
    // returning, so the row's menu can be read at once.
    QMenu *openMenuOn(const char *name)
    {
        const QPoint at = rowCentre(name);
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, viewport()->mapToGlobal(at));
        QCoreApplication::sendEvent(viewport(), &event);
        return panel->rowMenu();
    }

    // ASSERT macros leave only this helper, not the test that called it. The menu is closed by
    // hand because triggering an action from code does not close it.
    void trigger(QMenu *menu, const char *actionName)
    {
        ASSERT_NE(menu, nullptr);
        auto *action = menu->findChild<QAction *>(QString::fromLatin1(actionName));
        ASSERT_NE(action, nullptr) << actionName;
        action->trigger();
        menu->close();
    }
};

} // namespace

// A to E come in planning order although the store holds C before A. X is absent because it plays
// on the other day, and the stage picker puts its entry for all stages ahead of the sorted names.
TEST_F(PlanningPanelTest, ListsTheSelectedDayInPlanningOrder)
{
    EXPECT_EQ(listedNames(), QStringList({"A", "B", "C", "D", "E"}));
    EXPECT_EQ(panel->dayPicker()->currentText(), QStringLiteral("Jour 1"));
    EXPECT_EQ(panel->stagePicker()->currentText(), QStringLiteral("Toutes les scènes"));
    QStringList stages;
    for (int i = 0; i < panel->stagePicker()->count(); ++i)
        stages.append(panel->stagePicker()->itemText(i));
    EXPECT_EQ(stages, QStringList({"Toutes les scènes", "CLUB", "MAIN STAGE"}));
}

// The steps build on one another. Shift selects from the anchor, so after B and D a Shift click on
// A gives A and B and drops C and D. Ctrl toggles one row and moves the anchor to it; with Ctrl
// and Shift together Ctrl wins, so C joins A, B and E without D. Toggling C off again still leaves
// it current and anchor.
TEST_F(PlanningPanelTest, ClicksTakeTheirModifiersFromTheEvent)
{
    const struct
    {
        const char *row;
        Qt::KeyboardModifiers modifiers;
        const char *after;
    } steps[] = {
        {"B", {}, "B B B"},
        {"D", Qt::ShiftModifier, "BCD D B"},
        {"A", Qt::ShiftModifier, "AB A B"},
        {"E", Qt::ControlModifier, "ABE E E"},
        {"C", Qt::ControlModifier | Qt::ShiftModifier, "ABCE C C"},
        {"C", Qt::ControlModifier, "ABE C C"},
        {"D", {}, "D D D"},
    };
    for (const auto &step : steps) {
        click(step.row, step.modifiers);
        EXPECT_EQ(selectionText(), QString::fromLatin1(step.after)) << step.row;
    }
    // The current artist is the shared one, stored as its UUID text.
    EXPECT_EQ(
        settings->stringValue(QStringLiteral("selectedArtistID")), id("D").toString(QUuid::WithoutBraces).toUpper());
}

TEST_F(PlanningPanelTest, KeysActOnlyWithTheFocusInThePanel)
{
    panel->table()->listView()->setFocus();
    click("B");
    // The anchor stays on B: one step down gives B and C, the first step up returns to B alone,
    // and the second reaches A.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(selectionText(), QStringLiteral("BC C B"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up, Qt::ShiftModifier);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up, Qt::ShiftModifier);
    EXPECT_EQ(selectionText(), QStringLiteral("AB A B"));

    // In a text field of the same window the keys edit the text.
    field->setFocus();
    field->setText(QStringLiteral("Nom"));
    ASSERT_EQ(QApplication::focusWidget(), field);
    // Backspace turns "Nom" into "No" and Ctrl+Backspace removes the rest. The same keys in the
    // panel would delete artists, select all rows or extend the selection, so the store and the
    // selection are checked afterwards.
    QTest::keyClick(field, Qt::Key_Backspace);
    QTest::keyClick(field, Qt::Key_Backspace, Qt::ControlModifier);
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(field, Qt::Key_Delete);
    QTest::keyClick(field, Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(storedNames().size(), 6);
    EXPECT_EQ(selectionText(), QStringLiteral("AB A B"));
    EXPECT_EQ(field->text(), QString());

    // Back in the panel, on a picker: Shift+Down extends the rows, not the day.
    panel->dayPicker()->setFocus();
    // The current artist moves from A back down to the anchor B, which leaves B alone selected.
    QTest::keyClick(panel->dayPicker(), Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(selectionText(), QStringLiteral("B B B"));
    EXPECT_EQ(panel->dayPicker()->currentText(), QStringLiteral("Jour 1"));

    panel->table()->listView()->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    // Selecting all makes A, the first row, the current artist and leaves the anchor on B.
    EXPECT_EQ(selectionText(), QStringLiteral("ABCDE A B"));
    EXPECT_EQ(panel->deleteButton()->text(), QStringLiteral("Supprimer (5)"));

    // Backspace deletes the five in one undo step; X, on the other day, is what remains.
    const qsizetype undoDepth = store->undoDepth();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
    EXPECT_EQ(storedNames(), QStringList({"X"}));
    EXPECT_EQ(store->undoDepth(), undoDepth + 1);
    // After a deletion the selection falls back to the festival's first stored artist, here X,
    // even though the panel was showing Jour 1.
    EXPECT_EQ(selectionText(), QStringLiteral("X X X"));
}

TEST_F(PlanningPanelTest, DeleteKeysAndButtonShareOneCommand)
{
    const struct
    {
        const char *label;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    } keys[] = {
        {"Backspace", Qt::Key_Backspace, {}},
        {"Delete", Qt::Key_Delete, {}},
        {"Ctrl+Backspace", Qt::Key_Backspace, Qt::ControlModifier},
    };
    for (const auto &k : keys) {
        SCOPED_TRACE(k.label);
        click("C");
        panel->table()->listView()->setFocus();
        const QStringList before = storedNames();
        QTest::keyClick(QApplication::focusWidget(), k.key, k.modifiers);
        QStringList expected = before;
        // Only C may go; the others must keep their store order, and undo must put C back in its
        // old place for the next key.
        expected.removeOne(QStringLiteral("C"));
        EXPECT_EQ(storedNames(), expected);
        store->undo();
        EXPECT_EQ(storedNames(), before);
    }
    // With nothing selected at all, the button is off and the keys do nothing.
    panel->selectOnly(std::nullopt);
    EXPECT_FALSE(panel->deleteButton()->isEnabled());
    // Comparing the bytes also catches a write that leaves the number of artists as it was.
    const QByteArray file = festivalFile();
    for (const auto &k : keys)
        QTest::keyClick(QApplication::focusWidget(), k.key, k.modifiers);
    EXPECT_EQ(storedNames().size(), 6);
    EXPECT_EQ(festivalFile(), file);
}

TEST_F(PlanningPanelTest, CurrentArtistAloneIsDeletedButNotHighlighted)
{
    // Sets the current artist from outside the panel, which leaves the set of selected rows and
    // the anchor empty.
    binding->setArtistID(id("D"));
    EXPECT_EQ(selectionText(), QStringLiteral(" D -"));
    // Row 3 is D in the listed order A to E.
    EXPECT_FALSE(panel->table()->model()->isSelected(3));
    EXPECT_TRUE(panel->deleteButton()->isEnabled());
    EXPECT_EQ(panel->deleteButton()->text(), QStringLiteral("Supprimer"));
    // With no row selected the command falls back to the current artist, so D is deleted although
    // nothing is highlighted.
    panel->deleteButton()->click();
    EXPECT_EQ(storedNames(), QStringList({"X", "C", "A", "E", "B"}));
    EXPECT_EQ(selectionText(), QStringLiteral("X X X"));
}

TEST_F(PlanningPanelTest, PickersWriteOnlyFromTheUser)
{
    // Counts each change the store announces, so a picker that wrote back during a refresh would
    // show up as an extra signal.
    QSignalSpy changes(store.get(), &FestivalStore::projectsChanged);
    FestivalProfile profile = store->currentProject().profile;
    profile.selectedStage = QStringLiteral("CLUB");
    store->updateCurrentProfile(profile);
    ASSERT_EQ(changes.size(), 1);
    EXPECT_EQ(listedNames(), QStringList({"A", "D", "E"}));
    EXPECT_EQ(panel->stagePicker()->currentText(), QStringLiteral("CLUB"));

    // The refresh that followed wrote nothing back.
    const qsizetype undoDepth = store->undoDepth();
    const QByteArray file = festivalFile();
    // Gives queued work the chance to run before the checks that nothing more was written.
    QCoreApplication::processEvents();
    EXPECT_EQ(changes.size(), 1);
    EXPECT_EQ(store->undoDepth(), undoDepth);
    EXPECT_EQ(festivalFile(), file);

    // A day pick resets the stage in the same single write.
    const QUuid day2 = store->currentProject().profile.days.at(1).id;
    // QComboBox emits activated for a user's choice and not for setCurrentIndex(), so emitting it
    // here stands in for the user. Index 1 is Jour 2.
    panel->dayPicker()->activated(1);
    EXPECT_EQ(changes.size(), 2);
    EXPECT_EQ(store->currentProject().profile.selectedDayID, day2);
    EXPECT_EQ(store->currentProject().profile.selectedStage, QStringLiteral("Toutes les scènes"));
    EXPECT_EQ(listedNames(), QStringList({"X"}));

    // A stage pick leaves the day.
    const int main = panel->stagePicker()->findText(QStringLiteral("MAIN STAGE"));
    // findText() gives -1 for a missing stage, and 0 is the entry for all stages.
    ASSERT_GT(main, 0);
    panel->stagePicker()->activated(main);
    EXPECT_EQ(changes.size(), 3);
    EXPECT_EQ(store->currentProject().profile.selectedDayID, day2);
    EXPECT_EQ(store->currentProject().profile.selectedStage, QStringLiteral("MAIN STAGE"));
}

TEST_F(PlanningPanelTest, StagePickerFollowsEveryChangeThatMovesAStage)
{
    // Starts at 1 to pass over the entry for all stages, which availableStages() does not include.
    const auto listedStages = [this] {
        QStringList stages;
        for (int i = 1; i < panel->stagePicker()->count(); ++i)
            stages.append(panel->stagePicker()->itemText(i));
        return stages;
    };
    // The return type is spelled out because plain auto would return a copy and the steps would
    // change that instead of the project. An unknown name gives the first artist, so the list must
    // not be empty.
    const auto artistNamed = [](FestivalProject &project, const char *name) -> Artist & {
        for (Artist &artist : project.artists) {
            if (artist.name == QLatin1String(name))
                return artist;
        }
        return project.artists.first();
    };
    struct Step
    {
        const char *label;
        std::function<void(FestivalProject &)> change;
        QStringList expected;
    };
    const QUuid day2 = store->currentProject().profile.days.at(1).id;
    // The changes add up, as each step starts from what the last one stored. The picker lists the
    // stages of artists on the selected day or on no day, plus the festival's own. A's TENTE
    // therefore disappears when A moves to Jour 2 and returns once A has no day. CLUB survives A's
    // rename because D and E still play there, while MAIN STAGE goes with X, its last artist on
    // Jour 2.
    const Step steps[] = {
        {"a note", [&](FestivalProject &p) { artistNamed(p, "A").notes = QStringLiteral("Retour"); },
            {"CLUB", "MAIN STAGE"}},
        {"a stage renamed", [&](FestivalProject &p) { artistNamed(p, "A").stage = QStringLiteral("TENTE"); },
            {"CLUB", "MAIN STAGE", "TENTE"}},
        {"its artist moved to the other day", [&](FestivalProject &p) { artistNamed(p, "A").festivalDayID = day2; },
            {"CLUB", "MAIN STAGE"}},
        {"an artist without a day", [&](FestivalProject &p) { artistNamed(p, "A").festivalDayID.reset(); },
            {"CLUB", "MAIN STAGE", "TENTE"}},
        {"a stage of the festival's own", [&](FestivalProject &p) { p.profile.stages = {"PLEIN AIR"}; },
            {"CLUB", "MAIN STAGE", "PLEIN AIR", "TENTE"}},
        {"the other day selected", [&](FestivalProject &p) { p.profile.selectedDayID = day2; },
            {"MAIN STAGE", "PLEIN AIR", "TENTE"}},
        {"an artist removed",
            [&](FestivalProject &p) { p.artists.removeIf([](const Artist &a) { return a.name == "X"; }); },
            {"PLEIN AIR", "TENTE"}},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.label);
        // Each step edits a copy and stores the whole project again, so the panel learns of the
        // change only through the store.
        FestivalProject project = store->currentProject();
        step.change(project);
        store->setProjects({project});
        EXPECT_EQ(listedStages(), step.expected);
        EXPECT_EQ(listedStages(), store->availableStages());
    }
}

TEST_F(PlanningPanelTest, UnknownDayOrStageShowsNoPick)
{
    FestivalProfile profile = store->currentProject().profile;
    // A fresh id matches no stored day. The picker must show no choice rather than fall back to
    // the first day, which would claim a selection the profile does not have.
    profile.selectedDayID = QUuid::createUuid();
    profile.selectedStage = QStringLiteral("Nulle part");
    store->updateCurrentProfile(profile);
    EXPECT_EQ(panel->dayPicker()->currentIndex(), -1);
    EXPECT_EQ(panel->stagePicker()->currentIndex(), -1);
    profile.selectedDayID.reset();
    store->updateCurrentProfile(profile);
    EXPECT_EQ(panel->dayPicker()->currentIndex(), -1);
}

TEST_F(PlanningPanelTest, SelectionOutlivesAChangeOfDay)
{
    click("B");
    click("C", Qt::ControlModifier);
    panel->dayPicker()->activated(1);
    EXPECT_EQ(selectionText(), QStringLiteral("BC C C"));
    // The count covers B and C although neither is listed on Jour 2, so the button still acts on
    // artists out of view.
    EXPECT_EQ(panel->deleteButton()->text(), QStringLiteral("Supprimer (2)"));
    // Row 0 is now X: highlighting goes by artist id and does not stay with the row number.
    EXPECT_FALSE(panel->table()->model()->isSelected(0));
}

TEST_F(PlanningPanelTest, AddMenuListsTheDaysAndSelectsTheNewArtist)
{
    QMenu *menu = panel->toolbar()->addMenu();
    QStringList titles;
    for (QAction *action : menu->actions())
        titles.append(action->text());
    EXPECT_EQ(titles, QStringList({"Jour 1 · 12 juil.", "Jour 2 · 13 juil."}));

    const QUuid day2 = store->currentProject().profile.days.at(1).id;
    menu->actions().at(1)->trigger();
    // A new artist is appended to the store, so it is the last one whatever its place in the
    // planning.
    const Artist added = store->currentProject().artists.last();
    EXPECT_EQ(added.festivalDayID, day2);
    EXPECT_EQ(panel->selection(), (PlanningSelection {{added.id}, added.id, added.id}));

    // A user's "&" is shown as typed, and a festival without days has no item.
    FestivalProfile profile = store->currentProject().profile;
    profile.days = {day(QStringLiteral("Rock & Folk"), QDate(2025, 7, 12))};
    store->updateCurrentProfile(profile);
    ASSERT_EQ(menu->actions().size(), 1);
    // Qt reads a single "&" in an action's text as the mark of a shortcut letter, so the name's
    // own has to be doubled to appear.
    EXPECT_EQ(menu->actions().first()->text(), QStringLiteral("Rock && Folk · 12 juil."));
    profile.days.clear();
    store->updateCurrentProfile(profile);
    // The same menu object is read after each profile change, so its items must be rebuilt in
    // place.
    EXPECT_TRUE(menu->actions().isEmpty());
}

TEST_F(PlanningPanelTest, RightClickOpensTheRowMenuWithoutSelecting)
{
    click("B");
    click("C", Qt::ControlModifier);
    // Sends a plain right click on a row outside the selection, apart from the context menu event,
    // to show that the button itself selects nothing.
    QTest::mouseClick(viewport(), Qt::RightButton, {}, rowCentre("D"));
    EXPECT_EQ(selectionText(), QStringLiteral("BC C C"));

    // "Supprimer" on D deletes D only and leaves B and C as they were.
    trigger(openMenuOn("D"), "rowDeleteAction");
    EXPECT_EQ(storedNames(), QStringList({"X", "C", "A", "E", "B"}));
    EXPECT_EQ(selectionText(), QStringLiteral("BC C C"));

    // On a selected row it selects the festival's first artist.
    trigger(openMenuOn("B"), "rowDeleteAction");
    EXPECT_EQ(storedNames(), QStringList({"X", "C", "A", "E"}));
    EXPECT_EQ(selectionText(), QStringLiteral("X X X"));

    trigger(openMenuOn("E"), "rowSelectAction");
    EXPECT_EQ(selectionText(), QStringLiteral("E E E"));
}

TEST_F(PlanningPanelTest, DuplicateSelectsOnlyTheCopy)
{
    // Selects A and B first, so the checks show that the copy replaces a selection of several rows
    // and that only the clicked row is duplicated.
    click("A");
    click("B", Qt::ShiftModifier);
    trigger(openMenuOn("B"), "rowDuplicateAction");
    const Artist copy = store->currentProject().artists.last();
    EXPECT_EQ(copy.name, QStringLiteral("B — COPIE"));
    EXPECT_EQ(panel->selection(), (PlanningSelection {{copy.id}, copy.id, copy.id}));
    // The row is looked up by id, since the copy is last in the store but is listed where its
    // start time puts it.
    EXPECT_TRUE(panel->table()->model()->isSelected(panel->table()->model()->rowOf(copy.id)));
}

TEST_F(PlanningPanelTest, StoredTextThatIsNoUuidMeansNoSelection)
{
    // Changes the setting behind the panel's back. Text that does not parse counts as no current
    // artist, and the next click replaces it with a valid id, in upper case and without braces.
    settings->setValue(QStringLiteral("selectedArtistID"), QStringLiteral("pas-un-uuid"));
    EXPECT_EQ(selectionText(), QStringLiteral(" - -"));
    EXPECT_FALSE(panel->deleteButton()->isEnabled());
    click("C");
    EXPECT_EQ(
        settings->stringValue(QStringLiteral("selectedArtistID")), id("C").toString(QUuid::WithoutBraces).toUpper());
}

TEST_F(PlanningPanelTest, ToolbarItemsReportWhatWasChosen)
{
    const struct
    {
        const char *action;
        // The signal as a member pointer, so a renamed signal fails to compile; the action is
        // found by object name at run time and needs the null check below.
        void (PlanningPanel::*signal)();
    } items[] = {
        {"importExcelAction", &PlanningPanel::importExcelRequested},
        {"importGoogleSheetAction", &PlanningPanel::importGoogleSheetRequested},
        {"importPDFAction", &PlanningPanel::importPDFRequested},
        {"exportSelectionAction", &PlanningPanel::exportSelectionRequested},
        {"exportCurrentDayAction", &PlanningPanel::exportCurrentDayRequested},
        {"exportAllRequestsAction", &PlanningPanel::exportAllRequestsRequested},
        {"shareCurrentDayAction", &PlanningPanel::shareCurrentDayRequested},
        {"shareAllRequestsAction", &PlanningPanel::shareAllRequestsRequested},
    };
    for (const auto &item : items) {
        // A new spy for each item, so a count of 1 belongs to that action alone.
        QSignalSpy spy(panel, item.signal);
        auto *action = panel->findChild<QAction *>(QString::fromLatin1(item.action));
        ASSERT_NE(action, nullptr) << item.action;
        action->trigger();
        EXPECT_EQ(spy.size(), 1) << item.action;
    }
    // Help is opened by a button of its own and not by a menu action, so it is checked outside the
    // table.
    QSignalSpy help(panel, &PlanningPanel::importHelpRequested);
    panel->importHelpButton()->click();
    EXPECT_EQ(help.size(), 1);
    EXPECT_EQ(panel->importButton()->objectName(), QStringLiteral("importButton"));
}
