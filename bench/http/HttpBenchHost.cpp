// Serves the control API over a festival of realistic size until SIGTERM or SIGINT.
// Usage: bench_http_host <port>
//
// The festival: 600 artists on its selected day, on eight stages, shows
// staggered over the whole festival night so that one is on air and another
// next at every minute. The server's clock starts at a fixed evening of the
// festival and runs at the speed of real time, so the answers are the same
// whatever the hour the benchmark is run, and still change with every second
// as they do on a real night.

#include "BenchArtist.h"
#include "live/ShowTimeRules.h"
#include "platform/NotificationHub.h"
#include "remote/HTTPControlServer.h"
#include "store/FestivalStore.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSocketNotifier>
#include <QTemporaryDir>
#include <QTextStream>

#include <csignal>

#include <sys/socket.h>
#include <unistd.h>

namespace {

int signalPipe[2] = {-1, -1};

void onSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(signalPipe[1], &byte, 1);
}

constexpr int kArtists = 600;
constexpr int kShowMinutes = 15;
// Per stage, one show every this many minutes, each stage two minutes behind
// the one before: eight stages keep a show on air at every minute of the night.
constexpr int kSlotMinutes = 19;
constexpr int kStageStagger = 2;

QString clockText(int minutes)
{
    minutes %= 24 * 60;
    return QStringLiteral("%1:%2")
        .arg(minutes / 60, 2, 10, QLatin1Char('0'))
        .arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

scenovo::FestivalProject benchFestival()
{
    using namespace scenovo;
    FestivalProject project;
    project.id = QUuid::createUuid();
    project.profile.id = QUuid::createUuid();
    project.profile.name = QStringLiteral("Festival « Nuits d’Été » \"Édition 2026\"");
    project.profile.location = QStringLiteral("Clisson");
    const QStringList stages = {QStringLiteral("GRANDE SCÈNE"), QStringLiteral("Scène « Jardin »"),
        QStringLiteral("Chapiteau \"Le Dôme\""), QStringLiteral("L’Arène"), QStringLiteral("Forêt d’Émeraude"),
        QStringLiteral("Club Électro"), QStringLiteral("Kiosque « Rétro »"), QStringLiteral("Bulle \"Acoustique\"")};
    project.profile.stages = stages;
    const QStringList dayNames
        = {QStringLiteral("Jeudi"), QStringLiteral("Vendredi"), QStringLiteral("Samedi"), QStringLiteral("Dimanche")};
    for (qsizetype d = 0; d < dayNames.size(); ++d)
        project.profile.days.append(
            {QUuid::createUuid(), QStringLiteral("Jour %1 — %2 « J%1 »").arg(d + 1).arg(dayNames.at(d)), 0.0});
    project.profile.selectedDayID = project.profile.days.at(1).id;
    for (int i = 0; i < kArtists; ++i) {
        Artist artist = bench::benchArtist(i + 1, project.profile.selectedDayID);
        const int stage = i % int(stages.size());
        const int slot = i / int(stages.size());
        artist.name = QStringLiteral("Artiste n°%1 « L’Écho » \"Héloïse & Zoé\"").arg(i + 1);
        artist.stage = stages.at(stage);
        const int start = scenovo::kNightStartHour * 60 + slot * kSlotMinutes + stage * kStageStagger;
        artist.showStart = clockText(start);
        artist.showEnd = clockText(start + kShowMinutes);
        project.artists.append(artist);
    }
    return project;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    bool ok = false;
    const uint port = arguments.size() == 2 ? arguments.at(1).toUInt(&ok) : 0;
    if (!ok || port == 0 || port > 65535) {
        QTextStream(stderr) << "usage: bench_http_host <port>\n";
        return 2;
    }

    QTemporaryDir folder;
    if (!folder.isValid())
        return 1;
    scenovo::FestivalStore store(folder.path());
    const scenovo::FestivalProject festival = benchFestival();
    store.setProjects({festival});
    store.selectProject(festival.id);

    // A Friday evening of the festival in the local zone, running from there.
    const QDateTime startUTC = QDateTime(QDate(2026, 7, 10), QTime(22, 30), Qt::LocalTime).toUTC();
    QElapsedTimer running;
    running.start();

    scenovo::NotificationHub hub;
    scenovo::HTTPControlServer server(&hub);
    server.setStore(&store);
    server.setClock([startUTC, running] { return startUTC.addMSecs(running.elapsed()); });
    server.setPort(quint16(port));
    server.start();
    if (!server.isRunning()) {
        QTextStream(stderr) << server.lastError().value_or(QString()) << '\n';
        return 1;
    }

    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, signalPipe) != 0)
        return 1;
    QSocketNotifier quitNotifier(signalPipe[0], QSocketNotifier::Read);
    QObject::connect(&quitNotifier, &QSocketNotifier::activated, &app, &QCoreApplication::quit);
    std::signal(SIGTERM, onSignal);
    std::signal(SIGINT, onSignal);

    QTextStream(stdout) << "listening on " << port << Qt::endl;
    const int result = app.exec();
    ::close(signalPipe[0]);
    ::close(signalPipe[1]);
    return result;
}
