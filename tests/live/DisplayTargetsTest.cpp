/*
 * Moves windows between simulated screens and checks where they land. A move has two stages: the
 * window takes the target's available area at once, windowed, and full screen follows later
 * through a DeferredCall. The tests record that call and run it by hand, so they can close or
 * change the window in between. The window is held by a QPointer, which turns null when it is
 * deleted. The last test takes the same path through a BroadcastView's menu.
 */
#include "support/MainWindowFixture.h"

#include "OffscreenScreens.h"
#include "live/BroadcastView.h"
#include "live/DisplayTargets.h"

#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QScreen>
#include <QWindow>

using namespace scenovo;

namespace {

// The screens touch from left to right: the second starts at 1920, the third at 1920 + 2560 =
// 4480. Each point thus belongs to one screen at most.
const QRect kPrimary(0, 0, 1920, 1080);
const QRect kSide(1920, 0, 2560, 1440);
const QRect kSmall(4480, 0, 1024, 600);

// Three screens: the primary, a large one beside it and one smaller than the
// LIVE window's minimum. Deferred work is recorded, run by the test.
class DisplayTargetsTest : public test::MainWindowFixture
{
protected:
    void SetUp() override
    {
        // A skip or a failed assertion in SetUp keeps the test body from running, so the bodies
        // can index three screens without checking.
        if (!screens.isAvailable())
            GTEST_SKIP() << "the platform cannot change its screens";
        screens.setScreens({test::OffscreenScreens::screen(QString(), kPrimary),
            test::OffscreenScreens::screen(QStringLiteral("Side"), kSide),
            test::OffscreenScreens::screen(QStringLiteral("Small"), kSmall)});
        ASSERT_EQ(QGuiApplication::screens().size(), 3);
    }

    void TearDown() override
    {
        // Runs before the screens member puts the saved layout back, so no test window is left to
        // be moved by that change. Deleting null does nothing, which covers tests that removed
        // their window themselves.
        delete window.data();
        // Deletions that close() has posted are carried out here and not left for the next test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    QWidget *showWindow(bool fullScreen)
    {
        auto *shown = new QMainWindow;
        window = shown;
        // With this, close() also posts the deletion of the window, which one test needs to make
        // the deferred step outlive it.
        shown->setAttribute(Qt::WA_DeleteOnClose);
        shown->setCentralWidget(new QWidget);
        // Lies wholly on the primary screen, so a move to another screen is a real change.
        shown->setGeometry(100, 100, 1200, 760);
        if (fullScreen)
            shown->showFullScreen();
        else
            shown->show();
        QCoreApplication::processEvents();
        return shown;
    }

    DeferredCall recorder()
    {
        // Keeps the delay and the work and starts no timer. The lambda holds this, so it must not
        // be used after the test object is gone.
        return [this](std::chrono::milliseconds delay, std::function<void()> work) {
            delays.append(delay);
            deferred.append(std::move(work));
        };
    }

    void runDeferred()
    {
        // The list is taken out before it runs. Work that defers more work then fills the emptied
        // list, not the one being walked, and waits for the next call.
        const QList<std::function<void()>> work = std::exchange(deferred, {});
        for (const std::function<void()> &run : work)
            run();
        QCoreApplication::processEvents();
    }

    static QScreen *screenAt(int index) { return QGuiApplication::screens().at(index); }

    test::OffscreenScreens screens;
    QPointer<QWidget> window;
    QList<std::chrono::milliseconds> delays;
    QList<std::function<void()>> deferred;
};

} // namespace

TEST_F(DisplayTargetsTest, EveryScreenIsATargetInSystemOrderNamedAsItTells)
{
    const QList<DisplayTarget> targets = availableDisplays();
    ASSERT_EQ(targets.size(), 3);
    for (qsizetype i = 0; i < targets.size(); ++i) {
        // The id is the position in the system's list, the same number moveWindowToDisplay takes.
        EXPECT_EQ(targets.at(i).id, i);
        EXPECT_EQ(targets.at(i).name, displayName(screenAt(int(i))));
    }
    EXPECT_EQ(targets.at(1).name, QStringLiteral("Side"));

    // The screen's own name when it tells no maker or model.
    EXPECT_EQ(screenAt(1)->manufacturer() + screenAt(1)->model(), QString());
}

TEST_F(DisplayTargetsTest, TwoScreensOfOneModelAreTwoTargetsWithOneLabel)
{
    // The offscreen platform tells screens apart by name: two of one name are two screens.
    screens.setScreens({test::OffscreenScreens::screen(QString(), kPrimary),
        test::OffscreenScreens::screen(QStringLiteral("DELL U2720Q"), kSide),
        test::OffscreenScreens::screen(QStringLiteral("DELL U2720Q"), kSide)});
    const QList<DisplayTarget> targets = availableDisplays();
    ASSERT_EQ(targets.size(), 3);
    EXPECT_EQ(targets.at(1).name, targets.at(2).name);
    // The names are equal and the ids are 1 and 2, so equality has to take in the id. By name
    // alone the two screens would become one entry in a set.
    EXPECT_NE(targets.at(1), targets.at(2));
    EXPECT_NE(qHash(targets.at(1)), qHash(targets.at(2)));
    EXPECT_EQ(targets.at(1), (DisplayTarget {1, QStringLiteral("DELL U2720Q")}));
}

TEST_F(DisplayTargetsTest, MovesTakeTheScreensAvailableAreaThenFullScreenOnceLater)
{
    struct Case
    {
        const char *label;
        bool startsFullScreen;
        int index;
        bool fullScreen;
    };
    const Case cases[] = {
        {"windowed to windowed", false, 1, false},
        {"windowed to full screen", false, 1, true},
        {"full screen to windowed", true, 1, false},
        {"full screen to full screen on a small screen", true, 2, true},
        {"windowed back to the primary", false, 0, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        QWidget *shown = showWindow(c.startsFullScreen);
        ASSERT_EQ(shown->isFullScreen(), c.startsFullScreen);
        moveWindowToDisplay(c.index, c.fullScreen, shown, recorder());
        QCoreApplication::processEvents();
        QScreen *screen = screenAt(c.index);
        // Windowed is expected at this stage in each case, even when the window began in full
        // screen and will return to it.
        EXPECT_FALSE(shown->isFullScreen());
        EXPECT_EQ(shown->screen(), screen);
        // The frame, title bar included, fills the available area. Comparing geometry() would
        // leave the frame out.
        EXPECT_EQ(shown->frameGeometry(), screen->availableGeometry());

        // A windowed move defers nothing, and a full screen move defers one step.
        ASSERT_EQ(deferred.size(), c.fullScreen ? 1 : 0);
        if (c.fullScreen) {
            EXPECT_EQ(delays, QList<std::chrono::milliseconds>({std::chrono::milliseconds(250)}));
            runDeferred();
            EXPECT_TRUE(shown->isFullScreen());
            // Full screen covers the whole screen, not just the available area.
            EXPECT_EQ(shown->geometry(), screen->geometry());
        }
        // runDeferred empties the work but not the delays. Left alone, the next full screen case
        // would find two entries where it expects one.
        delays.clear();
        // showWindow overwrites the pointer, so the old window has to go first or nothing would
        // delete it.
        delete window.data();
    }
}

TEST_F(DisplayTargetsTest, AStaleIndexOrNoWindowDoesNothing)
{
    QWidget *shown = showWindow(false);
    const QRect before = shown->geometry();
    // Valid indexes are 0 to 2. 3 is the first past the end, as after a screen was pulled out
    // while a menu was open.
    for (const qsizetype index : {qsizetype(3), qsizetype(-1), qsizetype(1000)}) {
        moveWindowToDisplay(index, true, shown, recorder());
        EXPECT_EQ(shown->geometry(), before) << index;
        EXPECT_TRUE(deferred.isEmpty()) << index;
    }

    delete window.data();
    QCoreApplication::processEvents();
    // With no active window, there is none that a null argument could be taken to mean.
    ASSERT_EQ(QApplication::activeWindow(), nullptr);
    moveWindowToDisplay(1, true, nullptr, recorder());
    EXPECT_TRUE(deferred.isEmpty());
}

TEST_F(DisplayTargetsTest, TheDeferredFullScreenSparesAClosedWindowAndTheUsersOwnChoice)
{
    QWidget *shown = showWindow(false);
    moveWindowToDisplay(1, true, shown, recorder());
    ASSERT_EQ(deferred.size(), 1);
    shown->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(window.isNull());
    // There is nothing to compare: the work must notice that its window is gone and leave it
    // untouched.
    runDeferred();

    // The user went full screen meanwhile: the deferred step keeps it so.
    shown = showWindow(false);
    moveWindowToDisplay(1, true, shown, recorder());
    shown->showFullScreen();
    QCoreApplication::processEvents();
    runDeferred();
    // A step that toggled full screen would turn it off here, so the deferred step has to set the
    // state.
    EXPECT_TRUE(shown->isFullScreen());
    EXPECT_EQ(shown->geometry(), screenAt(1)->geometry());
}

TEST_F(DisplayTargetsTest, TheLiveWindowFollowsItsMenuAndSurvivesItsScreenBeingPulledOut)
{
    auto *live = new QMainWindow;
    window = live;
    live->setAttribute(Qt::WA_DeleteOnClose);
    live->setWindowTitle(QString::fromUtf8(kLiveWindowTitle));
    auto *view = new BroadcastView(stores, live);
    live->setCentralWidget(view);
    // Set before the menu is used, so its full screen entries record their second stage too.
    view->setDeferredCall(recorder());
    live->show();
    QCoreApplication::processEvents();
    // Qt sets this attribute by default. With it cleared, closing the LIVE window does not count
    // towards ending the application.
    EXPECT_FALSE(live->testAttribute(Qt::WA_QuitOnClose));

    // Filled as it opens: two entries a screen.
    Q_EMIT view->screenMenu()->aboutToShow();
    QStringList entries;
    for (QAction *action : view->screenMenu()->actions())
        entries.append(action->text());
    // The primary has an empty name in this layout, so its two entries are "" and the suffix
    // alone.
    EXPECT_EQ(
        entries, QStringList({"", " — Plein écran", "Side", "Side — Plein écran", "Small", "Small — Plein écran"}));

    // Two entries a screen make index 3 the full screen entry of screen 1: 2 × 1 + 1.
    view->screenMenu()->actions().at(3)->trigger();
    ASSERT_EQ(deferred.size(), 1);
    runDeferred();
    ASSERT_TRUE(live->isFullScreen());
    EXPECT_EQ(live->screen(), screenAt(1));
    EXPECT_EQ(live->geometry(), kSide);

    // The side screen goes: the window comes back, windowed, on the primary.
    screens.setScreens({test::OffscreenScreens::screen(QString(), kPrimary),
        test::OffscreenScreens::screen(QStringLiteral("Small"), kSmall)});
    QCoreApplication::processEvents();
    ASSERT_FALSE(window.isNull());
    EXPECT_FALSE(live->isFullScreen());
    EXPECT_EQ(live->screen(), QGuiApplication::primaryScreen());
    EXPECT_TRUE(kPrimary.contains(live->frameGeometry()));

    // Full screen on a screen smaller than the window's minimum takes that screen exactly.
    Q_EMIT view->screenMenu()->aboutToShow();
    // The menu has been filled again from two screens, so index 3 now means "Small" in full
    // screen.
    view->screenMenu()->actions().at(3)->trigger();
    runDeferred();
    EXPECT_EQ(live->geometry(), kSmall);
    view->toggleFullScreen();
    QCoreApplication::processEvents();
    EXPECT_FALSE(live->isFullScreen());
    // Taking 1024 × 600 exactly means going below the view's minimum size. Leaving full screen has
    // to bring that minimum back.
    EXPECT_GE(view->width(), BroadcastView::kMinimumSize.width());
}
