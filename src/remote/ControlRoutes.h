#pragma once

#include "model/Artist.h"
#include "model/FestivalDay.h"
#include "platform/Clock.h"
#include "remote/HttpWire.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QUuid>

#include <algorithm>
#include <optional>
#include <utility>

namespace scenovo {

class FestivalStore;
class NotificationHub;
class ShowTimePlacements;

// The control API once a request is reduced to method, path and query: every
// answer is computed from the store at the moment of the request, and every
// change goes through the store's updateCurrentProfile. The body is always
// JSON; an unknown route gives {"error":"not found"}. The clock is read only by
// the status route: reading the local time is not free. `placements` lets
// answers within the same second share their placed show times.
QString routeRequest(const QString &method, const QString &path, const QueryMap &query, FestivalStore &store,
    NotificationHub *notifications, const WallClock &clock, ShowTimePlacements *placements = nullptr);

// {"festival":…,"day":…,"onAir":…,"next":…} for the selected day at `now`.
QString statusJSON(const FestivalStore &store, const QDateTime &now, ShowTimePlacements *placements = nullptr);
// null, or {"name":…,"stage":…,"start":…,"end":…}.
QString artistJSON(const std::optional<Artist> &artist);
QString dayJSON(qsizetype index, const FestivalDay &day, const std::optional<QUuid> &selectedDayID);
QString daysJSON(const FestivalStore &store);
QString scenesJSON(const FestivalStore &store);

// One day forward or back, clamped to the list; also resets the stage filter.
void moveSelectedDay(int step, FestivalStore &store);
// Out of range: nothing changes.
void selectDay(qint64 index, FestivalStore &store);

// A schedule time on the festival night containing `reference`, moved a day
// on when it falls before `lowerBound` (the same placement as the live window).
std::optional<QDateTime> dateForTime(
    const QString &time, const QDateTime &reference, const std::optional<QDateTime> &lowerBound = std::nullopt);

// Stable: equal starts keep their list order. The first of each pair is the
// artist or whatever stands for it (the status route sorts list positions).
template<typename T> void sortByStartDate(QList<std::pair<T, QDateTime>> &pairs)
{
    std::stable_sort(pairs.begin(), pairs.end(), [](const auto &a, const auto &b) { return a.second < b.second; });
}

} // namespace scenovo
