#pragma once

#include "model/Artist.h"
#include "model/FestivalProfile.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QUuid>

namespace scenovo {

// What a PDF timetable's heading dates do to a festival: the days to store
// (re-dated, created and sorted), and the imported artists put on them.
struct PDFDayPlan
{
    FestivalProfile profile;
    bool profileChanged = false;
    int createdDayCount = 0;
    QList<Artist> artists;
};

// profile and storedArtists are the selected festival before the import;
// days are compared by calendar day in local time.
PDFDayPlan planPDFDays(const FestivalProfile &profile, const QList<Artist> &storedArtists,
    const QList<Artist> &imported, const QHash<QUuid, QDateTime> &dayDates);

QString xlsxImportMessage(int count, int ignoredCount);
QString pdfImportMessage(int count, int pageCount, int createdDayCount, int ignoredCount);
QString googleSheetImportMessage(int count, int ignoredCount);

} // namespace scenovo
