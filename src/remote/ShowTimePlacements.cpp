#include "remote/ShowTimePlacements.h"

#include "remote/ControlRoutes.h"

namespace scenovo {

void ShowTimePlacements::prepare(const QDateTime &now)
{
    const QDateTime local = now.toLocalTime();
    const qint64 nowMs = local.toMSecsSinceEpoch();
    const QDate date = local.date();
    const int minuteOfDay = local.time().hour() * 60 + local.time().minute();
    const int offset = local.offsetFromUtc();
    m_now = local;
    const bool sameWindow = m_localMinuteOfDay >= 0 && nowMs >= m_filledAtMs && nowMs - m_filledAtMs < 1000
        && date == m_localDate
        && minuteOfDay == m_localMinuteOfDay && offset == m_offsetSeconds;
    if (sameWindow && m_placed.size() < kMaxEntries)
        return;
    m_placed.clear();
    m_filledAtMs = nowMs;
    m_localDate = date;
    m_localMinuteOfDay = minuteOfDay;
    m_offsetSeconds = offset;
}

std::optional<QDateTime> ShowTimePlacements::place(const QString &time, const std::optional<QDateTime> &lowerBound)
{
    Key key {time, lowerBound ? lowerBound->toMSecsSinceEpoch() : std::numeric_limits<qint64>::min()};
    const auto found = m_placed.constFind(key);
    if (found != m_placed.constEnd())
        return *found;
    std::optional<QDateTime> placed = dateForTime(time, m_now, lowerBound);
    if (placed)
        placed = placed->toUTC();
    m_placed.insert(std::move(key), placed);
    return placed;
}

} // namespace scenovo
