// The idle main window: CPU time of the whole process (every thread, from
// getrusage) per second of wall time, the main window shown offscreen on a
// festival of 10 and of 1,000 full artists, all on the shown day, its clock
// set to 21:30 so a show is on air and the next one is counted down.
//
// Usage: bench_tick [seconds per size, default 30]
// Each size runs in a child process of its own, in three rounds that
// alternate the sizes, so both see the same machine load.

#include "BenchApp.h"
#include "live/SecondTicker.h"
#include "mainwindow/MissionControlView.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

using namespace scenovo;
using namespace scenovo::bench;

namespace {

constexpr int kRounds = 3;
constexpr int kWarmUpMs = 2500;

struct Result
{
    double cpuMsPerSecond = 0;
    int ticks = 0;
};

int runChild(int argc, char *argv[], int artists, int seconds, int resultFd)
{
    PrivateHome home;
    QApplication application(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Scenovo"));
    QApplication::setApplicationName(QStringLiteral("Scenovo"));
    const QDate today = QDate::currentDate();
    RunningApp running = startApp(
        home.storeFolder(), {benchFestival(artists, today, true)}, clockStartingAt(QDateTime(today, QTime(21, 30, 0))));
    running.mainWindow->resize(1440, 900);

    auto *view = running.mainWindow->findChild<MissionControlView *>();
    Result result;
    double cpuAtStart = 0;
    qint64 wallAtStart = 0;
    QObject::connect(view->ticker(), &SecondTicker::tick, [&] { ++result.ticks; });
    QTimer::singleShot(kWarmUpMs, [&] {
        result.ticks = 0;
        cpuAtStart = processCpuSeconds();
        wallAtStart = QDateTime::currentMSecsSinceEpoch();
        QTimer::singleShot(seconds * 1000, [&] {
            const double cpuMs = (processCpuSeconds() - cpuAtStart) * 1000.0;
            const double wallS = double(QDateTime::currentMSecsSinceEpoch() - wallAtStart) / 1000.0;
            result.cpuMsPerSecond = cpuMs / wallS;
            if (::write(resultFd, &result, sizeof result) != sizeof result)
                std::_Exit(2);
            std::_Exit(0);
        });
    });
    return QApplication::exec();
}

Result runSize(const char *self, int artists, int seconds)
{
    int fds[2];
    if (::pipe(fds) != 0)
        std::exit(1);
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(fds[0]);
        const std::string a = std::to_string(artists), s = std::to_string(seconds), fd = std::to_string(fds[1]);
        ::execl(self, self, "--child", a.c_str(), s.c_str(), fd.c_str(), static_cast<char *>(nullptr));
        std::_Exit(127);
    }
    ::close(fds[1]);
    Result result;
    const bool read = ::read(fds[0], &result, sizeof result) == sizeof result;
    ::close(fds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!read) {
        std::fprintf(stderr, "the %d-artist run failed\n", artists);
        std::exit(1);
    }
    return result;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc == 5 && std::string(argv[1]) == "--child")
        return runChild(1, argv, std::atoi(argv[2]), std::atoi(argv[3]), std::atoi(argv[4]));

    const int total = argc > 1 ? std::max(3, std::atoi(argv[1])) : 30;
    const int perRound = total / kRounds;
    const int sizes[] = {10, 1000};
    double cpu[2] = {0, 0};
    int ticks[2] = {0, 0};
    std::printf("Idle main window, clock at 21:30, %d s per size in %d rounds\n", perRound * kRounds, kRounds);
    for (int round = 0; round < kRounds; ++round) {
        for (int s = 0; s < 2; ++s) {
            const Result r = runSize("/proc/self/exe", sizes[s], perRound);
            std::printf("  round %d, %4d artists: %6.3f ms CPU per second (%d ticks)\n", round + 1, sizes[s],
                r.cpuMsPerSecond, r.ticks);
            std::fflush(stdout);
            cpu[s] += r.cpuMsPerSecond / kRounds;
            ticks[s] += r.ticks;
        }
    }
    std::printf("    10 artists: %6.3f ms CPU per second of wall time (%d ticks)\n", cpu[0], ticks[0]);
    std::printf("  1000 artists: %6.3f ms CPU per second of wall time (%d ticks)\n", cpu[1], ticks[1]);
    std::printf("  ratio:        %6.2f   (aims: at most 1 ms/s at 1000, ratio at most 2)\n", cpu[1] / cpu[0]);
    return 0;
}
