#pragma once

#include "planning/PDFExportSheet.h"
#include "planning/RecapExport.h"
#include "planning/RecapExporter.h"

#include <QObject>
#include <QPointer>

namespace scenovo {

class FestivalStore;
class PlanningPanel;

// The planning panel's export and share items: the recaps of the day and of
// the whole festival saved or shared, and the per-artist export sheet. Every
// outcome goes to the panel's "Import du planning" alert. Owned by the panel.
class PlanningRecapCommands : public QObject
{
    Q_OBJECT

public:
    PlanningRecapCommands(PlanningPanel &panel, FestivalStore &store, RecapRenderer renderer = defaultRecapRenderer(),
        SharePlatform platform = SharePlatform::system());

    RecapExporter &exporter() { return m_exporter; }
    // The export sheet while it is open.
    PDFExportSheet *exportSheet() const { return m_sheet; }

    void openExportSheet();

Q_SIGNALS:
    void exportSheetShown(QWidget *sheet);

private:
    void showMessage(const QString &text);

    PlanningPanel &m_panel;
    FestivalStore &m_store;
    RecapRenderer m_renderer;
    RecapExporter m_exporter;
    QPointer<PDFExportSheet> m_sheet;
};

} // namespace scenovo
