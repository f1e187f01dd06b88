// Encoding and decoding one festival of 1,000 fully populated artists, beside
// a bare QJsonDocument parse and serialise of the same bytes.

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

Artist sampleArtist(int n)
{
    const QString s = QString::number(n);
    Artist a;
    a.id = QUuid::createUuid();
    a.name = QStringLiteral("Artiste numéro ") + s;
    a.stage = QStringLiteral("GRANDE SCÈNE");
    a.getIn = QStringLiteral("14:00");
    a.loadIn = QStringLiteral("15:00");
    a.balance = QStringLiteral("16:00");
    a.lineCheck = QStringLiteral("17:30");
    a.showStart = QStringLiteral("21:00");
    a.showEnd = QStringLiteral("22:15");
    a.resolution = QStringLiteral("1920x1080");
    a.frameRate = QStringLiteral("50 Hz");
    a.mediaServer = QStringLiteral("Serveur ") + s;
    a.primaryInput = QStringLiteral("HDMI");
    a.backupInput = QStringLiteral("SDI");
    a.festivalCameras = true;
    a.imag = n % 2 == 0;
    a.contentReceived = true;
    a.ledUpstage = true;
    a.fibre = false;
    a.fibreType = QStringLiteral("OpticalCON DUO");
    a.signalLink = QStringLiteral("STAGE");
    const VideoOutputSpec spec {QStringLiteral("3840x2160"), QStringLiteral("50 Hz"), QStringLiteral("SDI 12G"),
        QStringLiteral("HDMI"), QStringLiteral("Sortie régie ") + s};
    a.imagSpec = spec;
    a.ledUpstageSpec = spec;
    a.festivalCamerasSpec = spec;
    a.productionCameras = true;
    a.productionCamerasSpec = spec;
    a.nameColor = QStringLiteral("#1F94FF");
    a.notes = QStringLiteral("Contenu vidéo à confirmer avec la production, retour de scène côté jardin.");
    a.status = ArtistStatus::pending;
    a.videoContactName = QStringLiteral("Camille Martin");
    a.videoContactPhone = QStringLiteral("+33 6 12 34 56 78");
    a.videoContactEmail = QStringLiteral("video@example.org");
    a.riderReceived = true;
    a.patchReceived = false;
    QList<ArtistDocument> documents;
    for (int d = 0; d < 3; ++d)
        documents.append(ArtistDocument {QUuid::createUuid(), QStringLiteral("Rider technique %1.pdf").arg(d),
            QUuid::createUuid().toString(QUuid::WithoutBraces) + QStringLiteral("-R.pdf"), ArtistDocumentKind::rider,
            786000000.125 + n, QStringLiteral("video")});
    a.documents = documents;
    a.festivalDayID = QUuid::createUuid();
    a.customVideoItems = QStringList {QStringLiteral("Retour scène"), QStringLiteral("Écran LED latéral")};
    a.customSignalItems = QStringList {QStringLiteral("Dante"), QStringLiteral("MADI")};
    a.linkFOHStage = QStringLiteral("Fibre");
    a.linkFOHLED = QStringLiteral("Cat6");
    a.linkStageLED = QStringLiteral("SDI");
    a.audioNotes = QStringLiteral("Console en régie");
    a.lightNotes = QStringLiteral("Plan de feux reçu");
    a.riggingNotes = QStringLiteral("Deux moteurs");
    a.sfxNotes = QStringLiteral("Aucun");
    for (auto member : {&Artist::audioContactName, &Artist::audioContactPhone, &Artist::audioContactEmail,
             &Artist::lightContactName, &Artist::lightContactPhone, &Artist::lightContactEmail,
             &Artist::riggingContactName, &Artist::riggingContactPhone, &Artist::riggingContactEmail,
             &Artist::sfxContactName, &Artist::sfxContactPhone, &Artist::sfxContactEmail})
        a.*member = QStringLiteral("Contact ") + s;
    return a;
}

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
        project.artists.append(sampleArtist(i));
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
