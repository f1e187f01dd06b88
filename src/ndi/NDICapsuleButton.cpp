/*
 * Paints a pill-shaped button from a dot colour, a caption and an optional text colour. setState
 * stores these, then requests a repaint and, if needed, a new layout. sizeHint and paintEvent work
 * from the same padding, dot and spacing constants, so a change to the arrangement in one must be
 * matched in the other.
 */
#include "ndi/NDICapsuleButton.h"

#include "ui/KVXPalette.h"
#include "ui/TextStyles.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace scenovo {

NDICapsuleButton::NDICapsuleButton(QWidget *parent)
    : QAbstractButton(parent)
{
    setFont(systemFont(kCaptionPixelSize, QFont::Bold));
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void NDICapsuleButton::setState(
    const QColor &dotColor, const QString &text, const QColor &textColor, const QString &toolTip)
{
    // Compared before setText overwrites the old caption. The size depends on the caption and not
    // on the colours, so a change of colour alone needs no new layout.
    const bool resized = text != this->text();
    m_dotColor = dotColor;
    m_textColor = textColor;
    setText(text);
    setToolTip(toolTip);
    if (resized)
        updateGeometry();
    update();
}

QColor NDICapsuleButton::textColor() const
{
    return m_textColor.isValid() ? m_textColor : secondaryTextColor(this);
}

QSize NDICapsuleButton::sizeHint() const
{
    const QFontMetrics metrics(font());
    // A caption 80 pixels wide gives 11 * 2 + 9 + 7 + 80 = 118.
    const int width = kHorizontalPadding * 2 + kDotSize + kSpacing + metrics.horizontalAdvance(text());
    const int height = kVerticalPadding * 2 + std::max(kDotSize, metrics.height());
    return {width, height};
}

void NDICapsuleButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath capsule;
    capsule.addRoundedRect(bounds, bounds.height() / 2, bounds.height() / 2);
    QColor card = KVXPalette::cardBackground(this);
    if (isDown())
        card = card.darker(115);
    painter.fillPath(capsule, card);

    // Centres the dot vertically: in a button 29 pixels high it starts at (29 - 9) / 2.0 = 10.
    const qreal dotTop = (height() - kDotSize) / 2.0;
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_dotColor);
    painter.drawEllipse(QRectF(kHorizontalPadding, dotTop, kDotSize, kDotSize));

    painter.setPen(textColor());
    const QRect textRect(
        kHorizontalPadding + kDotSize + kSpacing, 0, width() - kHorizontalPadding * 2 - kDotSize - kSpacing, height());
    painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text());
}

} // namespace scenovo
