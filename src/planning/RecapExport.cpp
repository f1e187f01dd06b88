/*
 * Supplies the separate steps of a recap export as free functions that keep no state: picking the
 * artists with a file name, rendering, building the save dialog and writing the bytes. The caller
 * chains them and carries the request and the bytes from one to the next.
 */
#include "planning/RecapExport.h"

#include "export/ArtistRecapPDF.h"
#include "export/RecapTexts.h"
#include "platform/SafeFile.h"
#include "store/FestivalStore.h"

#include <QCoreApplication>
#include <QFileDialog>

namespace scenovo {

RecapRequest currentDayRecap(const FestivalStore &store)
{
    const FestivalProfile profile = store.currentProject().profile;
    const std::optional<FestivalDay> day = profile.selectedDay();
    const QString dayName = day ? day->name : QStringLiteral("jour");
    // With name parts "Alpha" and "Samedi" the file name becomes "Alpha-Samedi-demandes.pdf".
    return {store.artistsForSelectedDay(),
        recapFileNamePart(profile.name) + QLatin1Char('-') + recapFileNamePart(dayName)
            + QStringLiteral("-demandes.pdf")};
}

RecapRequest allRequestsRecap(const FestivalStore &store)
{
    const FestivalProject project = store.currentProject();
    return {project.artists, recapFileNamePart(project.profile.name) + QStringLiteral("-toutes-les-demandes.pdf")};
}

RecapRenderer defaultRecapRenderer()
{
    return [](const FestivalProfile &profile, const QList<Artist> &artists) {
        return renderArtistRecapPDF(profile, artists);
    };
}

QFileDialog *makeRecapSavePanel(QWidget *parent, const QString &fileName)
{
    auto *panel = new QFileDialog(parent);
    panel->setObjectName(QStringLiteral("recapSavePanel"));
    panel->setAttribute(Qt::WA_DeleteOnClose);
    panel->setAcceptMode(QFileDialog::AcceptSave);
    panel->setFileMode(QFileDialog::AnyFile);
    panel->setNameFilter(QStringLiteral("PDF (*.pdf)"));
    // Qt appends this suffix when the user types a name without one: "recap" is returned as
    // "recap.pdf".
    panel->setDefaultSuffix(QStringLiteral("pdf"));
    panel->selectFile(fileName);
    return panel;
}

QString writeRecapFile(const QString &path, const QByteArray &bytes)
{
    FileFailure failure;
    // The failure details are read only when the write returns false.
    if (writeFileAtomically(path, bytes, &failure))
        return {};
    return description(PDFExportError::writeFailed) + QLatin1Char('\n') + failure.reason;
}

} // namespace scenovo
