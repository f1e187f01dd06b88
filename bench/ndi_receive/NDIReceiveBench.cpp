// The NDI input under load: the cost of taking the newest frame beside a plain
// copy of one frame, the time from a frame's sending to the return monitor's
// paint in a LIVE window, the copies on the way, and the NDI output's frame
// intervals while a source search waits.

#include "StandinControl.h"

#include "ndi/NDIBridge.h"
#include "ndi/NDIReceiver.h"
#include "ndi/NDIReturnMonitor.h"
#include "ndi/NDIRuntime.h"
#include "ndi/NDISDKEngine.h"
#include "platform/Settings.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QFile>
#include <QPainter>
#include <QSet>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <dlfcn.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace {

using namespace scenovo;

const StandinControl *standin = nullptr;
const char sourceName[] = "RÉGIE (PGM)";

std::int64_t nowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

StandinVideoFormat bgra(int width, int height)
{
    StandinVideoFormat format {};
    format.fourCC = NDIlib_FourCC_video_type_BGRA;
    format.width = width;
    format.height = height;
    format.stride = width * 4;
    format.frameFormat = NDIlib_frame_format_type_progressive;
    format.pixel[0] = 180;
    format.pixel[1] = 90;
    format.pixel[2] = 30;
    format.pixel[3] = 255;
    return format;
}

// A LIVE window as the output and the monitor find it: titled, dark, shown.
class LiveWindow : public QWidget
{
public:
    explicit LiveWindow(QSize size)
    {
        setWindowTitle(QStringLiteral("LIVE — ON AIR"));
        setAttribute(Qt::WA_OpaquePaintEvent);
        resize(size);
        show();
    }

protected:
    void paintEvent(QPaintEvent *) override { QPainter(this).fillRect(rect(), QColor(20, 24, 60)); }
};

// A receiver connected to the stand-in's test source.
bool connectReceiver(NDIReceiver &receiver)
{
    standin->addSource(sourceName, "10.0.0.9:5961");
    receiver.refreshSources();
    receiver.finishSearch();
    const int index = static_cast<int>(receiver.availableSources().indexOf(QString::fromUtf8(sourceName)));
    receiver.connectToSource(index);
    return receiver.isConnected();
}

double memcpyMs(std::size_t bytes)
{
    std::vector<std::uint8_t> from(bytes, 7), to(bytes, 0);
    std::memcpy(to.data(), from.data(), bytes);
    constexpr int kRounds = 20;
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < kRounds; ++i) {
        std::memcpy(to.data(), from.data(), bytes);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    return clock.nsecsElapsed() / 1e6 / kRounds;
}

void BM_MemcpyOneFrame(benchmark::State &state)
{
    const std::size_t bytes = static_cast<std::size_t>(state.range(0)) * state.range(1) * 4;
    std::vector<std::uint8_t> from(bytes, 7), to(bytes, 0);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), bytes);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes));
}

// One tick with one frame waiting: capture, convert into a new image, give back.
void BM_CaptureNewestFrame(benchmark::State &state)
{
    const int width = static_cast<int>(state.range(0));
    const int height = static_cast<int>(state.range(1));
    standin->reset();
    NDIReceiver receiver;
    if (!connectReceiver(receiver)) {
        state.SkipWithError("no connection");
        return;
    }
    const StandinVideoFormat format = bgra(width, height);
    std::int64_t tickNs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        standin->sendFrame(sourceName, &format);
        state.ResumeTiming();
        const std::int64_t start = nowNs();
        receiver.captureReceivedFrame();
        tickNs += nowNs() - start;
        benchmark::DoNotOptimize(receiver.currentFrame().constBits());
    }
    const double tickMs = tickNs / 1e6 / std::max<std::int64_t>(1, state.iterations());
    const double copyMs = memcpyMs(static_cast<std::size_t>(width) * height * 4);
    state.counters["tick_ms"] = tickMs;
    state.counters["memcpy_ms"] = copyMs;
    state.counters["vs_memcpy"] = tickMs / copyMs;
    state.SetBytesProcessed(state.iterations() * std::int64_t(width) * height * 4);
    receiver.disconnectReceiver(false);
    standin->reset();
}

// Counts the monitor's paints and when each began.
class PaintProbe : public QObject
{
public:
    PaintProbe(const NDIReturnMonitor &monitor, const NDIReceiver &receiver)
        : m_monitor(monitor)
        , m_receiver(receiver)
    { }

    std::vector<double> latenciesMs;
    QSet<qint64> paintedFrames;
    int paints = 0;
    int foreignPaints = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == &m_monitor && event->type() == QEvent::Paint) {
            ++paints;
            latenciesMs.push_back((nowNs() - standin->lastCapturedSentAtNs()) / 1e6);
            paintedFrames.insert(m_monitor.shownFrame().cacheKey());
            // A paint of anything but the receiver's own image means a copy on the way.
            if (m_monitor.shownFrame().cacheKey() != m_receiver.currentFrame().cacheKey())
                ++foreignPaints;
        }
        return false;
    }

private:
    const NDIReturnMonitor &m_monitor;
    const NDIReceiver &m_receiver;
};

// Three seconds of a source at its rate into a LIVE window showing the monitor.
void sendToPaint(benchmark::State &state, int width, int height, int rate)
{
    for (auto _ : state) {
        standin->reset();
        Settings settings;
        LiveWindow live(QSize(1440, 900));
        NDIReceiver receiver;
        NDIReturnMonitor monitor(&receiver, &settings, &live);
        int conversions = 0;
        QObject::connect(&receiver, &NDIReceiver::currentFrameChanged, [&] { ++conversions; });
        PaintProbe probe(monitor, receiver);
        monitor.installEventFilter(&probe);
        if (!connectReceiver(receiver)) {
            state.SkipWithError("no connection");
            return;
        }
        const StandinVideoFormat format = bgra(width, height);
        standin->startFrames(sourceName, &format, rate, 1);
        QEventLoop loop;
        QTimer::singleShot(3000, Qt::PreciseTimer, &loop, &QEventLoop::quit);
        loop.exec();
        standin->stopFrames(sourceName);
        receiver.disconnectReceiver(false);

        std::vector<double> latencies = probe.latenciesMs;
        if (latencies.empty()) {
            state.SkipWithError("the monitor never painted");
            return;
        }
        std::sort(latencies.begin(), latencies.end());
        double sum = 0;
        for (double latency : latencies)
            sum += latency;
        const double periodMs = 1000.0 / rate;
        state.counters["captured"] = standin->capturedFrames();
        state.counters["converted"] = conversions;
        state.counters["painted_frames"] = probe.paintedFrames.size();
        // One copy per shown frame is the conversion; this many more were made for the paint.
        state.counters["extra_copies"] = probe.foreignPaints;
        state.counters["latency_mean_ms"] = sum / latencies.size();
        state.counters["latency_p95_ms"] = latencies[latencies.size() * 95 / 100];
        state.counters["latency_max_ms"] = latencies.back();
        state.counters["aim_mean_ms"] = NDIReceiver::kPollInterval.count() + periodMs;
        state.counters["held_after"] = standin->heldFrames();
    }
    standin->reset();
}

void BM_SendToPaint_1080p60(benchmark::State &state)
{
    sendToPaint(state, 1920, 1080, 60);
}

void BM_SendToPaint_2160p30(benchmark::State &state)
{
    sendToPaint(state, 3840, 2160, 30);
}

// The output sending at 50 fps while a search waits a whole second, on the
// receiver's worker or, for comparison, on the main thread.
void outputDuringSearch(benchmark::State &state, bool onMainThread)
{
    for (auto _ : state) {
        standin->reset();
        standin->setSearchDelayMs(1000);
        LiveWindow live(QSize(1920, 1080));
        NDISDKEngine engine;
        NDIConfiguration configuration;
        configuration.frameRate = NDIFrameRate::fps50;
        if (engine.startSender(configuration)) {
            state.SkipWithError("the engine did not start");
            return;
        }
        NDIReceiver receiver;
        void *finder = nullptr;
        std::int64_t searchStartNs = 0;
        std::int64_t searchEndNs = 0;
        QTimer::singleShot(500, [&] {
            searchStartNs = nowNs();
            if (onMainThread) {
                ndi_bridge_initialize();
                finder = ndi_bridge_find_create();
                ndi_bridge_find_sources(finder);
                searchEndNs = nowNs();
            } else {
                receiver.refreshSources();
            }
        });
        QObject::connect(&receiver, &NDIReceiver::isSearchingChanged, [&] {
            if (!receiver.isSearching())
                searchEndNs = nowNs();
        });
        QEventLoop loop;
        QTimer::singleShot(2500, Qt::PreciseTimer, &loop, &QEventLoop::quit);
        loop.exec();
        engine.stopSender();
        if (finder) {
            ndi_bridge_find_destroy(finder);
            ndi_bridge_destroy();
        }
        receiver.disconnectReceiver(false);

        const double targetMs = framePeriodNs(NDIFrameRate::fps50) / 1e6;
        std::vector<double> intervals;
        StandinFrame previous {}, current {};
        for (int i = 1; i < standin->frameCount(); ++i) {
            standin->frame(i - 1, &previous);
            standin->frame(i, &current);
            if (current.sentAtNs >= searchStartNs && previous.sentAtNs <= searchEndNs)
                intervals.push_back((current.sentAtNs - previous.sentAtNs) / 1e6);
        }
        if (intervals.empty() || searchEndNs == 0) {
            state.SkipWithError("no frame during the search");
            return;
        }
        double sum = 0, worst = 0;
        int within = 0;
        for (double interval : intervals) {
            sum += interval;
            worst = std::max(worst, interval);
            if (std::abs(interval - targetMs) <= targetMs * 0.01)
                ++within;
        }
        const double mean = sum / intervals.size();
        state.counters["search_ms"] = (searchEndNs - searchStartNs) / 1e6;
        state.counters["frames_during"] = static_cast<double>(intervals.size());
        state.counters["target_ms"] = targetMs;
        state.counters["mean_ms"] = mean;
        state.counters["mean_error_pct"] = (mean - targetMs) / targetMs * 100.0;
        state.counters["worst_ms"] = worst;
        state.counters["within_1pct"] = double(within) / intervals.size();
    }
    standin->reset();
}

void BM_OutputDuringSearch_Worker(benchmark::State &state)
{
    outputDuringSearch(state, false);
}

void BM_OutputDuringSearch_MainThread(benchmark::State &state)
{
    outputDuringSearch(state, true);
}

} // namespace

BENCHMARK(BM_MemcpyOneFrame)->Args({1920, 1080})->Args({3840, 2160})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CaptureNewestFrame)->Args({1920, 1080})->Args({3840, 2160})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SendToPaint_1080p60)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SendToPaint_2160p30)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OutputDuringSearch_Worker)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OutputDuringSearch_MainThread)->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (!qEnvironmentVariableIsSet(ndiLibraryEnvironmentVariable))
        qputenv(ndiLibraryEnvironmentVariable, SCENOVO_NDI_STANDIN_PATH);
    // The monitor's geometry goes to settings of this run only.
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    QApplication app(argc, argv);
    if (!loadNDIRuntime()) {
        fprintf(stderr, "no NDI runtime at %s\n", qgetenv(ndiLibraryEnvironmentVariable).constData());
        return 1;
    }
    void *handle = dlopen(QFile::encodeName(ndiRuntimePath()).constData(), RTLD_NOW | RTLD_NOLOAD);
    using ControlFn = const StandinControl *(*)();
    auto control = handle ? reinterpret_cast<ControlFn>(dlsym(handle, "scenovo_standin_control")) : nullptr;
    if (!control) {
        fprintf(stderr, "the loaded runtime is not the stand-in\n");
        return 1;
    }
    standin = control();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
