/*
 * Keeps one line of plain text inside the label's width by lowering the font's pixel size, down to
 * a set share of the base font. A change through setShrinkingText or setBaseFont and each resize
 * end in fit(), which measures with the base font, not the current one, so the text grows back
 * when there is room again.
 */
#include "live/ShrinkingLabel.h"

#include <QFontMetricsF>
#include <QResizeEvent>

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

// Both size hints are taken from the base font, so a shrunken font does not feed back into the
// layout.
QSize ShrinkingLabel::minimumSizeHint() const
{
    return QSize(0, QFontMetrics(m_baseFont).height());
}

QSize ShrinkingLabel::sizeHint() const
{
    const QFontMetrics metrics(m_baseFont);
    return QSize(metrics.horizontalAdvance(text()), metrics.height());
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
    // With a base of 20 pixels, text 200 wide and room for 150, the scale is 0.75 and the size 15.
    // Fractions are cut, so rounding adds no width.
    scaled.setPixelSize(std::max(1, int(basePixels * scale)));
    if (scaled != font())
        setFont(scaled);
}

} // namespace scenovo
