// Encoding and decoding one festival of 1,000 fully populated artists, beside
// a bare QJsonDocument parse and serialise of the same bytes.
//
// Usage: bench_model_json [rounds]   (default 15)

#include "BenchArtist.h"
#include "BenchStats.h"
#include "model/FestivalProject.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

using namespace scenovo;
using namespace scenovo::bench;

namespace {

// Ids are freshly random on each call, so two calls give different festivals; festival() keeps one
// result for the whole run.
FestivalProject sampleFestival()
{
    FestivalProject project;
    project.id = QUuid::createUuid();
    project.createdAt = 786000000.5;
    project.profile.id = QUuid::createUuid();
    project.profile.name = QStringLiteral("LES NUITS D’ÉTÉ");
    project.profile.location = QStringLiteral("Clermont-Ferrand");
    project.profile.date = 786585600;
    project.profile.days = {FestivalDay {QUuid::createUuid(), QStringLiteral("Jour 1"), 786585600}};
    project.profile.selectedDayID = project.profile.days.first().id;
    for (int i = 0; i < 1000; ++i)
        project.artists.append(bench::benchArtist(i));
    return project;
}

// Built on the first call and kept until exit, so every series encodes the same artists and later
// calls cost no more than a reference.
const FestivalProject &festival()
{
    static const FestivalProject project = sampleFestival();
    return project;
}

const QByteArray &festivalBytes()
{
    static const QByteArray bytes = QJsonDocument(toJson(festival())).toJson(QJsonDocument::Compact);
    return bytes;
}

// `name` is not copied, so it has to outlive the series; string literals do.
struct Series
{
    const char *name;
    std::function<void()> work;
    // Milliseconds, one entry per round. The empty default lets a series be listed with just its
    // name and work.
    std::vector<double> times {};
};

// Every side once per round, in turn, so a change in the machine's load
// falls on all of them.
void runInterleaved(std::vector<Series> &series, int rounds)
{
    for (int round = 0; round < rounds; ++round) {
        for (Series &s : series) {
            // The clock also covers freeing whatever `s.work()` produced, since each result is a
            // temporary that dies inside the lambda.
            const auto start = std::chrono::steady_clock::now();
            s.work();
            s.times.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        }
    }
}

void printSummary(int rounds)
{
    // Asking for the bytes here builds the festival and its JSON before any timing, so the first
    // round doesn't pay for them.
    const QByteArray &bytes = festivalBytes();
    const QByteArray listBytes = QJsonDocument(QJsonArray {toJson(festival())}).toJson(QJsonDocument::Compact);
    // Parsed ahead of the rounds so that the encode floor times serialising alone.
    const QJsonDocument document = QJsonDocument::fromJson(bytes);
    // The order matters: the ratios below pick series by position, 0 to 4. DoNotOptimize keeps the
    // compiler from dropping work whose result is unused.
    std::vector<Series> series {
        {"encode: codec to bytes",
            [] { benchmark::DoNotOptimize(QJsonDocument(toJson(festival())).toJson(QJsonDocument::Compact)); }},
        {"encode floor: bare serialise", [&] { benchmark::DoNotOptimize(document.toJson(QJsonDocument::Compact)); }},
        {"decode: document then codec",
            [&] { benchmark::DoNotOptimize(festivalProjectFromJson(QJsonDocument::fromJson(bytes).object())); }},
        {"decode: straight from the text", [&] { benchmark::DoNotOptimize(festivalProjectsFromJsonText(listBytes)); }},
        {"decode floor: bare parse", [&] { benchmark::DoNotOptimize(QJsonDocument::fromJson(bytes)); }},
    };
    runInterleaved(series, rounds);
    std::printf(
        "One festival of 1000 artists, %.2f MB of JSON, %d interleaved rounds\n", double(bytes.size()) / 1e6, rounds);
    for (const Series &s : series)
        std::printf("  %-32s min %7.2f ms   median %7.2f ms\n", s.name, minimum(s.times), median(s.times));
    // Takes positions in `series` and needs the rounds to have run. Medians of 12 ms and 8 ms
    // would print 1.50.
    const auto ratio = [&](int a, int b) { return median(series[a].times) / median(series[b].times); };
    std::printf("  encode / bare serialise:            %.2f (medians)\n", ratio(0, 1));
    std::printf("  document then codec / bare parse:   %.2f\n", ratio(2, 4));
    std::printf("  straight from the text / bare parse: %.2f\n", ratio(3, 4));
}

} // namespace

int main(int argc, char **argv)
{
    // At least 3 rounds run: "2" is raised to 3, and so is text that isn't a number, which atoi
    // reads as 0.
    printSummary(argc > 1 ? std::max(3, std::atoi(argv[1])) : 15);
    return 0;
}
