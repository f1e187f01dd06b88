#pragma once

#include <QString>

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

    bool ok() const { return !archivePath.isEmpty(); }
};

// Writes the festival's ".kvxfestival" ZIP ("festival.json" and the
// "Documents" tree) into a fresh owner-only temporary folder and returns its
// path. The caller removes that folder (the archive's parent) when done.
// A recorded document whose file is gone is skipped; one that exists but
// cannot be read fails the export.
FestivalArchiveResult exportFestivalArchive(const FestivalProject &project, const QString &documentsDirectory);

} // namespace scenovo
