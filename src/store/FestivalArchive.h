#pragma once

#include <QString>

#include <functional>

namespace scenovo {

struct FestivalProject;

enum class FestivalExportError { archiveFailed };
QString festivalExportErrorMessage(FestivalExportError error);

// "<name without diacritics, spaces as '-'>.kvxfestival"; "/" and NUL become
// "-", and an empty or dots-only name becomes "Festival", so the result is
// always one plain file name.
QString festivalArchiveFileName(const QString &festivalName);

struct FestivalArchiveResult
{
    QString archivePath; // empty on failure
    QString errorMessage; // the sentence the user is shown
    QString systemReason; // the system's text for the cause, when known
    bool cancelled = false; // stopped on request: nothing to report

    bool ok() const { return !archivePath.isEmpty(); }
};

// Told, on the exporting thread, how many bytes of documents are written of
// how many; returning true stops the export.
using FestivalArchiveProgress = std::function<bool(qint64 done, qint64 total)>;

// Whether a document's bytes are already compressed (PDF, JPEG, PNG, ZIP-based
// office files, video...), by the first bytes of its content or by the
// extension of its name: such files go into the archive as they are, since
// deflating them costs time and saves nothing.
bool isAlreadyCompressed(const QString &fileName, const QByteArray &firstBytes);

// Writes the festival's ".kvxfestival" ZIP ("festival.json" and the
// "Documents" tree) into a fresh owner-only temporary folder and returns its
// path. The caller removes that folder (the archive's parent) when done.
// A recorded document whose file is gone is skipped; one that exists but
// cannot be read fails the export. Safe to run on a worker thread: it reads
// only its arguments and the files. A failed or stopped export leaves neither
// the archive nor its folder.
FestivalArchiveResult exportFestivalArchive(
    const FestivalProject &project, const QString &documentsDirectory, const FestivalArchiveProgress &progress = {});

} // namespace scenovo
