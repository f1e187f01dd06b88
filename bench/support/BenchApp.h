#pragma once

#include "BenchStats.h"
#include "app/ScenovoApp.h"
#include "model/FestivalProject.h"
#include "platform/Clock.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QTemporaryDir>

#include <memory>

class QWidget;

namespace scenovo::bench {

// A private home for one benchmark process: HOME and the XDG folders point
// into a temporary folder, so settings and the store never touch the user's.
// Make it before the QApplication.
class PrivateHome
{
public:
    PrivateHome();
    QString storeFolder() const;

private:
    QTemporaryDir m_dir;
};

// A PNG of about `kilobytes` of noise, so decoding it costs what a real logo does.
QByteArray noiseLogo(int kilobytes, int seed);

// One festival on `day` with `artistCount` full artists, every one on its
// first day, shows spread from 14:00 to 03:59 so some run at most hours of
// the night; with both logos when `logos`.
FestivalProject benchFestival(int artistCount, const QDate &day, bool logos);

// The application on the festivals `projects`, the main window open with
// the first festival chosen in its welcome sheet and the tour already seen.
// The main window's clock is `clock`.
struct RunningApp
{
    std::unique_ptr<ScenovoApp> app;
    QWidget *mainWindow = nullptr;
};
RunningApp startApp(const QString &storeFolder, const QList<FestivalProject> &projects, WallClock clock);

// The system clock moved by whole seconds so it reads `localTarget` now and
// keeps running from there; second boundaries stay where the system's are.
WallClock clockStartingAt(const QDateTime &localTarget);

// Runs the event loop until nothing is pending, paints included.
void drainEvents();

} // namespace scenovo::bench
