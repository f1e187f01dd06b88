/*
 * Forwards sending, finding and receiving of NDI video to the function table that ndiRuntime()
 * returns, fetched anew in each call. Handles pass through as opaque pointers, and the caller owns
 * them and gives each back to its matching destroy function. The two source globals are the state
 * the functions here share: a search fills them, keptSource() reads them for names and receiver
 * creation, and destroying a finder clears them. A receiver can therefore be created only after a
 * search, while its finder is still alive.
 */
#include "ndi/NDIBridge.h"

#include "ndi/NDIRuntime.h"

using scenovo::ndiRuntime;
using scenovo::NDIRuntimeFunctions;

const NDIlib_source_t *ndi_bridge_sources = nullptr;
std::uint32_t ndi_bridge_source_count = 0;

namespace {

constexpr std::uint32_t sourceSearchTimeoutMs = 1000;

// The sign is tested before the cast because -1 would become 4294967295 as unsigned. With a count
// of 3, indexes 0 to 2 give an entry and 3 gives null.
const NDIlib_source_t *keptSource(std::int32_t index)
{
    if (index < 0 || !ndi_bridge_sources || static_cast<std::uint32_t>(index) >= ndi_bridge_source_count)
        return nullptr;
    return &ndi_bridge_sources[index];
}

} // namespace

extern "C" {

bool ndi_bridge_initialize(void)
{
    const NDIRuntimeFunctions *ndi = ndiRuntime();
    return ndi && ndi->initialize();
}

void ndi_bridge_destroy(void)
{
    if (const NDIRuntimeFunctions *ndi = ndiRuntime())
        ndi->destroy();
}

const char *ndi_bridge_version(void)
{
    const NDIRuntimeFunctions *ndi = ndiRuntime();
    return ndi ? ndi->version() : nullptr;
}

void *ndi_bridge_send_create(const char *sourceName)
{
    const NDIRuntimeFunctions *ndi = ndiRuntime();
    if (!ndi)
        return nullptr;
    NDIlib_send_create_t settings {};
    settings.p_ndi_name = sourceName;
    settings.p_groups = nullptr;
    // With clocking off the runtime does not hold back sends to match the frame rate, so the
    // caller sets the pace.
    settings.clock_video = false;
    settings.clock_audio = false;
    return ndi->sendCreate(&settings);
}

void ndi_bridge_send_destroy(void *sender)
{
    const NDIRuntimeFunctions *ndi = ndiRuntime();
    if (ndi && sender)
        ndi->sendDestroy(sender);
}

void ndi_bridge_send_video_bgra(void *sender, const std::uint8_t *pixels, std::int32_t width, std::int32_t height,
    std::int32_t strideBytes, std::int32_t frameRateNumerator, std::int32_t frameRateDenominator)
{
    const NDIRuntimeFunctions *ndi = ndiRuntime();
    if (!ndi || !sender || !pixels || width <= 0 || height <= 0)
        return;
    NDIlib_video_frame_v2_t frame {};
    frame.xres = width;
    frame.yres = height;
    frame.FourCC = NDIlib_FourCC_video_type_BGRA;
    frame.frame_rate_N = frameRateNumerator;
    frame.frame_rate_D = frameRateDenominator;
    // Assumes square pixels: 1920 by 1080 gives about 1.78, where integer division would give 1.
    // The height check above rules out division by zero.
    frame.picture_aspect_ratio = static_cast<float>(width) / static_cast<float>(height);
    frame.frame_format_type = NDIlib_frame_format_type_progressive;
    frame.timecode = NDIlib_send_timecode_synthesize;
    // The send is synchronous and only reads the pixels.
    frame.p_data = const_cast<std::uint8_t *>(pixels);
    frame.line_stride_in_bytes = strideBytes;
    frame.p_metadata = nullptr;
    frame.timestamp = 0;
    ndi->sendVideo(sender, &frame);
}

void *ndi_bridge_find_create(void)
{
    const NDIRuntimeFunctions *ndi = ndiRuntime();
    if (!ndi)
        return nullptr;
    NDIlib_find_create_t settings {};
    settings.show_local_sources = true;
    settings.p_groups = nullptr;
    settings.p_extra_ips = nullptr;
    return ndi->findCreate(&settings);
}

void ndi_bridge_find_destroy(void *finder)
{
    const NDIRuntimeFunctions *ndi = ndiRuntime();
    if (ndi && finder)
        ndi->findDestroy(finder);
    // Cleared even when no finder was destroyed, so keptSource() answers null until the next
    // search.
    ndi_bridge_sources = nullptr;
    ndi_bridge_source_count = 0;
}

std::int32_t ndi_bridge_find_sources(void *finder)
{
    const NDIRuntimeFunctions *ndi = ndiRuntime();
    if (!ndi || !finder) {
        ndi_bridge_source_count = 0;
        ndi_bridge_sources = nullptr;
        return 0;
    }
    // The result is not needed: a timeout only means nothing changed, and sources found earlier
    // are still listed below.
    ndi->findWaitForSources(finder, sourceSearchTimeoutMs);
    ndi_bridge_sources = ndi->findGetCurrentSources(finder, &ndi_bridge_source_count);
    return ndi_bridge_sources ? static_cast<std::int32_t>(ndi_bridge_source_count) : 0;
}

// The name is not copied; it lives in the finder's list, so copy it before the next search.
const char *ndi_bridge_source_name(std::int32_t index)
{
    const NDIlib_source_t *source = keptSource(index);
    return source ? source->p_ndi_name : nullptr;
}

void *ndi_bridge_recv_create(std::int32_t index)
{
    const NDIRuntimeFunctions *ndi = ndiRuntime();
    const NDIlib_source_t *source = keptSource(index);
    if (!ndi || !source)
        return nullptr;
    NDIlib_recv_create_v3_t settings {};
    // Copies the struct but not its strings, so the finder's list must stay valid during
    // recvCreate.
    settings.source_to_connect_to = *source;
    settings.color_format = NDIlib_recv_color_format_BGRX_BGRA;
    settings.bandwidth = NDIlib_recv_bandwidth_highest;
    // Interlaced video may arrive as single fields, so callers need to look at frameFormat.
    settings.allow_video_fields = true;
    settings.p_ndi_recv_name = nullptr;
    return ndi->recvCreate(&settings);
}

void ndi_bridge_recv_destroy(void *receiver)
{
    const NDIRuntimeFunctions *ndi = ndiRuntime();
    if (ndi && receiver)
        ndi->recvDestroy(receiver);
}

std::int32_t ndi_bridge_recv_capture_video(void *receiver, ndi_bridge_video_frame *frame, std::uint32_t timeoutMs)
{
    const NDIRuntimeFunctions *ndi = ndiRuntime();
    if (!ndi || !receiver || !frame)
        return 0;
    NDIlib_video_frame_v2_t captured {};
    // Null for audio and metadata asks for video only.
    const NDIlib_frame_type type = ndi->recvCapture(receiver, &captured, nullptr, nullptr, timeoutMs);
    if (type != NDIlib_frame_type_video || !captured.p_data)
        return 0;
    frame->pixels = captured.p_data;
    frame->width = captured.xres;
    frame->height = captured.yres;
    frame->strideBytes = captured.line_stride_in_bytes;
    frame->fourCC = captured.FourCC;
    frame->frameFormat = captured.frame_format_type;
    // pixels points into the runtime's buffer, which recvFreeVideo releases through this copy.
    frame->captured = captured;
    return 1;
}

void ndi_bridge_recv_free_video(void *receiver, const ndi_bridge_video_frame *frame)
{
    const NDIRuntimeFunctions *ndi = ndiRuntime();
    if (!ndi || !receiver || !frame || !frame->captured.p_data)
        return;
    // The runtime may need any field it filled in to release the frame.
    ndi->recvFreeVideo(receiver, &frame->captured);
}

} // extern "C"
