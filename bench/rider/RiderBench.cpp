// Text extraction from generated text riders of 1, 10 and 40 pages, per
// page, side by side with the same work done by others in the same run:
// poppler-utils' pdftotext (its own work: the processor time of a run on
// the rider minus that of a run on a blank page, which is the process
// start-up and the library's set-up), and the Poppler Qt library called bare
// in this process. The sides take turns round after round. The full
// analysis (extraction plus detection) is printed apart.
// Usage: bench_rider [rounds]   (default 9)

#include "BenchStats.h"
#include "platform/PdfText.h"
#include "rider/RiderAnalyzer.h"
#include "rider/RiderText.h"

#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <array>
#include <cstdio>
#include <ctime>
#include <functional>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

// Declared by hand, as POSIX leaves it to the program. posix_spawn takes the environment as an
// argument, and passing this one gives the child ours.
extern char **environ;

using namespace scenovo;
using namespace scenovo::bench;

namespace {

constexpr int linesPerPage = 48;
// The position in this list is the index s used throughout main: for the rider paths, the series
// of times and the character counts.
constexpr int pageCounts[] = {1, 10, 40};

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

// A blank page when lineCount is 0.
bool writeRider(const QString &path, int pageCount, int lineCount = linesPerPage)
{
    QPdfWriter writer(path);
    writer.setPageSize(QPageSize(QPageSize::A4));
    // At 72 dots per inch one unit is one point, so the positions below read as points on an A4
    // page 842 high. The last of 48 lines falls at 60 + 47 * 15 = 765.
    writer.setResolution(72);
    QPainter painter;
    if (!painter.begin(&writer))
        return false;
    painter.setFont(QFont(QStringLiteral("DejaVu Sans"), 8));
    const int sampleCount = int(std::size(riderLines));
    for (int page = 0; page < pageCount; ++page) {
        // The writer starts with a page open, so a new one is needed only between pages.
        if (page > 0)
            writer.newPage();
        if (lineCount == 0)
            continue;
        painter.drawText(40, 40, QStringLiteral("TECHNICAL RIDER \u2013 page %1 of %2").arg(page + 1).arg(pageCount));
        for (int line = 0; line < lineCount; ++line) {
            const int index = (page * 7 + line * 3) % sampleCount;
            // The samples include accented French, stored as UTF-8 bytes, and need decoding before
            // they are drawn.
            painter.drawText(40, 60 + line * 15, QString::fromUtf8(riderLines[index]));
        }
    }
    // Ending the painter completes the PDF, so the riders are whole before anything reads them.
    return painter.end();
}

// Processor time of this process, every thread. On a shared machine the wall
// clock mostly measures the neighbours.
double cpuMilliseconds()
{
    timespec now {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// Covers what the whole process spends while the work runs, including threads the work starts.
// Time spent in child processes is not included, so pdftotext is measured through wait4 instead.
template<typename Work> double timed(Work &&work)
{
    const double start = cpuMilliseconds();
    work();
    return cpuMilliseconds() - start;
}

// Processor time (user and system) of one pdftotext run writing to
// /dev/null, or -1 when it fails.
double pdftotextMilliseconds(const QByteArray &program, const QString &path)
{
    // Kept in a local because argv points into its bytes, which must stay alive through the spawn.
    const QByteArray file = QFile::encodeName(path);
    // posix_spawn wants pointers to non-const characters, hence the casts, and a null pointer to
    // end the list. The "-" makes pdftotext write to standard output, redirected just below.
    char *const argv[] = {const_cast<char *>(program.constData()), const_cast<char *>(file.constData()),
        const_cast<char *>("-"), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    // Returns an error number, with 0 for success. It does not search PATH, so the program must be
    // given by its path, which main gets from findExecutable.
    const int spawned = posix_spawn(&pid, program.constData(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return -1;
    int status = 0;
    rusage usage {};
    // wait4 reaps this child and hands over its usage alone, so no reading before the run has to
    // be subtracted. A child ended by a signal counts as failed, like one with a non-zero exit
    // code.
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    // Seconds and microseconds to milliseconds: 1 s and 250000 us give 1250.
    const auto ms = [](const timeval &t) { return double(t.tv_sec) * 1e3 + double(t.tv_usec) / 1e3; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

// The library's own extraction, called bare: load, then each page's text.
qsizetype popplerBare(const QString &path)
{
    const std::unique_ptr<Poppler::Document> document = Poppler::Document::load(path);
    if (!document)
        return -1;
    // Adding up the sizes puts each page's text to use.
    qsizetype characters = 0;
    for (int index = 0; index < document->numPages(); ++index) {
        if (const std::unique_ptr<Poppler::Page> page = document->page(index))
            characters += page->text(QRectF()).size();
    }
    return characters;
}

// The times of one side on one rider. Failed runs arrive as negative values and are dropped, and
// an empty series answers -1, so a side that never ran does not break the statistics.
struct Series
{
    std::vector<double> times;

    void add(double ms)
    {
        if (ms >= 0)
            times.push_back(ms);
    }
    double min() const { return times.empty() ? -1 : minimum(times); }
    double median() const { return times.empty() ? -1 : bench::median(times); }
};

} // namespace

int main(int argc, char **argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Text that is not a number becomes 0 through atoi and is raised to 1, so at least one round
    // runs and the series are filled.
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 9;

    QTemporaryDir folder;
    const QString blank = folder.filePath(QStringLiteral("blank.pdf"));
    if (!folder.isValid() || !writeRider(blank, 1, 0)) {
        std::fprintf(stderr, "could not write the sample riders\n");
        return 1;
    }
    QStringList riders;
    for (const int pages : pageCounts) {
        riders.append(folder.filePath(QStringLiteral("rider-%1-pages.pdf").arg(pages)));
        if (!writeRider(riders.last(), pages)) {
            std::fprintf(stderr, "could not write the sample riders\n");
            return 1;
        }
    }
    // An empty path means the command was not found. It is tested before each spawn, and the empty
    // series later suppresses the pdftotext lines.
    const QByteArray pdftotext = QFile::encodeName(QStandardPaths::findExecutable(QStringLiteral("pdftotext")));
    if (pdftotext.isEmpty())
        std::fprintf(stderr, "pdftotext not found (poppler-utils): its side is left out\n");

    // The library's set-up in this process is paid once, before any round.
    popplerBare(blank);
    std::printf("Text riders of %d lines a page, %d rounds, load average %.2f\n", linesPerPage, rounds, loadAverage());

    // One entry per rider size in each list, in the order of pageCounts.
    const size_t sizes = std::size(pageCounts);
    std::vector<Series> ours(sizes), bare(sizes), external(sizes), analysis(sizes);
    std::vector<qsizetype> characters(sizes, 0);
    Series startUp;
    for (int round = 0; round < rounds; ++round) {
        for (size_t s = 0; s < sizes; ++s) {
            const QString &path = riders.at(qsizetype(s));
            // The four sides capture the loop variables by reference, which holds because they are
            // called within the same pass of the loop.
            const std::array<std::function<void()>, 4> sides = {
                [&] {
                    // Opening the document is inside the timing, as loading is in popplerBare, so
                    // both sides cover the way from file to text.
                    ours[s].add(timed([&] {
                        const std::unique_ptr<Poppler::Document> document = openPdfDocument(path);
                        characters[s] = document ? extractPDFText(*document).size() : -1;
                    }));
                },
                [&] { bare[s].add(timed([&] { popplerBare(path); })); },
                [&] {
                    if (!pdftotext.isEmpty()) {
                        external[s].add(pdftotextMilliseconds(pdftotext, path));
                        // The blank page does not depend on the rider's size, so it is run once a
                        // round, with the smallest rider. It thus gets as many samples as each of
                        // the other series.
                        if (s == 0)
                            startUp.add(pdftotextMilliseconds(pdftotext, blank));
                    }
                },
                [&] {
                    analysis[s].add(timed([&] {
                        // A failed analysis ends the program with status 1, because the time of an
                        // analysis that stopped early would mean nothing.
                        if (!std::holds_alternative<RiderAnalysis>(analyzeRider(path))) {
                            std::fprintf(stderr, "the sample rider did not analyse\n");
                            std::exit(1);
                        }
                    }));
                },
            };
            // The starting side moves on by one each round: 0, 1, 2, 3, then 1, 2, 3, 0. Over four
            // rounds each side takes every position once, so none always runs right after the same
            // point.
            for (size_t i = 0; i < sides.size(); ++i)
                sides[(i + size_t(round)) % sides.size()]();
        }
    }

    std::printf(
        "  pdftotext on a blank page (start-up)  min %7.2f  median %7.2f ms\n", startUp.min(), startUp.median());
    std::printf("\n  text extraction, ms per page (processor time)     min   median\n");
    for (size_t s = 0; s < sizes; ++s) {
        // Held as a double so that the divisions below keep their fractions.
        const double pages = pageCounts[s];
        // Start-up is subtracted from the whole run before dividing by pages: 40 ms less 12 ms
        // leaves 28, or 2.8 ms a page over ten pages. The minimum is treated likewise, from the
        // two series' own minima.
        const double own = external[s].median() - startUp.median();
        const double ownMin = external[s].min() - startUp.min();
        std::printf("  %2d pages, %6lld characters\n", pageCounts[s], static_cast<long long>(characters[s]));
        std::printf("    ours (openPdfDocument + extractPDFText)     %7.3f  %7.3f\n", ours[s].min() / pages,
            ours[s].median() / pages);
        std::printf("    Poppler Qt called bare, in process         %7.3f  %7.3f\n", bare[s].min() / pages,
            bare[s].median() / pages);
        // Skipped when pdftotext gave no times: both medians would be -1 and their difference a
        // meaningless 0.
        if (!external[s].times.empty()) {
            std::printf("    pdftotext, whole run                       %7.3f  %7.3f\n", external[s].min() / pages,
                external[s].median() / pages);
            std::printf("    pdftotext, own work (minus start-up)       %7.3f  %7.3f\n", ownMin / pages, own / pages);
            // On a short rider the work can vanish in the spread of the start-up time. With
            // nothing left above zero there is no ratio to print.
            if (own > 0)
                std::printf("    ours / pdftotext own work                  %7.2fx %6.2fx\n", ours[s].min() / ownMin,
                    ours[s].median() / own);
        }
        // Near 1 means that our wrapping adds little to the library's own extraction.
        std::printf("    ours / Poppler Qt bare                     %7.2fx %6.2fx\n", ours[s].min() / bare[s].min(),
            ours[s].median() / bare[s].median());
    }
    std::printf("\n  full analysis (analyzeRider: extraction and detection), ms (processor time)\n");
    for (size_t s = 0; s < sizes; ++s) {
        // The share compares two separate measurements, the extraction median and the analysis
        // median: 6 ms of 8 ms prints 75 %. Noise can move it, even past 100 on a busy machine.
        std::printf("    %2d pages  min %8.2f  median %8.2f  (%.3f ms per page; extraction %.0f %% of it)\n",
            pageCounts[s], analysis[s].min(), analysis[s].median(), analysis[s].median() / pageCounts[s],
            100.0 * ours[s].median() / analysis[s].median());
    }
    // Set beside the value printed at the start, this shows whether the machine became busier
    // during the rounds.
    std::printf("  load average at the end %.2f\n", loadAverage());
    return 0;
}
