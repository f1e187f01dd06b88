#pragma once

#include <QDateTime>

namespace scenovo {

// Dates are kept as seconds since 2001-01-01 00:00:00 UTC in a double, which is
// how the festival files store them; the double round-trips bit for bit.
using ReferenceSeconds = double;

constexpr qint64 referenceDateUnixSeconds = 978307200;

ReferenceSeconds toReferenceSeconds(const QDateTime &dateTime);
// An invalid QDateTime when the number is not finite or far beyond any calendar.
QDateTime fromReferenceSeconds(ReferenceSeconds seconds);
ReferenceSeconds currentReferenceSeconds();

} // namespace scenovo
