/*
 * Runs the whole artist sheet against a real store, with simulated clicks and keys on one side and
 * direct store edits on the other. Input on the panel must reach the right field of the shown
 * artist, and a store change must show up in the panel without a call from the test. Much of the
 * checking concerns what a refresh must leave alone: focus, cursor position, expanded sections and
 * the undo history. The panel falls back to the first artist when the one asked for is missing,
 * and to an empty state when there is none.
 */
#include "ArtistFixture.h"

#include "artist/ArtistContactSection.h"
#include "artist/ArtistHeader.h"
#include "artist/ArtistPanel.h"
#include "artist/ArtistPlanningSection.h"
#include "artist/ArtistWidgets.h"
#include "artist/CollapsibleSection.h"
#include "artist/ExpandedSections.h"
#include "ui/DepartmentTabs.h"
#include "ui/KVXPalette.h"

#include <QApplication>
#include <QColorDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <memory>

namespace scenovo::test {
namespace {

// The entry of an option menu with that text, its entries built as on opening.
QAction *menuEntry(QMenu *menu, const QString &text)
{
    Q_EMIT menu->aboutToShow();
    for (QAction *action : menu->actions()) {
        // Entries are matched by their data and not by the label on screen. The search goes one
        // level into submenus and returns null when nothing matches.
        if (action->data().toString() == text)
            return action;
        if (action->menu()) {
            for (QAction *inner : action->menu()->actions()) {
                if (inner->data().toString() == text)
                    return inner;
            }
        }
    }
    return nullptr;
}

// Lists the data of the top-level entries in menu order, with a bar for each separator, so a test
// can compare a whole menu at once.
QStringList menuTexts(QMenu *menu)
{
    Q_EMIT menu->aboutToShow();
    QStringList texts;
    for (QAction *action : menu->actions())
        texts.append(action->isSeparator() ? QStringLiteral("|") : action->data().toString());
    return texts;
}

class ArtistPanelTest : public ArtistFixture
{
protected:
    ArtistPanelTest() { makePanel(first.id); }

    void makePanel(const std::optional<QUuid> &id)
    {
        panel = std::make_unique<ArtistPanel>(stores, id);
        panel->resize(420, 900);
        panel->show();
        // hasFocus() is true only inside the active window, so the panel has to be made active for
        // the focus tests to mean anything.
        panel->activateWindow();
        QApplication::setActiveWindow(panel.get());
    }

    ~ArtistPanelTest() override
    {
        // The panel goes first, and events still queued are then handled while the base fixture,
        // and with it the store, is alive.
        panel.reset();
        QCoreApplication::processEvents();
    }

    void choose(QMenu *menu, const QString &text)
    {
        QAction *entry = menuEntry(menu, text);
        // A failed ASSERT leaves this helper but not the test that called it. It keeps the null
        // entry from being triggered.
        ASSERT_NE(entry, nullptr) << text.toStdString();
        entry->trigger();
    }

    std::unique_ptr<ArtistPanel> panel;
};

TEST_F(ArtistPanelTest, ShowsTheArtistOrTheFirstOrTheEmptyState)
{
    EXPECT_EQ(panel->header()->nameLabel()->text(), first.name);
    panel->setArtistID(second.id);
    EXPECT_EQ(panel->header()->nameLabel()->text(), second.name);
    EXPECT_EQ(panel->planning()->nameCard()->field()->text(), second.name);

    // An id that the store doesn't know and no id at all both lead to the first artist, so the
    // panel is never blank while an artist exists.
    panel->setArtistID(QUuid::createUuid());
    EXPECT_EQ(panel->shownArtist()->id, first.id);
    panel->setArtistID(std::nullopt);
    EXPECT_EQ(panel->shownArtist()->id, first.id);

    panel->setArtistID(second.id);
    // Deleting the shown artist makes the panel move on by itself to the first one left.
    store->deleteArtist(second.id);
    EXPECT_EQ(panel->shownArtist()->id, first.id);
    store->deleteArtist(first.id);
    EXPECT_TRUE(panel->isShowingEmptyState());
    auto *empty = panel->findChild<QLabel *>(QStringLiteral("emptyStateTitle"));
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(empty->isVisible());
    EXPECT_EQ(empty->text(), QStringLiteral("Aucun artiste sélectionné"));
    EXPECT_FALSE(panel->findChild<QWidget *>(QStringLiteral("artistSheet"))->isVisible());
}

TEST_F(ArtistPanelTest, UserTextIsShownAsPlainText)
{
    store->updateArtistStringField(first.id, ArtistTextField::name, QStringLiteral("<img src=x><b>Ana</b>"));
    EXPECT_EQ(panel->header()->nameLabel()->textFormat(), Qt::PlainText);
    EXPECT_EQ(panel->header()->nameLabel()->text(), QStringLiteral("<img src=x><b>Ana</b>"));
}

TEST_F(ArtistPanelTest, HeaderStagePickerAndNameColour)
{
    store->updateArtistStringField(first.id, ArtistTextField::stage, QString());
    EXPECT_EQ(panel->header()->stagePicker()->text(), QStringLiteral("Non renseignée"));
    QMenu *stages = panel->header()->stagePicker()->menu();
    EXPECT_TRUE(menuTexts(stages).contains(QStringLiteral("CLUB")));
    choose(stages, QStringLiteral("CLUB"));
    EXPECT_EQ(stored(first.id).stage, QStringLiteral("CLUB"));
    EXPECT_EQ(panel->header()->stagePicker()->text(), QStringLiteral("CLUB"));
    EXPECT_EQ(panel->planning()->stageCard()->field()->text(), QStringLiteral("CLUB"));

    // A stage outside the list is shown; the menu offers only the list.
    store->updateArtistStringField(second.id, ArtistTextField::stage, QStringLiteral("CLUB"));
    store->updateArtistStringField(first.id, ArtistTextField::stage, QStringLiteral("Chapiteau"));
    EXPECT_EQ(panel->header()->stagePicker()->text(), QStringLiteral("Chapiteau"));
    // The menu follows the stages in use: MAIN STAGE, which this artist had at the start, is gone,
    // and Chapiteau, set just above, is offered.
    EXPECT_EQ(menuTexts(stages), QStringList({"CLUB", "Chapiteau"}));

    // With no stored colour, the name takes the palette's ordinary text colour.
    const QColor primary = panel->header()->palette().color(QPalette::WindowText);
    EXPECT_EQ(panel->header()->nameColor(), primary);
    QTest::mouseClick(panel->header()->colorWell(), Qt::LeftButton);
    QColorDialog *dialog = panel->header()->colorDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(dialog->testOption(QColorDialog::ShowAlphaChannel));
    const qsizetype depth = store->undoDepth();
    // Picking a colour in the dialog is only a preview. The depth must stay the same here, and the
    // write comes with accept().
    dialog->setCurrentColor(QColor(0xff, 0x47, 0x52));
    EXPECT_EQ(store->undoDepth(), depth) << "nothing is written before OK";
    dialog->accept();
    EXPECT_EQ(stored(first.id).nameColor, std::optional<QString>("#FF4752"));
    EXPECT_EQ(panel->header()->nameColor(), QColor(0xff, 0x47, 0x52));
}

TEST_F(ArtistPanelTest, TimeMenusWriteQuarterHoursAndShowStoredText)
{
    OptionMenuButton *start = panel->planning()->timeMenu(ArtistTextField::showStart);
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(start->text(), QStringLiteral("—"));
    EXPECT_EQ(start->menu()->actions().size(), 96);

    // Covers the first and last entries and one between them. "18:00" comes last because the
    // repeat at the end of the test relies on it being the stored value.
    const QList<QString> times = {"00:00", "23:45", "18:00"};
    for (const QString &time : times) {
        choose(start->menu(), time);
        EXPECT_EQ(stored(first.id).showStart, time);
        EXPECT_EQ(start->text(), time);
    }
    // A stored time that the menu doesn't offer is still shown as written, while an empty one
    // appears as a dash.
    const QList<std::pair<QString, QString>> shown = {{"18:07", "18:07"}, {"", "—"}, {"—", "—"}};
    for (const auto &[storedText, label] : shown) {
        store->updateArtistStringField(first.id, ArtistTextField::getIn, storedText);
        EXPECT_EQ(panel->planning()->timeMenu(ArtistTextField::getIn)->text(), label);
    }
    // The same time again still writes.
    QSignalSpy spy(store.get(), &FestivalStore::projectsChanged);
    choose(start->menu(), QStringLiteral("18:00"));
    EXPECT_EQ(spy.count(), 1);
}

TEST_F(ArtistPanelTest, SectionsShareKeysAndKeepThemAcrossArtists)
{
    CollapsibleSection *planning = panel->planningSection();
    EXPECT_FALSE(planning->isExpanded());
    EXPECT_FALSE(panel->planning()->isVisibleTo(panel.get()));
    QTest::mouseClick(planning->toggleButton(), Qt::LeftButton);
    EXPECT_TRUE(panel->expandedSections()->contains(QStringLiteral("PLANNING")));
    EXPECT_TRUE(panel->planning()->isVisibleTo(panel.get()));

    // Another section built with the same key opens with it.
    CollapsibleSection twin(panel->expandedSections(), QStringLiteral("PLANNING"), QStringLiteral("calendar"), QColor(),
        QStringLiteral("PLANNING"));
    EXPECT_TRUE(twin.isExpanded());
    // Closing the twin closes the panel's section too: both follow the shared set of keys and hold
    // no state of their own that could differ.
    QTest::mouseClick(twin.toggleButton(), Qt::LeftButton);
    EXPECT_FALSE(planning->isExpanded());
    twin.setExpanded(true);

    panel->setArtistID(second.id);
    EXPECT_TRUE(planning->isExpanded());
    // The key is the section's title and has no artist in it, so the section stays open for the
    // next artist and the set still holds a single entry.
    EXPECT_EQ(panel->expandedSections()->keys(), QSet<QString>({"PLANNING"}));
}

TEST_F(ArtistPanelTest, DepartmentTabsPickContactAndNotes)
{
    EXPECT_FALSE(panel->tabBar()->isVisibleTo(panel.get()));
    EXPECT_EQ(panel->contactSection()->title(), QStringLiteral("CONTACT VIDÉO"));
    EXPECT_EQ(panel->notesSection()->title(), QStringLiteral("NOTES"));
    // Opens the video contact so that its state can be told apart from that of the audio contact,
    // which stays closed, and can be found again on return.
    panel->contactSection()->setExpanded(true);

    setModules({true, false, false, false});
    ASSERT_TRUE(panel->tabBar()->isVisibleTo(panel.get()));
    QTest::mouseClick(panel->tabBar()->buttonForKey(QStringLiteral("audio")), Qt::LeftButton);
    EXPECT_EQ(panel->selectedDepartmentTab(), QStringLiteral("audio"));
    EXPECT_EQ(panel->contactSection()->title(), QStringLiteral("CONTACT AUDIO"));
    EXPECT_EQ(panel->contactSection()->symbolTint(), KVXPalette::accentOrange());
    EXPECT_EQ(panel->notesSection()->title(), QStringLiteral("NOTES AUDIO"));
    EXPECT_FALSE(panel->contactSection()->isExpanded()) << "CONTACT AUDIO has its own key";

    // This same editor serves all the departments. The chosen tab decides which field it writes,
    // so the pointer stays valid through the tab changes below.
    QLineEdit *phone = panel->contact()->phoneCard()->field();
    QTest::keyClicks(phone, QStringLiteral("0612"));
    EXPECT_EQ(stored(first.id).audioContactPhone, std::optional<QString>("0612"));
    EXPECT_FALSE(stored(first.id).videoContactPhone.has_value());
    panel->notesEditor()->setFocus();
    QTest::keyClicks(panel->notesEditor(), QStringLiteral("Retours"));
    EXPECT_EQ(stored(first.id).audioNotes, std::optional<QString>("Retours"));
    // The plain notes field belongs to video and must not receive what was typed under audio.
    EXPECT_EQ(stored(first.id).notes, QString());

    QTest::mouseClick(panel->tabBar()->buttonForKey(QStringLiteral("video")), Qt::LeftButton);
    EXPECT_TRUE(panel->contactSection()->isExpanded()) << "CONTACT VIDÉO kept its state";
    EXPECT_EQ(phone->text(), QString());

    // The module goes off while its tab is chosen: back to video.
    QTest::mouseClick(panel->tabBar()->buttonForKey(QStringLiteral("audio")), Qt::LeftButton);
    // Typing after the fallback must go to the video phone. The audio phone keeps "0612": turning
    // a module off hides its data but doesn't erase it.
    setModules({false, false, false, false});
    EXPECT_EQ(panel->selectedDepartmentTab(), QStringLiteral("video"));
    EXPECT_FALSE(panel->tabBar()->isVisibleTo(panel.get()));
    EXPECT_EQ(panel->contactSection()->title(), QStringLiteral("CONTACT VIDÉO"));
    QTest::keyClicks(phone, QStringLiteral("07"));
    EXPECT_EQ(stored(first.id).videoContactPhone, std::optional<QString>("07"));
    EXPECT_EQ(stored(first.id).audioContactPhone, std::optional<QString>("0612"));
}

TEST_F(ArtistPanelTest, TypingRefreshesInPlaceWhileOtherEditsArrive)
{
    panel->planningSection()->setExpanded(true);
    QLineEdit *name = panel->planning()->nameCard()->field();
    name->setFocus();
    ASSERT_TRUE(name->hasFocus());
    // The name is emptied before the spy starts, so this write isn't counted and the typed text is
    // the whole name.
    store->updateArtistStringField(first.id, ArtistTextField::name, QString());
    QSignalSpy writes(store.get(), &FestivalStore::projectsChanged);
    const QString typed = QStringLiteral("Ana Lune 2");
    for (int i = 0; i < typed.size(); ++i) {
        QTest::keyClick(name, typed.at(i).toLatin1());
        // An edit of the other artist after each key forces a refresh in the middle of typing. The
        // 10 keys and 10 edits must give exactly 20 signals; a refresh that wrote back would add
        // more.
        store->updateArtistStringField(second.id, ArtistOptionalTextField::sfxNotes, QString::number(i));
    }
    EXPECT_EQ(writes.count(), 2 * typed.size()) << "one write per keystroke, none from the refreshes";
    EXPECT_EQ(stored(first.id).name, typed);
    EXPECT_TRUE(name->hasFocus());
    EXPECT_EQ(name->cursorPosition(), typed.size());
    EXPECT_EQ(panel->planning()->nameCard()->field(), name) << "the editor is never rebuilt";

    // The cursor stays where the user put it when a refresh arrives.
    name->setCursorPosition(3);
    store->updateArtistStringField(second.id, ArtistTextField::name, QStringLiteral("B"));
    // Setting a line edit's text moves its cursor to the end, so a refresh that set the same text
    // again would put it at 10 instead of 3.
    EXPECT_EQ(name->cursorPosition(), 3);
}

TEST_F(ArtistPanelTest, UndoRefreshRecordsNoSnapshot)
{
    // A store whose clock moves a second per write, so every edit is its own undo step.
    qint64 nanoseconds = 0;
    FestivalStore stepped(folder.filePath(QStringLiteral("stepped")), systemWallClock(), [&] {
        nanoseconds += 1'000'000'000;
        return nanoseconds;
    });
    stepped.setProjects(store->projects());
    stepped.selectProject(store->currentProject().id);
    // Copies the set of stores and swaps only the festival store, so this sheet works on the
    // stepped store while the fixture's panel stays on its own.
    AppStores own = stores;
    own.festivalStore = &stepped;
    ArtistPanel sheet(own, first.id);
    sheet.show();
    sheet.contactSection()->setExpanded(true);
    sheet.notesSection()->setExpanded(true);

    QTest::keyClicks(sheet.contact()->nameCard()->field(), QStringLiteral("Zoe"));
    QTest::keyClicks(sheet.notesEditor(), QStringLiteral("HDMI"));
    const qsizetype depth = stepped.undoDepth();
    // "HDMI" was typed last, in four steps, so four undos peel it back to nothing. The fifth
    // reaches the contact typed before it and turns "Zoe" into "Zo".
    const QList<QString> notes = {"HDM", "HD", "H", ""};
    for (const QString &expected : notes) {
        stepped.undo();
        EXPECT_EQ(sheet.notesEditor()->toPlainText(), expected);
    }
    stepped.undo();
    EXPECT_EQ(sheet.contact()->nameCard()->field()->text(), QStringLiteral("Zo"));
    // Five undos must take exactly five steps off one side and put five on the other. A refresh
    // that wrote to the store would upset both counts.
    EXPECT_EQ(stepped.undoDepth(), depth - 5);
    EXPECT_EQ(stepped.redoDepth(), 5) << "a refresh never writes back";
}

TEST_F(ArtistPanelTest, FocusLeavesTheSheetWhenItsArtistChanges)
{
    QLineEdit *phone = panel->contact()->phoneCard()->field();
    struct Case
    {
        const char *label;
        std::function<void()> change;
    };
    // Each change looks up the shown artist when it runs. The first moves the panel to the second
    // artist; the second deletes that one, which brings the panel back to the first.
    const QList<Case> cases = {
        {"chosen elsewhere", [&] { panel->setArtistID(panel->shownArtist()->id == first.id ? second.id : first.id); }},
        {"deleted", [&] { store->deleteArtist(panel->shownArtist()->id); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        panel->contactSection()->setExpanded(true);
        phone->setFocus();
        ASSERT_TRUE(phone->hasFocus());
        QTest::keyClicks(phone, QStringLiteral("06"));
        const QUuid before = panel->shownArtist()->id;
        c.change();
        // If the panel still showed the same artist, the focus check below would prove nothing.
        ASSERT_NE(panel->shownArtist()->id, before);
        EXPECT_FALSE(phone->hasFocus());
        const Artist next = stored(panel->shownArtist()->id);
        // Focus may have gone to another widget. Keys sent there must not edit the artist that has
        // just appeared, so that artist is compared whole with its state before the keys.
        if (QWidget *focused = QApplication::focusWidget())
            QTest::keyClicks(focused, QStringLiteral("99"));
        EXPECT_EQ(stored(next.id), next);
    }
    // An edit of the same artist leaves focus alone.
    phone->setFocus();
    store->updateArtistStringField(panel->shownArtist()->id, ArtistTextField::name, QStringLiteral("X"));
    EXPECT_TRUE(phone->hasFocus());
}

} // namespace
} // namespace scenovo::test
