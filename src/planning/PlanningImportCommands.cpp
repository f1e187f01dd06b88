/*
 * Connects a planning panel's import and help signals to the objects that serve them. The
 * controller, the help popup and the hint are created with the panel as parent, so Qt deletes them
 * with it. Without a festival store nothing is created or connected.
 */
#include "planning/PlanningImportCommands.h"

#include "planning/ImportFormatHelpView.h"
#include "planning/ImportOnboardingHint.h"
#include "planning/PlanningImportController.h"
#include "planning/PlanningPanel.h"

#include <QToolButton>

namespace scenovo {

void attachImportCommands(PlanningPanel &panel)
{
    FestivalStore *store = panel.stores().festivalStore;
    if (!store)
        return;
    PlanningPanel *host = &panel;
    // The callback may hold a bare panel pointer because the controller is the panel's child.
    auto *controller = new PlanningImportController(
        host, *store, [host](const std::optional<QUuid> &artistID) { host->selectOnly(artistID); });
    controller->setObjectName(QStringLiteral("planningImportController"));
    QObject::connect(
        host, &PlanningPanel::importExcelRequested, controller, &PlanningImportController::chooseExcelFile);
    QObject::connect(host, &PlanningPanel::importPDFRequested, controller, &PlanningImportController::choosePDFFile);
    QObject::connect(
        host, &PlanningPanel::importGoogleSheetRequested, controller, &PlanningImportController::promptForGoogleSheet);

    auto *help = new ImportFormatHelpView(host);
    QObject::connect(host, &PlanningPanel::importHelpRequested, help, [host, help] {
        // The help button is looked up at each request, while the import button below is looked up
        // once, so it must exist before this call for the hint to be made.
        if (QToolButton *button = host->importHelpButton())
            help->showBelow(button);
    });

    if (QToolButton *button = host->importButton())
        new ImportOnboardingHint(host, button, *store);
}

} // namespace scenovo
