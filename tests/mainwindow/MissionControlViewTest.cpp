#include "support/MainWindowFixture.h"

#include "live/ClockCountdownView.h"
#include "live/SecondTicker.h"
#include "mainwindow/HeaderView.h"
#include "mainwindow/MissionControlView.h"
#include "mainwindow/TourOverlay.h"
#include "support/LiveTimeZone.h"
#include "ui/DepartmentTabs.h"
#include "ui/FestivalWorkspaceBar.h"
#include "ui/LogoDropZone.h"

#include <QLabel>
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
        view = std::make_unique<MissionControlView>(stores, nullptr, [this] { return now; });
    }

    void setModules(const DepartmentModules &modules)
    {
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
        QList<FestivalProject> projects = store->projects();
        projects.first().artists.append(artist);
        store->setProjects(projects);
        return artist;
    }

    test::ScopedTimeZone zone {"Europe/Paris"};
    QDateTime now = QDateTime(QDate(2024, 7, 20), QTime(20, 0), Qt::LocalTime);
    FestivalProject project;
    std::unique_ptr<MissionControlView> view;
};

} // namespace

TEST_F(MissionControlViewTest, TabBarOnlyWithDepartmentModules)
{
    EXPECT_EQ(view->tabBar(), nullptr);
    EXPECT_EQ(view->selectedMainTab(), QStringLiteral("video"));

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
    ASSERT_NE(view->tabBar(), nullptr);
    EXPECT_EQ(view->selectedMainTab(), QStringLiteral("audio"));
    EXPECT_TRUE(view->tabBar()->buttonForKey(QStringLiteral("audio"))->property("selected").toBool());

    // With audio and light, switching audio off falls back to video.
    setModules({true, true, false, false});
    setModules({false, true, false, false});
    EXPECT_EQ(view->selectedMainTab(), QStringLiteral("video"));
}

TEST_F(MissionControlViewTest, NextArtistFollowsTheStageFilterAndEachRefresh)
{
    addArtist("Main late", "MAIN STAGE", "22:00", "23:00");
    addArtist("Club soon", "CLUB", "21:00", "22:00");
    addArtist("Main soon", "MAIN STAGE", "21:30", "22:00");
    view->refresh(now);
    ASSERT_TRUE(view->nextArtist());
    EXPECT_EQ(view->nextArtist()->name, QStringLiteral("Club soon"));

    FestivalProfile profile = store->currentProject().profile;
    profile.selectedStage = QStringLiteral("MAIN STAGE");
    store->updateCurrentProfile(profile);
    ASSERT_TRUE(view->nextArtist());
    EXPECT_EQ(view->nextArtist()->name, QStringLiteral("Main soon"));
    EXPECT_EQ(view->header()->clock()->nextArtist()->name, QStringLiteral("Main soon"));

    view->refresh(QDateTime(QDate(2024, 7, 20), QTime(21, 45), Qt::LocalTime));
    EXPECT_EQ(view->nextArtist()->name, QStringLiteral("Main late"));
    view->refresh(QDateTime(QDate(2024, 7, 20), QTime(22, 30), Qt::LocalTime));
    EXPECT_FALSE(view->nextArtist());
    EXPECT_TRUE(view->header()->clock()->hasAnyArtists());
}

TEST_F(MissionControlViewTest, NotificationsStartTheTourAndOpenTheLiveWindow)
{
    EXPECT_FALSE(view->isShowingTour());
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
    EXPECT_EQ(openedWindows, QStringList({"broadcast", "broadcast", "festivals"}));
}

TEST_F(MissionControlViewTest, TicksWhileOnScreenOnly)
{
    view->show();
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
    EXPECT_EQ(overlay->counterLabel()->text(), QStringLiteral("ÉTAPE 1/7"));
    // Step 1 points at the header's logo column, in the view's coordinates.
    QWidget *identity = view->header()->festivalLogoZone()->parentWidget();
    EXPECT_EQ(
        overlay->currentTarget(), std::optional(QRect(identity->mapTo(view.get(), QPoint(0, 0)), identity->size())));

    for (int i = 0; i < 3; ++i)
        overlay->nextButton()->click();
    EXPECT_EQ(view->tourStepIndex(), 3);
    // The planning's import menu is not on this view yet: the step has no target.
    EXPECT_FALSE(overlay->currentTarget().has_value());

    // A new start while it runs goes back to the first step.
    hub->postStartTour();
    EXPECT_EQ(view->tourOverlay(), overlay);
    EXPECT_EQ(view->tourStepIndex(), 0);
    EXPECT_EQ(overlay->counterLabel()->text(), QStringLiteral("ÉTAPE 1/7"));

    overlay->nextButton()->click();
    overlay->skipButton()->click();
    EXPECT_FALSE(view->isShowingTour());
    EXPECT_EQ(view->tourOverlay(), nullptr);
    EXPECT_EQ(view->tourStepIndex(), 1);
    hub->postStartTour();
    ASSERT_NE(view->tourOverlay(), nullptr);
    EXPECT_EQ(view->tourOverlay()->counterLabel()->text(), QStringLiteral("ÉTAPE 1/7"));
}
