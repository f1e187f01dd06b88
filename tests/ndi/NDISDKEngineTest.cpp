#include "support/NDITestSupport.h"

#include "ndi/NDIManager.h"
#include "ndi/NDISDKEngine.h"
#include "platform/Settings.h"

#include <QPainter>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace scenovo {
namespace {

// The three channels differ within each colour, so swapped bytes cannot pass unseen: the left
// colour must arrive as blue 10, green 30, red 200, alpha 255.
const QColor leftColour(200, 30, 10);
const QColor rightColour(20, 90, 240);

// A window whose left half and right half have two distinct colours, so the
// frame shows where the window landed and in which byte order.
class TwoColourWindow : public QWidget
{
public:
    TwoColourWindow(const QString &title, QSize size)
    {
        setWindowTitle(title);
        resize(size);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(QRect(0, 0, width() / 2, height()), leftColour);
        // The right half takes what the left one leaves, so an odd width has no unpainted column:
        // 641 splits into 320 and 321.
        painter.fillRect(QRect(width() / 2, 0, width() - width() / 2, height()), rightColour);
    }
};

// The default size is 16:9 like the frames, so such a window fills them without bands. The caller
// must keep the returned pointer, since the window goes away with it.
std::unique_ptr<QWidget> openWindow(const QString &title, QSize size = QSize(640, 360))
{
    auto window = std::make_unique<TwoColourWindow>(title, size);
    window->show();
    return window;
}

// The fields stand in the byte order of a sent pixel, which lets at() fill them straight from four
// consecutive bytes.
struct Pixel
{
    int blue, green, red, alpha;
};

class NDISDKEngineTest : public test::StandinRuntimeTest
{
protected:
    // The last frame sent, as the runtime received it.
    std::vector<std::uint8_t> lastPixels() const
    {
        std::vector<std::uint8_t> pixels(3840 * 2160 * 4);
        pixels.resize(standin().lastFramePixels(pixels.data(), pixels.size()));
        return pixels;
    }

    // Finds a pixel by its row start plus four bytes per column: x = 96, y = 540 with a stride of
    // 7680 is byte 4,147,200 + 384 = 4,147,584. There is no bounds check, so the point must lie
    // inside the frame.
    static Pixel at(const std::vector<std::uint8_t> &pixels, int stride, int x, int y)
    {
        const std::size_t i = static_cast<std::size_t>(y) * stride + static_cast<std::size_t>(x) * 4;
        return {pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]};
    }

    // The bands are an opaque, neutral, very dark grey. Levels 7 and 8 both pass, while pure black
    // does not.
    static void expectBackground(const Pixel &p)
    {
        EXPECT_EQ(p.alpha, 255);
        EXPECT_EQ(p.red, p.green);
        EXPECT_EQ(p.green, p.blue);
        EXPECT_GE(p.red, 7);
        EXPECT_LE(p.red, 8);
    }

    // No tolerance here: even the points right beside an edge must hold the pure colour, not a
    // blend with the neighbour.
    static void expectColour(const Pixel &p, const QColor &colour)
    {
        EXPECT_EQ(p.red, colour.red());
        EXPECT_EQ(p.green, colour.green());
        EXPECT_EQ(p.blue, colour.blue());
        EXPECT_EQ(p.alpha, 255);
    }

    // Needs at least one recorded frame, since with none the index would be -1.
    StandinFrame lastFrame() const
    {
        StandinFrame frame {};
        EXPECT_TRUE(standin().frame(standin().frameCount() - 1, &frame));
        return frame;
    }

    // Sets the source alone and keeps the other defaults, which the tests below rely on: 1920 ×
    // 1080, 50 frames per second and the name "Scenovo LIVE".
    NDIConfiguration config(NDISource source = NDISource::live) const
    {
        NDIConfiguration c;
        c.source = source;
        return c;
    }

    void expectIdle(const NDISDKEngine &engine) const
    {
        EXPECT_EQ(engine.sender(), nullptr);
        EXPECT_FALSE(engine.hasTimer());
        EXPECT_FALSE(engine.configuration().has_value());
        EXPECT_FALSE(engine.didInitializeLibrary());
        EXPECT_EQ(standin().liveSenders(), 0);
        EXPECT_EQ(standin().initializedDepth(), 0);
    }
};

TEST_F(NDISDKEngineTest, FindsWindowsByTitle)
{
    EXPECT_EQ(findSourceWindow(NDISource::live), nullptr);
    // This window has the right title but is not shown, and the accented one below is shown but
    // spelt differently. Neither may match, so visibility counts and accents are not ignored.
    auto hiddenLive = std::make_unique<QWidget>();
    hiddenLive->setWindowTitle(QStringLiteral("LIVE — ON AIR"));
    auto untitled = openWindow(QString());
    auto accented = openWindow(QStringLiteral("LÎVE"));
    EXPECT_EQ(findSourceWindow(NDISource::live), nullptr);

    // The word is found in the middle of the title and in lower case. This window was opened
    // before the other LIVE one, and it wins over it.
    auto firstLive = openWindow(QStringLiteral("Retour live régie"));
    auto live = openWindow(QStringLiteral("LIVE — ON AIR"));
    auto planning = openWindow(QStringLiteral("Planning"));
    auto main = openWindow(QStringLiteral("Scenovo"));
    EXPECT_EQ(findSourceWindow(NDISource::live), firstLive.get());
    EXPECT_EQ(findSourceWindow(NDISource::planning), planning.get());
    EXPECT_EQ(findSourceWindow(NDISource::dashboard), main.get());

    // Each lookup reads visibility and titles afresh: hiding the first match gives the second, and
    // renaming that one leaves none, since the hidden window from the start still does not count.
    firstLive->hide();
    EXPECT_EQ(findSourceWindow(NDISource::live), live.get());
    live->setWindowTitle(QStringLiteral("Régie"));
    EXPECT_EQ(findSourceWindow(NDISource::live), nullptr);
    planning->setWindowTitle(QStringLiteral("PLANNING du jour"));
    EXPECT_EQ(findSourceWindow(NDISource::planning), planning.get());
}

TEST_F(NDISDKEngineTest, FirstFrameFitsThePaddedWindowOnGreyBands)
{
    // 1440 × 900 (a ratio of 1.6) at 1920 × 1080 draws 1728 × 1080 at x = 96.
    auto live = openWindow(QStringLiteral("LIVE — ON AIR"), QSize(1440, 900));
    // The expected columns hold for this exact size, so stop here if the desktop gave the window
    // another one.
    ASSERT_EQ(live->size(), QSize(1440, 900));
    NDISDKEngine engine;
    NDIConfiguration configuration = config();
    // The sender's name is trimmed, but the stored configuration must keep the text as it was
    // given.
    configuration.streamName = QStringLiteral("  Scène A \n");
    ASSERT_EQ(engine.startSender(configuration), std::nullopt);

    StandinSendSettings sendSettings {};
    ASSERT_TRUE(standin().lastSendSettings(&sendSettings));
    EXPECT_STREQ(sendSettings.name, "Scène A");
    EXPECT_EQ(engine.configuration()->streamName, configuration.streamName);
    EXPECT_TRUE(engine.hasTimer());
    EXPECT_TRUE(engine.didInitializeLibrary());

    // The start itself sends this frame. No event loop has run since, so the timer cannot have
    // added another.
    ASSERT_EQ(standin().frameCount(), 1);
    const StandinFrame frame = lastFrame();
    EXPECT_EQ(frame.xres, 1920);
    EXPECT_EQ(frame.yres, 1080);
    EXPECT_EQ(frame.lineStride, 7680);
    EXPECT_EQ(frame.frameRateN, 50);
    EXPECT_EQ(frame.frameRateD, 1);
    const std::vector<std::uint8_t> pixels = lastPixels();
    // 7680 bytes per row × 1080 rows.
    ASSERT_EQ(pixels.size(), 8'294'400u);
    // Columns 95 and 96 are the two sides of the left edge. The picture ends at 96 + 1728 - 1 =
    // 1823, and its colours meet at 96 + 864 = 960. The first and last rows show that no band lies
    // above or below.
    for (int y : {0, 540, 1079}) {
        SCOPED_TRACE(y);
        for (int x : {0, 95, 1824, 1919})
            expectBackground(at(pixels, 7680, x, y));
        expectColour(at(pixels, 7680, 96, y), leftColour);
        expectColour(at(pixels, 7680, 959, y), leftColour);
        expectColour(at(pixels, 7680, 960, y), rightColour);
        expectColour(at(pixels, 7680, 1823, y), rightColour);
    }
    engine.stopSender();
    expectIdle(engine);
}

TEST_F(NDISDKEngineTest, WideWindowFillsTheWidthWithBandsAboveAndBelow)
{
    // 2000 × 500 (ratio 4) at 3840 × 2160 draws 3840 × 960 at y = 600.
    auto main = openWindow(QStringLiteral("Scenovo"), QSize(2000, 500));
    ASSERT_EQ(main->size(), QSize(2000, 500));
    NDISDKEngine engine;
    NDIConfiguration configuration = config(NDISource::dashboard);
    configuration.resolution = NDIResolution::uhd;
    configuration.frameRate = NDIFrameRate::fps30;
    ASSERT_EQ(engine.startSender(configuration), std::nullopt);
    const StandinFrame frame = lastFrame();
    EXPECT_EQ(frame.xres, 3840);
    EXPECT_EQ(frame.yres, 2160);
    EXPECT_EQ(frame.lineStride, 15360);
    EXPECT_EQ(frame.frameRateN, 30);
    const std::vector<std::uint8_t> pixels = lastPixels();
    ASSERT_EQ(pixels.size(), 33'177'600u);
    // The scale is 3840 / 2000 = 1.92, so the picture covers rows 600 to 600 + 960 - 1 = 1559. The
    // rows just outside, 599 and 1560, must be band, and the colours meet at column 1920.
    for (int x : {0, 1919, 1920, 3839}) {
        SCOPED_TRACE(x);
        expectBackground(at(pixels, 15360, x, 0));
        expectBackground(at(pixels, 15360, x, 599));
        expectBackground(at(pixels, 15360, x, 1560));
        expectBackground(at(pixels, 15360, x, 2159));
        expectColour(at(pixels, 15360, x, 600), x < 1920 ? leftColour : rightColour);
        expectColour(at(pixels, 15360, x, 1559), x < 1920 ? leftColour : rightColour);
    }
    engine.stopSender();
}

TEST_F(NDISDKEngineTest, ReusedFrameKeepsNothingOfTheLastOne)
{
    // Wide first (bands above and below), then narrow (bands left and right):
    // the new bands must not show the old picture.
    auto live = openWindow(QStringLiteral("LIVE — ON AIR"), QSize(1600, 400));
    NDISDKEngine engine;
    ASSERT_EQ(engine.startSender(config()), std::nullopt);
    // 1600 × 400 is drawn as 1920 × 480 from y = 300, so this point lies inside the first picture.
    // It falls in a band once the window is narrow.
    expectColour(at(lastPixels(), 7680, 10, 540), leftColour);
    live->resize(400, 900);
    // Sent by hand rather than by the timer, so the frame read next is certain to show the new
    // size.
    ASSERT_EQ(engine.sendWindowFrame(), std::nullopt);
    const std::vector<std::uint8_t> pixels = lastPixels();
    expectBackground(at(pixels, 7680, 10, 540));
    expectBackground(at(pixels, 7680, 1900, 540));
    // 400 × 900 is drawn as 480 × 1080 from x = 720 to 1199, so columns 860 and 1060 fall in its
    // left and right halves.
    expectColour(at(pixels, 7680, 960 - 100, 10), leftColour);
    expectColour(at(pixels, 7680, 960 + 100, 1070), rightColour);
    engine.stopSender();
}

// Paints nothing itself, on a see-through window.
class SeeThroughWindow : public QWidget
{
public:
    SeeThroughWindow()
    {
        setWindowTitle(QStringLiteral("LIVE — ON AIR"));
        setAttribute(Qt::WA_TranslucentBackground);
        // This size is 16:9 and fills the frame, so the points checked below lie on the window
        // itself and not on a band.
        resize(800, 450);
    }
};

TEST_F(NDISDKEngineTest, SeeThroughWindowEndsOpaqueOnTheBackground)
{
    SeeThroughWindow live;
    live.show();
    NDISDKEngine engine;
    ASSERT_EQ(engine.startSender(config()), std::nullopt);
    const std::vector<std::uint8_t> pixels = lastPixels();
    for (int y : {0, 300, 540, 1079}) {
        for (int x : {0, 500, 960, 1919})
            expectBackground(at(pixels, 7680, x, y));
    }
    engine.stopSender();
}

// Goes through the start steps in order: name, window, library, sender. Each failure must stop the
// later steps and leave the engine idle, ready for the next attempt on the same object.
TEST_F(NDISDKEngineTest, StartFailuresReleaseWhatTheyTook)
{
    NDISDKEngine engine;
    NDIConfiguration blank = config();
    // A name of nothing but white space counts as empty. It is refused before the library is
    // touched, even with the window open.
    blank.streamName = QStringLiteral(" \t\n ");
    auto live = openWindow(QStringLiteral("LIVE — ON AIR"));
    EXPECT_EQ(engine.startSender(blank)->message(), QStringLiteral("Le nom du flux NDI ne peut pas être vide."));
    EXPECT_EQ(calls(standinInitialize), 0);
    expectIdle(engine);

    const struct
    {
        NDISource source;
        const char *message;
    } closed[] = {
        {NDISource::planning, "Ouvre d\u2019abord la source \u00AB Planning \u00BB avant de d\u00E9marrer NDI."},
        {NDISource::dashboard,
            "Ouvre d\u2019abord la source \u00AB Mission Control \u00BB avant de d\u00E9marrer NDI."},
    };
    for (const auto &c : closed) {
        const std::optional<NDISDKError> error = engine.startSender(config(c.source));
        ASSERT_TRUE(error.has_value());
        EXPECT_EQ(error->kind, NDISDKError::Kind::sourceWindowNotOpen);
        EXPECT_EQ(error->message(), QString::fromUtf8(c.message));
    }
    // A window that exists but is hidden is reported just like one that was not opened.
    live->hide();
    EXPECT_EQ(engine.startSender(config())->message(),
        QStringLiteral("Ouvre d’abord la source « Fenêtre LIVE » avant de démarrer NDI."));
    EXPECT_EQ(calls(standinInitialize), 0);
    expectIdle(engine);
    live->show();

    standin().setFailure(standinFailInitialize, true);
    EXPECT_EQ(engine.startSender(config())->message(), QStringLiteral("Le SDK NDI n’a pas pu être initialisé."));
    EXPECT_EQ(calls(standinSendCreate), 0);
    expectIdle(engine);

    standin().setFailure(standinFailInitialize, false);
    standin().setFailure(standinFailSendCreate, true);
    EXPECT_EQ(engine.startSender(config())->message(), QStringLiteral("La source NDI n’a pas pu être créée."));
    // Counts add up over the whole test: one initialisation failed and one succeeded, and the
    // single destroy belongs to the one that succeeded.
    EXPECT_EQ(calls(standinInitialize), 2);
    EXPECT_EQ(calls(standinDestroy), 1);
    EXPECT_EQ(calls(standinSendVideo), 0);
    expectIdle(engine);
}

TEST_F(NDISDKEngineTest, FrameBeforeStartIsRefused)
{
    // With the window open, the refusal can only come from the engine not being started.
    auto live = openWindow(QStringLiteral("LIVE — ON AIR"));
    NDISDKEngine engine;
    const std::optional<NDISDKError> error = engine.sendWindowFrame();
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->message(), QStringLiteral("Le moteur NDI n’est pas démarré."));
    EXPECT_EQ(standin().frameCount(), 0);
}

TEST_F(NDISDKEngineTest, TimedFramesFollowTheWindowAndStopWithTheSender)
{
    auto live = openWindow(QStringLiteral("LIVE — ON AIR"));
    NDISDKEngine engine;
    NDIConfiguration configuration = config();
    configuration.frameRate = NDIFrameRate::fps60;
    ASSERT_EQ(engine.startSender(configuration), std::nullopt);
    // One frame comes from the start, so at least three of these four come from the timer.
    QTRY_VERIFY_WITH_TIMEOUT(standin().frameCount() >= 4, 5000);
    for (int i = 0; i < standin().frameCount(); ++i) {
        StandinFrame frame {};
        ASSERT_TRUE(standin().frame(i, &frame));
        EXPECT_EQ(frame.frameRateN, 60);
        EXPECT_STREQ(frame.senderName, "Scenovo LIVE");
    }

    // A hidden window sends nothing and reports nothing; shown again, it resumes.
    live->hide();
    const int whileHidden = standin().frameCount();
    // At 60 frames per second this wait spans about seven ticks. The timer keeps running through
    // them, which is how sending resumes without a new start.
    QTest::qWait(120);
    EXPECT_EQ(standin().frameCount(), whileHidden);
    EXPECT_TRUE(engine.hasTimer());
    live->show();
    QTRY_VERIFY_WITH_TIMEOUT(standin().frameCount() >= whileHidden + 2, 5000);

    engine.stopSender();
    const int afterStop = standin().frameCount();
    QTest::qWait(120);
    EXPECT_EQ(standin().frameCount(), afterStop);
    EXPECT_EQ(calls(standinSendDestroy), 1);
    expectIdle(engine);
}

TEST_F(NDISDKEngineTest, RestartWhileSendingBeginsFromNothing)
{
    auto live = openWindow(QStringLiteral("LIVE — ON AIR"));
    auto planning = openWindow(QStringLiteral("Planning"));
    NDISDKEngine engine;
    ASSERT_EQ(engine.startSender(config()), std::nullopt);
    NDIConfiguration second = config(NDISource::planning);
    second.streamName = QStringLiteral("Planning régie");
    // A second start first closes the running sender and its library session. Hence one destroy of
    // each kind, two initialisations, and a depth of 1 rather than 2.
    ASSERT_EQ(engine.startSender(second), std::nullopt);
    EXPECT_EQ(calls(standinSendDestroy), 1);
    EXPECT_EQ(calls(standinDestroy), 1);
    EXPECT_EQ(calls(standinInitialize), 2);
    EXPECT_EQ(standin().liveSenders(), 1);
    EXPECT_EQ(standin().initializedDepth(), 1);
    EXPECT_STREQ(lastFrame().senderName, "Planning régie");
    engine.stop();
    expectIdle(engine);
}

TEST_F(NDISDKEngineTest, FailedFirstFrameKeepsTheSenderWithoutTimer)
{
    auto empty = std::make_unique<QWidget>();
    empty->setWindowTitle(QStringLiteral("LIVE — ON AIR"));
    // A window of zero size is visible and is found by its title, but has nothing to capture. The
    // two asserts below make sure the failure comes from the capture and not from the lookup.
    empty->setFixedSize(0, 0);
    empty->show();
    ASSERT_TRUE(empty->isVisible());
    ASSERT_EQ(empty->size(), QSize(0, 0));
    NDISDKEngine engine;
    const std::optional<NDISDKError> error = engine.startSender(config());
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->message(), QStringLiteral("Impossible de capturer la fenêtre sélectionnée."));
    // Unlike the earlier start failures, this one comes after the sender exists and does not undo
    // it. Sender, configuration and library stay held until stopSender(), with no timer running.
    EXPECT_NE(engine.sender(), nullptr);
    EXPECT_TRUE(engine.configuration().has_value());
    EXPECT_TRUE(engine.didInitializeLibrary());
    EXPECT_FALSE(engine.hasTimer());
    EXPECT_EQ(standin().frameCount(), 0);
    engine.stopSender();
    expectIdle(engine);
}

TEST_F(NDISDKEngineTest, ReleasingTheEngineClosesWhatItHolds)
{
    auto live = openWindow(QStringLiteral("LIVE — ON AIR"));
    {
        NDISDKEngine engine;
        ASSERT_EQ(engine.startSender(config()), std::nullopt);
        EXPECT_EQ(standin().liveSenders(), 1);
    }
    // Destroying the engine without stopSender() must close the sender and the library session.
    // The wait below covers about three periods at 50 frames per second, enough for a leftover
    // timer to show.
    EXPECT_EQ(standin().liveSenders(), 0);
    EXPECT_EQ(standin().initializedDepth(), 0);
    const int frames = standin().frameCount();
    QTest::qWait(60);
    EXPECT_EQ(standin().frameCount(), frames);
}

TEST_F(NDISDKEngineTest, ManagerRunsTheEngine)
{
    auto live = openWindow(QStringLiteral("LIVE — ON AIR"));
    Settings settings;
    auto engine = std::make_unique<NDISDKEngine>();
    NDISDKEngine *sdk = engine.get();
    NDIManager manager(std::move(engine), settings);
    EXPECT_EQ(manager.status(), NDIManager::Status::stopped());
    manager.startNDI();
    EXPECT_EQ(manager.status(), NDIManager::Status::running());
    EXPECT_EQ(manager.statusText(), QStringLiteral("NDI actif"));
    EXPECT_NE(sdk->sender(), nullptr);
    EXPECT_EQ(standin().frameCount(), 1);

    // Starting again with a blank name while running ends in an error and also leaves no live
    // sender behind. A stop then clears the error back to stopped.
    manager.setStreamName(QStringLiteral("   "));
    manager.startNDI();
    EXPECT_EQ(manager.statusText(), QStringLiteral("Erreur : Le nom du flux NDI ne peut pas être vide."));
    EXPECT_EQ(standin().liveSenders(), 0);
    manager.stopNDI();
    EXPECT_EQ(manager.status(), NDIManager::Status::stopped());

    // A library that loads but reports no version makes a new manager unavailable from the start.
    standin().setFailure(standinNoVersion, true);
    NDIManager withoutVersion(std::make_unique<NDISDKEngine>(), settings);
    EXPECT_EQ(withoutVersion.status(), NDIManager::Status::unavailable());
}

} // namespace
} // namespace scenovo
