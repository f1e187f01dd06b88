/*
 * Orders artists by show start within a planning day that crosses midnight, and festival days by
 * date. clockMinutes reads the text, planningSortKey shifts early hours past midnight, and
 * planningOrder and sortedArtists both compare that key, so they agree.
 */
#include "planning/PlanningOrder.h"

#include "platform/StrictInteger.h"

#include <algorithm>
#include <limits>
#include <vector>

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
        // A third number makes the text unreadable, and this test also keeps the write below
        // inside the array.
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
    // "01:30" gives 90, then 1530, after "23:00" at 1380. An unreadable start is far above 420, so
    // nothing is added to it.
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
    // The order is applied in place, one cycle of the permutation at a time:
    // a second list of every artist would double what a big festival holds.
    std::vector<bool> placed(size_t(artists.size()), false);
    for (qsizetype start = 0; start < artists.size(); ++start) {
        if (placed[size_t(start)])
            continue;
        // Lifting one artist out opens a gap that the cycle fills step by step.
        Artist first = std::move(artists[start]);
        qsizetype at = start;
        while (true) {
            placed[size_t(at)] = true;
            // The original index of the artist that belongs at this place. With sources 2, 0, 1,
            // place 0 takes artist 2, place 2 takes 1, and place 1 gets the lifted artist 0.
            const qsizetype from = keys.at(at).second;
            if (from == start) {
                artists[at] = std::move(first);
                break;
            }
            artists[at] = std::move(artists[from]);
            at = from;
        }
    }
    return artists;
}

void sortDaysByDate(QList<FestivalDay> &days)
{
    std::stable_sort(
        days.begin(), days.end(), [](const FestivalDay &a, const FestivalDay &b) { return a.date < b.date; });
}

} // namespace scenovo
