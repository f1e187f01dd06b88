/*
 * Drives the festival chooser sheet through its own buttons, the keyboard and direct calls, then
 * checks what reached the store and which windows were asked for. Every test seeds the store with
 * setFestivals before it opens a sheet, and the sheet is built on that same store, so a click in
 * the sheet can be read back from the store. The two table tests seed and open afresh for each
 * case, which keeps one case's changes out of the next.
 */
#include "support/MainWindowFixture.h"
#include "support/ShownTexts.h"

#include "festivals/ProjectChooserView.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using namespace scenovo;

namespace {

class ProjectChooserTest : public test::MainWindowFixture
{
protected:
    std::unique_ptr<ProjectChooserView> openSheet()
    {
        // The sheet gets a plain pointer to the fixture's store, so the store must outlive it; the
        // caller owns the sheet alone. open() returns at once, unlike exec(), which lets the test
        // click while the sheet is up.
        auto sheet = std::make_unique<ProjectChooserView>(store.get(), stores.openWindow);
        sheet->open();
        return sheet;
    }

    static QStringList rowTexts(const ProjectChooserView &sheet, const char *labelName)
    {
        // labelName has to be the object name of a label inside every row, because the result of
        // findChild is used directly.
        QStringList texts;
        for (QAbstractButton *row : sheet.festivalRows())
            texts.append(row->findChild<QLabel *>(QString::fromLatin1(labelName))->text());
        return texts;
    }
};

} // namespace

TEST_F(ProjectChooserTest, ListsActiveFestivalsWithTheirPlaceholders)
{
    // Four festivals give three rows: the archived one is left out. A null name gets the
    // placeholder, but a name of three spaces is shown as it stands, so only an empty name counts
    // as missing.
    setFestivals({festival(QStringLiteral("Les Nuits"), QStringLiteral("Lyon")), festival(QString()),
        festival(QStringLiteral("Rangé"), QStringLiteral("Nantes"), true),
        festival(QStringLiteral("   "), QStringLiteral("Arles"))});
    auto sheet = openSheet();
    EXPECT_FALSE(sheet->isShowingEmptyState());
    EXPECT_EQ(rowTexts(*sheet, "festivalName"), QStringList({"Les Nuits", "Festival sans nom", "   "}));
    EXPECT_EQ(rowTexts(*sheet, "festivalLocation"), QStringList({"Lyon", "Lieu non renseigné", "Arles"}));
}

TEST_F(ProjectChooserTest, EveryActionDismisses)
{
    const FestivalProject first = festival(QStringLiteral("Premier"));
    const FestivalProject second = festival(QStringLiteral("Second"));
    struct Case
    {
        const char *label;
        std::function<void(ProjectChooserView &)> act;
        QStringList windows;
        bool createsFestival;
        QUuid selected;
    };
    // Clicking row 1 selects the second festival. Closing and loading leave the first one
    // selected, which is the selection setFestivals starts from. The create case has a null id
    // because the new festival's id cannot be known beforehand; it is compared with the last
    // project instead.
    const Case cases[] = {
        {"row", [](ProjectChooserView &s) { s.festivalRows().at(1)->click(); }, {}, false, second.id},
        {"Fermer", [](ProjectChooserView &s) { s.closeButton()->click(); }, {}, false, first.id},
        {"Charger un festival", [](ProjectChooserView &s) { s.loadButton()->click(); }, {"festivals"}, false, first.id},
        {"Créer un festival", [](ProjectChooserView &s) { s.createButton()->click(); }, {}, true, QUuid()},
    };
    for (const Case &c : cases) {
        // Both resets are needed for every case: a row click moves the selection, creating adds a
        // third project, and openedWindows keeps growing.
        setFestivals({first, second});
        openedWindows.clear();
        auto sheet = openSheet();
        QSignalSpy finished(sheet.get(), &QDialog::finished);
        c.act(*sheet);
        // Exactly one signal, so an action that finished the dialog twice would fail here too.
        EXPECT_EQ(finished.count(), 1) << c.label;
        EXPECT_FALSE(sheet->isVisible()) << c.label;
        EXPECT_EQ(openedWindows, c.windows) << c.label;
        const QList<FestivalProject> projects = store->projects();
        if (c.createsFestival) {
            ASSERT_EQ(projects.size(), 3) << c.label;
            EXPECT_EQ(projects.last().profile.name, QStringLiteral("NOUVEAU FESTIVAL"));
            EXPECT_EQ(store->selectedProjectID(), projects.last().id);
        } else {
            EXPECT_EQ(projects.size(), 2) << c.label;
            EXPECT_EQ(store->selectedProjectID(), c.selected) << c.label;
        }
    }
}

TEST_F(ProjectChooserTest, EmptyStateStillCreates)
{
    // The store is not empty, yet the sheet must show its empty state, because the only festival
    // is archived.
    setFestivals({festival(QStringLiteral("Archivé"), QString(), true)});
    auto sheet = openSheet();
    EXPECT_TRUE(sheet->isShowingEmptyState());
    EXPECT_TRUE(sheet->festivalRows().isEmpty());
    sheet->createButton()->click();
    EXPECT_FALSE(sheet->isVisible());
    EXPECT_EQ(store->currentProject().profile.name, QStringLiteral("NOUVEAU FESTIVAL"));
    EXPECT_FALSE(store->currentProject().profile.isArchived);
}

TEST_F(ProjectChooserTest, UnknownFestivalKeepsTheSelectionButCloses)
{
    const FestivalProject only = festival(QStringLiteral("Seul"));
    setFestivals({only});
    auto sheet = openSheet();
    // A fresh random id matches no festival, as happens when a row outlives its project.
    sheet->selectFestivalAndDismiss(QUuid::createUuid());
    EXPECT_FALSE(sheet->isVisible());
    EXPECT_EQ(store->selectedProjectID(), only.id);
}

TEST_F(ProjectChooserTest, EscapeAndWindowCloseDoNotDismiss)
{
    setFestivals({festival(QStringLiteral("F"))});
    auto sheet = openSheet();
    QSignalSpy finished(sheet.get(), &QDialog::finished);
    // A plain QDialog rejects itself on Escape, so staying visible shows that the sheet swallows
    // the key.
    QTest::keyClick(sheet.get(), Qt::Key_Escape);
    EXPECT_TRUE(sheet->isVisible());
    // close() returns false when the close event is ignored, and finished must then stay silent.
    EXPECT_FALSE(sheet->close());
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_EQ(finished.count(), 0);
}

TEST_F(ProjectChooserTest, WelcomeTextsAndActionsReadAsWritten)
{
    struct Case
    {
        const char *label;
        bool withFestival;
        QStringList texts;
    };
    const QStringList always {QStringLiteral("Bienvenue sur Scenovo"),
        QStringLiteral("Créez un nouveau festival ou reprenez un projet existant."), QStringLiteral("Fermer"),
        QStringLiteral("Charger un festival"), QStringLiteral("Créer un festival")};
    // The empty state adds its own sentence and keeps all the usual texts and buttons.
    const Case cases[] = {
        {"list", true, always},
        {"empty state", false, always + QStringList {QStringLiteral("Aucun festival pour le moment")}},
    };
    for (const Case &c : cases) {
        setFestivals(
            c.withFestival ? QList<FestivalProject> {festival(QStringLiteral("F"))} : QList<FestivalProject> {});
        auto sheet = openSheet();
        // Joining the missing texts makes a failure print exactly which ones are absent.
        EXPECT_EQ(test::missingTexts(test::shownTexts(sheet.get()), c.texts).join(u'|').toStdString(), "") << c.label;
        // The three actions, in their order along the row, apart from each other.
        EXPECT_GT(sheet->loadButton()->x(), sheet->closeButton()->geometry().right() + 1) << c.label;
        // QRect::right() is x + width - 1. A button at x 10 and 90 wide has right() 99, so the
        // next one must start beyond 100, leaving a gap of at least one pixel.
        EXPECT_GT(sheet->createButton()->x(), sheet->loadButton()->geometry().right() + 1) << c.label;
    }
}
