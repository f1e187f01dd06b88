// Importing a generated 20-page timetable (40 artist rows a page under date
// headings) beside poppler-utils' pdftotext extracting the same file; and
// recognising one scanned A4 page, our rendering and recognition beside the
// tesseract command on the same 216 dpi picture. Both sides in processor
// time (the commands' as children), medians of the repetitions. On a shared
// machine run it with OMP_THREAD_LIMIT=1: the recognition engine's worker
// threads otherwise spin against the neighbours on both sides.

#include "MedianReporter.h"
#include "importers/PDFPlanningImport.h"
#include "platform/Ocr.h"
#include "platform/PdfText.h"
#include "support/PdfFixtures.h"

#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

using namespace scenovo;

namespace {

// The import benchmark takes pages times rows, 20 x 40 = 800, as the number of artists a whole
// import must return, so both constants have to describe what timetablePages really writes.
constexpr int kPages = 20;
constexpr int kRowsPerPage = 40;
constexpr int kRepetitions = 7;

// Builds the sample from the counters alone, so each run imports the same text. A sheet holds one
// heading and 40 rows, 41 lines in all; main reuses the first sheet for the scan.
QList<test::FixturePage> timetablePages()
{
    const QStringList days = {QStringLiteral("Vendredi"), QStringLiteral("Samedi"), QStringLiteral("Dimanche")};
    QList<test::FixturePage> pages;
    for (int page = 0; page < kPages; ++page) {
        test::FixturePage sheet;
        // The weekday follows the page number and not the calendar: page 19 gives "Samedi 29
        // juillet 2025". Up to 22 pages the day stays within July's 31.
        sheet.lines.append(QStringLiteral("%1 %2 juillet 2025").arg(days.at(page % 3)).arg(10 + page));
        for (int row = 0; row < kRowsPerPage; ++row) {
            // Minutes since midnight, a row every 12 minutes: from 14:00 for row 0 to 21:48 for
            // row 39. The end is 50 minutes later, 22:38 at the latest, so no show crosses
            // midnight.
            const int show = 14 * 60 + row * 12;
            // Each arg() fills the lowest placeholder still left, so the order of the calls
            // matters, and the one hour given for %5 lands in both its places. Page 0, row 1 reads
            // "Artiste 0-1  10h00  11h30  17h15-17h45  14:12  15:02". The padded arguments keep
            // minutes at two digits, 2 becoming "02".
            sheet.lines.append(QStringLiteral("Artiste %1-%2  %3h00  %4h30  %5h%6-%5h%7  %8:%9  %10:%11")
                                   .arg(page)
                                   .arg(row)
                                   .arg(9 + row % 4)
                                   .arg(10 + row % 4)
                                   .arg(16 + row % 3)
                                   .arg(row % 2 ? 15 : 0, 2, 10, QLatin1Char('0'))
                                   .arg(row % 2 ? 45 : 30, 2, 10, QLatin1Char('0'))
                                   .arg(show / 60 % 24, 2, 10, QLatin1Char('0'))
                                   .arg(show % 60, 2, 10, QLatin1Char('0'))
                                   .arg((show + 50) / 60 % 24, 2, 10, QLatin1Char('0'))
                                   .arg((show + 50) % 60, 2, 10, QLatin1Char('0')));
        }
        pages.append(sheet);
    }
    return pages;
}

// User plus system time of the children that have ended and been waited for, summed since this
// process began. One reading says nothing about a single command; runCommand takes the difference
// of two, which holds as long as no other child is reaped in between.
double childrenCpuSeconds()
{
    rusage usage {};
    getrusage(RUSAGE_CHILDREN, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
        + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// A command's processor time, waited for to the end; negative when it fails.
double runCommand(const QString &program, const QStringList &arguments)
{
    // The total already holds the earlier commands' time, hence a starting value for each run.
    const double before = childrenCpuSeconds();
    QProcess process;
    // The output goes straight to the null device, so this process neither buffers the text nor
    // spends time reading it from a pipe.
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(program, arguments);
    // The limit is ten minutes. The wait also returns false when the program could not be started,
    // so a missing command ends here with -1 as well.
    if (!process.waitForFinished(600000) || process.exitCode() != 0)
        return -1;
    // This reading has to follow the wait: a child enters the total only once it has been reaped.
    return childrenCpuSeconds() - before;
}

// Registers a benchmark whose time is supplied by hand. The library's own clock would see this
// process waiting, not the work done in the child.
void registerCommand(const char *name, const QString &program, const QStringList &arguments)
{
    // The program and its arguments are captured by value because the body runs from
    // RunSpecifiedBenchmarks, after this function and its parameters are gone.
    benchmark::RegisterBenchmark(name,
        [program, arguments](benchmark::State &state) {
            for (auto _ : state) {
                const double seconds = runCommand(program, arguments);
                if (seconds < 0)
                    state.SkipWithError("the command did not run");
                // With manual time each iteration must report a figure. This line is reached after
                // a failure too, where the clamp turns the -1 into 0.
                state.SetIterationTime(std::max(seconds, 0.0));
            }
        })
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Repetitions(kRepetitions)
        ->ReportAggregatesOnly(true);
}

} // namespace

int main(int argc, char **argv)
{
    // Qt picks its platform plugin while the application object is constructed, so the variable
    // has to be set first. A value given by the caller is kept.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Takes the library's own --benchmark options out of argc and argv.
    benchmark::Initialize(&argc, argv);

    QTemporaryDir folder;
    const QString timetable = folder.filePath(QStringLiteral("timetable-20.pdf"));
    const QString scan = folder.filePath(QStringLiteral("scan-a4.pdf"));
    const QString picture = folder.filePath(QStringLiteral("scan-a4.png"));
    const QList<test::FixturePage> pages = timetablePages();
    test::FixtureLayout layout;
    layout.fontPoints = 8;
    layout.lineSpacing = 2.2;
    // The scan keeps 24 of the first sheet's 41 lines: the date heading and 23 artist rows. The
    // recognition check further down depends on this number.
    test::FixturePage scannedPage = pages.first();
    scannedPage.lines = scannedPage.lines.mid(0, 24);
    scannedPage.scanned = true;
    test::FixtureLayout scanLayout;
    scanLayout.fontPoints = 12;
    scanLayout.scanDpi = 200;
    if (!folder.isValid() || !test::writePdf(timetable, pages, layout)
        || !test::writePdf(scan, {scannedPage}, scanLayout)) {
        std::fprintf(stderr, "could not write the sample documents\n");
        return 1;
    }
    {
        // The picture for tesseract is drawn once, outside the timing, by the same function our
        // side uses. Both engines thus read the same rendering, but only our side's time includes
        // making it.
        const std::unique_ptr<Poppler::Document> document = openPdfDocument(scan);
        if (!document || !renderPageForRecognition(*document, 0).save(picture)) {
            std::fprintf(stderr, "could not render the scanned page\n");
            return 1;
        }
    }

    benchmark::RegisterBenchmark("importPlanningPDF",
        [timetable](benchmark::State &state) {
            for (auto _ : state) {
                PDFImportResult result = importPlanningPDF(timetable);
                // An import that lost rows would have less to do and look faster, so fewer or more
                // than 800 artists marks the benchmark as failed.
                if (!result.ok() || result->artists.size() != kPages * kRowsPerPage)
                    state.SkipWithError("the sample timetable did not import whole");
                benchmark::DoNotOptimize(result);
            }
        })
        ->Unit(benchmark::kMillisecond)
        ->Repetitions(kRepetitions)
        ->ReportAggregatesOnly(true);
    // The "-" sends the text to standard output, which runCommand discards, so no text file is
    // written.
    registerCommand("pdftotext", QStringLiteral("pdftotext"), {timetable, QStringLiteral("-")});
    // Where the import's time goes: the page texts alone, and the parsing of them.
    QString documentText;
    {
        // Extracted once before the benchmarks run, so that parseTimetableText is timed on ready
        // text with no PDF work in it.
        const std::unique_ptr<Poppler::Document> document = openPdfDocument(timetable);
        QStringList texts;
        for (int page = 0; document && page < document->numPages(); ++page)
            texts.append(pdfPageText(*document, page));
        documentText = texts.join(u'\n');
    }
    // The document is opened anew in each iteration, as a full import has to do, so this part
    // includes the opening as well as the extraction.
    benchmark::RegisterBenchmark("pageTexts",
        [timetable](benchmark::State &state) {
            for (auto _ : state) {
                const std::unique_ptr<Poppler::Document> document = openPdfDocument(timetable);
                for (int page = 0; document && page < document->numPages(); ++page)
                    benchmark::DoNotOptimize(pdfPageText(*document, page));
            }
        })
        ->Unit(benchmark::kMillisecond)
        ->Repetitions(kRepetitions)
        ->ReportAggregatesOnly(true);
    benchmark::RegisterBenchmark("parseTimetableText",
        [documentText](benchmark::State &state) {
            for (auto _ : state)
                benchmark::DoNotOptimize(parseTimetableText(documentText));
        })
        ->Unit(benchmark::kMillisecond)
        ->Repetitions(kRepetitions)
        ->ReportAggregatesOnly(true);

    benchmark::RegisterBenchmark("renderAndRecognise",
        [scan](benchmark::State &state) {
            // The document and the Ocr object are made afresh each time, so what their set-up
            // costs is counted, just as the tesseract command pays for its start-up on each run.
            for (auto _ : state) {
                const std::unique_ptr<Poppler::Document> document = openPdfDocument(scan);
                Ocr ocr;
                double dpi = 0;
                // The renderer reports the resolution it used through dpi, and recognise is given
                // that value cut to a whole number.
                const QImage page = renderPageForRecognition(*document, 0, &dpi);
                const QList<RecognisedFragment> lines = ocr.recognise(page, int(dpi));
                // The page has 24 lines. Asking for 20 leaves room for a few that are merged or
                // missed, yet still catches a page that was hardly read.
                if (lines.size() < 20)
                    state.SkipWithError("the scanned page was not recognised");
                benchmark::DoNotOptimize(lines);
            }
        })
        ->Unit(benchmark::kMillisecond)
        ->Repetitions(kRepetitions)
        ->ReportAggregatesOnly(true);
    // The resolution is stated outright and must stay equal to the one renderPageForRecognition
    // draws at, or the two sides would no longer work under the same conditions.
    registerCommand("tesseract", QStringLiteral("tesseract"),
        {picture, QStringLiteral("-"), QStringLiteral("-l"), QStringLiteral("fra"), QStringLiteral("--dpi"),
            QStringLiteral("216")});

    // These two are the benchmarks registered with manual time. The names must match the
    // registered ones, as must those in the lookups below.
    bench::MedianReporter reporter({"pdftotext", "tesseract"});
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    std::printf("\nTimetable of %d pages x %d rows\n", kPages, kRowsPerPage);
    reporter.printRatio("importPlanningPDF", "pdftotext", 1.25);
    for (const char *part : {"pageTexts", "parseTimetableText"}) {
        // A part whose figure comes back negative is left out of the breakdown; zero would still
        // be printed.
        if (const double ms = reporter.milliseconds(part); ms >= 0)
            std::printf("    of which %-25s %9.2f ms\n", part, ms);
    }
    std::printf("One scanned A4 page, 216 dpi\n");
    reporter.printRatio("renderAndRecognise", "tesseract", 1.0);
    return 0;
}
