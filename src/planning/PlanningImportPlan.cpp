/*
 * Works out, without writing to the store, which festival days a PDF import needs and which day
 * each imported artist goes on, and words the import results. planPDFDays sorts the distinct
 * dates, moves a lone unused day or adds the missing ones, then gives artists the matching day's
 * ID. Days come before artists because an artist can only be matched to a day already in the list.
 */
#include "planning/PlanningImportPlan.h"

#include "platform/ReferenceDate.h"

#include <QCoreApplication>

#include <algorithm>

namespace scenovo {

namespace {

QDate calendarDay(const QDateTime &dateTime)
{
    // Converting first makes the local day count: 22:30 UTC on 11 July is 12 July at UTC+2.
    return dateTime.toLocalTime().date();
}

QDate calendarDay(const FestivalDay &day)
{
    return calendarDay(fromReferenceSeconds(day.date));
}

QString ignoredLine(int ignoredCount)
{
    // An empty string here lets the callers append the line without a test of their own.
    if (ignoredCount < 1)
        return {};
    return u'\n' + QString::number(ignoredCount)
        + QCoreApplication::translate("PlanningImport", " ligne(s) ignor\u00e9e(s).");
}

void sortByDate(QList<FestivalDay> &days)
{
    std::stable_sort(
        days.begin(), days.end(), [](const FestivalDay &a, const FestivalDay &b) { return a.date < b.date; });
}

} // namespace

PDFDayPlan planPDFDays(const FestivalProfile &profile, const QList<Artist> &storedArtists,
    const QList<Artist> &imported, const QHash<QUuid, QDateTime> &dayDates)
{
    QList<QDateTime> dates;
    for (const QDateTime &date : dayDates) {
        // Compares full date-times, so two times on one day both stay; the calendar-day check
        // below stops the second from adding a day.
        if (!dates.contains(date))
            dates.append(date);
    }
    std::sort(dates.begin(), dates.end());

    PDFDayPlan plan {profile, false, 0, imported};
    // A reference into the plan: edits to days are edits to the returned profile.
    QList<FestivalDay> &days = plan.profile.days;

    // A lone day nobody plays on yet takes the first date found.
    if (days.size() == 1 && !dates.isEmpty() && calendarDay(days.first()) != calendarDay(dates.first())) {
        const QUuid lone = days.first().id;
        const bool used = std::any_of(storedArtists.cbegin(), storedArtists.cend(),
            [&lone](const Artist &artist) { return artist.festivalDayID == lone; });
        // With one unused day on 10 July and dates 12 and 13 July, that day moves to the 12th,
        // keeping its ID and name, and only the 13th is created.
        if (!used) {
            days.first().date = toReferenceSeconds(dates.first());
            plan.profileChanged = true;
        }
    }

    for (const QDateTime &date : dates) {
        const bool known = std::any_of(days.cbegin(), days.cend(),
            [&date](const FestivalDay &day) { return calendarDay(day) == calendarDay(date); });
        if (known)
            continue;
        FestivalDay day;
        day.id = QUuid::createUuid();
        // Numbered by the day count at creation, before sorting: the second day is "Jour 2"
        // whatever its date.
        day.name = QCoreApplication::translate("PlanningImport", "Jour ") + QString::number(days.size() + 1);
        day.date = toReferenceSeconds(date);
        days.append(day);
        ++plan.createdDayCount;
        plan.profileChanged = true;
    }
    if (plan.profileChanged)
        sortByDate(days);
    else
        plan.profile = profile;

    for (Artist &artist : plan.artists) {
        const auto date = dayDates.constFind(artist.id);
        // An artist without a heading date keeps the day it was imported with.
        if (date == dayDates.constEnd())
            continue;
        const auto day = std::find_if(days.cbegin(), days.cend(),
            [&date](const FestivalDay &candidate) { return calendarDay(candidate) == calendarDay(*date); });
        if (day != days.cend())
            artist.festivalDayID = day->id;
    }
    return plan;
}

QString xlsxImportMessage(int count, int ignoredCount)
{
    return QString::number(count)
        + QCoreApplication::translate("PlanningImport", " artiste(s) import\u00e9(s) ou mis \u00e0 jour.")
        + ignoredLine(ignoredCount);
}

QString pdfImportMessage(int count, int pageCount, int createdDayCount, int ignoredCount)
{
    QString message = QString::number(count)
        + QCoreApplication::translate("PlanningImport", " artiste(s) import\u00e9(s) ou mis \u00e0 jour depuis ")
        + QString::number(pageCount) + QCoreApplication::translate("PlanningImport", " page(s).") + u'\n'
        + QCoreApplication::translate(
            "PlanningImport", "Import PDF automatique : v\u00e9rifie les horaires avant exploitation.");
    // With no day created, the message goes straight to the ignored lines.
    if (createdDayCount > 0)
        message += u'\n' + QString::number(createdDayCount)
            + QCoreApplication::translate("PlanningImport",
                " jour(s) cr\u00e9\u00e9(s) automatiquement \u00e0 partir des dates d\u00e9tect\u00e9es dans le PDF.");
    return message + ignoredLine(ignoredCount);
}

QString googleSheetImportMessage(int count, int ignoredCount)
{
    return QString::number(count)
        + QCoreApplication::translate(
            "PlanningImport", " artiste(s) import\u00e9(s) ou mis \u00e0 jour depuis Google Sheets.")
        + ignoredLine(ignoredCount);
}

} // namespace scenovo
