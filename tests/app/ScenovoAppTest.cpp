/*
 * Drives the whole application object from launch to quitting: its stores, windows, menus,
 * commands and festival export. Each test makes its own ScenovoApp, nearly always from
 * factories(), which keeps the festival store in a temporary folder. Actions are triggered by
 * object name or by real key presses, and the results are read from the window registry, the
 * stores, the top-level widgets and the disk. Export runs in the background, so its tests wait on
 * isExporting() or the savePanelShown signal before looking at what it left behind.
 */
#include "app/ScenovoApp.h"
#include "app/KVXCommands.h"
#include "app/WindowRegistry.h"
#include "mainwindow/ContentView.h"
#include "ndi/NDIManager.h"
#include "ndi/NDIPreviewView.h"
#include "ndi/NDIReceiver.h"
#include "platform/NotificationHub.h"
#include "platform/Settings.h"
#include "store/FestivalStore.h"
#include "support/TestEnvironment.h"
#include "ui/Appearance.h"
#include "ui/ShowColorsStore.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

namespace scenovo {
namespace {

// Settings are cleared before and after each test, so that every application starts from its
// defaults and leaves nothing for the next one.
class ScenovoAppTest : public ::testing::Test
{
protected:
    void SetUp() override { test::clearSettings(); }
    void TearDown() override
    {
        // No dialog may outlive its test.
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (qobject_cast<QDialog *>(widget))
                delete widget;
        }
        test::clearSettings();
    }

    // The standard factories with one change: the festival store lives in this test's folder. The
    // lambda keeps a pointer to the fixture, so the result must not be used beyond the test.
    StoreFactories factories()
    {
        StoreFactories f = StoreFactories::standard();
        f.festivalStore = [this] { return makeOwned<FestivalStore>(folder.path()); };
        return f;
    }

    // Counts visible windows only, so one that was closed but not yet deleted does not pass for a
    // second copy.
    static QList<QWidget *> visibleWindowsTitled(const QString &title)
    {
        QList<QWidget *> windows;
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (widget->isVisible() && widget->windowTitle() == title)
                windows.append(widget);
        }
        return windows;
    }

    static bool activate(QWidget *window)
    {
        // Windows still due to appear (a welcome sheet) would take the focus back.
        QCoreApplication::processEvents();
        window->activateWindow();
        // The window system grants activation later, so a key pressed without this wait could go
        // to another window.
        return QTest::qWaitForWindowActive(window);
    }

    // Presses keys in whatever window is in front once pending windows are up
    // (the main window's welcome sheet, say).
    static QWidget *pressInFrontWindow(Qt::Key key, Qt::KeyboardModifiers modifiers)
    {
        QCoreApplication::processEvents();
        // Null when the application has no active window. Callers compare the result with the
        // window they expect, which proves where the key went.
        QWidget *front = QApplication::activeWindow();
        if (front)
            QTest::keyClick(front, key, modifiers);
        return front;
    }

    // Looks for a visible alert only, so a null result means that no error is being shown. Alerts
    // are top-level widgets and are told apart by their object name.
    static QMessageBox *exportAlert()
    {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (widget->objectName() == QLatin1String("exportErrorAlert") && widget->isVisible())
                return qobject_cast<QMessageBox *>(widget);
        }
        return nullptr;
    }

    test::TempStoreFolder folder;
};

TEST_F(ScenovoAppTest, StoresAreMadeOnceEachInTheOrderOfTheSlots)
{
    QStringList made;
    FestivalStore *handedToServer = nullptr;
    StoreFactories f = factories();
    // Kept before the slot is overwritten. The replacement captures f by reference, so calling
    // f.festivalStore from inside it would call itself without end.
    const auto festival = f.festivalStore;
    f.festivalStore = [&] {
        made << QStringLiteral("festival");
        return festival();
    };
    f.ndiManager = [&](Settings &) {
        made << QStringLiteral("ndiManager");
        return noStore<NDIManager>();
    };
    f.ndiReceiver = [&] {
        made << QStringLiteral("ndiReceiver");
        return noStore<NDIReceiver>();
    };
    f.equipmentStore = [&] {
        made << QStringLiteral("equipment");
        return noStore<EquipmentStore>();
    };
    f.signalFlowStore = [&] {
        made << QStringLiteral("signalFlow");
        return noStore<SignalFlowStore>();
    };
    const auto colors = f.showColors;
    f.showColors = [&](Settings &settings) {
        made << QStringLiteral("showColors");
        return colors(settings);
    };
    // Receives the festival store as an argument, so that store has to be made before the server.
    // The pointer is recorded and compared below with the one the application exposes.
    f.httpServer = [&](FestivalStore *store, NotificationHub &) {
        made << QStringLiteral("httpServer");
        handedToServer = store;
        return noStore<HTTPControlServer>();
    };

    ScenovoApp app(f);
    // The names are appended as each factory runs, so this one comparison checks the order, that
    // no factory was skipped and that none ran twice during construction.
    EXPECT_EQ(made,
        (QStringList {"festival", "ndiManager", "ndiReceiver", "equipment", "signalFlow", "showColors", "httpServer"}));
    ASSERT_NE(app.stores().festivalStore, nullptr);
    ASSERT_NE(app.stores().showColors, nullptr);
    EXPECT_EQ(handedToServer, app.stores().festivalStore);

    // Two windows reading the same slots see the same instances.
    QList<AppStores> received;
    for (const char *identifier : {"planning", "broadcast"}) {
        // Replaces the real content with a bare widget that only records the stores handed to it.
        app.windows().setContentFactory(QString::fromLatin1(identifier), [&](const AppStores &stores, QWidget *parent) {
            received.append(stores);
            return new QWidget(parent);
        });
        app.windows().open(QString::fromLatin1(identifier));
    }
    ASSERT_EQ(received.size(), 2);
    for (const AppStores &stores : received) {
        EXPECT_EQ(stores.festivalStore, app.stores().festivalStore);
        EXPECT_EQ(stores.showColors, app.stores().showColors);
        EXPECT_EQ(stores.settings, app.stores().settings);
    }
    // Still seven after two windows were opened: windows share the stores and do not make new
    // ones.
    EXPECT_EQ(made.size(), 7);
}

TEST_F(ScenovoAppTest, LaunchOpensOnlyTheMainWindowWithTheSharedMenus)
{
    ScenovoApp app(factories());
    app.start();
    const QList<SceneWindow *> open = app.windows().openWindows();
    ASSERT_EQ(open.size(), 1);
    SceneWindow *main = open.first();
    EXPECT_EQ(main->windowTitle(), QStringLiteral("Scenovo"));
    // The receiver of an incoming source is made, and nothing connects at launch.
    ASSERT_NE(app.stores().ndiReceiver, nullptr);
    EXPECT_FALSE(app.stores().ndiReceiver->isConnected());
    // No finder means that no search for sources has begun either.
    EXPECT_EQ(app.stores().ndiReceiver->finder(), nullptr);
    QStringList menus;
    for (QAction *menu : main->menuBar()->actions())
        menus << menu->text();
    EXPECT_EQ(menus, (QStringList {"Scenovo", "Fichier", "Édition", "KVX", "Aide"}));

    // The first menu also carries the settings and quit, this platform having no application menu.
    QStringList first;
    for (QAction *item : main->menuBar()->actions().first()->menu()->actions()) {
        // Text and shortcut are joined in one string, so an item without a shortcut ends in a bare
        // bar, as "À propos de Scenovo|" does. The portable form keeps "Ctrl" the same in each
        // language and on each platform.
        if (!item->isSeparator())
            first << item->text() + QLatin1Char('|') + item->shortcut().toString(QKeySequence::PortableText);
    }
    EXPECT_EQ(first, (QStringList {"À propos de Scenovo|", "Réglages…|Ctrl+,", "Quitter|Ctrl+Q"}));

    const QString expectedAppearance = QStringLiteral("dark");
    // The settings were cleared in SetUp, so these are the defaults: a dark application, with the
    // live window following it.
    EXPECT_EQ(app.appearance(), expectedAppearance);
    EXPECT_EQ(app.liveAppearance(), QStringLiteral("app"));
    EXPECT_EQ(app.liveColorScheme(), ColorScheme::Dark);
}

TEST_F(ScenovoAppTest, MenusTakeTheSchemeOfTheirWindow)
{
    struct Case
    {
        const char *appearance;
        QPalette palette;
    };
    const Case cases[] = {
        {"dark", darkPalette()},
        {"light", lightPalette()},
    };
    for (const Case &c : cases) {
        test::clearSettings();
        // Written through a separate Settings object before the application exists, so the value
        // has to be picked up at launch. Each round makes a new application for the same reason.
        Settings().setValue(QString::fromLatin1(kAppearanceKey), QString::fromLatin1(c.appearance));
        ScenovoApp app(factories());
        app.start();
        SceneWindow *main = app.windows().openMainWindow();
        const QList<QAction *> bar = main->menuBar()->actions();
        ASSERT_FALSE(bar.isEmpty()) << c.appearance;
        for (QAction *entry : bar) {
            ASSERT_NE(entry->menu(), nullptr) << c.appearance;
            // Each menu's own palette is read, since a menu is a window of its own and could show
            // other colours than the bar it hangs from.
            const QPalette shown = entry->menu()->palette();
            for (QPalette::ColorRole role : {QPalette::Window, QPalette::WindowText}) {
                // Compared as "#rrggbb" strings, which gtest prints readably when they differ.
                EXPECT_EQ(shown.color(role).name().toStdString(), c.palette.color(role).name().toStdString())
                    << c.appearance << ' ' << entry->text().toStdString();
            }
        }
    }
}

// Walks the real menu bar beside a table of what it should hold, item by item and in order. Items
// that name a window are triggered too; the others, such as quit and new project, are only
// inspected.
TEST_F(ScenovoAppTest, MenusHoldEveryItemWithItsShortcutEnablingAndWindow)
{
    ScenovoApp app(factories());
    SceneWindow *live = app.windows().open(QStringLiteral("broadcast"));
    ASSERT_NE(live, nullptr);

    struct Item
    {
        const char *text; // nullptr: a separator
        const char *shortcut;
        // False for undo and redo, as a new store has nothing to take back. For separators it is
        // not read, because the loop moves on when the text is null.
        bool enabledAtLaunch;
        const char *opens; // the window the item opens, if any
    };
    struct Menu
    {
        const char *title;
        QList<Item> items;
    };
    const Menu menus[] = {
        {"Scenovo",
            {{"À propos de Scenovo", "", true, "about"}, {nullptr, "", false, nullptr},
                {"Réglages…", "Ctrl+,", true, "settings"}, {nullptr, "", false, nullptr},
                {"Quitter", "Ctrl+Q", true, nullptr}}},
        {"Fichier",
            {{"Nouveau projet", "Ctrl+N", true, nullptr}, {"Charger un projet…", "Ctrl+O", true, "festivals"},
                {nullptr, "", false, nullptr}, {"Exporter un festival…", "Ctrl+E", true, nullptr}}},
        {"Édition", {{"Annuler", "Ctrl+Z", false, nullptr}, {"Rétablir", "Ctrl+Shift+Z", false, nullptr}}},
        {"KVX",
            {{"Ouvrir Live", "Ctrl+1", true, "broadcast"}, {"Ouvrir Planning", "Ctrl+2", true, "planning"},
                {"Ouvrir Festivals", "Ctrl+3", true, "festivals"},
                {"Prévisualisation NDI", "Ctrl+4", true, "ndi-preview"},
                {"Ouvrir Équipements", "Ctrl+5", true, "equipment"},
                {"Ouvrir Signal Flow", "Ctrl+6", true, "signal-flow"},
                {"Ouvrir Rider Assistant", "Ctrl+7", true, "rider-assistant"}, {nullptr, "", false, nullptr},
                {"Revoir la visite guidée", "", true, nullptr}}},
        {"Aide", {{"Scenovo Help", "", true, nullptr}}},
    };

    const QList<QAction *> bar = live->menuBar()->actions();
    // Stops the test on a mismatch, as the loop uses the same index in both lists.
    ASSERT_EQ(bar.size(), qsizetype(std::size(menus)));
    for (qsizetype m = 0; m < bar.size(); ++m) {
        const Menu &menu = menus[m];
        SCOPED_TRACE(menu.title);
        EXPECT_EQ(bar.at(m)->text(), QString::fromUtf8(menu.title));
        const QList<QAction *> items = bar.at(m)->menu()->actions();
        ASSERT_EQ(items.size(), menu.items.size());
        for (qsizetype i = 0; i < items.size(); ++i) {
            const Item &item = menu.items.at(i);
            QAction *action = items.at(i);
            if (!item.text) {
                EXPECT_TRUE(action->isSeparator()) << i;
                continue;
            }
            SCOPED_TRACE(item.text);
            EXPECT_EQ(action->text(), QString::fromUtf8(item.text));
            EXPECT_EQ(action->shortcut().toString(QKeySequence::PortableText), QString::fromLatin1(item.shortcut));
            EXPECT_EQ(action->isEnabled(), item.enabledAtLaunch);
            if (item.opens) {
                const QString identifier = QString::fromLatin1(item.opens);
                // An open window is closed first, so that finding it afterwards proves the item
                // opened it. "festivals" needs this: the file menu opens it, and the KVX menu
                // opens it again. The live window is left alone because its menu bar is the one
                // being walked, and closing it would destroy the actions in use.
                if (SceneWindow *open = app.windows().window(identifier); open && open != live) {
                    open->close();
                    // Closing only schedules the deletion; this carries it out before the item is
                    // triggered.
                    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                }
                action->trigger();
                EXPECT_NE(app.windows().window(identifier), nullptr);
            }
        }
    }
}

TEST_F(ScenovoAppTest, NDIPreviewShowsAFreshViewOfTheWindowTheOutputSends)
{
    ScenovoApp app(factories());
    QList<QWidget *> liveViews;
    // Stands in for the live content and keeps each widget made, so the test can tell which one
    // the preview shows and how many there were.
    app.windows().setContentFactory(QStringLiteral("broadcast"), [&](const AppStores &stores, QWidget *parent) {
        EXPECT_NE(stores.ndiReceiver, nullptr);
        liveViews << new QWidget(parent);
        return liveViews.last();
    });
    NDIManager *manager = app.stores().ndiManager;
    ASSERT_NE(manager, nullptr);
    // Chosen before the preview opens, so its first view must already be the live one.
    manager->setSource(NDISource::live);
    SceneWindow *window = app.windows().open(QStringLiteral("ndi-preview"));
    ASSERT_NE(window, nullptr);
    auto *preview = window->findChild<NDIPreviewView *>();
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Prévisualisation NDI"));
    ASSERT_EQ(liveViews.size(), 1);
    EXPECT_EQ(preview->preview(), liveViews.first());
    // Not the live window's own view: that window need not be open.
    EXPECT_EQ(app.windows().window(QStringLiteral("broadcast")), nullptr);

    // The window stays open here: the same preview object has to swap its view when the source
    // changes.
    manager->setSource(NDISource::dashboard);
    EXPECT_NE(qobject_cast<ContentView *>(preview->preview()), nullptr);
}

// The shortcut is pressed once from the main window and once from another, since it has to work in
// both and must not make a second live window.
TEST_F(ScenovoAppTest, ControlOneTwiceGivesOneLiveWindowBroughtToTheFront)
{
    ScenovoApp app(factories());
    app.start();
    SceneWindow *main = app.windows().openMainWindow();
    // Whatever sheet covers the main window goes first: it holds that window's keys.
    QCoreApplication::processEvents();
    for (QDialog *sheet : main->findChildren<QDialog *>()) {
        if (sheet->isVisible())
            sheet->reject();
    }
    ASSERT_TRUE(activate(main));
    ASSERT_EQ(pressInFrontWindow(Qt::Key_1, Qt::ControlModifier), main);
    // QPointer would turn null if the window were destroyed and made again, so the later
    // comparison holds only for the very same window.
    QPointer<SceneWindow> live = app.windows().window(QStringLiteral("broadcast"));
    ASSERT_FALSE(live.isNull());
    EXPECT_EQ(visibleWindowsTitled(QStringLiteral("LIVE — ON AIR")).size(), 1);

    // Another window comes to the front; Ctrl+1 brings the same live window back.
    SceneWindow *planning = app.windows().open(QStringLiteral("planning"));
    ASSERT_TRUE(activate(planning));
    // The key must go to the planning window; had the live window been in front already, the test
    // would prove nothing about bringing it back.
    EXPECT_EQ(pressInFrontWindow(Qt::Key_1, Qt::ControlModifier), planning);
    EXPECT_EQ(app.windows().window(QStringLiteral("broadcast")), live.data());
    EXPECT_EQ(visibleWindowsTitled(QStringLiteral("LIVE — ON AIR")).size(), 1);
    EXPECT_TRUE(QTest::qWaitForWindowActive(live.data()));
}

TEST_F(ScenovoAppTest, WindowShortcutsWorkFromTheLiveWindow)
{
    ScenovoApp app(factories());
    SceneWindow *live = app.windows().open(QStringLiteral("broadcast"));
    // Ctrl+1 is left out, as it opens the live window that the keys are pressed in.
    const std::pair<Qt::Key, const char *> shortcuts[] = {
        {Qt::Key_2, "planning"},
        {Qt::Key_3, "festivals"},
        {Qt::Key_4, "ndi-preview"},
        {Qt::Key_5, "equipment"},
        {Qt::Key_6, "signal-flow"},
        {Qt::Key_7, "rider-assistant"},
    };
    for (const auto &[key, identifier] : shortcuts) {
        SCOPED_TRACE(identifier);
        // Each opened window may take the focus, so the live window is brought back before the
        // next key.
        ASSERT_TRUE(activate(live));
        EXPECT_EQ(pressInFrontWindow(key, Qt::ControlModifier), live);
        EXPECT_NE(app.windows().window(QString::fromLatin1(identifier)), nullptr);
    }
    // Six opened windows and the live one. The main window is not among them because start() is
    // not called here.
    EXPECT_EQ(app.windows().openWindows().size(), 7);
}

// Changes the store directly and undoes through the keyboard, which checks both directions: the
// store's stacks enable the actions, and the actions act on the store.
TEST_F(ScenovoAppTest, UndoAndRedoFollowTheStoresStacks)
{
    ScenovoApp app(factories());
    app.start();
    FestivalStore &store = *app.stores().festivalStore;
    QAction *undo = app.commands().action(QStringLiteral("undoAction"));
    QAction *redo = app.commands().action(QStringLiteral("redoAction"));
    ASSERT_TRUE(undo && redo);
    EXPECT_EQ(undo->text(), QStringLiteral("Annuler"));
    EXPECT_EQ(undo->shortcut(), QKeySequence(QStringLiteral("Ctrl+Z")));
    EXPECT_EQ(redo->text(), QStringLiteral("Rétablir"));
    EXPECT_EQ(redo->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+Z")));

    EXPECT_FALSE(undo->isEnabled());
    EXPECT_FALSE(redo->isEnabled());

    // Counts are compared with this one, so the test does not depend on how many projects a new
    // store holds.
    const qsizetype before = store.projects().size();
    store.createProject();
    EXPECT_TRUE(undo->isEnabled());
    EXPECT_FALSE(redo->isEnabled());

    SceneWindow *planning = app.windows().open(QStringLiteral("planning"));
    ASSERT_TRUE(activate(planning));
    // Pressed in the planning window, so undo has to work away from the main window as well.
    pressInFrontWindow(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(store.projects().size(), before);
    // Compared with the store's own answer instead of a fixed value; what matters is that the
    // action follows it.
    EXPECT_EQ(undo->isEnabled(), store.canUndo());
    EXPECT_TRUE(redo->isEnabled());

    pressInFrontWindow(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(store.projects().size(), before + 1);
    EXPECT_TRUE(undo->isEnabled());
    // Redoing the only undone step empties the redo stack again.
    EXPECT_FALSE(redo->isEnabled());
}

TEST_F(ScenovoAppTest, NewProjectAddsASelectedFestivalAndOpensTheManager)
{
    ScenovoApp app(factories());
    app.start();
    FestivalStore &store = *app.stores().festivalStore;
    // With a project already there, selecting the new one is a real change and not the only choice
    // possible.
    store.createProject();
    const qsizetype before = store.projects().size();

    app.commands().action(QStringLiteral("newProjectAction"))->trigger();
    ASSERT_EQ(store.projects().size(), before + 1);
    // The new project is at the end of the list and also the selected one.
    EXPECT_EQ(store.selectedProjectID(), store.projects().last().id);
    EXPECT_NE(app.windows().window(QStringLiteral("festivals")), nullptr);

    // Ctrl+O only opens the manager.
    app.windows().window(QStringLiteral("festivals"))->close();
    // Without this the closed manager could still be registered, and the last check might find the
    // old window instead of a new one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    app.commands().action(QStringLiteral("loadProjectAction"))->trigger();
    EXPECT_EQ(store.projects().size(), before + 1);
    EXPECT_NE(app.windows().window(QStringLiteral("festivals")), nullptr);
}

TEST_F(ScenovoAppTest, TourItemPostsTheNotificationAndLeavesTheSeenFlag)
{
    ScenovoApp app(factories());
    // The spy has to listen before the action is triggered, as it records only signals sent after
    // it was made.
    QSignalSpy tour(app.stores().notifications, &NotificationHub::startTour);
    app.commands().action(QStringLiteral("tourAction"))->trigger();
    EXPECT_EQ(tour.count(), 1);
    // Replaying the tour must not write the flag at all, so the test asks whether the key exists
    // and not what it holds.
    EXPECT_FALSE(app.stores().settings->contains(QStringLiteral("kvxHasSeenTour")));
}

TEST_F(ScenovoAppTest, HelpAddressIsAWebAddressFromTheSettings)
{
    ScenovoApp app(factories());
    Settings &settings = *app.stores().settings;
    // Nothing is stored yet, so this is the built-in default.
    EXPECT_EQ(app.commands().helpAddress().scheme(), QStringLiteral("https"));

    struct Case
    {
        const char *text;
        bool valid;
    };
    const Case cases[] = {
        {"https://example.org/aide", true},
        {"http://example.org", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"https://", false},
        {"not an address", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        // One application serves all the cases, so the address must be read from the settings at
        // each call and not kept from launch.
        settings.setValue(QStringLiteral("kvxHelpAddress"), QString::fromLatin1(c.text));
        EXPECT_EQ(app.commands().helpAddress().isValid(), c.valid);
    }
}

TEST_F(ScenovoAppTest, ExportReplacesAnExistingFileWithTheArchive)
{
    const QString archive = folder.filePath(QStringLiteral("new.kvxfestival"));
    const QString destination = folder.filePath(QStringLiteral("Festival.kvxfestival"));
    {
        QFile a(archive);
        ASSERT_TRUE(a.open(QIODevice::WriteOnly));
        // 3 << 20 is 3,145,728 bytes, far more than the 11 of the old file, so a copy that stopped
        // early would show in the comparison. The enclosing block closes both files, which flushes
        // them before the copy reads them.
        a.write(QByteArray(3 << 20, 'n'));
        QFile d(destination);
        ASSERT_TRUE(d.open(QIODevice::WriteOnly));
        d.write("old archive");
    }
    ScenovoApp app(factories());
    EXPECT_TRUE(app.commands().copyExportToDestination(archive, destination));
    QFile d(destination);
    ASSERT_TRUE(d.open(QIODevice::ReadOnly));
    EXPECT_EQ(d.readAll(), QByteArray(3 << 20, 'n'));
    EXPECT_EQ(exportAlert(), nullptr);
    // The archive itself is copied, not moved.
    EXPECT_TRUE(QFile::exists(archive));
}

TEST_F(ScenovoAppTest, AFailedExportCopyKeepsTheOldFileAndShowsTheSentenceThenTheSystemsReason)
{
    // A folder apart from the fixture's own, where the festival store lives, so that the listing
    // below can demand exactly one file.
    test::TempStoreFolder exports;
    const QString destination = exports.filePath(QStringLiteral("Festival.kvxfestival"));
    {
        QFile d(destination);
        ASSERT_TRUE(d.open(QIODevice::WriteOnly));
        d.write("old archive");
    }
    struct Case
    {
        const char *name;
        QString source;
        int error;
    };
    const Case cases[] = {
        {"archive gone", exports.filePath(QStringLiteral("gone.kvxfestival")), ENOENT},
        // Opens, then fails on the first read: the copy breaks off half way.
        {"read error during the copy", QStringLiteral("/proc/self/mem"), EIO},
    };
    ScenovoApp app(factories());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Both failures are judged alike: false is returned, the old eleven bytes are intact and
        // the folder holds nothing new.
        EXPECT_FALSE(app.commands().copyExportToDestination(c.source, destination));
        QFile d(destination);
        ASSERT_TRUE(d.open(QIODevice::ReadOnly));
        EXPECT_EQ(d.readAll(), QByteArray("old archive"));
        // Nothing half-written is left beside it.
        EXPECT_EQ(QDir(exports.path()).entryList(QDir::Files | QDir::Hidden),
            QStringList {QStringLiteral("Festival.kvxfestival")});

        QMessageBox *alert = exportAlert();
        ASSERT_NE(alert, nullptr);
        EXPECT_EQ(alert->text(), QStringLiteral("Export impossible"));
        // The first line names only the file, not its folder. The second is the system's text for
        // the error number, built here in the same way so that it matches in whatever language the
        // system uses.
        EXPECT_EQ(alert->informativeText(),
            QStringLiteral("Le fichier « Festival.kvxfestival » n’a pas pu être enregistré.\n")
                + QString::fromLocal8Bit(std::strerror(c.error)));
        EXPECT_EQ(alert->icon(), QMessageBox::Warning);
        EXPECT_EQ(alert->buttons().size(), 1);
        // The alert is closed and deleted before the next case, which otherwise could find this
        // one and pass on its text.
        alert->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(exportAlert(), nullptr);
    }
}

TEST_F(ScenovoAppTest, ExportAlertsShowPathsAsWrittenNeverAsMarkup)
{
    ScenovoApp app(factories());
    test::TempStoreFolder exports;
    // The "missing" folder does not exist, so the copy is bound to fail. The file name holds a tag
    // that rich text would swallow and show as bold.
    const QString destination = exports.filePath(QStringLiteral("missing/<b>gras.kvxfestival"));
    EXPECT_FALSE(app.commands().copyExportToDestination(exports.filePath(QStringLiteral("gone")), destination));
    QMessageBox *alert = exportAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_TRUE(alert->informativeText().startsWith(QStringLiteral("Le fichier « <b>gras.kvxfestival »")));
    int plainLabels = 0;
    // The message box spreads its texts over several labels, so the one with the tag is found by
    // its content.
    for (const QLabel *label : alert->findChildren<QLabel *>()) {
        if (label->text().contains(QStringLiteral("<b>"))) {
            EXPECT_EQ(label->textFormat(), Qt::PlainText);
            ++plainLabels;
        }
    }
    // Guards the loop above, which would pass without checking anything if no label held the tag.
    EXPECT_EQ(plainLabels, 1);
    alert->close();
}

TEST_F(ScenovoAppTest, ExportOntoAFolderFailsWithTheFileSystemsReason)
{
    const QString archive = folder.filePath(QStringLiteral("a.kvxfestival"));
    {
        QFile a(archive);
        ASSERT_TRUE(a.open(QIODevice::WriteOnly));
        a.write("zip");
    }
    const QString destination = folder.filePath(QStringLiteral("taken"));
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("taken")));
    // Calls the copy step by itself, without an application or an alert. The returned text is the
    // reason for the failure.
    const QString error = KVXCommands::replaceWithCopy(archive, destination);
    EXPECT_FALSE(error.isEmpty());
    // The folder in the way must still be there: a failed replacement may not remove it first.
    EXPECT_TRUE(QFileInfo(destination).isDir());
}

TEST_F(ScenovoAppTest, AnArchiveThatCannotBeBuiltShowsItsErrorAndNoPanel)
{
    ScenovoApp app(factories());
    FestivalStore &store = *app.stores().festivalStore;
    store.createProject();
    // The project made just above is the selected one, and the artist and its document go into it.
    const QUuid artist = store.addArtist();
    test::TempStoreFolder sources;
    const QString rider = sources.filePath(QStringLiteral("rider.pdf"));
    {
        QFile file(rider);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("%PDF");
    }
    const DocumentAddResult added
        = store.addArtistDocument(QUrl::fromLocalFile(rider), artist, QStringLiteral("video"));
    ASSERT_TRUE(added.ok());
    // The recorded file is there but cannot be read as a file.
    const std::optional<QString> stored = store.artistDocumentPath(*added.document, artist);
    ASSERT_TRUE(stored);
    // The stored file gives way to a folder of the same name. The path still exists, so a simple
    // check for it passes, but reading it as a file fails with EISDIR, the reason expected in the
    // alert.
    ASSERT_TRUE(QFile::remove(*stored));
    ASSERT_TRUE(QDir().mkpath(*stored));

    bool panelShown = false;
    QObject::connect(&app.commands(), &KVXCommands::savePanelShown, [&] { panelShown = true; });
    app.commands().action(QStringLiteral("exportFestivalAction"))->trigger();
    // The archive is built in the background, so the outcome is there only once isExporting() is
    // false. The wait ends as soon as that happens, and after 30 seconds at the latest.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !app.commands().isExporting(); }, 30000));
    EXPECT_FALSE(panelShown);
    QMessageBox *alert = exportAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->text(), QStringLiteral("Export impossible"));
    // The exporter's own sentence comes first, then the system's reason on a new line.
    EXPECT_EQ(alert->informativeText(),
        festivalExportErrorMessage(FestivalExportError::archiveFailed) + u'\n'
            + QString::fromLocal8Bit(std::strerror(EISDIR)));
    alert->close();
}

TEST_F(ScenovoAppTest, ExportAsksWhereWithTheArchivesNameAndRemovesItsTemporaryFolder)
{
    test::TempStoreFolder temp;
    // Sends temporary files to a folder of the test's own, so anything found in it comes from this
    // export. It is declared after that folder and before the application, so it is undone after
    // the application has gone.
    const test::TemporaryFolderOverride redirected(temp.path());

    ScenovoApp app(factories());
    app.stores().festivalStore->createProject();
    QPointer<QFileDialog> panel;
    // Kept as a QPointer, because the panel is deleted once it is accepted and the test checks
    // that it was.
    QObject::connect(&app.commands(), &KVXCommands::savePanelShown,
        [&](QWidget *shown) { panel = qobject_cast<QFileDialog *>(shown); });
    app.commands().action(QStringLiteral("exportFestivalAction"))->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !panel.isNull(); }, 30000));
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(panel->windowTitle(), QStringLiteral("Exporter le festival"));
    EXPECT_EQ(panel->acceptMode(), QFileDialog::AcceptSave);
    ASSERT_EQ(panel->selectedFiles().size(), 1);
    EXPECT_TRUE(panel->selectedFiles().first().endsWith(QStringLiteral(".kvxfestival")));
    // While the panel is open the finished archive waits in its one temporary folder.
    EXPECT_EQ(QDir(temp.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), 1);

    const QString destination = folder.filePath(QStringLiteral("chosen.kvxfestival"));
    // A panel shown with its name field in focus keeps what is typed there.
    if (QWidget *focused = QApplication::focusWidget())
        focused->clearFocus();
    panel->selectFile(destination);
    // QFileDialog's own accept() is protected. Calling through the base class reaches it all the
    // same, as the function is virtual.
    static_cast<QDialog *>(panel.data())->accept();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(panel.isNull());

    QFile written(destination);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // A zip archive begins with these two letters, so the chosen file holds the real archive and
    // not an empty placeholder.
    EXPECT_EQ(written.read(2), QByteArray("PK"));
    EXPECT_EQ(exportAlert(), nullptr);
    // The temporary folder goes once the copy is made.
    EXPECT_TRUE(QDir(temp.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).isEmpty());
}

namespace {

// Visibility is not asked for here, unlike with the alert: a QProgressDialog exists for a while
// before it decides to appear.
QProgressDialog *exportProgress()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == QLatin1String("exportProgressDialog"))
            return qobject_cast<QProgressDialog *>(widget);
    }
    return nullptr;
}

// A festival whose one document takes a while to write.
void addLargeDocument(FestivalStore &store, const QString &folder)
{
    store.createProject();
    const QUuid artist = store.addArtist();
    const QString video = folder + QStringLiteral("/concert.mov");
    {
        QFile file(video);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        QByteArray chunk(1 << 20, '\0');
        // A xorshift generator fills the block with noise that hardly compresses, so writing it
        // takes real time. The fixed start value gives the same bytes in each run, and it must not
        // be 0, since the state would then stay 0.
        quint32 state = 88172645u;
        for (char &c : chunk) {
            state ^= state << 13;
            state ^= state >> 17;
            state ^= state << 5;
            c = char(state);
        }
        // 64 blocks of 1 MiB make 64 MiB, enough for the export to be still running when the tests
        // look at it. The repeats lie 1 MiB apart, far beyond the 32 KiB that deflate looks back.
        for (int i = 0; i < 64; ++i)
            file.write(chunk);
    }
    ASSERT_TRUE(store.addArtistDocument(QUrl::fromLocalFile(video), artist, QStringLiteral("video")).ok());
}

} // namespace

TEST_F(ScenovoAppTest, ExportRunsBehindAWindowModalProgressDialogThatCancelsWithoutLeavingAnything)
{
    test::TempStoreFolder temp;
    const test::TemporaryFolderOverride redirected(temp.path());
    test::TempStoreFolder sources;

    ScenovoApp app(factories());
    addLargeDocument(*app.stores().festivalStore, sources.path());
    bool panelShown = false;
    QObject::connect(&app.commands(), &KVXCommands::savePanelShown, [&] { panelShown = true; });

    app.commands().action(QStringLiteral("exportFestivalAction"))->trigger();
    // True as soon as the trigger returns, without any wait: the export is marked as running
    // before the work is done.
    EXPECT_TRUE(app.commands().isExporting());
    QProgressDialog *dialog = exportProgress();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->labelText(), QStringLiteral("Export du festival…"));
    EXPECT_EQ(dialog->windowModality(), Qt::WindowModal);
    QPushButton *cancel = dialog->findChild<QPushButton *>();
    ASSERT_NE(cancel, nullptr);
    EXPECT_EQ(cancel->text(), QStringLiteral("Annuler"));
    // Asking again while it runs starts no second export.
    app.commands().action(QStringLiteral("exportFestivalAction"))->trigger();
    int dialogs = 0;
    // Counted over all top-level widgets, since exportProgress() stops at the first and would hide
    // a second dialog.
    for (QWidget *widget : QApplication::topLevelWidgets())
        dialogs += widget->objectName() == QLatin1String("exportProgressDialog") ? 1 : 0;
    EXPECT_EQ(dialogs, 1);

    // Cancelling is a request; the background work notices it later, hence the wait that follows.
    cancel->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !app.commands().isExporting(); }, 30000));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(exportProgress(), nullptr);
    EXPECT_FALSE(panelShown);
    EXPECT_EQ(exportAlert(), nullptr);
    // Hidden entries are listed too, so a half-written archive under a dotted name would be found.
    EXPECT_EQ(QDir(temp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());

    // The next export goes through to the panel, the dialog gone.
    app.commands().action(QStringLiteral("exportFestivalAction"))->trigger();
    // Proves that the cancelled run left no state behind that would block or cancel this one. The
    // flag was still false after the cancel, so only this export can have set it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return panelShown; }, 30000));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(exportProgress(), nullptr);
    // One folder again, as the archive waits there for the panel's answer.
    EXPECT_EQ(QDir(temp.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), 1);
}

// Quitting is played by the end of the inner block, which destroys the application while the
// export runs. Both temporary folders are declared outside it, so they are still there for the
// export to read from and clean up.
TEST_F(ScenovoAppTest, QuittingDuringAnExportStopsItAndLeavesNothing)
{
    test::TempStoreFolder temp;
    const test::TemporaryFolderOverride redirected(temp.path());
    test::TempStoreFolder sources;
    {
        ScenovoApp app(factories());
        addLargeDocument(*app.stores().festivalStore, sources.path());
        app.commands().action(QStringLiteral("exportFestivalAction"))->trigger();
        EXPECT_TRUE(app.commands().isExporting());
    }
    // Checked at once and without waiting, so the destructor must have stopped the work and
    // removed its files before it returns.
    EXPECT_EQ(QDir(temp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
}

} // namespace
} // namespace scenovo
