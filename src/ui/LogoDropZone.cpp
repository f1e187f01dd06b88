/*
 * Shows either a stored logo or a dashed target for dropping one, and switches between the two at
 * run time. setLogo decides which: it decodes new bytes into a cached pixmap, and the pixmap
 * shown, null or not, then drives the size hint, the painting, the accessible name and whether
 * drags are accepted. The drag handlers pass on only the path of a local file through fileDropped;
 * reading that file and calling setLogo with its bytes is left to the receiver.
 */
#include "ui/LogoDropZone.h"

#include "ui/KVXPalette.h"
#include "ui/TextStyles.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QImage>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>
#include <QUrl>

namespace scenovo {

namespace {

// The first URL of a drag, when it names a local file.
std::optional<QString> firstLocalFile(const QMimeData *mime)
{
    // Later URLs are never tried: a web link followed by a local file gives nullopt.
    if (!mime || !mime->hasUrls())
        return std::nullopt;
    const QList<QUrl> urls = mime->urls();
    if (urls.isEmpty() || !urls.first().isLocalFile())
        return std::nullopt;
    return urls.first().toLocalFile();
}

} // namespace

LogoDropZone::LogoDropZone(
    const QString &accessibleLabel, const QString &hint, int logoWidth, int logoHeight, QWidget *parent)
    : QWidget(parent)
    , m_accessibleLabel(accessibleLabel)
    , m_hint(hint)
    , m_logoWidth(logoWidth)
    , m_logoHeight(logoHeight)
{
    // A new zone has no logo, so it starts out accepting drops and named by its hint; setLogo
    // swaps both when a logo appears.
    setAcceptDrops(true);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleName(m_hint);
}

// Switching the logo off, or passing no bytes, only clears the shown pixmap. The cache stays, so
// switching the same logo back on costs no decoding.
void LogoDropZone::setLogo(const std::optional<QByteArray> &bytes, bool show)
{
    QPixmap shown;
    if (show && bytes && !bytes->isEmpty()) {
        // Called at every tick: the stored logo shares its bytes with the ones
        // decoded last, so that is checked before comparing them all.
        const bool same = m_decodedBytes && (m_decodedBytes->isSharedWith(*bytes) || *m_decodedBytes == *bytes);
        if (!same) {
            ++m_decodeCount;
            // The bytes are remembered before decoding, so bytes that are not an image are not
            // tried again at the next tick; they keep giving the null pixmap.
            m_decodedBytes = bytes;
            QImage image;
            if (image.loadFromData(*bytes))
                m_decodedLogo = QPixmap::fromImage(image.scaled(m_logoWidth * devicePixelRatio(),
                    m_logoHeight * devicePixelRatio(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
            else
                m_decodedLogo = QPixmap();
            // The box above is in device pixels, and this ratio turns the result back into logical
            // ones. For a 120 x 40 slot at ratio 2, a 600 x 100 image is scaled to 240 x 40 pixels
            // and counts as 120 x 20.
            m_decodedLogo.setDevicePixelRatio(devicePixelRatio());
        }
        shown = m_decodedLogo;
    }
    // Copies of a pixmap share its cache key, so an unchanged logo stops here and a tick causes no
    // new layout or repaint.
    const bool changed = shown.cacheKey() != m_shownLogo.cacheKey() || shown.isNull() != m_shownLogo.isNull();
    m_shownLogo = shown;
    if (!changed)
        return;
    setAcceptDrops(!isShowingLogo());
    setAccessibleName(isShowingLogo() ? m_accessibleLabel : m_hint);
    // A logo may arrive while a file hovers over the zone; the highlight ends here instead of
    // waiting for a leave event.
    if (isShowingLogo())
        setDropTarget(false);
    // The size policy is fixed, so the layout must ask for sizeHint again before the widget can
    // change size.
    updateGeometry();
    update();
}

// A logo of 120 x 20 logical pixels gives 144 x 44, with 12 of padding on each side. The empty
// zone takes the slot size with no padding added.
QSize LogoDropZone::sizeHint() const
{
    if (isShowingLogo()) {
        const QSizeF logo = m_shownLogo.deviceIndependentSize();
        return QSize(int(logo.width()) + 2 * kLogoPadding, int(logo.height()) + 2 * kLogoPadding);
    }
    return QSize(m_logoWidth, m_logoHeight);
}

void LogoDropZone::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (isShowingLogo())
        paintLogo(painter);
    else
        paintDropZone(painter);
}

void LogoDropZone::paintLogo(QPainter &painter)
{
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), kCornerRadius, kCornerRadius);
    painter.fillPath(shape, KVXPalette::controlBackground(this));
    const QSizeF logo = m_shownLogo.deviceIndependentSize();
    const QRectF frame = QRectF(rect()).adjusted(kLogoPadding, kLogoPadding, -kLogoPadding, -kLogoPadding);
    const QRectF target(
        frame.center().x() - logo.width() / 2, frame.center().y() - logo.height() / 2, logo.width(), logo.height());
    // The target is in logical pixels but the source rectangle is in the pixmap's own device
    // pixels, hence rect() and not the logical size used above.
    painter.drawPixmap(target, m_shownLogo, QRectF(m_shownLogo.rect()));
}

void LogoDropZone::paintDropZone(QPainter &painter)
{
    const QColor blue = KVXPalette::accentBlue();
    // The stroke is centred on the path, so the 2 px border of a hovered zone reaches 1 px
    // outwards; this inset keeps it from being clipped.
    const QRectF bounds = QRectF(rect()).adjusted(1, 1, -1, -1);
    QPainterPath shape;
    shape.addRoundedRect(bounds, kCornerRadius, kCornerRadius);
    if (m_isDropTarget) {
        QColor fill = blue;
        fill.setAlphaF(0.08f);
        painter.fillPath(shape, fill);
    } else {
        painter.fillPath(shape, KVXPalette::controlBackground(this));
    }

    QColor borderColor = m_isDropTarget ? blue : KVXPalette::separatorLine(this);
    if (!m_isDropTarget)
        borderColor.setAlphaF(borderColor.alphaF() * 0.55f);
    QPen border(borderColor, m_isDropTarget ? 2.0 : 1.0, Qt::CustomDashLine, Qt::FlatCap, Qt::MiterJoin);
    border.setMiterLimit(10.0);
    // Dash lengths are in units of the pen width.
    const qreal penWidth = border.widthF();
    // Dividing keeps dashes of 6 px and gaps of 5 px at both widths: a 2 px pen gets {3, 2.5}, a 1
    // px pen {6, 5}.
    border.setDashPattern({6.0 / penWidth, 5.0 / penWidth});
    painter.setPen(border);
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(shape);

    // The "add a picture" symbol over the hint, centred as one block.
    const QColor iconColor = m_isDropTarget ? blue : secondaryTextColor(this);
    const QFont hintFont = systemFont(12, QFont::Medium);
    const QFontMetrics metrics(hintFont);
    // Wrapped at the slot width less the 8 px margins of textRect below, so that the height
    // measured here matches the lines drawn there.
    const QRect textBounds = metrics.boundingRect(
        QRect(0, 0, m_logoWidth - 16, m_logoHeight), Qt::AlignHCenter | Qt::TextWordWrap, m_hint);
    constexpr int iconSize = 22;
    constexpr int spacing = 6;
    const int blockHeight = iconSize + spacing + textBounds.height();
    // With a height of 80 and a text 30 high, the block is 22 + 6 + 30 = 58, so the icon starts at
    // 11 and the text at 39.
    const int top = (height() - blockHeight) / 2;
    const QRectF icon((width() - iconSize) / 2.0, top, iconSize, iconSize * 0.8);
    QPen iconPen(iconColor, 1.6);
    painter.setPen(iconPen);
    // The frame leaves 2 px free at the top and 5 px at the right for the badge, which overlaps
    // its corner.
    painter.drawRoundedRect(icon.adjusted(0, 2, -5, 0), 2.5, 2.5);
    painter.drawLine(QPointF(icon.left() + 3, icon.bottom() - 3), QPointF(icon.left() + 8, icon.top() + 9));
    painter.drawLine(QPointF(icon.left() + 8, icon.top() + 9), QPointF(icon.left() + 13, icon.bottom() - 3));
    const QPointF badge(icon.right() - 3, icon.top() + 3);
    painter.setBrush(iconColor);
    painter.drawEllipse(badge, 5, 5);
    // The plus takes the background colour, so it reads as cut out of the filled badge.
    painter.setPen(QPen(KVXPalette::controlBackground(this), 1.6));
    painter.drawLine(badge + QPointF(-2.5, 0), badge + QPointF(2.5, 0));
    painter.drawLine(badge + QPointF(0, -2.5), badge + QPointF(0, 2.5));

    painter.setPen(secondaryTextColor(this));
    painter.setFont(hintFont);
    const QRect textRect(8, top + iconSize + spacing, width() - 16, textBounds.height());
    painter.drawText(textRect, Qt::AlignHCenter | Qt::TextWordWrap, m_hint);
}

void LogoDropZone::setDropTarget(bool target)
{
    if (m_isDropTarget == target)
        return;
    m_isDropTarget = target;
    update();
}

void LogoDropZone::dragEnterEvent(QDragEnterEvent *event)
{
    // Only a local file can be read as a logo; anything else is not offered.
    if (isShowingLogo() || !firstLocalFile(event->mimeData())) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    setDropTarget(true);
}

void LogoDropZone::dragMoveEvent(QDragMoveEvent *event)
{
    // Tested again at each move, since setLogo may have filled the slot after the drag entered.
    if (isShowingLogo() || !firstLocalFile(event->mimeData())) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
}

void LogoDropZone::dragLeaveEvent(QDragLeaveEvent *event)
{
    setDropTarget(false);
    QWidget::dragLeaveEvent(event);
}

void LogoDropZone::dropEvent(QDropEvent *event)
{
    // Qt sends no leave event after a drop, so the highlight must be cleared here, whether or not
    // the drop is taken.
    setDropTarget(false);
    const auto path = isShowingLogo() ? std::nullopt : firstLocalFile(event->mimeData());
    if (!path) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    Q_EMIT fileDropped(*path);
}

} // namespace scenovo
