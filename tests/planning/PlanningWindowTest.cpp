/*
 * Takes the planning window through a whole session in the running app: Ctrl+2 opens it from the
 * main window, artists are added, two are selected by mouse, deleted by key and brought back by
 * undo. The fixture gives the app a festival store in a temporary folder, with a clock the fixture
 * steps itself. Shortcuts and keyboard focus depend on the active window, so each window is
 * activated before keys are sent to it.
 */
#include "app/ScenovoApp.h"
#include "app/WindowRegistry.h"
#include "planning/PlanningPanel.h"
#include "planning/PlanningTable.h"
#include "planning/PlanningToolbar.h"
#include "planning/PlanningWindowView.h"
#include "store/FestivalStore.h"
#include "support/TestEnvironment.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

using namespace scenovo;

namespace {

class PlanningWindowTest : public ::testing::Test
{
protected:
    void SetUp() override { test::clearSettings(); }
    void TearDown() override
    {
        // The test's local app is already destroyed here, so these are dialogs that outlived it.
        // topLevelWidgets returns its own list, so deleting a widget doesn't disturb the loop.
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (qobject_cast<QDialog *>(widget))
                delete widget;
        }
        test::clearSettings();
    }

    StoreFactories factories()
    {
        StoreFactories f = StoreFactories::standard();
        // A second between changes, so each is its own undo step.
        f.festivalStore = [this] {
            // The first clock reading is 1'000'000'000, the next 2'000'000'000. The lambdas hold
            // this, so the fixture has to outlive the store.
            return makeOwned<FestivalStore>(
                folder.path(), systemWallClock(), [this] { return m_monotonic += 1'000'000'000; });
        };
        return f;
    }

    static void dismissSheets(QWidget *window)
    {
        // Runs pending events first, so that a sheet they open is dismissed too.
        QCoreApplication::processEvents();
        for (QDialog *sheet : window->findChildren<QDialog *>()) {
            if (sheet->isVisible())
                sheet->reject();
        }
    }

    static bool activate(QWidget *window)
    {
        QCoreApplication::processEvents();
        window->activateWindow();
        // False if the window is still not active when the wait times out, so callers assert on
        // it.
        return QTest::qWaitForWindowActive(window);
    }

    static QStringList names(const FestivalStore &store)
    {
        QStringList names;
        for (const Artist &artist : store.currentProject().artists)
            names.append(artist.name);
        return names;
    }

    test::TempStoreFolder folder;

private:
    qint64 m_monotonic = 0;
};

} // namespace

TEST_F(PlanningWindowTest, CtrlTwoOpensTheSelectedDayAndANewUserCanWorkInIt)
{
    ScenovoApp app(factories());
    app.start();
    FestivalStore &store = *app.stores().festivalStore;
    store.createProject();
    // Adding a day also selects it, and the planning window is expected to open on that day.
    const QUuid day2 = store.addDay();
    ASSERT_EQ(store.currentProject().profile.selectedDayID, day2);

    SceneWindow *main = app.windows().openMainWindow();
    dismissSheets(main);
    ASSERT_TRUE(activate(main));
    QTest::keyClick(main, Qt::Key_2, Qt::ControlModifier);
    SceneWindow *window = app.windows().window(QStringLiteral("planning"));
    ASSERT_NE(window, nullptr);
    auto *view = window->findChild<PlanningWindowView *>();
    ASSERT_NE(view, nullptr);
    EXPECT_GE(view->minimumSize().width(), 1080);
    EXPECT_GE(view->minimumSize().height(), 720);
    PlanningPanel *panel = view->panel();
    EXPECT_EQ(panel->dayPicker()->currentText(), QStringLiteral("Jour 2"));
    EXPECT_TRUE(panel->sortedArtists().isEmpty());

    // Three artists from Ajouter, the first two Shift-selected, Backspace, then Ctrl+Z.
    QMenu *add = panel->toolbar()->addMenu();
    ASSERT_EQ(add->actions().size(), 2);
    for (int i = 0; i < 3; ++i)
        add->actions().at(1)->trigger();
    ASSERT_EQ(names(store).size(), 3);
    ASSERT_TRUE(activate(window));
    // Lets pending layout work for the new rows finish before rowRect is asked where they are.
    QCoreApplication::processEvents();
    QWidget *rows = panel->table()->listView()->viewport();
    // A copy taken before the deletion, so listed.at(2) still gives the id expected to survive.
    const QList<Artist> listed = panel->sortedArtists();
    ASSERT_EQ(listed.size(), 3);
    // The rectangles are used as viewport coordinates, so the clicks go to the viewport and not to
    // the list view itself.
    QTest::mouseClick(rows, Qt::LeftButton, {}, panel->table()->rowRect(listed.at(0).id).center());
    QTest::mouseClick(rows, Qt::LeftButton, Qt::ShiftModifier, panel->table()->rowRect(listed.at(1).id).center());
    EXPECT_EQ(panel->selection().selectedArtistIDs.size(), 2);
    ASSERT_EQ(QApplication::focusWidget(), panel->table()->listView());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
    ASSERT_EQ(names(store).size(), 1);
    EXPECT_EQ(store.currentProject().artists.first().id, listed.at(2).id);

    // A single undo must bring back both artists, so deleting a selection has to count as one
    // step.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(names(store).size(), 3);
    EXPECT_EQ(panel->sortedArtists().size(), 3);
}
