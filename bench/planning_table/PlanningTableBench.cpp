// The planning table under a day of 1,000 artists, offscreen, beside a bare
// QTableView over a QStandardItemModel holding the same six texts:
// - one keystroke: a field setter call until the table has repainted;
// - a scroll through every row a page at a time, grabbing each page.

#include "BenchArtist.h"
#include "planning/PlanningPanel.h"
#include "planning/PlanningTable.h"
#include "platform/Settings.h"
#include "store/FestivalStore.h"
#include "ui/AppStores.h"
#include "ui/SelectedArtistBinding.h"
#include "ui/ShowColorsStore.h"

#include <QApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QStandardPaths>
#include <QTableView>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

using namespace scenovo;

namespace {

// Also fixes the edited row: both tables change the artist at index kArtists / 2, which is 500.
constexpr int kArtists = 1000;
constexpr int kRuns = 30;

// Takes a copy because it sorts. For an even count it returns the upper of the two middle values:
// with 30 runs that is index 15, the 16th smallest. The list must not be empty.
double medianOf(std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// Times each run on the wall clock and returns the median. The run's number is passed to the work
// so that it can write a different text each time.
template<class Work> double medianMs(int runs, Work &&work)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        const auto start = std::chrono::steady_clock::now();
        work(i);
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    return medianOf(times);
}

// Paints what is pending now, as the event loop would before the next frame.
void repaint(QWidget *viewport)
{
    // repaint() paints before it returns, which puts the painting inside the timed run. update()
    // would only queue it for the event loop.
    viewport->repaint();
}

// Goes from the top to the end, rendering shown once per stop. The area supplies the scroll bar
// and shown is what gets painted.
void scrollThrough(QAbstractScrollArea *area, QWidget *shown)
{
    QScrollBar *bar = area->verticalScrollBar();
    bar->setValue(0);
    for (;;) {
        shown->grab();
        // Tested after the grab, so the last page is painted too, and a table that fits without
        // scrolling is grabbed once.
        if (bar->value() >= bar->maximum())
            break;
        // The bar clamps the value to its maximum. With a maximum of 250 and a page step of 100
        // the stops are 0, 100, 200 and 250.
        bar->setValue(bar->value() + bar->pageStep());
    }
}

struct Figures
{
    double keystrokeMs = 0;
    double scrollMs = 0;
    double storeAloneMs = 0; // the same setter with no window listening
};

// Sets up the store and the panel, then measures three things in a fixed order. The store alone
// comes last because it needs the panel disconnected for good.
Figures measurePlanningTable(const QList<Artist> &artists, const FestivalProject &project)
{
    QTemporaryDir dir;
    Settings settings;
    FestivalStore store(dir.path());
    store.setProjects({project});
    store.selectProject(project.id);
    store.saveProjects();
    ShowColorsStore colors(settings);
    // Holds plain pointers to the locals above. The panel is declared after them and so destroyed
    // before them, an order to keep when adding a store.
    AppStores stores;
    stores.festivalStore = &store;
    stores.showColors = &colors;
    stores.settings = &settings;
    SelectedArtistBinding binding(&settings);
    PlanningPanel panel(stores, binding);
    panel.resize(1280, 800);
    panel.show();
    // Lets the show and layout events run now, so that the first timed keystroke does not pay for
    // opening the window.
    QCoreApplication::processEvents();
    QWidget *viewport = panel.table()->listView()->viewport();
    const QUuid edited = artists.at(kArtists / 2).id;

    Figures figures;
    figures.keystrokeMs = medianMs(kRuns, [&](int i) {
        // The name differs on every run, so the setter is never handed the text the artist already
        // has.
        store.updateArtistStringField(edited, ArtistTextField::name, QStringLiteral("ARTISTE %1").arg(i));
        repaint(viewport);
    });
    figures.scrollMs = medianMs(5, [&](int) { scrollThrough(panel.table()->listView(), viewport); });
    panel.hide();
    // Null for signal and slot drops every connection from the store to the panel object itself,
    // so the next runs call the setter without the panel reacting.
    QObject::disconnect(&store, nullptr, &panel, nullptr);
    figures.storeAloneMs = medianMs(kRuns,
        [&](int i) { store.updateArtistStringField(edited, ArtistTextField::name, QStringLiteral("SEUL %1").arg(i)); });
    return figures;
}

// The yardstick: the same row count, window size, edit and scroll with stock Qt classes. It has no
// store, so storeAloneMs stays 0.
Figures measureBareTable(const QList<Artist> &artists)
{
    QStandardItemModel model(int(artists.size()), 6);
    for (int row = 0; row < artists.size(); ++row) {
        const Artist &a = artists.at(row);
        // The order sets the columns: the name stands third, which is why the keystroke below
        // edits column 2.
        const QString texts[] = {a.showStart, a.showEnd, a.name, a.getIn, a.balance, a.lineCheck};
        for (int column = 0; column < 6; ++column)
            model.setItem(row, column, new QStandardItem(texts[column]));
    }
    // Declared after the model, so the view goes first when the function returns.
    QTableView view;
    view.setModel(&model);
    view.verticalHeader()->setDefaultSectionSize(60);
    view.resize(1280, 800);
    view.show();
    QCoreApplication::processEvents();

    Figures figures;
    figures.keystrokeMs = medianMs(kRuns, [&](int i) {
        // setText makes the model announce the change, and the view marks the cell for painting;
        // the repaint then does that work within the timed run.
        model.item(kArtists / 2, 2)->setText(QStringLiteral("ARTISTE %1").arg(i));
        repaint(view.viewport());
    });
    figures.scrollMs = medianMs(5, [&](int) { scrollThrough(&view, view.viewport()); });
    return figures;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Switches the standard paths to their test locations, so it comes before the stores and
    // settings are created.
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Scenovo-bench"));
    QApplication::setApplicationName(QStringLiteral("planning-table"));

    FestivalProject project;
    project.id = QUuid::createUuid();
    project.profile.id = QUuid::createUuid();
    project.profile.name = QStringLiteral("BENCH");
    const FestivalDay day {QUuid::createUuid(), QStringLiteral("Jour 1"), 786585600};
    project.profile.days = {day};
    project.profile.selectedDayID = day.id;
    // Every artist gets the one day's id, which is also the selected day, so the whole thousand
    // belongs to the day on show.
    for (int i = 0; i < kArtists; ++i)
        project.artists.append(bench::benchArtist(i, day.id));

    const Figures ours = measurePlanningTable(project.artists, project);
    const Figures bare = measureBareTable(project.artists);
    std::printf("Planning table, %d artists on one day, offscreen (medians)\n", kArtists);
    // Ours divided by the bare view: 6 ms against 4 ms prints 1.50, and a figure above 1 means
    // ours is slower.
    std::printf("  keystroke to repainted table:  ours %8.2f ms   bare QTableView %8.2f ms   ratio %5.2f\n",
        ours.keystrokeMs, bare.keystrokeMs, ours.keystrokeMs / bare.keystrokeMs);
    std::printf("  scroll, a grab per page:       ours %8.2f ms   bare QTableView %8.2f ms   ratio %5.2f\n",
        ours.scrollMs, bare.scrollMs, ours.scrollMs / bare.scrollMs);
    // The refresh is not timed directly but is the difference of two medians: a keystroke of 9 ms
    // with 6 ms for the store leaves 3 ms. Noise can push a small difference below zero.
    std::printf("  of the keystroke, the store's own change and save: %8.2f ms; the table's refresh: %8.2f ms\n",
        ours.storeAloneMs, ours.keystrokeMs - ours.storeAloneMs);
    return 0;
}
