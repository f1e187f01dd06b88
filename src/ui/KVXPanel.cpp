#include "ui/KVXPanel.h"

#include "ui/KVXPalette.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace scenovo {

KVXPanel::KVXPanel(QWidget *parent)
    : QWidget(parent)
    , m_layout(new QVBoxLayout(this))
{
    m_layout->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    m_layout->setSpacing(0);
}

KVXPanel::KVXPanel(QWidget *content, QWidget *parent)
    : KVXPanel(parent)
{
    setContent(content);
}

void KVXPanel::setContent(QWidget *content)
{
    if (content == m_content)
        return;
    if (m_content) {
        m_layout->removeWidget(m_content);
        delete m_content;
    }
    m_content = content;
    if (m_content)
        m_layout->addWidget(m_content);
    updateContentShade();
}

void KVXPanel::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        updateContentShade();
}

void KVXPanel::updateContentShade()
{
    if (!m_content)
        return;
    // The style fills check boxes and fields with the base colour and outlines
    // them a shade below the window: on a dark panel, itself drawn in the base
    // colour, they vanish. Inside, they take the button shade instead. Light
    // panels keep the inherited palette.
    QPalette shade;
    if (KVXPalette::isDark(palette()))
        shade.setColor(QPalette::Base, palette().color(QPalette::Button));
    m_content->setPalette(shade);
}

void KVXPanel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);

    // A widget cannot paint outside itself, so the 1 px outline sits just
    // inside the edge rather than astride it.
    const QRectF bounds = QRectF(rect());
    QPainterPath shape;
    shape.addRoundedRect(bounds, kCornerRadius, kCornerRadius);
    painter.fillPath(shape, KVXPalette::controlBackground(this));

    QColor outline = KVXPalette::separatorLine(this);
    outline.setAlphaF(outline.alphaF() * kOutlineOpacity);
    QPen pen(outline, 1.0, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    pen.setMiterLimit(10.0);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    const QRectF edge = bounds.adjusted(0.5, 0.5, -0.5, -0.5);
    painter.drawRoundedRect(edge, kCornerRadius - 0.5, kCornerRadius - 0.5);
}

} // namespace scenovo
