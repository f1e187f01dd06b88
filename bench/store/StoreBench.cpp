// What a user meets in the festival store, each beside its floor in the same
// run, the two sides interleaved round by round, wall and CPU (all threads):
//
// 1. One keystroke in an artist editor on the festival of 600 fully
//    populated artists with two 300 KB logos: the field setter, call to file
//    on disk, beside writing the same bytes with QSaveFile alone.
// 2. The same keystroke in the running application (main window shown
//    offscreen, its listeners on projectsChanged connected), the events the
//    change posts included, beside the same QSaveFile.
// 3. Loading 20 festivals of 300 fully populated artists (6,000 artists)
//    at start beside QJsonDocument::fromJson of the same bytes.
//
// Usage: bench_store [rounds]   (default 40)

#include "BenchArtist.h"
#include "app/ScenovoApp.h"
#include "store/FestivalStore.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

using namespace scenovo;

namespace {

// The seed is fixed, so equal sizes give equal bytes in every run, and both logos of a festival
// hold the same content. The array can start uninitialized because the loop overwrites each byte.
QByteArray randomBytes(qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator generator(42);
    for (char &c : bytes)
        c = char(generator.bounded(256));
    return bytes;
}

FestivalProject sampleFestival(int number, int artistCount, bool logos)
{
    FestivalProject project;
    project.id = QUuid::createUuid();
    project.createdAt = 786000000.5;
    FestivalProfile &p = project.profile;
    p.id = QUuid::createUuid();
    p.name = QStringLiteral("FESTIVAL ") + QString::number(number);
    p.location = QStringLiteral("Clermont-Ferrand");
    p.date = 786585600;
    // The second day lies 86400 after the first, and the artists below alternate between the two:
    // 600 artists make 300 a day.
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

// Seeds a folder through FestivalStore itself, so the file has the layout the store writes, and
// returns its bytes for size figures or as parser input. The result is empty when the file cannot
// be opened.
QByteArray writeStoreFile(const QString &folder, const QList<FestivalProject> &projects)
{
    QDir().mkpath(folder);
    {
        // The inner scope destroys this store before the file is read back and before a caller
        // opens another store on the same folder.
        FestivalStore store(folder);
        store.setProjects(projects);
        store.saveProjects();
    }
    QFile file(QDir(folder).filePath(QStringLiteral("festival-projects.json")));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// The floor of the comparison. QSaveFile writes to a temporary file and puts it in place of the
// target on commit, so this pays for the replacement as well as for the bytes.
void saveAlone(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    file.commit();
}

// The process clock adds up the time of all threads, so a CPU figure can exceed the wall time of
// the same work. 1 s and 500,000,000 ns give 1500 ms.
double cpuNowMs()
{
    timespec t {};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// Samples of one side of a comparison, in milliseconds. Each call of time adds one entry to both
// vectors, so equal indexes belong to the same round.
struct Series
{
    std::vector<double> wall;
    std::vector<double> cpu;

    template<class Work> void time(Work &&work)
    {
        // The CPU readings enclose the wall readings, so the CPU figure also carries the clock
        // calls and the push into wall. That matters only for very short work.
        const double cpu0 = cpuNowMs();
        const auto wall0 = std::chrono::steady_clock::now();
        work();
        wall.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wall0).count());
        cpu.push_back(cpuNowMs() - cpu0);
    }
    // Takes its vector by value because sorting would otherwise lose the round order. With an even
    // count it returns the upper middle: for 40 samples, the 21st smallest. Like min, it needs at
    // least one sample.
    static double median(std::vector<double> v)
    {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    }
    static double min(const std::vector<double> &v) { return *std::min_element(v.begin(), v.end()); }
};

// Prints the measured work above its floor, then work divided by floor: medians of 6 ms and 2 ms
// give 3.00. The round count comes from the first series, so both must have been filled in the
// same loop.
void printPair(const char *title, const char *work, const Series &a, const char *floor, const Series &b)
{
    std::printf("%s (%zu interleaved rounds)\n", title, a.wall.size());
    std::printf("  %-36s wall min %7.2f med %7.2f ms   CPU min %7.2f med %7.2f ms\n", work, Series::min(a.wall),
        Series::median(a.wall), Series::min(a.cpu), Series::median(a.cpu));
    std::printf("  %-36s wall min %7.2f med %7.2f ms   CPU min %7.2f med %7.2f ms\n", floor, Series::min(b.wall),
        Series::median(b.wall), Series::min(b.cpu), Series::median(b.cpu));
    std::printf("  %-36s wall %.2f (min %.2f)   CPU %.2f\n",
        "ratio of medians:", Series::median(a.wall) / Series::median(b.wall), Series::min(a.wall) / Series::min(b.wall),
        Series::median(a.cpu) / Series::median(b.cpu));
}

// Keystrokes into `store`, each followed by the events it posted, against
// QSaveFile of the file as it stands.
void editsAgainstSaves(FestivalStore &store, const QUuid &artistID, int rounds, Series &edits, Series &saves)
{
    // In the store's own folder, so both sides write to the same file system.
    const QString alonePath = QDir(store.storeFolder()).filePath(QStringLiteral("alone.json"));
    // The first save encodes everything; the editors' keystrokes come after.
    store.updateArtistStringField(artistID, ArtistTextField::notes, QStringLiteral("warm-up"));
    QCoreApplication::processEvents();
    for (int i = 0; i < rounds; ++i) {
        edits.time([&] {
            // The round number changes the text each time, so no keystroke sets the value already
            // there.
            store.updateArtistStringField(artistID, ArtistTextField::notes, QStringLiteral("note %1").arg(i));
            // Inside the timer on purpose: work that listeners have posted to the event loop
            // counts as part of the keystroke.
            QCoreApplication::processEvents();
        });
        // Reads back what the edit has just written, outside both timers, so the floor writes
        // exactly the bytes of this round even as the note grows from one digit to two.
        QFile file(store.projectsPath());
        file.open(QIODevice::ReadOnly);
        const QByteArray bytes = file.readAll();
        saves.time([&] { saveAlone(alonePath, bytes); });
    }
}

} // namespace

int main(int argc, char **argv)
{
    // atoi gives 0 for text that is not a number, which max raises to 3, so the series are never
    // empty.
    const int rounds = argc > 1 ? std::max(3, std::atoi(argv[1])) : 40;
    QTemporaryDir home;
    // The variables below must be in place before QApplication and the stores look up their
    // folders. setenv copies its strings, so the temporary byte arrays may go at once.
    const QByteArray root = home.path().toUtf8();
    ::setenv("HOME", root.constData(), 1);
    ::setenv("XDG_DATA_HOME", QByteArray(root + "/data").constData(), 1);
    ::setenv("XDG_CONFIG_HOME", QByteArray(root + "/config").constData(), 1);
    ::setenv("XDG_RUNTIME_DIR", QByteArray(root + "/runtime").constData(), 1);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QDir().mkpath(home.filePath(QStringLiteral("runtime")));
    // Owner-only access (0700), which the XDG rules demand of a runtime folder.
    QFile::setPermissions(home.filePath(QStringLiteral("runtime")),
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QApplication application(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Scenovo"));
    QApplication::setApplicationName(QStringLiteral("Scenovo"));

    const QList<FestivalProject> edited {sampleFestival(1, 600, true)};
    // Both editing runs below are seeded from this one list, so a single id finds the artist in
    // the bare store and in the application.
    const QUuid artistID = edited.first().artists.at(300).id;
    const QByteArray editedBytes = writeStoreFile(home.filePath(QStringLiteral("bare")), edited);
    std::printf("Festival edited: 600 artists, two 300 KB logos, file %.2f MB\n\n", double(editedBytes.size()) / 1e6);

    {
        FestivalStore store(home.filePath(QStringLiteral("bare")));
        Series edits, saves;
        editsAgainstSaves(store, artistID, rounds, edits, saves);
        printPair("One keystroke, store alone", "field setter, call to file on disk:", edits,
            "QSaveFile of the same bytes:", saves);
    }

    {
        // Lies under the XDG_DATA_HOME set above and is written before the application is built,
        // so the festival is on disk by the time its store loads.
        writeStoreFile(home.filePath(QStringLiteral("data/Scenovo")), edited);
        ScenovoApp app;
        app.start();
        // Works off what start has posted, to keep the opening of the window out of the timed
        // keystrokes.
        QCoreApplication::processEvents();
        Series edits, saves;
        editsAgainstSaves(*app.stores().festivalStore, artistID, rounds, edits, saves);
        printPair("\nOne keystroke, main window shown and listening", "field setter and its events:", edits,
            "QSaveFile of the same bytes:", saves);
    }

    {
        QList<FestivalProject> twenty;
        // Only the first festival carries logos, so the file is mostly artist records: 20 × 300 =
        // 6,000.
        for (int i = 0; i < 20; ++i)
            twenty.append(sampleFestival(i, 300, i == 0));
        const QString folder = home.filePath(QStringLiteral("load"));
        const QByteArray bytes = writeStoreFile(folder, twenty);
        Series loads, parses;
        // A quarter of the rounds, but at least five: 40 gives 10, and 3 gives 5.
        for (int i = 0; i < std::max(5, rounds / 4); ++i) {
            loads.time([&] {
                // Construction, loading and destruction of the store are all timed. The parser
                // beside it works on bytes already in memory, so reading the disk counts on this
                // side only.
                FestivalStore store(folder);
                benchmark::DoNotOptimize(store.projects().size());
            });
            parses.time([&] { benchmark::DoNotOptimize(QJsonDocument::fromJson(bytes)); });
        }
        std::printf("\nFestivals file: 20 festivals, 6000 artists, %.1f MB\n", double(bytes.size()) / 1e6);
        printPair("Load at start", "FestivalStore from the file:", loads, "QJsonDocument::fromJson alone:", parses);
    }
    return 0;
}
