#pragma once

// Our own declarations of the few functions and records of the NDI runtime
// that the bridge uses, written from what the bridge needs of them. They are
// not the vendor's headers; nothing here was copied from one. The runtime is
// loaded at run time (NDIRuntime.h), so only the function types are declared,
// never the functions themselves.

#include <cstdint>

extern "C" {

using NDIlib_frame_type = std::int32_t;
inline constexpr NDIlib_frame_type NDIlib_frame_type_none = 0;
inline constexpr NDIlib_frame_type NDIlib_frame_type_video = 1;

// Four characters read as a little-endian 32-bit value: 'B','G','R','A' and so on.
inline constexpr std::int32_t NDIlib_FourCC_video_type_BGRA = 0x41524742;
inline constexpr std::int32_t NDIlib_FourCC_video_type_BGRX = 0x58524742;
inline constexpr std::int32_t NDIlib_FourCC_video_type_UYVY = 0x59565955;
inline constexpr std::int32_t NDIlib_frame_format_type_progressive = 1;
inline constexpr std::int64_t NDIlib_send_timecode_synthesize = INT64_MAX;

inline constexpr std::int32_t NDIlib_recv_color_format_BGRX_BGRA = 0;
inline constexpr std::int32_t NDIlib_recv_bandwidth_highest = 100;

struct NDIlib_source_t
{
    const char *p_ndi_name;
    const char *p_url_address;
};

struct NDIlib_send_create_t
{
    const char *p_ndi_name;
    const char *p_groups;
    bool clock_video;
    bool clock_audio;
};

struct NDIlib_find_create_t
{
    bool show_local_sources;
    const char *p_groups;
    const char *p_extra_ips;
};

struct NDIlib_recv_create_v3_t
{
    NDIlib_source_t source_to_connect_to;
    std::int32_t color_format;
    std::int32_t bandwidth;
    bool allow_video_fields;
    const char *p_ndi_recv_name;
};

struct NDIlib_video_frame_v2_t
{
    std::int32_t xres;
    std::int32_t yres;
    std::int32_t FourCC;
    std::int32_t frame_rate_N;
    std::int32_t frame_rate_D;
    float picture_aspect_ratio;
    std::int32_t frame_format_type;
    std::int64_t timecode;
    std::uint8_t *p_data;
    std::int32_t line_stride_in_bytes;
    const char *p_metadata;
    std::int64_t timestamp;
};

// Never filled by us: the bridge asks for video only and passes null for these.
struct NDIlib_audio_frame_v2_t;
struct NDIlib_metadata_frame_t;

using NDIlib_send_instance_t = void *;
using NDIlib_find_instance_t = void *;
using NDIlib_recv_instance_t = void *;

using NDIlib_initialize_fn = bool (*)();
using NDIlib_destroy_fn = void (*)();
using NDIlib_version_fn = const char *(*)();

using NDIlib_send_create_fn = NDIlib_send_instance_t (*)(const NDIlib_send_create_t *settings);
using NDIlib_send_destroy_fn = void (*)(NDIlib_send_instance_t sender);
using NDIlib_send_send_video_v2_fn = void (*)(NDIlib_send_instance_t sender, const NDIlib_video_frame_v2_t *frame);

using NDIlib_find_create_v2_fn = NDIlib_find_instance_t (*)(const NDIlib_find_create_t *settings);
using NDIlib_find_destroy_fn = void (*)(NDIlib_find_instance_t finder);
using NDIlib_find_wait_for_sources_fn = bool (*)(NDIlib_find_instance_t finder, std::uint32_t timeoutMs);
using NDIlib_find_get_current_sources_fn
    = const NDIlib_source_t *(*)(NDIlib_find_instance_t finder, std::uint32_t *count);

using NDIlib_recv_create_v3_fn = NDIlib_recv_instance_t (*)(const NDIlib_recv_create_v3_t *settings);
using NDIlib_recv_destroy_fn = void (*)(NDIlib_recv_instance_t receiver);
using NDIlib_recv_capture_v2_fn = NDIlib_frame_type (*)(NDIlib_recv_instance_t receiver, NDIlib_video_frame_v2_t *video,
    NDIlib_audio_frame_v2_t *audio, NDIlib_metadata_frame_t *metadata, std::uint32_t timeoutMs);
using NDIlib_recv_free_video_v2_fn = void (*)(NDIlib_recv_instance_t receiver, const NDIlib_video_frame_v2_t *frame);

} // extern "C"
