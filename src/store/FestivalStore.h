#pragma once

#include "model/Artist.h"
#include "model/FestivalProject.h"
#include "platform/Clock.h"
#include "platform/SafeFile.h"
#include "platform/StoreFolder.h"
#include "store/ArtistFields.h"
#include "store/DocumentStorage.h"
#include "store/FestivalArchive.h"

#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QUuid>

#include <functional>
#include <memory>
#include <optional>

namespace scenovo {

class FestivalFileWriter;

// Owns every festival of the application. Every window reads from it and
// writes through its operations, on the main thread; each operation changes a
// copy of the list, records an undo snapshot of the list still stored, stores
// the copy (projectsChanged), adjusts the selection and writes
// "festival-projects.json" before it returns.
class FestivalStore : public QObject
{
    Q_OBJECT
public:
    // Changes closer than this to the last recorded snapshot fold into it.
    static constexpr qint64 undoSnapshotIntervalNanoseconds = 800'000'000;
    static constexpr qsizetype maxUndoDepth = 30;

    // `folder` is the store folder; it and its "Documents" folder are created
    // when missing. Loads "festival-projects.json", or migrates the legacy
    // files when it is missing, unreadable, undecodable or empty.
    explicit FestivalStore(const QString &folder = defaultStoreFolder(), WallClock clock = systemWallClock(),
        MonotonicClock monotonic = systemMonotonicClock(), QObject *parent = nullptr);
    ~FestivalStore() override;

    // ---- state and files ----

    QList<FestivalProject> projects() const { return m_projects; }
    // Whole assignment: records a snapshot, stores, and signals only when the
    // list differs. Does not save; call saveProjects() after.
    void setProjects(const QList<FestivalProject> &projects);
    QUuid selectedProjectID() const { return m_selectedProjectID; }

    QString storeFolder() const { return m_storeFolder; }
    QString projectsPath() const { return m_projectsPath; }
    QString documentsDirectory() const { return m_documentsDirectory; }

    // Writes the whole list, pretty-printed with sorted keys, atomically.
    // A failure is logged on the console with its cause and otherwise
    // silent; the list stays in memory for the next save.
    void saveProjects();

    // ---- undo and redo ----

    bool canUndo() const { return !m_undoStack.isEmpty(); }
    bool canRedo() const { return !m_redoStack.isEmpty(); }
    qsizetype undoDepth() const { return m_undoStack.size(); }
    qsizetype redoDepth() const { return m_redoStack.size(); }
    void undo();
    void redo();

    // ---- current festival, selection and queries ----

    // The selected festival, else the first, else a fresh default one (not
    // stored). Shares storage with the stored festival: no deep copy.
    FestivalProject currentProject() const;
    void updateCurrentProfile(const FestivalProfile &profile);
    QUuid createProject();
    // Selects the festival if one carries the id; not saved, no undo step.
    void selectProject(const QUuid &projectID);
    // Sets the selection without checking the id; not saved.
    void selectProjectIfNeeded(const QUuid &projectID);
    QList<FestivalProject> activeProjects() const;
    QList<FestivalProject> archivedProjects() const;
    QList<Artist> artistsForSelectedDay() const;
    QStringList availableStages() const;
    QList<Artist> visibleArtists() const;
    // The artists visibleArtists() holds, in order, without copying them.
    void forEachVisibleArtist(const std::function<void(const Artist &)> &visit) const;

    // ---- festival lifecycle ----

    QUuid duplicateProject();
    void archiveCurrentProject();
    void unarchiveProject(const QUuid &projectID);
    void deleteProjects(const QSet<QUuid> &projectIDs);
    void archiveProjects(const QSet<QUuid> &projectIDs);

    // ---- days and artists of the selected festival ----

    QUuid addDay();
    // No id: the first artist. An unknown id: the first artist too. None only
    // when the festival has no artists.
    std::optional<Artist> artistWithID(const std::optional<QUuid> &artistID) const;
    QUuid addArtist(const std::optional<QUuid> &dayID = std::nullopt);
    std::optional<QUuid> duplicateArtist(const QUuid &artistID);
    void deleteArtist(const QUuid &artistID);
    void deleteArtists(const QSet<QUuid> &artistIDs);

    // One field of one artist; called on every keystroke of the editors.
    void updateArtistStringField(const QUuid &artistID, ArtistTextField field, const QString &value);
    void updateArtistStringField(
        const QUuid &artistID, ArtistOptionalTextField field, const std::optional<QString> &value);
    void updateArtistStringListField(
        const QUuid &artistID, ArtistStringListField field, const std::optional<QStringList> &value);
    void updateArtistBoolField(const QUuid &artistID, ArtistBoolField field, bool value);
    void updateArtistValueField(
        const QUuid &artistID, ArtistSpecField field, const std::optional<VideoOutputSpec> &value);
    void updateArtistOptionalBoolField(
        const QUuid &artistID, ArtistOptionalBoolField field, const std::optional<bool> &value);

    // Merges imported planning rows into the selected festival; returns how
    // many rows were merged or appended (0 without a selected festival).
    // storedIDs receives, per row, the id it is stored under: a row merged
    // into a planned artist keeps that artist's id, not its own.
    int importArtists(const QList<Artist> &incoming, QList<QUuid> *storedIDs = nullptr);

    // The profile of a new festival, dated now.
    FestivalProfile defaultProfile() const;

    // ---- documents of the selected festival ----

    // Copies the file into the artist's documents folder and records it; a
    // name holding "rider" or "patch" also marks that document as received.
    DocumentAddResult addArtistDocument(const QUrl &sourceFile, const QUuid &artistID, const QString &department);
    void removeArtistDocument(const ArtistDocument &document, const QUuid &artistID);
    // The folder of a festival's documents of one category; creates nothing.
    QUrl festivalDocumentsFolder(FestivalDocumentCategory category, const FestivalProject &project) const;
    DocumentAddResult addFestivalDocument(const QUrl &sourceFile, FestivalDocumentCategory category);
    void removeFestivalDocument(const ArtistDocument &document, FestivalDocumentCategory category);
    // Where a recorded document's file is, to open it; none when its stored
    // name is not one plain file name or the file is gone.
    std::optional<QString> artistDocumentPath(const ArtistDocument &document, const QUuid &artistID) const;
    std::optional<QString> festivalDocumentPath(
        const ArtistDocument &document, FestivalDocumentCategory category, const FestivalProject &project) const;

    // The festival's ".kvxfestival" archive in a private temporary folder.
    // Changes nothing in the store.
    FestivalArchiveResult exportFestivalArchive(const FestivalProject &project) const;

Q_SIGNALS:
    void projectsChanged();
    void selectedProjectIDChanged();
    void undoStackChanged();
    void redoStackChanged();

private:
    using Snapshot = QList<FestivalProject>;

    ReferenceSeconds now() const;
    qsizetype selectedIndex() const;
    void load();
    void migrate();

    void recordUndoSnapshot();
    // Snapshot, store, signal: steps 2 and 3 of every change.
    void storeChangedProjects(QList<FestivalProject> projects);
    void restoreSnapshot(QList<Snapshot> &from, QList<Snapshot> &to);

    // Applies `change` to the artist with that id in the selected festival.
    template<class Change> void changeArtist(const QUuid &artistID, Change &&change);

    // The copy of an artist made by both duplicate operations.
    Artist copiedArtist(const Artist &source, const QUuid &newID, const std::optional<QUuid> &dayID) const;
    // A copy owns its stored files: the documents of `copy` get copies of the
    // source artist's files under fresh stored names in the copy's folder.
    void giveCopyItsOwnFiles(Artist &copy, const QUuid &sourceArtistID) const;
    void giveCopyItsOwnFiles(FestivalProfile &copy, const QUuid &sourceProjectID, const QUuid &copyProjectID) const;
    QString artistFolder(const QUuid &artistID) const;
    QString festivalFolder(const QUuid &projectID, FestivalDocumentCategory category) const;

    QString m_storeFolder;
    QString m_projectsPath;
    QString m_documentsDirectory;
    DataFile m_projectsFile {QString()};
    WallClock m_clock;
    MonotonicClock m_monotonic;

    QList<FestivalProject> m_projects;
    QUuid m_selectedProjectID;
    // Snapshots are implicitly shared copies of the list: lossless and cheap.
    QList<Snapshot> m_undoStack;
    QList<Snapshot> m_redoStack;
    std::optional<qint64> m_lastSnapshotTime; // none: the distant past
    bool m_isRestoringFromUndo = false;

    std::unique_ptr<FestivalFileWriter> m_writer;
};

} // namespace scenovo
