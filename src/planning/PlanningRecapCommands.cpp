/*
 * Turns the planning panel's export and share signals into work: the day and all-requests recaps
 * go straight to the exporter, while choosing artists opens a sheet. Each recap is built from the
 * store inside its slot, so it reflects the data at the moment of the click. What the exporter
 * reports comes back through showMessage as an alert on the panel.
 */
#include "planning/PlanningRecapCommands.h"

#include "planning/PDFExportSheet.h"
#include "planning/PlanningPanel.h"
#include "store/FestivalStore.h"
#include "ui/MessageAlert.h"

namespace scenovo {

PlanningRecapCommands::PlanningRecapCommands(
    PlanningPanel &panel, FestivalStore &store, RecapRenderer renderer, SharePlatform platform)
    : QObject(&panel)
    , m_panel(panel)
    , m_store(store)
    , m_renderer(renderer)
    , m_exporter(store, &panel, renderer, std::move(platform))
{
    // The exporter is a member, so it is destroyed, and leaves the child list, before the QObject
    // base deletes its children; being parented here does not delete it twice.
    m_exporter.setParent(this);
    connect(&panel, &PlanningPanel::exportSelectionRequested, this, &PlanningRecapCommands::openExportSheet);
    connect(&panel, &PlanningPanel::exportCurrentDayRequested, this,
        [this] { m_exporter.savePDFWithPanel(currentDayRecap(m_store)); });
    connect(&panel, &PlanningPanel::exportAllRequestsRequested, this,
        [this] { m_exporter.savePDFWithPanel(allRequestsRecap(m_store)); });
    connect(&panel, &PlanningPanel::shareCurrentDayRequested, this,
        [this] { m_exporter.sharePDF(currentDayRecap(m_store)); });
    connect(&panel, &PlanningPanel::shareAllRequestsRequested, this,
        [this] { m_exporter.sharePDF(allRequestsRecap(m_store)); });
    connect(&m_exporter, &RecapExporter::message, this, &PlanningRecapCommands::showMessage);
}

void PlanningRecapCommands::openExportSheet()
{
    // The artists of the day as they are now; the sheet keeps its list.
    auto *sheet = new PDFExportSheet(m_store, m_store.artistsForSelectedDay(), m_panel.window(), m_renderer);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    // Closing deletes the sheet, and this QPointer then turns null by itself.
    m_sheet = sheet;
    sheet->open();
    Q_EMIT exportSheetShown(sheet);
}

void PlanningRecapCommands::showMessage(const QString &text)
{
    openMessageAlert(
        &m_panel, QStringLiteral("importMessage"), tr("Import du planning"), text, QMessageBox::Information);
}

} // namespace scenovo
