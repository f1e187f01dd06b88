/*
 * Drives the PDF export and sharing of the recap as a user would: a test triggers a toolbar menu
 * action by its object name, then looks at the dialog, menu or sheet that comes up. The exporter
 * announces its save panel and share menu through signals, so a QSignalSpy connected before the
 * trigger is how a test gets hold of those windows. What the user is told is read from the message
 * box under the panel.
 */
#include "PlanningFixture.h"

#include "planning/PDFExportSheet.h"
#include "planning/PlanningRecapCommands.h"
#include "planning/PlanningToolbar.h"

#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QToolButton>

using namespace scenovo;

namespace {

// The panel's export and share items, through the toolbar as a user picks them.
class PlanningRecapCommandsTest : public test::PlanningFixture
{
protected:
    void SetUp() override
    {
        // The commands object is looked up among the panel's children, so the panel has to be open
        // first.
        openPanel();
        commands = panel->findChild<PlanningRecapCommands *>();
        ASSERT_NE(commands, nullptr);
    }

    // ASSERT_NE here ends only this helper, not the test that calls it, so callers check a signal
    // count or the alert afterwards.
    void pick(QToolButton *button, const char *actionName)
    {
        auto *action = button->menu()->findChild<QAction *>(QString::fromLatin1(actionName));
        ASSERT_NE(action, nullptr) << actionName;
        action->trigger();
    }

    // Looked up again on every call, and null while the panel has no such box; the share test
    // relies on that null.
    QMessageBox *alert() const { return panel->findChild<QMessageBox *>(QStringLiteral("importMessage")); }

    PlanningRecapCommands *commands = nullptr;
    QTemporaryDir outputs;
};

} // namespace

TEST_F(PlanningRecapCommandsTest, ExportItemsSaveTheirRecapAndSaySo)
{
    struct Case
    {
        const char *action;
        const char *fileName;
    };
    const Case cases[] = {
        {"exportCurrentDayAction", "Les-Nuits-Jour-1-demandes.pdf"},
        {"exportAllRequestsAction", "Les-Nuits-toutes-les-demandes.pdf"},
    };
    for (const Case &c : cases) {
        // A new spy for each case, so the count of 1 covers this action alone.
        QSignalSpy panels(&commands->exporter(), &RecapExporter::savePanelShown);
        pick(panel->toolbar()->exportButton(), c.action);
        ASSERT_EQ(panels.size(), 1) << c.action;
        auto *savePanel = qobject_cast<QFileDialog *>(panels.at(0).at(0).value<QWidget *>());
        ASSERT_NE(savePanel, nullptr);
        EXPECT_EQ(QFileInfo(savePanel->selectedFiles().value(0)).fileName(), QString::fromLatin1(c.fileName));
        const QString path = outputs.filePath(QString::fromLatin1(c.fileName));
        // Emitting fileSelected stands in for the user accepting a path in the temporary folder.
        // The PDF and the alert are expected as soon as the emit returns, with no event loop in
        // between.
        Q_EMIT savePanel->fileSelected(path);
        savePanel->close();
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << c.action;
        EXPECT_TRUE(file.readAll().startsWith("%PDF"));
        ASSERT_NE(alert(), nullptr);
        EXPECT_EQ(alert()->windowTitle(), QStringLiteral("Import du planning"));
        EXPECT_EQ(alert()->informativeText(), QStringLiteral("PDF export\u00e9 avec succ\u00e8s."));
        // Closed so that no box stays open over the panel when the next action runs.
        alert()->close();
    }
}

TEST_F(PlanningRecapCommandsTest, ShareItemsOfferTheMenuOverTheWindow)
{
    const char *actions[] = {"shareCurrentDayAction", "shareAllRequestsAction"};
    for (const char *action : actions) {
        QSignalSpy menus(&commands->exporter(), &RecapExporter::shareMenuShown);
        pick(panel->toolbar()->shareButton(), action);
        ASSERT_EQ(menus.size(), 1) << action;
        auto *menu = qobject_cast<QMenu *>(menus.at(0).at(0).value<QWidget *>());
        ASSERT_NE(menu, nullptr);
        EXPECT_GE(menu->actions().size(), 2);
        menu->close();
        EXPECT_EQ(alert(), nullptr) << "sharing shows no alert";
    }
    EXPECT_EQ(panel->toolbar()->shareButton()->text(), QStringLiteral("Partager"));
}

TEST_F(PlanningRecapCommandsTest, SelectionItemOpensTheSheetOnTheDaysArtists)
{
    QSignalSpy sheets(commands, &PlanningRecapCommands::exportSheetShown);
    pick(panel->toolbar()->exportButton(), "exportSelectionAction");
    ASSERT_EQ(sheets.size(), 1);
    PDFExportSheet *sheet = commands->exportSheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_EQ(sheet->windowModality(), Qt::WindowModal);
    QStringList names;
    for (QLabel *label : sheet->findChildren<QLabel *>(QStringLiteral("artistName")))
        names.append(label->text());
    // Day 1's artists by the text of their show start: 01:00 first.
    EXPECT_EQ(names, QStringList({"E", "A", "B", "C", "D"}));
    EXPECT_EQ(sheet->findChildren<QCheckBox *>(QStringLiteral("artistCheck")).size(), 5);
    sheet->reject();
}

TEST_F(PlanningRecapCommandsTest, EmptyDayReportsNoArtist)
{
    // The added day is selected and has no artist, so the current-day export has nothing to list:
    // it must stop before the save panel and report through the alert.
    FestivalProfile profile = store->currentProject().profile;
    profile.days.append(day(QStringLiteral("Jour 3"), QDate(2025, 7, 14)));
    profile.selectedDayID = profile.days.last().id;
    store->updateCurrentProfile(profile);
    QSignalSpy panels(&commands->exporter(), &RecapExporter::savePanelShown);
    pick(panel->toolbar()->exportButton(), "exportCurrentDayAction");
    EXPECT_TRUE(panels.isEmpty());
    ASSERT_NE(alert(), nullptr);
    EXPECT_EQ(alert()->informativeText(), QStringLiteral("Aucun artiste \u00e0 exporter."));
}
