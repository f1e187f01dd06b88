#include "platform/ReferenceDate.h"

#include <chrono>
#include <cmath>

namespace scenovo {

ReferenceSeconds toReferenceSeconds(const QDateTime &dateTime)
{
    return static_cast<double>(dateTime.toMSecsSinceEpoch()) / 1000.0 - static_cast<double>(referenceDateUnixSeconds);
}

QDateTime fromReferenceSeconds(ReferenceSeconds seconds)
{
    const double ms = std::round((seconds + static_cast<double>(referenceDateUnixSeconds)) * 1000.0);
    // A hand-edited file can hold any number; one beyond what a date can hold
    // gives no date instead of an undefined conversion.
    constexpr double limitMs = 8.0e15; // about 250,000 years either way
    if (!std::isfinite(ms) || ms > limitMs || ms < -limitMs)
        return {};
    return QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(ms), Qt::UTC);
}

ReferenceSeconds currentReferenceSeconds()
{
    using namespace std::chrono;
    const auto us = duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
    return static_cast<double>(us) / 1e6 - static_cast<double>(referenceDateUnixSeconds);
}

} // namespace scenovo
