/*
 * Paints a disc filling a fixed 10 x 10 widget in its current colour, and schedules a repaint when
 * setColor brings a different one.
 */
#include "ui/StatusDot.h"

#include <QPainter>

namespace scenovo {

StatusDot::StatusDot(QWidget *parent)
    : QWidget(parent)
{
    setFixedSize(10, 10);
}

void StatusDot::setColor(const QColor &color)
{
    if (color == m_color)
        return;
    m_color = color;
    update();
}

void StatusDot::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_color);
    painter.drawEllipse(rect());
}

} // namespace scenovo
