#include "ui/ShrinkingLabel.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QResizeEvent>
#include <QStyle>

#include <algorithm>

namespace scenovo {

ShrinkingLabel::ShrinkingLabel(const QFont &font, qreal minimumScale, QWidget *parent)
    : QLabel(parent)
    , m_baseFont(font)
    , m_minimumScale(minimumScale)
{
    setFont(font);
    // The fit measures the text as plain characters, so it is drawn that way too.
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
    setAlignment(Qt::AlignCenter);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
}

void ShrinkingLabel::setBaseFont(const QFont &font)
{
    m_baseFont = font;
    fit();
}

void ShrinkingLabel::setShrinkingText(const QString &text)
{
    if (text == this->text())
        return;
    setText(text);
    fit();
}

QSize ShrinkingLabel::minimumSizeHint() const
{
    return QSize(0, QFontMetrics(m_baseFont).height());
}

QSize ShrinkingLabel::sizeHint() const
{
    const QFontMetrics metrics(m_baseFont);
    return QSize(metrics.horizontalAdvance(text()), metrics.height());
}

QString ShrinkingLabel::displayedText() const
{
    const int available = contentsRect().width();
    if (available <= 0)
        return text();
    return QFontMetrics(font()).elidedText(text(), Qt::ElideRight, available);
}

void ShrinkingLabel::paintEvent(QPaintEvent *event)
{
    // Past the floor the text would be cut at both ends around the centre;
    // it keeps its start and ends in an ellipsis instead.
    const QString shown = displayedText();
    if (shown == text()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    style()->drawItemText(&painter, contentsRect(), QStyle::visualAlignment(layoutDirection(), alignment()), palette(),
        isEnabled(), shown, foregroundRole());
}

void ShrinkingLabel::resizeEvent(QResizeEvent *event)
{
    QLabel::resizeEvent(event);
    fit();
}

void ShrinkingLabel::fit()
{
    const qreal needed = QFontMetricsF(m_baseFont).horizontalAdvance(text());
    const qreal available = contentsRect().width();
    qreal scale = 1.0;
    if (needed > 0 && available > 0 && needed > available)
        scale = std::max(m_minimumScale, available / needed);
    QFont scaled = m_baseFont;
    const int basePixels = m_baseFont.pixelSize() > 0 ? m_baseFont.pixelSize() : 12;
    const int floorPixels = std::max(1, int(basePixels * m_minimumScale));
    int pixels = std::max(1, int(basePixels * scale));
    scaled.setPixelSize(pixels);
    // Glyph widths do not scale exactly with the size: step down until the
    // text fits, so a text that can fit is never cut.
    while (available > 0 && pixels > floorPixels && QFontMetricsF(scaled).horizontalAdvance(text()) > available)
        scaled.setPixelSize(--pixels);
    if (scaled != font())
        setFont(scaled);
}

} // namespace scenovo
