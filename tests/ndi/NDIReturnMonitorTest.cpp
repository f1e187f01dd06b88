#include "support/NDITestSupport.h"

#include "ndi/NDIReceiver.h"
#include "ndi/NDIReturnMonitor.h"
#include "ndi/NDIRuntimeDeclarations.h"
#include "platform/Settings.h"
#include "support/TestEnvironment.h"

#include <QApplication>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

namespace scenovo {
namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();
// The figures 1440 and 900 in the expectations below are this size and have to change with it.
const QSize contentSize(1440, 900);

class NDIReturnMonitorTest : public test::StandinRuntimeTest
{
protected:
    void SetUp() override
    {
        test::StandinRuntimeTest::SetUp();
        standin().addSource("RÉGIE", "10.0.0.9:5961");
        content.resize(contentSize);
        content.show();
        // Ends with the source in the list, so that receive() can connect to position 0.
        receiver.refreshSources();
        receiver.finishSearch();
    }

    void TearDown() override
    {
        // The receiver is a member and outlives TearDown(), so it has to give back its finder and
        // the library here, before the base class takes the runtime down.
        receiver.disconnectReceiver(false);
        test::StandinRuntimeTest::TearDown();
    }

    // Connected, with one frame of the given size received.
    void receive(int width, int height)
    {
        // A later call keeps the open connection, so it changes nothing but the shape of the
        // incoming frame.
        if (!receiver.isConnected())
            receiver.connectToSource(0);
        StandinVideoFormat format {};
        format.fourCC = NDIlib_FourCC_video_type_BGRA;
        format.width = width;
        format.height = height;
        format.stride = width * 4;
        format.frameFormat = NDIlib_frame_format_type_progressive;
        // The other pixel bytes stay 0, which makes the frame opaque black; these tests look at
        // its size, not its colours.
        format.pixel[3] = 255;
        ASSERT_TRUE(standin().sendFrame("RÉGIE", &format));
        // Captured directly rather than by the timer, so the frame is there when this returns.
        receiver.captureReceivedFrame();
        ASSERT_FALSE(receiver.currentFrame().isNull());
    }

    // The monitor is a child of the content but is owned by the returned pointer. It must be
    // destroyed before the content, or the content would delete it too; a local variable in the
    // test sees to that.
    std::unique_ptr<NDIReturnMonitor> makeMonitor()
    {
        return std::make_unique<NDIReturnMonitor>(&receiver, &settings, &content);
    }

    // Drawn, taking presses on the picture and its shadow only.
    static bool pictureShown(const NDIReturnMonitor &monitor)
    {
        // The mask has to hold the whole picture and still be narrower than the monitor, which
        // covers the entire content. Otherwise the monitor would take presses meant for what lies
        // beneath.
        const QRect area = monitor.mask().boundingRect();
        return monitor.isPictureShown() && !monitor.testAttribute(Qt::WA_TransparentForMouseEvents)
            && QRectF(area).contains(monitor.pictureRect()) && area.width() < monitor.width();
    }

    // A mouse event at a point of the content, delivered as the window would.
    void mouse(NDIReturnMonitor &monitor, QEvent::Type type, QPointF contentPoint)
    {
        // Points stay in the content's coordinates throughout, and the monitor's position is
        // subtracted only here.
        const QPointF local = contentPoint - QPointF(monitor.pos());
        const QPointF global = content.mapToGlobal(contentPoint);
        // This follows Qt's own events: a move names no button but reports the one held, and a
        // release no longer counts its button as held.
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, local, local, global, button, held, Qt::NoModifier);
        // Sent to the monitor directly, past the mask and the search for a child under the
        // pointer. A press outside the picture therefore reaches the monitor, which has to turn it
        // down itself.
        QApplication::sendEvent(&monitor, &event);
    }

    // The moves are measured from the press, not from one another, and the button is released
    // where the last one ended.
    void drag(NDIReturnMonitor &monitor, QPointF from, std::initializer_list<QPointF> moves)
    {
        mouse(monitor, QEvent::MouseButtonPress, from);
        QPointF last = from;
        for (const QPointF &by : moves) {
            last = from + by;
            mouse(monitor, QEvent::MouseMove, last);
        }
        mouse(monitor, QEvent::MouseButtonRelease, last);
    }

    // The fallback matches no value expected here, so a key that was never written makes the
    // comparison fail.
    double stored(const QString &key) { return settings.doubleValue(key, -12345); }

    QWidget content;
    Settings settings;
    NDIReceiver receiver;
};

TEST_F(NDIReturnMonitorTest, ShownOnlyWhileConnectedChosenAndHoldingAFrame)
{
    auto monitor = makeMonitor();
    EXPECT_EQ(monitor->geometry(), content.rect());
    EXPECT_FALSE(pictureShown(*monitor));
    EXPECT_TRUE(monitor->testAttribute(Qt::WA_TransparentForMouseEvents));
    // Being connected is not enough: until a frame arrives there is nothing to draw.
    receiver.connectToSource(0);
    EXPECT_FALSE(pictureShown(*monitor));
    receive(1920, 1080);
    ASSERT_TRUE(pictureShown(*monitor));
    // The receiver's image itself: no copy on the way to the screen.
    EXPECT_EQ(monitor->shownFrame().cacheKey(), receiver.currentFrame().cacheKey());

    // First run: 280 wide, its bottom-right corner 36 in from the content's.
    const QRectF rest = monitor->pictureRect();
    EXPECT_DOUBLE_EQ(rest.width(), 280);
    // A 16:9 frame at a width of 280: 280 × 9 / 16 = 157.5.
    EXPECT_DOUBLE_EQ(rest.height(), 157.5);
    EXPECT_DOUBLE_EQ(rest.right(), 1440 - 36);
    EXPECT_DOUBLE_EQ(rest.bottom(), 900 - 36);

    monitor->setShowing(false);
    EXPECT_FALSE(pictureShown(*monitor));
    monitor->setShowing(true);
    EXPECT_TRUE(pictureShown(*monitor));
    // Hiding and showing again leaves the picture where it was.
    EXPECT_EQ(monitor->pictureRect(), rest);

    receiver.disconnectReceiver(true);
    EXPECT_FALSE(pictureShown(*monitor));
    EXPECT_TRUE(monitor->shownFrame().isNull());

    // Following the content's size, anchored by the corner, above later children.
    receive(1920, 1080);
    content.resize(1000, 700);
    EXPECT_EQ(monitor->geometry(), content.rect());
    EXPECT_DOUBLE_EQ(monitor->pictureRect().right(), 1000 - 36);
    EXPECT_DOUBLE_EQ(monitor->pictureRect().bottom(), 700 - 36);
    EXPECT_TRUE(QRectF(monitor->mask().boundingRect()).contains(monitor->pictureRect()));
    auto *later = new QWidget(&content);
    later->setGeometry(0, 0, 1000, 700);
    later->show();
    // Qt keeps sibling widgets in stacking order with the topmost last, so the monitor must have
    // raised itself above the child added after it.
    EXPECT_EQ(content.children().last(), monitor.get());
    // Presses reach the monitor on its picture only; the content keeps the rest.
    EXPECT_EQ(content.childAt(monitor->pictureRect().center().toPoint()), monitor.get());
    EXPECT_EQ(content.childAt(QPoint(20, 20)), later);
    receiver.disconnectReceiver(true);
    // With nothing to show, the monitor lets presses through even where its picture would be.
    EXPECT_EQ(content.childAt(monitor->pictureRect().center().toPoint()), later);
}

TEST_F(NDIReturnMonitorTest, MoveDragsShiftTheMonitorAndStoreTheOffsetsAtTheEnd)
{
    receive(1920, 1080);
    auto monitor = makeMonitor();
    const QRectF rest = monitor->pictureRect();
    const QPointF grip = rest.center();

    // Under two points the press is no drag.
    drag(*monitor, grip, {{1, 1}});
    // A move of (1, 1) is about 1.4 points long, so it stays under the threshold and nothing is
    // stored.
    EXPECT_EQ(monitor->pictureRect(), rest);
    EXPECT_FALSE(settings.contains(NDIReturnMonitor::kOffsetXKey));

    mouse(*monitor, QEvent::MouseButtonPress, grip);
    mouse(*monitor, QEvent::MouseMove, grip + QPointF(-60, -20));
    mouse(*monitor, QEvent::MouseMove, grip + QPointF(-300, -120));
    // The shift is the last move's distance from the press, −300 and −120; the earlier −60 and −20
    // are not added to it.
    EXPECT_EQ(monitor->pictureRect().topLeft(), rest.topLeft() + QPointF(-300, -120));
    EXPECT_FALSE(settings.contains(NDIReturnMonitor::kOffsetXKey));
    mouse(*monitor, QEvent::MouseButtonRelease, grip + QPointF(-300, -120));
    EXPECT_DOUBLE_EQ(stored(NDIReturnMonitor::kOffsetXKey), -300);
    EXPECT_DOUBLE_EQ(stored(NDIReturnMonitor::kOffsetYKey), -120);
    EXPECT_EQ(monitor->pictureRect().topLeft(), rest.topLeft() + QPointF(-300, -120));

    // The move handle moves too; a later window finds it where it was left.
    const QRectF handle = monitor->moveHandleRect();
    EXPECT_EQ(monitor->toolTipAt(handle.center()), QStringLiteral("Glisser pour déplacer"));
    drag(*monitor, handle.center(), {{50, 20}});
    // The second drag adds to what the first one stored: −300 + 50 = −250, and −120 + 20 = −100
    // below.
    EXPECT_DOUBLE_EQ(stored(NDIReturnMonitor::kOffsetXKey), -250);
    EXPECT_DOUBLE_EQ(stored(NDIReturnMonitor::kOffsetYKey), -100);
    const QRectF left = monitor->pictureRect();
    monitor.reset();
    // A new monitor takes its place from the settings, so this shows that the stored offsets are
    // enough to restore it.
    auto later = makeMonitor();
    EXPECT_EQ(later->pictureRect(), left);

    // A press outside the picture is not the monitor's.
    drag(*later, left.topLeft() - QPointF(5, 5), {{-100, 0}});
    EXPECT_EQ(later->pictureRect(), left);
}

TEST_F(NDIReturnMonitorTest, ResizeDragsStopAt140And640AndNeverMoveTheMonitor)
{
    receive(1920, 1080);
    auto monitor = makeMonitor();
    const QRectF rest = monitor->pictureRect();
    const QPointF handle = monitor->resizeHandleRect().center();
    EXPECT_EQ(monitor->toolTipAt(handle), QStringLiteral("Glisser pour redimensionner"));
    EXPECT_TRUE(monitor->toolTipAt(rest.center()).isEmpty());

    struct Step
    {
        QPointF by;
        double width;
    };
    // The width is 280 plus the horizontal distance from the press, held between 140 and 640: −100
    // gives 180, −1000 stops at 140, and 900 stops at 640 rather than 1180. Because the press is
    // the reference, overshooting one limit does not shift the steps after it.
    const Step steps[] = {
        {{40, 0}, 320},
        {{40, 500}, 320}, // vertical movement has no effect
        {{-100, 0}, 180},
        {{-1000, 0}, 140},
        {{900, -30}, 640},
    };
    mouse(*monitor, QEvent::MouseButtonPress, handle);
    for (const Step &step : steps) {
        SCOPED_TRACE(step.width);
        mouse(*monitor, QEvent::MouseMove, handle + step.by);
        // Written at every change, and the corner stays where it was.
        EXPECT_DOUBLE_EQ(stored(NDIReturnMonitor::kWidthKey), step.width);
        EXPECT_DOUBLE_EQ(monitor->pictureRect().width(), step.width);
        // The right and bottom edges stay put, so a drag to the right widens the picture towards
        // the left.
        EXPECT_DOUBLE_EQ(monitor->pictureRect().right(), rest.right());
        EXPECT_DOUBLE_EQ(monitor->pictureRect().bottom(), rest.bottom());
    }
    mouse(*monitor, QEvent::MouseButtonRelease, handle + QPointF(900, -30));
    // Resizing writes the width alone; the offsets count from the fixed corner and need no change.
    EXPECT_FALSE(settings.contains(NDIReturnMonitor::kOffsetXKey));
    EXPECT_FALSE(settings.contains(NDIReturnMonitor::kOffsetYKey));

    // A new drag starts from the width left.
    const QPointF again = monitor->resizeHandleRect().center();
    drag(*monitor, again, {{-100, 0}});
    // 640, where the last drag stopped, less 100.
    EXPECT_DOUBLE_EQ(stored(NDIReturnMonitor::kWidthKey), 540);
}

TEST_F(NDIReturnMonitorTest, PortraitFramesAreTallerThanWide)
{
    receive(1080, 1920);
    auto monitor = makeMonitor();
    EXPECT_DOUBLE_EQ(monitor->pictureRect().width(), 280);
    // About 497.8, which has no exact binary value, hence the tolerance.
    EXPECT_NEAR(monitor->pictureRect().height(), 280.0 * 1920 / 1080, 1e-9);
    EXPECT_DOUBLE_EQ(monitor->pictureRect().bottom(), 900 - 36);

    // A new source of another shape reshapes it at once.
    receive(1920, 1080);
    // The width stays at 280 and the height follows the new frame, with the same monitor still in
    // place.
    EXPECT_DOUBLE_EQ(monitor->pictureRect().height(), 157.5);
}

TEST_F(NDIReturnMonitorTest, StoredGeometryFromAnEditedFileIsReadSafely)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case
    {
        const char *name;
        double width;
        double offsetX;
        double offsetY;
        double drawnWidth;
        // The drawn offsets from the resting place, when not kept inside.
        std::optional<QPointF> drawnOffset;
    };
    // A width that is not finite or not above 0 falls back to 280, while any other is brought
    // within 140 and 640, so 20 gives 140 and 1e9 gives 640. An offset that is not finite counts
    // as 0. A huge finite one is kept but drawn within reach, so its exact place is not stated.
    const Case cases[] = {
        {"nothing odd", 400, -80, -40, 400, QPointF(-80, -40)},
        {"width NaN", nan, 0, 0, 280, QPointF(0, 0)},
        {"width −5", -5, 0, 0, 280, QPointF(0, 0)},
        {"width 0", 0, 0, 0, 280, QPointF(0, 0)},
        {"width infinite", kInfinity, 0, 0, 280, QPointF(0, 0)},
        {"width 1e9", 1e9, 0, 0, 640, QPointF(0, 0)},
        {"width 20", 20, 0, 0, 140, QPointF(0, 0)},
        {"offsets NaN", 280, nan, nan, 280, QPointF(0, 0)},
        {"offsets infinite", 280, -kInfinity, kInfinity, 280, QPointF(0, 0)},
        {"offsets 1e9", 280, 1e9, 1e9, 280, std::nullopt},
        {"offsets −1e9", 280, -1e9, -1e9, 280, std::nullopt},
    };
    receive(1920, 1080);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        settings.setValue(NDIReturnMonitor::kWidthKey, c.width);
        settings.setValue(NDIReturnMonitor::kOffsetXKey, c.offsetX);
        settings.setValue(NDIReturnMonitor::kOffsetYKey, c.offsetY);
        // Built after the settings are written, since a monitor created earlier might hold the
        // previous case's values.
        auto monitor = makeMonitor();
        const QRectF picture = monitor->pictureRect();
        EXPECT_DOUBLE_EQ(picture.width(), c.drawnWidth);
        // The top-left corner at zero offset. For a width of 400 it is x = 1440 − 36 − 400 = 1004
        // and y = 900 − 36 − 225 = 639.
        const QPointF rest(1440 - 36 - c.drawnWidth, 900 - 36 - c.drawnWidth * 9 / 16);
        if (c.drawnOffset) {
            EXPECT_EQ(picture.topLeft() - rest, *c.drawnOffset);
        }
        // Wherever it was left, the move handle can be reached.
        EXPECT_TRUE(QRectF(QPointF(0, 0), QSizeF(contentSize)).contains(monitor->moveHandleRect()));
        EXPECT_TRUE(std::isfinite(picture.x()) && std::isfinite(picture.y()));
        // Stored values stay as they were until the monitor is dragged.
        EXPECT_TRUE(std::isnan(c.width) ? std::isnan(stored(NDIReturnMonitor::kWidthKey))
                                        : stored(NDIReturnMonitor::kWidthKey) == c.width);
    }
}

TEST_F(NDIReturnMonitorTest, AMonitorLeftOutsideIsDrawnWithinReachAndDraggedBack)
{
    settings.setValue(NDIReturnMonitor::kOffsetXKey, 5000.0);
    settings.setValue(NDIReturnMonitor::kOffsetYKey, 3000.0);
    receive(1920, 1080);
    auto monitor = makeMonitor();
    const QRectF outside = monitor->pictureRect();
    const QRectF handle = monitor->moveHandleRect();
    EXPECT_LE(handle.right(), 1440);
    EXPECT_LE(handle.bottom(), 900);
    // Only the move handle is kept inside the content; the picture itself may stick out past the
    // edge.
    EXPECT_GT(outside.right(), 1440);

    // The drag moves what is drawn, at once; the stored offset follows the drag.
    drag(*monitor, handle.center(), {{-400, -300}});
    EXPECT_EQ(monitor->pictureRect().topLeft(), outside.topLeft() + QPointF(-400, -300));
    const QPointF rest(1440 - 36 - 280, 900 - 36 - 157.5);
    // The new offset is worked out from where the picture was drawn, not from the stored 5000.
    // Otherwise a drag of −400 would leave 4600, and the picture would seem stuck at the edge.
    EXPECT_DOUBLE_EQ(stored(NDIReturnMonitor::kOffsetXKey), outside.left() - 400 - rest.x());
    EXPECT_DOUBLE_EQ(stored(NDIReturnMonitor::kOffsetYKey), outside.top() - 300 - rest.y());

    // Moved on past the far edge, it is stored there and drawn within reach again.
    drag(*monitor, monitor->moveHandleRect().center(), {{-5000, 0}});
    // What is stored is not limited, only what is drawn, so a drag far past the left edge keeps
    // its full distance.
    EXPECT_LT(stored(NDIReturnMonitor::kOffsetXKey), -4000);
    EXPECT_GE(monitor->moveHandleRect().left(), 0);
}

} // namespace
} // namespace scenovo
