#pragma once

// The test-control interface of the stand-in NDI runtime: what it was given,
// test sources and their frames, and a few failures to provoke. Shared by the
// stand-in and the programs that load it; plain data only. Safe to call from
// any thread.

#include <cstddef>
#include <cstdint>

extern "C" {

enum StandinCall {
    standinInitialize,
    standinDestroy,
    standinVersion,
    standinSendCreate,
    standinSendDestroy,
    standinSendVideo,
    standinFindCreate,
    standinFindDestroy,
    standinFindWait,
    standinFindGetSources,
    standinRecvCreate,
    standinRecvDestroy,
    standinRecvCapture,
    standinRecvFreeVideo,
    standinCallKinds
};

enum StandinFailure {
    standinFailInitialize,
    standinFailSendCreate,
    standinFailFindCreate,
    standinFailRecvCreate,
    // NDIlib_version answers null.
    standinNoVersion,
    standinFailureKinds
};

inline constexpr std::size_t standinTextCapacity = 256;

struct StandinSendSettings
{
    char name[standinTextCapacity];
    bool nameNull;
    bool groupsNull;
    bool clockVideo;
    bool clockAudio;
};

struct StandinFindSettings
{
    bool showLocalSources;
    bool groupsNull;
    bool extraIpsNull;
};

struct StandinRecvSettings
{
    char sourceName[standinTextCapacity];
    char sourceAddress[standinTextCapacity];
    std::int32_t colorFormat;
    std::int32_t bandwidth;
    bool allowVideoFields;
    bool receiverNameNull;
};

// A picture a test source sends: every pixel holds the four bytes of `pixel`
// (memory order) and the bytes of each row past width × 4 hold `padding`.
// Sizes the runtime could not hold (or a negative stride) get a small buffer
// instead, so a reader that trusts them reads out of bounds.
struct StandinVideoFormat
{
    std::int32_t fourCC;
    std::int32_t width;
    std::int32_t height;
    std::int32_t stride;
    std::int32_t frameFormat;
    std::uint8_t pixel[4];
    std::uint8_t padding;
};

// The description of one sent frame, as the sender received it.
struct StandinFrame
{
    char senderName[standinTextCapacity];
    std::int32_t xres;
    std::int32_t yres;
    std::int32_t fourCC;
    std::int32_t frameRateN;
    std::int32_t frameRateD;
    float pictureAspectRatio;
    std::int32_t frameFormat;
    std::int64_t timecode;
    std::int32_t lineStride;
    bool metadataNull;
    std::int64_t timestamp;
    // steady_clock nanoseconds when the frame arrived.
    std::int64_t sentAtNs;
};

struct StandinControl
{
    // Forgets every record and failure, and frees what is still open.
    void (*reset)();
    void (*setFailure)(StandinFailure failure, bool fails);
    int (*callCount)(StandinCall call);
    // Successful initialisations not yet matched by a destroy.
    int (*initializedDepth)();
    int (*liveSenders)();
    int (*liveFinders)();
    int (*liveReceivers)();
    // Captured frames not given back yet.
    int (*heldFrames)();
    bool (*lastSendSettings)(StandinSendSettings *out);
    bool (*lastFindSettings)(StandinFindSettings *out);
    bool (*lastRecvSettings)(StandinRecvSettings *out);
    std::uint32_t (*lastWaitTimeoutMs)();
    std::uint32_t (*lastCaptureTimeoutMs)();
    int (*frameCount)();
    bool (*frame)(int index, StandinFrame *out);
    // Copies the pixels of the last frame sent (line stride × height bytes);
    // the number of bytes it holds, 0 when none was sent.
    std::size_t (*lastFramePixels)(std::uint8_t *out, std::size_t capacity);
    // A source on the network with no sender behind it, listed after the
    // senders in the order added.
    void (*addSource)(const char *name, const char *address);
    bool (*removeSource)(const char *name);
    // Moves an added source to a position among the added sources.
    bool (*moveSource)(const char *name, int position);

    // Sends one frame from an added source to every receiver connected to it
    // now; it waits there, behind the earlier ones, until captured.
    bool (*sendFrame)(const char *sourceName, const StandinVideoFormat *format);
    // From now on the source sends a frame every rateD / rateN seconds, each
    // stamped with the time it fell due; a receiver finds those due since its
    // last capture (the newest eight at most) waiting.
    bool (*startFrames)(const char *sourceName, const StandinVideoFormat *format, int rateN, int rateD);
    void (*stopFrames)(const char *sourceName);

    // Each search waits this long (at most its own timeout) before answering.
    void (*setSearchDelayMs)(std::uint32_t delayMs);
    // Calls that read or replaced a finder's list while a search was running
    // on another thread.
    int (*searchOverlaps)();

    // Frames handed out by captures, frames given back, and frees whose
    // description differs from the one the capture handed out.
    int (*capturedFrames)();
    int (*freedFrames)();
    int (*mismatchedFrees)();
    // steady_clock nanoseconds at which the last captured frame was sent.
    std::int64_t (*lastCapturedSentAtNs)();
};

const StandinControl *scenovo_standin_control(void);

} // extern "C"
