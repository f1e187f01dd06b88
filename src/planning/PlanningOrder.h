#pragma once

#include "model/Artist.h"
#include "model/FestivalDay.h"

#include <QList>
#include <QStringView>

namespace scenovo {

// The planning day runs from 07:00 to 06:59 the next morning.
inline constexpr qint64 kTimelineStartMinutes = 420;
inline constexpr qint64 kMinutesPerDay = 1440;

// Minutes of "h:m": the text split at every ':', empty pieces and pieces that
// are not strict integers dropped; exactly two must remain. Anything else, and
// an hour so large that h × 60 + m leaves 64 bits, reads as unreadable: the
// largest qint64, so the artist is listed last.
qint64 clockMinutes(QStringView text);

// The show start's minutes, a start before 07:00 counting as the next morning.
qint64 planningSortKey(const Artist &artist);
bool planningOrder(const Artist &a, const Artist &b);
// Stable: equal keys keep the store's order.
QList<Artist> sortedArtists(QList<Artist> artists);

// Stable ascending sort by date.
void sortDaysByDate(QList<FestivalDay> &days);

} // namespace scenovo
