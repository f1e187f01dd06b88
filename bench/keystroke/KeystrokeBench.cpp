// One keystroke in the running application: the main window open offscreen on
// a festival of 600 full artists with both logos (nine more festivals of 100
// beside it), one artist's notes set through the store as an editor does.
// Interleaved round by round with the same edit on a store nobody listens to
// and with a bare QSaveFile of the same bytes, wall and CPU time each:
// - the edit call: the store, its save and every listener it runs at once;
// - the edit with the event loop drained after it (layout and paint).

#include "BenchApp.h"
#include "store/FestivalStore.h"

#include <QApplication>
#include <QFile>
#include <QSaveFile>
#include <QWidget>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

using namespace scenovo;
using namespace scenovo::bench;

namespace {

constexpr int kRounds = 60;

void print(const char *label, const WallCpuSamples &sample, const WallCpuSamples &floor)
{
    std::printf("  %-44s wall %7.2f ms (min %6.2f)  cpu %7.2f ms   x%.2f of the save alone\n", label,
        median(sample.wallMs), minimum(sample.wallMs), median(sample.cpuMs),
        median(sample.wallMs) / median(floor.wallMs));
}

// One edit and what follows it on screen; a function of its own so a
// profiler can collect inside it alone (valgrind --toggle-collect=profiledEdit*).
[[gnu::noinline]] void profiledEdit(FestivalStore &store, const QUuid &artistID, int i)
{
    store.updateArtistStringField(artistID, ArtistTextField::notes, QStringLiteral("Note %1").arg(i));
    drainEvents();
}

} // namespace

int main(int argc, char *argv[])
{
    PrivateHome home;
    QApplication application(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Scenovo"));
    QApplication::setApplicationName(QStringLiteral("Scenovo"));

    const QDate today = QDate::currentDate();
    QList<FestivalProject> projects {benchFestival(600, today, true)};
    for (int i = 0; i < 9; ++i)
        projects.append(benchFestival(100, today, false));
    const QUuid artistID = projects.first().artists.at(300).id;

    RunningApp running = startApp(home.storeFolder(), projects, systemWallClock());
    running.mainWindow->resize(1440, 900);
    drainEvents();
    FestivalStore &store = *running.app->stores().festivalStore;

    QTemporaryDir bareDir;
    FestivalStore bare(bareDir.path());
    bare.setProjects(projects);
    bare.saveProjects();
    bare.selectProject(projects.first().id);

    // The first edit encodes every record once; keystrokes come after.
    store.updateArtistStringField(artistID, ArtistTextField::notes, QStringLiteral("warm-up"));
    bare.updateArtistStringField(artistID, ArtistTextField::notes, QStringLiteral("warm-up"));
    drainEvents();
    QFile written(store.projectsPath());
    written.open(QIODevice::ReadOnly);
    const QByteArray bytes = written.readAll();
    const QString alonePath = bareDir.filePath(QStringLiteral("alone.json"));

    // Under a profiler: the app's edits alone.
    if (argc > 1 && QByteArray(argv[1]) == "--edits-only") {
        const int edits = argc > 2 ? QByteArray(argv[2]).toInt() : 300;
        for (int i = 0; i < edits; ++i)
            profiledEdit(store, artistID, i);
        std::_Exit(0);
    }

    WallCpuSamples call, withPaint, bareStore, saveAlone;
    for (int i = 0; i < kRounds; ++i) {
        const QString note = QStringLiteral("Note %1").arg(i);
        measureWallCpu(call, [&] { store.updateArtistStringField(artistID, ArtistTextField::notes, note + u'a'); });
        drainEvents();
        measureWallCpu(withPaint, [&] {
            store.updateArtistStringField(artistID, ArtistTextField::notes, note + u'b');
            drainEvents();
        });
        measureWallCpu(bareStore, [&] { bare.updateArtistStringField(artistID, ArtistTextField::notes, note); });
        measureWallCpu(saveAlone, [&] {
            QSaveFile file(alonePath);
            file.open(QIODevice::WriteOnly);
            file.write(bytes);
            file.commit();
        });
    }

    std::printf("Festivals file %.2f MB; 600 artists with two logos on the shown festival; %d rounds, medians\n",
        double(bytes.size()) / 1e6, kRounds);
    print("edit in the running app (call)", call, saveAlone);
    print("edit in the running app, events drained", withPaint, saveAlone);
    print("same edit, store without listeners", bareStore, saveAlone);
    print("QSaveFile of the same bytes", saveAlone, saveAlone);
    std::fflush(stdout);
    std::_Exit(0);
}
