/*
 * Drives a MissionControlView over in-memory festivals and settings supplied by the fixture, and
 * checks what it shows and what it writes back. A test changes the store, the settings, the hub or
 * a widget, then reads the view's accessors straight away, so updates have to arrive without
 * waiting. Time reaches the view by two routes that tests keep in step: the callback reading
 * `now`, and the argument of refresh(). Coming on screen matters as well, because that is when the
 * view picks an artist and writes the choice to the settings, so the clock and the stored
 * selection are set before show().
 */
#include "support/MainWindowFixture.h"

#include "artist/ArtistPanel.h"
#include "artist/ArtistPlanningSection.h"
#include "artist/ArtistWidgets.h"
#include "artist/CollapsibleSection.h"
#include "live/ClockCountdownView.h"
#include "live/DepartmentNotesView.h"
#include "live/SecondTicker.h"
#include "mainwindow/HeaderView.h"
#include "mainwindow/MissionControlView.h"
#include "mainwindow/TourOverlay.h"
#include "planning/PlanningPanel.h"
#include "platform/UuidText.h"
#include "support/LiveTimeZone.h"
#include "ui/DepartmentTabs.h"
#include "ui/FestivalWorkspaceBar.h"
#include "ui/LogoDropZone.h"
#include "ui/SelectedArtistBinding.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QStackedWidget>
#include <QTest>
#include <QToolButton>

using namespace scenovo;

namespace {

// Starts each test with one festival and a view that is built but not yet shown. Tests that loop
// over cases replace the view by assignment, so the new one is constructed before the old one is
// destroyed and both briefly share the same stores.
class MissionControlViewTest : public test::MainWindowFixture
{
protected:
    MissionControlViewTest()
    {
        // The project goes into the store first, so the view is built on a store that already has
        // a current project.
        project = festival(QStringLiteral("F"));
        setFestivals({project});
        // The callback captures the fixture and reads `now` at each call. Assigning to `now` later
        // therefore moves the view's clock without rebuilding it.
        view = std::make_unique<MissionControlView>(stores, nullptr, [this] { return now; });
    }

    // Edits a copy of the current profile and hands the whole of it back, so the profile's other
    // fields survive. In the braces used below the first flag is audio and the second light; the
    // last two cover rigging and sfx.
    void setModules(const DepartmentModules &modules)
    {
        FestivalProfile profile = store->currentProject().profile;
        profile.departmentModules = modules;
        store->updateCurrentProfile(profile);
    }

    // Appends to the first project through a copy of the list, so the store must hold at least one
    // project. The returned artist is a snapshot: its id stays good for lookups, but later edits
    // in the store don't reach it. Without a day, festivalDayID is left absent.
    Artist addArtist(const char *name, const char *stage, const char *start, const char *end,
        const std::optional<QUuid> &day = std::nullopt)
    {
        Artist artist;
        artist.id = QUuid::createUuid();
        artist.name = QString::fromUtf8(name);
        artist.stage = QString::fromUtf8(stage);
        artist.showStart = QString::fromUtf8(start);
        artist.showEnd = QString::fromUtf8(end);
        artist.festivalDayID = day;
        QList<FestivalProject> projects = store->projects();
        projects.first().artists.append(artist);
        store->setProjects(projects);
        return artist;
    }

    // The raw setting, which may be text that is no UUID or the id of a deleted artist. Compare it
    // with sheetArtist(), which tells whom the sheet really shows; several tests need the two to
    // differ.
    QString storedSelection() const { return settings->stringValue(QString::fromLatin1(kSelectedArtistIDKey)); }
    void storeSelection(const QString &text) { settings->setValue(QString::fromLatin1(kSelectedArtistIDKey), text); }
    std::optional<QUuid> sheetArtist() const
    {
        const std::optional<Artist> shown = view->artistPanel()->shownArtist();
        return shown ? std::optional<QUuid>(shown->id) : std::nullopt;
    }

    // Shows the view as the active window, so focus can be given inside it.
    void showActive()
    {
        view->resize(1380, 820);
        view->show();
        view->activateWindow();
        // activateWindow() is only a request to the window system. Setting the active window
        // directly lets hasFocus() be true at once for a widget inside it.
        QApplication::setActiveWindow(view.get());
    }

    // Fixes the day, so cases differ by time of day alone. The result is local time and so depends
    // on the zone in force when it is used.
    static QDateTime at(int hour, int minute, int second = 0)
    {
        return QDateTime(QDate(2024, 7, 20), QTime(hour, minute, second), Qt::LocalTime);
    }

    // Declared before `now` because members are initialised in order: the zone is already Paris
    // when at(20, 0) runs. The view comes last and is destroyed first, while the clock it reads
    // still exists.
    test::ScopedTimeZone zone {"Europe/Paris"};
    QDateTime now = at(20, 0);
    FestivalProject project;
    std::unique_ptr<MissionControlView> view;
};

} // namespace

TEST_F(MissionControlViewTest, TabBarOnlyWithDepartmentModules)
{
    // Without modules the bar is absent rather than hidden, so tests assert that it is non-null
    // before using it.
    EXPECT_EQ(view->tabBar(), nullptr);
    EXPECT_EQ(view->selectedMainTab(), QStringLiteral("video"));

    setModules({true, false, false, false});
    ASSERT_NE(view->tabBar(), nullptr);
    // Video needs no module: one enabled department already gives two tabs, with video in front.
    EXPECT_EQ(departmentTabKeys(view->tabBar()->tabs()), QStringList({"video", "audio"}));
    view->tabBar()->buttonForKey(QStringLiteral("audio"))->click();
    EXPECT_EQ(view->selectedMainTab(), QStringLiteral("audio"));

    // Audio switched off: no bar, and the selection still names the gone tab.
    setModules({});
    EXPECT_EQ(view->tabBar(), nullptr);
    EXPECT_EQ(view->selectedMainTab(), QStringLiteral("audio"));
    // Back on: the notes tab is selected again.
    setModules({true, false, false, false});
    ASSERT_NE(view->tabBar(), nullptr);
    EXPECT_EQ(view->selectedMainTab(), QStringLiteral("audio"));
    EXPECT_TRUE(view->tabBar()->buttonForKey(QStringLiteral("audio"))->property("selected").toBool());

    // With audio and light, switching audio off falls back to video.
    setModules({true, true, false, false});
    // Light keeps a bar in place, and the selected audio key is no longer among its tabs, so the
    // selection moves to video. With no module left, as above, the key is kept instead.
    setModules({false, true, false, false});
    EXPECT_EQ(view->selectedMainTab(), QStringLiteral("video"));
}

TEST_F(MissionControlViewTest, NextArtistFollowsTheStageFilterAndEachRefresh)
{
    // The clock stands at 20:00 and the artists are added out of time order, so the expected 21:00
    // show is neither the first nor the last in the list.
    addArtist("Main late", "MAIN STAGE", "22:00", "23:00");
    addArtist("Club soon", "CLUB", "21:00", "22:00");
    addArtist("Main soon", "MAIN STAGE", "21:30", "22:00");
    view->refresh(now);
    ASSERT_TRUE(view->nextArtist());
    EXPECT_EQ(view->nextArtist()->name, QStringLiteral("Club soon"));

    FestivalProfile profile = store->currentProject().profile;
    profile.selectedStage = QStringLiteral("MAIN STAGE");
    store->updateCurrentProfile(profile);
    // No refresh() comes between: the profile change alone has to recompute the next artist, here
    // the 21:30 show, since the 21:00 one is on another stage.
    ASSERT_TRUE(view->nextArtist());
    EXPECT_EQ(view->nextArtist()->name, QStringLiteral("Main soon"));
    EXPECT_EQ(view->header()->clock()->nextArtist()->name, QStringLiteral("Main soon"));

    // At 21:45 the 21:30 show has begun and no longer counts as next, which leaves 22:00. At 22:30
    // no start lies ahead.
    view->refresh(QDateTime(QDate(2024, 7, 20), QTime(21, 45), Qt::LocalTime));
    EXPECT_EQ(view->nextArtist()->name, QStringLiteral("Main late"));
    view->refresh(QDateTime(QDate(2024, 7, 20), QTime(22, 30), Qt::LocalTime));
    EXPECT_FALSE(view->nextArtist());
    // The clock must still tell "nobody left to play" from "no artists at all".
    EXPECT_TRUE(view->header()->clock()->hasAnyArtists());
}

TEST_F(MissionControlViewTest, NotificationsStartTheTourAndOpenTheLiveWindow)
{
    EXPECT_FALSE(view->isShowingTour());
    // A non-zero index beforehand proves that starting the tour resets it, rather than finding it
    // at 0 by chance.
    view->setTourStepIndex(3);
    hub->postStartTour();
    EXPECT_TRUE(view->isShowingTour());
    EXPECT_EQ(view->tourStepIndex(), 0);
    view->finishTour();
    EXPECT_FALSE(view->isShowingTour());

    hub->postOpenBroadcastWindow();
    EXPECT_EQ(openedWindows, QStringList({"broadcast"}));
    view->header()->liveButton()->click();
    view->workspaceBar()->festivalsButton()->click();
    // The list accumulates over the test: the first entry came from the hub, the next two from the
    // header and workspace bar buttons.
    EXPECT_EQ(openedWindows, QStringList({"broadcast", "broadcast", "festivals"}));
}

TEST_F(MissionControlViewTest, TicksWhileOnScreenOnly)
{
    view->show();
    // The ticker follows the show and hide events; refresh() can still be called by hand while it
    // is stopped.
    EXPECT_TRUE(view->ticker()->isActive());
    view->hide();
    EXPECT_FALSE(view->ticker()->isActive());
}

TEST_F(MissionControlViewTest, TourRunsOverTheViewFromEachStart)
{
    view->resize(1380, 820);
    view->show();
    hub->postStartTour();
    TourOverlay *overlay = view->tourOverlay();
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->geometry(), view->rect());
    // The counter is one-based while tourStepIndex() is zero-based, so index 0 reads as 1 of 7.
    EXPECT_EQ(overlay->counterLabel()->text(), QStringLiteral("ÉTAPE 1/7"));
    // Step 1 points at the header's logo column, in the view's coordinates.
    QWidget *identity = view->header()->festivalLogoZone()->parentWidget();
    // The target widget is nested, so its own geometry would be relative to its parent. mapTo()
    // gives its corner in the view's coordinates, which the overlay shares because it covers the
    // view's whole rect.
    EXPECT_EQ(
        overlay->currentTarget(), std::optional(QRect(identity->mapTo(view.get(), QPoint(0, 0)), identity->size())));

    // Three clicks take the index from 0 to 3, which is step 4; the two further clicks below reach
    // index 5, step 6.
    for (int i = 0; i < 3; ++i)
        overlay->nextButton()->click();
    EXPECT_EQ(view->tourStepIndex(), 3);
    // Step 4 points at the planning's import menu, step 6 at the artist sheet.
    QWidget *import = view->planningPanel()->importButton();
    EXPECT_EQ(overlay->currentTarget(), std::optional(QRect(import->mapTo(view.get(), QPoint(0, 0)), import->size())));
    overlay->nextButton()->click();
    overlay->nextButton()->click();
    QWidget *sheet = view->artistPanel();
    EXPECT_EQ(overlay->currentTarget(), std::optional(QRect(sheet->mapTo(view.get(), QPoint(0, 0)), sheet->size())));
    // On a notes tab the sheet is hidden: that step has no target.
    setModules({true, false, false, false});
    view->setSelectedMainTab(QStringLiteral("audio"));
    // The overlay is asked to recompute, so the assertion tests the lookup of a hidden sheet and
    // not a rectangle kept from before.
    overlay->refresh();
    EXPECT_FALSE(overlay->currentTarget().has_value());
    view->setSelectedMainTab(QStringLiteral("video"));
    // Switching tabs and losing the target leave the step where it was.
    EXPECT_EQ(view->tourStepIndex(), 5);

    // A new start while it runs goes back to the first step.
    hub->postStartTour();
    // A restart while running reuses the same overlay object, whereas after a skip there is none
    // until the next start. The local pointer is therefore not used once the skip button has been
    // clicked.
    EXPECT_EQ(view->tourOverlay(), overlay);
    EXPECT_EQ(view->tourStepIndex(), 0);
    EXPECT_EQ(overlay->counterLabel()->text(), QStringLiteral("ÉTAPE 1/7"));

    overlay->nextButton()->click();
    overlay->skipButton()->click();
    EXPECT_FALSE(view->isShowingTour());
    EXPECT_EQ(view->tourOverlay(), nullptr);
    // Skipping keeps the index reached, here 1 after one click; it is the next start that sets it
    // back to 0.
    EXPECT_EQ(view->tourStepIndex(), 1);
    hub->postStartTour();
    ASSERT_NE(view->tourOverlay(), nullptr);
    EXPECT_EQ(view->tourOverlay()->counterLabel()->text(), QStringLiteral("ÉTAPE 1/7"));
}

TEST_F(MissionControlViewTest, WorkAreaShowsTheSplitViewTheNotesOrNothing)
{
    // What fills the work area: planning and sheet side by side, one department's notes, or an
    // empty page when the selected tab no longer exists and no bar is left.
    enum class Page { split, notes, nothing };
    struct Case
    {
        const char *label;
        DepartmentModules modules;
        QStringList choices; // tab keys chosen in turn
        std::optional<DepartmentModules> modulesAfter;
        Page page;
        // Read only when the expected page is notes, so the other cases can leave the field and
        // heading out.
        DepartmentNotesField field = DepartmentNotesField::sfx;
        const char *heading = "";
    };
    // The last two cases differ in what remains. Switching off the only department leaves its key
    // selected with no page to show, hence nothing; switching off light while audio stays on sends
    // the selection to video, hence the split view.
    const Case cases[] = {
        {"no module", {}, {}, std::nullopt, Page::split},
        {"audio chosen", {true, false, false, false}, {"audio"}, std::nullopt, Page::notes, DepartmentNotesField::audio,
            "AUDIO"},
        {"light among all four", {true, true, true, true}, {"light"}, std::nullopt, Page::notes,
            DepartmentNotesField::light, "LIGHT"},
        {"sfx after rigging", {false, false, true, true}, {"rigging", "sfx"}, std::nullopt, Page::notes,
            DepartmentNotesField::sfx, "SFX"},
        {"audio then back to video", {true, false, false, false}, {"audio", "video"}, std::nullopt, Page::split},
        {"audio chosen then switched off", {true, false, false, false}, {"audio"}, DepartmentModules {}, Page::nothing},
        {"light chosen then switched off, audio left", {true, true, false, false}, {"light"},
            DepartmentModules {true, false, false, false}, Page::split},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        // The store outlives the loop's views, so modules enabled by the previous case are cleared
        // before the new view is built.
        setModules({});
        view = std::make_unique<MissionControlView>(stores, nullptr, [this] { return now; });
        view->resize(1380, 820);
        view->show();
        // Taken before any module or tab changes and compared at the end: moving between pages
        // must hide and show these two panels, not recreate them, or their editing state would be
        // lost.
        PlanningPanel *planning = view->planningPanel();
        ArtistPanel *sheet = view->artistPanel();
        setModules(c.modules);
        for (const QString &key : c.choices) {
            ASSERT_NE(view->tabBar(), nullptr);
            view->tabBar()->buttonForKey(key)->click();
        }
        if (c.modulesAfter)
            setModules(*c.modulesAfter);
        // One extra tick, to check that a refresh leaves the chosen page alone.
        view->refresh(now.addSecs(1));

        EXPECT_EQ(view->planningPanel(), planning) << "never rebuilt";
        EXPECT_EQ(view->artistPanel(), sheet) << "never rebuilt";
        EXPECT_EQ(planning->isVisibleTo(view.get()), c.page == Page::split);
        EXPECT_EQ(sheet->isVisibleTo(view.get()), c.page == Page::split);
        // The search is recursive, so it also finds notes pages opened earlier in the case. After
        // rigging then sfx, exactly one may be visible.
        const auto shownNotes = view->findChildren<DepartmentNotesView *>();
        int visibleNotes = 0;
        for (DepartmentNotesView *notes : shownNotes)
            visibleNotes += notes->isVisibleTo(view.get()) ? 1 : 0;
        EXPECT_EQ(visibleNotes, c.page == Page::notes ? 1 : 0);
        switch (c.page) {
        case Page::split:
            EXPECT_EQ(view->shownWorkPage()->findChild<QSplitter *>(), view->splitView());
            break;
        case Page::nothing:
            EXPECT_EQ(view->shownWorkPage(), view->emptyWorkPage());
            // The empty page has no child widget or object at all, so nothing can show through
            // from the tab that was switched off.
            EXPECT_TRUE(view->emptyWorkPage()->children().isEmpty());
            break;
        case Page::notes: {
            auto *notes = qobject_cast<DepartmentNotesView *>(view->shownWorkPage());
            ASSERT_NE(notes, nullptr);
            EXPECT_TRUE(notes->isVisibleTo(view.get()));
            EXPECT_EQ(notes->field(), c.field);
            EXPECT_EQ(notes->heading()->text(), QString::fromUtf8(c.heading));
            break;
        }
        }
    }
}

TEST_F(MissionControlViewTest, DepartmentNotesAreBuiltOnceAndKeepTheirText)
{
    setModules({true, true, false, false});
    view->resize(1380, 820);
    view->show();
    view->tabBar()->buttonForKey(QStringLiteral("audio"))->click();
    DepartmentNotesView *audio = view->notesView(QStringLiteral("audio"));
    ASSERT_NE(audio, nullptr);
    audio->editor()->setPlainText(QStringLiteral("2 retours"));
    // The text reaches the profile as soon as the editor changes; there is no separate save step.
    EXPECT_EQ(store->currentProject().profile.audioNotes, QStringLiteral("2 retours"));

    // Away and back, through the other department and video, then off and on.
    view->tabBar()->buttonForKey(QStringLiteral("light"))->click();
    view->tabBar()->buttonForKey(QStringLiteral("video"))->click();
    view->tabBar()->buttonForKey(QStringLiteral("audio"))->click();
    EXPECT_EQ(view->shownWorkPage(), audio);
    // Audio is the selected tab here and light remains, so the selection falls back to video. That
    // is why audio has to be clicked again once it is back on.
    setModules({false, true, false, false});
    setModules({true, true, false, false});
    view->tabBar()->buttonForKey(QStringLiteral("audio"))->click();
    EXPECT_EQ(view->shownWorkPage(), audio);
    EXPECT_EQ(audio->editor()->toPlainText(), QStringLiteral("2 retours"));
    // Visiting the light page must not carry the audio text into light's own field.
    EXPECT_EQ(store->currentProject().profile.lightNotes, QString());
}

TEST_F(MissionControlViewTest, ComingOnScreenSelectsTheShowThenTheNextThenTheFirst)
{
    struct Case
    {
        const char *label;
        bool withArtists;
        QString selection; // "#n": the uuid of artist n
        QDateTime when;
        QString written; // "#n", or a literal text
        std::optional<int> shown;
    };
    // Today's shows run 14:00 to 15:00 (#0), 20:00 to 21:00 (#1) and 22:00 to 23:00 (#2). So 20:30
    // falls inside #1, 21:30 lies before #2, and at 23:30 all are over and the first artist is
    // taken.
    const Case cases[] = {
        {"a show on", true, QString(), at(20, 30), QStringLiteral("#1"), 1},
        {"between shows: the next", true, QString(), at(21, 30), QStringLiteral("#2"), 2},
        {"nothing left tonight: the first", true, QString(), at(23, 30), QStringLiteral("#0"), 0},
        {"another day's artist is kept", true, QStringLiteral("#3"), at(20, 30), QStringLiteral("#3"), 3},
        {"not a uuid", true, QStringLiteral("abc"), at(20, 30), QStringLiteral("#1"), 1},
        {"no artist at all", false, QString(), at(20, 30), QString(), std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        setFestivals({festival(QStringLiteral("F"))});
        FestivalProfile profile = store->currentProject().profile;
        const QUuid today = profile.days.first().id;
        // The selected day bounds the automatic choice, and today's artists carry this same id.
        profile.selectedDayID = today;
        store->updateCurrentProfile(profile);
        QList<Artist> artists;
        if (c.withArtists) {
            artists.append(addArtist("Early", "MAIN", "14:00", "15:00", today));
            artists.append(addArtist("OnStage", "MAIN", "20:00", "21:00", today));
            artists.append(addArtist("Later", "MAIN", "22:00", "23:00", today));
            // A random day id that matches no day of the profile. This artist plays at the same
            // hours as OnStage and is shown only when the stored selection already names it.
            artists.append(addArtist("OtherDay", "MAIN", "20:00", "21:00", QUuid::createUuid()));
        }
        // Turns "#2" into the UUID text of artists[2] and passes other text through. It holds the
        // list by reference and the ids are new in each case, so it may only be called once the
        // list is filled.
        const auto resolve = [&artists](const QString &text) {
            return text.startsWith(QLatin1Char('#')) ? uuidText(artists.at(text.mid(1).toInt()).id) : text;
        };
        storeSelection(resolve(c.selection));
        // Selection and clock must both be in place before show(), which is when the view decides
        // and writes.
        now = c.when;
        view = std::make_unique<MissionControlView>(stores, nullptr, [this] { return now; });
        view->show();
        EXPECT_EQ(storedSelection(), resolve(c.written));
        EXPECT_EQ(sheetArtist(), c.shown ? std::optional<QUuid>(artists.at(*c.shown).id) : std::nullopt);
        EXPECT_EQ(view->artistPanel()->isShowingEmptyState(), !c.shown);
    }
}

TEST_F(MissionControlViewTest, SheetFollowsTheSelectionMadeAnywhere)
{
    const Artist onStage = addArtist("OnStage", "MAIN", "20:00", "21:00");
    const Artist later = addArtist("Later", "MAIN", "22:00", "23:00");
    now = at(20, 30);
    view->show();
    ASSERT_EQ(sheetArtist(), onStage.id);

    // The planning window's own binding over the same settings.
    SelectedArtistBinding planningWindow(settings.get());
    // Goes through a separate binding object, so the sheet can only learn of the change from the
    // shared settings. No refresh() is needed.
    planningWindow.setArtistID(later.id);
    EXPECT_EQ(sheetArtist(), later.id);

    // A row chosen in this view's own planning table.
    view->planningPanel()->handleRowClick(onStage.id, Qt::NoModifier);
    EXPECT_EQ(storedSelection(), uuidText(onStage.id));
    EXPECT_EQ(sheetArtist(), onStage.id);

    // A text naming no one: the sheet falls back to the show, the text stays
    // through the ticks, and only the next appearance replaces it.
    storeSelection(QStringLiteral("abc"));
    // At 22:10 the later show is on, and at 20:10 the earlier one. The sheet changes both times,
    // so the fallback is worked out anew at each refresh and not remembered.
    now = at(22, 10);
    view->refresh(now);
    EXPECT_EQ(sheetArtist(), later.id);
    now = at(20, 10);
    view->refresh(now);
    EXPECT_EQ(sheetArtist(), onStage.id);
    EXPECT_EQ(storedSelection(), QStringLiteral("abc"));
    view->hide();
    // Hiding and showing counts as a new appearance: the useless text is replaced by the artist on
    // stage at 20:10.
    view->show();
    EXPECT_EQ(storedSelection(), uuidText(onStage.id));

    // The selected artist deleted: the sheet shows the fallback, the text stays.
    planningWindow.setArtistID(later.id);
    store->deleteArtist(later.id);
    // Deletion alone moves the sheet, without a tick. The setting still names the deleted artist,
    // so code reading it must cope with an id that matches nobody.
    EXPECT_EQ(sheetArtist(), onStage.id);
    EXPECT_EQ(storedSelection(), uuidText(later.id));
}

TEST_F(MissionControlViewTest, TypingInTheSheetSurvivesTheTicks)
{
    // The selected artist is not the festival's first, so a sheet that lost
    // its artist for a moment would land elsewhere and drop the focus.
    addArtist("Bo", "MAIN", "20:30", "21:30");
    const Artist first = addArtist("Ana", "MAIN", "20:00", "21:00");
    storeSelection(uuidText(first.id));
    // Three one-second ticks lead from 20:29:57 to 20:30:00, exactly when Bo's show starts, while
    // Ana is on stage until 21:00.
    now = at(20, 29, 57);
    showActive();
    ArtistPanel *sheet = view->artistPanel();
    // The field has to be visible before setFocus(), since a widget inside a collapsed section
    // can't hold the keyboard focus.
    sheet->planningSection()->setExpanded(true);
    QLineEdit *name = sheet->planning()->nameCard()->field();
    name->setFocus();
    // Puts the cursor after "Ana", at 3, so the three keys append and leave it at 6.
    name->setCursorPosition(name->text().size());
    ASSERT_TRUE(name->hasFocus());

    // Three ticks across the next show's start, one keystroke before each.
    const QString typed = QStringLiteral("xyz");
    for (int i = 0; i < 3; ++i) {
        QTest::keyClick(name, typed.at(i).toLatin1());
        // Clock and argument advance together, so the view sees the same time whichever of them it
        // reads.
        now = now.addSecs(1);
        view->refresh(now);
    }
    EXPECT_EQ(sheet->planning()->nameCard()->field(), name) << "the field is never rebuilt";
    EXPECT_EQ(view->artistPanel(), sheet);
    EXPECT_TRUE(name->hasFocus());
    EXPECT_EQ(name->text(), QStringLiteral("Anaxyz"));
    EXPECT_EQ(name->cursorPosition(), 6);
    // The keystrokes are already in the store, so the sheet was refreshed from data that its own
    // field had just changed.
    EXPECT_EQ(store->artistWithID(first.id)->name, QStringLiteral("Anaxyz"));
    EXPECT_EQ(sheetArtist(), first.id);

    // A cursor placed mid-text stays there over further ticks.
    name->setCursorPosition(2);
    for (int i = 0; i < 3; ++i) {
        now = now.addSecs(1);
        view->refresh(now);
    }
    EXPECT_EQ(name->cursorPosition(), 2);
    EXPECT_TRUE(name->hasFocus());
}
