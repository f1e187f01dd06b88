#pragma once

#include <QDateTime>

#include <functional>

namespace scenovo {

// Rules that depend on the time take a clock, so tests set the time.
using WallClock = std::function<QDateTime()>;
// Monotonic nanoseconds, for intervals that a wall-clock step must not break.
using MonotonicClock = std::function<qint64()>;

WallClock systemWallClock();
MonotonicClock systemMonotonicClock();

} // namespace scenovo
