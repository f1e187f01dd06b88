#pragma once

#include <QPainterPath>
#include <QPointF>

namespace scenovo {

// A quadratic curve from start to end with a two-stroke head at the end, in
// the coordinates of whatever it is drawn on.
struct CurvedArrow
{
    QPointF start;
    QPointF end;

    // Halfway across, 18 % of the way from the end's height back to the start's.
    QPointF controlPoint() const;
    QPainterPath path() const;
};

} // namespace scenovo
