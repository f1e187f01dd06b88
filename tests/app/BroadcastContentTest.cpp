#include "app/BroadcastContent.h"
#include "live/BroadcastView.h"
#include "ndi/NDIInputStatusIndicator.h"
#include "ndi/NDILink.h"
#include "ndi/NDIManager.h"
#include "ndi/NDIReceiver.h"
#include "ndi/NDIReturnMonitor.h"
#include "ndi/NDIRuntimeDeclarations.h"
#include "ndi/NDIStatusIndicator.h"
#include "platform/NotificationHub.h"
#include "platform/Settings.h"
#include "store/FestivalStore.h"
#include "support/NDITestSupport.h"
#include "support/TestEnvironment.h"
#include "ui/ShowColorsStore.h"

#include <QLabel>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

namespace scenovo {
namespace {

// A LIVE window's content as the application makes it, over the stand-in
// runtime with one source on the network.
class BroadcastContentTest : public test::StandinRuntimeTest
{
protected:
    // The base class comes first because it prepares the runtime that addSource uses at the end.
    // Settings must exist before the colours and the manager, which take it by reference.
    void SetUp() override
    {
        test::StandinRuntimeTest::SetUp();
        settings = std::make_unique<Settings>();
        store = std::make_unique<FestivalStore>(folder.path());
        colors = std::make_unique<ShowColorsStore>(*settings);
        auto engine = std::make_unique<test::ScriptedNDIEngine>();
        // Taken before the move: the manager then owns the engine, and this plain pointer is good
        // only as long as the manager lives.
        engineHandle = engine.get();
        manager = std::make_unique<NDIManager>(std::move(engine), *settings);
        receiver = std::make_unique<NDIReceiver>();
        stores.festivalStore = store.get();
        stores.showColors = colors.get();
        stores.settings = settings.get();
        stores.notifications = &hub;
        stores.ndiManager = manager.get();
        stores.ndiReceiver = receiver.get();
        standin().addSource("RÉGIE", "10.0.0.9:5961");
    }

    void TearDown() override
    {
        receiver->disconnectReceiver(false);
        test::StandinRuntimeTest::TearDown();
    }

    std::unique_ptr<BroadcastView> makeView()
    {
        std::unique_ptr<BroadcastView> view(makeBroadcastContent(stores, nullptr));
        // A fixed size makes positions comparable between two views, as the picture rectangles are
        // below.
        view->resize(1440, 900);
        return view;
    }

    // Connects on the first call only; later calls just deliver one more frame. The ASSERTs leave
    // this helper but not the test that called it, so tests check the outcome themselves.
    void connectAndReceive(int width = 1920, int height = 1080)
    {
        if (!receiver->isConnected()) {
            receiver->refreshSources();
            // Ends the search at once instead of waiting for it, so index 0 is the one source
            // added in SetUp.
            receiver->finishSearch();
            receiver->connectToSource(0);
        }
        ASSERT_TRUE(receiver->isConnected());
        StandinVideoFormat format {};
        format.fourCC = NDIlib_FourCC_video_type_BGRA;
        format.width = width;
        format.height = height;
        // BGRA takes four bytes a pixel, so a width of 1920 gives rows of 7680 bytes.
        format.stride = width * 4;
        format.frameFormat = NDIlib_frame_format_type_progressive;
        // The fourth byte is alpha. The others stay 0, which makes an opaque black picture.
        format.pixel[3] = 255;
        ASSERT_TRUE(standin().sendFrame("RÉGIE", &format));
        receiver->captureReceivedFrame();
        ASSERT_FALSE(receiver->currentFrame().isNull());
    }

    // Null when the view has no monitor, as well as when it is of another type.
    static NDIReturnMonitor *monitorOf(const BroadcastView &view)
    {
        return qobject_cast<NDIReturnMonitor *>(view.returnMonitor());
    }

    // Members are destroyed in reverse order, so the folder outlives the store kept in it, and the
    // settings outlive the colours and the manager that refer to them.
    test::TempStoreFolder folder;
    NotificationHub hub;
    std::unique_ptr<Settings> settings;
    std::unique_ptr<FestivalStore> store;
    std::unique_ptr<ShowColorsStore> colors;
    test::ScriptedNDIEngine *engineHandle = nullptr;
    std::unique_ptr<NDIManager> manager;
    std::unique_ptr<NDIReceiver> receiver;
    AppStores stores;
};

TEST_F(BroadcastContentTest, TheHeaderShowsBothIndicatorsInEachStateAndTheToggleOnlyWhileReceiving)
{
    std::unique_ptr<BroadcastView> view = makeView();
    QWidget *area = view->indicatorArea();
    auto *output = area->findChild<NDIStatusIndicator *>();
    auto *input = area->findChild<NDIInputStatusIndicator *>();
    auto *link = area->findChild<NDILink *>();
    ASSERT_NE(output, nullptr);
    ASSERT_NE(input, nullptr);
    ASSERT_NE(link, nullptr);
    EXPECT_NE(monitorOf(*view), nullptr);
    // Layouts are settled when the view is shown, so the positions are read only after this.
    view->show();

    // Side by side, the output first, and the link below them.
    EXPECT_LT(output->geometry().right(), input->geometry().left());
    EXPECT_EQ(output->geometry().center().y(), input->geometry().center().y());
    EXPECT_GT(link->geometry().top(), input->geometry().bottom());
    // At the right of the header, before the window's own controls.
    QWidget *toggle = view->monitorToggle();
    EXPECT_LT(area->geometry().right(), view->screenButton()->geometry().left());

    struct Case
    {
        const char *name;
        std::function<void()> act;
        const char *output;
        const char *input;
        bool toggleShown;
    };
    const Case cases[] = {
        {"at rest", [] {}, "NDI", "NDI INPUT", false},
        {"output started from the header", [&] { QTest::mouseClick(output, Qt::LeftButton); }, "NDI ON", "NDI INPUT",
            false},
        {"input switched on from the header",
            [&] {
                QTest::mouseClick(input, Qt::LeftButton);
                receiver->finishSearch();
            },
            "NDI ON", "NDI INPUT ON", true},
        {"output stopped", [&] { QTest::mouseClick(output, Qt::LeftButton); }, "NDI", "NDI INPUT ON", true},
        {"input switched off", [&] { QTest::mouseClick(input, Qt::LeftButton); }, "NDI", "NDI INPUT", false},
    };
    // The rows are steps of one session: each starts from the state the row before it left, so
    // their order matters. Clicking the output in the fourth row stops it only because the second
    // row started it.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        c.act();
        EXPECT_EQ(output->text(), QString::fromUtf8(c.output));
        EXPECT_EQ(input->text(), QString::fromUtf8(c.input));
        EXPECT_EQ(toggle->isVisible(), c.toggleShown);
        // A hidden toggle has no settled place in the header, so its position is checked only
        // while it shows.
        if (c.toggleShown) {
            EXPECT_LT(area->geometry().right(), toggle->geometry().left());
            EXPECT_LT(toggle->geometry().right(), view->screenButton()->geometry().left());
        }
    }
    // Five steps hold one start and one stop of the output; the two clicks on the input must not
    // reach this engine.
    EXPECT_EQ(engineHandle->starts, 1);
    EXPECT_EQ(engineHandle->stops, 1);
    EXPECT_EQ(toggle->toolTip(), QStringLiteral("Afficher/masquer le retour NDI reçu"));
}

TEST_F(BroadcastContentTest, TheHeaderLinkOpensTheVendorAddressAndNothingElse)
{
    std::unique_ptr<BroadcastView> view = makeView();
    auto *link = view->indicatorArea()->findChild<NDILink *>();
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->trademarkLabel(), nullptr);
    QList<QUrl> opened;
    // Records the address instead of handing it to a browser.
    link->setOpener([&](const QUrl &url) { opened << url; });
    // The point is relative to the label, so (-5, -5) lies above and to the left of it.
    QTest::mouseClick(link->linkLabel(), Qt::LeftButton, Qt::NoModifier, QPoint(-5, -5));
    EXPECT_TRUE(opened.isEmpty()) << "a release outside the label opens nothing";
    QTest::mouseClick(link->linkLabel(), Qt::LeftButton);
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.first(), QUrl(QStringLiteral("https://ndi.video/")));
}

TEST_F(BroadcastContentTest, TheToggleHidesAndShowsTheMonitorWhereItWasLeft)
{
    // Stored before the view is made, as if left by an earlier session; the placed width below
    // must come out as 400.
    settings->setValue(NDIReturnMonitor::kWidthKey, 400.0);
    settings->setValue(NDIReturnMonitor::kOffsetXKey, -120.0);
    settings->setValue(NDIReturnMonitor::kOffsetYKey, -60.0);
    std::unique_ptr<BroadcastView> view = makeView();
    NDIReturnMonitor *monitor = monitorOf(*view);
    ASSERT_NE(monitor, nullptr);
    view->show();
    EXPECT_FALSE(monitor->isPictureShown()) << "no source yet";

    connectAndReceive();
    ASSERT_TRUE(monitor->isPictureShown()) << "shown from the first frame";
    const QRectF placed = monitor->pictureRect();
    EXPECT_DOUBLE_EQ(placed.width(), 400);
    QToolButton *toggle = view->monitorToggle();
    EXPECT_EQ(toggle->text(), BroadcastView::kMonitorShownSymbol);

    QTest::mouseClick(toggle, Qt::LeftButton);
    EXPECT_FALSE(view->isShowingNDIInputMonitor());
    EXPECT_FALSE(monitor->isPictureShown());
    EXPECT_EQ(toggle->text(), BroadcastView::kMonitorHiddenSymbol);
    // Frames keep coming while hidden; none brings it back.
    connectAndReceive();
    EXPECT_FALSE(monitor->isPictureShown());

    QTest::mouseClick(toggle, Qt::LeftButton);
    EXPECT_TRUE(view->isShowingNDIInputMonitor());
    ASSERT_TRUE(monitor->isPictureShown());
    EXPECT_EQ(monitor->pictureRect(), placed);
    EXPECT_EQ(toggle->text(), BroadcastView::kMonitorShownSymbol);
    // Hiding is the window's choice only: nothing of it is stored.
    EXPECT_DOUBLE_EQ(settings->doubleValue(NDIReturnMonitor::kWidthKey, 0), 400);
    EXPECT_DOUBLE_EQ(settings->doubleValue(NDIReturnMonitor::kOffsetXKey, 0), -120);
    EXPECT_DOUBLE_EQ(settings->doubleValue(NDIReturnMonitor::kOffsetYKey, 0), -60);

    // Hidden in one window, a new window starts with the monitor shown.
    QTest::mouseClick(toggle, Qt::LeftButton);
    std::unique_ptr<BroadcastView> next = makeView();
    next->show();
    EXPECT_TRUE(next->isShowingNDIInputMonitor());
    // No frame is sent after this window is made, yet it already shows the picture and in the same
    // place.
    EXPECT_TRUE(monitorOf(*next)->isPictureShown());
    EXPECT_EQ(monitorOf(*next)->pictureRect(), placed);
    EXPECT_FALSE(monitor->isPictureShown());

    // A disconnection takes the monitor and the toggle away, the choice stays.
    receiver->disconnectReceiver(false);
    EXPECT_FALSE(monitorOf(*next)->isPictureShown());
    EXPECT_FALSE(next->monitorToggle()->isVisible());
    EXPECT_FALSE(view->isShowingNDIInputMonitor());
}

TEST_F(BroadcastContentTest, AWindowHandedNoNDIStoresHasNoNDIParts)
{
    // Only the pointers handed to the view are cleared. The fixture still owns both objects, and
    // TearDown still uses the receiver.
    stores.ndiManager = nullptr;
    stores.ndiReceiver = nullptr;
    std::unique_ptr<BroadcastView> view = makeView();
    view->show();
    EXPECT_EQ(view->indicatorArea()->findChild<NDIStatusIndicator *>(), nullptr);
    EXPECT_EQ(view->indicatorArea()->findChild<NDIInputStatusIndicator *>(), nullptr);
    EXPECT_NE(view->indicatorArea()->findChild<NDILink *>(), nullptr);
    EXPECT_EQ(view->returnMonitor(), nullptr);
    EXPECT_FALSE(view->monitorToggle()->isVisible());
}

} // namespace
} // namespace scenovo
