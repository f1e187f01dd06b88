/*
 * Runs Excel, PDF and Google Sheet imports from the choice of a source to the final message. Each
 * reader gives either an error to show or artists to merge into the store, after which the first
 * stored artist is passed to the selection callback. Excel is read on the calling thread, a PDF on
 * a worker thread that leaves its result in a PDFJob, and a sheet reports through a signal. One
 * PDF is read at a time, and a non-null m_pdfThread marks that reading. Store changes stay on the
 * controller's thread.
 */
#include "planning/PlanningImportController.h"

#include "importers/PDFPlanningImport.h"
#include "importers/XLSXPlanningImport.h"
#include "planning/GoogleSheetLinkPrompt.h"
#include "planning/PlanningImportPlan.h"
#include "store/FestivalStore.h"
#include "ui/MessageAlert.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QMutex>
#include <QProgressDialog>
#include <QThread>

#include <atomic>

namespace scenovo {

// State shared by the controller and the worker, held by shared pointers so that either side may
// let go first. cancelled is set by the controller's side and polled by the worker's progress
// callback; mutex guards result, which stays empty until the reading ends.
struct PlanningImportController::PDFJob
{
    std::atomic<bool> cancelled = false;
    QMutex mutex;
    std::optional<PDFImportResult> result;
};

namespace {

// Only a local regular file is read: a pipe or a device could block a reader.
bool isLocalRegularFile(const QString &filePath)
{
    const QFileInfo info(filePath);
    return info.isFile() && info.isReadable();
}

// Override cursors form a stack, so each one set needs exactly one restore. The destructor gives
// it on every way out of the scope, and copying is barred because a copy would restore twice.
class WaitCursor
{
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;
};

} // namespace

PlanningImportController::PlanningImportController(QWidget *window, FestivalStore &store, SelectOnly selectOnly)
    : QObject(window)
    , m_window(window)
    , m_store(store)
    , m_selectOnly(std::move(selectOnly))
    , m_sheetService(googleSheetsServiceBase())
{
    m_prompt = new GoogleSheetLinkPrompt(window);
    connect(m_prompt, &GoogleSheetLinkPrompt::importRequested, this, &PlanningImportController::startGoogleSheetImport);
}

PlanningImportController::~PlanningImportController()
{
    // The worker finishes the page it is on and stops; nothing is merged.
    if (m_pdfThread) {
        // The order matters: ask the worker to stop, cut the finished signal so finishPDFImport()
        // cannot run on a dying object, then wait, as the worker still uses this. The cursor is
        // restored here because finishPDFImport() no longer will.
        m_pdfJob->cancelled = true;
        m_pdfThread->disconnect(this);
        m_pdfThread->wait();
        delete m_pdfThread;
        QApplication::restoreOverrideCursor();
    }
}

void PlanningImportController::setGoogleSheetService(const QUrl &serviceBase, const GoogleSheetDownloadLimits &limits)
{
    m_sheetService = serviceBase;
    m_sheetLimits = limits;
}

QFileDialog *PlanningImportController::openFilePanel(const QString &title, const QString &filter)
{
    auto *panel = new QFileDialog(m_window, title);
    panel->setObjectName(QStringLiteral("planningImportPanel"));
    panel->setAttribute(Qt::WA_DeleteOnClose);
    panel->setAcceptMode(QFileDialog::AcceptOpen);
    panel->setFileMode(QFileDialog::ExistingFile);
    panel->setNameFilter(filter);
    // open() does not block, so callers can still connect to fileSelected after this returns. The
    // panel deletes itself when closed, and each choice builds a new one.
    panel->open();
    Q_EMIT filePanelShown(panel);
    return panel;
}

void PlanningImportController::chooseExcelFile()
{
    QFileDialog *panel = openFilePanel(tr("Importer Excel"), tr("Classeur Excel (*.xlsx)"));
    connect(panel, &QFileDialog::fileSelected, this, &PlanningImportController::importExcelFile);
}

void PlanningImportController::choosePDFFile()
{
    QFileDialog *panel = openFilePanel(tr("Importer PDF"), tr("Document PDF (*.pdf)"));
    connect(panel, &QFileDialog::fileSelected, this, &PlanningImportController::importPDFFile);
}

void PlanningImportController::promptForGoogleSheet()
{
    m_prompt->openEmpty();
}

void PlanningImportController::showMessage(const QString &message)
{
    m_messageBox = openMessageAlert(
        m_window, QStringLiteral("importMessage"), tr("Import du planning"), message, QMessageBox::Information);
    Q_EMIT messageShown(message);
}

// Passes on the first stored id, or nullopt when nothing was stored. An empty callback is
// accepted.
void PlanningImportController::selectFirst(const QList<QUuid> &storedIDs)
{
    // A row merged into a planned artist is stored under that artist's id.
    if (m_selectOnly)
        m_selectOnly(storedIDs.isEmpty() ? std::nullopt : std::optional<QUuid>(storedIDs.first()));
}

void PlanningImportController::importExcelFile(const QString &filePath)
{
    if (!isLocalRegularFile(filePath)) {
        showMessage(description(XLSXImportError::unreadableFile));
        return;
    }
    std::optional<XLSXImportResult> result;
    {
        // The inner block ends the wait cursor before any message appears; the optional outside it
        // carries the result out.
        const WaitCursor wait;
        result = importPlanningXLSX(filePath);
    }
    if (!result->ok()) {
        showMessage(result->errorDescription());
        return;
    }
    QList<QUuid> storedIDs;
    const int count = m_store.importArtists((*result)->artists, &storedIDs);
    selectFirst(storedIDs);
    showMessage(xlsxImportMessage(count, (*result)->ignoredRowCount));
}

void PlanningImportController::importPDFFile(const QString &filePath)
{
    // A second request during a reading is dropped without a message, because m_pdfThread and
    // m_pdfJob can describe only one.
    if (m_pdfThread)
        return;
    if (!isLocalRegularFile(filePath)) {
        showMessage(description(PDFImportError::unreadableFile));
        return;
    }
    auto job = std::make_shared<PDFJob>();
    m_pdfJob = job;
    m_pdfThread = QThread::create([this, job, filePath] {
        // Runs on the worker. Returning false asks the reader to stop, and progress is queued to
        // the controller's thread because widgets may be touched only there.
        PDFImportResult result = importPlanningPDF(filePath, [this, job](int page, int pageCount) {
            if (job->cancelled)
                return false;
            QMetaObject::invokeMethod(
                this, [this, page, pageCount] { showRecognitionProgress(page, pageCount); }, Qt::QueuedConnection);
            return true;
        });
        const QMutexLocker lock(&job->mutex);
        job->result = std::move(result);
    });
    // With this as context the slot runs on the controller's thread, not the worker. Connecting
    // before start() means even a very short reading is not missed.
    connect(m_pdfThread, &QThread::finished, this, [this, filePath] { finishPDFImport(filePath); });
    // Held for the whole reading and restored once, by finishPDFImport() or by the destructor.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_pdfThread->start();
}

void PlanningImportController::showRecognitionProgress(int page, int pageCount)
{
    // Queued calls can arrive after the user has cancelled. Dropping them keeps the dialog from
    // being shown again.
    if (!m_pdfThread || m_pdfJob->cancelled)
        return;
    if (!m_progress) {
        m_progress = new QProgressDialog(m_window);
        m_progress->setObjectName(QStringLiteral("recognitionProgress"));
        m_progress->setWindowModality(Qt::WindowModal);
        m_progress->setCancelButtonText(tr("Annuler"));
        m_progress->setMinimumDuration(0);
        // Otherwise the dialog could close or reset itself on reaching its maximum.
        // finishPDFImport() is what removes it.
        m_progress->setAutoClose(false);
        m_progress->setAutoReset(false);
        const std::shared_ptr<PDFJob> job = m_pdfJob;
        // The lambda holds the job itself, so the dialog can cancel only the reading it was made
        // for.
        connect(m_progress, &QProgressDialog::canceled, this, [job] { job->cancelled = true; });
    }
    m_progress->setRange(0, pageCount);
    // The bar counts finished pages: while page 3 of 5 is being read it stands at 2, so it is not
    // full during the last page.
    m_progress->setValue(page - 1);
    m_progress->setLabelText(tr("Reconnaissance du texte\u2026 page %1 sur %2").arg(page).arg(pageCount));
    m_progress->show();
}

void PlanningImportController::finishPDFImport(const QString &filePath)
{
    Q_UNUSED(filePath);
    std::optional<PDFImportResult> result;
    {
        const QMutexLocker lock(&m_pdfJob->mutex);
        result = std::move(m_pdfJob->result);
    }
    // A cancel that comes after the worker has stored its result still counts, and the result is
    // then discarded below.
    const bool cancelled = m_pdfJob->cancelled;
    // The thread, job, dialog and cursor are all cleared before the result is applied, so
    // isReadingPDF() is already false when the message is shown and a new import may begin.
    m_pdfThread->deleteLater();
    m_pdfThread = nullptr;
    m_pdfJob.reset();
    if (m_progress)
        m_progress->deleteLater();
    m_progress = nullptr;
    QApplication::restoreOverrideCursor();
    if (result && !cancelled && !result->wasCancelled())
        applyPDFResult(*result);
    Q_EMIT pdfImportFinished();
}

void PlanningImportController::applyPDFResult(const PDFImportResult &result)
{
    if (!result.ok()) {
        showMessage(result.errorDescription());
        return;
    }
    const FestivalProject festival = m_store.currentProject();
    // The plan is worked out from a copy of the festival, before anything is written to the store.
    const PDFDayPlan plan = planPDFDays(festival.profile, festival.artists, result->artists, result->dayDates);
    // The days are stored first, then the artists are merged onto them.
    if (plan.profileChanged)
        m_store.updateCurrentProfile(plan.profile);
    QList<QUuid> storedIDs;
    const int count = m_store.importArtists(plan.artists, &storedIDs);
    selectFirst(storedIDs);
    showMessage(pdfImportMessage(count, result->pageCount, plan.createdDayCount, result->ignoredRowCount));
}

void PlanningImportController::startGoogleSheetImport(const QString &link)
{
    // Every call has a job of its own, so downloads may overlap and each merges when it ends. As a
    // child of the controller, an unfinished job is deleted with it.
    auto *job = new GoogleSheetImport(m_sheetService, m_sheetLimits, this);
    connect(job, &GoogleSheetImport::finished, this, [this, job] {
        // Deletion waits for the event loop, so the reference to the job's result stays valid to
        // the end of this lambda.
        job->deleteLater();
        const GoogleSheetImportResult &result = job->result();
        if (!result.ok()) {
            showMessage(result.errorDescription());
            return;
        }
        QList<QUuid> storedIDs;
        const int count = m_store.importArtists(result->artists, &storedIDs);
        selectFirst(storedIDs);
        showMessage(googleSheetImportMessage(count, result->ignoredRowCount));
    });
    // Started after the connection is made, so an outcome reported at once is still received.
    job->start(link);
}

} // namespace scenovo
