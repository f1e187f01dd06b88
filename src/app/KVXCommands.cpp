/*
 * Creates the application's actions once, puts them into each menu bar it is handed, and runs the
 * festival export. An export passes from exportFestivalWithSavePanel() to a worker thread, then to
 * finishExport(), showSavePanel() and copyExportToDestination(), with failures shown by
 * showExportError(). Window and worker share an ExportJob, and a non-null m_exportThread is what
 * marks an export as running. Windows are opened by handing a scene identifier to a callback, so
 * no window class is needed here.
 */
#include "app/KVXCommands.h"

#include "platform/NotificationHub.h"
#include "platform/SafeFile.h"
#include "platform/Settings.h"
#include "store/FestivalStore.h"
#include "ui/MessageAlert.h"
#include "ui/SceneIds.h"

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QProgressDialog>
#include <QThread>
#include <QTimer>

#include <atomic>

namespace scenovo {

// The store, hub and settings are kept as references and must outlive this object. The callback
// may be empty; it is tested at each use.
KVXCommands::KVXCommands(FestivalStore &store, NotificationHub &notifications, Settings &settings,
    std::function<void(const QString &)> openWindow, QObject *parent)
    : QObject(parent)
    , m_store(store)
    , m_notifications(notifications)
    , m_settings(settings)
    , m_openWindow(std::move(openWindow))
{
    m_about = addWindowAction(
        QStringLiteral("aboutAction"), tr("À propos de Scenovo"), QString(), QString::fromLatin1(kAboutScene));
    m_settingsWindow = addWindowAction(
        QStringLiteral("settingsAction"), tr("Réglages…"), QStringLiteral("Ctrl+,"), QStringLiteral("settings"));
    m_quit = addAction(QStringLiteral("quitAction"), tr("Quitter"), QStringLiteral("Ctrl+Q"));
    // Queued, so the quit runs from the event loop once the handling of the menu or shortcut has
    // returned.
    connect(m_quit, &QAction::triggered, qApp, &QCoreApplication::quit, Qt::QueuedConnection);

    m_undo = addAction(QStringLiteral("undoAction"), tr("Annuler"), QStringLiteral("Ctrl+Z"));
    connect(m_undo, &QAction::triggered, this, [this] { m_store.undo(); });
    m_redo = addAction(QStringLiteral("redoAction"), tr("Rétablir"), QStringLiteral("Ctrl+Shift+Z"));
    connect(m_redo, &QAction::triggered, this, [this] { m_store.redo(); });
    connect(&m_store, &FestivalStore::undoStackChanged, this, &KVXCommands::refreshUndoRedo);
    connect(&m_store, &FestivalStore::redoStackChanged, this, &KVXCommands::refreshUndoRedo);
    // The two signals tell only of later changes, so the starting state is set by hand.
    refreshUndoRedo();

    m_newProject = addAction(QStringLiteral("newProjectAction"), tr("Nouveau projet"), QStringLiteral("Ctrl+N"));
    connect(m_newProject, &QAction::triggered, this, &KVXCommands::createProjectAndOpenFestivals);
    // Loading has no dialog of its own: it opens the same window as Ctrl+3, where a festival is
    // picked.
    m_loadProject = addWindowAction(QStringLiteral("loadProjectAction"), tr("Charger un projet…"),
        QStringLiteral("Ctrl+O"), QString::fromLatin1(kFestivalsScene));
    m_export = addAction(QStringLiteral("exportFestivalAction"), tr("Exporter un festival…"), QStringLiteral("Ctrl+E"));
    connect(m_export, &QAction::triggered, this, &KVXCommands::exportFestivalWithSavePanel);

    m_help = addAction(QStringLiteral("helpAction"), tr("Scenovo Help"), QString());
    connect(m_help, &QAction::triggered, this, &KVXCommands::openHelp);

    // The list order is the order of the entries in the KVX menu.
    m_windowActions = {
        addWindowAction(QStringLiteral("openLiveAction"), tr("Ouvrir Live"), QStringLiteral("Ctrl+1"),
            QString::fromLatin1(kBroadcastScene)),
        addWindowAction(QStringLiteral("openPlanningAction"), tr("Ouvrir Planning"), QStringLiteral("Ctrl+2"),
            QString::fromLatin1(kPlanningScene)),
        addWindowAction(QStringLiteral("openFestivalsAction"), tr("Ouvrir Festivals"), QStringLiteral("Ctrl+3"),
            QString::fromLatin1(kFestivalsScene)),
        addWindowAction(QStringLiteral("openNDIPreviewAction"), tr("Prévisualisation NDI"), QStringLiteral("Ctrl+4"),
            QString::fromLatin1(kNDIPreviewScene)),
        addWindowAction(QStringLiteral("openEquipmentAction"), tr("Ouvrir Équipements"), QStringLiteral("Ctrl+5"),
            QString::fromLatin1(kEquipmentScene)),
        addWindowAction(QStringLiteral("openSignalFlowAction"), tr("Ouvrir Signal Flow"), QStringLiteral("Ctrl+6"),
            QString::fromLatin1(kSignalFlowScene)),
        addWindowAction(QStringLiteral("openRiderAssistantAction"), tr("Ouvrir Rider Assistant"),
            QStringLiteral("Ctrl+7"), QString::fromLatin1(kRiderAssistantScene)),
    };
    m_tour = addAction(QStringLiteral("tourAction"), tr("Revoir la visite guidée"), QString());
    connect(m_tour, &QAction::triggered, &m_notifications, &NotificationHub::postStartTour);
}

// What the worker thread and the window share: the request to stop, how far
// the writing is, and, once the thread has finished, its result.
struct KVXCommands::ExportJob
{
    // Set on the window's side and read by the worker at each progress report, so a stop takes
    // effect at the next report, not at once.
    std::atomic<bool> cancel {false};
    std::atomic<qint64> done {0};
    // Stays 0 until the first report; the timer leaves the bar alone until then.
    std::atomic<qint64> total {0};
    // Not atomic: the worker writes it before its thread ends, and it may be read only after
    // wait() has returned.
    FestivalArchiveResult result;
};

// With no thread there is nothing to undo, as finishExport() has already cleared the export.
// Otherwise the order matters: ask for the stop, wait, and only then read the result.
KVXCommands::~KVXCommands()
{
    if (!m_exportThread)
        return;
    m_exportJob->cancel = true;
    // Blocks until the worker returns. Deleting a QThread that is still running would abort the
    // program.
    m_exportThread->wait();
    delete m_exportThread;
    delete m_exportProgress;
    // The worker may have finished before it saw the request. Its archive is then removed with the
    // whole parent folder, which must therefore hold nothing else worth keeping.
    if (m_exportJob->result.ok())
        QDir(QFileInfo(m_exportJob->result.archivePath).absolutePath()).removeRecursively();
}

// Makes the action a direct child of this object, which both owns it and lets action() find it by
// its object name. An empty shortcut leaves it without a key.
QAction *KVXCommands::addAction(const QString &objectName, const QString &text, const QString &shortcut)
{
    auto *action = new QAction(text, this);
    action->setObjectName(objectName);
    // Any window in front, a sheet over the main window included, takes the
    // shortcuts; a window blocked by a modal dialog does not.
    action->setShortcutContext(Qt::ApplicationShortcut);
    if (!shortcut.isEmpty())
        action->setShortcut(QKeySequence(shortcut, QKeySequence::PortableText));
    return action;
}

// The identifier is copied into the handler, so the caller's string need not live on.
QAction *KVXCommands::addWindowAction(
    const QString &objectName, const QString &text, const QString &shortcut, const QString &identifier)
{
    QAction *action = addAction(objectName, text, shortcut);
    connect(action, &QAction::triggered, this, [this, identifier] {
        if (m_openWindow)
            m_openWindow(identifier);
    });
    return action;
}

// Every bar gets the same QAction objects, so disabling undo once greys it in all windows. The
// menus belong to the bar and the actions to this object. Call it once per bar, since a second
// call would add the five menus again.
void KVXCommands::installMenus(QMenuBar *menuBar) const
{
    QMenu *application = menuBar->addMenu(QStringLiteral("Scenovo"));
    application->addAction(m_about);
    application->addSeparator();
    application->addAction(m_settingsWindow);
    application->addSeparator();
    application->addAction(m_quit);

    QMenu *file = menuBar->addMenu(tr("Fichier"));
    file->addAction(m_newProject);
    file->addAction(m_loadProject);
    file->addSeparator();
    file->addAction(m_export);

    QMenu *edit = menuBar->addMenu(tr("Édition"));
    edit->addAction(m_undo);
    edit->addAction(m_redo);

    QMenu *kvx = menuBar->addMenu(QStringLiteral("KVX"));
    kvx->addActions(m_windowActions);
    kvx->addSeparator();
    kvx->addAction(m_tour);

    QMenu *help = menuBar->addMenu(tr("Aide"));
    help->addAction(m_help);

    // A menu is a window of its own and would keep the application's colours;
    // it takes the scheme of the window whose bar holds it.
    for (QMenu *menu : {application, file, edit, kvx, help})
        menu->setAttribute(Qt::WA_WindowPropagation);
}

// Returns null when no action has that name.
QAction *KVXCommands::action(const QString &objectName) const
{
    return findChild<QAction *>(objectName, Qt::FindDirectChildrenOnly);
}

void KVXCommands::refreshUndoRedo()
{
    m_undo->setEnabled(m_store.canUndo());
    m_redo->setEnabled(m_store.canRedo());
}

// The project is created first, so the window opens with it already in the store.
void KVXCommands::createProjectAndOpenFestivals()
{
    m_store.createProject();
    if (m_openWindow)
        m_openWindow(QString::fromLatin1(kFestivalsScene));
}

void KVXCommands::exportFestivalWithSavePanel()
{
    if (m_exportThread) {
        // During its first 400 ms the dialog may still be hidden; then the repeated request does
        // nothing.
        if (m_exportProgress && m_exportProgress->isVisible())
            m_exportProgress->raise();
        return;
    }
    // The handlers below hold their own share of the job, so it stays valid after finishExport()
    // has emptied m_exportJob.
    auto job = std::make_shared<ExportJob>();
    m_exportJob = job;
    // Kept in a QPointer, which turns null if that window is destroyed during the export.
    m_exportWindow = QApplication::activeWindow();

    // The range is in thousandths of the work, whatever the archive's size.
    auto *dialog = new QProgressDialog(tr("Export du festival…"), tr("Annuler"), 0, 1000, m_exportWindow);
    dialog->setObjectName(QStringLiteral("exportProgressDialog"));
    dialog->setWindowTitle(tr("Export du festival…"));
    dialog->setAttribute(Qt::WA_WindowPropagation);
    dialog->setWindowModality(Qt::WindowModal);
    // Without these two lines the dialog would reset and hide itself on reaching 1000, while the
    // worker may still be finishing. It stays until finishExport() hides it.
    dialog->setAutoClose(false);
    dialog->setAutoReset(false);
    // A small festival is written before the dialog would be worth showing.
    dialog->setMinimumDuration(400);
    dialog->setValue(0);
    m_exportProgress = dialog;
    // Cancelling only raises the flag. The dialog and thread are cleaned up in finishExport(), as
    // after a normal end.
    connect(dialog, &QProgressDialog::canceled, this, [job] { job->cancel = true; });
    // Its window closed under it: nobody is left to choose where the archive goes.
    connect(dialog, &QObject::destroyed, this, [job] { job->cancel = true; });

    // The worker gets its own copy of the festival: edits made meanwhile do
    // not reach an archive already being written.
    m_exportThread
        = QThread::create([job, project = m_store.currentProject(), documents = m_store.documentsDirectory()] {
              // The reference stays valid because the enclosing lambda holds the shared pointer.
              // Relaxed order is enough: the counters only feed the bar, and wait() orders the
              // result.
              job->result = exportFestivalArchive(project, documents, [&job = *job](qint64 done, qint64 total) {
                  job.done.store(done, std::memory_order_relaxed);
                  job.total.store(total, std::memory_order_relaxed);
                  return job.cancel.load(std::memory_order_relaxed);
              });
          });
    // The signal is emitted in the worker thread and this object lives in the window's, so Qt
    // queues the call and finishExport() runs beside the other window code.
    connect(m_exportThread, &QThread::finished, this, &KVXCommands::finishExport);

    // Created for the first export and reused by later ones; it reads m_exportJob at each tick, so
    // it follows the current job.
    if (!m_exportTimer) {
        m_exportTimer = new QTimer(this);
        m_exportTimer->setInterval(100);
        connect(m_exportTimer, &QTimer::timeout, this, [this] {
            // A total of 0 means no report yet, and would also be a division by zero below.
            const qint64 total = m_exportJob ? m_exportJob->total.load() : 0;
            if (!m_exportProgress || total <= 0)
                return;
            // The two counters are read separately, so a newer done could exceed an older total;
            // the cap keeps the bar within range. For example, 300 of 1200 gives 300 * 1000 / 1200
            // = 250, a quarter of the bar.
            const qint64 done = std::min(m_exportJob->done.load(), total);
            // Keep this last: for a modal dialog setValue() processes events, so finishExport()
            // may run inside it and take the job away.
            m_exportProgress->setValue(static_cast<int>(done * 1000 / total));
        });
    }
    m_exportTimer->start();
    m_exportThread->start();
}

// Clears the export's state before showing anything, so a new export can start while the alert or
// save panel is open.
void KVXCommands::finishExport()
{
    m_exportTimer->stop();
    // The finished signal comes slightly before the thread has really ended, so it is waited for
    // before the delete.
    m_exportThread->wait();
    delete m_exportThread;
    m_exportThread = nullptr;
    const std::shared_ptr<ExportJob> job = std::move(m_exportJob);
    if (m_exportProgress) {
        m_exportProgress->hide();
        // Later: this may run inside the dialog's own event processing.
        m_exportProgress->deleteLater();
    }
    // Null if the window has gone; the alert and the panel then fall back to the active window.
    QWidget *window = m_exportWindow;
    m_exportWindow = nullptr;

    const FestivalArchiveResult &archive = job->result;
    // Read before the dialog's delayed deletion, whose destroyed signal sets this same flag.
    if (job->cancel) {
        // Cancelled just as it finished: the archive goes too.
        if (archive.ok())
            QDir(QFileInfo(archive.archivePath).absolutePath()).removeRecursively();
        return;
    }
    if (archive.cancelled)
        return;
    // A real failure, unlike a cancelled export, is told to the user.
    if (!archive.ok()) {
        showExportError(archive.errorMessage, archive.systemReason, window);
        return;
    }
    showSavePanel(archive.archivePath, window);
}

// Returns at once, and the panel's own life drives the rest: choosing a file copies the archive,
// and destroying the panel, chosen or not, removes the temporary folder.
void KVXCommands::showSavePanel(const QString &archivePath, QWidget *window)
{
    const QString temporaryFolder = QFileInfo(archivePath).absolutePath();
    auto *panel = new QFileDialog(window ? window : QApplication::activeWindow(), tr("Exporter le festival"));
    panel->setObjectName(QStringLiteral("exportFestivalPanel"));
    panel->setAttribute(Qt::WA_DeleteOnClose);
    panel->setAttribute(Qt::WA_WindowPropagation);
    panel->setAcceptMode(QFileDialog::AcceptSave);
    panel->setFileMode(QFileDialog::AnyFile);
    panel->setNameFilter(tr("Festival Scenovo (*.kvxfestival)"));
    // A name typed without a suffix, such as "gala", becomes "gala.kvxfestival".
    panel->setDefaultSuffix(QStringLiteral("kvxfestival"));
    panel->selectFile(QFileInfo(archivePath).fileName());
    // The copy runs directly in this handler, before the panel is destroyed, so the archive is
    // still there.
    connect(panel, &QFileDialog::fileSelected, this,
        [this, archivePath](const QString &destination) { copyExportToDestination(archivePath, destination); });
    // The archive lived only to be copied: its folder goes once the panel closes.
    connect(panel, &QObject::destroyed, this, [temporaryFolder] { QDir(temporaryFolder).removeRecursively(); });
    panel->open();
    // Sent after open(), so a listener receives a panel that is already showing.
    Q_EMIT savePanelShown(panel);
}

bool KVXCommands::copyExportToDestination(const QString &archivePath, const QString &destination)
{
    // An empty destination returns false without an alert.
    if (destination.isEmpty())
        return false;
    const QString reason = replaceWithCopy(archivePath, destination);
    if (reason.isEmpty())
        return true;
    showExportError(tr("Le fichier « %1 » n’a pas pu être enregistré.").arg(QFileInfo(destination).fileName()), reason);
    return false;
}

// No failure becomes an empty string, which copyExportToDestination() reads as success.
QString KVXCommands::replaceWithCopy(const QString &source, const QString &destination)
{
    const std::optional<FileFailure> failure = copyFileAtomically(source, destination);
    return failure ? failure->reason : QString();
}

// With an empty reason the sentence stands alone, with no trailing line break.
void KVXCommands::showExportError(const QString &sentence, const QString &reason, QWidget *window)
{
    const QString title = tr("Export impossible");
    const QString message = reason.isEmpty() ? sentence : sentence + u'\n' + reason;
    if (!window)
        window = QApplication::activeWindow();
    if (window) {
        openMessageAlert(window, QStringLiteral("exportErrorAlert"), title, message);
        return;
    }
    // No window in front to attach it to: an alert of its own, as plain text too.
    auto *alert = new QMessageBox(QMessageBox::Warning, title, title, QMessageBox::Ok);
    // The same name as the attached alert, so either form can be found the same way.
    alert->setObjectName(QStringLiteral("exportErrorAlert"));
    alert->setTextFormat(Qt::PlainText);
    alert->setInformativeText(message);
    // The box's text format covers only its main text. The informative text has a label of its
    // own, created by setInformativeText(), so this lookup must follow that call.
    if (auto *label = alert->findChild<QLabel *>(QStringLiteral("qt_msgbox_informativelabel")))
        label->setTextFormat(Qt::PlainText);
    alert->setAttribute(Qt::WA_DeleteOnClose);
    alert->setWindowModality(Qt::ApplicationModal);
    // Does not block; the alert deletes itself when closed.
    alert->show();
}

// Returns an empty URL unless the setting parses strictly, is http or https, and names a host. A
// value that starts at the host name, for instance, has no scheme and is refused.
QUrl KVXCommands::helpAddress() const
{
    const QUrl address(
        m_settings.stringValue(QString::fromLatin1(kHelpAddressKey), QString::fromLatin1(kDefaultHelpAddress)),
        QUrl::StrictMode);
    // Only a web page: the setting must not hand any other scheme to the desktop.
    const bool web = address.scheme() == QLatin1String("https") || address.scheme() == QLatin1String("http");
    if (!address.isValid() || !web || address.host().isEmpty())
        return {};
    return address;
}

// A refused address comes back empty, hence invalid, and nothing is opened.
void KVXCommands::openHelp()
{
    const QUrl address = helpAddress();
    if (address.isValid())
        QDesktopServices::openUrl(address);
}

} // namespace scenovo
