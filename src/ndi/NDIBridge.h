#pragma once

// The only code that calls the NDI runtime: small functions with a plain C
// interface over opaque handles. While the runtime is unavailable (not found,
// or an entry point missing) every function answers false, null or 0 and
// calls nothing.

#include "ndi/NDIRuntimeDeclarations.h"

#include <cstdint>

extern "C" {

// The source list of the last search; the array belongs to the finder that
// produced it and stays valid until that finder is asked again or destroyed.
extern const NDIlib_source_t *ndi_bridge_sources;
extern std::uint32_t ndi_bridge_source_count;

bool ndi_bridge_initialize(void);
void ndi_bridge_destroy(void);
const char *ndi_bridge_version(void);

void *ndi_bridge_send_create(const char *sourceName);
void ndi_bridge_send_destroy(void *sender);
void ndi_bridge_send_video_bgra(void *sender, const std::uint8_t *pixels, std::int32_t width, std::int32_t height,
    std::int32_t strideBytes, std::int32_t frameRateNumerator, std::int32_t frameRateDenominator);

void *ndi_bridge_find_create(void);
void ndi_bridge_find_destroy(void *finder);
// Blocks the caller for up to 1000 ms while the runtime looks for sources.
// It may run on a worker thread; until it returns no other thread may use the
// source list (source names, receiver creation, the finder's destruction).
std::int32_t ndi_bridge_find_sources(void *finder);
const char *ndi_bridge_source_name(std::int32_t index);

// One captured video frame: the values the receiver reads, and the runtime's
// own description, which is given back as it came.
struct ndi_bridge_video_frame
{
    std::uint8_t *pixels;
    std::int32_t width;
    std::int32_t height;
    std::int32_t strideBytes;
    std::int32_t fourCC;
    std::int32_t frameFormat;
    NDIlib_video_frame_v2_t captured;
};

void *ndi_bridge_recv_create(std::int32_t index);
void ndi_bridge_recv_destroy(void *receiver);
// 1 when a video frame with pixels was captured into *frame (untouched
// otherwise); it must be given back with ndi_bridge_recv_free_video on the
// same receiver.
std::int32_t ndi_bridge_recv_capture_video(void *receiver, ndi_bridge_video_frame *frame, std::uint32_t timeoutMs);
void ndi_bridge_recv_free_video(void *receiver, const ndi_bridge_video_frame *frame);

} // extern "C"
