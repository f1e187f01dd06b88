#include "live/ShowTimeRules.h"

#include "platform/StrictInteger.h"
#include "store/FestivalStore.h"

#include <QHash>
#include <QList>
#include <QTime>

#include <algorithm>
#include <ctime>

namespace scenovo {

namespace {

// The C library looks at the zone file again (a stat of /etc/localtime) at
// every tzset(), which Qt runs before each local-time conversion; a pass over
// a thousand artists would make thousands of those system calls a second.
// So each public entry point reads the zone once, and the placements under it
// ask localtime_r, which keeps to the zone last read.
void readLocalZone()
{
    tzset();
}

int localOffsetAt(qint64 secsSinceEpoch)
{
    const std::time_t time = std::time_t(secsSinceEpoch);
    std::tm local {};
    if (!localtime_r(&time, &local))
        return 0;
    return int(local.tm_gmtoff);
}

// The calendar day a time receives on the festival night that contains a
// local `now`: times from 07:00 on the evening's day, earlier ones the next.
struct Night
{
    QDate start;

    explicit Night(const QDateTime &now)
    {
        const std::time_t time = std::time_t(now.toSecsSinceEpoch());
        std::tm local {};
        if (!localtime_r(&time, &local))
            return;
        start = QDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
        if (local.tm_hour < kNightStartHour)
            start = start.addDays(-1);
    }

    QDate dateOf(qint64 hour) const { return hour >= kNightStartHour ? start : start.addDays(1); }
};

// The instant of a local wall-clock time, resolved the way a festival
// schedule needs it around daylight-saving changes. QDateTime's own handling
// of gaps moves by the offset change (02:30 becomes 03:30) and leaves the
// choice in a repeated hour to the platform, so the offsets are worked here.
// The result is in UTC: a local-time QDateTime would be re-read in whatever
// zone is current when it is used.
std::optional<QDateTime> localInstant(const QDate &date, int hour, int minute)
{
    if (!date.isValid())
        return std::nullopt;
    // The wall-clock time read as if it were UTC.
    const qint64 wall = QDateTime(date, QTime(hour, minute), Qt::UTC).toSecsSinceEpoch();
    constexpr qint64 day = 24 * 3600;
    const int offsetBefore = localOffsetAt(wall - day);
    const int offsetAfter = localOffsetAt(wall + day);

    std::optional<qint64> earliest;
    for (const int offset : {offsetBefore, offsetAfter}) {
        const qint64 candidate = wall - offset;
        if (localOffsetAt(candidate) == offset && (!earliest || candidate < *earliest))
            earliest = candidate;
    }
    if (earliest)
        return QDateTime::fromSecsSinceEpoch(*earliest, Qt::UTC);

    // In a gap: the next existing time is the instant the clocks jump.
    if (offsetAfter <= offsetBefore)
        return std::nullopt;
    qint64 low = wall - offsetAfter; // still before the change
    qint64 high = wall - offsetBefore; // already after it
    while (high - low > 1) {
        const qint64 middle = low + (high - low) / 2;
        if (localOffsetAt(middle) == offsetAfter)
            high = middle;
        else
            low = middle;
    }
    return QDateTime::fromSecsSinceEpoch(high, Qt::UTC);
}

} // namespace

namespace {

// parseShowTime under the zone already read.
std::optional<QDateTime> placeShowTime(
    const QString &text, const Night &night, const std::optional<QDateTime> &notBefore)
{
    qint64 numbers[2] = {0, 0};
    int count = 0;
    for (const QStringView piece : QStringView(text).split(u':', Qt::SkipEmptyParts)) {
        if (const auto number = strictInt64(piece)) {
            if (count == 2)
                return std::nullopt;
            numbers[count++] = *number;
        }
    }
    if (count != 2)
        return std::nullopt;
    const qint64 hour = numbers[0];
    const qint64 minute = numbers[1];
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59)
        return std::nullopt;

    const QDate date = night.dateOf(hour);
    std::optional<QDateTime> instant = localInstant(date, int(hour), int(minute));
    if (!instant)
        return std::nullopt;
    if (notBefore && *instant < *notBefore) {
        if (const auto nextDay = localInstant(date.addDays(1), int(hour), int(minute)))
            instant = nextDay;
    }
    return instant;
}

} // namespace

std::optional<QDateTime> parseShowTime(
    const QString &text, const QDateTime &now, const std::optional<QDateTime> &notBefore)
{
    readLocalZone();
    return placeShowTime(text, Night(now), notBefore);
}

std::optional<QDateTime> showStartInstant(const QString &showStart, const QDateTime &now)
{
    return parseShowTime(showStart, now);
}

std::optional<QDateTime> showEndInstant(const QString &showEnd, const QDateTime &start, const QDateTime &now)
{
    return parseShowTime(showEnd, now, start);
}

namespace {

using PlacedStarts = QHash<QString, std::optional<QDateTime>>;

// Placing a time asks the C library for the local zone; a festival has few
// distinct times and many artists, so within one pass each text is placed
// once, under the zone read when the pass begins. `starts` holds the texts
// already placed on the same night and offset as `now`.
class Placements
{
public:
    Placements(const QDateTime &now, PlacedStarts &starts)
        : m_night((readLocalZone(), now))
        , m_starts(starts)
    { }
    std::optional<QDateTime> start(const QString &text)
    {
        auto found = m_starts.constFind(text);
        if (found == m_starts.constEnd())
            found = m_starts.insert(text, placeShowTime(text, m_night, std::nullopt));
        return *found;
    }
    std::optional<QDateTime> end(const QString &text, const QDateTime &start) const
    {
        return placeShowTime(text, m_night, start);
    }

private:
    Night m_night;
    PlacedStarts &m_starts;
};

// The pass of currentLiveArtist over whatever `forEach` visits.
template<class ForEach> std::optional<Artist> currentOf(ForEach &&forEach, const QDateTime &localNow)
{
    PlacedStarts starts;
    Placements placements(localNow, starts);
    // Placed instants are in UTC: comparing them with a local `now` would ask
    // for the zone at every comparison.
    const QDateTime now = localNow.toUTC();
    std::optional<Artist> current;
    forEach([&](const Artist &artist) {
        if (current)
            return;
        const auto start = placements.start(artist.showStart);
        if (!start || now < *start)
            return;
        const auto end = placements.end(artist.showEnd, *start);
        if (end && now < *end)
            current = artist;
    });
    return current;
}

// The pass of nextLiveArtist; a strict "earlier than" keeps the first of
// equal starts, as a stable sort would.
template<class ForEach> std::optional<Artist> nextOf(ForEach &&forEach, const QDateTime &localNow, PlacedStarts &starts)
{
    Placements placements(localNow, starts);
    const QDateTime now = localNow.toUTC();
    // A copy: what `forEach` visits may not outlive it.
    std::optional<Artist> next;
    QDateTime nextStart;
    forEach([&](const Artist &artist) {
        const auto start = placements.start(artist.showStart);
        if (!start || *start < now)
            return;
        if (!next || *start < nextStart) {
            next = artist;
            nextStart = *start;
        }
    });
    return next;
}

} // namespace

std::optional<Artist> currentLiveArtist(const QList<Artist> &candidates, const QDateTime &now)
{
    return currentOf(
        [&candidates](const auto &visit) {
            for (const Artist &artist : candidates)
                visit(artist);
        },
        now);
}

std::optional<Artist> nextLiveArtist(const QList<Artist> &candidates, const QDateTime &now)
{
    PlacedStarts starts;
    return nextOf(
        [&candidates](const auto &visit) {
            for (const Artist &artist : candidates)
                visit(artist);
        },
        now, starts);
}

std::optional<Artist> currentLiveArtist(const FestivalStore &store, const QDateTime &now)
{
    return currentOf([&store](const auto &visit) { store.forEachVisibleArtist(visit); }, now);
}

std::optional<Artist> nextLiveArtist(const FestivalStore &store, const QDateTime &now)
{
    PlacedStarts starts;
    return nextOf([&store](const auto &visit) { store.forEachVisibleArtist(visit); }, now, starts);
}

std::optional<Artist> NextShowCache::next(const FestivalStore &store, const QDateTime &now)
{
    const QDateTime local = now.toLocalTime();
    const qint64 nowMs = now.toMSecsSinceEpoch();
    const qint64 localMinute = (local.toSecsSinceEpoch() + local.offsetFromUtc()) / 60;
    const bool stillValid = m_valid && localMinute == m_localMinute && nowMs >= m_computedAtMs
        && (!m_nextStartMs || nowMs <= *m_nextStartMs);
    if (stillValid)
        return m_next;
    if (m_startsMinute != localMinute || m_starts.size() > kMaxPlacedStarts) {
        m_starts.clear();
        m_startsMinute = localMinute;
    }
    m_next = nextOf([&store](const auto &visit) { store.forEachVisibleArtist(visit); }, local, m_starts);
    m_nextStartMs.reset();
    if (m_next) {
        if (const auto start = Placements(local, m_starts).start(m_next->showStart))
            m_nextStartMs = start->toMSecsSinceEpoch();
    }
    m_computedAtMs = nowMs;
    m_localMinute = localMinute;
    m_valid = true;
    return m_next;
}

QString countdownText(const QDateTime &now, const QString &showStart)
{
    const auto start = showStartInstant(showStart, now);
    if (!start)
        return QStringLiteral("--:--:--");
    // Truncated toward zero: 44 min 29.6 s left shows 00:44:29.
    const qint64 seconds = std::max<qint64>(0, now.msecsTo(*start) / 1000);
    return QString::asprintf("%02lld:%02lld:%02lld", seconds / 3600, (seconds % 3600) / 60, seconds % 60);
}

} // namespace scenovo
