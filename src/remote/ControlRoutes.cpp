/*
 * Answers control requests by mapping method and path to a JSON builder or a change in the store.
 * GET routes only build text, from the profile, the stages and the day's artists. POST routes that
 * change the selection copy the current profile, edit the copy and give it back through
 * updateCurrentProfile. Both day routes end in selectDayAt, which sets the day and the stage
 * filter together.
 */
#include "remote/ControlRoutes.h"

#include "live/ShowTimeRules.h"
#include "platform/JsonText.h"
#include "platform/NotificationHub.h"
#include "platform/StrictInteger.h"
#include "remote/ShowTimePlacements.h"
#include "store/FestivalStore.h"

#include <QStringList>

#include <algorithm>

namespace scenovo {

namespace {

// Built once and returned by reference, so repeated answers share one string.
const QString &okBody()
{
    static const QString body = QStringLiteral(R"({"ok":true})");
    return body;
}

const QString &notFoundBody()
{
    static const QString body = QStringLiteral(R"({"error":"not found"})");
    return body;
}

// The index must already be in range. The profile is passed by value so it can be edited here, and
// day and stage reach the store in a single update.
void selectDayAt(qsizetype index, FestivalProfile profile, FestivalStore &store)
{
    profile.selectedDayID = profile.days.at(index).id;
    profile.selectedStage = allStagesFilter();
    store.updateCurrentProfile(profile);
}

} // namespace

QString routeRequest(const QString &method, const QString &path, const QueryMap &query, FestivalStore &store,
    NotificationHub *notifications, const WallClock &clock, ShowTimePlacements *placements)
{
    if (method == u"GET") {
        if (path == u"/status")
            return statusJSON(store, clock(), placements);
        if (path == u"/days")
            return daysJSON(store);
        if (path == u"/scenes")
            return scenesJSON(store);
        return notFoundBody();
    }
    if (method != u"POST")
        return notFoundBody();

    if (path == u"/day/next") {
        moveSelectedDay(+1, store);
    } else if (path == u"/day/previous") {
        moveSelectedDay(-1, store);
    } else if (path == u"/day/select") {
        if (const auto index = query.constFind(QStringLiteral("index")); index != query.constEnd()) {
            // Text that is not a plain integer, such as "1x", leaves the selection as it is.
            if (const auto value = strictInt64(*index))
                selectDay(*value, store);
        }
    } else if (path == u"/scene/select") {
        const auto name = query.constFind(QStringLiteral("name"));
        if (name != query.constEnd() && !name->isEmpty()) {
            FestivalProfile profile = store.currentProject().profile;
            profile.selectedStage = *name;
            store.updateCurrentProfile(profile);
        }
    } else if (path == u"/live/open") {
        // Without a hub the route still answers with success and does nothing.
        if (notifications)
            notifications->postOpenBroadcastWindow();
    } else {
        return notFoundBody();
    }
    // Known POST routes all end here, so a missing or out-of-range parameter gets the same answer
    // as a change that took effect.
    return okBody();
}

QString statusJSON(const FestivalStore &store, const QDateTime &now, ShowTimePlacements *placements)
{
    // Serves this one call when the caller shares no placements. It is declared outside the if so
    // that it lives as long as the pointer to it.
    ShowTimePlacements ownPlacements;
    if (!placements)
        placements = &ownPlacements;
    placements->prepare(now);
    const QList<Artist> artists = store.artistsForSelectedDay();

    // Compared in UTC: every comparison of local date-times asks the C
    // library for the zone again.
    const QDateTime nowUTC = now.toUTC();
    std::optional<Artist> onAir;
    QList<std::pair<qsizetype, QDateTime>> upcoming;
    for (qsizetype i = 0; i < artists.size(); ++i) {
        const Artist &artist = artists.at(i);
        // An artist whose start can't be placed counts neither as on air nor as upcoming.
        const std::optional<QDateTime> start = placements->place(artist.showStart, std::nullopt);
        if (!start)
            continue;
        // The start is inclusive and the end exclusive: a slot from 20:00 to 21:00 is on air at
        // 20:00 but not at 21:00. Where slots overlap, the first artist in list order wins. Ends
        // are placed only for artists that have started, and only until one is on air.
        if (!onAir && *start <= nowUTC) {
            const auto end = placements->place(artist.showEnd, start);
            if (end && nowUTC < *end)
                onAir = artist;
        }
        // Stores the list position and not the artist, so sorting moves small pairs instead of
        // whole records.
        if (*start >= nowUTC)
            upcoming.append({i, *start});
    }
    // At 21:00, starts of 23:00 and 22:00 in list order make the 22:00 artist next. Of two equal
    // starts, the one earlier in the list is taken.
    sortByStartDate(upcoming);
    const std::optional<Artist> next
        = upcoming.isEmpty() ? std::nullopt : std::optional<Artist>(artists.at(upcoming.constFirst().first));

    const FestivalProfile profile = store.currentProject().profile;
    const std::optional<FestivalDay> day = profile.selectedDay();
    // Without a selected day the name is an empty JSON string, whereas a missing artist becomes
    // null.
    return u"{\"festival\":" + jsonString(profile.name) + u",\"day\":" + jsonString(day ? day->name : QString())
        + u",\"onAir\":" + artistJSON(onAir) + u",\"next\":" + artistJSON(next) + u'}';
}

QString artistJSON(const std::optional<Artist> &artist)
{
    // A bare null, not passed through jsonString, which would make it a text value.
    if (!artist)
        return QStringLiteral("null");
    return u"{\"name\":" + jsonString(artist->name) + u",\"stage\":" + jsonString(artist->stage) + u",\"start\":"
        + jsonString(artist->showStart) + u",\"end\":" + jsonString(artist->showEnd) + u'}';
}

// The index counts from 0 and is the number /day/select expects: the third day is listed as 2 and
// selected with index=2.
QString dayJSON(qsizetype index, const FestivalDay &day, const std::optional<QUuid> &selectedDayID)
{
    const bool selected = selectedDayID && *selectedDayID == day.id;
    return u"{\"index\":" + QString::number(index) + u",\"name\":" + jsonString(day.name) + u",\"selected\":"
        + (selected ? QLatin1String("true") : QLatin1String("false")) + u'}';
}

QString daysJSON(const FestivalStore &store)
{
    const FestivalProfile profile = store.currentProject().profile;
    QStringList objects;
    objects.reserve(profile.days.size());
    for (qsizetype i = 0; i < profile.days.size(); ++i)
        objects.append(dayJSON(i, profile.days.at(i), profile.selectedDayID));
    return u'[' + objects.join(u',') + u']';
}

QString scenesJSON(const FestivalStore &store)
{
    // The all-stages filter comes first, so the array is never empty and each later stage can
    // simply be preceded by a comma.
    QString json = u'[' + jsonString(allStagesFilter());
    for (const QString &stage : store.availableStages())
        json += u',' + jsonString(stage);
    return json + u']';
}

void moveSelectedDay(int step, FestivalStore &store)
{
    const FestivalProfile profile = store.currentProject().profile;
    // The empty list must be ruled out before the clamp below, whose upper limit would otherwise
    // be -1, under its lower limit of 0.
    if (profile.days.isEmpty() || !profile.selectedDayID)
        return;
    const auto selected = std::find_if(profile.days.cbegin(), profile.days.cend(),
        [&](const FestivalDay &day) { return day.id == *profile.selectedDayID; });
    // A selected ID that matches no day gives no position to step from, so nothing changes.
    if (selected == profile.days.cend())
        return;
    // With three days and the last one selected, +1 gives 3, which is clamped to 2. The day stays,
    // but selectDayAt still runs and resets the stage filter.
    const qsizetype target
        = std::clamp<qsizetype>(qsizetype(selected - profile.days.cbegin()) + step, 0, profile.days.size() - 1);
    selectDayAt(target, profile, store);
}

void selectDay(qint64 index, FestivalStore &store)
{
    const FestivalProfile profile = store.currentProject().profile;
    // Checked while still 64 bits wide, so a huge number can't wrap into the valid range when it
    // is converted.
    if (index < 0 || index >= profile.days.size())
        return;
    selectDayAt(qsizetype(index), profile, store);
}

std::optional<QDateTime> dateForTime(
    const QString &time, const QDateTime &reference, const std::optional<QDateTime> &lowerBound)
{
    return parseShowTime(time, reference, lowerBound);
}

} // namespace scenovo
