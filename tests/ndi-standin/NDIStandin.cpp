// A stand-in for the NDI runtime, exporting the entry points the bridge
// resolves. Senders, finders and receivers live in this process: a receiver
// connected to a source named after a live sender receives its frames.

#include "StandinControl.h"

#include "ndi/NDIRuntimeDeclarations.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#define STANDIN_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

struct Picture
{
    std::vector<std::uint8_t> pixels;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t stride = 0;
};

struct Sender
{
    std::string name;
    // Reused from frame to frame: a receiver gets its own copy at capture.
    std::shared_ptr<Picture> latest;
    std::uint64_t serial = 0;
};

struct Finder
{
    std::vector<std::string> texts;
    std::vector<NDIlib_source_t> sources;
};

struct Receiver
{
    std::string sourceName;
    std::uint64_t seenSerial = 0;
};

struct ExtraSource
{
    std::string name;
    std::string address;
};

struct State
{
    std::array<int, standinCallKinds> calls {};
    std::array<bool, standinFailureKinds> failures {};
    int initializedDepth = 0;
    std::vector<std::unique_ptr<Sender>> senders;
    std::vector<std::unique_ptr<Finder>> finders;
    std::vector<std::unique_ptr<Receiver>> receivers;
    std::vector<std::uint8_t *> heldFrames;
    std::vector<ExtraSource> extraSources;
    std::vector<StandinFrame> frames;
    std::shared_ptr<const Picture> lastPicture;
    bool hasSendSettings = false;
    StandinSendSettings sendSettings {};
    bool hasFindSettings = false;
    StandinFindSettings findSettings {};
    bool hasRecvSettings = false;
    StandinRecvSettings recvSettings {};
    std::uint32_t lastWaitTimeoutMs = 0;
    std::uint32_t lastCaptureTimeoutMs = 0;
};

State &state()
{
    static State s;
    return s;
}

void copyText(char (&out)[standinTextCapacity], const char *text)
{
    std::memset(out, 0, standinTextCapacity);
    if (text)
        std::strncpy(out, text, standinTextCapacity - 1);
}

template<typename T> T *findLive(std::vector<std::unique_ptr<T>> &list, void *handle)
{
    for (const auto &item : list) {
        if (item.get() == handle)
            return item.get();
    }
    return nullptr;
}

template<typename T> void eraseLive(std::vector<std::unique_ptr<T>> &list, void *handle)
{
    list.erase(std::remove_if(list.begin(), list.end(), [handle](const auto &item) { return item.get() == handle; }),
        list.end());
}

std::int64_t nowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

const char standinVersionText[] = "Scenovo stand-in runtime 1.0";

} // namespace

STANDIN_EXPORT bool NDIlib_initialize()
{
    State &s = state();
    ++s.calls[standinInitialize];
    if (s.failures[standinFailInitialize])
        return false;
    ++s.initializedDepth;
    return true;
}

STANDIN_EXPORT void NDIlib_destroy()
{
    State &s = state();
    ++s.calls[standinDestroy];
    --s.initializedDepth;
}

STANDIN_EXPORT const char *NDIlib_version()
{
    State &s = state();
    ++s.calls[standinVersion];
    return s.failures[standinNoVersion] ? nullptr : standinVersionText;
}

STANDIN_EXPORT NDIlib_send_instance_t NDIlib_send_create(const NDIlib_send_create_t *settings)
{
    State &s = state();
    ++s.calls[standinSendCreate];
    s.hasSendSettings = settings != nullptr;
    if (settings) {
        copyText(s.sendSettings.name, settings->p_ndi_name);
        s.sendSettings.nameNull = settings->p_ndi_name == nullptr;
        s.sendSettings.groupsNull = settings->p_groups == nullptr;
        s.sendSettings.clockVideo = settings->clock_video;
        s.sendSettings.clockAudio = settings->clock_audio;
    }
    if (s.failures[standinFailSendCreate] || !settings || !settings->p_ndi_name || s.initializedDepth <= 0)
        return nullptr;
    auto sender = std::make_unique<Sender>();
    sender->name = settings->p_ndi_name;
    s.senders.push_back(std::move(sender));
    return s.senders.back().get();
}

STANDIN_EXPORT void NDIlib_send_destroy(NDIlib_send_instance_t sender)
{
    State &s = state();
    ++s.calls[standinSendDestroy];
    eraseLive(s.senders, sender);
}

STANDIN_EXPORT void NDIlib_send_send_video_v2(NDIlib_send_instance_t instance, const NDIlib_video_frame_v2_t *video)
{
    State &s = state();
    ++s.calls[standinSendVideo];
    Sender *sender = findLive(s.senders, instance);
    if (!sender || !video)
        return;
    StandinFrame record {};
    copyText(record.senderName, sender->name.c_str());
    record.xres = video->xres;
    record.yres = video->yres;
    record.fourCC = video->FourCC;
    record.frameRateN = video->frame_rate_N;
    record.frameRateD = video->frame_rate_D;
    record.pictureAspectRatio = video->picture_aspect_ratio;
    record.frameFormat = video->frame_format_type;
    record.timecode = video->timecode;
    record.lineStride = video->line_stride_in_bytes;
    record.metadataNull = video->p_metadata == nullptr;
    record.timestamp = video->timestamp;
    record.sentAtNs = nowNs();
    s.frames.push_back(record);
    if (video->p_data && video->yres > 0 && video->line_stride_in_bytes > 0) {
        if (!sender->latest)
            sender->latest = std::make_shared<Picture>();
        Picture &picture = *sender->latest;
        const std::size_t bytes = static_cast<std::size_t>(video->line_stride_in_bytes) * video->yres;
        picture.pixels.assign(video->p_data, video->p_data + bytes);
        picture.width = video->xres;
        picture.height = video->yres;
        picture.stride = video->line_stride_in_bytes;
        ++sender->serial;
        s.lastPicture = sender->latest;
    }
}

STANDIN_EXPORT NDIlib_find_instance_t NDIlib_find_create_v2(const NDIlib_find_create_t *settings)
{
    State &s = state();
    ++s.calls[standinFindCreate];
    s.hasFindSettings = settings != nullptr;
    if (settings) {
        s.findSettings.showLocalSources = settings->show_local_sources;
        s.findSettings.groupsNull = settings->p_groups == nullptr;
        s.findSettings.extraIpsNull = settings->p_extra_ips == nullptr;
    }
    if (s.failures[standinFailFindCreate])
        return nullptr;
    s.finders.push_back(std::make_unique<Finder>());
    return s.finders.back().get();
}

STANDIN_EXPORT void NDIlib_find_destroy(NDIlib_find_instance_t finder)
{
    State &s = state();
    ++s.calls[standinFindDestroy];
    eraseLive(s.finders, finder);
}

STANDIN_EXPORT bool NDIlib_find_wait_for_sources(NDIlib_find_instance_t finder, std::uint32_t timeoutMs)
{
    // Answers at once: the sources of this process are known without waiting.
    State &s = state();
    ++s.calls[standinFindWait];
    s.lastWaitTimeoutMs = timeoutMs;
    return findLive(s.finders, finder) != nullptr;
}

STANDIN_EXPORT const NDIlib_source_t *NDIlib_find_get_current_sources(
    NDIlib_find_instance_t instance, std::uint32_t *count)
{
    State &s = state();
    ++s.calls[standinFindGetSources];
    Finder *finder = findLive(s.finders, instance);
    if (!finder) {
        if (count)
            *count = 0;
        return nullptr;
    }
    finder->texts.clear();
    finder->sources.clear();
    for (const auto &sender : s.senders) {
        finder->texts.push_back(sender->name);
        finder->texts.push_back("127.0.0.1:5960");
    }
    for (const ExtraSource &extra : s.extraSources) {
        finder->texts.push_back(extra.name);
        finder->texts.push_back(extra.address);
    }
    for (std::size_t i = 0; i + 1 < finder->texts.size(); i += 2)
        finder->sources.push_back({finder->texts[i].c_str(), finder->texts[i + 1].c_str()});
    if (count)
        *count = static_cast<std::uint32_t>(finder->sources.size());
    return finder->sources.data();
}

STANDIN_EXPORT NDIlib_recv_instance_t NDIlib_recv_create_v3(const NDIlib_recv_create_v3_t *settings)
{
    State &s = state();
    ++s.calls[standinRecvCreate];
    s.hasRecvSettings = settings != nullptr;
    if (settings) {
        copyText(s.recvSettings.sourceName, settings->source_to_connect_to.p_ndi_name);
        copyText(s.recvSettings.sourceAddress, settings->source_to_connect_to.p_url_address);
        s.recvSettings.colorFormat = settings->color_format;
        s.recvSettings.bandwidth = settings->bandwidth;
        s.recvSettings.allowVideoFields = settings->allow_video_fields;
        s.recvSettings.receiverNameNull = settings->p_ndi_recv_name == nullptr;
    }
    if (s.failures[standinFailRecvCreate] || !settings || !settings->source_to_connect_to.p_ndi_name)
        return nullptr;
    auto receiver = std::make_unique<Receiver>();
    receiver->sourceName = settings->source_to_connect_to.p_ndi_name;
    s.receivers.push_back(std::move(receiver));
    return s.receivers.back().get();
}

STANDIN_EXPORT void NDIlib_recv_destroy(NDIlib_recv_instance_t receiver)
{
    State &s = state();
    ++s.calls[standinRecvDestroy];
    eraseLive(s.receivers, receiver);
}

STANDIN_EXPORT NDIlib_frame_type NDIlib_recv_capture_v2(NDIlib_recv_instance_t instance, NDIlib_video_frame_v2_t *video,
    NDIlib_audio_frame_v2_t *, NDIlib_metadata_frame_t *, std::uint32_t timeoutMs)
{
    // Returns at once when nothing new was sent, as a timeout that passed.
    State &s = state();
    ++s.calls[standinRecvCapture];
    s.lastCaptureTimeoutMs = timeoutMs;
    Receiver *receiver = findLive(s.receivers, instance);
    if (!receiver || !video)
        return NDIlib_frame_type_none;
    for (const auto &sender : s.senders) {
        if (sender->name != receiver->sourceName || !sender->latest || sender->serial == receiver->seenSerial)
            continue;
        const Picture &picture = *sender->latest;
        auto *pixels = new std::uint8_t[picture.pixels.size()];
        std::memcpy(pixels, picture.pixels.data(), picture.pixels.size());
        s.heldFrames.push_back(pixels);
        receiver->seenSerial = sender->serial;
        *video = NDIlib_video_frame_v2_t {};
        video->xres = picture.width;
        video->yres = picture.height;
        video->FourCC = NDIlib_FourCC_video_type_BGRA;
        video->frame_rate_N = 0;
        video->frame_rate_D = 1;
        video->p_data = pixels;
        video->line_stride_in_bytes = picture.stride;
        return NDIlib_frame_type_video;
    }
    return NDIlib_frame_type_none;
}

#ifndef SCENOVO_STANDIN_WITHOUT_RECV_FREE
STANDIN_EXPORT void NDIlib_recv_free_video_v2(NDIlib_recv_instance_t instance, const NDIlib_video_frame_v2_t *video)
{
    State &s = state();
    ++s.calls[standinRecvFreeVideo];
    if (!findLive(s.receivers, instance) || !video)
        return;
    const auto held = std::find(s.heldFrames.begin(), s.heldFrames.end(), video->p_data);
    if (held == s.heldFrames.end())
        return;
    delete[] * held;
    s.heldFrames.erase(held);
}

static_assert(std::is_same_v<decltype(&NDIlib_recv_free_video_v2), NDIlib_recv_free_video_v2_fn>);
#endif

static_assert(std::is_same_v<decltype(&NDIlib_initialize), NDIlib_initialize_fn>);
static_assert(std::is_same_v<decltype(&NDIlib_destroy), NDIlib_destroy_fn>);
static_assert(std::is_same_v<decltype(&NDIlib_version), NDIlib_version_fn>);
static_assert(std::is_same_v<decltype(&NDIlib_send_create), NDIlib_send_create_fn>);
static_assert(std::is_same_v<decltype(&NDIlib_send_destroy), NDIlib_send_destroy_fn>);
static_assert(std::is_same_v<decltype(&NDIlib_send_send_video_v2), NDIlib_send_send_video_v2_fn>);
static_assert(std::is_same_v<decltype(&NDIlib_find_create_v2), NDIlib_find_create_v2_fn>);
static_assert(std::is_same_v<decltype(&NDIlib_find_destroy), NDIlib_find_destroy_fn>);
static_assert(std::is_same_v<decltype(&NDIlib_find_wait_for_sources), NDIlib_find_wait_for_sources_fn>);
static_assert(std::is_same_v<decltype(&NDIlib_find_get_current_sources), NDIlib_find_get_current_sources_fn>);
static_assert(std::is_same_v<decltype(&NDIlib_recv_create_v3), NDIlib_recv_create_v3_fn>);
static_assert(std::is_same_v<decltype(&NDIlib_recv_destroy), NDIlib_recv_destroy_fn>);
static_assert(std::is_same_v<decltype(&NDIlib_recv_capture_v2), NDIlib_recv_capture_v2_fn>);

namespace {

void controlReset()
{
    State &s = state();
    for (std::uint8_t *pixels : s.heldFrames)
        delete[] pixels;
    s = State {};
}

void controlSetFailure(StandinFailure failure, bool fails)
{
    if (failure >= 0 && failure < standinFailureKinds)
        state().failures[failure] = fails;
}

int controlCallCount(StandinCall call)
{
    return call >= 0 && call < standinCallKinds ? state().calls[call] : 0;
}

template<typename T> bool copyRecord(bool has, const T &record, T *out)
{
    if (!has || !out)
        return false;
    *out = record;
    return true;
}

const StandinControl control = {
    controlReset,
    controlSetFailure,
    controlCallCount,
    [] { return state().initializedDepth; },
    [] { return static_cast<int>(state().senders.size()); },
    [] { return static_cast<int>(state().finders.size()); },
    [] { return static_cast<int>(state().receivers.size()); },
    [] { return static_cast<int>(state().heldFrames.size()); },
    [](StandinSendSettings *out) { return copyRecord(state().hasSendSettings, state().sendSettings, out); },
    [](StandinFindSettings *out) { return copyRecord(state().hasFindSettings, state().findSettings, out); },
    [](StandinRecvSettings *out) { return copyRecord(state().hasRecvSettings, state().recvSettings, out); },
    [] { return state().lastWaitTimeoutMs; },
    [] { return state().lastCaptureTimeoutMs; },
    [] { return static_cast<int>(state().frames.size()); },
    [](int index, StandinFrame *out) {
        const State &s = state();
        if (!out || index < 0 || static_cast<std::size_t>(index) >= s.frames.size())
            return false;
        *out = s.frames[static_cast<std::size_t>(index)];
        return true;
    },
    [](std::uint8_t *out, std::size_t capacity) -> std::size_t {
        const State &s = state();
        if (!s.lastPicture)
            return 0;
        const std::size_t bytes = std::min(capacity, s.lastPicture->pixels.size());
        if (out)
            std::memcpy(out, s.lastPicture->pixels.data(), bytes);
        return bytes;
    },
    [](const char *name, const char *address) {
        state().extraSources.push_back({name ? name : "", address ? address : ""});
    },
};

} // namespace

STANDIN_EXPORT const StandinControl *scenovo_standin_control(void)
{
    return &control;
}
