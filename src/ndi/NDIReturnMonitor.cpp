/*
 * Draws the receiver's current frame as a floating picture with a shadow and two handles, and lets
 * the pointer move and resize it. Receiver signals lead to frameChanged, which takes the frame and
 * calls relayout when the picture appears, vanishes or changes size. Position is never stored
 * outright: pictureRect derives it from the content size, the drawn width and an offset from the
 * resting place, and painting, mask, handles and hit tests all start from it. A drag goes from
 * press through a pending state to moving or resizing, and release ends it. Width and offsets are
 * exchanged with the settings.
 */
#include "ndi/NDIReturnMonitor.h"

#include "ndi/NDIReceiver.h"
#include "platform/Settings.h"
#include "ui/KVXPalette.h"

#include <QEvent>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>

#include <algorithm>
#include <cmath>

namespace scenovo {

namespace {

// Room around the picture for its shadow (radius 12, 4 down).
constexpr double kShadowMargin = 16;
constexpr double kShadowRadius = 12;
// The shadow reaches at most 12 + 4 = 16 below the picture and 12 - 4 = 8 above it, which stays
// within the margin the mask leaves.
constexpr double kShadowDrop = 4;
constexpr double kHandleOuterPadding = 6;
constexpr double kGlyphSize = 10;
// 20 across: the glyph of 10 with 5 on each side. The resize badge has 6 on each side and comes to
// 22.
constexpr double kMoveBadge = kGlyphSize + 2 * 5;
constexpr double kResizeBadge = kGlyphSize + 2 * 6;

double finiteOr(double value, double fallback)
{
    return std::isfinite(value) ? value : fallback;
}

// Draws two strokes running back from the tip at 45 degrees to the shaft. For a tip at (0, -5)
// seen from (0, 0), they end at (2.8, -2.2) and (-2.8, -2.2).
void drawArrowHead(QPainter &painter, QPointF tip, QPointF from)
{
    const QPointF along = tip - from;
    const double length = std::hypot(along.x(), along.y());
    // Tip and start in one place give no direction, and the division below would be by zero.
    if (length <= 0)
        return;
    const QPointF unit = along / length;
    const QPointF normal(-unit.y(), unit.x());
    const double size = 2.8;
    painter.drawLine(tip, tip - unit * size + normal * size);
    painter.drawLine(tip, tip - unit * size - normal * size);
}

} // namespace

NDIReturnMonitor::NDIReturnMonitor(NDIReceiver *receiver, Settings *settings, QWidget *content)
    : QWidget(content)
    , m_receiver(receiver)
    , m_settings(settings)
    , m_content(content)
{
    setObjectName(QStringLiteral("ndiInputMonitor"));
    // Without tracking, moves arrive only while a button is held, and the cursor could not change
    // over the resize handle.
    setMouseTracking(true);
    setAttribute(Qt::WA_TranslucentBackground);
    if (m_content)
        m_content->installEventFilter(this);
    if (m_receiver) {
        connect(m_receiver, &NDIReceiver::isConnectedChanged, this, &NDIReturnMonitor::frameChanged);
        connect(m_receiver, &NDIReceiver::currentFrameChanged, this, &NDIReturnMonitor::frameChanged);
    }
    if (m_settings) {
        connect(m_settings, &Settings::valueChanged, this, [this](const QString &key) {
            // During a drag the members are ahead of the settings, so a value read back now would
            // disturb the picture under the pointer.
            if (m_drag != Drag::none || (key != kWidthKey && key != kOffsetXKey && key != kOffsetYKey))
                return;
            readStoredGeometry();
            relayout();
        });
    }
    readStoredGeometry();
    // The resting place is measured from this widget's size, so the size has to be set before
    // relayout.
    if (m_content)
        setGeometry(m_content->rect());
    frameChanged();
    relayout();
    show();
    raise();
}

void NDIReturnMonitor::setShowing(bool showing)
{
    m_showing = showing;
    frameChanged();
}

bool NDIReturnMonitor::hasPicture() const
{
    return m_receiver && m_receiver->isConnected() && m_showing && !m_receiver->currentFrame().isNull();
}

// Losing the picture also ends a drag: a move is dropped without being stored, while a resize has
// already stored its last width.
void NDIReturnMonitor::frameChanged()
{
    if (!hasPicture()) {
        m_frame = QImage();
        m_drag = Drag::none;
        m_dragTranslation = {};
        m_resizeStartWidth.reset();
        if (m_pictureShown)
            relayout();
        return;
    }
    // The frame is kept as handed over, never copied: it is scaled at paint.
    const QSize previous = m_frame.size();
    m_frame = m_receiver->currentFrame();
    // The height follows the frame's proportions, so a new frame size may change the rectangle and
    // the mask. Otherwise repainting the masked area is enough.
    if (!m_pictureShown || m_frame.size() != previous)
        relayout();
    else
        update(mask());
}

void NDIReturnMonitor::readStoredGeometry()
{
    double width = m_settings ? m_settings->doubleValue(kWidthKey, kDefaultWidth) : kDefaultWidth;
    // Only an edited settings file holds such a width.
    if (!std::isfinite(width) || width <= 0)
        width = kDefaultWidth;
    m_storedWidth = width;
    // Comparisons with NaN are false, so the clamp in keptInside could not be relied on to bring
    // such an offset back.
    m_storedOffset = QPointF(finiteOr(m_settings ? m_settings->doubleValue(kOffsetXKey, 0) : 0, 0),
        finiteOr(m_settings ? m_settings->doubleValue(kOffsetYKey, 0) : 0, 0));
}

// The stored width may lie outside the limits: 1000 in the settings is drawn as 640 and stays
// stored until a resize.
double NDIReturnMonitor::drawnWidth() const
{
    return std::clamp(m_storedWidth, kMinimumWidth, kMaximumWidth);
}

QSizeF NDIReturnMonitor::pictureSize(double width) const
{
    if (m_frame.isNull() || m_frame.width() <= 0)
        return {width, width * 9 / 16};
    // The width is a double and multiplied first, so no fraction is lost: 280 for a 1920 × 1080
    // frame gives a height of 157.5.
    return {width, width * m_frame.height() / m_frame.width()};
}

// For a content of 1000 × 700 and a picture of 280 × 157.5 this is (684, 506.5). As it depends on
// the width, a resize keeps the bottom-right corner in place and moves the left and top edges.
QPointF NDIReturnMonitor::restingTopLeft(double width) const
{
    const QSizeF picture = pictureSize(width);
    const QSizeF area(size());
    return {area.width() - kRestingInset - picture.width(), area.height() - kRestingInset - picture.height()};
}

QPointF NDIReturnMonitor::keptInside(QPointF topLeft, double width) const
{
    // The move handle stays within the content, so a monitor left outside it
    // (or placed on a larger screen) can always be dragged back.
    const QSizeF area(size());
    // For a width of 280 the move handle spans 254 to 274 from the picture's left edge. In a
    // content 1000 wide the left edge may thus go from -254, with the handle at the left border,
    // to 726, with it at the right.
    const double handleLeft = width - kHandleOuterPadding - kMoveBadge;
    const double handleRight = width - kHandleOuterPadding;
    const double minX = -handleLeft;
    // In a content narrower than the handle the upper limit would fall below the lower one, which
    // std::clamp does not allow.
    const double maxX = std::max(minX, area.width() - handleRight);
    const double minY = -kHandleOuterPadding;
    const double maxY = std::max(minY, area.height() - kHandleOuterPadding - kMoveBadge);
    return {std::clamp(topLeft.x(), minX, maxX), std::clamp(topLeft.y(), minY, maxY)};
}

QRectF NDIReturnMonitor::pictureRect() const
{
    const double width = drawnWidth();
    // Only a move in progress uses the drag values; pending and resizing states still draw from
    // the stored offset.
    const QPointF offset = m_drag == Drag::moving ? m_dragBaseOffset + m_dragTranslation : m_storedOffset;
    return {keptInside(restingTopLeft(width) + offset, width), pictureSize(width)};
}

QRectF NDIReturnMonitor::moveHandleRect() const
{
    const QRectF picture = pictureRect();
    return {picture.right() - kHandleOuterPadding - kMoveBadge, picture.top() + kHandleOuterPadding, kMoveBadge,
        kMoveBadge};
}

QRectF NDIReturnMonitor::resizeHandleRect() const
{
    const QRectF picture = pictureRect();
    return {picture.right() - kHandleOuterPadding - kResizeBadge, picture.bottom() - kHandleOuterPadding - kResizeBadge,
        kResizeBadge, kResizeBadge};
}

QString NDIReturnMonitor::toolTipAt(const QPointF &contentPoint) const
{
    // Asked first, as in mousePressEvent, because the handles can overlap in a flat picture: a 4:1
    // frame at width 140 is only 35 high.
    if (resizeHandleRect().contains(contentPoint))
        return tr("Glisser pour redimensionner");
    if (moveHandleRect().contains(contentPoint))
        return tr("Glisser pour déplacer");
    return {};
}

void NDIReturnMonitor::relayout()
{
    m_pictureShown = hasPicture();
    // Without a picture the content beneath takes every press.
    setAttribute(Qt::WA_TransparentForMouseEvents, !m_pictureShown);
    if (m_pictureShown) {
        const QRectF picture = pictureRect();
        // The rectangle is rounded outwards, so an edge at a half pixel, such as 506.5, is not cut
        // off.
        setMask(QRegion(picture.adjusted(-kShadowMargin, -kShadowMargin, kShadowMargin, kShadowMargin + kShadowDrop)
                            .toAlignedRect()));
    } else {
        // An empty region would clear the mask: a point outside stands for none.
        setMask(QRegion(-1, -1, 1, 1));
    }
    update();
}

void NDIReturnMonitor::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    relayout();
}

bool NDIReturnMonitor::eventFilter(QObject *watched, QEvent *event)
{
    // Resizing this widget leads to resizeEvent and so to relayout, which keeps the picture at its
    // distance from the bottom-right corner.
    if (watched == m_content && event->type() == QEvent::Resize)
        setGeometry(m_content->rect());
    // A child added later would cover the picture.
    if (watched == m_content && event->type() == QEvent::ChildAdded)
        raise();
    return QWidget::eventFilter(watched, event);
}

bool NDIReturnMonitor::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        const auto *help = static_cast<QHelpEvent *>(event);
        const QString tip = toolTipAt(QPointF(help->pos()));
        if (tip.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), tip, this);
        return true;
    }
    return QWidget::event(event);
}

void NDIReturnMonitor::mousePressEvent(QMouseEvent *event)
{
    // The mask also lets through presses on the shadow. These fail the test below and are ignored,
    // so Qt passes them on to the parent.
    const QPointF at = event->position();
    if (event->button() != Qt::LeftButton || !m_pictureShown || !pictureRect().contains(at)) {
        event->ignore();
        return;
    }
    // The handle keeps its own drag; anywhere else, the move handle included, moves.
    m_drag = resizeHandleRect().contains(at) ? Drag::pendingResize : Drag::pendingMove;
    // Global coordinates make the distance independent of any widget's position.
    m_pressGlobal = event->globalPosition();
}

void NDIReturnMonitor::mouseMoveEvent(QMouseEvent *event)
{
    // Measured from the press each time, not added up from event to event, so returning to the
    // starting point undoes the drag.
    const QPointF moved = event->globalPosition() - m_pressGlobal;
    const double distance = std::hypot(moved.x(), moved.y());
    switch (m_drag) {
    case Drag::none:
        setCursor(
            resizeHandleRect().contains(mapToParent(event->position())) ? Qt::SizeFDiagCursor : Qt::OpenHandCursor);
        return;
    case Drag::pendingMove:
        // Keeps a click with a slight tremor from moving the picture: (1, 1) is a distance of 1.41
        // and does nothing, (2, 0) starts the move.
        if (distance < kMoveThreshold)
            return;
        // Taken from the drawn place, not from m_storedOffset: with x stored as 5000 but drawn at
        // 726 and resting at 684, the base is 42, and the picture follows at once. It must come
        // before the state changes, since pictureRect then uses this very value.
        m_dragBaseOffset = pictureRect().topLeft() - restingTopLeft(drawnWidth());
        m_drag = Drag::moving;
        [[fallthrough]];
    case Drag::moving:
        m_dragTranslation = moved;
        relayout();
        return;
    case Drag::pendingResize:
        if (distance < kResizeThreshold)
            return;
        m_resizeStartWidth = drawnWidth();
        m_drag = Drag::resizing;
        [[fallthrough]];
    case Drag::resizing: {
        // Only the horizontal movement counts; the height follows the frame.
        m_storedWidth = std::clamp(*m_resizeStartWidth + moved.x(), kMinimumWidth, kMaximumWidth);
        if (m_settings)
            m_settings->setValue(kWidthKey, m_storedWidth);
        relayout();
        return;
    }
    }
}

void NDIReturnMonitor::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    if (m_drag == Drag::moving) {
        // Stored as dragged, without a bound; only the drawn place is kept in.
        m_storedOffset = m_dragBaseOffset + m_dragTranslation;
        if (m_settings) {
            m_settings->setValue(kOffsetXKey, m_storedOffset.x());
            m_settings->setValue(kOffsetYKey, m_storedOffset.y());
        }
    }
    // A press that never passed its threshold ends here with nothing stored.
    m_drag = Drag::none;
    m_dragTranslation = {};
    m_resizeStartWidth.reset();
    relayout();
}

void NDIReturnMonitor::paintEvent(QPaintEvent *)
{
    if (!m_pictureShown || m_frame.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF picture = pictureRect();

    // A soft shadow: layers spreading out to the radius, each adding a little black.
    constexpr int kLayers = 6;
    painter.setPen(Qt::NoPen);
    // The spreads run 12, 10, 8, 6, 4, 2, each layer at about 0.067 opacity. Only the widest
    // reaches the outer edge, while all six overlap near the picture and add up to about 0.34.
    for (int i = kLayers; i >= 1; --i) {
        const double spread = kShadowRadius * i / kLayers;
        QColor shade(0, 0, 0);
        shade.setAlphaF(0.4f / kLayers);
        painter.setBrush(shade);
        painter.drawRoundedRect(picture.translated(0, kShadowDrop).adjusted(-spread, -spread, spread, spread),
            kCornerRadius + spread, kCornerRadius + spread);
    }

    QPainterPath outline;
    outline.addRoundedRect(picture, kCornerRadius, kCornerRadius);
    painter.save();
    // The clip rounds the frame's corners and cuts away the outer half of the border line. The
    // restore below lifts it before the handles are drawn.
    painter.setClipPath(outline);
    // Transparent parts of a frame show black, not the shadow or the content beneath.
    painter.fillRect(picture, Qt::black);
    painter.drawImage(picture, m_frame);
    QColor border = KVXPalette::separatorLine(this);
    border.setAlphaF(border.alphaF() * 0.6f);
    painter.setPen(QPen(border, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(outline);
    painter.restore();

    paintHandle(painter, moveHandleRect(), false);
    paintHandle(painter, resizeHandleRect(), true);
}

// Changes the painter's pen and brush without restoring them, so whatever is drawn afterwards has
// to set its own.
void NDIReturnMonitor::paintHandle(QPainter &painter, const QRectF &badge, bool resize) const
{
    QColor back(0, 0, 0);
    back.setAlphaF(0.55f);
    painter.setPen(Qt::NoPen);
    painter.setBrush(back);
    painter.drawEllipse(badge);
    painter.setPen(QPen(Qt::white, 1.6, Qt::SolidLine, Qt::RoundCap));
    const QRectF glyph(badge.center() - QPointF(kGlyphSize / 2, kGlyphSize / 2), QSizeF(kGlyphSize, kGlyphSize));
    if (resize) {
        painter.drawLine(glyph.topLeft(), glyph.bottomRight());
        drawArrowHead(painter, glyph.topLeft(), glyph.center());
        drawArrowHead(painter, glyph.bottomRight(), glyph.center());
        return;
    }
    // Four tips around the centre, paired so that the first two make the vertical line and the
    // last two the horizontal one.
    const QPointF ends[] = {{glyph.center().x(), glyph.top()}, {glyph.center().x(), glyph.bottom()},
        {glyph.left(), glyph.center().y()}, {glyph.right(), glyph.center().y()}};
    painter.drawLine(ends[0], ends[1]);
    painter.drawLine(ends[2], ends[3]);
    for (const QPointF &end : ends)
        drawArrowHead(painter, end, glyph.center());
}

} // namespace scenovo
