/*
 * Decodes logo bytes once, keeps a copy scaled for the screen and paints it on a rounded card, or
 * paints an icon and title when there is no image. setLogoData settles the image and its fitted
 * size; sizeHint derives the widget's fixed size from them, and painting only reads them.
 */
#include "settings/SettingsLogoPreview.h"

#include "ui/KVXPalette.h"
#include "ui/TextStyles.h"

#include <QPainter>
#include <QPainterPath>

namespace scenovo {

SettingsLogoPreview::SettingsLogoPreview(
    const QSize &box, const QString &placeholderTitle, const QIcon &placeholderIcon, QWidget *parent)
    : QWidget(parent)
    , m_box(box)
    , m_placeholderTitle(placeholderTitle)
    , m_placeholderIcon(placeholderIcon)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleName(placeholderTitle);
    setFixedSize(sizeHint());
}

void SettingsLogoPreview::setLogoData(const std::optional<QByteArray> &bytes)
{
    // Both empty, or both set with equal content. The address test comes first because copies of a
    // QByteArray share their buffer, which saves comparing a large file byte by byte.
    const bool same = m_bytes.has_value() == bytes.has_value()
        && (!bytes || m_bytes->constData() == bytes->constData() || *m_bytes == *bytes);
    if (same)
        return;
    // Kept even if they do not decode, so the same bad bytes are not tried again.
    m_bytes = bytes;
    m_image = QImage();
    m_fittedSize = QSize();
    const QImage decoded = bytes ? QImage::fromData(*bytes) : QImage();
    if (!decoded.isNull()) {
        // Scaled once here: a large photo is not kept, nor rescaled at each paint.
        m_fittedSize = decoded.size().scaled(m_box, Qt::KeepAspectRatio);
        // A 400x100 logo in a 220x90 box is fitted to 220x55; at ratio 2 it is stored as 440x110
        // pixels and still drawn at 220x55.
        const qreal ratio = devicePixelRatioF();
        m_image = decoded.scaled(m_fittedSize * ratio, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        m_image.setDevicePixelRatio(ratio);
    }
    // The size changes with the image, so it is fixed anew: 220x55 plus padding makes 240x75.
    setFixedSize(sizeHint());
    updateGeometry();
    update();
}

QSize SettingsLogoPreview::imageSize() const
{
    return m_fittedSize;
}

QSize SettingsLogoPreview::sizeHint() const
{
    if (m_image.isNull())
        return m_box;
    return imageSize() + QSize(2 * kImagePadding, 2 * kImagePadding);
}

void SettingsLogoPreview::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (m_image.isNull())
        paintPlaceholder(painter);
    else
        paintImage(painter);
}

void SettingsLogoPreview::paintImage(QPainter &painter)
{
    QPainterPath card;
    card.addRoundedRect(QRectF(rect()), kCornerRadius, kCornerRadius);
    painter.fillPath(card, KVXPalette::cardBackground(this));
    const QRect target(QPoint(kImagePadding, kImagePadding), imageSize());
    painter.drawImage(target, m_image);
}

void SettingsLogoPreview::paintPlaceholder(QPainter &painter)
{
    const int iconSide = 32;
    QFont titleFont = systemFont(15, QFont::DemiBold);
    const QFontMetrics metrics(titleFont);
    const bool hasIcon = !m_placeholderIcon.isNull();
    // With a text height of 20 the block is 32 + 6 + 20 = 58; in a height of 90 the icon starts at
    // 16 and the title at 54. Without an icon the title alone is centred.
    const int blockHeight = (hasIcon ? iconSide + 6 : 0) + metrics.height();
    int y = (height() - blockHeight) / 2;
    if (hasIcon) {
        const QRect iconRect((width() - iconSide) / 2, y, iconSide, iconSide);
        m_placeholderIcon.paint(&painter, iconRect, Qt::AlignCenter, QIcon::Disabled);
        y += iconSide + 6;
    }
    painter.setFont(titleFont);
    painter.setPen(primaryTextColor(this));
    painter.drawText(QRect(0, y, width(), metrics.height()), Qt::AlignCenter,
        metrics.elidedText(m_placeholderTitle, Qt::ElideRight, width()));
}

} // namespace scenovo
