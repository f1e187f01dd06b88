// The NDI output as users run it: the LIVE window with a festival of 600
// artists on air (clock set to a show), both logos, the header's indicators,
// sent by the application's own manager and engine.
//  1. The cost of one frame (render, fit, send into the stand-in runtime), wall
//     and CPU over every thread of the process, beside a window that paints
//     one colour (the engine's own cost) and a memcpy of one frame; batches of
//     each taken in turn.
//  2. Five seconds of timed output at each rate: the intervals the runtime saw
//     and the process's CPU per second, over every thread.
//  3. The paint time of each part of the LIVE window in one frame.

#include "BenchLiveWindow.h"
#include "BenchStats.h"
#include "StandinControl.h"

#include "live/BroadcastView.h"
#include "ndi/NDIManager.h"
#include "ndi/NDIRuntime.h"
#include "ndi/NDISDKEngine.h"
#include "platform/Settings.h"

#include <QApplication>
#include <QEventLoop>
#include <QFile>
#include <QMap>
#include <QPainter>
#include <QSet>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <dlfcn.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace {

using namespace scenovo;
using namespace scenovo::bench;

const StandinControl *standin = nullptr;

void runFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

// A window that paints one colour: what is left is the engine's own cost.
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

enum class Shown { live, plain };

// The manager sending one window, shown for as long as it lives.
struct Output
{
    Output(Settings &settings, Shown shown, QSize window, NDIResolution resolution, NDIFrameRate rate)
        : manager(std::make_unique<NDISDKEngine>(), settings)
    {
        NDIConfiguration configuration = manager.configuration();
        configuration.source = NDISource::live;
        configuration.resolution = resolution;
        configuration.frameRate = rate;
        manager.setConfiguration(configuration);
        if (shown == Shown::live)
            live = std::make_unique<bench::OnAirLiveWindow>(window, settings, &manager, nullptr);
        else
            plain = std::make_unique<PlainWindow>(window);
        QCoreApplication::processEvents();
        manager.startNDI();
    }

    ~Output() { manager.stopNDI(); }

    bool running() const { return manager.status().kind == NDIManager::Status::Kind::running; }
    NDISDKEngine *engine() const { return static_cast<NDISDKEngine *>(manager.engine()); }

    NDIManager manager;
    std::unique_ptr<bench::OnAirLiveWindow> live;
    std::unique_ptr<PlainWindow> plain;
};

struct FrameCost
{
    std::vector<double> wallMs;
    std::vector<double> cpuMs;
};

// One batch of frames sent back to back, each timed, wall and process CPU.
void sendBatch(Settings &settings, Shown shown, QSize window, NDIResolution resolution, FrameCost &cost)
{
    standin->reset();
    Output output(settings, shown, window, resolution, NDIFrameRate::fps60);
    if (!output.running()) {
        std::printf("  the output did not start: %s\n", qPrintable(output.manager.statusText()));
        return;
    }
    if (output.live && !output.live->isOnAir())
        std::printf("  the LIVE window is not on air\n");
    constexpr int kFrames = 12;
    for (int i = 0; i < kFrames; ++i) {
        const double cpu = (processCpuSeconds() * 1e3);
        const std::int64_t start = nowNs();
        if (output.engine()->sendWindowFrame())
            std::printf("  a frame failed\n");
        cost.wallMs.push_back((nowNs() - start) / 1e6);
        cost.cpuMs.push_back((processCpuSeconds() * 1e3) - cpu);
        // The window's own life between frames: its clock, its repaints.
        QCoreApplication::processEvents();
    }
}

void memcpyBatch(QSize frame, FrameCost &cost)
{
    const std::size_t bytes = std::size_t(frame.width()) * frame.height() * 4;
    std::vector<std::uint8_t> from(bytes, 7), to(bytes, 0);
    std::memcpy(to.data(), from.data(), bytes);
    for (int i = 0; i < 12; ++i) {
        const double cpu = (processCpuSeconds() * 1e3);
        const std::int64_t start = nowNs();
        std::memcpy(to.data(), from.data(), bytes);
        asm volatile("" : : "r"(to.data()) : "memory");
        cost.wallMs.push_back((nowNs() - start) / 1e6);
        cost.cpuMs.push_back((processCpuSeconds() * 1e3) - cpu);
    }
}

void printCost(const char *name, const FrameCost &cost, double floorMs)
{
    const double wall = median(cost.wallMs);
    std::printf("  %-40s wall median %7.2f ms (min %7.2f)  CPU median %7.2f ms", name, wall, minimum(cost.wallMs),
        median(cost.cpuMs));
    if (floorMs > 0)
        std::printf("  = %5.1fx memcpy", wall / floorMs);
    std::printf("\n");
}

void frameCosts(Settings &settings, QSize window, NDIResolution resolution, const char *label)
{
    FrameCost live, plain, copy;
    // Batches in turn, three rounds, so a change in the machine's load falls on all three.
    for (int round = 0; round < 3; ++round) {
        sendBatch(settings, Shown::live, window, resolution, live);
        sendBatch(settings, Shown::plain, window, resolution, plain);
        memcpyBatch(frameSize(resolution), copy);
    }
    const double floor = median(copy.wallMs);
    std::printf(" %s\n", label);
    printCost("LIVE window, on air", live, floor);
    printCost("one-colour window (the engine alone)", plain, floor);
    printCost("memcpy of one frame", copy, 0);
}

// Five seconds of the manager's own timed output.
void timedOutput(Settings &settings, Shown shown, QSize window, NDIResolution resolution, NDIFrameRate rate)
{
    standin->reset();
    Output output(settings, shown, window, resolution, rate);
    if (!output.running()) {
        std::printf("  the output did not start: %s\n", qPrintable(output.manager.statusText()));
        return;
    }
    const double cpuBefore = (processCpuSeconds() * 1e3);
    const std::int64_t start = nowNs();
    runFor(5000);
    const double wallS = (nowNs() - start) / 1e9;
    const double cpu = (processCpuSeconds() * 1e3) - cpuBefore;
    const bool onAir = !output.live || output.live->isOnAir();
    output.manager.stopNDI();

    // The first frame goes out at start, before the timer's rhythm begins.
    std::vector<double> intervals;
    StandinFrame previous {}, current {};
    for (int i = 2; i < standin->frameCount(); ++i) {
        standin->frame(i - 1, &previous);
        standin->frame(i, &current);
        intervals.push_back((current.sentAtNs - previous.sentAtNs) / 1e6);
    }
    const double target = framePeriodNs(rate) / 1e6;
    double sum = 0, worst = 0;
    int within = 0;
    for (double interval : intervals) {
        sum += interval;
        worst = std::max(worst, interval);
        within += std::abs(interval - target) <= target * 0.01 ? 1 : 0;
    }
    const double mean = intervals.empty() ? 0 : sum / intervals.size();
    std::printf("  %-6s %4d x %-4d -> %s @ %2d fps: frames %3d  mean %6.2f ms (target %5.2f)  worst %6.2f"
                "  within 1%%: %3.0f%%  achieved %5.1f fps  CPU %4.0f ms/s (all threads)%s\n",
        shown == Shown::live ? "LIVE" : "plain", window.width(), window.height(),
        resolution == NDIResolution::hd ? "HD " : "UHD", rawValue(rate), standin->frameCount(), mean, target, worst,
        intervals.empty() ? 0.0 : 100.0 * within / intervals.size(), mean > 0 ? 1000.0 / mean : 0.0, cpu / wallS,
        onAir ? "" : "  (LIVE window NOT on air)");
}

// Runs each paint of the window's widgets itself and adds up its time by
// widget, children apart, so the frame's cost can be told by part.
class PaintTimer : public QObject
{
public:
    QMap<QString, double> totalMs;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Paint || m_inside.contains(watched))
            return false;
        m_inside.insert(watched);
        const std::int64_t start = nowNs();
        watched->event(event);
        const QString name
            = QString::fromLatin1(watched->metaObject()->className()) + QLatin1Char(' ') + watched->objectName();
        totalMs[name] += (nowNs() - start) / 1e6;
        m_inside.remove(watched);
        return true;
    }

private:
    QSet<QObject *> m_inside;
};

void paintsByWidget(Settings &settings)
{
    standin->reset();
    Output output(settings, Shown::live, QSize(1920, 1080), NDIResolution::hd, NDIFrameRate::fps60);
    if (!output.running())
        return;
    PaintTimer timer;
    output.live->view()->installEventFilter(&timer);
    for (QWidget *widget : output.live->view()->findChildren<QWidget *>())
        widget->installEventFilter(&timer);
    constexpr int kFrames = 20;
    const std::int64_t start = nowNs();
    for (int i = 0; i < kFrames; ++i)
        output.engine()->sendWindowFrame();
    std::printf("  1920 x 1080 window -> HD: %.2f ms a frame in all; paints over 0.1 ms a frame:\n",
        (nowNs() - start) / 1e6 / kFrames);
    for (auto it = timer.totalMs.cbegin(); it != timer.totalMs.cend(); ++it) {
        if (it.value() / kFrames > 0.1)
            std::printf("    %-50s %6.2f ms\n", qPrintable(it.key()), it.value() / kFrames);
    }
}

} // namespace

int main(int argc, char **argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (!qEnvironmentVariableIsSet(ndiLibraryEnvironmentVariable))
        qputenv(ndiLibraryEnvironmentVariable, SCENOVO_NDI_STANDIN_PATH);
    // The output's settings go to settings of this run only.
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    QApplication app(argc, argv);
    if (!loadNDIRuntime()) {
        std::fprintf(stderr, "no NDI runtime at %s\n", qgetenv(ndiLibraryEnvironmentVariable).constData());
        return 1;
    }
    void *handle = dlopen(QFile::encodeName(ndiRuntimePath()).constData(), RTLD_NOW | RTLD_NOLOAD);
    using ControlFn = const StandinControl *(*)();
    auto control = handle ? reinterpret_cast<ControlFn>(dlsym(handle, "scenovo_standin_control")) : nullptr;
    if (!control) {
        std::fprintf(stderr, "the loaded runtime is not the stand-in\n");
        return 1;
    }
    standin = control();
    Settings settings;
    // A section number as the only argument runs that section alone.
    const QByteArray only = argc > 1 ? QByteArray(argv[1]) : QByteArray();
    double load[3] = {};
    getloadavg(load, 3);
    std::printf("NDI output of the LIVE window (600 artists on air, both logos); load %.1f %.1f %.1f\n\n", load[0],
        load[1], load[2]);

    if (only.isEmpty() || only == "1") {
        std::printf("1. One frame, sent back to back (3 rounds of 12 frames each, in turn)\n");
        frameCosts(settings, QSize(1920, 1080), NDIResolution::hd, "1920 x 1080 window -> HD frame");
        frameCosts(settings, QSize(1440, 900), NDIResolution::hd, "1440 x 900 window -> HD frame");
        frameCosts(settings, QSize(3840, 2160), NDIResolution::uhd, "3840 x 2160 window -> UHD frame");
    }
    if (only.isEmpty() || only == "2") {
        std::printf("\n2. Five seconds of timed output, in turn\n");
        timedOutput(settings, Shown::plain, QSize(1920, 1080), NDIResolution::hd, NDIFrameRate::fps60);
        timedOutput(settings, Shown::live, QSize(1920, 1080), NDIResolution::hd, NDIFrameRate::fps60);
        timedOutput(settings, Shown::live, QSize(1920, 1080), NDIResolution::hd, NDIFrameRate::fps50);
        timedOutput(settings, Shown::plain, QSize(3840, 2160), NDIResolution::uhd, NDIFrameRate::fps30);
        timedOutput(settings, Shown::live, QSize(3840, 2160), NDIResolution::uhd, NDIFrameRate::fps30);
    }
    if (only.isEmpty() || only == "3") {
        std::printf("\n3. Where a LIVE frame's time goes, by widget\n");
        paintsByWidget(settings);
    }
    getloadavg(load, 3);
    std::printf("\nload at the end %.1f %.1f %.1f\n", load[0], load[1], load[2]);
    standin->reset();
    return 0;
}
