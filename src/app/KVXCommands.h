#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>

class QAction;
class QMenuBar;
class QProgressDialog;
class QThread;
class QTimer;
class QWidget;

namespace scenovo {

class FestivalStore;
class NotificationHub;
class Settings;

inline constexpr char kHelpAddressKey[] = "kvxHelpAddress";
inline constexpr char kDefaultHelpAddress[] = "https://scenovo.app/aide";

// The application's commands: one set of actions, shared by the menu bar of
// every window, so their shortcuts work whichever window is in front.
class KVXCommands : public QObject
{
    Q_OBJECT
public:
    KVXCommands(FestivalStore &store, NotificationHub &notifications, Settings &settings,
        std::function<void(const QString &identifier)> openWindow, QObject *parent = nullptr);
    // Stops an export still running and waits for it.
    ~KVXCommands() override;

    // Adds the menus "Scenovo", "Fichier", "Édition", "KVX" and "Aide".
    void installMenus(QMenuBar *menuBar) const;

    // An action by object name ("undoAction", "openLiveAction", ...).
    QAction *action(const QString &objectName) const;

    void createProjectAndOpenFestivals();
    // Builds the archive on a worker thread behind a window-modal progress
    // dialog that can cancel it, then asks where to put it without blocking.
    // While one export runs, asking again only brings its dialog forward.
    void exportFestivalWithSavePanel();
    bool isExporting() const { return m_exportThread != nullptr; }
    // Puts a copy of the archive at `destination`; shows the alert on failure.
    bool copyExportToDestination(const QString &archivePath, const QString &destination);
    void openHelp();

    // The help page, when the setting holds a valid web address.
    QUrl helpAddress() const;

    // Writes a copy of `source` beside `destination` and renames it over
    // `destination`, so a failure leaves an existing file untouched. Returns
    // the system's reason for a failure, or "" on success.
    static QString replaceWithCopy(const QString &source, const QString &destination);

Q_SIGNALS:
    // The save dialog has been shown (for callers that need to reach it).
    void savePanelShown(QWidget *panel);

private:
    QAction *addAction(const QString &objectName, const QString &text, const QString &shortcut);
    QAction *addWindowAction(
        const QString &objectName, const QString &text, const QString &shortcut, const QString &identifier);
    void refreshUndoRedo();
    struct ExportJob;
    void finishExport();
    void showSavePanel(const QString &archivePath, QWidget *window);
    // The French sentence, then the system's reason on its own line, as plain
    // text; attached to `window`, or to the window in front.
    void showExportError(const QString &sentence, const QString &reason, QWidget *window = nullptr);

    FestivalStore &m_store;
    NotificationHub &m_notifications;
    Settings &m_settings;
    std::function<void(const QString &)> m_openWindow;

    QAction *m_about = nullptr;
    QAction *m_settingsWindow = nullptr;
    QAction *m_quit = nullptr;
    QAction *m_undo = nullptr;
    QAction *m_redo = nullptr;
    QAction *m_newProject = nullptr;
    QAction *m_loadProject = nullptr;
    QAction *m_export = nullptr;
    QAction *m_help = nullptr;
    QList<QAction *> m_windowActions;
    QAction *m_tour = nullptr;

    std::shared_ptr<ExportJob> m_exportJob;
    QThread *m_exportThread = nullptr;
    QTimer *m_exportTimer = nullptr;
    QPointer<QProgressDialog> m_exportProgress;
    QPointer<QWidget> m_exportWindow; // the window the export was asked from
};

} // namespace scenovo
