#pragma once

#include "importers/PDFTimetableParser.h"
#include "platform/Ocr.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>
#include <variant>

namespace scenovo {

enum class PDFImportError { unreadableFile, noExtractableText, noValidRows };

QString description(PDFImportError error);

// What a PDF timetable gives: the artists (no duplicates, fresh ids, no
// day), the lines rejected, the page count and the heading date per artist.
struct PDFPlanning
{
    QList<Artist> artists;
    int ignoredRowCount = 0;
    int pageCount = 0;
    QHash<QUuid, QDateTime> dayDates;
};

// The planning, the failure that stopped the import, or a recognition that
// the caller cancelled.
class PDFImportResult
{
public:
    PDFImportResult(PDFPlanning planning)
        : m_state(std::move(planning))
    { }
    PDFImportResult(PDFImportError error)
        : m_state(error)
    { }
    static PDFImportResult cancelled() { return PDFImportResult(Cancelled {}); }

    bool ok() const { return m_state.index() == 0; }
    bool wasCancelled() const { return m_state.index() == 2; }
    const PDFPlanning &value() const { return std::get<0>(m_state); }
    const PDFPlanning *operator->() const { return &value(); }
    bool failedWith(PDFImportError error) const { return m_state.index() == 1 && std::get<1>(m_state) == error; }
    // The text the window shows; empty on success or cancellation.
    QString errorDescription() const { return m_state.index() == 1 ? description(std::get<1>(m_state)) : QString(); }

private:
    struct Cancelled
    {
    };
    explicit PDFImportResult(Cancelled cancelled)
        : m_state(cancelled)
    { }
    std::variant<PDFPlanning, PDFImportError, Cancelled> m_state;
};

// A document can hold far more blank pages than its size suggests; no more
// than this many are recognised.
inline constexpr int kRecognisedPageLimit = 100;

// Told before each page is recognised (from 1); returning false cancels.
// Called on the thread that runs the import.
using RecognitionProgress = std::function<bool(int page, int pageCount)>;

// Reads the text layer of every page; a document with no text at all is
// recognised page by page. Synchronous: OCR takes about half a second a
// page, so a window runs this on a worker thread.
PDFImportResult importPlanningPDF(const QString &filePath, const RecognitionProgress &progress = {});

// The recognised lines of one page in reading order: top to bottom, each
// line's fragments left to right joined by two spaces.
QString recognisedPageText(QList<RecognisedFragment> fragments);

} // namespace scenovo
