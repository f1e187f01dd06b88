// Exporting a festival archive beside `zip -r` of the same files, and beside
// `zip -r -0` (no compression at all: the cost of reading and writing the
// bytes), interleaved round by round on the same warm files.
//
// The festival: 600 fully populated artists, two 300 KB logos, and documents
// of a chosen total size (default 300 MB): about 70 % PDFs of 1-4 MB, 25 %
// photos of 2-6 MB (both already compressed inside), 5 % text riders and
// patch lists, plus technical documents of the festival.
//
// Usage: bench_archive [total MB] [rounds]

#include "BenchArtist.h"
#include "BenchStats.h"
#include "model/FestivalProject.h"
#include "store/DocumentStorage.h"
#include "store/FestivalArchive.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <sys/resource.h>

using namespace scenovo;
using namespace scenovo::bench;

namespace {

// Random words leave deflate nothing to shrink. Since they come from the caller's generator, the
// content depends on its seed and on the order of the calls made to it.
QByteArray incompressible(QRandomGenerator &random, qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    auto *words = reinterpret_cast<quint32 *>(bytes.data());
    random.fillRange(words, size / 4);
    return bytes;
}

// Object syntax in clear around streams that are deflated already, as in a
// PDF written by an office suite or a scanner.
QByteArray pdfBytes(QRandomGenerator &random, qsizetype size)
{
    QByteArray bytes("%PDF-1.7\n%\xE2\xE3\xCF\xD3\n");
    int object = 1;
    // Adds whole objects until the size is reached, so the last one overshoots. For 1 MiB that
    // takes sixteen rounds of a little over 64 KiB each, and the cut below falls inside the
    // sixteenth.
    while (bytes.size() < size) {
        bytes += QByteArray::number(object++)
            + " 0 obj\n<< /Type /XObject /Subtype /Image /Width 1200 /Height 800 /BitsPerComponent 8 "
              "/ColorSpace /DeviceRGB /Filter /FlateDecode /Length 65536 >>\nstream\n";
        // The length must stay equal to the /Length written in the dictionary just above.
        bytes += incompressible(random, 65536);
        bytes += "\nendstream\nendobj\n";
        bytes += QByteArray::number(object++)
            + " 0 obj\n<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] >>\nendobj\n";
    }
    // The cut comes before the trailer is added, so the file still ends in %%EOF and is 7 bytes
    // longer than the size asked for.
    bytes.truncate(size);
    return bytes + "\n%%EOF\n";
}

// Eleven bytes of header, size - 13 of random data and two of end marker add up to exactly size,
// which must therefore be at least 13. The header's length is given explicitly because it contains
// zero bytes: read as a C string, it would stop after four.
QByteArray jpegBytes(QRandomGenerator &random, qsizetype size)
{
    return QByteArray("\xFF\xD8\xFF\xE0\x00\x10JFIF\x00", 11) + incompressible(random, size - 13) + "\xFF\xD9";
}

QByteArray textBytes(QRandomGenerator &random, qsizetype size)
{
    static const char *lines[] = {"Canal %1 : micro SM58 sur pied perche, retour %2\n",
        "Vidéo : 2 écrans LED %1 x %2 px, entrée HDMI côté jardin\n", "Horaire balance %1h%2, durée 45 min\n",
        "Contact régie : %1 %2 (portable)\n"};
    QByteArray bytes;
    while (bytes.size() < size) {
        // The first arg call fills %1 and the second %2, in that order. The upper bounds are
        // exclusive, so the numbers run from 1 to 63 and from 10 to 98.
        bytes += QString::fromUtf8(lines[random.bounded(4)])
                     .arg(random.bounded(1, 64))
                     .arg(random.bounded(10, 99))
                     .toUtf8();
    }
    bytes.truncate(size);
    return bytes;
}

// Creates the missing parent folders first, because opening a file for writing does not; an
// artist's folder comes into being with the first document written to it. A failed open and a
// short write both give false.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Makes the entry that the project keeps for a document, without touching the disk. The caller
// must write the bytes under storedFilename, not originalName, for the entry and the file to
// match.
ArtistDocument record(const QString &originalName)
{
    ArtistDocument d;
    d.id = QUuid::createUuid();
    d.originalName = originalName;
    d.storedFilename = newStoredFilename(originalName);
    d.kind = documentKind(originalName);
    d.addedAt = 786000000;
    return d;
}

struct Festival
{
    FestivalProject project;
    qint64 documentBytes = 0;
    int documentCount = 0;
};

// Writes the documents to disk and lists them in the project in the same pass, so the export finds
// a file for what the project names. The byte count kept along the way also decides when to stop.
Festival buildFestival(const QString &documentsDirectory, qint64 totalBytes)
{
    // A fixed seed gives the same sizes, contents and mix of kinds for a given total, which keeps
    // two runs comparable. The ids come from createUuid and differ from run to run.
    QRandomGenerator random(7);
    Festival festival;
    FestivalProject &project = festival.project;
    project.id = QUuid::createUuid();
    project.createdAt = 786000000.5;
    FestivalProfile &p = project.profile;
    p.id = QUuid::createUuid();
    p.name = QStringLiteral("Festival des Nuits d’Été");
    p.location = QStringLiteral("Clermont-Ferrand");
    p.date = 786585600;
    p.days = {FestivalDay {QUuid::createUuid(), QStringLiteral("Jour 1"), 786585600},
        FestivalDay {QUuid::createUuid(), QStringLiteral("Jour 2"), 786672000}};
    p.selectedDayID = p.days.first().id;
    p.logoData = incompressible(random, 300 * 1024);
    p.operatorLogoData = incompressible(random, 300 * 1024);
    p.useFestivalLogo = true;
    p.useOperatorLogo = true;
    // Even indices go to the first day and odd ones to the second, so the days must be filled in
    // before this loop.
    for (int i = 0; i < 600; ++i)
        project.artists.append(bench::benchArtist(i, p.days.at(i % 2).id));

    // Technical documents of the festival: a few plans, 3 % of the total.
    QList<ArtistDocument> technical;
    const QString technicalFolder
        = QDir(documentsDirectory)
              .filePath(festivalDocumentsFolderName(project.id, FestivalDocumentCategory::technical));
    // At the default total the threshold is 9 MiB, which takes between three and nine plans of 1
    // to 4 MiB. The smallest total, 1 MB, still gets one plan; that plan alone exceeds the total,
    // so the artists' loop below then adds nothing.
    for (qint64 written = 0; written < totalBytes * 3 / 100;) {
        const ArtistDocument d = record(QStringLiteral("plan-%1.pdf").arg(technical.size() + 1));
        const QByteArray bytes = pdfBytes(random, random.bounded(1 << 20, 4 << 20));
        writeFile(technicalFolder + QLatin1Char('/') + d.storedFilename, bytes);
        technical << d;
        written += bytes.size();
        festival.documentBytes += bytes.size();
    }
    p.technicalDocuments = technical;
    festival.documentCount += int(technical.size());

    // Artists' documents, one artist after the other, until the total is reached.
    for (int i = 0; festival.documentBytes < totalBytes; i = (i + 1) % 600) {
        Artist &artist = project.artists[i];
        const QString folder = QDir(documentsDirectory).filePath(artistDocumentsFolderName(artist.id));
        // The shares count documents, not bytes: 0 to 69 gives a PDF, 70 to 94 a photo, 95 to 99 a
        // text. A draw of 82, for instance, writes a JPEG.
        const int pick = random.bounded(100);
        ArtistDocument d;
        QByteArray bytes;
        if (pick < 70) {
            d = record(QStringLiteral("rider-technique-%1.pdf").arg(i));
            bytes = pdfBytes(random, random.bounded(1 << 20, 4 << 20));
        } else if (pick < 95) {
            d = record(QStringLiteral("photo-scene-%1.jpg").arg(i));
            bytes = jpegBytes(random, random.bounded(2 << 20, 6 << 20));
        } else {
            d = record(QStringLiteral("patch-%1.txt").arg(i));
            bytes = textBytes(random, random.bounded(200 << 10, 2 << 20));
        }
        writeFile(folder + QLatin1Char('/') + d.storedFilename, bytes);
        // The list is optional and may be absent, and appending through an empty optional is
        // undefined, so an empty list is put in place first.
        if (!artist.documents)
            artist.documents = QList<ArtistDocument> {};
        artist.documents->append(d);
        festival.documentBytes += bytes.size();
        ++festival.documentCount;
    }
    return festival;
}

struct Sample
{
    double wallMs;
    double cpuMs;
};

// User and system time together, in milliseconds: 1 s of user time with 200,000 and 50,000 µs
// beside it gives 1250. RUSAGE_SELF covers all threads of this process; RUSAGE_CHILDREN covers
// child processes that have ended and been waited for. Both counters only grow, so callers
// subtract two readings.
double cpuMs(int who)
{
    rusage usage {};
    getrusage(who, &usage);
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3
        + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
}

Sample ourExport(const Festival &festival, const QString &documentsDirectory, qint64 &archiveSize)
{
    const double cpu = cpuMs(RUSAGE_SELF);
    QElapsedTimer timer;
    timer.start();
    const FestivalArchiveResult result = exportFestivalArchive(festival.project, documentsDirectory);
    // Both clocks are read here, before the error check and the clean-up, so deleting the archive
    // is not counted.
    const Sample sample {timer.nsecsElapsed() / 1e6, cpuMs(RUSAGE_SELF) - cpu};
    if (!result.ok()) {
        std::fprintf(
            stderr, "export failed: %s %s\n", qPrintable(result.errorMessage), qPrintable(result.systemReason));
        std::exit(1);
    }
    archiveSize = QFileInfo(result.archivePath).size();
    // Removes the folder around the archive along with it, so the export must put its archive in a
    // folder that holds nothing else of value. Without this, the archives would pile up round
    // after round.
    QDir(QFileInfo(result.archivePath).absolutePath()).removeRecursively();
    return sample;
}

Sample zipTool(const QString &root, const QString &output, bool store, qint64 &archiveSize)
{
    // zip updates an archive that already exists instead of starting afresh, so a leftover would
    // change the work being measured.
    QFile::remove(output);
    QStringList arguments {QStringLiteral("-q"), QStringLiteral("-r")};
    if (store)
        arguments << QStringLiteral("-0");
    // These names are relative to root, the working directory set below, and must match what main
    // creates there. The output lies in root too but is not among them, so zip never packs its own
    // archive.
    arguments << output << QStringLiteral("festival.json") << QStringLiteral("Documents");
    const double cpu = cpuMs(RUSAGE_CHILDREN);
    QElapsedTimer timer;
    timer.start();
    QProcess zip;
    zip.setWorkingDirectory(root);
    zip.start(QStringLiteral("zip"), arguments);
    // No time limit, since a large total can take minutes. The wait also has to come before the
    // second CPU reading: a child's time is added to RUSAGE_CHILDREN only once it has been waited
    // for.
    if (!zip.waitForFinished(-1) || zip.exitCode() != 0) {
        std::fprintf(stderr, "zip failed: %s\n", zip.readAllStandardError().constData());
        std::exit(1);
    }
    const Sample sample {timer.nsecsElapsed() / 1e6, cpuMs(RUSAGE_CHILDREN) - cpu};
    archiveSize = QFileInfo(output).size();
    QFile::remove(output);
    return sample;
}

void printLoad(const char *when)
{
    double load[3] = {};
    // getloadavg returns how many averages it could supply; with fewer than three, nothing is
    // printed. Readings at the start and the end show whether other work disturbed the run.
    if (getloadavg(load, 3) == 3)
        std::printf("load average %s: %.2f %.2f %.2f\n", when, load[0], load[1], load[2]);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // atoi gives 0 for text that is not a number, and max raises that to 1, so a mistyped argument
    // means 1 MB or one round.
    const qint64 totalMB = argc > 1 ? std::max(1, std::atoi(argv[1])) : 300;
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;

    QTemporaryDir root(QDir(QDir::tempPath()).filePath(QStringLiteral("bench-archive-XXXXXX")));
    const QString documentsDirectory = root.filePath(QStringLiteral("Documents"));
    const Festival festival = buildFestival(documentsDirectory, totalMB << 20);
    writeFile(root.filePath(QStringLiteral("festival.json")),
        QJsonDocument(toJson(festival.project)).toJson(QJsonDocument::Indented));
    const QString zipOutput = root.filePath(QStringLiteral("zip-out.zip"));
    std::printf("festival: 600 artists, %d documents, %.1f MB of documents\n", festival.documentCount,
        festival.documentBytes / 1048576.0);
    printLoad("at start");

    // One untimed pass of each brings every file into the page cache alike.
    qint64 ours = 0, zipped = 0, stored = 0;
    ourExport(festival, documentsDirectory, ours);
    zipTool(root.path(), zipOutput, false, zipped);

    std::vector<double> oursWall, oursCpu, zipWall, zipCpu, storeWall, storeCpu;
    // The three run back to back within a round, so a slow spell of the machine tends to weigh on
    // all of them and not on one alone.
    for (int round = 0; round < rounds; ++round) {
        const Sample a = ourExport(festival, documentsDirectory, ours);
        const Sample b = zipTool(root.path(), zipOutput, false, zipped);
        const Sample c = zipTool(root.path(), zipOutput, true, stored);
        oursWall.push_back(a.wallMs);
        oursCpu.push_back(a.cpuMs);
        zipWall.push_back(b.wallMs);
        zipCpu.push_back(b.cpuMs);
        storeWall.push_back(c.wallMs);
        storeCpu.push_back(c.cpuMs);
        std::printf("round %d: export %8.0f ms | zip -r %8.0f ms | zip -r -0 %8.0f ms\n", round + 1, a.wallMs, b.wallMs,
            c.wallMs);
    }
    // Needs at least one value, which the lower limit of one round guarantees.
    const auto minOf = [](const std::vector<double> &v) { return *std::min_element(v.begin(), v.end()); };
    std::printf("\n%-22s %10s %10s %10s %12s\n", "", "wall min", "wall med", "CPU med", "archive MB");
    std::printf("%-22s %10.0f %10.0f %10.0f %12.1f\n", "exportFestivalArchive", minOf(oursWall), median(oursWall),
        median(oursCpu), ours / 1048576.0);
    std::printf("%-22s %10.0f %10.0f %10.0f %12.1f\n", "zip -r", minOf(zipWall), median(zipWall), median(zipCpu),
        zipped / 1048576.0);
    std::printf("%-22s %10.0f %10.0f %10.0f %12.1f\n", "zip -r -0 (floor)", minOf(storeWall), median(storeWall),
        median(storeCpu), stored / 1048576.0);
    // A ratio of medians, so one disturbed round hardly moves it: 1200 ms against 1000 ms prints
    // 1.20. The aim is only printed; missing it does not change the exit status.
    std::printf("\nexport / zip -r (median wall): %.2f (aim <= 1.2)\n", median(oursWall) / median(zipWall));
    std::printf("export / zip -r -0 (median wall): %.2f\n", median(oursWall) / median(storeWall));
    printLoad("at end");
    return 0;
}
