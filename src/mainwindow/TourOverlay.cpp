/*
 * Paints a dimmed layer over a host widget, cuts out and rings the current target, and floats a
 * card of texts and buttons beside it. The step index lives with the caller: each refresh reads it
 * through a callback, fills the card, places it and repaints. Targets are asked for anew on each
 * paint and each placement, so nothing here caches them. An event filter on the host keeps layer
 * and card aligned when the host is resized or laid out again. Finishing is reported through a
 * callback, and the widget goes away only once dismiss() has faded it out.
 */
#include "mainwindow/TourOverlay.h"

#include "mainwindow/GuidedTour.h"
#include "ui/KVXPalette.h"
#include "ui/TextStyles.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGraphicsDropShadowEffect>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <algorithm>

namespace scenovo {

namespace {

constexpr int kFadeMsecs = 250;
constexpr int kCardWidth = 300;

// Looks up texts that are known only at run time, in the same context as the literals below.
// lupdate cannot collect them from this call, and a text without a translation comes back
// unchanged.
QString translated(const QString &text)
{
    return QCoreApplication::translate("TourOverlay", text.toUtf8().constData());
}

// The card's panel: control background, rounded, thin outline.
class TourCard : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The outline is 1 pixel wide and centred on its path. The inset of 0.5 puts its left edge
        // between 0 and 1, on one whole pixel column, where it would otherwise be half clipped.
        const QRectF bounds = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        QPainterPath shape;
        shape.addRoundedRect(bounds, 14, 14);
        painter.fillPath(shape, KVXPalette::controlBackground(this));
        QColor outline = KVXPalette::separatorLine(this);
        // Scales the alpha the palette gives instead of replacing it, so a separator that is
        // already translucent gets fainter still.
        outline.setAlphaF(outline.alphaF() * 0.5f);
        painter.setPen(QPen(outline, 1.0));
        painter.drawPath(shape);
    }
};

QString colorCss(const QColor &color)
{
    // The alpha has to be part of the name, as the plain "#rrggbb" form would lose it. White at
    // 0.75 becomes "#bfffffff", which style sheets read as alpha first.
    return color.name(QColor::HexArgb);
}

} // namespace

// The host must not be null, as it becomes the parent and is filtered for events. The callbacks
// may be empty, since each one is tested before it is called. The steps at the end depend on their
// order: the card must be complete and the layer sized before refresh() can fill and place the
// card.
TourOverlay::TourOverlay(QWidget *host, Anchors anchors, std::function<int()> stepIndex,
    std::function<void(int)> setStepIndex, std::function<void()> onFinish)
    : QWidget(host)
    , m_host(host)
    , m_anchors(std::move(anchors))
    , m_stepIndex(std::move(stepIndex))
    , m_setStepIndex(std::move(setStepIndex))
    , m_onFinish(std::move(onFinish))
{
    setObjectName(QStringLiteral("tourOverlay"));
    // The backdrop and the ring take no clicks: the window below keeps working.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);

    // The card is a sibling, above the backdrop, so that it alone takes clicks.
    m_cardHolder = new QWidget(host);
    m_cardHolder->setObjectName(QStringLiteral("tourCard"));
    auto *holderLayout = new QVBoxLayout(m_cardHolder);
    // Room for the shadow inside the holder: it reaches 20 pixels of blur plus 8 of offset below
    // the card, which is the margin of 28. A smaller margin would cut it off.
    holderLayout->setContentsMargins(kShadowMargin, kShadowMargin, kShadowMargin, kShadowMargin);
    m_card = new TourCard(m_cardHolder);
    m_card->setFixedWidth(kCardWidth);
    auto *shadow = new QGraphicsDropShadowEffect(m_card);
    shadow->setColor(QColor(0, 0, 0, 102));
    shadow->setBlurRadius(20);
    shadow->setOffset(0, 8);
    // A widget holds one graphics effect at a time. The shadow therefore sits on the card, and the
    // holder around it carries the opacity used for fading.
    m_card->setGraphicsEffect(shadow);
    holderLayout->addWidget(m_card);

    auto *layout = new QVBoxLayout(m_card);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(10);
    auto *header = new QHBoxLayout;
    m_counter = new QLabel(m_card);
    m_counter->setObjectName(QStringLiteral("tourCounter"));
    m_counter->setFont(systemFont(11, QFont::Bold));
    header->addWidget(m_counter);
    header->addStretch(1);
    m_skip = new QPushButton(QCoreApplication::translate("TourOverlay", "Passer"), m_card);
    m_skip->setObjectName(QStringLiteral("tourSkip"));
    m_skip->setFlat(true);
    m_skip->setCursor(Qt::PointingHandCursor);
    m_skip->setFont(systemFont(12));
    header->addWidget(m_skip);
    layout->addLayout(header);

    m_title = new QLabel(m_card);
    m_title->setObjectName(QStringLiteral("tourTitle"));
    m_title->setFont(systemFont(16, QFont::Bold));
    m_title->setWordWrap(true);
    layout->addWidget(m_title);
    m_text = new QLabel(m_card);
    m_text->setObjectName(QStringLiteral("tourText"));
    m_text->setFont(systemFont(13));
    m_text->setWordWrap(true);
    layout->addWidget(m_text);

    auto *footer = new QHBoxLayout;
    footer->addStretch(1);
    m_next = new QPushButton(m_card);
    m_next->setObjectName(QStringLiteral("tourNext"));
    m_next->setCursor(Qt::PointingHandCursor);
    m_next->setDefault(true);
    footer->addWidget(m_next);
    layout->addLayout(footer);

    // Skipping only tells the caller; the overlay stays up until dismiss() is called.
    connect(m_skip, &QPushButton::clicked, this, [this] {
        if (m_onFinish)
            m_onFinish();
    });
    connect(m_next, &QPushButton::clicked, this, &TourOverlay::advanceTourStep);

    m_backdropOpacity = new QGraphicsOpacityEffect(this);
    // Both effects start fully transparent, because fadeTo() begins from the current opacity and
    // the first fade has to start at 0.
    m_backdropOpacity->setOpacity(0.0);
    setGraphicsEffect(m_backdropOpacity);
    m_cardOpacity = new QGraphicsOpacityEffect(m_cardHolder);
    m_cardOpacity->setOpacity(0.0);
    m_cardHolder->setGraphicsEffect(m_cardOpacity);

    host->installEventFilter(this);
    followHost();
    refresh();
    show();
    m_cardHolder->show();
    // The backdrop is raised first and the card second, which leaves the card on top of both the
    // host's content and the dimming.
    raise();
    m_cardHolder->raise();
    fadeTo(1.0, nullptr);
}

TourOverlay::~TourOverlay()
{
    // The holder is a child of the host, so it would outlive this overlay if it were not deleted
    // here. If the host has already deleted it, the QPointer is null and the delete does nothing.
    delete m_cardHolder;
}

int TourOverlay::clampedStep() const
{
    // Keeps a stale index from the caller within the list: with 5 steps, 9 becomes 4 and -2
    // becomes 0. The list of steps must not be empty, or the upper bound would fall below the
    // lower one.
    const int count = int(tourSteps().size());
    const int index = m_stepIndex ? m_stepIndex() : 0;
    return std::clamp(index, 0, count - 1);
}

std::optional<QRect> TourOverlay::currentTarget() const
{
    if (!m_anchors)
        return std::nullopt;
    const QHash<QString, QRect> anchors = m_anchors();
    // A target the host does not publish at the moment is no error: the step is then shown without
    // a hole or ring.
    const auto found = anchors.constFind(tourSteps().at(clampedStep()).target);
    if (found == anchors.constEnd())
        return std::nullopt;
    return *found;
}

void TourOverlay::refresh()
{
    const int index = clampedStep();
    const int count = int(tourSteps().size());
    const TourStep &step = tourSteps().at(index);
    // The index counts from 0 and the label from 1, so index 2 of 8 steps reads "3/8".
    m_counter->setText(QCoreApplication::translate("TourOverlay", "ÉTAPE ")
        + QString::asprintf("%lld/%lld", qint64(index) + 1, qint64(count)));
    m_title->setText(translated(step.title));
    m_text->setText(translated(step.text));
    m_next->setText(index == count - 1 ? QCoreApplication::translate("TourOverlay", "Terminer")
                                       : QCoreApplication::translate("TourOverlay", "Suivant"));

    // White on the dark panel; on a light appearance the panel is white, so the
    // texts take the primary text colour to stay readable.
    const QColor titleColor = KVXPalette::isDark(palette()) ? QColor(Qt::white) : primaryTextColor(this);
    QColor textColor = titleColor;
    textColor.setAlphaF(0.75f);
    m_counter->setStyleSheet(QStringLiteral("color: %1;").arg(colorCss(KVXPalette::accentBlue())));
    m_title->setStyleSheet(QStringLiteral("color: %1;").arg(colorCss(titleColor)));
    m_text->setStyleSheet(QStringLiteral("color: %1;").arg(colorCss(textColor)));
    m_skip->setStyleSheet(QStringLiteral("QPushButton { color: %1; border: none; background: transparent; }")
                              .arg(colorCss(secondaryTextColor(this))));
    m_next->setStyleSheet(QStringLiteral("QPushButton { color: white; background: %1; border: none;"
                                         " border-radius: 6px; padding: 5px 14px; font-weight: 600; }")
                              .arg(colorCss(KVXPalette::accentBlue())));
    // Comes after the texts and styles are set, since they decide how tall the card is.
    placeCard();
    update();
}

void TourOverlay::advanceTourStep()
{
    const int index = clampedStep();
    // On the last step the index is left as it is and the caller is told that the tour is over.
    // With 5 steps, a click at index 3 stores 4, and the next click finishes.
    if (index >= int(tourSteps().size()) - 1) {
        if (m_onFinish)
            m_onFinish();
        return;
    }
    if (m_setStepIndex)
        m_setStepIndex(index + 1);
    // Reads the index back through the callback, so the card shows what the caller really stored.
    refresh();
}

void TourOverlay::dismiss()
{
    if (m_dismissing)
        return;
    // Stays set for good: a second call must not restart the fade. The card is disabled as well,
    // so that its buttons cannot move or finish the tour while it disappears.
    m_dismissing = true;
    m_cardHolder->setEnabled(false);
    fadeTo(0.0, [this] { deleteLater(); });
}

void TourOverlay::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath backdrop;
    // With the odd-even rule, the area inside both the rectangle and the rounded one counts twice
    // and stays unfilled, which makes the hole. Without a target the whole layer is dimmed.
    backdrop.setFillRule(Qt::OddEvenFill);
    backdrop.addRect(QRectF(rect()));
    const std::optional<QRect> target = currentTarget();
    QRectF ring;
    if (target) {
        ring = tourHighlightRect(QRectF(*target));
        backdrop.addRoundedRect(ring, 12, 12);
    }
    painter.fillPath(backdrop, QColor::fromRgbF(0, 0, 0, 0.62f));
    if (target) {
        QPen pen(KVXPalette::accentBlue(), 2.5, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
        pen.setMiterLimit(10.0);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(ring, 12, 12);
    }
}

bool TourOverlay::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_host && (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest)) {
        followHost();
        placeCard();
    }
    // The event is only observed here; the base class result lets it go on to the host.
    return QWidget::eventFilter(watched, event);
}

void TourOverlay::followHost()
{
    if (m_host)
        setGeometry(m_host->rect());
}

void TourOverlay::placeCard()
{
    // The height changes with the step's texts, so the holder is resized before its position is
    // worked out.
    m_cardHolder->adjustSize();
    const std::optional<QRect> target = currentTarget();
    const QPointF centre
        = tourCardCenter(QSizeF(size()), target ? std::optional<QRectF>(QRectF(*target)) : std::nullopt);
    const QSize holder = m_cardHolder->size();
    // The centre is in overlay coordinates, while the holder is moved in those of the host, its
    // parent. The holder is 300 + 2 * 28 = 356 wide, so a centre at x = 500 puts its left edge at
    // 322. The margins are equal on all sides, so the card shares that centre.
    const QPoint topLeft
        = mapTo(m_host, QPoint(int(centre.x() - holder.width() / 2.0), int(centre.y() - holder.height() / 2.0)));
    m_cardHolder->move(topLeft);
}

void TourOverlay::fadeTo(qreal opacity, std::function<void()> done)
{
    // An animation stopped before its end does not emit finished, so the callback of an
    // interrupted fade is not run. The new fade starts from the opacity reached so far, which
    // avoids a jump.
    if (m_fade)
        m_fade->stop();
    auto *fade = new QVariantAnimation(this);
    fade->setDuration(kFadeMsecs);
    fade->setEasingCurve(QEasingCurve::InOutQuad);
    fade->setStartValue(m_backdropOpacity->opacity());
    // A completed fade-in has switched this effect off, and fading out needs it again.
    m_cardOpacity->setEnabled(true);
    fade->setEndValue(opacity);
    connect(fade, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        // Fully shown, the card draws without the effect: nested effects
        // repaint poorly once the card moves.
        const qreal current = value.toReal();
        m_backdropOpacity->setOpacity(current);
        m_cardOpacity->setOpacity(current);
        m_cardOpacity->setEnabled(current < 1.0);
    });
    if (done)
        connect(fade, &QVariantAnimation::finished, this, std::move(done));
    m_fade = fade;
    fade->start(QAbstractAnimation::DeleteWhenStopped);
}

} // namespace scenovo
