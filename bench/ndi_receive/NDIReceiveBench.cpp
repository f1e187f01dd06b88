// The NDI input as the LIVE window meets it, a festival of 600 artists on air
// (clock set to a show), both logos, the return monitor shown:
//  1. one poll taking the newest frame, beside a memcpy of that frame, pair by
//     pair, at 1080p and 2160p BGRA;
//  2. a source sending 1080p60 and 2160p30 into the window: frames captured,
//     given back, converted and painted, the copies on the way, the time from
//     a frame's sending to the end of the monitor's paint, the process's CPU
//     over every thread;
//  3. the NDI output sending that window at 50 fps while a source search waits
//     a whole second: with no search (the floor), with the receiver's search,
//     and with the same wait on the main thread, interleaved.

#include "BenchLiveWindow.h"
#include "BenchStats.h"
#include "StandinControl.h"

#include "live/BroadcastView.h"
#include "live/SecondTicker.h"
#include "ndi/NDIBridge.h"
#include "ndi/NDIManager.h"
#include "ndi/NDIReceiver.h"
#include "ndi/NDIReturnMonitor.h"
#include "ndi/NDIRuntime.h"
#include "ndi/NDISDKEngine.h"
#include "platform/Settings.h"

#include <QApplication>
#include <QEvent>
#include <QEventLoop>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <QTimer>

#include <dlfcn.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace {

using namespace scenovo;
using namespace scenovo::bench;

const StandinControl *standin = nullptr;
// The key under which the source is added, found, fed and stopped. It holds non-ASCII text, so
// comparing it with a QString goes through fromUtf8.
const char sourceName[] = "RÉGIE (PGM)";

double mean(const std::vector<double> &values)
{
    double sum = 0;
    for (double value : values)
        sum += value;
    return values.empty() ? 0 : sum / values.size();
}

// Takes its values by copy because it sorts them. The index is size * p / 100 in whole numbers,
// held to the last element: with 300 values, p = 95 reads index 285, and p = 100 gives 300, cut to
// 299, the largest.
double percentile(std::vector<double> values, int p)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, values.size() * p / 100)];
}

// Waits inside a nested event loop, so the poll timer, paints and queued calls go on meanwhile; a
// plain sleep on this thread would stop them.
void runFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

StandinVideoFormat bgra(int width, int height)
{
    StandinVideoFormat format {};
    format.fourCC = NDIlib_FourCC_video_type_BGRA;
    format.width = width;
    format.height = height;
    // Four bytes a pixel with no padding between rows: 1920 pixels give 7680 bytes.
    format.stride = width * 4;
    format.frameFormat = NDIlib_frame_format_type_progressive;
    format.pixel[0] = 180;
    format.pixel[1] = 90;
    format.pixel[2] = 30;
    format.pixel[3] = 255;
    return format;
}

// Goes the way a user's choice would: search, pick from the list, connect. The search has to be
// finished before the list is read. A source missing from the list gives index -1, and the outcome
// is judged by isConnected() alone.
bool connectReceiver(NDIReceiver &receiver)
{
    standin->addSource(sourceName, "10.0.0.9:5961");
    receiver.refreshSources();
    receiver.finishSearch();
    const int index = static_cast<int>(receiver.availableSources().indexOf(QString::fromUtf8(sourceName)));
    receiver.connectToSource(index);
    return receiver.isConnected();
}

// Gives null when the view's return monitor is not an NDIReturnMonitor; sendToPaint tests for that
// together with the connection.
NDIReturnMonitor *monitorOf(const bench::OnAirLiveWindow &live)
{
    return qobject_cast<NDIReturnMonitor *>(live.view()->returnMonitor());
}

// 1. One poll with one frame waiting, and a memcpy of the same bytes into a
// buffer already in use (the floor), taken in turn.
void pollBesideMemcpy(Settings &settings, int width, int height)
{
    standin->reset();
    // Declared before the window, which is handed its address, so that it is destroyed after the
    // window.
    NDIReceiver receiver;
    bench::OnAirLiveWindow live(QSize(1920, 1080), settings, nullptr, &receiver);
    if (!connectReceiver(receiver)) {
        std::printf("  no connection\n");
        return;
    }
    // The cast comes first so that the whole product is worked out in size_t; 3840 x 2160 gives
    // 33,177,600 bytes.
    const std::size_t bytes = std::size_t(width) * height * 4;
    std::vector<std::uint8_t> from(bytes, 7), to(bytes, 0);
    // One untimed copy, so that the first timed round does not pay for a cold start.
    std::memcpy(to.data(), from.data(), bytes);
    const StandinVideoFormat format = bgra(width, height);
    int conversions = 0;
    // Counts the frames the receiver publishes; 60 signals over the 60 rounds print as 1.00
    // conversions a frame.
    QObject::connect(&receiver, &NDIReceiver::currentFrameChanged, [&] { ++conversions; });

    constexpr int kRounds = 60;
    std::vector<double> pollMs, copyMs;
    const double cpuBefore = (processCpuSeconds() * 1e3);
    for (int round = 0; round < kRounds; ++round) {
        standin->sendFrame(sourceName, &format);
        std::int64_t start = nowNs();
        // Called directly rather than left to the poll timer, so the time is that of the poll
        // itself, without the wait for its turn.
        receiver.captureReceivedFrame();
        pollMs.push_back((nowNs() - start) / 1e6);
        // The monitor paints the frame as the window would, outside the timing.
        QCoreApplication::processEvents();

        start = nowNs();
        std::memcpy(to.data(), from.data(), bytes);
        // An empty instruction that claims to read the buffer, which keeps the optimiser from
        // dropping a copy whose result is not used.
        asm volatile("" : : "r"(to.data()) : "memory");
        copyMs.push_back((nowNs() - start) / 1e6);
    }
    // Spans the whole loop, so it takes in the polls, the copies and the paints together; that is
    // why it is printed as one total and not per poll.
    const double cpu = (processCpuSeconds() * 1e3) - cpuBefore;
    // Equal cache keys mean that both images share the same pixel data; a deep copy would have a
    // key of its own.
    const bool sameImage = monitorOf(live)->shownFrame().cacheKey() == receiver.currentFrame().cacheKey();
    // The held count is read before the receiver disconnects, so it shows what the polling itself
    // leaves held.
    std::printf("  %4d x %-4d  poll median %6.3f ms (min %6.3f)   memcpy median %6.3f ms (min %6.3f)   ratio %.2fx"
                "   conversions/frame %.2f, monitor shows the receiver's own image: %s, held %d, process CPU %.0f ms"
                " for %d rounds with paints\n",
        width, height, median(pollMs), minimum(pollMs), median(copyMs), minimum(copyMs),
        median(pollMs) / median(copyMs), double(conversions) / kRounds, sameImage ? "yes" : "NO", standin->heldFrames(),
        cpu, kRounds);
    receiver.disconnectReceiver(false);
}

// Times the monitor's paints from outside: each paint is run here, so its end
// is known; a frame counts once, at the end of its first paint.
class PaintProbe : public QObject
{
public:
    explicit PaintProbe(NDIReturnMonitor &monitor)
        : m_monitor(monitor)
    {
        monitor.installEventFilter(this);
    }

    // One entry per distinct frame, filled in step with paintMs, while paints counts repaints too:
    // a frame painted twice adds two to paints and one entry to each list.
    std::vector<double> latencyMs;
    std::vector<double> paintMs;
    int paints = 0;

protected:
    // Takes over the delivery of the monitor's paint events: it runs the paint itself between two
    // clock readings, then returns true so that Qt does not paint a second time. The m_inside flag
    // lets a paint nested in that call through untouched.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != &m_monitor || event->type() != QEvent::Paint || m_inside)
            return false;
        // The key and the sending time are read before the paint, so that they belong to the
        // picture about to be drawn.
        const qint64 key = m_monitor.shownFrame().cacheKey();
        const std::int64_t sentAt = standin->lastCapturedSentAtNs();
        m_inside = true;
        const std::int64_t start = nowNs();
        // The call goes through QObject because event() is public there and protected in QWidget;
        // being virtual, it still reaches the monitor's own handler.
        static_cast<QObject &>(m_monitor).event(event);
        const std::int64_t end = nowNs();
        m_inside = false;
        ++paints;
        // Paints without a picture, and repaints of a frame already seen, would distort the
        // latency, so they count in paints only.
        if (m_monitor.isPictureShown() && !m_seen.contains(key)) {
            m_seen.insert(key);
            latencyMs.push_back((end - sentAt) / 1e6);
            paintMs.push_back((end - start) / 1e6);
        }
        return true;
    }

private:
    NDIReturnMonitor &m_monitor;
    QSet<qint64> m_seen;
    bool m_inside = false;
};

// 2. A source at its rate into the LIVE window, five seconds, through the
// receiver's own poll timer.
void sendToPaint(Settings &settings, int width, int height, int rate)
{
    standin->reset();
    NDIReceiver receiver;
    bench::OnAirLiveWindow live(QSize(1920, 1080), settings, nullptr, &receiver);
    NDIReturnMonitor *monitor = monitorOf(live);
    if (!connectReceiver(receiver) || !monitor) {
        std::printf("  no connection\n");
        return;
    }
    int conversions = 0;
    int foreign = 0;
    // The comparison is put off to the next turn of the event loop, so that the monitor has had
    // its own signal first, whatever the order of connection. With the monitor as context, the
    // call is dropped if the monitor goes away.
    QObject::connect(&receiver, &NDIReceiver::currentFrameChanged, [&] {
        ++conversions;
        // The monitor keeps the receiver's image as it is: another key is a copy.
        QTimer::singleShot(0, monitor, [&, monitor] {
            if (!receiver.currentFrame().isNull()
                && monitor->shownFrame().cacheKey() != receiver.currentFrame().cacheKey())
                ++foreign;
        });
    });
    PaintProbe probe(*monitor);
    const StandinVideoFormat format = bgra(width, height);
    constexpr int kSeconds = 5;
    const double cpuBefore = (processCpuSeconds() * 1e3);
    const std::int64_t start = nowNs();
    standin->startFrames(sourceName, &format, rate, 1);
    // The receiver's poll timer needs a running event loop; without it no frame would be taken
    // during these seconds.
    runFor(kSeconds * 1000);
    standin->stopFrames(sourceName);
    const double wallMs = (nowNs() - start) / 1e6;
    const double cpu = (processCpuSeconds() * 1e3) - cpuBefore;
    // Disconnected before the counters are printed, so "held after" shows the frames not given
    // back even once the connection has ended.
    receiver.disconnectReceiver(false);

    // An estimate from the time elapsed, not a count, hence the "~" in the output: 5000 ms at 60
    // fps gives 300.
    const int sent = static_cast<int>(std::lround(wallMs / 1000.0 * rate));
    const double periodMs = 1000.0 / rate;
    // A frame may wait up to one poll interval to be taken; one frame period is allowed on top,
    // 16.7 ms at 60 fps.
    const double aim = double(NDIReceiver::kPollInterval.count()) + periodMs;
    std::printf("  %4d x %-4d @ %d fps, %d s, window on air: %s\n", width, height, rate, kSeconds,
        live.isOnAir() ? "yes" : "NO");
    std::printf("    frames sent ~%d, captured %d, given back %d, held after %d, converted %d, painted %zu"
                " (paints in all %d)\n",
        sent, standin->capturedFrames(), standin->freedFrames(), standin->heldFrames(), conversions,
        probe.latencyMs.size(), probe.paints);
    // Conversions are divided by the distinct frames painted, so frames converted but never shown
    // raise the figure: 300 conversions for 290 painted frames print as 1.03.
    std::printf("    pixel copies per shown frame: %.2f (the conversion) + %d made for the paint\n",
        probe.latencyMs.empty() ? 0.0 : double(conversions) / probe.latencyMs.size(), foreign);
    std::printf("    send to end of paint: mean %.1f ms, p95 %.1f, max %.1f   (aim: mean <= poll %lld + frame %.1f = "
                "%.1f ms)\n",
        mean(probe.latencyMs), percentile(probe.latencyMs, 95), percentile(probe.latencyMs, 100),
        static_cast<long long>(NDIReceiver::kPollInterval.count()), periodMs, aim);
    // Summed over all threads, so 1000 ms/s equals one core fully busy and higher values are
    // possible.
    std::printf("    monitor paint: median %.2f ms per shown frame; process CPU %.0f ms/s over every thread\n",
        median(probe.paintMs), cpu / (wallMs / 1000.0));
}

enum class SearchKind { none, worker, mainThread };

const char *searchName(SearchKind kind)
{
    switch (kind) {
    case SearchKind::none:
        return "no search (floor)";
    case SearchKind::worker:
        return "receiver's search";
    case SearchKind::mainThread:
        return "same wait, main thread";
    }
    return "";
}

// Figures for the search's second alone. If the output does not start, the zeros are returned as
// they are, and main prints them as a mean 100% below target.
struct OutputRun
{
    double searchMs = 0;
    int frames = 0;
    double meanMs = 0;
    double worstMs = 0;
    double withinShare = 0;
    int liveTicks = 0;
};

// 3. The output sends the LIVE window at 50 fps; 500 ms in, a search waits
// one second. The intervals are those of the frames sent during that second.
OutputRun outputDuringSearch(Settings &settings, SearchKind kind)
{
    standin->reset();
    // Set before any search begins, so the worker's and the main thread's searches meet the same
    // wait.
    standin->setSearchDelayMs(1000);
    standin->addSource(sourceName, "10.0.0.9:5961");
    // Created before the window that receives its pointer, and so destroyed after it.
    auto manager = std::make_unique<NDIManager>(std::make_unique<NDISDKEngine>(), settings);
    NDIConfiguration configuration = manager->configuration();
    configuration.frameRate = NDIFrameRate::fps50;
    configuration.resolution = NDIResolution::hd;
    configuration.source = NDISource::live;
    manager->setConfiguration(configuration);
    NDIReceiver receiver;
    OutputRun run;
    bench::OnAirLiveWindow live(QSize(1920, 1080), settings, manager.get(), &receiver);
    manager->startNDI();
    if (manager->status().kind != NDIManager::Status::Kind::running) {
        std::printf("  the output did not start: %s\n", qPrintable(manager->statusText()));
        return run;
    }
    std::vector<std::int64_t> ticks;
    QObject::connect(live.view()->ticker(), &SecondTicker::tick, [&] { ticks.push_back(nowNs()); });

    void *finder = nullptr;
    std::int64_t searchStart = 0;
    std::int64_t searchEnd = 0;
    // The callback uses this function's locals by reference, so it has to fire while runFor()
    // below is still running; 500 ms falls well inside the 2500.
    QTimer::singleShot(500, [&] {
        searchStart = nowNs();
        switch (kind) {
        case SearchKind::none:
            // Nothing is searched here, so the end is set by hand, one second on in nanoseconds,
            // to give the floor a span of the same length.
            searchEnd = searchStart + 1'000'000'000;
            break;
        case SearchKind::worker:
            // The end is not known here; the isSearchingChanged handler below records it.
            receiver.refreshSources();
            break;
        case SearchKind::mainThread:
            ndi_bridge_initialize();
            finder = ndi_bridge_find_create();
            // Holds this thread until it returns, so the event loop, with its timers and paints,
            // stands still meanwhile.
            ndi_bridge_find_sources(finder);
            searchEnd = nowNs();
            break;
        }
    });
    QObject::connect(&receiver, &NDIReceiver::isSearchingChanged, [&] {
        // The signal also marks the start of a search; only the change back to idle sets the end.
        if (!receiver.isSearching())
            searchEnd = nowNs();
    });
    // Covers 500 ms of lead, the second of searching and about a second more, so the search ends
    // and a frame follows it before the output stops.
    runFor(2500);
    manager->stopNDI();
    // Set only by the main-thread case. The finder is destroyed before the bridge it was created
    // from.
    if (finder) {
        ndi_bridge_find_destroy(finder);
        ndi_bridge_destroy();
    }
    receiver.disconnectReceiver(false);

    const double target = framePeriodNs(NDIFrameRate::fps50) / 1e6;
    std::vector<double> intervals;
    StandinFrame previous {}, current {};
    for (int i = 1; i < standin->frameCount(); ++i) {
        standin->frame(i - 1, &previous);
        standin->frame(i, &current);
        // Keeps each interval that overlaps the search, even in part. With a search from 500 to
        // 1500 ms, frames at 499 and 1502 give one interval of 1003 ms; asking for both frames
        // inside the span would lose that very gap.
        if (current.sentAtNs > searchStart && previous.sentAtNs < searchEnd)
            intervals.push_back((current.sentAtNs - previous.sentAtNs) / 1e6);
    }
    run.searchMs = (searchEnd - searchStart) / 1e6;
    run.frames = static_cast<int>(intervals.size());
    run.meanMs = mean(intervals);
    run.worstMs = intervals.empty() ? 0 : *std::max_element(intervals.begin(), intervals.end());
    int within = 0;
    // With a target of 20 ms, intervals from 19.8 to 20.2 ms count as within.
    for (double interval : intervals)
        within += std::abs(interval - target) <= target * 0.01 ? 1 : 0;
    run.withinShare = intervals.empty() ? 0 : double(within) / intervals.size();
    for (std::int64_t tick : ticks)
        run.liveTicks += tick > searchStart && tick < searchEnd ? 1 : 0;
    return run;
}

} // namespace

int main(int argc, char **argv)
{
    // Set before QApplication is built, which picks its platform plugin then; a value already in
    // the environment is kept.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (!qEnvironmentVariableIsSet(ndiLibraryEnvironmentVariable))
        qputenv(ndiLibraryEnvironmentVariable, SCENOVO_NDI_STANDIN_PATH);
    // The monitor's geometry and the output's settings go to settings of this run only.
    QTemporaryDir config;
    // Has to precede the Settings object below, or that could open the user's own configuration.
    // The directory is removed when main returns.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    QApplication app(argc, argv);
    if (!loadNDIRuntime()) {
        std::fprintf(stderr, "no NDI runtime at %s\n", qgetenv(ndiLibraryEnvironmentVariable).constData());
        return 1;
    }
    // RTLD_NOLOAD gives a handle only if the library is already loaded, so the control functions
    // act on the very instance the receiver uses and not on a second one.
    void *handle = dlopen(QFile::encodeName(ndiRuntimePath()).constData(), RTLD_NOW | RTLD_NOLOAD);
    using ControlFn = const StandinControl *(*)();
    // Any other runtime lacks this symbol; the null result then ends the run before a section can
    // call through it.
    auto control = handle ? reinterpret_cast<ControlFn>(dlsym(handle, "scenovo_standin_control")) : nullptr;
    if (!control) {
        std::fprintf(stderr, "the loaded runtime is not the stand-in\n");
        return 1;
    }
    standin = control();
    Settings settings;
    double load[3] = {};
    // Read again at the end, so that figures taken on a busy machine can be recognised.
    getloadavg(load, 3);
    std::printf(
        "NDI input into the LIVE window (600 artists on air, both logos, monitor shown); load %.1f %.1f %.1f\n\n",
        load[0], load[1], load[2]);

    // A section number as the only argument runs that section alone.
    const QByteArray only = argc > 1 ? QByteArray(argv[1]) : QByteArray();
    // No argument, or an empty one, runs all three sections; an argument other than 1, 2 or 3 runs
    // none.
    const auto wanted = [&only](const char *section) { return only.isEmpty() || only == section; };
    if (wanted("1")) {
        std::printf("1. One poll with a frame waiting, beside a memcpy of that frame (60 pairs, interleaved)\n");
        pollBesideMemcpy(settings, 1920, 1080);
        pollBesideMemcpy(settings, 3840, 2160);
    }
    if (wanted("2")) {

        std::printf("\n2. A source at its rate into the LIVE window\n");
        sendToPaint(settings, 1920, 1080, 60);
        sendToPaint(settings, 3840, 2160, 30);
    }
    if (wanted("3")) {

        std::printf("\n3. NDI output of the LIVE window at 50 fps (target 20 ms) while a search waits 1 s\n");
        const SearchKind kinds[] = {SearchKind::none, SearchKind::worker, SearchKind::mainThread};
        // The three kinds take turns within each round, so a drift in the machine's load does not
        // fall on one kind alone.
        for (int round = 1; round <= 2; ++round) {
            for (SearchKind kind : kinds) {
                const OutputRun run = outputDuringSearch(settings, kind);
                const double target = framePeriodNs(NDIFrameRate::fps50) / 1e6;
                // The deviation is signed: a mean of 21 ms against 20 prints as +5.0%.
                std::printf("  round %d  %-24s search %6.0f ms  frames %3d  mean %6.2f ms (%+5.1f%% off target)"
                            "  worst %7.2f ms  intervals within 1%%: %3.0f%%  LIVE clock ticks meanwhile: %d\n",
                    round, searchName(kind), run.searchMs, run.frames, run.meanMs, (run.meanMs - target) / target * 100,
                    run.worstMs, run.withinShare * 100, run.liveTicks);
            }
        }
    }
    getloadavg(load, 3);
    std::printf("\nload at the end %.1f %.1f %.1f\n", load[0], load[1], load[2]);
    standin->reset();
    return 0;
}
