#include "live/ShowTimeRules.h"

#include "platform/StrictInteger.h"
#include "store/FestivalStore.h"

#include <QHash>
#include <QList>
#include <QTime>

#include <algorithm>

namespace scenovo {

namespace {

int localOffsetAt(qint64 secsSinceEpoch)
{
    return QDateTime::fromSecsSinceEpoch(secsSinceEpoch, Qt::LocalTime).offsetFromUtc();
}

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

std::optional<QDateTime> parseShowTime(
    const QString &text, const QDateTime &now, const std::optional<QDateTime> &notBefore)
{
    QList<qint64> numbers;
    for (const QStringView piece : QStringView(text).split(u':', Qt::SkipEmptyParts)) {
        if (const auto number = strictInt64(piece))
            numbers.append(*number);
    }
    if (numbers.size() != 2)
        return std::nullopt;
    const qint64 hour = numbers.at(0);
    const qint64 minute = numbers.at(1);
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59)
        return std::nullopt;

    const QDateTime localNow = now.toLocalTime();
    QDate nightStart = localNow.date();
    if (localNow.time().hour() < kNightStartHour)
        nightStart = nightStart.addDays(-1);
    QDate date = hour >= kNightStartHour ? nightStart : nightStart.addDays(1);

    std::optional<QDateTime> instant = localInstant(date, int(hour), int(minute));
    if (!instant)
        return std::nullopt;
    if (notBefore && *instant < *notBefore) {
        if (const auto nextDay = localInstant(date.addDays(1), int(hour), int(minute)))
            instant = nextDay;
    }
    return instant;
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

// Placing a time asks the C library for the local zone several times (each a
// look at the zone file); a festival has few distinct times and many
// artists, so within one pass each text is placed once. `starts` holds the
// texts already placed on the same night and offset as `now`.
class Placements
{
public:
    Placements(const QDateTime &now, PlacedStarts &starts)
        : m_now(now)
        , m_starts(starts)
    { }
    std::optional<QDateTime> start(const QString &text)
    {
        auto found = m_starts.constFind(text);
        if (found == m_starts.constEnd())
            found = m_starts.insert(text, showStartInstant(text, m_now));
        return *found;
    }

private:
    QDateTime m_now;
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
        const auto end = showEndInstant(artist.showEnd, *start, localNow);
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
