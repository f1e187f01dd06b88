// Serves the control API over a festival of realistic size until SIGTERM or SIGINT.
// Usage: bench_http_host <port>

#include "platform/NotificationHub.h"
#include "remote/HTTPControlServer.h"
#include "store/FestivalStore.h"

#include <QCoreApplication>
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

// Four days, six stages: 600 artists on the selected first day, spread over the
// whole clock so that a show is on air and another next at any hour, then
// thirty-two a day.
scenovo::FestivalProject benchFestival()
{
    using namespace scenovo;
    FestivalProject project;
    project.id = QUuid::createUuid();
    project.profile.id = QUuid::createUuid();
    project.profile.name = QStringLiteral("Festival des Nuits d’Été 2026");
    project.profile.location = QStringLiteral("Clisson");
    const QStringList stages = {QStringLiteral("MAIN STAGE"), QStringLiteral("MAIN STAGE 2"), QStringLiteral("ALTAR"),
        QStringLiteral("TEMPLE"), QStringLiteral("VALLEY"), QStringLiteral("WARZONE")};
    project.profile.stages = stages;
    const QStringList dayNames
        = {QStringLiteral("Jeudi"), QStringLiteral("Vendredi"), QStringLiteral("Samedi"), QStringLiteral("Dimanche")};
    for (int d = 0; d < 4; ++d)
        project.profile.days.append(
            {QUuid::createUuid(), QStringLiteral("Jour %1 — %2").arg(d + 1).arg(dayNames.at(d)), 0.0});
    project.profile.selectedDayID = project.profile.days.at(0).id;
    for (int d = 0; d < 4; ++d) {
        const int count = d == 0 ? 600 : 32;
        for (int i = 0; i < count; ++i) {
            Artist artist;
            artist.id = QUuid::createUuid();
            artist.name = QStringLiteral("Artiste %1-%2 « L’Écho »").arg(d + 1).arg(i + 1);
            artist.stage = stages.at(i % stages.size());
            const int startMinutes = (14 * 60 + i * 22) % (24 * 60);
            const int endMinutes = (startMinutes + 50) % (24 * 60);
            artist.showStart = QStringLiteral("%1:%2")
                                   .arg(startMinutes / 60, 2, 10, QLatin1Char('0'))
                                   .arg(startMinutes % 60, 2, 10, QLatin1Char('0'));
            artist.showEnd = QStringLiteral("%1:%2")
                                 .arg(endMinutes / 60, 2, 10, QLatin1Char('0'))
                                 .arg(endMinutes % 60, 2, 10, QLatin1Char('0'));
            artist.festivalDayID = project.profile.days.at(d).id;
            artist.resolution = QStringLiteral("1920x1080");
            artist.frameRate = QStringLiteral("50 Hz");
            artist.notes = QStringLiteral("Contenu fourni sur clé USB, vérifier le line-check.");
            project.artists.append(artist);
        }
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

    scenovo::NotificationHub hub;
    scenovo::HTTPControlServer server(&hub);
    server.setStore(&store);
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
