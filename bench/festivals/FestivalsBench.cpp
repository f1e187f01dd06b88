// One keystroke in the festival manager's name field: the key event to the
// field, the profile update and save, and the window's refresh with its
// paint, beside updateCurrentProfile alone with the same change on a store
// nobody listens to. Interleaved pair by pair, wall and CPU time.
//
// The festival: 30 stages, 10 days, 600 full artists, both logos, and 40
// JPEG images of 4000 x 3000 in each of the three document groups.

#include "BenchApp.h"
#include "BenchArtist.h"
#include "festivals/FestivalManagerView.h"
#include "store/FestivalStore.h"
#include "ui/AppStores.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QTemporaryDir>
#include <QUrl>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

using namespace scenovo;
using namespace scenovo::bench;

namespace {

// Each round gives one keystroke and one bare update, so both medians rest on 40 samples.
constexpr int kRounds = 40;
constexpr int kImagesPerGroup = 40;

// A photograph-like picture: smooth shading with some detail, so the JPEG
// weighs what a real one does (about a megabyte).
QString writePhoto(const QString &folder)
{
    QImage image(4000, 3000, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, 4000, 3000);
    gradient.setColorAt(0, QColor(20, 40, 90));
    gradient.setColorAt(1, QColor(230, 160, 60));
    painter.fillRect(image.rect(), gradient);
    painter.setPen(QPen(Qt::white, 3));
    for (int i = 0; i < 400; ++i)
        painter.drawLine((i * 97) % 4000, (i * 31) % 3000, (i * 53) % 4000, (i * 71) % 3000);
    // The painter must let go of the image before it is saved.
    painter.end();
    const QString path = QDir(folder).filePath(QStringLiteral("Plan de scène.jpg"));
    image.save(path, "JPEG", 90);
    return path;
}

// Starts from the shared bench festival, then replaces its stages and days. The artists and the
// selected day still refer to the old ones at that point, so both are pointed at the new ones
// before returning.
FestivalProject festival(const QDate &today)
{
    FestivalProject project = benchFestival(600, today, true);
    FestivalProfile &p = project.profile;
    p.stages.clear();
    for (int i = 0; i < 30; ++i)
        p.stages.append(QStringLiteral("SCÈNE %1").arg(i + 1));
    p.days.clear();
    // Days follow one another at 86,400 seconds from the festival's date: the third lies 172,800
    // seconds after it.
    for (int i = 0; i < 10; ++i)
        p.days.append(FestivalDay {QUuid::createUuid(), QStringLiteral("Jour %1").arg(i + 1), p.date + 86400.0 * i});
    p.selectedDayID = p.days.first().id;
    // Spreads 600 artists evenly, 60 to a day and 20 to a stage. Artist 47 gets the eighth day and
    // SCÈNE 18. As 30 is a multiple of 10, a stage has artists on one day only.
    for (int i = 0; i < project.artists.size(); ++i) {
        project.artists[i].festivalDayID = p.days.at(i % 10).id;
        project.artists[i].stage = p.stages.at(i % 30);
    }
    return project;
}

// sendEvent delivers at once and returns when the field has handled the event, so the events can
// live on the stack. The line edit inserts the text, not the key, which is why the caller can pass
// Key_A with any letter.
void typeKey(QWidget *field, Qt::Key key, const QString &text)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(field, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(field, &release);
}

} // namespace

int main(int argc, char *argv[])
{
    PrivateHome home;
    QApplication application(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Scenovo"));
    QApplication::setApplicationName(QStringLiteral("Scenovo"));

    QTemporaryDir work;
    const QString photo = writePhoto(work.path());
    // Both stores go through the same steps, so they carry the same load. The festival is selected
    // before the documents are added, because addFestivalDocument is given no project and has to
    // rely on the current one.
    const auto fill = [&](FestivalStore &store) {
        store.setProjects({festival(QDate::currentDate())});
        store.saveProjects();
        store.selectProject(store.projects().first().id);
        for (FestivalDocumentCategory category : allFestivalDocumentCategories())
            for (int i = 0; i < kImagesPerGroup; ++i)
                store.addFestivalDocument(QUrl::fromLocalFile(photo), category);
    };
    FestivalStore store(home.storeFolder());
    fill(store);
    QTemporaryDir bareDir;
    FestivalStore bare(bareDir.path());
    fill(bare);

    AppStores stores;
    stores.festivalStore = &store;
    // The opening time covers building the view, showing it and draining the events that follow.
    const auto built = std::chrono::steady_clock::now();
    FestivalManagerView view(stores);
    view.resize(1280, 900);
    view.show();
    drainEvents();
    const double openMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - built).count();
    // Found by object name, so renaming the widget in the view breaks this lookup. The cursor goes
    // to the end without selecting anything; typed letters are then appended, as the bare store's
    // update does with its name.
    auto *name = view.findChild<QLineEdit *>(QStringLiteral("festivalName"));
    name->setFocus();
    name->end(false);
    drainEvents();

    // Under a profiler: the keystrokes alone.
    if (argc > 1 && QByteArray(argv[1]) == "--keys-only") {
        for (int i = 0; i < 200; ++i) {
            typeKey(name, Qt::Key_A, QStringLiteral("a"));
            drainEvents();
        }
        std::_Exit(0);
    }

    WallCpuSamples keystroke, update;
    for (int i = 0; i < kRounds; ++i) {
        const QString letter(QChar(u'a' + i % 26));
        // Draining the events belongs to the measurement: the refresh and paint that a key press
        // leaves queued would otherwise escape it.
        measureWallCpu(keystroke, [&] {
            typeKey(name, Qt::Key_A, letter);
            drainEvents();
        });
        // The copy and the added letter stay outside the timing; only the update itself is
        // measured.
        FestivalProfile profile = bare.currentProject().profile;
        profile.name += letter;
        measureWallCpu(update, [&] { bare.updateCurrentProfile(profile); });
    }
    // Checks that the figures describe real typing: after the same letters both names must agree,
    // and the field must have kept its focus with the cursor at the end.
    const bool typed = store.currentProject().profile.name == bare.currentProject().profile.name && name->hasFocus()
        && name->cursorPosition() == name->text().size();

    std::printf("Festival manager: 30 stages, 10 days, 600 artists, two logos, %d images of 4000x3000 in each of "
                "3 groups; opened in %.0f ms; %d rounds, medians\n",
        kImagesPerGroup, openMs, kRounds);
    std::printf("  keystroke in the name field, refreshed and painted: wall %7.2f ms  cpu %7.2f ms\n",
        median(keystroke.wallMs), median(keystroke.cpuMs));
    std::printf("  updateCurrentProfile alone, same change:            wall %7.2f ms  cpu %7.2f ms\n",
        median(update.wallMs), median(update.cpuMs));
    std::printf("  ratio (wall):                                       %7.2f   (aim: at most 1.5, and under 16 ms)\n",
        median(keystroke.wallMs) / median(update.wallMs));
    if (!typed)
        std::printf("  the typed name, focus or cursor did not survive the refresh\n");
    // _Exit does not flush the standard streams, so without this the report could be lost when
    // output goes to a pipe or a file.
    std::fflush(stdout);
    // The status tells whether the typing survived, not whether the aims were met.
    std::_Exit(typed ? 0 : 1);
}
