// A stand-in for the NDI runtime, exporting the entry points the bridge
// resolves. Senders, finders and receivers live in this process: a receiver
// connected to a source named after a live sender receives its frames.

#include "StandinControl.h"

#include "ndi/NDIRuntimeDeclarations.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <type_traits>
#include <vector>

// C linkage keeps the plain names, by which the entry points are looked up at run time, and
// default visibility exports them even when the library is built with hidden symbols.
#define STANDIN_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// Rows lie one after another, each stride bytes long, so pixels holds stride times height bytes.
struct Picture
{
    std::vector<std::uint8_t> pixels;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t stride = 0;
};

// The handle given to callers is the address of this object, so it must stay at one place while it
// lives.
struct Sender
{
    std::string name;
    // Reused from frame to frame: a receiver gets its own copy at capture.
    std::shared_ptr<Picture> latest;
    // Goes up by one with each stored picture. Receivers compare it with the serial they saw last;
    // 0 means nothing was stored yet.
    std::uint64_t serial = 0;
};

// The entries of sources point into the strings of texts, so texts must not change while sources
// is in use.
struct Finder
{
    // Name and address alternate: entries 0 and 1 belong to the first source, 2 and 3 to the
    // second.
    std::vector<std::string> texts;
    std::vector<NDIlib_source_t> sources;
};

// Pixel buffers of one format, filled once and handed out again once given
// back, so a source at a rate costs no copy per frame.
struct BufferPool
{
    StandinVideoFormat format {};
    // Size of each buffer, which is smaller than stride times height when the small buffer is
    // used.
    std::size_t bytes = 0;
    std::vector<std::uint8_t *> spare;

    // Frees only the buffers that were given back. Each frame on its way holds a shared pointer to
    // the pool, and its buffer must be returned before that pointer is dropped.
    ~BufferPool()
    {
        for (std::uint8_t *buffer : spare)
            delete[] buffer;
    }
};

// Larger pictures are not allocated: a small buffer stands in for them.
constexpr std::size_t largestBufferBytes = std::size_t(512) << 20;
constexpr std::size_t standInBufferBytes = 64;

// A stride of 7680 and a height of 1080 give 8294400 bytes. A stride of 65536 and a height of
// 16384 would need 1 GiB, above the limit of 512 MiB, and give 64 bytes, as a stride or height of
// zero or less does.
std::size_t bufferBytes(const StandinVideoFormat &format)
{
    if (format.stride <= 0 || format.height <= 0)
        return standInBufferBytes;
    // Both factors are widened first, since their product can exceed 32 bits.
    const std::size_t bytes = static_cast<std::size_t>(format.stride) * static_cast<std::size_t>(format.height);
    return bytes <= largestBufferBytes ? bytes : standInBufferBytes;
}

// The caller owns the result, an array to be freed with delete[] or put into a pool's spare list.
std::uint8_t *filledBuffer(const StandinVideoFormat &format, std::size_t bytes)
{
    auto *buffer = new std::uint8_t[bytes];
    // Only a buffer that has room for the whole picture gets the pattern. The small one is zeroed,
    // since writing rows by stride and height would run past its end.
    const bool exact = format.stride > 0 && format.height > 0
        && static_cast<std::size_t>(format.stride) * static_cast<std::size_t>(format.height) == bytes;
    if (!exact) {
        std::memset(buffer, 0, bytes);
        return buffer;
    }
    const std::size_t stride = static_cast<std::size_t>(format.stride);
    // Four bytes per pixel. With a width of 3 and a stride of 16, bytes 0 to 11 repeat the pixel
    // and bytes 12 to 15 get the padding value.
    const std::size_t rowBytes = format.width > 0 ? static_cast<std::size_t>(format.width) * 4 : 0;
    // One row by hand, the others copied from it: a 4K picture fills in a few
    // milliseconds, not the tenths of a second a byte loop takes.
    for (std::size_t i = 0; i < stride; ++i)
        buffer[i] = i < rowBytes ? format.pixel[i % 4] : format.padding;
    for (std::size_t row = 1; row < static_cast<std::size_t>(format.height); ++row)
        std::memcpy(buffer + row * stride, buffer, stride);
    return buffer;
}

// A frame queued for one receiver. The buffer is out of its pool meanwhile and nothing here
// returns it by itself: whoever drops a waiting frame must push data back to spare.
struct PendingFrame
{
    std::shared_ptr<BufferPool> pool;
    std::uint8_t *data = nullptr;
    // Frames sent singly keep this rate of 0 over 1; those of a stream take the stream's rate.
    std::int32_t rateN = 0;
    std::int32_t rateD = 1;
    std::int64_t sentAtNs = 0;
};

// No thread produces the frames. Frame k falls due at startNs plus k times periodNs, and a capture
// works out from the clock which ones those are.
struct FrameStream
{
    std::shared_ptr<BufferPool> pool;
    std::int32_t rateN = 0;
    std::int32_t rateD = 1;
    std::int64_t startNs = 0;
    std::int64_t periodNs = 0;
    // True only with a period above zero, so checking it first also guards the divisions by
    // periodNs.
    bool running = false;
};

// A source added through the control table, listed by finders next to the live senders.
struct ExtraSource
{
    std::string name;
    std::string address;
    FrameStream stream;
};

// Tied to its source by name alone and looked up at each capture, so the source may appear, vanish
// or come back during the receiver's life.
struct Receiver
{
    std::string sourceName;
    // Serial of the last sender picture received. It starts at 0, so a new receiver gets a picture
    // that was stored before it was created.
    std::uint64_t seenSerial = 0;
    // Frames sent singly, oldest first.
    std::deque<PendingFrame> waiting;
    // How many frames of the source's stream this receiver has been offered.
    std::int64_t streamCursor = 0;
};

// A frame the caller has captured and not yet given back.
struct HeldFrame
{
    std::uint8_t *data = nullptr;
    // Kept as handed out, to compare with what the caller passes when freeing.
    NDIlib_video_frame_v2_t description {};
    // Null for a copy of a sender's picture, deleted when given back.
    std::shared_ptr<BufferPool> pool;
};

// Everything the entry points and the control table share. It is read and written only under
// stateMutex.
struct State
{
    std::array<int, standinCallKinds> calls {};
    std::array<bool, standinFailureKinds> failures {};
    // Successful initializations less the destroy calls; a sender can only be created while it is
    // above zero.
    int initializedDepth = 0;
    // Held through pointers so that a growing list does not move the objects whose addresses serve
    // as handles.
    std::vector<std::unique_ptr<Sender>> senders;
    std::vector<std::unique_ptr<Finder>> finders;
    std::vector<std::unique_ptr<Receiver>> receivers;
    std::vector<HeldFrame> heldFrames;
    std::vector<ExtraSource> extraSources;
    // One record for each frame sent through a live sender, kept until a reset.
    std::vector<StandinFrame> frames;
    // Shares the sender's picture instead of copying it: it outlives the sender, and it changes
    // when the same sender sends its next picture.
    std::shared_ptr<const Picture> lastPicture;
    // Tells whether the last create call passed settings. After a null pointer it is false and the
    // older values below are not reported.
    bool hasSendSettings = false;
    StandinSendSettings sendSettings {};
    bool hasFindSettings = false;
    StandinFindSettings findSettings {};
    bool hasRecvSettings = false;
    StandinRecvSettings recvSettings {};
    std::uint32_t lastWaitTimeoutMs = 0;
    std::uint32_t lastCaptureTimeoutMs = 0;
    std::uint32_t searchDelayMs = 0;
    // Searches now sleeping without the lock, on any thread.
    int searchesRunning = 0;
    int searchOverlaps = 0;
    int capturedFrames = 0;
    int freedFrames = 0;
    int mismatchedFrees = 0;
    std::int64_t lastCapturedSentAtNs = 0;
};

// The mutex is not recursive, so a function that holds it must not call another entry point or
// control function that takes it.
std::mutex &stateMutex()
{
    static std::mutex mutex;
    return mutex;
}

// Created at first use. The caller must hold the lock for as long as it uses the reference.
State &state()
{
    static State s;
    return s;
}

using Lock = std::lock_guard<std::mutex>;

// The text is cut to one character less than the capacity, and the zeroing keeps it terminated. A
// null text gives an empty one.
void copyText(char (&out)[standinTextCapacity], const char *text)
{
    std::memset(out, 0, standinTextCapacity);
    if (text)
        std::strncpy(out, text, standinTextCapacity - 1);
}

// The handle is compared and never followed, so a null handle, or one whose object is gone from
// the list, gives null.
template<typename T> T *findLive(std::vector<std::unique_ptr<T>> &list, void *handle)
{
    for (const auto &item : list) {
        if (item.get() == handle)
            return item.get();
    }
    return nullptr;
}

// An unknown handle leaves the list as it is.
template<typename T> void eraseLive(std::vector<std::unique_ptr<T>> &list, void *handle)
{
    list.erase(std::remove_if(list.begin(), list.end(), [handle](const auto &item) { return item.get() == handle; }),
        list.end());
}

// The first source of that name wins when several share it. The pointer holds only until
// extraSources changes.
ExtraSource *findSource(State &s, const char *name)
{
    if (!name)
        return nullptr;
    for (ExtraSource &source : s.extraSources) {
        if (source.name == name)
            return &source;
    }
    return nullptr;
}

// A steady clock does not jump when the system time is set, but its values only make sense against
// each other.
std::int64_t nowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Called where the list a search fills is read or replaced.
void noteListUse(State &s)
{
    // Adds one for each use of the list, however many searches are running.
    if (s.searchesRunning > 0)
        ++s.searchOverlaps;
}

// The buffer returned last goes out first, with its contents as they are. An empty pool fills a
// new buffer, so the pool grows to the number of buffers in use at once.
std::uint8_t *takeBuffer(BufferPool &pool)
{
    if (!pool.spare.empty()) {
        std::uint8_t *buffer = pool.spare.back();
        pool.spare.pop_back();
        return buffer;
    }
    return filledBuffer(pool.format, pool.bytes);
}

std::shared_ptr<BufferPool> makePool(const StandinVideoFormat &format)
{
    auto pool = std::make_shared<BufferPool>();
    pool->format = format;
    pool->bytes = bufferBytes(format);
    return pool;
}

// The most stream frames that one call queues. It does not limit the length of the waiting queue,
// from which a capture takes one frame.
constexpr std::int64_t streamBacklog = 8;

// Queues the frames of the source's stream that fell due since the receiver
// last looked.
void offerStreamFrames(State &s, Receiver &receiver)
{
    ExtraSource *source = findSource(s, receiver.sourceName.c_str());
    if (!source || !source->stream.running)
        return;
    const FrameStream &stream = source->stream;
    // Number of frames due so far; the 1 counts frame 0, due at the start. With a period of 20 ms,
    // 50 ms after the start gives 2 + 1 = 3: frames 0, 1 and 2, due at 0, 20 and 40 ms.
    const std::int64_t due = (nowNs() - stream.startNs) / stream.periodNs + 1;
    // A receiver that looks too rarely loses the oldest frames. With a cursor of 0 and 20 frames
    // due, it starts at 12 and queues frames 12 to 19.
    const std::int64_t first = std::max(receiver.streamCursor, due - streamBacklog);
    for (std::int64_t k = first; k < due; ++k) {
        PendingFrame frame;
        frame.pool = stream.pool;
        frame.data = takeBuffer(*stream.pool);
        frame.rateN = stream.rateN;
        frame.rateD = stream.rateD;
        // The moment the frame fell due, not the moment of this call, so a delay measured from it
        // includes the time the receiver was late.
        frame.sentAtNs = stream.startNs + k * stream.periodNs;
        receiver.waiting.push_back(std::move(frame));
    }
    // Moves past the skipped frames too, so they are not offered later.
    receiver.streamCursor = std::max(receiver.streamCursor, due);
}

// Exact comparison is right even for the float, since an unchanged description is a plain copy.
// The only caller is left out when SCENOVO_STANDIN_WITHOUT_RECV_FREE is defined, hence the
// attribute.
[[maybe_unused]] bool sameDescription(const NDIlib_video_frame_v2_t &a, const NDIlib_video_frame_v2_t &b)
{
    return a.xres == b.xres && a.yres == b.yres && a.FourCC == b.FourCC && a.frame_rate_N == b.frame_rate_N
        && a.frame_rate_D == b.frame_rate_D && a.picture_aspect_ratio == b.picture_aspect_ratio
        && a.frame_format_type == b.frame_format_type && a.timecode == b.timecode && a.p_data == b.p_data
        && a.line_stride_in_bytes == b.line_stride_in_bytes && a.p_metadata == b.p_metadata
        && a.timestamp == b.timestamp;
}

// Settles the buffer but leaves the entry in heldFrames; the caller removes it, or the buffer
// would be released twice.
void releaseHeld(HeldFrame &held)
{
    if (held.pool)
        held.pool->spare.push_back(held.data);
    else
        delete[] held.data;
    held.data = nullptr;
}

const char standinVersionText[] = "Scenovo stand-in runtime 1.0";

} // namespace

STANDIN_EXPORT bool NDIlib_initialize()
{
    const Lock lock(stateMutex());
    State &s = state();
    // Counted before the outcome is decided, so refused calls count as well.
    ++s.calls[standinInitialize];
    if (s.failures[standinFailInitialize])
        return false;
    ++s.initializedDepth;
    return true;
}

STANDIN_EXPORT void NDIlib_destroy()
{
    const Lock lock(stateMutex());
    State &s = state();
    ++s.calls[standinDestroy];
    --s.initializedDepth;
}

STANDIN_EXPORT const char *NDIlib_version()
{
    const Lock lock(stateMutex());
    State &s = state();
    ++s.calls[standinVersion];
    // The text is static, so the pointer stays good after the lock is released.
    return s.failures[standinNoVersion] ? nullptr : standinVersionText;
}

STANDIN_EXPORT NDIlib_send_instance_t NDIlib_send_create(const NDIlib_send_create_t *settings)
{
    const Lock lock(stateMutex());
    State &s = state();
    ++s.calls[standinSendCreate];
    // Settings are recorded before the call can be refused, so a test can read them after a
    // failure too.
    s.hasSendSettings = settings != nullptr;
    if (settings) {
        copyText(s.sendSettings.name, settings->p_ndi_name);
        s.sendSettings.nameNull = settings->p_ndi_name == nullptr;
        s.sendSettings.groupsNull = settings->p_groups == nullptr;
        s.sendSettings.clockVideo = settings->clock_video;
        s.sendSettings.clockAudio = settings->clock_audio;
    }
    // A sender needs a name and a successful initialization that was not undone.
    if (s.failures[standinFailSendCreate] || !settings || !settings->p_ndi_name || s.initializedDepth <= 0)
        return nullptr;
    auto sender = std::make_unique<Sender>();
    sender->name = settings->p_ndi_name;
    s.senders.push_back(std::move(sender));
    return s.senders.back().get();
}

STANDIN_EXPORT void NDIlib_send_destroy(NDIlib_send_instance_t sender)
{
    const Lock lock(stateMutex());
    State &s = state();
    ++s.calls[standinSendDestroy];
    // Receivers of this name are not told; their next capture just finds no such sender.
    eraseLive(s.senders, sender);
}

STANDIN_EXPORT void NDIlib_send_send_video_v2(NDIlib_send_instance_t instance, const NDIlib_video_frame_v2_t *video)
{
    const Lock lock(stateMutex());
    State &s = state();
    ++s.calls[standinSendVideo];
    Sender *sender = findLive(s.senders, instance);
    if (!sender || !video)
        return;
    // Recorded before the pixels are looked at, so a frame without usable pixels appears in the
    // records though no receiver gets it.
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
        // The picture is copied, so the caller may reuse its memory on return. Assigning into the
        // same vector avoids a new allocation while the size does not grow.
        picture.pixels.assign(video->p_data, video->p_data + bytes);
        picture.width = video->xres;
        picture.height = video->yres;
        picture.stride = video->line_stride_in_bytes;
        // This is what makes the picture new to receivers. Leaving it out would make them see
        // nothing after the first one.
        ++sender->serial;
        s.lastPicture = sender->latest;
    }
}

STANDIN_EXPORT NDIlib_find_instance_t NDIlib_find_create_v2(const NDIlib_find_create_t *settings)
{
    const Lock lock(stateMutex());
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
    const Lock lock(stateMutex());
    State &s = state();
    ++s.calls[standinFindDestroy];
    // Destroying any finder while a search is running counts as an overlap.
    noteListUse(s);
    eraseLive(s.finders, finder);
}

STANDIN_EXPORT bool NDIlib_find_wait_for_sources(NDIlib_find_instance_t finder, std::uint32_t timeoutMs)
{
    // Carried out of the locked block, as the state must not be read while sleeping.
    std::uint32_t delayMs = 0;
    {
        const Lock lock(stateMutex());
        State &s = state();
        ++s.calls[standinFindWait];
        s.lastWaitTimeoutMs = timeoutMs;
        // Before the count goes up, so a search does not count itself but does count one running
        // on another thread.
        noteListUse(s);
        ++s.searchesRunning;
        // A search does not outlast the caller's timeout: a delay of 500 with a timeout of 200
        // sleeps 200 ms.
        delayMs = std::min(s.searchDelayMs, timeoutMs);
    }
    // The lock is not held while waiting: the other threads go on meanwhile.
    std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
    const Lock lock(stateMutex());
    State &s = state();
    --s.searchesRunning;
    // Looked up only now, because the finder may have been destroyed during the sleep. True means
    // that it is still there, not that its list changed.
    return findLive(s.finders, finder) != nullptr;
}

STANDIN_EXPORT const NDIlib_source_t *NDIlib_find_get_current_sources(
    NDIlib_find_instance_t instance, std::uint32_t *count)
{
    const Lock lock(stateMutex());
    State &s = state();
    ++s.calls[standinFindGetSources];
    noteListUse(s);
    Finder *finder = findLive(s.finders, instance);
    if (!finder) {
        if (count)
            *count = 0;
        return nullptr;
    }
    // Ends the life of the array and texts this finder returned before. Callers must copy what
    // they want to keep past the next call.
    finder->texts.clear();
    finder->sources.clear();
    // Senders come first, in order of creation, then the added sources in their own order.
    for (const auto &sender : s.senders) {
        finder->texts.push_back(sender->name);
        finder->texts.push_back("127.0.0.1:5960");
    }
    for (const ExtraSource &extra : s.extraSources) {
        finder->texts.push_back(extra.name);
        finder->texts.push_back(extra.address);
    }
    // A second pass, once all texts are in place: a growing vector moves its strings, and pointers
    // taken in the first pass could be left dangling.
    for (std::size_t i = 0; i + 1 < finder->texts.size(); i += 2)
        finder->sources.push_back({finder->texts[i].c_str(), finder->texts[i + 1].c_str()});
    if (count)
        *count = static_cast<std::uint32_t>(finder->sources.size());
    return finder->sources.data();
}

STANDIN_EXPORT NDIlib_recv_instance_t NDIlib_recv_create_v3(const NDIlib_recv_create_v3_t *settings)
{
    const Lock lock(stateMutex());
    State &s = state();
    ++s.calls[standinRecvCreate];
    // The settings may carry texts that belong to a finder's list, so creating a receiver counts
    // as using that list.
    noteListUse(s);
    s.hasRecvSettings = settings != nullptr;
    if (settings) {
        copyText(s.recvSettings.sourceName, settings->source_to_connect_to.p_ndi_name);
        copyText(s.recvSettings.sourceAddress, settings->source_to_connect_to.p_url_address);
        s.recvSettings.colorFormat = settings->color_format;
        s.recvSettings.bandwidth = settings->bandwidth;
        s.recvSettings.allowVideoFields = settings->allow_video_fields;
        s.recvSettings.receiverNameNull = settings->p_ndi_recv_name == nullptr;
    }
    // The source need not exist: a receiver for an unknown name is created and gets nothing until
    // one appears.
    if (s.failures[standinFailRecvCreate] || !settings || !settings->source_to_connect_to.p_ndi_name)
        return nullptr;
    auto receiver = std::make_unique<Receiver>();
    receiver->sourceName = settings->source_to_connect_to.p_ndi_name;
    // Skips what fell due earlier. With a period of 20 ms, a receiver created 50 ms after the
    // start gets a cursor of 3 and waits for the frame due at 60 ms.
    if (const ExtraSource *source = findSource(s, receiver->sourceName.c_str()); source && source->stream.running)
        receiver->streamCursor = (nowNs() - source->stream.startNs) / source->stream.periodNs + 1;
    s.receivers.push_back(std::move(receiver));
    return s.receivers.back().get();
}

STANDIN_EXPORT void NDIlib_recv_destroy(NDIlib_recv_instance_t instance)
{
    const Lock lock(stateMutex());
    State &s = state();
    ++s.calls[standinRecvDestroy];
    // Waiting buffers go back first, as erasing the receiver drops only the pointers to them.
    // Frames already captured stay in heldFrames.
    if (Receiver *receiver = findLive(s.receivers, instance)) {
        for (PendingFrame &frame : receiver->waiting)
            frame.pool->spare.push_back(frame.data);
    }
    eraseLive(s.receivers, instance);
}

namespace {

// Both kinds of frame leave through here, which keeps the list of held frames and the capture
// count in step. A null pool marks a buffer to be deleted when it comes back.
void handOut(State &s, NDIlib_video_frame_v2_t *video, const NDIlib_video_frame_v2_t &description,
    std::shared_ptr<BufferPool> pool, std::int64_t sentAtNs)
{
    *video = description;
    s.heldFrames.push_back({description.p_data, description, std::move(pool)});
    ++s.capturedFrames;
    s.lastCapturedSentAtNs = sentAtNs;
}

} // namespace

STANDIN_EXPORT NDIlib_frame_type NDIlib_recv_capture_v2(NDIlib_recv_instance_t instance, NDIlib_video_frame_v2_t *video,
    NDIlib_audio_frame_v2_t *, NDIlib_metadata_frame_t *, std::uint32_t timeoutMs)
{
    // Returns at once when nothing new was sent, as a timeout that passed.
    const Lock lock(stateMutex());
    State &s = state();
    ++s.calls[standinRecvCapture];
    s.lastCaptureTimeoutMs = timeoutMs;
    Receiver *receiver = findLive(s.receivers, instance);
    if (!receiver || !video)
        return NDIlib_frame_type_none;
    // Due stream frames join the queue before it is read, so one call can both queue and deliver
    // them.
    offerStreamFrames(s, *receiver);
    // Queued frames go before the pictures of senders, one for each call.
    if (!receiver->waiting.empty()) {
        PendingFrame frame = std::move(receiver->waiting.front());
        receiver->waiting.pop_front();
        // Refers into the pool, which the local frame keeps alive until the end of the block.
        const StandinVideoFormat &format = frame.pool->format;
        NDIlib_video_frame_v2_t description {};
        description.xres = format.width;
        description.yres = format.height;
        description.FourCC = format.fourCC;
        description.frame_rate_N = frame.rateN;
        description.frame_rate_D = frame.rateD;
        description.picture_aspect_ratio
            = format.height != 0 ? static_cast<float>(format.width) / static_cast<float>(format.height) : 0.0f;
        description.frame_format_type = format.frameFormat;
        // Nanoseconds to steps of 100 ns: 5000000000 becomes 50000000.
        description.timecode = frame.sentAtNs / 100;
        description.p_data = frame.data;
        description.line_stride_in_bytes = format.stride;
        description.p_metadata = nullptr;
        // The runtime's timestamps count 100 ns steps.
        description.timestamp = frame.sentAtNs / 100;
        handOut(s, video, description, frame.pool, frame.sentAtNs);
        return NDIlib_frame_type_video;
    }
    for (const auto &sender : s.senders) {
        // The serial decides whether there is news. If a sender sent three pictures since the last
        // capture, only the latest is delivered.
        if (sender->name != receiver->sourceName || !sender->latest || sender->serial == receiver->seenSerial)
            continue;
        const Picture &picture = *sender->latest;
        // The receiver's own copy, since the sender overwrites its picture with the next frame
        // while this one may still be held.
        auto *pixels = new std::uint8_t[picture.pixels.size()];
        std::memcpy(pixels, picture.pixels.data(), picture.pixels.size());
        receiver->seenSerial = sender->serial;
        NDIlib_video_frame_v2_t description {};
        description.xres = picture.width;
        description.yres = picture.height;
        description.FourCC = NDIlib_FourCC_video_type_BGRA;
        description.frame_rate_N = 0;
        description.frame_rate_D = 1;
        description.frame_format_type = NDIlib_frame_format_type_progressive;
        description.p_data = pixels;
        description.line_stride_in_bytes = picture.stride;
        const std::int64_t sentAtNs = s.frames.empty() ? 0 : s.frames.back().sentAtNs;
        handOut(s, video, description, nullptr, sentAtNs);
        return NDIlib_frame_type_video;
    }
    return NDIlib_frame_type_none;
}

#ifndef SCENOVO_STANDIN_WITHOUT_RECV_FREE
STANDIN_EXPORT void NDIlib_recv_free_video_v2(NDIlib_recv_instance_t instance, const NDIlib_video_frame_v2_t *video)
{
    const Lock lock(stateMutex());
    State &s = state();
    ++s.calls[standinRecvFreeVideo];
    if (!findLive(s.receivers, instance) || !video)
        return;
    // The data pointer identifies the frame, as no two held frames share a buffer. One that was
    // already given back is not found and changes nothing.
    const auto held = std::find_if(
        s.heldFrames.begin(), s.heldFrames.end(), [video](const HeldFrame &h) { return h.data == video->p_data; });
    if (held == s.heldFrames.end())
        return;
    // A changed description is counted, but the frame is released all the same.
    if (!sameDescription(held->description, *video))
        ++s.mismatchedFrees;
    ++s.freedFrames;
    releaseHeld(*held);
    // Last, because held is an iterator that the erase makes invalid.
    s.heldFrames.erase(held);
}

static_assert(std::is_same_v<decltype(&NDIlib_recv_free_video_v2), NDIlib_recv_free_video_v2_fn>);
#endif

// The entry points are looked up by name, where nothing compares signatures. These checks stop the
// build when one drifts from the declared function type.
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

// Raw buffers have to be returned or deleted before the state is replaced: the pools then free
// their spare ones as the last pointers to them go. Handles obtained earlier are no longer known
// afterwards.
void controlReset()
{
    const Lock lock(stateMutex());
    State &s = state();
    for (HeldFrame &held : s.heldFrames)
        releaseHeld(held);
    for (const auto &receiver : s.receivers) {
        for (PendingFrame &frame : receiver->waiting)
            frame.pool->spare.push_back(frame.data);
    }
    // A search still waiting on another thread comes back to this count.
    const int searchesRunning = s.searchesRunning;
    // Also clears the counts, the failures and the search delay, so the next test starts from the
    // defaults.
    s = State {};
    s.searchesRunning = searchesRunning;
}

void controlSetFailure(StandinFailure failure, bool fails)
{
    const Lock lock(stateMutex());
    // The value is used as an array index, so anything outside the range is ignored.
    if (failure >= 0 && failure < standinFailureKinds)
        state().failures[failure] = fails;
}

int controlCallCount(StandinCall call)
{
    const Lock lock(stateMutex());
    return call >= 0 && call < standinCallKinds ? state().calls[call] : 0;
}

// On false, out is left untouched.
template<typename T> bool copyRecord(bool has, const T &record, T *out)
{
    if (!has || !out)
        return false;
    *out = record;
    return true;
}

// Reads one value of the state under the lock.
template<typename F> auto locked(F read)
{
    // The result is returned by value, so it is copied before the lock is released, even when the
    // function reads a field.
    const Lock lock(stateMutex());
    return read(state());
}

bool controlSendFrame(const char *sourceName, const StandinVideoFormat *format)
{
    const Lock lock(stateMutex());
    State &s = state();
    // Only added sources can send this way; the name of a live sender alone is refused.
    if (!format || !findSource(s, sourceName))
        return false;
    // One pool serves all receivers of this frame. It goes away once the last of them has given
    // its buffer back.
    const std::shared_ptr<BufferPool> pool = makePool(*format);
    const std::int64_t sentAtNs = nowNs();
    // Only receivers that exist now get the frame, and the result is true even when there are
    // none.
    for (const auto &receiver : s.receivers) {
        if (receiver->sourceName != sourceName)
            continue;
        PendingFrame frame;
        frame.pool = pool;
        frame.data = takeBuffer(*pool);
        frame.sentAtNs = sentAtNs;
        receiver->waiting.push_back(std::move(frame));
    }
    return true;
}

bool controlStartFrames(const char *sourceName, const StandinVideoFormat *format, int rateN, int rateD)
{
    const Lock lock(stateMutex());
    State &s = state();
    ExtraSource *source = findSource(s, sourceName);
    if (!format || !source || rateN <= 0 || rateD <= 0)
        return false;
    FrameStream &stream = source->stream;
    // Frames of an earlier stream keep the old pool alive until they are given back.
    stream.pool = makePool(*format);
    // Filled before the first frame falls due: a real source's pictures are
    // ready when a capture asks, so no capture pays for filling one.
    for (std::int64_t i = 0; i < streamBacklog + 2; ++i)
        stream.pool->spare.push_back(filledBuffer(stream.pool->format, stream.pool->bytes));
    stream.rateN = rateN;
    stream.rateD = rateD;
    // Taken after the filling, so the time that takes does not make frames fall due at once.
    stream.startNs = nowNs();
    // Multiplied before dividing, in 64 bits. A rate of 30000 over 1001 gives 33366666 ns, the
    // remainder being dropped.
    stream.periodNs = std::int64_t(1000000000) * rateD / rateN;
    // A rate above one frame per nanosecond rounds the period down to 0. The stream then does not
    // run and the call reports false.
    stream.running = stream.periodNs > 0;
    // Numbering starts again at 0, and a cursor left from an earlier stream would hold back the
    // new frames until their number caught up.
    for (const auto &receiver : s.receivers) {
        if (receiver->sourceName == sourceName)
            receiver->streamCursor = 0;
    }
    return stream.running;
}

void controlStopFrames(const char *sourceName)
{
    const Lock lock(stateMutex());
    // Frames already queued stay and can still be captured.
    if (ExtraSource *source = findSource(state(), sourceName))
        source->stream.running = false;
}

bool controlRemoveSource(const char *name)
{
    const Lock lock(stateMutex());
    std::vector<ExtraSource> &sources = state().extraSources;
    // A null name matches nothing; it is tested first because a string must not be compared with a
    // null pointer.
    const auto found
        = std::find_if(sources.begin(), sources.end(), [name](const ExtraSource &e) { return name && e.name == name; });
    if (found == sources.end())
        return false;
    // Receivers of this name stay and keep their queued frames, and the source's stream ends with
    // it.
    sources.erase(found);
    return true;
}

bool controlMoveSource(const char *name, int position)
{
    const Lock lock(stateMutex());
    std::vector<ExtraSource> &sources = state().extraSources;
    const auto found
        = std::find_if(sources.begin(), sources.end(), [name](const ExtraSource &e) { return name && e.name == name; });
    // The position must be that of an existing entry, from 0 to the size less one.
    if (found == sources.end() || position < 0 || static_cast<std::size_t>(position) >= sources.size())
        return false;
    ExtraSource moved = std::move(*found);
    // Removed before it is inserted, so position is the final index: moving A to 2 in A, B, C
    // leaves B, C and then gives B, C, A.
    sources.erase(found);
    sources.insert(sources.begin() + position, std::move(moved));
    return true;
}

// Entries are matched to the fields of StandinControl by position, so both must keep the same
// order. Lambdas without captures turn into plain function pointers.
const StandinControl control = {
    controlReset,
    controlSetFailure,
    controlCallCount,
    [] { return locked([](State &s) { return s.initializedDepth; }); },
    [] { return locked([](State &s) { return static_cast<int>(s.senders.size()); }); },
    [] { return locked([](State &s) { return static_cast<int>(s.finders.size()); }); },
    [] { return locked([](State &s) { return static_cast<int>(s.receivers.size()); }); },
    [] { return locked([](State &s) { return static_cast<int>(s.heldFrames.size()); }); },
    [](StandinSendSettings *out) {
        return locked([out](State &s) { return copyRecord(s.hasSendSettings, s.sendSettings, out); });
    },
    [](StandinFindSettings *out) {
        return locked([out](State &s) { return copyRecord(s.hasFindSettings, s.findSettings, out); });
    },
    [](StandinRecvSettings *out) {
        return locked([out](State &s) { return copyRecord(s.hasRecvSettings, s.recvSettings, out); });
    },
    [] { return locked([](State &s) { return s.lastWaitTimeoutMs; }); },
    [] { return locked([](State &s) { return s.lastCaptureTimeoutMs; }); },
    [] { return locked([](State &s) { return static_cast<int>(s.frames.size()); }); },
    [](int index, StandinFrame *out) {
        // An index outside the records, or a null out, gives false and writes nothing.
        return locked([index, out](State &s) {
            if (!out || index < 0 || static_cast<std::size_t>(index) >= s.frames.size())
                return false;
            *out = s.frames[static_cast<std::size_t>(index)];
            return true;
        });
    },
    [](std::uint8_t *out, std::size_t capacity) -> std::size_t {
        return locked([out, capacity](State &s) -> std::size_t {
            if (!s.lastPicture)
                return 0;
            // Copies at most capacity bytes and returns that number. With a null out nothing is
            // copied, and a large capacity then yields the full size.
            const std::size_t bytes = std::min(capacity, s.lastPicture->pixels.size());
            if (out)
                std::memcpy(out, s.lastPicture->pixels.data(), bytes);
            return bytes;
        });
    },
    [](const char *name, const char *address) {
        const Lock lock(stateMutex());
        // Names are not checked for duplicates. A null text is stored as an empty one, since a
        // string cannot be built from a null pointer.
        ExtraSource source;
        source.name = name ? name : "";
        source.address = address ? address : "";
        state().extraSources.push_back(std::move(source));
    },
    controlRemoveSource,
    controlMoveSource,
    controlSendFrame,
    controlStartFrames,
    controlStopFrames,
    [](std::uint32_t delayMs) { locked([delayMs](State &s) { return s.searchDelayMs = delayMs; }); },
    [] { return locked([](State &s) { return s.searchOverlaps; }); },
    [] { return locked([](State &s) { return s.capturedFrames; }); },
    [] { return locked([](State &s) { return s.freedFrames; }); },
    [] { return locked([](State &s) { return s.mismatchedFrees; }); },
    [] { return locked([](State &s) { return s.lastCapturedSentAtNs; }); },
};

} // namespace

// The table is a constant with static lifetime, so the pointer stays good while the library is
// loaded.
STANDIN_EXPORT const StandinControl *scenovo_standin_control(void)
{
    return &control;
}
