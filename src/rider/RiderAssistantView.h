#pragma once

#include "model/Artist.h"
#include "rider/RiderAnalysis.h"
#include "ui/AppStores.h"

#include <QList>
#include <QUrl>
#include <QUuid>
#include <QWidget>

#include <optional>

class QFileDialog;
class QLabel;
class QListWidget;
class QPushButton;
class QStackedWidget;

namespace scenovo {

class FestivalStore;
class RiderDropZone;
class RiderResultsView;
class SelectedArtistBinding;

// Picks an artist of the current festival, analyses a PDF rider and writes
// what it found into that artist. The analysis belongs to the artist that
// was shown when it was made: when another artist comes to be shown, by
// this window or another, the analysis is dropped, so a rider never lands
// in the wrong artist.
class RiderAssistantView : public QWidget
{
    Q_OBJECT
public:
    explicit RiderAssistantView(const AppStores &stores, QWidget *parent = nullptr);
    ~RiderAssistantView() override;

    // The artist shown and written to: the stored selection when it names an
    // artist of the current festival, else the festival's first artist.
    std::optional<Artist> selectedRiderArtist() const;
    // The sidebar's selection: the stored id when it is a UUID, even of no
    // artist; else the first artist's id.
    std::optional<QUuid> selectedRiderArtistID() const;
    void setSelectedRiderArtistID(const std::optional<QUuid> &id);

    void analyzeRiderFile(const QString &filePath);
    // False, and nothing done, when no location was dropped.
    bool handleRiderDrop(const QList<QUrl> &urls);
    // The file picker's completion; an empty path is a cancel.
    void handleRiderImport(const QString &filePath);
    void applyAnalysisToArtist();

    const std::optional<RiderAnalysis> &analysis() const { return m_analysis; }
    const std::optional<QString> &errorMessage() const { return m_errorMessage; }
    const std::optional<QString> &appliedMessage() const { return m_appliedMessage; }

    // The sidebar's rows, in their order: the artists' ids.
    QList<QUuid> sidebarArtistIDs() const;

private:
    QWidget *makeSidebar();
    QWidget *makeDetail();
    void openRiderPicker();
    void refresh();
    void refreshSidebar();
    void dropAnalysis();
    void showMessages();

    FestivalStore *m_store;
    SelectedArtistBinding *m_selection;
    std::optional<RiderAnalysis> m_analysis;
    // The artist shown when the analysis was made: the only one it may be applied to.
    QUuid m_analysisArtistID;
    std::optional<QString> m_errorMessage;
    std::optional<QString> m_appliedMessage;

    QListWidget *m_artistList = nullptr;
    QLabel *m_artistName = nullptr;
    QPushButton *m_analyzeButton = nullptr;
    QStackedWidget *m_body = nullptr;
    RiderDropZone *m_dropZone = nullptr;
    RiderResultsView *m_results = nullptr;
    QFileDialog *m_picker = nullptr;
};

} // namespace scenovo
