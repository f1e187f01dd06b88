/*
 * Exercises the planning table in a live panel: dragging column handles, updating rows when the
 * store changes, and placing the hint for a festival without artists. The drag tests send mouse
 * events to the header's handles and read back the column widths. The row test changes the store
 * directly and watches the model's signals and the scroll bar, which tell an update in place from
 * a rebuild. The helpers act on the fixture's panel pointer, so it must be set before they are
 * called.
 */
#include "PlanningFixture.h"

#include "planning/ColumnResizeHandle.h"
#include "planning/PlanningColumns.h"
#include "planning/PlanningOnboarding.h"
#include "planning/PlanningWindowView.h"
#include "store/FestivalStore.h"

#include <QLabel>
#include <QScrollBar>
#include <QSignalSpy>
#include <QToolButton>

#include <array>

using namespace scenovo;

namespace {

using Widths = std::array<int, PlanningColumns::Count>;

class PlanningTableTest : public test::PlanningFixture
{
protected:
    // Drags the handle right of `leadingColumn` by dx screen points, in one move.
    void drag(int leadingColumn, int dx)
    {
        // Handle n changes columns n and n + 1, so handle 3 moves the fourth and fifth widths.
        ColumnResizeHandle *handle = panel->table()->header()->handle(leadingColumn);
        const QPoint grip(ColumnResizeHandle::kWidth / 2, ColumnResizeHandle::kHeight / 2);
        QTest::mousePress(handle, Qt::LeftButton, {}, grip);
        QTest::mouseMove(handle, grip + QPoint(dx, 0));
        QTest::mouseRelease(handle, Qt::LeftButton, {}, grip + QPoint(dx, 0));
    }
    Widths widths() const { return panel->columns()->widths(); }
};

} // namespace

TEST_F(PlanningTableTest, HandlesTradeWidthsDownToTheMinimum)
{
    // Both neighbours move by the full dx and each stops at 48 on its own, so the total isn't
    // always kept: dx 500 takes 138 to 638 while 270 only drops to 48. A further -100 starts from
    // those held widths and gives 538 and 148.
    const struct
    {
        const char *label;
        QList<std::pair<int, int>> drags; // handle, dx
        Widths after;
    } cases[] = {
        {"untouched", {}, {138, 270, 74, 122, 118}},
        {"far right holds ARTISTE at the minimum", {{0, 500}}, {638, 48, 74, 122, 118}},
        {"left trades points", {{0, -50}}, {88, 320, 74, 122, 118}},
        {"a second drag starts from the first one's widths", {{0, 500}, {0, -100}}, {538, 148, 74, 122, 118}},
        {"far left holds SHOW at the minimum", {{0, -200}}, {48, 470, 74, 122, 118}},
        {"the last handle", {{3, 30}}, {138, 270, 74, 152, 88}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        // A fresh panel each time: the widths are the panel's own, never kept.
        openPanel();
        for (const auto &[handle, dx] : c.drags)
            drag(handle, dx);
        EXPECT_EQ(widths(), c.after);
        // The header follows: each title starts where its column does.
        int x = 11;
        // Each step passes a column and the handle after it: untouched, the second title starts at
        // 11 + 138 + kWidth.
        for (int column = 0; column < PlanningColumns::Count; ++column) {
            EXPECT_EQ(panel->table()->header()->title(column)->geometry().left(), x) << column;
            x += c.after.at(column) + ColumnResizeHandle::kWidth;
        }
    }
}

TEST_F(PlanningTableTest, AVeryWideColumnNeverWidensTheWindow)
{
    PlanningWindowView view(stores);
    view.resize(1100, 740);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    // drag works on the fixture's panel, so that pointer is set to the one inside this window.
    panel = view.panel();
    // expandedTo takes the larger value in each direction. It is read before the drag, so a
    // minimum pushed up by the column's 270 + 4000 = 4270 would show in the comparison afterwards.
    const QSize minimum = view.minimumSizeHint().expandedTo(view.minimumSize());
    drag(1, 4000);
    QCoreApplication::processEvents();
    EXPECT_EQ(panel->columns()->width(PlanningColumns::ArtistName), 4270);
    EXPECT_EQ(view.minimumSizeHint().expandedTo(view.minimumSize()), minimum);
    EXPECT_LE(minimum.width(), 1100);
    EXPECT_EQ(view.minimumSize(), QSize(1080, 720));
    EXPECT_EQ(view.width(), 1100);
}

TEST_F(PlanningTableTest, StoreChangesUpdateRowsInPlaceAndKeepTheScroll)
{
    const QUuid day1 = store->currentProject().profile.days.first().id;
    // Enough rows to take the scroll range past 600; setValue would otherwise clamp and the later
    // checks for 600 would fail.
    for (int i = 0; i < 40; ++i)
        store->addArtist(day1);
    openPanel();
    QCoreApplication::processEvents();
    QScrollBar *bar = panel->table()->listView()->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 600);
    bar->setValue(600);
    // Connected after the panel is filled, so only the changes below are counted.
    QSignalSpy resets(panel->table()->model(), &QAbstractItemModel::modelReset);
    QSignalSpy changes(panel->table()->model(), &QAbstractItemModel::dataChanged);

    // A field the row shows: that row only, in place.
    store->updateArtistStringField(id("C"), ArtistTextField::name, QStringLiteral("C bis"));
    EXPECT_EQ(resets.size(), 0);
    ASSERT_EQ(changes.size(), 1);
    const int row = panel->table()->model()->rowOf(id("C bis"));
    // Arguments 0 and 1 of dataChanged are the first and last index changed; both on this row
    // means no other row was touched.
    EXPECT_EQ(changes.first().at(0).value<QModelIndex>().row(), row);
    EXPECT_EQ(changes.first().at(1).value<QModelIndex>().row(), row);
    EXPECT_EQ(bar->value(), 600);

    // A field it does not show repaints nothing.
    store->updateArtistStringField(id("A"), ArtistTextField::notes, QStringLiteral("Écran LED"));
    EXPECT_EQ(changes.size(), 1);

    // Another row set (one deleted, one re-sorted) still keeps the place.
    store->deleteArtist(id("E"));
    // The new time moves A from ahead of B to between C bis and D.
    store->updateArtistStringField(id("A"), ArtistTextField::showStart, QStringLiteral("22:00"));
    EXPECT_EQ(bar->value(), 600);
    QStringList named = listedNames();
    // Drops the added artists, which share a default name, so that only the order of the fixture's
    // own is compared.
    named.removeAll(QStringLiteral("NOUVEL ARTISTE"));
    EXPECT_EQ(named, QStringList({"B", "C bis", "A", "D"}));
}

TEST_F(PlanningTableTest, OnboardingHintOnlyForAFestivalWithoutArtists)
{
    // Only this copy is emptied. The store keeps its artists, so the panel opened below must
    // report an anchor even when no hint is due.
    FestivalProject empty = store->currentProject();
    empty.artists.clear();
    FestivalProject otherDay = store->currentProject();
    const QPointF anchor(120, 40);
    const struct
    {
        const char *label;
        const FestivalProject &project;
        std::optional<QPointF> anchor;
        std::optional<OnboardingHintPlacement> placement;
    } cases[] = {
        {"no artist at all", empty, anchor, OnboardingHintPlacement {{120, 46}, {50, 196}}},
        {"no anchor yet", empty, std::nullopt, std::nullopt},
        {"artists on some day", otherDay, anchor, std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(onboardingHintPlacement(c.project, c.anchor), c.placement) << c.label;

    // The panel's anchor is the import button's bottom centre.
    openPanel();
    QCoreApplication::processEvents();
    const QRect button = panel->importButton()->geometry();
    // height() is one past the button's last pixel row; rect().bottom() would give one less.
    const QPoint bottom = panel->importButton()->mapTo(panel, QPoint(button.width() / 2, button.height()));
    ASSERT_TRUE(panel->importerAnchor().has_value());
    EXPECT_EQ(*panel->importerAnchor(), QPointF(bottom));
}
