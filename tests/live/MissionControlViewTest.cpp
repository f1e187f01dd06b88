/*
 * Builds the mission control view over a store with one festival and checks how it follows the
 * store, the notification hub, clicks and being shown or hidden. Profile and artist changes go
 * through the store and must reach the view by themselves. Time comes from a field of the fixture
 * or is passed to refresh. Requests to open a window end up as names in openedWindows.
 */
#include "app/MainWindowFixture.h"

#include "LiveTimeZone.h"
#include "app/DepartmentTabs.h"
#include "app/FestivalWorkspaceBar.h"
#include "app/HeaderView.h"
#include "live/ClockCountdownView.h"
#include "live/MissionControlView.h"
#include "live/SecondTicker.h"

#include <QPushButton>

using namespace scenovo;

namespace {

class MissionControlViewTest : public test::MainWindowFixture
{
protected:
    MissionControlViewTest()
    {
        project = festival(QStringLiteral("F"));
        setFestivals({project});
        // Created after the festival is stored, so the view starts from it. The lambda reads the
        // field at each call, and the field is declared before the view, so it outlives it.
        view = std::make_unique<MissionControlView>(stores, nullptr, [this] { return now; });
    }

    void setModules(const DepartmentModules &modules)
    {
        // Works on a copy and stores it back whole, so the rest of the profile keeps its values.
        FestivalProfile profile = store->currentProject().profile;
        profile.departmentModules = modules;
        store->updateCurrentProfile(profile);
    }

    Artist addArtist(const char *name, const char *stage, const char *start, const char *end)
    {
        Artist artist;
        artist.id = QUuid::createUuid();
        artist.name = QString::fromUtf8(name);
        artist.stage = QString::fromUtf8(stage);
        artist.showStart = QString::fromUtf8(start);
        artist.showEnd = QString::fromUtf8(end);
        // The list is a copy. The store, and with it the view, sees the new artist at setProjects.
        QList<FestivalProject> projects = store->projects();
        projects.first().artists.append(artist);
        store->setProjects(projects);
        return artist;
    }

    test::ScopedTimeZone zone{"Europe/Paris"};
    // A local time depends on the system zone, so the zone is declared first.
    QDateTime now = QDateTime(QDate(2024, 7, 20), QTime(20, 0), Qt::LocalTime);
    FestivalProject project;
    std::unique_ptr<MissionControlView> view;
};

} // namespace

TEST_F(MissionControlViewTest, TabBarOnlyWithDepartmentModules)
{
    EXPECT_EQ(view->tabBar(), nullptr);
    EXPECT_EQ(view->selectedMainTab(), QStringLiteral("video"));

    // The first flag is audio and the second is light. Video has no flag and its tab comes first
    // whenever there is a bar.
    setModules({true, false, false, false});
    ASSERT_NE(view->tabBar(), nullptr);
    EXPECT_EQ(departmentTabKeys(view->tabBar()->tabs()), QStringList({"video", "audio"}));
    view->tabBar()->buttonForKey(QStringLiteral("audio"))->click();
    EXPECT_EQ(view->selectedMainTab(), QStringLiteral("audio"));

    // Audio switched off: no bar, and the selection still names the gone tab.
    setModules({});
    EXPECT_EQ(view->tabBar(), nullptr);
    EXPECT_EQ(view->selectedMainTab(), QStringLiteral("audio"));
    // Back on: the notes tab is selected again.
    setModules({true, false, false, false});
    // The bar is fetched anew after each change of modules, since it is null while all of them are
    // off.
    ASSERT_NE(view->tabBar(), nullptr);
    EXPECT_EQ(view->selectedMainTab(), QStringLiteral("audio"));
    EXPECT_TRUE(view->tabBar()->buttonForKey(QStringLiteral("audio"))->property("selected").toBool());

    // With audio and light, switching audio off falls back to video.
    setModules({true, true, false, false});
    setModules({false, true, false, false});
    // Unlike the case with no modules, a bar remains here, and a selection that names none of its
    // tabs would leave it without a selected one.
    EXPECT_EQ(view->selectedMainTab(), QStringLiteral("video"));
}

TEST_F(MissionControlViewTest, NextArtistFollowsTheStageFilterAndEachRefresh)
{
    // Listed out of time order, so taking the first artist in the list would give the wrong
    // answer: at 20:00 the earliest start is 21:00.
    addArtist("Main late", "MAIN STAGE", "22:00", "23:00");
    addArtist("Club soon", "CLUB", "21:00", "22:00");
    addArtist("Main soon", "MAIN STAGE", "21:30", "22:00");
    view->refresh(now);
    ASSERT_TRUE(view->nextArtist());
    EXPECT_EQ(view->nextArtist()->name, QStringLiteral("Club soon"));

    FestivalProfile profile = store->currentProject().profile;
    profile.selectedStage = QStringLiteral("MAIN STAGE");
    store->updateCurrentProfile(profile);
    // No refresh since the stage was chosen: the store change alone has to find the next artist
    // again and pass it to the header's clock.
    ASSERT_TRUE(view->nextArtist());
    EXPECT_EQ(view->nextArtist()->name, QStringLiteral("Main soon"));
    EXPECT_EQ(view->header()->clock()->nextArtist()->name, QStringLiteral("Main soon"));

    view->refresh(QDateTime(QDate(2024, 7, 20), QTime(21, 45), Qt::LocalTime));
    // At 21:45 the 21:30 show on the main stage has started, which leaves 22:00. At 22:30 that one
    // has started too and none is ahead.
    EXPECT_EQ(view->nextArtist()->name, QStringLiteral("Main late"));
    view->refresh(QDateTime(QDate(2024, 7, 20), QTime(22, 30), Qt::LocalTime));
    EXPECT_FALSE(view->nextArtist());
    // Stays true with no show ahead, so the clock can tell a finished evening from an empty
    // planning.
    EXPECT_TRUE(view->header()->clock()->hasAnyArtists());
}

TEST_F(MissionControlViewTest, NotificationsStartTheTourAndOpenTheLiveWindow)
{
    EXPECT_FALSE(view->isShowingTour());
    // Leaves a step behind, so the check for 0 below proves that starting the tour resets it.
    view->setTourStepIndex(4);
    hub->postStartTour();
    EXPECT_TRUE(view->isShowingTour());
    EXPECT_EQ(view->tourStepIndex(), 0);
    view->finishTour();
    EXPECT_FALSE(view->isShowingTour());

    hub->postOpenBroadcastWindow();
    EXPECT_EQ(openedWindows, QStringList({"broadcast"}));
    view->header()->liveButton()->click();
    view->workspaceBar()->festivalsButton()->click();
    // The list grows over the whole test: the notification and the LIVE button each add
    // "broadcast", then the other button adds "festivals".
    EXPECT_EQ(openedWindows, QStringList({"broadcast", "broadcast", "festivals"}));
}

TEST_F(MissionControlViewTest, TicksWhileOnScreenOnly)
{
    view->show();
    EXPECT_TRUE(view->ticker()->isActive());
    view->hide();
    EXPECT_FALSE(view->ticker()->isActive());
}
