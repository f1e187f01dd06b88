#pragma once

#include "model/ArtistDocument.h"
#include "model/FestivalProject.h"
#include "store/DocumentStorage.h"
#include "store/FestivalStore.h"
#include "ui/AppStores.h"

#include <QList>
#include <QPointer>
#include <QSet>
#include <QUrl>
#include <QUuid>
#include <QWidget>

#include <functional>
#include <optional>

class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QMessageBox;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class QSplitter;
class QTreeWidget;
class QTreeWidgetItem;
class QVBoxLayout;

namespace scenovo {

class FestivalDocumentGroupView;
class LogoSectionView;

// Manages the festivals themselves: a sidebar of active and archived
// festivals, and a detail column editing the store's current festival. It
// keeps no festival data: every edit reads the current festival and writes one
// field back through the store, and store signals refresh the widgets in place.
class FestivalManagerView : public QWidget
{
    Q_OBJECT
public:
    using DocumentOpener = std::function<void(const QUrl &url)>;

    explicit FestivalManagerView(const AppStores &stores, QWidget *parent = nullptr);
    ~FestivalManagerView() override;

    // ---- sidebar and toolbar ----
    QSet<QUuid> selectedProjectIDs() const { return m_selectedProjectIDs; }
    // As the user's clicks set it; a single identifier selects that festival.
    void setSelectedProjectIDs(const QSet<QUuid> &ids);
    QSet<QUuid> targetSet() const;
    void createFestivalAndSelect();
    void requestDeletionOfSelection();
    void archiveSelection();
    void confirmFestivalDeletion();
    void cancelFestivalDeletion();
    void restoreArchivedFestival(const QUuid &projectID);
    void requestArchivedDeletion(const QUuid &projectID);
    void requestDeletionOfCurrentFestival();
    QList<FestivalProject> festivalsPendingDeletion() const { return m_pendingDeletion; }
    bool isArchiveEnabled() const;
    QTreeWidget *sidebar() const { return m_sidebar; }
    // The open deletion confirmation, if any.
    QMessageBox *deletionDialog() const { return m_deletionDialog; }
    static QString deletionTitle(const QList<FestivalProject> &pending);
    static QString deletionMessage(const QList<FestivalProject> &pending);

    // ---- logos ----
    enum class LogoKind { festival, operatorLogo };
    void importLogo(LogoKind kind, const QUrl &url);
    void removeLogo(LogoKind kind);
    // Imports the first URL only; false when there is none.
    bool handleLogoDrop(LogoKind kind, const QList<QUrl> &urls);
    // Completion of the open panel: the chosen paths (empty when cancelled).
    void logoPanelFinished(LogoKind kind, const QStringList &paths);
    std::optional<QString> logoImportError() const { return m_logoImportError; }

    // ---- stages, days, LED screens ----
    void addStage();
    void removeStage(int index);
    void setStageName(int index, const QString &text);
    void setSelectedDay(const QUuid &dayID);
    void setDayDate(const QDate &date, const QUuid &dayID);
    void deleteDay(const QUuid &dayID);
    // Stores the text as typed; the location list follows it only once
    // editing ends (applyLEDScreenCount), so typing "12" never passes by one.
    void setLEDScreenCount(const QString &text);
    void applyLEDScreenCount();
    void setLEDScreenLocation(int index, const QString &text);
    void removeLEDScreenLocation(int index);
    void addLEDScreenLocation();
    void setPixelMappingNotes(const QString &text);

    // ---- documents ----
    void importFestivalDocuments(const QList<QUrl> &urls, FestivalDocumentCategory category);
    void documentPanelFinished(FestivalDocumentCategory category, const QStringList &paths);
    void openFestivalDocument(const ArtistDocument &document, FestivalDocumentCategory category);
    void deleteFestivalDocument(const ArtistDocument &document, FestivalDocumentCategory category);
    std::optional<QString> documentImportError() const { return m_documentImportError; }
    // Tests hand the desktop's opener over here.
    void setDocumentOpener(DocumentOpener opener) { m_opener = std::move(opener); }

    static QString inaccessibleFileMessage();

protected:
    void hideEvent(QHideEvent *event) override;

private:
    void buildSidebar(QWidget *column);
    void buildDetail(QScrollArea *scroll);
    void refresh();
    void refreshSidebar();
    void refreshDetail();
    void refreshStages(const FestivalProfile &profile);
    void refreshDays(const FestivalProfile &profile);
    void refreshLEDs(const FestivalProfile &profile);
    void onSidebarSelectionChanged();
    void showDeletionDialog();
    void showLogoError();
    void showDocumentError();
    template<class Change> void changeProfile(Change &&change);
    FestivalStore &store() const { return *m_store; }

    AppStores m_stores;
    QPointer<FestivalStore> m_store;
    DocumentOpener m_opener;

    QSet<QUuid> m_selectedProjectIDs;
    QList<FestivalProject> m_pendingDeletion;
    std::optional<QString> m_logoImportError;
    std::optional<QString> m_documentImportError;

    QSplitter *m_splitter = nullptr;
    QTreeWidget *m_sidebar = nullptr;
    QTreeWidgetItem *m_activeHeader = nullptr;
    QTreeWidgetItem *m_archivedHeader = nullptr;
    QList<QUuid> m_shownActive;
    QList<QUuid> m_shownArchived;
    QPushButton *m_newButton = nullptr;
    QPushButton *m_deleteButton = nullptr;
    QPushButton *m_archiveButton = nullptr;
    QPointer<QMessageBox> m_deletionDialog;

    QLineEdit *m_nameField = nullptr;
    QLineEdit *m_locationField = nullptr;
    QLabel *m_dayCount = nullptr;
    QLabel *m_artistCount = nullptr;
    QLabel *m_stageCount = nullptr;
    LogoSectionView *m_festivalLogo = nullptr;
    LogoSectionView *m_operatorLogo = nullptr;

    QLabel *m_noStages = nullptr;
    QVBoxLayout *m_stageRows = nullptr;
    QList<QLineEdit *> m_stageFields;
    QVBoxLayout *m_dayRows = nullptr;
    struct DayRow
    {
        QUuid id;
        QPushButton *selector = nullptr;
        QDateEdit *date = nullptr;
        QPushButton *trash = nullptr;
    };
    QList<DayRow> m_days;
    QList<QCheckBox *> m_moduleSwitches;
    QLineEdit *m_ledCount = nullptr;
    bool m_ledCountEdited = false;
    QVBoxLayout *m_ledRows = nullptr;
    QList<QLineEdit *> m_ledFields;
    QPlainTextEdit *m_pixelNotes = nullptr;
    QList<FestivalDocumentGroupView *> m_documentGroups;
};

} // namespace scenovo
