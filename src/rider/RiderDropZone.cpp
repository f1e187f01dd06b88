/*
 * Draws a centred placeholder inside a rounded outline and hands dropped URLs to the callback
 * given at construction. Drag enter and leave flip one shared flag, and paintEvent reads it to
 * choose between the highlighted and the resting look. A drop clears that flag first, then the
 * callback's answer decides whether the event is accepted or ignored.
 */
#include "rider/RiderDropZone.h"

#include "ui/KVXPalette.h"
#include "ui/TextStyles.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace scenovo {

namespace {

constexpr qreal kCornerRadius = 16;
constexpr int kMinimumHeight = 420;

QLabel *makeCentredLabel(const QString &text, const QFont &font, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setFont(font);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    return label;
}

} // namespace

RiderDropZone::RiderDropZone(std::function<bool(const QList<QUrl> &)> onDrop, QWidget *parent)
    : QWidget(parent)
    , m_onDrop(std::move(onDrop))
{
    setObjectName(QStringLiteral("riderDropZone"));
    // Qt delivers no drag or drop events to a widget that has not opted in here.
    setAcceptDrops(true);
    setMinimumHeight(kMinimumHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(40, 40, 40, 40);
    layout->setSpacing(10);
    layout->addStretch(1);
    QLabel *symbol = makeCentredLabel(QStringLiteral("🔍"), systemFont(40), this);
    layout->addWidget(symbol);
    QLabel *title = makeCentredLabel(tr("Aucun rider analysé"), systemFont(20, QFont::Bold), this);
    title->setObjectName(QStringLiteral("riderEmptyTitle"));
    layout->addWidget(title);
    QLabel *description = makeCentredLabel(tr("Ajoute un rider pour qu'il soit analysé — glisse un PDF ici, ou "
                                              "sélectionne un artiste puis importe son rider."),
        systemFont(13), this);
    description->setObjectName(QStringLiteral("riderEmptyDescription"));
    QPalette palette = description->palette();
    palette.setColor(QPalette::WindowText, secondaryTextColor(this));
    description->setPalette(palette);
    layout->addWidget(description);
    layout->addStretch(1);
}

void RiderDropZone::setDropTargeted(bool targeted)
{
    // Repeated calls with the same state stop here, so a repaint is scheduled just for a real
    // change.
    if (m_isDropTargeted == targeted)
        return;
    m_isDropTargeted = targeted;
    update();
}

void RiderDropZone::dragEnterEvent(QDragEnterEvent *event)
{
    // A drag enter left unaccepted keeps the widget out of the rest of the drag, so content
    // without URLs neither lights the zone nor reaches dropEvent.
    if (!event->mimeData()->hasUrls())
        return;
    event->acceptProposedAction();
    setDropTargeted(true);
}

void RiderDropZone::dragLeaveEvent(QDragLeaveEvent *event)
{
    setDropTargeted(false);
    QWidget::dragLeaveEvent(event);
}

void RiderDropZone::dropEvent(QDropEvent *event)
{
    // Qt sends no leave event after a drop, so the highlight has to be cleared here.
    setDropTargeted(false);
    // The callback is tested first because calling an empty std::function throws.
    if (m_onDrop && m_onDrop(event->mimeData()->urls()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void RiderDropZone::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The inset is half the pen width, 1.0 for the 2-pixel line and 0.5 for the 1-pixel one, so
    // the stroke stays inside the widget instead of being clipped at its edge.
    const qreal inset = m_isDropTargeted ? 1.0 : 0.5;
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset), kCornerRadius, kCornerRadius);
    if (m_isDropTargeted) {
        QColor fill = KVXPalette::accentCyan();
        fill.setAlphaF(0.08f);
        painter.fillPath(shape, fill);
        painter.strokePath(shape, QPen(KVXPalette::accentCyan(), 2));
    } else {
        QColor line(Qt::white);
        line.setAlphaF(0.08f);
        painter.strokePath(shape, QPen(line, 1));
    }
}

} // namespace scenovo
