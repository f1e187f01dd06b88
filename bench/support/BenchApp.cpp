/*
 * Prepares a whole application for a benchmark: a private home in a temporary folder, festivals
 * with noise logos and overlapping shows, and a main window with the first festival chosen. The
 * order matters: the environment comes before QApplication, then the festivals go to disk, and
 * only then does the application open its own store on them. Event draining between the steps lets
 * windows and posted work settle before anything is measured.
 */
#include "BenchApp.h"

#include "BenchArtist.h"
#include "app/WindowRegistry.h"
#include "festivals/ProjectChooserView.h"
#include "mainwindow/ContentView.h"
#include "platform/Settings.h"
#include "store/FestivalStore.h"
#include "ui/SceneIds.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QRandomGenerator>

#include <cmath>
#include <cstdlib>

#include <sys/resource.h>

namespace scenovo::bench {

// The folder is removed together with this object, so it has to outlive the application that works
// in it.
PrivateHome::PrivateHome()
{
    const QByteArray root = m_dir.path().toUtf8();
    ::setenv("HOME", root.constData(), 1);
    ::setenv("XDG_DATA_HOME", QByteArray(root + "/data").constData(), 1);
    ::setenv("XDG_CONFIG_HOME", QByteArray(root + "/config").constData(), 1);
    ::setenv("XDG_CACHE_HOME", QByteArray(root + "/cache").constData(), 1);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QDir().mkpath(storeFolder());
}

// Must stay under the "data" folder that the constructor exports as XDG_DATA_HOME.
QString PrivateHome::storeFolder() const
{
    return m_dir.filePath(QStringLiteral("data/Scenovo"));
}

QByteArray noiseLogo(int kilobytes, int seed)
{
    // Random RGB pixels do not compress: about three bytes a pixel.
    const int side = int(std::sqrt(double(kilobytes) * 1024.0 / 3.0));
    // A 4:1 picture with side² pixels: 300 KB gives side 320, so 640 × 160 = 102,400 pixels, or
    // 307,200 bytes at three a pixel.
    QImage image(side * 2, side / 2, QImage::Format_RGB32);
    QRandomGenerator generator {quint32(seed)};
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            line[x] = generator.generate() | 0xff000000u;
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

FestivalProject benchFestival(int artistCount, const QDate &day, bool logos)
{
    FestivalProject project;
    project.id = QUuid::createUuid();
    project.createdAt = 786000000.5;
    FestivalProfile &p = project.profile;
    p.id = QUuid::createUuid();
    p.name = QStringLiteral("FESTIVAL ") + QString::number(artistCount);
    p.location = QStringLiteral("Clermont-Ferrand");
    // Local noon of the day in Unix seconds, less a constant offset. The second day follows 86400
    // later.
    p.date = double(QDateTime(day, QTime(12, 0)).toSecsSinceEpoch()) - 978307200.0;
    p.days = {FestivalDay {QUuid::createUuid(), QStringLiteral("Jour 1"), p.date},
        FestivalDay {QUuid::createUuid(), QStringLiteral("Jour 2"), p.date + 86400}};
    p.selectedDayID = p.days.first().id;
    p.stages = {QStringLiteral("GRANDE SCÈNE"), QStringLiteral("CHAPITEAU")};
    if (logos) {
        // Different seeds, so the two logos are different pictures, while each is the same in
        // every run.
        p.logoData = noiseLogo(300, 1);
        p.operatorLogoData = noiseLogo(300, 2);
        p.useFestivalLogo = true;
        p.useOperatorLogo = true;
    }
    for (int i = 0; i < artistCount; ++i) {
        Artist artist = benchArtist(i, p.days.first().id);
        // Shows of 45 minutes, starts 7 minutes apart over 14:00 to 03:59.
        const int start = (14 * 60 + (i * 7) % (14 * 60)) % (24 * 60);
        // Minutes wrap at midnight: artist 85 starts at 1435 (23:55) and ends at 1480 - 1440 = 40
        // (00:40). Starts repeat after 120 artists, the latest being 03:53.
        const int end = (start + 45) % (24 * 60);
        artist.showStart = QTime(start / 60, start % 60).toString(QStringLiteral("HH:mm"));
        artist.showEnd = QTime(end / 60, end % 60).toString(QStringLiteral("HH:mm"));
        project.artists.append(artist);
    }
    return project;
}

RunningApp startApp(const QString &storeFolder, const QList<FestivalProject> &projects, WallClock clock)
{
    {
        // Scoped so that this store is gone before the application opens its own on the same
        // folder.
        FestivalStore seed(storeFolder);
        seed.setProjects(projects);
        seed.saveProjects();
    }
    StoreFactories factories = StoreFactories::standard();
    factories.festivalStore = [storeFolder] { return makeOwned<FestivalStore>(storeFolder); };
    RunningApp running;
    running.app = std::make_unique<ScenovoApp>(factories);
    ScenovoApp &app = *running.app;
    // Set before the window opens, so the tour does not come up over it.
    app.stores().settings->setValue(QString::fromLatin1(kHasSeenTourKey), true);
    // Registered before openMainWindow, which needs it to build the content with the benchmark's
    // clock. The lambda owns the clock and passes it on without giving it up, so it can run more
    // than once.
    app.windows().setContentFactory(
        QString::fromLatin1(kMainScene), [clock = std::move(clock)](const AppStores &stores, QWidget *parent) {
            return new ContentView(stores, parent, clock);
        });
    running.mainWindow = app.windows().openMainWindow();
    drainEvents();
    // Looks for the window that really holds a ContentView and returns that one. If a chooser is
    // showing, projects must not be empty, since its first entry is selected.
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (auto *content = window->findChild<ContentView *>()) {
            running.mainWindow = window;
            if (ProjectChooserView *chooser = content->projectChooser())
                chooser->selectFestivalAndDismiss(projects.first().id);
        }
    }
    drainEvents();
    return running;
}

WallClock clockStartingAt(const QDateTime &localTarget)
{
    // Taken once, so the clock runs at normal speed. secsTo drops fractions: at 10:00:00.4 with a
    // target of 22:00:00 the shift is 43199 s, and the clock first reads 21:59:59.4.
    const qint64 shift = QDateTime::currentDateTime().secsTo(localTarget);
    return [shift] { return QDateTime::currentDateTime().addSecs(shift); };
}

void drainEvents()
{
    // Handlers may post further events, which the next pass picks up. The fixed four passes also
    // guarantee a return when something keeps posting.
    for (int i = 0; i < 4; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
}

} // namespace scenovo::bench
