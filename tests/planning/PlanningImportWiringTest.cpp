/*
 * Checks that the import entries of the planning panel reach the controller and that the help
 * popup and first-import hint appear when they should. The tests trigger the panel's own actions
 * and buttons, then drive the file panel, prompt or message box that opens, so the whole path from
 * menu to stored artist is run. The controller and the hint are looked up as children of the
 * panel, so openPanel() has to come first.
 */
#include "PlanningFixture.h"

#include "planning/GoogleSheetLinkPrompt.h"
#include "planning/ImportFormatHelpView.h"
#include "planning/ImportOnboardingHint.h"
#include "planning/PlanningImportController.h"
#include "support/XlsxBuilder.h"

#include <QAction>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace scenovo;
using namespace scenovo::test;
using namespace Qt::StringLiterals;

namespace {

class PlanningImportWiring : public PlanningFixture
{
protected:
    PlanningImportController *controller() const
    {
        return panel->findChild<PlanningImportController *>(u"planningImportController"_s);
    }
    ImportOnboardingHint *hint() const { return panel->findChild<ImportOnboardingHint *>(); }
    // Matches the exact spelling, case included, and gives a default Artist when no name fits.
    Artist artistNamed(const QString &name) const
    {
        for (const Artist &artist : store->currentProject().artists) {
            if (artist.name == name)
                return artist;
        }
        return {};
    }

    QTemporaryDir files;
};

} // namespace

TEST_F(PlanningImportWiring, TheImportMenuItemsOpenTheirPanelsAndPrompt)
{
    openPanel();
    ASSERT_TRUE(controller());
    QList<QFileDialog *> panels;
    // Keeps each file panel as it is shown, so the test can count them and answer the latest one.
    QObject::connect(
        controller(), &PlanningImportController::filePanelShown, [&](QFileDialog *shown) { panels.append(shown); });

    // A row of the shown day merges into its artist, which becomes the selection.
    ASSERT_TRUE(planningWorkbook({{u"Artiste"_s, u"Sc\u00e8ne"_s, u"D\u00e9but concert"_s},
                                     {u"b"_s, u"MAIN STAGE"_s, u"19h30"_s}, {u"Zo\u00e9"_s, u"CLUB"_s, u"22h"_s}})
                    .write(files.filePath(u"plan.xlsx"_s)));
    // Taken before the import. The row says "b" and the stored artist "B": the same id found under
    // "b" afterwards shows a merge that took over the spelling of the file.
    const QUuid b = artistNamed(u"B"_s).id;
    panel->findChild<QAction *>(u"importExcelAction"_s)->trigger();
    ASSERT_EQ(panels.size(), 1);
    panels.last()->selectFile(files.filePath(u"plan.xlsx"_s));
    // accept() is protected in QFileDialog, so it is called by name. The direct connection runs it
    // before the checks below.
    QMetaObject::invokeMethod(panels.last(), "accept", Qt::DirectConnection);
    EXPECT_EQ(panel->selection().selectedArtistID, b);
    EXPECT_EQ(panel->selection().selectedArtistIDs, QSet<QUuid> {b});
    EXPECT_EQ(artistNamed(u"b"_s).id, b);
    ASSERT_TRUE(controller()->messageBox());
    // Two counts the merged B and the new Zoé; with no row ignored there is no second line.
    EXPECT_EQ(controller()->messageBox()->informativeText(), u"2 artiste(s) import\u00e9(s) ou mis \u00e0 jour.");
    controller()->messageBox()->close();

    panel->findChild<QAction *>(u"importPDFAction"_s)->trigger();
    ASSERT_EQ(panels.size(), 2);
    EXPECT_TRUE(panels.last()->nameFilters().join(u' ').contains(u"*.pdf"));
    panels.last()->reject();

    panel->findChild<QAction *>(u"importGoogleSheetAction"_s)->trigger();
    EXPECT_TRUE(controller()->linkPrompt()->isVisible());
    controller()->linkPrompt()->reject();
}

TEST_F(PlanningImportWiring, HelpPopupAndHintOverAnEmptyFestival)
{
    // The artists are cleared before the panel opens, so the hint has to be right from the first
    // display.
    FestivalProject empty = store->currentProject();
    empty.artists.clear();
    setFestivals({empty});
    openPanel();
    ASSERT_TRUE(hint());
    EXPECT_TRUE(hint()->isVisible());
    const QToolButton *button = panel->importButton();
    // The hint points at the middle of the button's bottom edge, in the coordinates of the panel.
    EXPECT_EQ(*hint()->anchorPoint(), QPointF(button->mapTo(panel, QPoint(button->width() / 2, button->height()))));

    panel->importHelpButton()->click();
    auto *help = panel->findChild<ImportFormatHelpView *>();
    ASSERT_TRUE(help);
    EXPECT_TRUE(help->isVisible());
    EXPECT_EQ(help->width(), 340);
    help->close();

    store->addArtist(empty.profile.days.last().id);
    EXPECT_FALSE(hint()->isVisible());
}
