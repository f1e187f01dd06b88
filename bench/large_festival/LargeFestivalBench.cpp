// The application started on a festivals file of 1,000,000 minimal artists
// (about 325 MB): time and peak memory until the event loop is idle, the cost
// of one second's tick of the main window, and of the full scan for the next
// show that a store change or a new minute costs.
//
// Usage: bench_large_festival [artists...]   (default 250000 500000 1000000,
//        with the start-up time per artist of each, to show it grows linearly)
//        bench_large_festival --realistic   (20 festivals of 300 fully
//        populated artists, about 24 MB, beside a file of 10 such artists)
// The parent writes the file into a private home, then runs itself as a child
// that starts the application there, so the child's peak memory is the
// application's alone (read by the parent from wait4).

#include "BenchArtist.h"
#include "app/ScenovoApp.h"
#include "live/ShowTimeRules.h"
#include "mainwindow/MissionControlView.h"
#include "model/FestivalProject.h"
#include "platform/UuidText.h"
#include "store/FestivalStore.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace scenovo;

namespace {

// One festival, one day (today), two stages; every artist has only what the
// file requires, a show time spread over the night, and its own id.
bool writeFestivalFile(const QString &path, int artistCount)
{
    const QDateTime today(QDate::currentDate(), QTime(12, 0));
    FestivalProject project;
    project.id = QUuid::createUuid();
    project.createdAt = 786000000;
    project.profile.id = QUuid::createUuid();
    project.profile.name = QStringLiteral("FESTIVAL GÉANT");
    project.profile.date = today.toSecsSinceEpoch() - 978307200.0;
    project.profile.days = {FestivalDay {QUuid::createUuid(), QStringLiteral("Jour 1"), project.profile.date}};
    project.profile.selectedDayID = project.profile.days.first().id;
    project.profile.selectedStage = QStringLiteral("Toutes les scènes");
    project.profile.stages = {QStringLiteral("MAIN"), QStringLiteral("CLUB")};

    Artist artist;
    artist.id = QUuid::createUuid();
    artist.name = QStringLiteral("ARTISTE");
    artist.stage = QStringLiteral("MAIN");
    artist.showStart = QStringLiteral("21:00");
    artist.showEnd = QStringLiteral("22:00");
    artist.festivalDayID = project.profile.days.first().id;
    project.artists = {artist};

    const QByteArray one = QJsonDocument(toJson(artist)).toJson(QJsonDocument::Compact);
    const QByteArray whole = QJsonDocument(QJsonArray {toJson(project)}).toJson(QJsonDocument::Compact);
    const qsizetype at = whole.indexOf(one);
    const QByteArray idText = uuidText(artist.id).toLatin1();
    if (at < 0 || one.count(idText) != 1)
        return false;

    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(whole.left(at));
    QByteArray chunk;
    for (int i = 0; i < artistCount; ++i) {
        QByteArray record = one;
        record.replace(idText, uuidText(QUuid::createUuid()).toLatin1());
        // Shows from 14:00 to 03:59, so some are on air and some next at most hours.
        const int minutes = (14 * 60 + (i * 7) % (14 * 60)) % (24 * 60);
        const QByteArray start = QByteArray::number(minutes / 60).rightJustified(2, '0') + ':'
            + QByteArray::number(minutes % 60).rightJustified(2, '0');
        record.replace(QByteArrayView("\"21:00\""), QByteArray('"' + start + '"'));
        if (i > 0)
            chunk.append(',');
        chunk.append(record);
        if (chunk.size() > (4 << 20)) {
            file.write(chunk);
            chunk.clear();
        }
    }
    file.write(chunk);
    file.write(whole.mid(at + one.size()));
    return file.error() == QFileDevice::NoError;
}

// `festivals` festivals of `artists` fully populated artists each, written by
// the store as the application writes it.
bool writeRealisticFile(const QString &folder, int festivals, int artists)
{
    QList<FestivalProject> projects;
    for (int f = 0; f < festivals; ++f) {
        FestivalProject project;
        project.id = QUuid::createUuid();
        project.createdAt = 786000000.5;
        project.profile.id = QUuid::createUuid();
        project.profile.name = QStringLiteral("FESTIVAL ") + QString::number(f);
        project.profile.location = QStringLiteral("Clermont-Ferrand");
        project.profile.date = 786585600;
        project.profile.days = {FestivalDay {QUuid::createUuid(), QStringLiteral("Jour 1"), 786585600},
            FestivalDay {QUuid::createUuid(), QStringLiteral("Jour 2"), 786672000}};
        project.profile.selectedDayID = project.profile.days.first().id;
        project.profile.stages = {QStringLiteral("GRANDE SCÈNE"), QStringLiteral("CHAPITEAU")};
        for (int i = 0; i < artists; ++i)
            project.artists.append(bench::benchArtist(i, project.profile.days.at(i % 2).id));
        projects.append(project);
    }
    FestivalStore store(folder);
    store.setProjects(projects);
    store.saveProjects();
    return QFileInfo::exists(store.projectsPath());
}

double milliseconds(const QElapsedTimer &timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

int runChild(int argc, char *argv[])
{
    QElapsedTimer sinceStart;
    sinceStart.start();
    QApplication application(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Scenovo"));
    QApplication::setApplicationName(QStringLiteral("Scenovo"));
    ScenovoApp app;
    const double storesMs = milliseconds(sinceStart);
    app.start();
    QTimer::singleShot(0, [&] {
        const double idleMs = milliseconds(sinceStart);
        std::vector<double> ticks;
        for (QWidget *window : QApplication::topLevelWidgets()) {
            if (auto *view = window->findChild<MissionControlView *>()) {
                for (int i = 0; i < 7; ++i) {
                    QElapsedTimer t;
                    t.start();
                    view->refresh(QDateTime::currentDateTime());
                    ticks.push_back(milliseconds(t));
                }
                break;
            }
        }
        std::sort(ticks.begin(), ticks.end());
        std::vector<double> scans;
        for (int i = 0; i < 7; ++i) {
            QElapsedTimer t;
            t.start();
            const auto next = nextLiveArtist(*app.stores().festivalStore, QDateTime::currentDateTime());
            scans.push_back(milliseconds(t));
        }
        std::sort(scans.begin(), scans.end());
        QFile idleFile(QDir::home().filePath(QStringLiteral("idle-ms")));
        if (idleFile.open(QIODevice::WriteOnly))
            idleFile.write(QByteArray::number(idleMs));
        idleFile.close();
        std::printf("  stores made:          %10.0f ms\n", storesMs);
        std::printf("  event loop idle:      %10.0f ms\n", idleMs);
        if (!ticks.empty())
            std::printf("  one tick (median):    %10.2f ms\n", ticks[ticks.size() / 2]);
        std::printf(
            "  full next-show scan:  %10.2f ms   (on a store change or a new minute)\n", scans[scans.size() / 2]);
        std::fflush(stdout);
        // What is measured is done; tearing a million artists down is not.
        std::_Exit(0);
    });
    return QApplication::exec();
}

struct Run
{
    double idleMs = 0;
    double peakMB = 0;
    bool ok = false;
};

// Starts the application as a child in `home`; its peak memory comes from wait4.
Run runApplication(const QTemporaryDir &home)
{
    std::fflush(stdout);
    const pid_t child = ::fork();
    if (child == 0) {
        const QByteArray root = home.path().toUtf8();
        ::setenv("HOME", root.constData(), 1);
        ::setenv("XDG_DATA_HOME", QByteArray(root + "/data").constData(), 1);
        ::setenv("XDG_CONFIG_HOME", QByteArray(root + "/config").constData(), 1);
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        char self[] = "/proc/self/exe";
        char flag[] = "--child";
        char *childArgv[] = {self, flag, nullptr};
        ::execv(self, childArgv);
        std::_Exit(127);
    }
    int status = 0;
    rusage usage {};
    ::wait4(child, &status, 0, &usage);
    Run run;
    run.peakMB = double(usage.ru_maxrss) / 1024.0;
    QFile idle(QDir(home.path()).filePath(QStringLiteral("idle-ms")));
    if (idle.open(QIODevice::ReadOnly))
        run.idleMs = idle.readAll().toDouble();
    run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return run;
}

QString dataFolder(const QTemporaryDir &home)
{
    const QString folder = home.filePath(QStringLiteral("data/Scenovo"));
    QDir().mkpath(folder);
    return folder;
}

int runRealistic()
{
    const struct
    {
        const char *what;
        int festivals;
        int artists;
    } files[] = {{"20 festivals of 300 artists", 20, 300}, {"1 festival of 10 artists", 1, 10}};
    double idle[2] = {0, 0};
    for (int i = 0; i < 2; ++i) {
        QTemporaryDir home;
        if (!writeRealisticFile(dataFolder(home), files[i].festivals, files[i].artists))
            return 1;
        const double fileMB
            = double(QFileInfo(QDir(dataFolder(home)).filePath(QStringLiteral("festival-projects.json"))).size()) / 1e6;
        std::printf("%s, festivals file %.1f MB\n", files[i].what, fileMB);
        const Run run = runApplication(home);
        std::printf("  peak memory:          %10.0f MB\n", run.peakMB);
        if (!run.ok)
            return 1;
        idle[i] = run.idleMs;
    }
    std::printf("start-up to an idle window: %.0f ms against %.0f ms (ratio %.1f; aim: under 300 ms)\n", idle[0],
        idle[1], idle[0] / idle[1]);
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc > 1 && QByteArray(argv[1]) == "--child")
        return runChild(argc, argv);
    if (argc > 1 && QByteArray(argv[1]) == "--realistic") {
        // The store writes the realistic files; it wants an application.
        QCoreApplication application(argc, argv);
        return runRealistic();
    }

    std::vector<int> sizes;
    for (int i = 1; i < argc; ++i)
        sizes.push_back(std::atoi(argv[i]));
    if (sizes.empty())
        sizes = {250000, 500000, 1000000};
    std::vector<std::pair<int, double>> idle;
    for (const int artists : sizes) {
        QTemporaryDir home;
        const QString path = QDir(dataFolder(home)).filePath(QStringLiteral("festival-projects.json"));
        if (!writeFestivalFile(path, artists)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
        const double fileMB = double(QFileInfo(path).size()) / 1e6;
        std::printf("%d artists, festivals file %.0f MB\n", artists, fileMB);
        const Run run = runApplication(home);
        std::printf("  peak memory:          %10.0f MB   (aim: at most %.0f MB, 3x the file + 100 MB)\n", run.peakMB,
            3 * fileMB + 100);
        if (!run.ok)
            return 1;
        idle.emplace_back(artists, run.idleMs);
    }
    if (idle.size() > 1) {
        std::printf("start-up per 100,000 artists (flat when it grows linearly):");
        for (const auto &[artists, ms] : idle)
            std::printf("  %d: %.0f ms", artists, ms / (double(artists) / 1e5));
        std::printf("\n");
    }
    return 0;
}
