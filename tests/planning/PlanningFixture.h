/*
 * Sets up a planning panel on a festival with known artists, for tests that click rows and compare
 * selections. The constructor fills the store and the binding, and openPanel then builds the
 * window, so a test can still change the festival in between. Until openPanel has run, panel and
 * field are null and the helpers that read the panel or click in it cannot be used. The text
 * helpers turn ids into short strings of artist names, which keeps expected values readable.
 */
#pragma once

#include "support/MainWindowFixture.h"

#include "planning/PlanningPanel.h"
#include "planning/PlanningTable.h"
#include "planning/PlanningTableModel.h"
#include "ui/SelectedArtistBinding.h"

#include <QFile>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QLocale>
#include <QTest>

#include <memory>

namespace scenovo::test {

// A window holding a planning panel beside a text field, the way Mission
// Control puts it beside the artist sheet, over a festival with two days.
// Day 1 lists A–E (in that planning order, stored shuffled); day 2 holds X.
class PlanningFixture : public MainWindowFixture
{
protected:
    PlanningFixture()
    {
        // Every change a second after the last: each one is its own undo step.
        store = std::make_unique<FestivalStore>(
            folder.path(), systemWallClock(), [this] { return m_monotonic += 1'000'000'000; });
        stores.festivalStore = store.get();
        // The default locale is shared by the whole process, so the destructor sets it back to C
        // for the tests that follow.
        QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
        FestivalProject project = festival(QStringLiteral("Les Nuits"));
        project.profile.days
            = {day(QStringLiteral("Jour 1"), QDate(2025, 7, 12)), day(QStringLiteral("Jour 2"), QDate(2025, 7, 13))};
        // Day 1 is the selected day, so X on day 2 is stored but does not belong to the day shown.
        project.profile.selectedDayID = project.profile.days.first().id;
        const QUuid day1 = project.profile.days.at(0).id;
        const QUuid day2 = project.profile.days.at(1).id;
        // Stored out of planning order, and X first in the festival.
        project.artists = {artist("X", "MAIN STAGE", "20:00", day2), artist("C", "MAIN STAGE", "21:00", day1),
            artist("A", "CLUB", "18:00", day1), artist("E", "CLUB", "01:00", day1),
            artist("B", "MAIN STAGE", "19:30", day1), artist("D", "CLUB", "23:00", day1)};
        setFestivals({project});
        binding = std::make_unique<SelectedArtistBinding>(settings.get());
    }

    ~PlanningFixture() override
    {
        // The panel was built on the stores and the binding, so it goes first, while both still
        // exist and the French locale is still set.
        window.reset();
        QLocale::setDefault(QLocale::c());
    }

    // The window owns the panel and the field. ASSERT returns only from this function, so a test
    // that must stop when the window is not exposed has to check for the failure itself.
    void openPanel()
    {
        window = std::make_unique<QWidget>();
        auto *row = new QHBoxLayout(window.get());
        panel = new PlanningPanel(stores, *binding, window.get());
        field = new QLineEdit(window.get());
        field->setObjectName(QStringLiteral("nameField"));
        row->addWidget(panel, 1);
        row->addWidget(field);
        window->resize(1200, 760);
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    // Noon local time, so a shift of a few hours either way still falls on the same date.
    static FestivalDay day(const QString &name, QDate date)
    {
        return {QUuid::createUuid(), name, toReferenceSeconds(QDateTime(date, QTime(12, 0)))};
    }

    // Only the show start is given. The other times hold the long dash, as in an entry with no
    // time.
    static Artist artist(const char *name, const char *stage, const char *showStart, const QUuid &dayID)
    {
        Artist artist;
        artist.id = QUuid::createUuid();
        artist.name = QString::fromUtf8(name);
        artist.stage = QString::fromUtf8(stage);
        artist.showStart = QString::fromUtf8(showStart);
        artist.showEnd = QStringLiteral("—");
        artist.getIn = QStringLiteral("—");
        artist.balance = QStringLiteral("—");
        artist.lineCheck = QStringLiteral("—");
        artist.festivalDayID = dayID;
        return artist;
    }

    // The id of the stored artist of that name.
    QUuid id(const char *name) const
    {
        for (const Artist &artist : store->currentProject().artists) {
            if (artist.name == QString::fromUtf8(name))
                return artist.id;
        }
        return {};
    }

    // Names of a set of ids, sorted: "BC".
    QString names(const QSet<QUuid> &ids) const
    {
        QStringList found;
        for (const Artist &artist : store->currentProject().artists) {
            if (ids.contains(artist.id))
                found.append(artist.name);
        }
        found.sort();
        return found.join(QString());
    }
    // A dash means that there is no id at all, while an id missing from the store gives an empty
    // string.
    QString name(const std::optional<QUuid> &artistID) const
    {
        return artistID ? names({*artistID}) : QStringLiteral("-");
    }
    // "set current anchor", as the panel holds them.
    QString selectionText() const
    {
        const PlanningSelection selection = panel->selection();
        return names(selection.selectedArtistIDs) + QLatin1Char(' ') + name(selection.selectedArtistID)
            + QLatin1Char(' ') + name(selection.selectionAnchorID);
    }
    // Names in the order the festival stores them, across both days. The constructor hands them
    // over as X, C, A, E, B, D.
    QStringList storedNames() const
    {
        QStringList found;
        for (const Artist &artist : store->currentProject().artists)
            found.append(artist.name);
        return found;
    }
    // Names in the order of the table's model, read from the panel and not from the store, so the
    // two lists can be compared.
    QStringList listedNames() const
    {
        QStringList found;
        for (const Artist &artist : panel->table()->model()->artists())
            found.append(artist.name);
        return found;
    }

    QWidget *viewport() const { return panel->table()->listView()->viewport(); }
    QPoint rowCentre(const char *name) const { return panel->table()->rowRect(id(name)).center(); }
    // The row rectangle is used as a position in the list's viewport, which is why the click goes
    // there and not to the table.
    void click(const char *name, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::mouseClick(viewport(), Qt::LeftButton, modifiers, rowCentre(name));
    }

    // The raw bytes on disk, for checking whether the file changed. A file that cannot be opened
    // gives the same empty result as an empty one.
    QByteArray festivalFile() const
    {
        QFile file(store->projectsPath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Declared before the window, so it outlives the panel that refers to it.
    std::unique_ptr<SelectedArtistBinding> binding;
    std::unique_ptr<QWidget> window;
    PlanningPanel *panel = nullptr;
    QLineEdit *field = nullptr;

private:
    // Moves on by 1'000'000'000 every time the store reads its clock, so no two readings are
    // equal.
    qint64 m_monotonic = 0;
};

} // namespace scenovo::test
