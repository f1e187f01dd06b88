// Per-frame cost of the NDI window capture (render, fit, send into the
// stand-in runtime) beside a plain copy of one frame, and the frame interval
// the timer holds over five seconds.

#include "StandinControl.h"

#include "ndi/NDIRuntime.h"
#include "ndi/NDISDKEngine.h"

#include <QApplication>
#include <QEventLoop>
#include <QFile>
#include <QGridLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QTimer>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <dlfcn.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace {

using namespace scenovo;

const StandinControl *standin = nullptr;

// A window as busy as the LIVE window: a gradient background, a large clock,
// the artist on stage and the next one, and a grid of technical details.
class BusyWindow : public QWidget
{
public:
    explicit BusyWindow(QSize size)
    {
        setWindowTitle(QStringLiteral("LIVE — ON AIR"));
        auto *grid = new QGridLayout(this);
        const auto addLabel = [grid](const QString &text, int pointSize, bool bold, int row, int column, int span) {
            auto *label = new QLabel(text);
            QFont font = label->font();
            font.setPointSize(pointSize);
            font.setBold(bold);
            label->setFont(font);
            QPalette palette = label->palette();
            palette.setColor(QPalette::WindowText, QColor(240, 240, 240));
            label->setPalette(palette);
            grid->addWidget(label, row, column, 1, span);
        };
        addLabel(QStringLiteral("21:47:12"), 96, true, 0, 0, 4);
        addLabel(QStringLiteral("SUR SCÈNE · Les Nuits Électriques"), 40, true, 1, 0, 4);
        addLabel(QStringLiteral("Fin dans 00:12:48"), 32, false, 2, 0, 4);
        addLabel(QStringLiteral("ENSUITE · Orchestre du Quai — 22:15"), 28, false, 3, 0, 4);
        for (int i = 0; i < 24; ++i)
            addLabel(QStringLiteral("Entrée %1 · SDI %2 · 1080p50").arg(i + 1).arg(i % 4 + 1), 14, i % 3 == 0,
                4 + i / 4, i % 4, 1);
        resize(size);
        show();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        QLinearGradient gradient(0, 0, width(), height());
        gradient.setColorAt(0, QColor(20, 24, 60));
        gradient.setColorAt(1, QColor(120, 20, 40));
        painter.fillRect(rect(), gradient);
    }
};

// A window that paints one solid colour: what is left is the engine's own cost.
class PlainWindow : public QWidget
{
public:
    explicit PlainWindow(QSize size)
    {
        setWindowTitle(QStringLiteral("LIVE — ON AIR"));
        setAttribute(Qt::WA_OpaquePaintEvent);
        resize(size);
        show();
    }

protected:
    void paintEvent(QPaintEvent *) override { QPainter(this).fillRect(rect(), QColor(20, 24, 60)); }
};

NDIConfiguration configurationFor(NDIResolution resolution, NDIFrameRate rate)
{
    NDIConfiguration configuration;
    configuration.resolution = resolution;
    configuration.frameRate = rate;
    return configuration;
}

template<typename Window> void sendWindowFrame(benchmark::State &state, QSize window, NDIResolution resolution)
{
    standin->reset();
    Window shown(window);
    NDISDKEngine engine;
    if (engine.startSender(configurationFor(resolution, NDIFrameRate::fps60))) {
        state.SkipWithError("the engine did not start");
        return;
    }
    for (auto _ : state) {
        if (engine.sendWindowFrame())
            state.SkipWithError("a frame failed");
    }
    engine.stopSender();
    const QSize frame = frameSize(resolution);
    state.SetBytesProcessed(state.iterations() * frame.width() * frame.height() * 4);
    standin->reset();
}

void BM_SendWindowFrame_PlainWindow_HD(benchmark::State &state)
{
    sendWindowFrame<PlainWindow>(state, QSize(1920, 1080), NDIResolution::hd);
}

void BM_SendWindowFrame_PlainWindow_UHD(benchmark::State &state)
{
    sendWindowFrame<PlainWindow>(state, QSize(3840, 2160), NDIResolution::uhd);
}

void BM_SendWindowFrame_1080pWindow_HD(benchmark::State &state)
{
    sendWindowFrame<BusyWindow>(state, QSize(1920, 1080), NDIResolution::hd);
}

void BM_SendWindowFrame_1440x900Window_HD(benchmark::State &state)
{
    sendWindowFrame<BusyWindow>(state, QSize(1440, 900), NDIResolution::hd);
}

void BM_SendWindowFrame_2160pWindow_UHD(benchmark::State &state)
{
    sendWindowFrame<BusyWindow>(state, QSize(3840, 2160), NDIResolution::uhd);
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

// Five seconds of timed output: the interval between frames as the runtime saw them.
template<typename Window>
void frameInterval(benchmark::State &state, NDIResolution resolution, NDIFrameRate rate, QSize window)
{
    for (auto _ : state) {
        standin->reset();
        Window shown(window);
        NDISDKEngine engine;
        if (engine.startSender(configurationFor(resolution, rate))) {
            state.SkipWithError("the engine did not start");
            return;
        }
        QEventLoop loop;
        QTimer::singleShot(5000, Qt::PreciseTimer, &loop, &QEventLoop::quit);
        loop.exec();
        engine.stopSender();

        const int frames = standin->frameCount();
        // The first frame goes out at start, before the timer's rhythm begins.
        std::vector<double> intervalsMs;
        StandinFrame previous {}, current {};
        for (int i = 2; i < frames; ++i) {
            standin->frame(i - 1, &previous);
            standin->frame(i, &current);
            intervalsMs.push_back((current.sentAtNs - previous.sentAtNs) / 1e6);
        }
        if (intervalsMs.empty()) {
            state.SkipWithError("no timed frame");
            return;
        }
        double sum = 0, worst = 0;
        for (double interval : intervalsMs) {
            sum += interval;
            worst = std::max(worst, interval);
        }
        const double mean = sum / intervalsMs.size();
        const double target = framePeriodNs(rate) / 1e6;
        state.counters["frames"] = frames;
        state.counters["target_ms"] = target;
        state.counters["mean_ms"] = mean;
        state.counters["worst_ms"] = worst;
        state.counters["mean_error_pct"] = (mean - target) / target * 100.0;
        state.counters["achieved_fps"] = 1000.0 / mean;
    }
    standin->reset();
}

void BM_FrameInterval_PlainWindow_HD_60fps(benchmark::State &state)
{
    frameInterval<PlainWindow>(state, NDIResolution::hd, NDIFrameRate::fps60, QSize(1920, 1080));
}

void BM_FrameInterval_HD_60fps(benchmark::State &state)
{
    frameInterval<BusyWindow>(state, NDIResolution::hd, NDIFrameRate::fps60, QSize(1920, 1080));
}

void BM_FrameInterval_HD_50fps(benchmark::State &state)
{
    frameInterval<BusyWindow>(state, NDIResolution::hd, NDIFrameRate::fps50, QSize(1920, 1080));
}

void BM_FrameInterval_UHD_30fps(benchmark::State &state)
{
    frameInterval<BusyWindow>(state, NDIResolution::uhd, NDIFrameRate::fps30, QSize(3840, 2160));
}

} // namespace

BENCHMARK(BM_SendWindowFrame_PlainWindow_HD)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SendWindowFrame_PlainWindow_UHD)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SendWindowFrame_1080pWindow_HD)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SendWindowFrame_1440x900Window_HD)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SendWindowFrame_2160pWindow_UHD)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemcpyOneFrame)->Args({1920, 1080})->Args({3840, 2160})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameInterval_PlainWindow_HD_60fps)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameInterval_HD_60fps)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameInterval_HD_50fps)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameInterval_UHD_30fps)->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (!qEnvironmentVariableIsSet(ndiLibraryEnvironmentVariable))
        qputenv(ndiLibraryEnvironmentVariable, SCENOVO_NDI_STANDIN_PATH);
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
