// One keystroke in an artist editor: a field setter call, from call to file on
// disk, beside writing the same bytes with QSaveFile alone. Also the load of
// that file at start beside a bare QJsonDocument::fromJson.
//
// Festivals: one of 600 fully populated artists with two 300 KB logos, and
// nine more of 100 artists each.

#include "BenchArtist.h"
#include "store/FestivalStore.h"

#include <QFile>
#include <QJsonDocument>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

using namespace scenovo;

namespace {

QByteArray randomBytes(qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator generator(42);
    for (char &c : bytes)
        c = char(generator.bounded(256));
    return bytes;
}

FestivalProject sampleFestival(int artistCount, bool logos)
{
    FestivalProject project;
    project.id = QUuid::createUuid();
    project.createdAt = 786000000.5;
    FestivalProfile &p = project.profile;
    p.id = QUuid::createUuid();
    p.name = QStringLiteral("FESTIVAL ") + QString::number(artistCount);
    p.location = QStringLiteral("Clermont-Ferrand");
    p.date = 786585600;
    p.days = {FestivalDay {QUuid::createUuid(), QStringLiteral("Jour 1"), 786585600},
        FestivalDay {QUuid::createUuid(), QStringLiteral("Jour 2"), 786672000}};
    p.selectedDayID = p.days.first().id;
    p.stages = {QStringLiteral("GRANDE SCÈNE"), QStringLiteral("CHAPITEAU")};
    if (logos) {
        p.logoData = randomBytes(300 * 1024);
        p.operatorLogoData = randomBytes(300 * 1024);
        p.useFestivalLogo = true;
        p.useOperatorLogo = true;
    }
    for (int i = 0; i < artistCount; ++i)
        project.artists.append(bench::benchArtist(i, p.days.at(i % 2).id));
    return project;
}

struct Setup
{
    QTemporaryDir dir;
    QByteArray fileBytes;
    QUuid artistID;

    Setup()
    {
        QList<FestivalProject> projects {sampleFestival(600, true)};
        for (int i = 0; i < 9; ++i)
            projects.append(sampleFestival(100, false));
        artistID = projects.first().artists.at(300).id;
        {
            FestivalStore store(dir.path());
            store.setProjects(projects);
            store.saveProjects();
        }
        QFile file(dir.filePath(QStringLiteral("festival-projects.json")));
        file.open(QIODevice::ReadOnly);
        fileBytes = file.readAll();
    }
};

Setup &setup()
{
    static Setup s;
    return s;
}

double medianOf(std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

template<class Work> std::vector<double> timeRuns(int runs, Work &&work)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        const auto start = std::chrono::steady_clock::now();
        work(i);
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    return times;
}

void saveAlone(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    file.commit();
}

void BM_FieldSetter(benchmark::State &state)
{
    FestivalStore store(setup().dir.path());
    int i = 0;
    for (auto _ : state)
        store.updateArtistStringField(setup().artistID, ArtistTextField::notes, QStringLiteral("note %1").arg(++i));
}
BENCHMARK(BM_FieldSetter)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_SaveFileAlone(benchmark::State &state)
{
    const QString path = setup().dir.filePath(QStringLiteral("alone.json"));
    for (auto _ : state)
        saveAlone(path, setup().fileBytes);
    state.SetBytesProcessed(int64_t(state.iterations()) * setup().fileBytes.size());
}
BENCHMARK(BM_SaveFileAlone)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_LoadStore(benchmark::State &state)
{
    for (auto _ : state) {
        FestivalStore store(setup().dir.path());
        benchmark::DoNotOptimize(store.projects().size());
    }
}
BENCHMARK(BM_LoadStore)->Unit(benchmark::kMillisecond);

void BM_BareParse(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(QJsonDocument::fromJson(setup().fileBytes));
}
BENCHMARK(BM_BareParse)->Unit(benchmark::kMillisecond);

void printSummary()
{
    const int runs = 60;
    FestivalStore store(setup().dir.path());
    // The first save encodes everything; the editors' keystrokes come after.
    store.updateArtistStringField(setup().artistID, ArtistTextField::notes, QStringLiteral("warm-up"));
    const double setter = medianOf(timeRuns(runs, [&](int i) {
        store.updateArtistStringField(setup().artistID, ArtistTextField::notes, QStringLiteral("note %1").arg(i));
    }));
    const QString alonePath = setup().dir.filePath(QStringLiteral("alone.json"));
    const double alone = medianOf(timeRuns(runs, [&](int) { saveAlone(alonePath, setup().fileBytes); }));
    const double load = medianOf(timeRuns(9, [&](int) {
        FestivalStore loaded(setup().dir.path());
        benchmark::DoNotOptimize(loaded.projects().size());
    }));
    const double parse
        = medianOf(timeRuns(9, [&](int) { benchmark::DoNotOptimize(QJsonDocument::fromJson(setup().fileBytes)); }));
    std::printf("\nFestivals file: %.2f MB, 10 festivals, 1500 artists, two 300 KB logos (medians)\n",
        double(setup().fileBytes.size()) / 1e6);
    std::printf("  field setter, call to file on disk: %8.2f ms\n", setter);
    std::printf("  QSaveFile of the same bytes alone:  %8.2f ms\n", alone);
    std::printf("  ratio:                              %8.2f\n", setter / alone);
    std::printf("  load at start:                      %8.2f ms\n", load);
    std::printf("  bare QJsonDocument::fromJson:       %8.2f ms\n", parse);
    std::printf("  ratio:                              %8.2f\n", load / parse);
}

} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    printSummary();
    return 0;
}
