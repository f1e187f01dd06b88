// The artist sheet over a festival of 1,000 fully populated artists:
//  - one keystroke in "Nom de l’artiste", typed into the real field until the
//    festivals file is committed, beside the store's setter alone;
//  - the sheet's refresh after another artist's edit, and how many widgets it
//    creates (none expected);
//  - adding a 1 GB document beside cp copying the same file.

#include "BenchArtist.h"
#include "artist/ArtistPanel.h"
#include "artist/ArtistPlanningSection.h"
#include "artist/ArtistWidgets.h"
#include "artist/CollapsibleSection.h"
#include "store/FestivalStore.h"
#include "ui/AppStores.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

using namespace scenovo;

namespace {

// The folder is declared before the store, so it is destroyed after it and the store never
// outlives its files.
struct World
{
    QTemporaryDir dir;
    std::unique_ptr<FestivalStore> store;
    QUuid shown;
    QUuid other;
};

// Built on the first call and shared by all benchmarks and the summary after them, so an edit made
// by one is still there for the next.
World &world()
{
    static World w = [] {
        World made;
        made.store = std::make_unique<FestivalStore>(made.dir.filePath(QStringLiteral("store")));
        FestivalProject project;
        project.id = QUuid::createUuid();
        project.profile = made.store->defaultProfile();
        project.profile.id = QUuid::createUuid();
        project.profile.departmentModules.audio = true;
        for (int i = 0; i < 1000; ++i)
            project.artists.append(bench::benchArtist(i, project.profile.days.first().id));
        // The project has to be in the store before it can be selected by its id.
        made.store->setProjects({project});
        made.store->selectProject(project.id);
        // Two different artists: the sheet shows one, while edits to the other make the store
        // change without touching what the sheet displays.
        made.shown = project.artists.at(500).id;
        made.other = project.artists.at(10).id;
        made.store->saveProjects();
        return made;
    }();
    return w;
}

// Each caller gets a sheet of its own over the shared store, opened before any timing starts. The
// window is made active before the field asks for focus, because Qt grants focus only within the
// active window; the events are then processed so that pending layout and painting are done.
std::unique_ptr<ArtistPanel> openSheet()
{
    AppStores stores;
    stores.festivalStore = world().store.get();
    auto panel = std::make_unique<ArtistPanel>(stores, world().shown);
    panel->resize(420, 1200);
    panel->show();
    panel->planningSection()->setExpanded(true);
    QApplication::setActiveWindow(panel.get());
    panel->planning()->nameCard()->field()->setFocus();
    QCoreApplication::processEvents();
    return panel;
}

// Alternately types a letter and erases it, so the name stays short.
void keystroke(QLineEdit *field, int i)
{
    // Parity decides, so a caller must count up from an even index: 0 types the letter and 1
    // erases it. An even number of calls leaves the name as it was.
    if (i % 2 == 0)
        QTest::keyClick(field, Qt::Key_A);
    else
        QTest::keyClick(field, Qt::Key_Backspace);
}

// Takes a copy, so the caller's order survives the sort. With an even count it returns the upper
// of the two middle values: 40 runs give index 20, the 21st smallest. An empty list makes at()
// throw.
double medianOf(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

// Hands the run's index to the work, which lets keystroke alternate, and returns the times in the
// order they were taken.
std::vector<double> timeRuns(int runs, const std::function<void(int)> &work)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        const auto start = std::chrono::steady_clock::now();
        work(i);
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    return times;
}

void BM_FieldSetter(benchmark::State &state)
{
    int i = 0;
    // The two names alternate, so each call brings a real change and not a value the store already
    // holds.
    for (auto _ : state)
        world().store->updateArtistStringField(
            world().shown, ArtistTextField::name, (i++ % 2) ? QStringLiteral("Artiste") : QStringLiteral("Artistea"));
}
BENCHMARK(BM_FieldSetter)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_KeystrokeInNameField(benchmark::State &state)
{
    const auto panel = openSheet();
    QLineEdit *field = panel->planning()->nameCard()->field();
    int i = 0;
    for (auto _ : state)
        keystroke(field, i++);
}
BENCHMARK(BM_KeystrokeInNameField)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Only refresh is timed; the edit that precedes it runs while the clock is paused. The counting
// text makes each edit differ from the one before.
void BM_RefreshAfterAnotherArtistsEdit(benchmark::State &state)
{
    const auto panel = openSheet();
    int i = 0;
    const qsizetype widgets = panel->findChildren<QWidget *>().size();
    for (auto _ : state) {
        state.PauseTiming();
        world().store->updateArtistStringField(world().other, ArtistTextField::notes, QString::number(i++));
        state.ResumeTiming();
        panel->refresh();
    }
    // Compares the number of widgets alive before and after the whole loop, so it is a total and
    // not a figure per refresh.
    state.counters["widgetsCreated"] = double(panel->findChildren<QWidget *>().size() - widgets);
}
BENCHMARK(BM_RefreshAfterAnotherArtistsEdit)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

QString bigFile()
{
    const QString path = world().dir.filePath(QStringLiteral("concert-1GB.mov"));
    // Written once, then reused by both 1 GB benchmarks and the summary. Callers fetch the path
    // before timing, so creating the file is not measured.
    if (QFile::exists(path))
        return path;
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    QByteArray block(1 << 20, Qt::Uninitialized);
    QRandomGenerator generator(7);
    for (int i = 0; i < 1024; ++i) {
        // Refilled for each of the 1024 blocks of 1 MiB, so the file is not one block repeated. A
        // block divides evenly into 262,144 words.
        generator.fillRange(reinterpret_cast<quint32 *>(block.data()), block.size() / 4);
        file.write(block);
    }
    return path;
}

// The removal is part of the timed work, as it is in cpAndRemove, so the two stay comparable and
// the copies do not fill the disk. The document is read only after ok().
void addAndRemove(const QString &source)
{
    const DocumentAddResult result
        = world().store->addArtistDocument(QUrl::fromLocalFile(source), world().shown, QStringLiteral("video"));
    if (result.ok())
        world().store->removeArtistDocument(*result.document, world().shown);
}

void cpAndRemove(const QString &source)
{
    const QString target = world().dir.filePath(QStringLiteral("cp-copy.mov"));
    // execute blocks until cp has ended, so the figure includes starting the process.
    QProcess::execute(QStringLiteral("cp"), {source, target});
    QFile::remove(target);
}

void BM_AddDocument1GB(benchmark::State &state)
{
    const QString source = bigFile();
    for (auto _ : state)
        addAndRemove(source);
}
// A fixed count, because each iteration moves a gigabyte; left to itself, the library would choose
// how often to repeat.
BENCHMARK(BM_AddDocument1GB)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Cp1GB(benchmark::State &state)
{
    const QString source = bigFile();
    for (auto _ : state)
        cpAndRemove(source);
}
BENCHMARK(BM_Cp1GB)->Unit(benchmark::kMillisecond)->Iterations(3);

void printSummary()
{
    const auto panel = openSheet();
    QLineEdit *field = panel->planning()->nameCard()->field();
    // One letter and its erasure, untimed, so the first-use costs of typing stay out of the
    // medians and the name is back to its start.
    keystroke(field, 0);
    keystroke(field, 1);
    const double setter = medianOf(timeRuns(40, [](int i) {
        world().store->updateArtistStringField(
            world().shown, ArtistTextField::name, (i % 2) ? QStringLiteral("Artiste") : QStringLiteral("Artistea"));
    }));
    const double typed = medianOf(timeRuns(40, [&](int i) { keystroke(field, i); }));
    const qsizetype widgets = panel->findChildren<QWidget *>().size();
    std::vector<double> refreshes;
    for (int i = 0; i < 200; ++i) {
        world().store->updateArtistStringField(world().other, ArtistTextField::notes, QString::number(i));
        // A single run is timed on each turn, which keeps the edit above it out of the figure.
        refreshes.push_back(timeRuns(1, [&](int) { panel->refresh(); }).front());
    }
    const qsizetype created = panel->findChildren<QWidget *>().size() - widgets;
    const QString source = bigFile();
    const double add = medianOf(timeRuns(3, [&](int) { addAndRemove(source); }));
    const double cp = medianOf(timeRuns(3, [&](int) { cpAndRemove(source); }));

    std::printf("\nArtist sheet, festival of 1,000 artists (medians)\n");
    std::printf("  keystroke in the name field, to file:  %8.2f ms\n", typed);
    std::printf("  store setter alone:                    %8.2f ms\n", setter);
    std::printf("  ratio (aim 1.2 or less):               %8.2f\n", typed / setter);
    std::printf("  refresh after another artist's edit:   %8.3f ms (aim under 2 ms)\n", medianOf(refreshes));
    std::printf("  widgets created by 200 refreshes:      %8lld\n", static_cast<long long>(created));
    std::printf("  adding a 1 GB document:                %8.1f ms\n", add);
    std::printf("  cp of the same file:                   %8.1f ms\n", cp);
    std::printf("  ratio (aim 1.5 or less):               %8.2f\n", add / cp);
}

} // namespace

int main(int argc, char **argv)
{
    // The platform is chosen when QApplication is constructed, so this must come first. A value
    // set by the user wins; unset or empty means offscreen, which needs no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Takes the benchmark flags out of argv; whatever remains is unknown, is reported and ends the
    // program with 1.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Runs its own measurements instead of reusing those above, so a benchmark filter does not
    // shorten it.
    printSummary();
    return 0;
}
