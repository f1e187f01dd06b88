#include "planning/PlanningOrder.h"

#include "platform/StrictInteger.h"

#include <algorithm>
#include <limits>

namespace scenovo {

qint64 clockMinutes(QStringView text)
{
    constexpr qint64 unreadable = std::numeric_limits<qint64>::max();
    qint64 numbers[2] = {0, 0};
    int count = 0;
    for (QStringView piece : text.split(u':', Qt::SkipEmptyParts)) {
        const std::optional<qint64> number = strictInt64(piece);
        if (!number)
            continue;
        if (count == 2)
            return unreadable;
        numbers[count++] = *number;
    }
    if (count != 2)
        return unreadable;
    qint64 minutes = 0;
    if (__builtin_mul_overflow(numbers[0], qint64(60), &minutes)
        || __builtin_add_overflow(minutes, numbers[1], &minutes))
        return unreadable;
    return minutes;
}

qint64 planningSortKey(const Artist &artist)
{
    const qint64 minutes = clockMinutes(artist.showStart);
    // Below 420 the sum cannot overflow.
    return minutes < kTimelineStartMinutes ? minutes + kMinutesPerDay : minutes;
}

bool planningOrder(const Artist &a, const Artist &b)
{
    return planningSortKey(a) < planningSortKey(b);
}

QList<Artist> sortedArtists(QList<Artist> artists)
{
    // Keys once per artist, not once per comparison.
    QList<std::pair<qint64, qsizetype>> keys;
    keys.reserve(artists.size());
    for (qsizetype i = 0; i < artists.size(); ++i)
        keys.append({planningSortKey(artists.at(i)), i});
    std::stable_sort(keys.begin(), keys.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    QList<Artist> sorted;
    sorted.reserve(artists.size());
    for (const auto &key : keys)
        sorted.append(std::move(artists[key.second]));
    return sorted;
}

void sortDaysByDate(QList<FestivalDay> &days)
{
    std::stable_sort(
        days.begin(), days.end(), [](const FestivalDay &a, const FestivalDay &b) { return a.date < b.date; });
}

} // namespace scenovo
