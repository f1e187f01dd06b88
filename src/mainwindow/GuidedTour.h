#pragma once

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <optional>

namespace scenovo {

// One step of the guided tour: the target it points at and its card texts.
struct TourStep
{
    QString target;
    QString title;
    QString text;
};

// The seven steps, in order.
const QList<TourStep> &tourSteps();

// The highlighted hole around a target: 8 points more on every side.
QRectF tourHighlightRect(const QRectF &target);

// Where the card's centre goes in an overlay of `size`: beside the target
// horizontally, below a target in the upper 60 % of the overlay and above
// any other; a step without target counts as a point at the centre.
QPointF tourCardCenter(const QSizeF &size, const std::optional<QRectF> &target);

} // namespace scenovo
