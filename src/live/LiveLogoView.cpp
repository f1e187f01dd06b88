/*
 * Keeps a ready-scaled pixmap that painting only has to draw; setLogo rebuilds it when the decoded
 * image or its visibility changes.
 */
#include "live/LiveLogoView.h"

#include <QPainter>

namespace scenovo {

LiveLogoView::LiveLogoView(QSize frame, qreal opacity, QWidget *parent)
    : QWidget(parent)
    , m_frame(frame)
    , m_opacity(opacity)
{
    setFixedSize(frame);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

bool LiveLogoView::setLogo(const std::optional<QByteArray> &bytes, bool show)
{
    const QImage &decoded = m_logo.image(bytes);
    const QImage image = show ? decoded : QImage();
    const bool showing = !image.isNull();
    // Cache keys stand in for comparing pixels, so a repeated call with the same logo neither
    // rescales nor repaints.
    if (image.cacheKey() != m_image.cacheKey() || showing != m_showing) {
        m_image = image;
        m_showing = showing;
        // Scaling is in device pixels: a 100 by 50 frame at ratio 2 allows 200 by 100, drawn at
        // 100 by 50.
        m_scaled = showing ? QPixmap::fromImage(
                       m_image.scaled(m_frame * devicePixelRatioF(), Qt::KeepAspectRatio, Qt::SmoothTransformation))
                           : QPixmap();
        m_scaled.setDevicePixelRatio(devicePixelRatioF());
        update();
    }
    return m_showing;
}

void LiveLogoView::paintEvent(QPaintEvent *)
{
    if (m_scaled.isNull())
        return;
    QPainter painter(this);
    painter.setOpacity(m_opacity);
    const QSizeF size = m_scaled.deviceIndependentSize();
    painter.drawPixmap(QPointF(0, (height() - size.height()) / 2), m_scaled);
}

} // namespace scenovo
