#include "NDITestSupport.h"

#include "ndi/NDIBridge.h"
#include "ndi/NDIManager.h"
#include "ndi/NDIReceiver.h"
#include "ndi/NDISDKEngine.h"
#include "platform/Settings.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QThread>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace scenovo {
namespace {

// Compared word for word with lastError(), so the receiver's wording and these strings have to
// change together.
const QString noSource = QStringLiteral("Aucune source NDI trouvée sur le réseau.");
const QString noLibrary = QStringLiteral("Le SDK NDI n’a pas pu être initialisé.");
const QString noFinder = QStringLiteral("Impossible de créer le module de recherche NDI.");
const QString connectionFailed = QStringLiteral("La connexion à cette source NDI a échoué.");

// Runs the event loop until the condition holds or the time is up.
bool waitUntil(const std::function<bool()> &condition, int timeoutMs = 3000)
{
    QElapsedTimer clock;
    clock.start();
    // The condition is tested before the clock on each pass: one that already holds succeeds
    // without running an event, and one made true by the last batch of events still counts even if
    // the time ran out meanwhile.
    while (!condition()) {
        if (clock.elapsed() > timeoutMs)
            return false;
        // Timers and queued answers from a search are delivered here, on the test's own thread;
        // without this call the condition could wait on them in vain.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(1);
    }
    return true;
}

// The pixel is given in memory order, blue first for BGRA. The stride is passed apart from the
// width so that a case can describe padded, short or negative rows. The default padding byte
// equals no pixel byte of the padded cases, so padding taken for picture would not match the
// expected colour.
StandinVideoFormat picture(std::int32_t fourCC, int width, int height, int stride, std::array<std::uint8_t, 4> pixel,
    std::uint8_t padding = 0xEE)
{
    StandinVideoFormat format {};
    format.fourCC = fourCC;
    format.width = width;
    format.height = height;
    format.stride = stride;
    format.frameFormat = NDIlib_frame_format_type_progressive;
    std::copy(pixel.begin(), pixel.end(), format.pixel);
    format.padding = padding;
    return format;
}

// Rows without padding: a width of 16 gives a stride of 64 bytes.
StandinVideoFormat bgra(int width, int height, std::array<std::uint8_t, 4> pixel)
{
    return picture(NDIlib_FourCC_video_type_BGRA, width, height, width * 4, pixel);
}

class NDIReceiverTest : public test::StandinRuntimeTest
{
protected:
    void TearDown() override
    {
        receiver.reset();
        test::StandinRuntimeTest::TearDown();
    }

    void addSources(std::initializer_list<const char *> names)
    {
        for (const char *name : names)
            standin().addSource(name, "10.0.0.9:5961");
    }

    // A finished search, as the settings' "Rechercher" ends.
    void search()
    {
        // This call only starts the search. finishSearch() then blocks until the answer is in, so
        // the list can be read on return without running the event loop.
        receiver->refreshSources();
        receiver->finishSearch();
    }

    // The name is read from the settings handed to the runtime, not from the receiver's own list,
    // so a connection opened at the wrong position shows up here. Whether that connection is still
    // open has to be checked separately.
    QString connectedSourceName() const
    {
        StandinRecvSettings settings {};
        EXPECT_TRUE(standin().lastRecvSettings(&settings));
        return QString::fromUtf8(settings.sourceName);
    }

    // Checks both sides, what the receiver says of itself and what the runtime still counts. The
    // depth must be 0, so this fits only tests in which nothing else has the library initialised.
    void expectReleased() const
    {
        EXPECT_FALSE(receiver->isConnected());
        EXPECT_TRUE(receiver->availableSources().isEmpty());
        EXPECT_EQ(receiver->finder(), nullptr);
        EXPECT_FALSE(receiver->didInitializeLibrary());
        EXPECT_EQ(standin().liveFinders(), 0);
        EXPECT_EQ(standin().liveReceivers(), 0);
        EXPECT_EQ(standin().initializedDepth(), 0);
    }

    // Built with the fixture, before SetUp() runs, and held by pointer so that a test can replace
    // or destroy it midway.
    std::unique_ptr<NDIReceiver> receiver = std::make_unique<NDIReceiver>();
};

TEST_F(NDIReceiverTest, TogglingWithNoSourceKeepsTheFinderUntilAFullDisconnection)
{
    QSignalSpy errors(receiver.get(), &NDIReceiver::lastErrorChanged);
    receiver->toggleReceiverConnection();
    // The toggle returns with the search still running; the outcome arrives later through the
    // event loop.
    EXPECT_TRUE(receiver->isSearching());
    ASSERT_TRUE(waitUntil([&] { return !receiver->isSearching(); }));
    EXPECT_EQ(receiver->lastError(), noSource);
    EXPECT_FALSE(receiver->isConnected());
    EXPECT_TRUE(receiver->availableSources().isEmpty());
    // The longest time the search lets the runtime wait for sources, in milliseconds.
    EXPECT_EQ(standin().lastWaitTimeoutMs(), 1000u);
    EXPECT_EQ(standin().liveFinders(), 1);
    EXPECT_EQ(standin().initializedDepth(), 1);
    // One change, from no error to the message. Starting the search with no error set emits
    // nothing.
    EXPECT_EQ(errors.count(), 1);

    // The argument decides what stays: true closes the connection but keeps the finder and the
    // library, false gives those back too. The last error outlives both.
    receiver->disconnectReceiver(true);
    EXPECT_EQ(standin().liveFinders(), 1);
    EXPECT_EQ(standin().initializedDepth(), 1);
    receiver->disconnectReceiver(false);
    expectReleased();
    EXPECT_EQ(receiver->lastError(), noSource);
}

// Each failure is met twice, through a direct search and through the toggle. The direct search
// names the step that failed, while the toggle reports that no source was found whichever step it
// was.
TEST_F(NDIReceiverTest, SearchFailuresEndInTheirMessage)
{
    struct Case
    {
        const char *name;
        StandinFailure failure;
        bool viaToggle;
        QString error;
        // The library a refused finder leaves initialised.
        int depthAfter;
    };
    const Case cases[] = {
        {"library refused", standinFailInitialize, false, noLibrary, 0},
        {"finder refused", standinFailFindCreate, false, noFinder, 1},
        {"library refused, toggle", standinFailInitialize, true, noSource, 0},
        {"finder refused, toggle", standinFailFindCreate, true, noSource, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Whatever the previous round's receiver opened was released at the end of that round.
        // This matters because the assignment below destroys it only after the counters have been
        // reset and the new receiver built.
        standin().reset();
        addSources({"RÉGIE"});
        standin().setFailure(c.failure, true);
        receiver = std::make_unique<NDIReceiver>();
        if (c.viaToggle)
            receiver->toggleReceiverConnection();
        else
            receiver->refreshSources();
        // A refused step ends the search before the call returns, so no event loop is needed here,
        // and the runtime's wait is never reached.
        EXPECT_FALSE(receiver->isSearching());
        EXPECT_EQ(receiver->lastError(), c.error);
        EXPECT_FALSE(receiver->isConnected());
        EXPECT_EQ(receiver->finder(), nullptr);
        EXPECT_EQ(standin().initializedDepth(), c.depthAfter);
        EXPECT_EQ(calls(standinFindWait), 0);

        // Once the runtime answers, a search uses the library as it is.
        standin().setFailure(c.failure, false);
        search();
        EXPECT_EQ(receiver->lastError(), std::nullopt);
        EXPECT_EQ(receiver->availableSources(), QStringList {QStringLiteral("RÉGIE")});
        // After a refused finder the depth was already 1, so 1 here shows that the library was not
        // initialised a second time. After a refused library it has risen from 0.
        EXPECT_EQ(standin().initializedDepth(), 1);
        receiver->disconnectReceiver(false);
        expectReleased();
    }
}

TEST_F(NDIReceiverTest, ConnectingOpensOneReceiverAndAFullDisconnectionReleasesTheLibrary)
{
    addSources({"RÉGIE A", "RÉGIE B", "RÉGIE C"});
    search();
    ASSERT_EQ(receiver->availableSources().size(), 3);

    QSignalSpy connected(receiver.get(), &NDIReceiver::isConnectedChanged);
    receiver->connectToSource(1);
    ASSERT_TRUE(receiver->isConnected());
    // The timer that polls for frames exists while connected and goes with the connection, as the
    // check after the bad position shows.
    EXPECT_TRUE(receiver->hasTimer());
    EXPECT_EQ(connectedSourceName(), QStringLiteral("RÉGIE B"));
    EXPECT_EQ(receiver->lastConnectedIndex(), 1);

    // Another source: the old receiver goes, the finder, list and library stay.
    receiver->connectToSource(2);
    EXPECT_EQ(connectedSourceName(), QStringLiteral("RÉGIE C"));
    EXPECT_EQ(standin().liveReceivers(), 1);
    EXPECT_EQ(standin().liveFinders(), 1);
    EXPECT_EQ(standin().initializedDepth(), 1);
    EXPECT_EQ(receiver->availableSources().size(), 3);

    // A position past the list closes the connection and reports nothing.
    receiver->connectToSource(5);
    EXPECT_FALSE(receiver->isConnected());
    EXPECT_FALSE(receiver->hasTimer());
    EXPECT_EQ(receiver->lastError(), std::nullopt);
    EXPECT_EQ(standin().liveReceivers(), 0);
    EXPECT_EQ(standin().liveFinders(), 1);
    // Still 2: a position that leads to no source does not replace the remembered one.
    EXPECT_EQ(receiver->lastConnectedIndex(), 2);

    standin().setFailure(standinFailRecvCreate, true);
    // The receiver is already disconnected, so this refusal emits no isConnectedChanged and adds
    // nothing to the count at the end. The list is kept, and the next connection that succeeds
    // clears the error.
    receiver->connectToSource(0);
    EXPECT_FALSE(receiver->isConnected());
    EXPECT_EQ(receiver->lastError(), connectionFailed);
    EXPECT_EQ(receiver->availableSources().size(), 3);
    standin().setFailure(standinFailRecvCreate, false);

    receiver->connectToSource(0);
    ASSERT_TRUE(receiver->isConnected());
    EXPECT_EQ(receiver->lastError(), std::nullopt);
    receiver->disconnectReceiver(false);
    expectReleased();
    // The remembered position survives a full disconnection, although the list it pointed into is
    // now empty.
    EXPECT_EQ(receiver->lastConnectedIndex(), 0);
    EXPECT_TRUE(receiver->currentFrame().isNull());
    // On; off and on again; off; on; off.
    EXPECT_EQ(connected.count(), 6);
}

// Toggling on searches again and looks for the last source by its name, since its position may
// have changed. With no earlier connection it takes the first source in the list.
TEST_F(NDIReceiverTest, TogglingOnFindsTheLastSourceByNameInAFreshList)
{
    addSources({"RÉGIE A", "RÉGIE B", "RÉGIE C"});
    receiver->toggleReceiverConnection();
    ASSERT_TRUE(waitUntil([&] { return receiver->isConnected(); }));
    EXPECT_EQ(connectedSourceName(), QStringLiteral("RÉGIE A"));

    receiver->connectToSource(1);
    // While connected, the toggle acts as a full disconnection and empties the list, so the next
    // toggle has to search again.
    receiver->toggleReceiverConnection();
    expectReleased();

    // The list comes back in another order: the same source, at its new place.
    ASSERT_TRUE(standin().moveSource("RÉGIE B", 2));
    receiver->toggleReceiverConnection();
    ASSERT_TRUE(waitUntil([&] { return receiver->isConnected(); }));
    EXPECT_EQ(connectedSourceName(), QStringLiteral("RÉGIE B"));
    // The list is now A, C, B. Reusing the old position 1 would have opened RÉGIE C.
    EXPECT_EQ(receiver->lastConnectedIndex(), 2);

    // Gone from the network: nothing rather than another feed.
    receiver->toggleReceiverConnection();
    ASSERT_TRUE(standin().removeSource("RÉGIE B"));
    // Counted before the toggle, so an unchanged number proves that the runtime was not even asked
    // for another receiver.
    const int creations = calls(standinRecvCreate);
    receiver->toggleReceiverConnection();
    // No connection will come, so the wait is for the end of the search.
    ASSERT_TRUE(waitUntil([&] { return !receiver->isSearching(); }));
    EXPECT_FALSE(receiver->isConnected());
    EXPECT_EQ(receiver->lastError(), connectionFailed);
    EXPECT_EQ(calls(standinRecvCreate), creations);
    EXPECT_EQ(receiver->availableSources().size(), 2);
}

// A source that stops sending leaves the last frame; a disconnection from the
// settings releases only the receiver's own share of the library, so the
// output running beside it keeps sending.
TEST_F(NDIReceiverTest, FullDisconnectionLeavesARunningOutputSending)
{
    QWidget live;
    live.setWindowTitle(QStringLiteral("LIVE — ON AIR"));
    live.resize(320, 180);
    live.show();
    Settings settings;
    NDIManager manager(std::make_unique<NDISDKEngine>(), settings);
    manager.startNDI();
    ASSERT_EQ(manager.status().kind, NDIManager::Status::Kind::running);

    search();
    // No source was added by hand: the search finds the output started above, under its trimmed
    // stream name.
    ASSERT_EQ(receiver->availableSources(), QStringList {manager.configuration().streamName.trimmed()});
    receiver->connectToSource(0);
    ASSERT_TRUE(waitUntil([&] { return !receiver->currentFrame().isNull(); }));
    EXPECT_EQ(receiver->currentFrame().size(), QSize(1920, 1080));
    // One share belongs to the manager and one to the receiver. The depth falls to 1 when the
    // receiver lets go and to 0 when the output stops.
    EXPECT_EQ(standin().initializedDepth(), 2);

    receiver->disconnectReceiver(false);
    EXPECT_TRUE(receiver->currentFrame().isNull());
    EXPECT_FALSE(receiver->didInitializeLibrary());
    EXPECT_EQ(standin().initializedDepth(), 1);
    const int sent = standin().frameCount();
    // Two frames beyond the count taken after the disconnection are required, because a single one
    // might already have been under way.
    ASSERT_TRUE(waitUntil([&] { return standin().frameCount() >= sent + 2; }));
    EXPECT_EQ(manager.status().kind, NDIManager::Status::Kind::running);
    manager.stopNDI();
    EXPECT_EQ(standin().initializedDepth(), 0);
    EXPECT_EQ(standin().heldFrames(), 0);
}

class NDIReceiverFrames : public NDIReceiverTest
{
protected:
    // A failed assertion here keeps the test body from running, so the tests below can take the
    // connection for granted.
    void SetUp() override
    {
        NDIReceiverTest::SetUp();
        addSources({"CAMÉRA"});
        search();
        receiver->connectToSource(0);
        ASSERT_TRUE(receiver->isConnected());
    }

    // The assertion leaves this helper but not the test that called it; the test goes on and is
    // marked as failed.
    void send(const StandinVideoFormat &format) { ASSERT_TRUE(standin().sendFrame("CAMÉRA", &format)); }
};

TEST_F(NDIReceiverFrames, OnlyFramesThatCanBeReadAreShown)
{
    // imageFormat is read only when shown is true, so the refused cases leave it empty.
    struct Case
    {
        const char *name;
        StandinVideoFormat format;
        bool shown;
        QImage::Format imageFormat;
    };
    // The cases sit on both sides of the limits. For a width of 1920 the smallest stride is 7680:
    // 7744 leaves 64 spare bytes a row and is accepted, 7676 is one pixel short and is refused. A
    // width of 16384 passes and 16385 does not. BGRX carries no alpha, so its fourth byte, here 0
    // or 7, must not make the picture transparent.
    const Case cases[] = {
        {"BGRA 1080p", picture(NDIlib_FourCC_video_type_BGRA, 1920, 1080, 7680, {10, 20, 30, 128}), true,
            QImage::Format_ARGB32},
        {"BGRA padded rows", picture(NDIlib_FourCC_video_type_BGRA, 1920, 1080, 7744, {10, 20, 30, 255}), true,
            QImage::Format_ARGB32},
        {"BGRX padding byte 0", picture(NDIlib_FourCC_video_type_BGRX, 1280, 720, 5120, {10, 20, 30, 0}), true,
            QImage::Format_RGB32},
        {"BGRX padded rows", picture(NDIlib_FourCC_video_type_BGRX, 640, 360, 2600, {10, 20, 30, 7}), true,
            QImage::Format_RGB32},
        {"widest side", picture(NDIlib_FourCC_video_type_BGRA, 16384, 2, 65536, {10, 20, 30, 255}), true,
            QImage::Format_ARGB32},
        {"UYVY", picture(NDIlib_FourCC_video_type_UYVY, 1920, 1080, 3840, {10, 20, 30, 40}), false, {}},
        {"stride below width × 4", picture(NDIlib_FourCC_video_type_BGRA, 1920, 1080, 7676, {10, 20, 30, 255}), false,
            {}},
        {"negative stride", picture(NDIlib_FourCC_video_type_BGRA, 1920, 1080, -7680, {10, 20, 30, 255}), false, {}},
        {"0 × 0", picture(NDIlib_FourCC_video_type_BGRA, 0, 0, 0, {10, 20, 30, 255}), false, {}},
        {"negative width", picture(NDIlib_FourCC_video_type_BGRA, -4, 4, 16, {10, 20, 30, 255}), false, {}},
        {"70000 × 70000", picture(NDIlib_FourCC_video_type_BGRA, 70000, 70000, 280000, {10, 20, 30, 255}), false, {}},
        {"one past the widest", picture(NDIlib_FourCC_video_type_BGRA, 16385, 1, 65540, {10, 20, 30, 255}), false, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A small frame first, which a frame not shown must leave in place.
        send(bgra(4, 4, {1, 2, 3, 255}));
        // This test never runs the event loop, so the receiver's timer stays quiet and the
        // captures are exactly the ones called here.
        receiver->captureReceivedFrame();
        // A QImage gets another cache key when it is replaced or altered, so an equal key means
        // that the small frame was left untouched.
        const qint64 before = receiver->currentFrame().cacheKey();
        // Created after the small frame was captured, so it counts the signals of the case's own
        // frame alone.
        QSignalSpy frames(receiver.get(), &NDIReceiver::currentFrameChanged);

        send(c.format);
        receiver->captureReceivedFrame();
        // Checked before the two outcomes part, because a refused frame has to be given back to
        // the runtime just like a shown one.
        EXPECT_EQ(standin().heldFrames(), 0);
        EXPECT_EQ(standin().mismatchedFrees(), 0);
        const QImage &shown = receiver->currentFrame();
        if (!c.shown) {
            EXPECT_EQ(shown.cacheKey(), before);
            EXPECT_EQ(frames.count(), 0);
            continue;
        }
        EXPECT_EQ(frames.count(), 1);
        ASSERT_EQ(shown.size(), QSize(c.format.width, c.format.height));
        EXPECT_EQ(shown.format(), c.imageFormat);
        const int alpha = c.imageFormat == QImage::Format_RGB32 ? 255 : c.format.pixel[3];
        // The bytes lie in memory as blue, green, red, alpha: {10, 20, 30, 128} is expected as red
        // 30, green 20, blue 10 with alpha 128.
        const QRgb expected = qRgba(c.format.pixel[2], c.format.pixel[1], c.format.pixel[0], alpha);
        EXPECT_EQ(shown.pixel(0, 0), expected);
        // The far corner shows that the copy reached the end of the last row.
        EXPECT_EQ(shown.pixel(shown.width() - 1, shown.height() - 1), expected);
        // The bytes themselves: RGB32 must hold 0xff where BGRX had padding.
        const uchar *last = shown.constScanLine(shown.height() - 1) + (shown.width() - 1) * 4;
        // A 32-bit pixel is stored with blue in byte 0 and alpha in byte 3 on a little-endian
        // machine.
        EXPECT_EQ(last[0], c.format.pixel[0]);
        // pixel() reports full alpha for RGB32 whatever is stored, so only the raw byte can show
        // that it was set.
        EXPECT_EQ(last[3], alpha);
    }
    // Over the whole table, each frame taken from the runtime was returned to it.
    EXPECT_EQ(standin().capturedFrames(), standin().freedFrames());
}

TEST_F(NDIReceiverFrames, ATickShowsTheNewestOfTheWaitingFramesAndGivesAllBack)
{
    QSignalSpy frames(receiver.get(), &NDIReceiver::currentFrameChanged);
    send(bgra(8, 8, {1, 1, 1, 255}));
    send(bgra(8, 8, {2, 2, 2, 255}));
    // Wider than the two before it, so the size alone tells which frame was kept.
    send(bgra(16, 8, {3, 3, 3, 255}));
    receiver->captureReceivedFrame();
    EXPECT_EQ(standin().capturedFrames(), 3);
    EXPECT_EQ(standin().freedFrames(), 3);
    EXPECT_EQ(standin().heldFrames(), 0);
    // Three frames were taken but one was announced: the older ones are returned without being
    // shown.
    EXPECT_EQ(frames.count(), 1);
    EXPECT_EQ(receiver->currentFrame().size(), QSize(16, 8));
    EXPECT_EQ(receiver->currentFrame().pixel(0, 0), qRgb(3, 3, 3));

    // Nothing new: nothing changes. The same picture again still notifies.
    receiver->captureReceivedFrame();
    EXPECT_EQ(frames.count(), 1);
    send(bgra(16, 8, {3, 3, 3, 255}));
    receiver->captureReceivedFrame();
    EXPECT_EQ(frames.count(), 2);

    // More waiting than one tick takes: the rest come at the next.
    for (int i = 0; i < NDIReceiver::kMaxCapturesPerTick + 2; ++i)
        send(bgra(8, 8, {static_cast<std::uint8_t>(10 + i), 0, 0, 255}));
    receiver->captureReceivedFrame();
    EXPECT_EQ(standin().heldFrames(), 0);
    receiver->captureReceivedFrame();
    // The loop ends at i = kMaxCapturesPerTick + 1, which gives the last frame its blue value.
    // That value has to fit in a byte, so a much larger limit would need another way to number the
    // frames.
    EXPECT_EQ(receiver->currentFrame().pixel(0, 0), qRgb(0, 0, 10 + NDIReceiver::kMaxCapturesPerTick + 1));
    EXPECT_EQ(standin().capturedFrames(), standin().freedFrames());
    EXPECT_EQ(standin().mismatchedFrees(), 0);

    receiver->disconnectReceiver(true);
    EXPECT_TRUE(receiver->currentFrame().isNull());
    // Once disconnected, a capture returns before it reaches the runtime, so the call count stands
    // still.
    const int captures = calls(standinRecvCapture);
    receiver->captureReceivedFrame();
    EXPECT_EQ(calls(standinRecvCapture), captures);
}

TEST_F(NDIReceiverFrames, TheTimerPollsWhileConnectedOnly)
{
    const StandinVideoFormat format = bgra(32, 18, {5, 6, 7, 255});
    ASSERT_TRUE(standin().startFrames("CAMÉRA", &format, 60, 1));
    // captureReceivedFrame() is not called in this test, so frames can be taken only by the
    // receiver's own timer, which fires while waitUntil() runs the event loop.
    ASSERT_TRUE(waitUntil([&] { return standin().capturedFrames() >= 6; }));
    // A timeout of 0 makes the capture return at once when nothing is waiting; a longer one would
    // hold up the main thread on each tick.
    EXPECT_EQ(standin().lastCaptureTimeoutMs(), 0u);
    EXPECT_EQ(receiver->currentFrame().size(), QSize(32, 18));
    receiver->disconnectReceiver(true);
    const int captures = calls(standinRecvCapture);
    // The pause gives a timer left running the time to fall due, and processEvents() would then
    // fire it and raise the count.
    QThread::msleep(80);
    QCoreApplication::processEvents();
    EXPECT_EQ(calls(standinRecvCapture), captures);
    EXPECT_EQ(standin().heldFrames(), 0);
}

class NDIReceiverSearch : public NDIReceiverTest
{
protected:
    void SetUp() override
    {
        NDIReceiverTest::SetUp();
        addSources({"RÉGIE A", "RÉGIE B"});
        // The time limits in the tests below are derived from this delay.
        standin().setSearchDelayMs(300);
    }
};

TEST_F(NDIReceiverSearch, TheMainThreadGoesOnWhileASearchWaits)
{
    QElapsedTimer clock;
    qint64 longestGapMs = 0;
    qint64 lastTickMs = 0;
    int ticks = 0;
    QTimer ticker;
    ticker.setInterval(10);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        // Both the clock and lastTickMs start at 0, so the first gap also covers the call that
        // starts the search. A main thread blocked by the search would show one gap of about 300
        // ms.
        longestGapMs = std::max(longestGapMs, clock.elapsed() - lastTickMs);
        lastTickMs = clock.elapsed();
        ++ticks;
    });
    QSignalSpy searching(receiver.get(), &NDIReceiver::isSearchingChanged);
    QSignalSpy sources(receiver.get(), &NDIReceiver::availableSourcesChanged);
    clock.start();
    ticker.start();
    receiver->refreshSources();
    // Half the search delay: the call cannot have waited for the answer.
    EXPECT_LT(clock.elapsed(), 150);
    EXPECT_TRUE(receiver->isSearching());
    // A second search meanwhile is ignored.
    receiver->refreshSources();
    ASSERT_TRUE(waitUntil([&] { return !receiver->isSearching(); }));
    // Slightly under 300 to leave room for clock rounding.
    EXPECT_GE(clock.elapsed(), 290);
    // An undisturbed 10 ms ticker would fire about 30 times in 300 ms; 10 leaves room for a busy
    // machine.
    EXPECT_GE(ticks, 10);
    EXPECT_LT(longestGapMs, 150);
    // One change to searching and one back. The ignored second request adds neither a signal nor
    // another wait in the runtime.
    EXPECT_EQ(searching.count(), 2);
    EXPECT_EQ(sources.count(), 1);
    EXPECT_EQ(receiver->availableSources(), (QStringList {QStringLiteral("RÉGIE A"), QStringLiteral("RÉGIE B")}));
    EXPECT_EQ(calls(standinFindWait), 1);
    EXPECT_EQ(standin().searchOverlaps(), 0);
}

// Connecting during a search blocks until the search has ended, then looks up the chosen source by
// name in the new list.
TEST_F(NDIReceiverSearch, ConnectingMeanwhileWaitsAndKeepsTheChosenSource)
{
    // The first search runs without delay to fill the list with A, B. The delay is then restored
    // so that the next one is still running when the connection is asked for.
    standin().setSearchDelayMs(0);
    search();
    standin().setSearchDelayMs(300);
    ASSERT_TRUE(standin().moveSource("RÉGIE B", 0));
    receiver->refreshSources();
    // Position 1 refers to the list shown at that moment, A, B, and so means RÉGIE B. The search
    // returns B, A, where the same source stands at position 0.
    receiver->connectToSource(1);
    EXPECT_FALSE(receiver->isSearching());
    ASSERT_TRUE(receiver->isConnected());
    EXPECT_EQ(connectedSourceName(), QStringLiteral("RÉGIE B"));
    EXPECT_EQ(receiver->lastConnectedIndex(), 0);
    EXPECT_EQ(standin().searchOverlaps(), 0);

    // The chosen source gone by the time the search answers.
    receiver->refreshSources();
    // The list shown is B, A, so position 1 now means RÉGIE A, which is removed while the search
    // is still waiting.
    ASSERT_TRUE(standin().removeSource("RÉGIE A"));
    const int creations = calls(standinRecvCreate);
    receiver->connectToSource(1);
    EXPECT_FALSE(receiver->isConnected());
    EXPECT_EQ(receiver->lastError(), connectionFailed);
    EXPECT_EQ(calls(standinRecvCreate), creations);
    EXPECT_EQ(receiver->availableSources(), QStringList {QStringLiteral("RÉGIE B")});
    EXPECT_EQ(standin().searchOverlaps(), 0);
}

TEST_F(NDIReceiverSearch, DisconnectingOrQuittingMeanwhileWaitsForTheSearch)
{
    QSignalSpy sources(receiver.get(), &NDIReceiver::availableSourcesChanged);
    receiver->toggleReceiverConnection();
    ASSERT_TRUE(receiver->isSearching());
    QElapsedTimer clock;
    clock.start();
    receiver->disconnectReceiver(false);
    // Less than the full 300 ms is required, since part of the delay had passed before the clock
    // started.
    EXPECT_GE(clock.elapsed(), 200);
    EXPECT_FALSE(receiver->isSearching());
    expectReleased();
    EXPECT_EQ(standin().searchOverlaps(), 0);
    // The search's own answer, still queued, changes nothing now.
    QThread::msleep(20);
    QCoreApplication::processEvents();
    // The list was empty before the search and stays so: a late answer must neither fill it nor
    // open the connection the toggle had asked for.
    EXPECT_EQ(sources.count(), 0);
    EXPECT_FALSE(receiver->isConnected());

    receiver->refreshSources();
    clock.restart();
    // Destroying the receiver has to wait for the search as well, because the search is still
    // using the finder that the destructor releases.
    receiver.reset();
    EXPECT_GE(clock.elapsed(), 200);
    EXPECT_LT(clock.elapsed(), 1500);
    EXPECT_EQ(standin().searchOverlaps(), 0);
    EXPECT_EQ(standin().liveFinders(), 0);
    EXPECT_EQ(standin().initializedDepth(), 0);
    // Delivers whatever is still queued; an answer that reached the destroyed receiver would show
    // up here.
    QCoreApplication::processEvents();
}

} // namespace
} // namespace scenovo
