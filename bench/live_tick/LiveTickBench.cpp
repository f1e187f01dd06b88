// The once-a-second refreshes of the live views over 1,000 artists on the
// selected day, with a show on air at the injected clock:
//  - one LIVE window refresh and one Mission Control refresh (planning panel
//    and artist sheet shown), interleaved with the show time rules alone
//    (currentLiveArtist + nextLiveArtist over the store), the floor either
//    refresh has to pay;
//  - the QObjects created and destroyed over 60 ticks of each view, counted
//    by the core's object hooks;
//  - the CPU an idle, shown LIVE window takes over 60 s of real ticks.

#include "BenchArtist.h"
#include "BenchStats.h"
#include "artist/ArtistPanel.h"
#include "live/BroadcastView.h"
#include "live/SecondTicker.h"
#include "live/ShowTimeRules.h"
#include "mainwindow/MissionControlView.h"
#include "planning/PlanningPanel.h"
#include "platform/NotificationHub.h"
#include "platform/Settings.h"
#include "platform/UuidText.h"
#include "store/FestivalStore.h"
#include "ui/AppStores.h"
#include "ui/SelectedArtistBinding.h"
#include "ui/ShowColorsStore.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>
#include <private/qhooks_p.h>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

using namespace scenovo;
using namespace scenovo::bench;

namespace {

constexpr int kArtists = 1000;
constexpr int kRounds = 400;

// ---- QObject counting through the core's hooks ----

qint64 g_created = 0;
qint64 g_destroyed = 0;
QHooks::AddQObjectCallback g_previousAdd = nullptr;
QHooks::RemoveQObjectCallback g_previousRemove = nullptr;

void countAdd(QObject *object)
{
    ++g_created;
    if (g_previousAdd)
        g_previousAdd(object);
}

void countRemove(QObject *object)
{
    ++g_destroyed;
    if (g_previousRemove)
        g_previousRemove(object);
}

void installObjectHooks()
{
    g_previousAdd = reinterpret_cast<QHooks::AddQObjectCallback>(qtHookData[QHooks::AddQObject]);
    g_previousRemove = reinterpret_cast<QHooks::RemoveQObjectCallback>(qtHookData[QHooks::RemoveQObject]);
    qtHookData[QHooks::AddQObject] = reinterpret_cast<quintptr>(&countAdd);
    qtHookData[QHooks::RemoveQObject] = reinterpret_cast<quintptr>(&countRemove);
}

struct ObjectCount
{
    qint64 created;
    qint64 destroyed;
};

ObjectCount countObjects(const std::function<void()> &work)
{
    const qint64 created = g_created;
    const qint64 destroyed = g_destroyed;
    work();
    return {g_created - created, g_destroyed - destroyed};
}

// ---- the festival ----

// 20:00:30 on the festival's day: a show started at 19:21 is on air, and
// the next starts at 20:01.
QDateTime onAir()
{
    return QDateTime(QDate::currentDate(), QTime(20, 0, 30), Qt::LocalTime);
}

QString hhmm(int minutes)
{
    minutes %= 24 * 60;
    return QStringLiteral("%1:%2")
        .arg(minutes / 60, 2, 10, QLatin1Char('0'))
        .arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

struct World
{
    QTemporaryDir dir;
    std::unique_ptr<Settings> settings;
    std::unique_ptr<NotificationHub> hub;
    std::unique_ptr<FestivalStore> store;
    std::unique_ptr<ShowColorsStore> colors;
    AppStores stores;
    QUuid selected;
};

World &world()
{
    static World w = [] {
        World made;
        qputenv("HOME", made.dir.path().toUtf8());
        made.settings = std::make_unique<Settings>();
        made.hub = std::make_unique<NotificationHub>();
        made.store = std::make_unique<FestivalStore>(made.dir.filePath(QStringLiteral("store")));
        made.colors = std::make_unique<ShowColorsStore>(*made.settings);
        FestivalProject project;
        project.id = QUuid::createUuid();
        project.profile = made.store->defaultProfile();
        project.profile.id = QUuid::createUuid();
        project.profile.name = QStringLiteral("Festival du Bout du Monde");
        project.profile.location = QStringLiteral("Crozon");
        const QUuid day = project.profile.days.first().id;
        project.profile.selectedDayID = day;
        // Four stages, shows of 40 minutes starting every 38 s or so from
        // 12:00 to 22:40, as a long day of overlapping stages.
        for (int i = 0; i < kArtists; ++i) {
            Artist artist = bench::benchArtist(i, day);
            const int start = 12 * 60 + (i * 16) / 25;
            artist.showStart = hhmm(start);
            artist.showEnd = hhmm(start + 40);
            artist.stage = QStringLiteral("SCÈNE %1").arg(i % 4 + 1);
            project.artists.append(artist);
        }
        made.selected = project.artists.at(kArtists / 3).id;
        made.store->setProjects({project});
        made.store->selectProject(project.id);
        made.stores.festivalStore = made.store.get();
        made.stores.showColors = made.colors.get();
        made.stores.settings = made.settings.get();
        made.stores.notifications = made.hub.get();
        made.stores.openWindow = [](const QString &) {};
        return made;
    }();
    return w;
}

double msSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

double percentile(std::vector<double> values, double p)
{
    std::sort(values.begin(), values.end());
    return values.at(std::min(values.size() - 1, size_t(p * double(values.size()))));
}

double cpuSeconds()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
        + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

void settle()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    installObjectHooks();
    World &w = world();
    FestivalStore &store = *w.store;

    const QDateTime start = onAir();
    QDateTime now = start;
    const WallClock clock = [&now] { return now; };

    auto live = std::make_unique<BroadcastView>(w.stores, nullptr, clock);
    live->resize(1440, 900);
    live->show();
    // The artist sheet shows an artist chosen in the planning.
    SelectedArtistBinding(w.settings.get()).setArtistID(w.selected);
    auto mission = std::make_unique<MissionControlView>(w.stores, nullptr, clock);
    mission->resize(1380, 820);
    mission->show();
    settle();
    // The real tickers stay out of the timed rounds: the bench drives refresh.
    live->ticker()->stop();
    mission->ticker()->stop();

    const std::optional<Artist> sheet = mission->artistPanel()->shownArtist();
    if (!live->currentArtist() || !sheet || sheet->id != w.selected || !mission->planningPanel()->isVisible()) {
        std::fprintf(stderr, "set-up failed: no show on air or the sheet is not shown\n");
        return 1;
    }

    // Interleaved rounds, one second apart, so each sees the same clock and
    // machine load; the views paint after each round as on screen, and the
    // order turns every round so none always runs first, on cold caches.
    std::vector<double> rules, liveRefresh, missionRefresh, missionFallback;
    int sink = 0;
    const std::function<void()> measures[] = {
        [&] {
            const auto t = std::chrono::steady_clock::now();
            const std::optional<Artist> current = currentLiveArtist(store, now);
            const std::optional<Artist> next = nextLiveArtist(store, now);
            rules.push_back(msSince(t));
            sink += (current ? 1 : 0) + (next ? 1 : 0);
        },
        [&] {
            const auto t = std::chrono::steady_clock::now();
            live->refresh(now);
            liveRefresh.push_back(msSince(t));
        },
        [&] {
            const auto t = std::chrono::steady_clock::now();
            mission->refresh(now);
            missionRefresh.push_back(msSince(t));
        },
    };
    for (int round = 0; round < kRounds; ++round) {
        now = start.addSecs(round % 300);
        for (int i = 0; i < 3; ++i)
            measures[(round + i) % 3]();
        settle();
    }

    // The same with a stored selection that names no artist, so every tick
    // also looks for the artist on stage.
    w.settings->setValue(QString::fromLatin1(kSelectedArtistIDKey), QStringLiteral("abc"));
    for (int round = 0; round < kRounds / 4; ++round) {
        now = start.addSecs(round);
        const auto t = std::chrono::steady_clock::now();
        mission->refresh(now);
        missionFallback.push_back(msSince(t));
        settle();
    }
    SelectedArtistBinding(w.settings.get()).setArtistID(w.selected);
    settle();

    // Objects made or freed over 60 ticks, painting included.
    now = start;
    const ObjectCount liveObjects = countObjects([&] {
        for (int i = 0; i < 60; ++i) {
            now = now.addSecs(1);
            live->refresh(now);
            settle();
        }
    });
    now = start;
    const ObjectCount missionObjects = countObjects([&] {
        for (int i = 0; i < 60; ++i) {
            now = now.addSecs(1);
            mission->refresh(now);
            settle();
        }
    });

    // The LIVE window alone on screen for 60 s of real seconds, its own
    // ticker driving it from a clock that runs from the show on air.
    mission.reset();
    QElapsedTimer real;
    real.start();
    const WallClock running = [&real, start] { return start.addMSecs(real.elapsed()); };
    live = std::make_unique<BroadcastView>(w.stores, nullptr, running);
    live->resize(1440, 900);
    live->show();
    settle();
    const int idleSeconds = qEnvironmentVariableIntValue("LIVE_TICK_IDLE_SECONDS") > 0
        ? qEnvironmentVariableIntValue("LIVE_TICK_IDLE_SECONDS")
        : 60;
    const double cpuBefore = cpuSeconds();
    QElapsedTimer wall;
    wall.start();
    QEventLoop loop;
    QTimer::singleShot(idleSeconds * 1000, &loop, &QEventLoop::quit);
    loop.exec();
    const double idleCpu = (cpuSeconds() - cpuBefore) / (double(wall.elapsed()) / 1000.0);

    const double floor = median(rules);
    std::printf(
        "\nLive refreshes, 1,000 artists on the selected day, a show on air (%d interleaved rounds)\n", kRounds);
    std::printf(
        "  rules alone (current + next):          %8.3f ms median, p95 %8.3f ms\n", floor, percentile(rules, 0.95));
    std::printf("  LIVE window refresh:                   %8.3f ms median, p95 %8.3f ms, ratio %5.2f (aim 2, 5 ms)\n",
        median(liveRefresh), percentile(liveRefresh, 0.95), median(liveRefresh) / floor);
    std::printf("  Mission Control refresh:               %8.3f ms median, p95 %8.3f ms, ratio %5.2f (aim 2, 5 ms)\n",
        median(missionRefresh), percentile(missionRefresh, 0.95), median(missionRefresh) / floor);
    std::printf("  Mission Control, selection unresolved: %8.3f ms median, p95 %8.3f ms, ratio %5.2f\n",
        median(missionFallback), percentile(missionFallback, 0.95), median(missionFallback) / floor);
    std::printf("  QObjects over 60 ticks, LIVE:          %lld created, %lld destroyed (aim 0)\n",
        static_cast<long long>(liveObjects.created), static_cast<long long>(liveObjects.destroyed));
    std::printf("  QObjects over 60 ticks, Mission Ctrl:  %lld created, %lld destroyed (aim 0)\n",
        static_cast<long long>(missionObjects.created), static_cast<long long>(missionObjects.destroyed));
    std::printf("  idle LIVE window over %d s:            %8.2f %% of one core (aim under 1 %%)\n", idleSeconds,
        100.0 * idleCpu);
    return sink >= 0 ? 0 : 1;
}
