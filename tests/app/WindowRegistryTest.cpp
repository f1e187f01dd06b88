/*
 * Checks how scenes become windows: which stores each scene receives, and how WindowRegistry
 * opens, reuses, drops, sizes, colours and equips windows with menus. storesForScene is tested
 * directly against a table, while the other tests go through a registry built on FakeStores. That
 * helper mixes placeholder store pointers with a real Settings and NotificationHub. Tests that
 * need to see or choose a window's content install a content factory before opening it. The fakes
 * are declared before the registry, so they outlive it.
 */
#include "app/WindowRegistry.h"
#include "app/AboutKVXView.h"
#include "app/SceneTable.h"
#include "platform/NotificationHub.h"
#include "platform/Settings.h"
#include "support/TestEnvironment.h"
#include "ui/Appearance.h"
#include "ui/KVXPalette.h"

#include <QApplication>
#include <QLabel>
#include <QLayout>
#include <QMenuBar>
#include <QTest>

#include <gtest/gtest.h>

#include <array>

namespace scenovo {
namespace {

// Distinct addresses standing for stores that are never dereferenced here.
struct FakeStores
{
    // Seven of the eight slots are used, indices 0 to 6. Distinct addresses let a comparison
    // notice two stores being swapped.
    std::array<char, 8> slots {};
    Settings settings;
    NotificationHub hub;

    // The result may be compared or passed on, but reading through it would be undefined
    // behaviour, since no T lives at that address.
    template<typename T> T *fake(int index) { return reinterpret_cast<T *>(&slots[index]); }

    // settings and hub are real objects owned by this struct, so the result must not outlive it.
    // openWindow stays empty unless a caller sets it.
    AppStores all()
    {
        AppStores stores;
        stores.festivalStore = fake<FestivalStore>(0);
        stores.ndiManager = fake<NDIManager>(1);
        stores.ndiReceiver = fake<NDIReceiver>(2);
        stores.equipmentStore = fake<EquipmentStore>(3);
        stores.signalFlowStore = fake<SignalFlowStore>(4);
        stores.showColors = fake<ShowColorsStore>(5);
        stores.httpServer = fake<HTTPControlServer>(6);
        stores.settings = &settings;
        stores.notifications = &hub;
        return stores;
    }
};

// Settings are cleared on both sides of each test, so an appearance value written by one cannot
// colour the windows of another.
class WindowRegistryTest : public ::testing::Test
{
protected:
    void SetUp() override { test::clearSettings(); }
    void TearDown() override { test::clearSettings(); }
};

TEST_F(WindowRegistryTest, EachSceneIsHandedExactlyTheStoresOfItsRow)
{
    // festival, NDI manager, NDI receiver, equipment, signal flow, show colours, HTTP server
    struct Row
    {
        const char *identifier;
        // The index has the same meaning in given, actual and nulls, so "store 2" in a failure is
        // the NDI receiver.
        std::array<bool, 7> given;
    };
    const Row rows[] = {
        {"", {true, true, true, true, true, true, true}},
        {"festivals", {true, true, false, true, true, false, false}},
        {"planning", {true, true, false, true, true, true, false}},
        {"broadcast", {true, true, true, true, true, true, false}},
        {"ndi-preview", {true, true, true, true, true, true, false}},
        {"equipment", {true, true, false, true, true, false, false}},
        {"signal-flow", {true, true, false, true, true, false, false}},
        {"about", {false, false, false, false, false, false, false}},
        {"rider-assistant", {true, true, false, true, true, false, false}},
        {"settings", {true, true, true, true, true, true, true}},
    };
    FakeStores fakes;
    AppStores all = fakes.all();
    // A non-empty callback is needed for the check at the end of the loop. Function objects cannot
    // be compared with each other, so that check only asks whether one was passed on.
    all.openWindow = [](const QString &) {};
    // A scene added to the table without a row here fails at this count.
    ASSERT_EQ(sceneTable().size(), qsizetype(std::size(rows)));
    for (const Row &row : rows) {
        SCOPED_TRACE(row.identifier);
        const std::optional<SceneInfo> scene = sceneInfo(QString::fromLatin1(row.identifier));
        ASSERT_TRUE(scene);
        const AppStores given = storesForScene(*scene, all);
        const std::array<bool, 7> actual = {
            given.festivalStore == all.festivalStore,
            given.ndiManager == all.ndiManager,
            given.ndiReceiver == all.ndiReceiver,
            given.equipmentStore == all.equipmentStore,
            given.signalFlowStore == all.signalFlowStore,
            given.showColors == all.showColors,
            given.httpServer == all.httpServer,
        };
        // A withheld store must be null, not merely a different pointer. For planning, actual[2]
        // must be false and nulls[2] true.
        const std::array<bool, 7> nulls = {
            given.festivalStore == nullptr,
            given.ndiManager == nullptr,
            given.ndiReceiver == nullptr,
            given.equipmentStore == nullptr,
            given.signalFlowStore == nullptr,
            given.showColors == nullptr,
            given.httpServer == nullptr,
        };
        for (size_t i = 0; i < 7; ++i) {
            EXPECT_EQ(actual[i], row.given[i]) << "store " << i;
            EXPECT_EQ(nulls[i], !row.given[i]) << "store " << i;
        }
        EXPECT_EQ(given.settings, all.settings);
        EXPECT_EQ(given.notifications, all.notifications);
        EXPECT_TRUE(bool(given.openWindow));
    }
}

TEST_F(WindowRegistryTest, EveryIdentifierOpensOnceWithItsTitleAndSize)
{
    struct Case
    {
        const char *identifier;
        const char *title;
        QSize size;
    };
    const Case cases[] = {
        {"festivals", "Festival Manager", QSize(980, 680)},
        {"planning", "Planning", QSize(1280, 800)},
        {"broadcast", "LIVE — ON AIR", QSize(1440, 900)},
        {"ndi-preview", "NDI — Prévisualisation", QSize(1280, 800)},
        {"equipment", "Equipment Manager", QSize(1180, 760)},
        {"signal-flow", "Signal Flow Designer", QSize(1440, 860)},
        {"rider-assistant", "Rider Assistant", QSize(1280, 820)},
    };
    FakeStores fakes;
    WindowRegistry registry(fakes.all(), fakes.settings);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.identifier);
        const QString identifier = QString::fromLatin1(c.identifier);
        SceneWindow *first = registry.open(identifier);
        ASSERT_NE(first, nullptr);
        // Titles hold accents and dashes and are decoded as UTF-8, while the identifiers are plain
        // ASCII.
        EXPECT_EQ(first->windowTitle(), QString::fromUtf8(c.title));
        EXPECT_EQ(first->identifier(), identifier);
        EXPECT_TRUE(first->isVisible());
        // Runs the layout at once, so the central widget has its final size without waiting for
        // the event loop.
        first->layout()->activate();
        // The expected size is that of the content, without the menu bar or window frame.
        EXPECT_EQ(first->centralWidget()->size(), c.size);
        EXPECT_EQ(registry.open(identifier), first);
        EXPECT_EQ(registry.window(identifier), first);
    }
    // Seven cases with two openings each make fourteen calls, yet seven windows.
    EXPECT_EQ(registry.openWindows().size(), qsizetype(std::size(cases)));
    // An unknown identifier gives null instead of a window, and the match is case-sensitive:
    // "broadcast" opens, "Broadcast" does not.
    EXPECT_EQ(registry.open(QStringLiteral("nowhere")), nullptr);
    EXPECT_EQ(registry.open(QStringLiteral("Broadcast")), nullptr);
}

TEST_F(WindowRegistryTest, AClosedWindowIsDroppedAndBuiltAgainAtTheNextOpening)
{
    FakeStores fakes;
    WindowRegistry registry(fakes.all(), fakes.settings);
    int built = 0;
    AppStores received;
    // The factory counts its calls and keeps the stores it was handed, which shows when content is
    // built and from what.
    registry.setContentFactory(QStringLiteral("planning"), [&](const AppStores &stores, QWidget *parent) {
        ++built;
        received = stores;
        return new QWidget(parent);
    });
    // QPointer turns null when the window is destroyed, where a raw pointer would dangle.
    QPointer<SceneWindow> first = registry.open(QStringLiteral("planning"));
    ASSERT_FALSE(first.isNull());
    EXPECT_EQ(built, 1);
    // The factory gets the stores already filtered for its scene: planning has show colours but no
    // NDI receiver.
    EXPECT_EQ(received.ndiReceiver, nullptr);
    EXPECT_NE(received.showColors, nullptr);
    registry.open(QStringLiteral("planning"));
    EXPECT_EQ(built, 1);

    first->close();
    // No event loop is running to carry out pending deferred deletions, so they are delivered by
    // hand before first is tested.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull());
    EXPECT_EQ(registry.window(QStringLiteral("planning")), nullptr);

    ASSERT_NE(registry.open(QStringLiteral("planning")), nullptr);
    EXPECT_EQ(built, 2);
}

TEST_F(WindowRegistryTest, TheOpenWindowActionHandedToContentOpensThroughTheRegistry)
{
    FakeStores fakes;
    WindowRegistry registry(fakes.all(), fakes.settings);
    std::function<void(const QString &)> open;
    // The empty identifier stands for the main window, so this factory is the one openMainWindow
    // uses.
    registry.setContentFactory(QString(), [&](const AppStores &stores, QWidget *parent) {
        open = stores.openWindow;
        return new QWidget(parent);
    });
    registry.openMainWindow();
    // fakes.all() leaves openWindow empty, so a callable value here was supplied by the registry.
    ASSERT_TRUE(bool(open));
    open(QStringLiteral("festivals"));
    ASSERT_NE(registry.window(QStringLiteral("festivals")), nullptr);
    open(QStringLiteral("festivals"));
    // The main window and festivals make two; the second request for festivals reused its window.
    EXPECT_EQ(registry.openWindows().size(), 2);
}

TEST_F(WindowRegistryTest, MainWindowCannotShrinkBelowItsMinimumContentSize)
{
    FakeStores fakes;
    WindowRegistry registry(fakes.all(), fakes.settings);
    SceneWindow *main = registry.openMainWindow();
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->windowTitle(), QStringLiteral("Scenovo"));
    EXPECT_EQ(registry.openMainWindow(), main);
    // The request is far below the minimum, so the content must stay at 1380 by 820 or more once
    // the layout has run.
    main->resize(400, 300);
    main->layout()->activate();
    EXPECT_GE(main->centralWidget()->width(), 1380);
    EXPECT_GE(main->centralWidget()->height(), 820);
}

TEST_F(WindowRegistryTest, AboutWindowHasNoTitleAndTheSizeOfItsContent)
{
    FakeStores fakes;
    WindowRegistry registry(fakes.all(), fakes.settings);
    registry.setContentFactory(
        QStringLiteral("about"), [](const AppStores &, QWidget *parent) { return new AboutKVXView(parent); });
    SceneWindow *about = registry.open(QStringLiteral("about"));
    ASSERT_NE(about, nullptr);
    EXPECT_TRUE(about->windowTitle().isEmpty());
    // Equal minimum and maximum sizes fix the window, which is why the resize to 1000 by 1000
    // below changes nothing.
    EXPECT_EQ(about->minimumSize(), about->maximumSize());
    EXPECT_EQ(about->centralWidget()->width(), 380);
    about->resize(1000, 1000);
    EXPECT_EQ(about->size(), about->minimumSize());

    // A fixed window sizes itself from hints: the wrapped tagline must still get all its lines.
    const auto *tagline = about->findChild<QLabel *>(QStringLiteral("aboutTagline"));
    ASSERT_NE(tagline, nullptr);
    EXPECT_EQ(tagline->text(), QStringLiteral("Toute votre régie vidéo, sur un seul écran."));
    EXPECT_GE(tagline->height(), tagline->heightForWidth(tagline->width()));
}

TEST_F(WindowRegistryTest, OpenWindowsTakeTheirSchemeAndRecolourWhenASettingChanges)
{
    FakeStores fakes;
    WindowRegistry registry(fakes.all(), fakes.settings);
    SceneWindow *main = registry.openMainWindow();
    SceneWindow *live = registry.open(QStringLiteral("broadcast"));
    SceneWindow *planning = registry.open(QStringLiteral("planning"));
    // Reads the colour from the central widget, so the scheme must reach the content and not just
    // the outer window.
    const auto windowColour = [](SceneWindow *w) { return w->centralWidget()->palette().color(QPalette::Window); };
    const QColor dark = darkPalette().color(QPalette::Window);
    const QColor light = lightPalette().color(QPalette::Window);

    // Empty settings: dark everywhere, the live window following the app.
    EXPECT_EQ(windowColour(main), dark);
    EXPECT_EQ(windowColour(live), dark);

    // No events are processed between a setting change and the checks, so open windows must
    // recolour within setValue. This key affects the live window alone.
    fakes.settings.setValue(QStringLiteral("kvxLiveAppearance"), QStringLiteral("light"));
    EXPECT_EQ(windowColour(main), dark);
    EXPECT_EQ(windowColour(planning), dark);
    EXPECT_EQ(windowColour(live), light);

    // The two settings are now opposed, which shows that an explicit live scheme overrides the
    // general one.
    fakes.settings.setValue(QStringLiteral("kvxAppearance"), QStringLiteral("light"));
    fakes.settings.setValue(QStringLiteral("kvxLiveAppearance"), QStringLiteral("dark"));
    EXPECT_EQ(windowColour(main), light);
    EXPECT_EQ(windowColour(live), dark);

    fakes.settings.setValue(QStringLiteral("kvxAppearance"), QStringLiteral("system"));
    // "app" makes the live window follow the general setting, and "system" resolves that to the
    // application palette.
    fakes.settings.setValue(QStringLiteral("kvxLiveAppearance"), QStringLiteral("app"));
    EXPECT_EQ(windowColour(main), QApplication::palette().color(QPalette::Window));
    EXPECT_EQ(windowColour(live), QApplication::palette().color(QPalette::Window));
    // A cleared attribute means the window has no palette of its own left and inherits the
    // application's.
    EXPECT_FALSE(live->testAttribute(Qt::WA_SetPalette));

    // A window opened later takes the current scheme from the start.
    fakes.settings.setValue(QStringLiteral("kvxAppearance"), QStringLiteral("light"));
    EXPECT_EQ(windowColour(registry.open(QStringLiteral("equipment"))), light);
}

TEST_F(WindowRegistryTest, EveryWindowGetsTheMenuBarFromTheInstaller)
{
    FakeStores fakes;
    WindowRegistry registry(fakes.all(), fakes.settings);
    // Adding an action to a menu does not transfer ownership, so one action can sit in every
    // window's menu while the registry owns it.
    auto *shared = new QAction(QStringLiteral("shared"), &registry);
    registry.setMenuInstaller([shared](QMenuBar *bar) { bar->addMenu(QStringLiteral("KVX"))->addAction(shared); });
    for (const SceneInfo &scene : sceneTable()) {
        SCOPED_TRACE(scene.identifier.toStdString());
        SceneWindow *window = registry.open(scene.identifier);
        ASSERT_NE(window, nullptr);
        const QList<QAction *> menus = window->menuBar()->actions();
        // Exactly one menu shows that the installer ran once for this window, and makes first()
        // valid below.
        ASSERT_EQ(menus.size(), 1);
        EXPECT_TRUE(menus.first()->menu()->actions().contains(shared));
    }
}

} // namespace
} // namespace scenovo
