/*
 * Remembers where schedule texts fall on the current night. prepare sets the local time and the
 * validity window that place relies on, so it has to run before the lookups of an answer.
 */
#include "remote/ShowTimePlacements.h"

#include "remote/ControlRoutes.h"

#include <QTime>

#include <algorithm>

namespace scenovo {

void ShowTimePlacements::prepare(const QDateTime &now)
{
    // A UTC `now` is judged without touching the zone.
    const qint64 nowMs = now.toMSecsSinceEpoch();
    if (nowMs >= m_validFromMs && nowMs < m_validUntilMs && m_placed.size() < kMaxEntries)
        return;
    m_placed.clear();
    m_localNow = now.toLocalTime();
    // Offsets change, and nights turn, only on a local minute.
    const QTime time = m_localNow.time();
    // At 20:15:42.300 this is 18000 - 300 = 17700 ms, so the one-second lifetime is the shorter;
    // at 20:15:59.400 it is 600 ms and the minute's end cuts the window.
    const qint64 toNextMinuteMs = (60 - time.second()) * 1000 - time.msec();
    m_validFromMs = nowMs;
    m_validUntilMs = nowMs + std::min(kLifetimeMs, toNextMinuteMs);
}

std::optional<QDateTime> ShowTimePlacements::place(const QString &time, const std::optional<QDateTime> &lowerBound)
{
    Key key {time, lowerBound ? lowerBound->toMSecsSinceEpoch() : std::numeric_limits<qint64>::min()};
    const auto found = m_placed.constFind(key);
    if (found != m_placed.constEnd())
        return *found;
    std::optional<QDateTime> placed = dateForTime(time, m_localNow, lowerBound);
    if (placed)
        placed = placed->toUTC();
    // A text without a placement is stored as well, so it is not worked out again within the
    // window.
    m_placed.insert(std::move(key), placed);
    return placed;
}

} // namespace scenovo
