/*
 * Paints a rounded box whose fill is looked up at each paint, while a stored outline asks for a
 * repaint only when it changes.
 */
#include "live/RoundedPanel.h"

#include "ui/KVXPalette.h"

#include <QPainter>
#include <QPainterPath>

namespace scenovo {

RoundedPanel::RoundedPanel(qreal radius, qreal fillOpacity, QWidget *parent)
    : QWidget(parent)
    , m_radius(radius)
    , m_fillOpacity(fillOpacity)
{ }

void RoundedPanel::setOutline(const QColor &color)
{
    if (color == m_outline)
        return;
    m_outline = color;
    update();
}

QColor RoundedPanel::fillColor() const
{
    QColor fill = KVXPalette::controlBackground(this);
    // The opacity multiplies the colour's own alpha: 0.8 at 0.5 gives 0.4.
    fill.setAlphaF(float(fill.alphaF() * m_fillOpacity));
    return fill;
}

void RoundedPanel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset keeps the outline inside: at width 100 the path runs from 0.5 to 99.5
    // and its stroke covers 0 to 100.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath path;
    path.addRoundedRect(box, m_radius, m_radius);
    painter.fillPath(path, fillColor());
    if (m_outline.isValid()) {
        painter.setPen(QPen(m_outline, 1.0));
        painter.drawPath(path);
    }
}

} // namespace scenovo
