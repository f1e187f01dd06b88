// Encoding and decoding one festival of 1,000 fully populated artists, beside
// a bare QJsonDocument parse and serialise of the same bytes.

#include "BenchArtist.h"
#include "model/FestivalProject.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

using namespace scenovo;

namespace {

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

void BM_EncodeFestival(benchmark::State &state)
{
    for (auto _ : state) {
        QByteArray bytes = QJsonDocument(toJson(festival())).toJson(QJsonDocument::Compact);
        benchmark::DoNotOptimize(bytes);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * festivalBytes().size());
}
BENCHMARK(BM_EncodeFestival)->Unit(benchmark::kMillisecond);

void BM_DecodeFestival(benchmark::State &state)
{
    for (auto _ : state) {
        auto project = festivalProjectFromJson(QJsonDocument::fromJson(festivalBytes()).object());
        benchmark::DoNotOptimize(project);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * festivalBytes().size());
}
BENCHMARK(BM_DecodeFestival)->Unit(benchmark::kMillisecond);

void BM_BareSerialise(benchmark::State &state)
{
    const QJsonDocument document = QJsonDocument::fromJson(festivalBytes());
    for (auto _ : state) {
        QByteArray bytes = document.toJson(QJsonDocument::Compact);
        benchmark::DoNotOptimize(bytes);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * festivalBytes().size());
}
BENCHMARK(BM_BareSerialise)->Unit(benchmark::kMillisecond);

void BM_BareParse(benchmark::State &state)
{
    for (auto _ : state) {
        QJsonDocument document = QJsonDocument::fromJson(festivalBytes());
        benchmark::DoNotOptimize(document);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * festivalBytes().size());
}
BENCHMARK(BM_BareParse)->Unit(benchmark::kMillisecond);

double medianSeconds(const std::function<void()> &work, int runs = 15)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        const auto start = std::chrono::steady_clock::now();
        work();
        times.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

void printSummary()
{
    const double mb = double(festivalBytes().size()) / 1e6;
    const QJsonDocument document = QJsonDocument::fromJson(festivalBytes());
    const double encode = medianSeconds(
        [] { benchmark::DoNotOptimize(QJsonDocument(toJson(festival())).toJson(QJsonDocument::Compact)); });
    const double decode = medianSeconds(
        [] { benchmark::DoNotOptimize(festivalProjectFromJson(QJsonDocument::fromJson(festivalBytes()).object())); });
    const double serialise = medianSeconds([&] { benchmark::DoNotOptimize(document.toJson(QJsonDocument::Compact)); });
    const double parse = medianSeconds([] { benchmark::DoNotOptimize(QJsonDocument::fromJson(festivalBytes())); });
    std::printf("\nOne festival of 1000 artists, %.2f MB of JSON (medians)\n", mb);
    std::printf("  encode: codec %7.1f MB/s   bare serialise %7.1f MB/s   ratio %.2f\n", mb / encode, mb / serialise,
        encode / serialise);
    std::printf("  decode: codec %7.1f MB/s   bare parse     %7.1f MB/s   ratio %.2f\n", mb / decode, mb / parse,
        decode / parse);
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
