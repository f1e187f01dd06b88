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
std::int32_t ndi_bridge_find_sources(void *finder);
const char *ndi_bridge_source_name(std::int32_t index);

void *ndi_bridge_recv_create(std::int32_t index);
void ndi_bridge_recv_destroy(void *receiver);
// 1 when a video frame was captured; it must be given back with
// ndi_bridge_recv_free_video on the same receiver, with the same four values.
std::int32_t ndi_bridge_recv_capture_video(void *receiver, std::uint8_t **pixels, std::int32_t *width,
    std::int32_t *height, std::int32_t *strideBytes, std::uint32_t timeoutMs);
void ndi_bridge_recv_free_video(
    void *receiver, std::uint8_t *pixels, std::int32_t width, std::int32_t height, std::int32_t strideBytes);

} // extern "C"
