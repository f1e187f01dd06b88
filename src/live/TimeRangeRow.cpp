/*
 * Draws two times with an arrow between them as one centred group, reducing both fonts by the same
 * factor when the widget is narrow. The setters store their values and ask for a repaint;
 * paintEvent then takes the factor from scale(), which compares the current width with
 * naturalWidth(). The size hints rest on the same natural width.
 */
#include "live/TimeRangeRow.h"

#include "ui/TextStyles.h"

#include <QFontMetricsF>
#include <QPainter>

namespace scenovo {

namespace {

const QString kArrow = QStringLiteral("→");

// The font must be sized in pixels: one sized in points reports -1 here and would come out at 1
// pixel.
QFont scaled(QFont font, qreal scale)
{
    font.setPixelSize(qMax(1, qRound(font.pixelSize() * scale)));
    return font;
}

} // namespace

TimeRangeRow::TimeRangeRow(QWidget *parent)
    : QWidget(parent)
    , m_timeFont(monospacedFont(28, QFont::DemiBold))
    , m_arrowFont(systemFont(20, QFont::DemiBold))
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void TimeRangeRow::setTimes(const QString &start, const QString &end)
{
    if (start == m_start && end == m_end)
        return;
    m_start = start;
    m_end = end;
    // The size hints depend on the texts, so the layout has to ask again; a change of colour needs
    // only the repaint.
    updateGeometry();
    update();
}

void TimeRangeRow::setColors(const QColor &start, const QColor &end)
{
    if (start == m_startColor && end == m_endColor)
        return;
    m_startColor = start;
    m_endColor = end;
    update();
}

QColor TimeRangeRow::startColor() const
{
    return m_startColor.isValid() ? m_startColor : primaryTextColor(this);
}

QColor TimeRangeRow::endColor() const
{
    return m_endColor.isValid() ? m_endColor : primaryTextColor(this);
}

qreal TimeRangeRow::naturalWidth() const
{
    const QFontMetricsF time(m_timeFont);
    const QFontMetricsF arrow(m_arrowFont);
    return time.horizontalAdvance(m_start) + arrow.horizontalAdvance(kArrow) + time.horizontalAdvance(m_end);
}

// The two gaps keep their 14 pixels, so only the rest of the width is shared out. At width 300 the
// room is 272: a natural width of 320 gives 0.85, while 500 would give 0.54 and is held at 0.65.
qreal TimeRangeRow::scale() const
{
    const qreal natural = naturalWidth();
    if (natural <= 0)
        return 1.0;
    const qreal room = width() - 2 * kSpacing;
    return qBound(kMinimumScale, room / natural, 1.0);
}

QSize TimeRangeRow::sizeHint() const
{
    const int height = qCeil(QFontMetricsF(m_timeFont).height());
    return QSize(qCeil(naturalWidth()) + 2 * kSpacing, height);
}

QSize TimeRangeRow::minimumSizeHint() const
{
    return QSize(qCeil(naturalWidth() * kMinimumScale) + 2 * kSpacing, sizeHint().height());
}

void TimeRangeRow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setClipRect(rect());
    const qreal s = scale();
    const QFont time = scaled(m_timeFont, s);
    const QFont arrow = scaled(m_arrowFont, s);
    const QFontMetricsF timeMetrics(time);
    const QFontMetricsF arrowMetrics(arrow);
    // Measured again with the fonts really used, because their pixel sizes were rounded: at 0.85,
    // 28 becomes 24, not 23.8.
    const qreal total = timeMetrics.horizontalAdvance(m_start) + arrowMetrics.horizontalAdvance(kArrow)
        + timeMetrics.horizontalAdvance(m_end) + 2 * kSpacing;
    qreal x = qMax<qreal>(0, (width() - total) / 2);
    // Centres the ascent and descent together. Height 40, ascent 26 and descent 6 put the baseline
    // at 30, with the text from 4 to 36.
    const qreal baseline = (height() + timeMetrics.ascent() - timeMetrics.descent()) / 2;

    const auto draw = [&](const QString &text, const QFont &font, const QColor &color) {
        painter.setFont(font);
        painter.setPen(color);
        const qreal advance = QFontMetricsF(font).horizontalAdvance(text);
        // A text that would pass the right edge is elided to the width left, which is held at 0
        // once x is beyond the edge.
        const QString shown = x + advance > width()
            ? QFontMetricsF(font).elidedText(text, Qt::ElideRight, qMax<qreal>(0, width() - x))
            : text;
        painter.drawText(QPointF(x, baseline), shown);
        x += advance + kSpacing;
    };
    draw(m_start, time, startColor());
    draw(kArrow, arrow, secondaryTextColor(this));
    draw(m_end, time, endColor());
}

} // namespace scenovo
