/*
 * Paints a two-line invitation and a dotted arrow on a transparent widget that covers the host.
 * Store signals and events filtered from the host, the button and the button's ancestors all lead
 * to refresh(), which resizes, raises and shows or hides the widget. onboardingHintPlacement()
 * decides whether and where to draw, from the current project and anchorPoint(). It is asked again
 * in paintEvent(), so no position is kept between the two.
 */
#include "planning/ImportOnboardingHint.h"

#include "planning/CurvedArrow.h"
#include "planning/PlanningOnboarding.h"
#include "store/FestivalStore.h"
#include "ui/TextStyles.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>

namespace scenovo {

namespace {

constexpr double kLineSpacing = 4;

} // namespace

ImportOnboardingHint::ImportOnboardingHint(QWidget *host, QWidget *importButton, FestivalStore &store)
    : QWidget(host)
    , m_host(host)
    , m_importButton(importButton)
    , m_store(store)
{
    setObjectName(QStringLiteral("importOnboardingHint"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    // The hint sits in no layout, so it learns of a new host size only through this filter.
    host->installEventFilter(this);
    // The button moves with every layout of the window: follow all of its ancestors up to the host.
    for (QWidget *widget = importButton; widget && widget != host; widget = widget->parentWidget())
        widget->installEventFilter(this);
    connect(&store, &FestivalStore::projectsChanged, this, &ImportOnboardingHint::refresh);
    connect(&store, &FestivalStore::selectedProjectIDChanged, this, &ImportOnboardingHint::refresh);
    refresh();
}

std::optional<QPointF> ImportOnboardingHint::anchorPoint() const
{
    // isVisibleTo() asks whether the button would show if the host did, so an anchor can be found
    // before the window is on screen. An empty size gives no anchor, and the guarded pointer turns
    // null once the button is destroyed.
    if (!m_importButton || !m_importButton->isVisibleTo(m_host) || m_importButton->size().isEmpty())
        return std::nullopt;
    const QPoint bottomCentre(m_importButton->width() / 2, m_importButton->height());
    return QPointF(m_importButton->mapTo(m_host, bottomCentre));
}

void ImportOnboardingHint::refresh()
{
    // Covering the host from its origin makes both coordinate systems the same, so a point mapped
    // to the host can be painted here unchanged.
    setGeometry(m_host->rect());
    raise();
    setVisible(onboardingHintPlacement(m_store.currentProject(), anchorPoint()).has_value());
    update();
}

bool ImportOnboardingHint::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Resize:
    case QEvent::Move:
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::LayoutRequest:
        refresh();
        break;
    default:
        break;
    }
    // The base filter returns false, so the watched widget still handles the event itself.
    return QWidget::eventFilter(watched, event);
}

void ImportOnboardingHint::paintEvent(QPaintEvent *)
{
    const std::optional<OnboardingHintPlacement> placement
        = onboardingHintPlacement(m_store.currentProject(), anchorPoint());
    if (!placement)
        return;
    const QPointF center = placement->textCenter;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);

    QFont title = systemFont(16, QFont::Bold);
    QFont subtitle = systemFont(13, QFont::Medium);
    const QFontMetricsF titleMetrics(title);
    const QFontMetricsF subtitleMetrics(subtitle);
    // Both lines are centred as one block: with heights of 20 and 16 it is 20 + 4 + 16 = 40 high,
    // starts 20 above the centre, and the second line begins 24 below its top.
    const double height = titleMetrics.height() + kLineSpacing + subtitleMetrics.height();
    const double top = center.y() - height / 2;
    const double width = std::max(titleMetrics.horizontalAdvance(tr("Importez votre planning")),
                             subtitleMetrics.horizontalAdvance(tr("pour commencer")))
        + 4;
    painter.setFont(title);
    painter.setPen(primaryTextColor(this));
    painter.drawText(QRectF(center.x() - width / 2, top, width, titleMetrics.height()), Qt::AlignCenter,
        tr("Importez votre planning"));
    painter.setFont(subtitle);
    painter.setPen(secondaryTextColor(this));
    painter.drawText(
        QRectF(center.x() - width / 2, top + titleMetrics.height() + kLineSpacing, width, subtitleMetrics.height()),
        Qt::AlignCenter, tr("pour commencer"));

    QColor blue = QColor::fromRgbF(0.12f, 0.58f, 1.0f);
    blue.setAlphaF(0.8f);
    // Round caps add half the pen width, 1 point, to both ends of a dash.
    QPen dotted(blue, 2, Qt::CustomDashLine, Qt::RoundCap, Qt::MiterJoin);
    dotted.setMiterLimit(10);
    // Dash lengths count pen widths: 1 point on, 7 off.
    dotted.setDashPattern({0.5, 3.5});
    dotted.setDashOffset(0);
    painter.setPen(dotted);
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(CurvedArrow {center + QPointF(30, -34), placement->target}.path());
}

} // namespace scenovo
