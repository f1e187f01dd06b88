/*
 * Supplies the real clocks as callables that read the time afresh on each call.
 */
#include "platform/Clock.h"

#include <chrono>

namespace scenovo {

WallClock systemWallClock()
{
    return [] { return QDateTime::currentDateTime(); };
}

MonotonicClock systemMonotonicClock()
{
    return [] {
        // The steady clock's epoch is unspecified, so only differences between two readings mean
        // something.
        return static_cast<qint64>(
            std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
                .count());
    };
}

} // namespace scenovo
