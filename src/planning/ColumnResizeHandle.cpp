/*
 * Draws the grip and turns a left-button drag into new widths for the columns on either side. The
 * press records the pointer, the first real movement records both widths, and the release clears
 * all three.
 */
#include "planning/ColumnResizeHandle.h"

#include "planning/PlanningColumns.h"
#include "ui/KVXPalette.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace scenovo {

ColumnResizeHandle::ColumnResizeHandle(PlanningColumns &columns, int leadingColumn, QWidget *parent)
    : QWidget(parent)
    , m_columns(columns)
    , m_leadingColumn(leadingColumn)
{
    setCursor(Qt::SplitHCursor);
    setFixedSize(kWidth, kHeight);
}

void ColumnResizeHandle::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QColor line = KVXPalette::separatorLine(this);
    line.setAlphaF(line.alphaF() * 0.35f);
    painter.fillRect(QRect(kWidth / 2, 0, 1, kHeight), line);
}

void ColumnResizeHandle::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    m_pressX = event->globalPosition().x();
}

void ColumnResizeHandle::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_pressX)
        return;
    // The handle itself moves with the boundary, so the drag is measured on
    // the screen, not in the handle's own coordinates.
    const int dx = int(std::lround(event->globalPosition().x() - *m_pressX));
    // A press that has not yet moved a whole point changes nothing. Once the drag has begun, zero
    // is applied too, so returning to the start restores both widths.
    if (!m_baseLeadingWidth && dx == 0)
        return;
    if (!m_baseLeadingWidth)
        m_baseLeadingWidth = m_columns.width(m_leadingColumn);
    if (!m_baseTrailingWidth)
        m_baseTrailingWidth = m_columns.width(m_leadingColumn + 1);
    const int minWidth = PlanningColumns::kMinWidth;
    // Computed from the starting widths, not the current ones, so rounding and clamping never
    // accumulate. Widths 200 and 150 with dx 30 become 230 and 120, if the minimum allows.
    m_columns.setPair(
        m_leadingColumn, std::max(minWidth, *m_baseLeadingWidth + dx), std::max(minWidth, *m_baseTrailingWidth - dx));
}

void ColumnResizeHandle::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_pressX.reset();
    m_baseLeadingWidth.reset();
    m_baseTrailingWidth.reset();
}

} // namespace scenovo
