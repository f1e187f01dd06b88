// Analysing a generated 40-page text rider, beside poppler-utils' pdftotext on
// the same file, and the share of the analysis spent on detection (the
// analysis minus the text extraction it starts with).

#include "platform/PdfText.h"
#include "rider/RiderAnalyzer.h"
#include "rider/RiderText.h"

#include <QFont>
#include <QGuiApplication>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

#include <unistd.h>

using namespace scenovo;

namespace {

constexpr int pageCount = 40;
constexpr int linesPerPage = 48;
constexpr int repetitions = 7;

// Lines of the kind riders are made of: most name no requirement, many hold
// near-misses for the keywords, a few carry the values the detectors look for.
const char *const riderLines[] = {
    "The artist travels with a video operator and a lighting designer.",
    "All equipment listed below is to be provided by the promoter unless stated otherwise.",
    "Output resolution of the LED processor: 3840 x 2160 at the native raster.",
    "Frame rate: 50 Hz for every screen, genlocked to the house black burst.",
    "Media server: disguise gx 2c with a spare unit on stage left.",
    "Main input: 12G-SDI from our rack; backup input: HDMI through a Decimator.",
    "Please note that the stage must be clear of cables during the changeover.",
    "LED wall upstage, 12 m x 5 m, pitch 3.9 mm, processed by Brompton Tessera SX40.",
    "IMAG on both side screens, live camera mix supplied by the festival.",
    "3 cameras supplied by festival, operators included, camera contact via production.",
    "Fibre link FOH to stage: OpticalCON QUAD, single mode, with a spare pair.",
    "Timecode (LTC) from the audio desk, SMPTE timecode 25 fps.",
    "No confetti, no pyrotechnics, no haze without prior approval.",
    "Catering for twelve people, vegetarian options, no nuts in the dressing rooms.",
    "Internet connection: wired internet in the video control room.",
    "Recording of the show is not accepted without written permission.",
    "Hospitality: towels, water, fruit and hot drinks on arrival.",
    "Sortie régie vidéo vers écran LED : 1920 × 1080, fréquence 50 Hz.",
    "Entrée principale : SDI ; signal de secours : NDI sur réseau dédié.",
    "Confidence monitor at the downstage edge, facing the singer.",
    "The production manager must be reachable from load-in to load-out.",
    "Dressing room with mirror, rail, iron and a lockable door.",
    "Ethercon Cat6 lines between FOH and stage, four spares.",
    "Key & Fill outputs from the media server to the vision mixer.",
    "Analog Way Aquilon or Barco E2 as screen processor, no exceptions.",
    "Parking for one truck and one tour bus close to the backstage.",
    "Hazer, two moving heads and a follow spot are not required.",
    "Stage plot and input list attached as separate documents.",
};

bool writeRider(const QString &path)
{
    QPdfWriter writer(path);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setResolution(72);
    QPainter painter;
    if (!painter.begin(&writer))
        return false;
    painter.setFont(QFont(QStringLiteral("DejaVu Sans"), 8));
    const int lineCount = int(std::size(riderLines));
    for (int page = 0; page < pageCount; ++page) {
        if (page > 0)
            writer.newPage();
        painter.drawText(40, 40, QStringLiteral("TECHNICAL RIDER – page %1 of %2").arg(page + 1).arg(pageCount));
        for (int line = 0; line < linesPerPage; ++line) {
            const int index = (page * 7 + line * 3) % lineCount;
            painter.drawText(40, 60 + line * 15, QString::fromUtf8(riderLines[index]));
        }
    }
    return painter.end();
}

// Keeps each benchmark's median time per iteration, in milliseconds, for the
// summary: on a busy machine the median of several runs makes the difference
// of two benchmarks meaningful.
class RecordingReporter : public benchmark::ConsoleReporter
{
public:
    RecordingReporter()
        : ConsoleReporter(isatty(fileno(stdout)) ? OO_ColorTabular : OO_Tabular)
    { }

    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &run : runs) {
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median" && !run.error_occurred)
                milliseconds[run.run_name.function_name] = run.GetAdjustedRealTime()
                    * benchmark::GetTimeUnitMultiplier(benchmark::kMillisecond)
                    / benchmark::GetTimeUnitMultiplier(run.time_unit);
        }
        ConsoleReporter::ReportRuns(runs);
    }

    std::map<std::string, double> milliseconds;
};

} // namespace

int main(int argc, char **argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);

    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("rider-40-pages.pdf"));
    if (!folder.isValid() || !writeRider(path)) {
        std::fprintf(stderr, "could not write the sample rider\n");
        return 1;
    }

    benchmark::RegisterBenchmark("analyzeRider",
        [path](benchmark::State &state) {
            for (auto _ : state) {
                RiderAnalysisResult result = analyzeRider(path);
                if (!std::holds_alternative<RiderAnalysis>(result))
                    state.SkipWithError("the sample rider did not analyse");
                benchmark::DoNotOptimize(result);
            }
        })
        ->Unit(benchmark::kMillisecond)
        ->Repetitions(repetitions)
        ->ReportAggregatesOnly(true);

    benchmark::RegisterBenchmark("extraction",
        [path](benchmark::State &state) {
            for (auto _ : state) {
                std::unique_ptr<Poppler::Document> document = openPdfDocument(path);
                QString text = document ? extractPDFText(*document) : QString();
                benchmark::DoNotOptimize(text);
            }
        })
        ->Unit(benchmark::kMillisecond)
        ->Repetitions(repetitions)
        ->ReportAggregatesOnly(true);

    QString rawText;
    if (std::unique_ptr<Poppler::Document> document = openPdfDocument(path))
        rawText = extractPDFText(*document);
    benchmark::RegisterBenchmark("detection",
        [rawText](benchmark::State &state) {
            for (auto _ : state) {
                std::optional<RiderAnalysis> analysis = analyzeRiderText(rawText);
                if (!analysis)
                    state.SkipWithError("the sample rider has no text");
                benchmark::DoNotOptimize(analysis);
            }
            state.counters["text_kB"] = double(rawText.size()) * 2 / 1024;
        })
        ->Unit(benchmark::kMillisecond)
        ->Repetitions(repetitions)
        ->ReportAggregatesOnly(true);

    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (!pdftotext.isEmpty()) {
        benchmark::RegisterBenchmark("pdftotext",
            [path, pdftotext](benchmark::State &state) {
                for (auto _ : state) {
                    QProcess process;
                    process.start(pdftotext, {path, QStringLiteral("-")});
                    if (!process.waitForFinished(60000) || process.exitCode() != 0)
                        state.SkipWithError("pdftotext failed");
                    benchmark::DoNotOptimize(process.readAllStandardOutput());
                }
            })
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->Repetitions(repetitions)
            ->ReportAggregatesOnly(true);
    }

    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const auto time = [&reporter](const char *name) {
        const auto found = reporter.milliseconds.find(name);
        return found == reporter.milliseconds.end() ? -1.0 : found->second;
    };
    const double analysis = time("analyzeRider");
    const double extraction = time("extraction");
    const double external = time("pdftotext");
    const double detection = time("detection");
    const std::optional<RiderAnalysis> sample = analyzeRiderText(rawText);
    std::printf("\n%d-page rider, %lld characters: %d items detected, %lld notes\n", pageCount,
        static_cast<long long>(rawText.size()), sample ? sample->detectedItemCount() : 0,
        static_cast<long long>(sample ? sample->extractedNotes.size() : 0));
    if (analysis > 0)
        std::printf("  analyzeRider              %8.2f ms\n", analysis);
    if (extraction > 0)
        std::printf("  text extraction (Poppler) %8.2f ms\n", extraction);
    if (external > 0)
        std::printf("  pdftotext (new process)   %8.2f ms\n", external);
    if (analysis > 0 && extraction > 0) {
        const double rest = analysis - extraction;
        std::printf("  analysis - extraction     %8.2f ms = %.2f x the extraction (%.0f %% of the analysis)\n", rest,
            rest / extraction, 100.0 * rest / analysis);
    }
    if (detection > 0 && extraction > 0)
        std::printf(
            "  detection on the text     %8.2f ms = %.3f x the extraction\n", detection, detection / extraction);
    if (analysis > 0 && external > 0)
        std::printf("  analyzeRider / pdftotext  %8.2f\n", analysis / external);
    return 0;
}
