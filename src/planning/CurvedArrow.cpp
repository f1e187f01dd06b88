/*
 * Builds the arrow as one path: a shallow curve, then two head strokes that each start again from
 * the tip.
 */
#include "planning/CurvedArrow.h"

#include <cmath>
#include <numbers>

namespace scenovo {

QPointF CurvedArrow::controlPoint() const
{
    return QPointF((start.x() + end.x()) * 0.5, (start.y() - end.y()) * 0.18 + end.y());
}

QPainterPath CurvedArrow::path() const
{
    constexpr double kHeadLength = 9;
    constexpr double kHeadAngle = std::numbers::pi / 7;
    const QPointF control = controlPoint();
    QPainterPath arrow(start);
    arrow.quadTo(control, end);
    // A quadratic curve arrives along the line from its control point, so this angle makes the
    // head follow the curve rather than the straight line from start to end.
    const double theta = std::atan2(end.y() - control.y(), end.x() - control.x());
    for (const double angle : {theta - kHeadAngle, theta + kHeadAngle}) {
        arrow.moveTo(end);
        arrow.lineTo(end.x() - kHeadLength * std::cos(angle), end.y() - kHeadLength * std::sin(angle));
    }
    return arrow;
}

} // namespace scenovo
