#pragma once

#include "importers/GoogleSheetImport.h"

#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QProgressDialog>
#include <QString>
#include <QUrl>
#include <QUuid>

#include <functional>
#include <memory>
#include <optional>

class QFileDialog;
class QThread;
class QWidget;

namespace scenovo {

class FestivalStore;
class GoogleSheetLinkPrompt;
class PDFImportResult;

// The planning window's side of the three imports: the file panels and the
// link prompt, the readers, the merge into the selected festival, the days of
// a PDF timetable, the selection of an imported artist and the one message
// box that reports every outcome.
class PlanningImportController : public QObject
{
    Q_OBJECT

public:
    using SelectOnly = std::function<void(const std::optional<QUuid> &artistID)>;

    // window hosts the panels, the prompt and the messages, and owns this.
    PlanningImportController(QWidget *window, FestivalStore &store, SelectOnly selectOnly);
    ~PlanningImportController() override;

    // Tests download sheets from a local server with shorter limits.
    void setGoogleSheetService(const QUrl &serviceBase, const GoogleSheetDownloadLimits &limits);

    void chooseExcelFile();
    void choosePDFFile();
    void promptForGoogleSheet();

    void importExcelFile(const QString &filePath);
    // Reads on a worker thread; a scanned document shows its progress.
    void importPDFFile(const QString &filePath);
    void startGoogleSheetImport(const QString &link);

    // Built by the first message.
    QMessageBox *messageBox() const { return m_messageBox; }
    GoogleSheetLinkPrompt *linkPrompt() const { return m_prompt; }
    QProgressDialog *recognitionProgress() const { return m_progress; }
    bool isReadingPDF() const { return m_pdfThread != nullptr; }

Q_SIGNALS:
    void filePanelShown(QFileDialog *panel);
    void messageShown(const QString &message);
    // After a PDF reading ends, whether it was applied, failed or cancelled.
    void pdfImportFinished();

private:
    struct PDFJob;

    QFileDialog *openFilePanel(const QString &title, const QString &filter);
    void showMessage(const QString &message);
    void selectFirst(const QList<QUuid> &storedIDs);
    void showRecognitionProgress(int page, int pageCount);
    void finishPDFImport(const QString &filePath);
    void applyPDFResult(const PDFImportResult &result);

    QWidget *m_window;
    FestivalStore &m_store;
    SelectOnly m_selectOnly;
    QPointer<QMessageBox> m_messageBox;
    GoogleSheetLinkPrompt *m_prompt = nullptr;
    QPointer<QProgressDialog> m_progress;
    QThread *m_pdfThread = nullptr;
    std::shared_ptr<PDFJob> m_pdfJob;
    QUrl m_sheetService;
    GoogleSheetDownloadLimits m_sheetLimits;
};

} // namespace scenovo
