/*
 * Draws centred text wrapped to the width and cut after a set number of lines. layoutLines does
 * the wrapping for linesAt, heightForWidth and paintEvent alike, so the height asked for and the
 * lines drawn agree for the same width and font.
 */
#include "live/LineLimitedLabel.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>

namespace scenovo {

LineLimitedLabel::LineLimitedLabel(int maximumLines, QWidget *parent)
    : QWidget(parent)
    , m_maximumLines(maximumLines)
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Without this flag a layout would not ask heightForWidth.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void LineLimitedLabel::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    updateGeometry();
    update();
}

QList<LineLimitedLabel::Line> LineLimitedLabel::layoutLines(int width) const
{
    QList<Line> lines;
    if (m_text.isEmpty() || width <= 0)
        return lines;
    // Line breaks of the text count as lines; each paragraph then wraps.
    QString text = m_text;
    // QTextLayout breaks at the line separator character, not at a newline. One character replaces
    // one, so text positions stay the same.
    text.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(text, font());
    QTextOption option(Qt::AlignHCenter);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    while (lines.size() < m_maximumLines) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        QString piece = text.mid(line.textStart(), line.textLength());
        // A trailing separator or space would count in the measured width and push the centred
        // text left in paintEvent.
        while (!piece.isEmpty() && (piece.back() == QChar::LineSeparator || piece.back().isSpace()))
            piece.chop(1);
        lines.append({piece, line.naturalTextWidth()});
    }
    layout.endLayout();
    return lines;
}

QStringList LineLimitedLabel::linesAt(int width) const
{
    QStringList texts;
    for (const Line &line : layoutLines(width))
        texts.append(line.text);
    return texts;
}

int LineLimitedLabel::heightForWidth(int width) const
{
    // Rounded up so the last line is not cut: two lines of 15.6 px take 31.2, so 32.
    return qCeil(layoutLines(width).size() * QFontMetricsF(font()).lineSpacing());
}

QSize LineLimitedLabel::sizeHint() const
{
    const int width = qMax(1, qCeil(QFontMetricsF(font()).horizontalAdvance(m_text.section(QLatin1Char('\n'), 0, 0))));
    return QSize(qMin(width, 1040), heightForWidth(qMin(width, 1040)));
}

QSize LineLimitedLabel::minimumSizeHint() const
{
    return QSize(0, 0);
}

void LineLimitedLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(palette().color(QPalette::WindowText));
    const QFontMetricsF metrics(font());
    // drawText takes the baseline, so the first line sits one ascent below the top.
    qreal y = metrics.ascent();
    for (const Line &line : layoutLines(width())) {
        const qreal x = (width() - metrics.horizontalAdvance(line.text)) / 2;
        painter.drawText(QPointF(x, y), line.text);
        y += metrics.lineSpacing();
    }
}

} // namespace scenovo
