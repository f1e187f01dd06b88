#include "NDITestSupport.h"

#include "ndi/NDIBridge.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <vector>

namespace scenovo {
namespace {

using NDIBridge = test::StandinRuntimeTest;

// Fills stride × height bytes with a repeatable pattern: 7, 38, 69, 100 and so on, wrapping at 256
// (index 9 gives 286, stored as 30). Neighbouring bytes differ, so swapped channels or a shifted
// copy fail the comparison.
std::vector<std::uint8_t> patternFrame(int height, int stride)
{
    // The cast comes first so that the product is computed in size_t and not in int.
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(stride) * height);
    for (std::size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = static_cast<std::uint8_t>(i * 31 + 7);
    return pixels;
}

// The version is read before initialize, so it must not depend on an initialized library. The
// depth going from 1 to 0 shows that both lifetime calls reach the runtime.
TEST_F(NDIBridge, LibraryLifetimeForwards)
{
    EXPECT_STREQ(ndi_bridge_version(), "Scenovo stand-in runtime 1.0");
    EXPECT_TRUE(ndi_bridge_initialize());
    EXPECT_EQ(standin().initializedDepth(), 1);
    ndi_bridge_destroy();
    EXPECT_EQ(standin().initializedDepth(), 0);

    // Set after the destroy above, so the depth is already 0. Only successful initialisations
    // count towards it, and the refused one needs no matching destroy.
    standin().setFailure(standinFailInitialize, true);
    EXPECT_FALSE(ndi_bridge_initialize());
    standin().setFailure(standinNoVersion, true);
    EXPECT_EQ(ndi_bridge_version(), nullptr);
}

// The caller chooses only the name, the picture and the frame rate; the remaining settings and
// frame fields are fixed by the bridge and checked here one by one.
TEST_F(NDIBridge, SenderGetsFixedSettingsAndFrameDescription)
{
    ASSERT_TRUE(ndi_bridge_initialize());
    void *sender = ndi_bridge_send_create("Régie Scène A");
    ASSERT_NE(sender, nullptr);
    StandinSendSettings settings {};
    ASSERT_TRUE(standin().lastSendSettings(&settings));
    EXPECT_STREQ(settings.name, "Régie Scène A");
    EXPECT_TRUE(settings.groupsNull);
    EXPECT_FALSE(settings.clockVideo);
    EXPECT_FALSE(settings.clockAudio);

    // 7680 is 1920 pixels × 4 bytes, so the rows have no padding and the frame takes 7680 × 1080 =
    // 8,294,400 bytes.
    const std::vector<std::uint8_t> pixels = patternFrame(1080, 7680);
    ndi_bridge_send_video_bgra(sender, pixels.data(), 1920, 1080, 7680, 50, 1);
    ASSERT_EQ(standin().frameCount(), 1);
    StandinFrame frame {};
    ASSERT_TRUE(standin().frame(0, &frame));
    EXPECT_STREQ(frame.senderName, "Régie Scène A");
    EXPECT_EQ(frame.xres, 1920);
    EXPECT_EQ(frame.yres, 1080);
    // Read from the lowest byte up, 42 47 52 41 are the letters B, G, R, A.
    EXPECT_EQ(frame.fourCC, 0x41524742);
    EXPECT_EQ(frame.frameRateN, 50);
    EXPECT_EQ(frame.frameRateD, 1);
    // Compared exactly: both sizes fit a float without rounding. A ratio computed in integers
    // would give 1 here.
    EXPECT_EQ(frame.pictureAspectRatio, 1920.0f / 1080.0f);
    EXPECT_FLOAT_EQ(frame.pictureAspectRatio, 1.7777778f);
    EXPECT_EQ(frame.frameFormat, 1);
    // The largest 64-bit value is how the NDI API is asked to make up the timecode itself.
    EXPECT_EQ(frame.timecode, std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(frame.lineStride, 7680);
    EXPECT_TRUE(frame.metadataNull);
    EXPECT_EQ(frame.timestamp, 0);
    std::vector<std::uint8_t> received(pixels.size());
    EXPECT_EQ(standin().lastFramePixels(received.data(), received.size()), pixels.size());
    EXPECT_EQ(received, pixels);

    ndi_bridge_send_destroy(sender);
    // A null sender is dropped inside the bridge, which is why the count below stays at 1.
    ndi_bridge_send_destroy(nullptr);
    EXPECT_EQ(calls(standinSendDestroy), 1);
    EXPECT_EQ(standin().liveSenders(), 0);
    ndi_bridge_destroy();
}

TEST_F(NDIBridge, UnsendableFramesAreDropped)
{
    ASSERT_TRUE(ndi_bridge_initialize());
    void *sender = ndi_bridge_send_create("Scenovo LIVE");
    ASSERT_NE(sender, nullptr);
    // Exactly one 2 × 2 picture with 8 bytes per row: 8 × 2 = 16 bytes.
    std::uint8_t pixels[16] = {};
    struct Case
    {
        const char *name;
        void *sender;
        const std::uint8_t *data;
        int width;
        int height;
    };
    // Each case spoils one argument of the valid call made after the loop, so a refusal can only
    // come from that argument.
    const Case cases[] = {
        {"null sender", nullptr, pixels, 2, 2},
        {"null data", sender, nullptr, 2, 2},
        {"width 0", sender, pixels, 0, 2},
        {"height 0", sender, pixels, 2, 0},
        {"negative width", sender, pixels, -2, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ndi_bridge_send_video_bgra(c.sender, c.data, c.width, c.height, 8, 25, 1);
        // The count adds up over the loop, so 0 here means that no case so far has reached the
        // runtime.
        EXPECT_EQ(calls(standinSendVideo), 0);
    }
    ndi_bridge_send_video_bgra(sender, pixels, 2, 2, 8, 25, 1);
    EXPECT_EQ(calls(standinSendVideo), 1);
    ndi_bridge_send_destroy(sender);
    ndi_bridge_destroy();
}

TEST_F(NDIBridge, SourceListFollowsTheFinder)
{
    ASSERT_TRUE(ndi_bridge_initialize());
    void *sender = ndi_bridge_send_create("Scenovo LIVE");
    // Added sources are listed after the senders, which puts this one at index 1 and the sender at
    // index 0.
    standin().addSource("RÉGIE (Caméra 2)", "10.0.0.9:5961");
    void *finder = ndi_bridge_find_create();
    ASSERT_NE(finder, nullptr);
    StandinFindSettings findSettings {};
    ASSERT_TRUE(standin().lastFindSettings(&findSettings));
    EXPECT_TRUE(findSettings.showLocalSources);
    EXPECT_TRUE(findSettings.groupsNull);
    EXPECT_TRUE(findSettings.extraIpsNull);

    // Creating a finder does not fill the list; only a search does.
    EXPECT_EQ(ndi_bridge_source_name(0), nullptr);
    ASSERT_EQ(ndi_bridge_find_sources(finder), 2);
    EXPECT_EQ(standin().lastWaitTimeoutMs(), 1000u);
    EXPECT_EQ(ndi_bridge_source_count, 2u);
    EXPECT_STREQ(ndi_bridge_source_name(0), "Scenovo LIVE");
    EXPECT_STREQ(ndi_bridge_source_name(1), "RÉGIE (Caméra 2)");
    EXPECT_EQ(ndi_bridge_source_name(-1), nullptr);
    EXPECT_EQ(ndi_bridge_source_name(2), nullptr);
    // Indexes just outside 0 to 1 are refused by the bridge, as the unchanged count of runtime
    // calls below shows.
    EXPECT_EQ(ndi_bridge_recv_create(-1), nullptr);
    EXPECT_EQ(ndi_bridge_recv_create(2), nullptr);
    EXPECT_EQ(calls(standinRecvCreate), 0);

    // A null finder empties the kept list.
    EXPECT_EQ(ndi_bridge_find_sources(nullptr), 0);
    EXPECT_EQ(ndi_bridge_sources, nullptr);
    EXPECT_EQ(ndi_bridge_source_name(0), nullptr);

    // The list is filled again first, so that the null destroy has something to empty. It clears
    // the names although no finder is destroyed.
    ASSERT_EQ(ndi_bridge_find_sources(finder), 2);
    ndi_bridge_find_destroy(nullptr);
    EXPECT_EQ(ndi_bridge_source_name(0), nullptr);
    EXPECT_EQ(calls(standinFindDestroy), 0);

    // In the NDI API the source list belongs to its finder, so names kept past the destroy would
    // point to freed memory. The bridge has to forget them here.
    ASSERT_EQ(ndi_bridge_find_sources(finder), 2);
    ndi_bridge_find_destroy(finder);
    EXPECT_EQ(ndi_bridge_source_name(0), nullptr);
    EXPECT_EQ(ndi_bridge_source_count, 0u);
    EXPECT_EQ(standin().liveFinders(), 0);

    ndi_bridge_send_destroy(sender);
    ndi_bridge_destroy();
}

TEST_F(NDIBridge, ReceiverGetsTheFramesOfASenderInTheSameProcess)
{
    ASSERT_TRUE(ndi_bridge_initialize());
    void *sender = ndi_bridge_send_create("Scenovo LIVE");
    void *finder = ndi_bridge_find_create();
    ASSERT_EQ(ndi_bridge_find_sources(finder), 1);
    void *receiver = ndi_bridge_recv_create(0);
    ASSERT_NE(receiver, nullptr);
    StandinRecvSettings settings {};
    ASSERT_TRUE(standin().lastRecvSettings(&settings));
    EXPECT_STREQ(settings.sourceName, "Scenovo LIVE");
    EXPECT_STREQ(settings.sourceAddress, "127.0.0.1:5960");
    EXPECT_EQ(settings.colorFormat, 0);
    EXPECT_EQ(settings.bandwidth, 100);
    EXPECT_TRUE(settings.allowVideoFields);
    EXPECT_TRUE(settings.receiverNameNull);

    // The frame is filled with recognisable values so that a capture without a picture can be seen
    // to leave it untouched.
    std::uint8_t sentinel = 0;
    ndi_bridge_video_frame frame {};
    frame.pixels = &sentinel;
    frame.width = -1;
    // Nothing sent yet: the wait passes without a frame.
    EXPECT_EQ(ndi_bridge_recv_capture_video(receiver, &frame, 40), 0);
    EXPECT_EQ(standin().lastCaptureTimeoutMs(), 40u);
    EXPECT_EQ(frame.pixels, &sentinel);
    EXPECT_EQ(frame.width, -1);

    const std::vector<std::uint8_t> pixels = patternFrame(36, 256);
    ndi_bridge_send_video_bgra(sender, pixels.data(), 64, 36, 256, 30, 1);
    ASSERT_EQ(ndi_bridge_recv_capture_video(receiver, &frame, 33), 1);
    EXPECT_EQ(frame.width, 64);
    EXPECT_EQ(frame.height, 36);
    EXPECT_EQ(frame.strideBytes, 256);
    EXPECT_EQ(frame.fourCC, NDIlib_FourCC_video_type_BGRA);
    EXPECT_EQ(frame.frameFormat, NDIlib_frame_format_type_progressive);
    ASSERT_NE(frame.pixels, nullptr);
    // One memcmp covers the picture because the stride equals the row size: 64 × 4 = 256 bytes,
    // times 36 rows. The pixels must be read before the frame is freed.
    EXPECT_EQ(std::memcmp(frame.pixels, pixels.data(), pixels.size()), 0);
    EXPECT_EQ(standin().heldFrames(), 1);
    // Freeing a null frame does nothing, so the captured frame is still held for the real free
    // that follows.
    ndi_bridge_recv_free_video(receiver, nullptr);
    EXPECT_EQ(calls(standinRecvFreeVideo), 0);
    ndi_bridge_recv_free_video(receiver, &frame);
    EXPECT_EQ(standin().heldFrames(), 0);

    // A null frame is refused before the runtime is asked.
    const int captures = calls(standinRecvCapture);
    // A frame is sent first so that the 0 results below cannot be explained by an empty queue.
    ndi_bridge_send_video_bgra(sender, pixels.data(), 64, 36, 256, 30, 1);
    EXPECT_EQ(ndi_bridge_recv_capture_video(receiver, nullptr, 33), 0);
    EXPECT_EQ(ndi_bridge_recv_capture_video(nullptr, &frame, 33), 0);
    EXPECT_EQ(calls(standinRecvCapture), captures);

    ndi_bridge_recv_destroy(receiver);
    ndi_bridge_recv_destroy(nullptr);
    EXPECT_EQ(calls(standinRecvDestroy), 1);
    ndi_bridge_find_destroy(finder);
    ndi_bridge_send_destroy(sender);
    ndi_bridge_destroy();
    EXPECT_EQ(standin().liveReceivers(), 0);
    EXPECT_EQ(standin().initializedDepth(), 0);
}

// Frames of every kind a source may send: the bridge reports what they are
// and gives each back with the description it came with, whatever its fields.
TEST_F(NDIBridge, CapturedFramesReportTheirFormatAndAreGivenBackAsCaptured)
{
    struct Case
    {
        const char *name;
        StandinVideoFormat format;
    };
    const Case cases[] = {
        {"BGRA progressive", {NDIlib_FourCC_video_type_BGRA, 32, 18, 128, 1, {1, 2, 3, 4}, 0}},
        {"BGRX interleaved", {NDIlib_FourCC_video_type_BGRX, 32, 18, 160, 0, {1, 2, 3, 0}, 9}},
        {"UYVY field 0", {NDIlib_FourCC_video_type_UYVY, 32, 9, 64, 2, {1, 2, 3, 4}, 0}},
        {"negative stride", {NDIlib_FourCC_video_type_BGRA, 32, 18, -128, 1, {1, 2, 3, 4}, 0}},
    };
    ASSERT_TRUE(ndi_bridge_initialize());
    standin().addSource("RÉGIE", "10.0.0.9:5961");
    void *finder = ndi_bridge_find_create();
    ASSERT_EQ(ndi_bridge_find_sources(finder), 1);
    void *receiver = ndi_bridge_recv_create(0);
    ASSERT_NE(receiver, nullptr);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(standin().sendFrame("RÉGIE", &c.format));
        ndi_bridge_video_frame frame {};
        // A timeout of 0 is enough because the frame was queued for the connected receiver by the
        // line above.
        ASSERT_EQ(ndi_bridge_recv_capture_video(receiver, &frame, 0), 1);
        EXPECT_EQ(frame.fourCC, c.format.fourCC);
        EXPECT_EQ(frame.frameFormat, c.format.frameFormat);
        EXPECT_EQ(frame.width, c.format.width);
        EXPECT_EQ(frame.height, c.format.height);
        EXPECT_EQ(frame.strideBytes, c.format.stride);
        ndi_bridge_recv_free_video(receiver, &frame);
    }
    // One capture and one free per case. A free whose description had lost a field, such as the
    // sign of the stride, would show up as a mismatch.
    EXPECT_EQ(standin().capturedFrames(), 4);
    EXPECT_EQ(standin().freedFrames(), 4);
    EXPECT_EQ(standin().mismatchedFrees(), 0);
    EXPECT_EQ(standin().heldFrames(), 0);
    ndi_bridge_recv_destroy(receiver);
    ndi_bridge_find_destroy(finder);
    ndi_bridge_destroy();
}

} // namespace
} // namespace scenovo
