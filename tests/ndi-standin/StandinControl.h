#pragma once

// The test-control interface of the stand-in NDI runtime: what it was given
// and a few failures to provoke. Shared by the stand-in and the programs that
// load it; plain data only.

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
    // A source on the network with no sender behind it.
    void (*addSource)(const char *name, const char *address);
};

const StandinControl *scenovo_standin_control(void);

} // extern "C"
