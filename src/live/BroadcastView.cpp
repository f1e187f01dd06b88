/*
 * Builds the live screen and keeps it current: a header, a body stack with one page for artists
 * and two for messages, and overlays placed by hand. Ticks, store signals and the show event all
 * end in refresh, which reads the selected project, works out the current and next artists and
 * pushes them into the child widgets. The resulting badge colour also tints the painted
 * background. Showing the view hooks it to its window and starts the ticker, and hiding it stops
 * the ticker.
 */
#include "live/BroadcastView.h"

#include "live/LiveArtistColumn.h"
#include "live/LiveLogoView.h"
#include "live/SecondTicker.h"
#include "live/ShowTimeRules.h"
#include "ndi/NDIReceiver.h"
#include "platform/Diagnostics.h"
#include "store/FestivalStore.h"
#include "ui/InPlaceText.h"
#include "ui/KVXPalette.h"
#include "ui/ShowColorsStore.h"
#include "ui/TextStyles.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPaintEvent>
#include <QPainter>
#include <QRadialGradient>
#include <QScreen>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace scenovo {

namespace {

constexpr int kTitle2Size = 22;
constexpr int kTitle3Size = 20;
constexpr QSize kLogoFrame {300, 88};

QToolButton *makeSymbolButton(const QString &symbol, const QString &tip, QWidget *parent, const char *name)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setText(symbol);
    button->setToolTip(tip);
    // The button's text is a bare symbol, so the tooltip wording doubles as the name read out by
    // assistive tools.
    button->setAccessibleName(tip);
    button->setAutoRaise(true);
    button->setFont(systemFont(kTitle2Size));
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

// A menu entry shows its text as given: '&' would otherwise mark a shortcut.
QString menuText(const QString &text)
{
    // "Rock & Folk" becomes "Rock && Folk", which the menu displays with a single '&'.
    QString escaped = text;
    return escaped.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

} // namespace

// Without an artist on stage the badge is NEXT, even when nobody follows; refresh then shows a
// message page, but the background still takes the blue.
LiveBadge liveBadge(const std::optional<Artist> &current)
{
    if (current)
        return {QStringLiteral("LIVE ON STAGE"), KVXPalette::accentRed()};
    return {QStringLiteral("NEXT"), KVXPalette::accentBlue()};
}

bool hasCustomFestivalName(const FestivalProfile &profile)
{
    // A festival still carrying the default name counts as unnamed, so refreshIdentity shows no
    // name block for it.
    return !profile.name.isEmpty() && profile.name != QLatin1String(kNewFestivalName);
}

// The order of construction matters: m_body must exist before makeUnavailable parents its pages to
// it, and refreshNow comes last because it touches the header, all three pages and the operator
// logo. The badge starts as NEXT so that the first refresh has a colour to compare with.
BroadcastView::BroadcastView(const AppStores &stores, QWidget *parent, WallClock clock)
    : QWidget(parent)
    , m_stores(stores)
    , m_ticker(new SecondTicker(std::move(clock), this))
    , m_badge(liveBadge(std::nullopt))
{
    setObjectName(QStringLiteral("broadcastView"));
    setMinimumSize(kMinimumSize);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    column->setSpacing(22);
    column->addWidget(makeHeader());

    m_body = new QStackedWidget(this);
    // The window's minimum is set on the view itself; full screen on a small
    // screen may squeeze the body below what its content would ask for.
    m_body->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    m_columnHolder = new QWidget(m_body);
    auto *holder = new QHBoxLayout(m_columnHolder);
    holder->setContentsMargins(0, 0, 0, 0);
    m_column = new LiveArtistColumn(m_stores.showColors, m_columnHolder);
    m_column->setMaximumWidth(1040);
    holder->addWidget(m_column, 1, Qt::AlignTop);
    m_body->addWidget(m_columnHolder);
    m_noShow = makeUnavailable(QStringLiteral("✓"), tr("Aucun show à venir aujourd’hui"), QString());
    m_noShow->setObjectName(QStringLiteral("noShowMessage"));
    m_body->addWidget(m_noShow);
    m_noPlanning = makeUnavailable(QStringLiteral("!"), tr("Aucun planning pour le moment"),
        tr("Créez un festival puis importez ou ajoutez vos artistes pour commencer."));
    m_noPlanning->setObjectName(QStringLiteral("noPlanningMessage"));
    m_body->addWidget(m_noPlanning);
    column->addWidget(m_body, 1);
    column->addSpacing(10);

    // Parented to the view but added to no layout, so that it can float over the body;
    // placeOverlays gives it its position.
    m_operatorLogo = new LiveLogoView(kLogoFrame, 0.94, this);
    m_operatorLogo->setObjectName(QStringLiteral("operatorLogo"));

    // A tick brings its own time to refresh, whereas the store signals carry none and go through
    // refreshNow.
    connect(m_ticker, &SecondTicker::tick, this, &BroadcastView::refresh);
    if (FestivalStore *store = m_stores.festivalStore) {
        connect(store, &FestivalStore::projectsChanged, this, &BroadcastView::refreshNow);
        connect(store, &FestivalStore::selectedProjectIDChanged, this, &BroadcastView::refreshNow);
    }
    connect(qApp, &QGuiApplication::screenRemoved, this, &BroadcastView::screenRemoved);
    if (NDIReceiver *receiver = m_stores.ndiReceiver)
        connect(receiver, &NDIReceiver::isConnectedChanged, this, &BroadcastView::refreshMonitorToggle);
    refreshMonitorToggle();
    applyColors();
    refreshNow();
}

BroadcastView::~BroadcastView()
{
    // The view can be a child of the window it filters and go before it, so it takes its filter
    // off first.
    if (m_window)
        m_window->removeEventFilter(this);
}

// Fills the member pointers that the refresh methods and applyColors use without a null check, so
// it has to run before any of them.
QWidget *BroadcastView::makeHeader()
{
    auto *header = new QWidget(this);
    header->setObjectName(QStringLiteral("liveHeader"));
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);

    m_identity = new QWidget(header);
    auto *identity = new QVBoxLayout(m_identity);
    identity->setContentsMargins(0, 0, 0, 0);
    m_festivalLogo = new LiveLogoView(kLogoFrame, 1.0, m_identity);
    m_festivalLogo->setObjectName(QStringLiteral("festivalLogo"));
    identity->addWidget(m_festivalLogo);
    m_nameBlock = new QWidget(m_identity);
    m_nameBlock->setObjectName(QStringLiteral("festivalNameBlock"));
    auto *names = new QVBoxLayout(m_nameBlock);
    names->setContentsMargins(0, 0, 0, 0);
    names->setSpacing(3);
    m_festivalName = plainLabel(systemFont(30, QFont::Bold), m_nameBlock, "festivalName", Qt::AlignLeft);
    names->addWidget(m_festivalName);
    m_festivalLocation
        = plainLabel(systemFont(kTitle3Size, QFont::Medium), m_nameBlock, "festivalLocation", Qt::AlignLeft);
    // Labels in this list get the secondary text colour from applyColors, again after each palette
    // change; a label left out would keep its old colour.
    m_secondaryLabels.append(m_festivalLocation);
    names->addWidget(m_festivalLocation);
    identity->addWidget(m_nameBlock);
    row->addWidget(m_identity, 0, Qt::AlignTop | Qt::AlignLeft);
    row->addStretch(1);

    // The NDI indicators and link come here, from their own views.
    m_indicatorArea = new QWidget(header);
    m_indicatorArea->setObjectName(QStringLiteral("indicatorArea"));
    auto *indicators = new QVBoxLayout(m_indicatorArea);
    indicators->setContentsMargins(0, 0, 0, 0);
    indicators->setSpacing(4);
    row->addWidget(m_indicatorArea, 0, Qt::AlignTop);

    m_monitorToggle
        = makeSymbolButton(kMonitorShownSymbol, tr("Afficher/masquer le retour NDI reçu"), header, "monitorToggle");
    // The click goes through the setter, so the symbol and the change signal stay in step with the
    // flag.
    connect(
        m_monitorToggle, &QToolButton::clicked, this, [this] { setShowingNDIInputMonitor(!m_showingNDIInputMonitor); });
    row->addWidget(m_monitorToggle, 0, Qt::AlignTop);

    m_screenButton = makeSymbolButton(QStringLiteral("🖵"), tr("Envoyer vers un écran"), header, "screenMenuButton");
    // The button has no action of its own, so a plain click opens the menu at once.
    m_screenButton->setPopupMode(QToolButton::InstantPopup);
    m_screenButton->setStyleSheet(QStringLiteral("QToolButton::menu-indicator { image: none; width: 0; }"));
    m_screenMenu = new QMenu(m_screenButton);
    m_screenMenu->setObjectName(QStringLiteral("screenMenu"));
    m_screenButton->setMenu(m_screenMenu);
    // Filled as it opens, never at a tick, so an open menu is never rebuilt.
    connect(m_screenMenu, &QMenu::aboutToShow, this, &BroadcastView::fillScreenMenu);
    row->addWidget(m_screenButton, 0, Qt::AlignTop);

    m_fullScreenButton = makeSymbolButton(QStringLiteral("⤢"), tr("Plein écran"), header, "fullScreenButton");
    connect(m_fullScreenButton, &QToolButton::clicked, this, &BroadcastView::toggleFullScreen);
    row->addWidget(m_fullScreenButton, 0, Qt::AlignTop);
    return header;
}

// The equal stretches above and below centre the message vertically. An empty description adds no
// label, as on the page for a day without further shows. The caller still has to add the page to
// the stack.
QWidget *BroadcastView::makeUnavailable(const QString &symbol, const QString &title, const QString &description)
{
    auto *page = new QWidget(m_body);
    auto *layout = new QVBoxLayout(page);
    layout->setSpacing(8);
    layout->addStretch(1);
    QLabel *icon = plainLabel(systemFont(44, QFont::Bold), page, "unavailableSymbol");
    icon->setText(symbol);
    m_secondaryLabels.append(icon);
    layout->addWidget(icon);
    QLabel *heading = plainLabel(systemFont(kTitle2Size, QFont::Bold), page, "unavailableTitle");
    heading->setText(title);
    layout->addWidget(heading);
    if (!description.isEmpty()) {
        QLabel *text = plainLabel(systemFont(13), page, "unavailableDescription");
        text->setText(description);
        text->setWordWrap(true);
        m_secondaryLabels.append(text);
        layout->addWidget(text);
    }
    layout->addStretch(1);
    return page;
}

void BroadcastView::refreshNow()
{
    refresh(m_ticker->now());
}

void BroadcastView::refresh(const QDateTime &now)
{
    FestivalStore *store = m_stores.festivalStore;
    const FestivalProject festival = store ? store->currentProject() : FestivalProject();
    // Walked in place: a copy of the visible artists every second costs more
    // than the rules themselves.
    m_current = store ? currentLiveArtist(*store, now) : std::nullopt;
    m_next = store ? nextLiveArtist(*store, now) : std::nullopt;
    // While A is on stage and B follows, the column shows A as live with B as next. Once A is
    // over, m_current is empty, so B is displayed under the NEXT badge and is also still passed as
    // the next artist.
    const std::optional<Artist> displayed = m_current ? m_current : m_next;

    const LiveBadge badge = liveBadge(m_current);
    // Compared before m_badge is overwritten. Only a change of colour needs the background
    // repainted, so a tick that keeps the same badge colour requests no full repaint here.
    if (badge.color != m_badge.color)
        update();
    m_badge = badge;

    refreshIdentity(festival.profile);
    m_operatorLogo->setLogo(festival.profile.operatorLogoData, festival.profile.useOperatorLogo);

    // The choice falls through three cases: an artist to display gives the column, a festival with
    // artists but none current or next gives the no-show page, and a festival without artists
    // keeps the no-planning page.
    QWidget *page = m_noPlanning;
    if (displayed) {
        m_column->setContent(now, m_badge.text, m_badge.color, *displayed, m_next);
        page = m_columnHolder;
    } else if (!festival.artists.isEmpty()) {
        page = m_noShow;
    }
    if (m_body->currentWidget() != page)
        m_body->setCurrentWidget(page);
}

void BroadcastView::refreshIdentity(const FestivalProfile &profile)
{
    // The result of setLogo decides what identifies the festival: a logo suppresses the name, and
    // with neither a logo nor a custom name both blocks are hidden.
    const bool logo = m_festivalLogo->setLogo(profile.logoData, profile.useFestivalLogo);
    const bool name = !logo && hasCustomFestivalName(profile);
    if (name) {
        // This runs at every tick, so texts and visibility are written only when they differ,
        // which spares needless layout work.
        if (m_festivalName->text() != profile.name)
            m_festivalName->setText(profile.name);
        if (m_festivalLocation->text() != profile.location)
            m_festivalLocation->setText(profile.location);
    }
    // isVisibleTo ignores whether the view itself is on screen. With isVisible, every child would
    // count as hidden while the view is hidden, and the comparison would go wrong.
    if (m_festivalLogo->isVisibleTo(this) != logo)
        m_festivalLogo->setVisible(logo);
    if (m_nameBlock->isVisibleTo(this) != name)
        m_nameBlock->setVisible(name);
}

QWidget *BroadcastView::shownBody() const
{
    return m_body->currentWidget();
}

// The view owns the monitor: the previous one is deleted, and null just removes it. Passing the
// monitor already in place changes nothing, which keeps it from being deleted and then reused.
void BroadcastView::setReturnMonitor(QWidget *monitor)
{
    if (m_returnMonitor == monitor)
        return;
    delete m_returnMonitor.data();
    m_returnMonitor = monitor;
    if (monitor) {
        monitor->setParent(this);
        // Reparenting hides a widget, hence the explicit show; the geometry is set first so that
        // the monitor appears at its final size.
        placeOverlays();
        monitor->show();
    }
}

// Replaces the whole indicator area, and any of the three widgets may be null. Widgets given in an
// earlier call are deleted here, so they must not be passed in again.
void BroadcastView::setIndicatorWidgets(QWidget *outputIndicator, QWidget *inputIndicator, QWidget *link)
{
    auto *column = static_cast<QVBoxLayout *>(m_indicatorArea->layout());
    // takeAt hands over the layout item but leaves its widget alive, so both are deleted. The
    // indicators sit one level down in a nested row, whose widgets must go before the row itself
    // is deleted as an item.
    while (QLayoutItem *item = column->takeAt(0)) {
        if (QLayout *inner = item->layout()) {
            while (QLayoutItem *innerItem = inner->takeAt(0)) {
                delete innerItem->widget();
                delete innerItem;
            }
        }
        delete item->widget();
        delete item;
    }
    auto *indicators = new QHBoxLayout;
    indicators->setContentsMargins(0, 0, 0, 0);
    for (QWidget *indicator : {outputIndicator, inputIndicator}) {
        if (indicator)
            indicators->addWidget(indicator, 0, Qt::AlignVCenter);
    }
    column->addLayout(indicators);
    if (link)
        column->addWidget(link, 0, Qt::AlignRight);
    // Must follow addLayout, because setAlignment only finds a layout that is already among the
    // column's items.
    column->setAlignment(indicators, Qt::AlignRight);
}

void BroadcastView::setShowingNDIInputMonitor(bool showing)
{
    // An unchanged value emits nothing, so a listener that writes the value back does not start a
    // loop.
    if (m_showingNDIInputMonitor == showing)
        return;
    m_showingNDIInputMonitor = showing;
    refreshMonitorToggle();
    Q_EMIT showingNDIInputMonitorChanged(showing);
}

void BroadcastView::refreshMonitorToggle()
{
    // The toggle appears only while a receiver exists and is connected. Losing the connection
    // hides the button but leaves the stored choice as it was.
    const bool connected = m_stores.ndiReceiver && m_stores.ndiReceiver->isConnected();
    m_monitorToggle->setText(m_showingNDIInputMonitor ? kMonitorShownSymbol : kMonitorHiddenSymbol);
    if (m_monitorToggle->isVisibleTo(this) != connected)
        m_monitorToggle->setVisible(connected);
}

// The logo goes to the bottom left corner, one padding from both edges. The monitor covers the
// whole view and is raised last, so it lies above the logo.
void BroadcastView::placeOverlays()
{
    const QSize logo = m_operatorLogo->size();
    m_operatorLogo->move(kPadding, height() - kPadding - logo.height());
    m_operatorLogo->raise();
    if (m_returnMonitor) {
        m_returnMonitor->setGeometry(rect());
        m_returnMonitor->raise();
    }
}

// Prefers the view's own window if visible, then the application's active window, then a top-level
// window with the live title; null when all three fail.
QWidget *BroadcastView::hostWindow() const
{
    QWidget *own = window();
    if (own && own->isVisible())
        return own;
    if (QWidget *active = QApplication::activeWindow())
        return active;
    for (QWidget *candidate : QApplication::topLevelWidgets()) {
        if (candidate->windowTitle() == QLatin1String(kLiveWindowTitle))
            return candidate;
    }
    return nullptr;
}

void BroadcastView::sendToDisplay(qsizetype displayID, bool fullScreen)
{
    QWidget *own = window();
    moveWindowToDisplay(displayID, fullScreen, own && own->isVisible() ? own : nullptr, m_defer);
}

void BroadcastView::toggleFullScreen()
{
    QWidget *target = hostWindow();
    if (!target) {
        logDiagnostic(QStringLiteral("Plein écran LIVE : aucune fenêtre trouvée."));
        return;
    }
    if (target->isFullScreen())
        target->showNormal();
    else
        target->showFullScreen();
}

// Each display gets two entries, windowed and full screen. The actions capture the id by value,
// since the loop's display object is gone by the time an entry is chosen.
void BroadcastView::fillScreenMenu()
{
    m_screenMenu->clear();
    for (const DisplayTarget &display : availableDisplays()) {
        const qsizetype id = display.id;
        m_screenMenu->addAction(menuText(display.name), this, [this, id] { sendToDisplay(id, false); });
        m_screenMenu->addAction(
            menuText(display.name + tr(" — Plein écran")), this, [this, id] { sendToDisplay(id, true); });
    }
}

// Called at every show, because the view may have been moved to another window meanwhile; the
// filter then moves along with it. If the view is itself the window, it filters its own events.
void BroadcastView::attachToWindow()
{
    QWidget *own = window();
    if (own == m_window)
        return;
    if (m_window)
        m_window->removeEventFilter(this);
    m_window = own;
    own->installEventFilter(this);
    // The show screen never keeps the application running on its own.
    own->setAttribute(Qt::WA_QuitOnClose, false);
    // The window may already be full screen when the view is attached, in which case no state
    // change would arrive to trigger this.
    applyMinimumSize();
}

void BroadcastView::applyMinimumSize()
{
    // Full screen takes exactly its screen, even one smaller than the window's minimum.
    const bool fullScreen = window()->isFullScreen();
    setMinimumSize(fullScreen ? QSize(0, 0) : kMinimumSize);
}

bool BroadcastView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window && event->type() == QEvent::WindowStateChange)
        applyMinimumSize();
    // The event is only observed and then passed on, so the window still handles its own state
    // change.
    return QWidget::eventFilter(watched, event);
}

void BroadcastView::screenRemoved(QScreen *screen)
{
    QWidget *own = window();
    // Only a visible window on the screen being removed is moved, and only when a different
    // primary screen is there to receive it.
    if (!own->isVisible() || own->screen() != screen)
        return;
    QScreen *primary = QGuiApplication::primaryScreen();
    if (!primary || primary == screen)
        return;
    placeOnScreen(own, primary);
}

void BroadcastView::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        applyColors();
}

void BroadcastView::applyColors()
{
    const QColor secondary = secondaryTextColor(this);
    for (QLabel *label : std::as_const(m_secondaryLabels))
        setTextColor(label, secondary);
    setTextColor(m_festivalName, primaryTextColor(this));
    update();
}

void BroadcastView::paintEvent(QPaintEvent *event)
{
    // The background changes only with the size, the badge and the scheme, but
    // is painted under every repaint and every NDI frame: a radial gradient
    // over the whole window each time costs several milliseconds.
    const QColor base = KVXPalette::windowBackground(this);
    const qreal ratio = devicePixelRatioF();
    // The cache is sized in device pixels: a view of 1280 by 720 at a ratio of 1.5 needs an image
    // of 1920 by 1080.
    const QSize pixels = (QSizeF(size()) * ratio).toSize();
    if (m_background.size() != pixels || m_backgroundBadge != m_badge.color || m_backgroundBase != base) {
        m_background = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
        // Set before the painter opens, so that the drawing below uses the view's logical
        // coordinates.
        m_background.setDevicePixelRatio(ratio);
        m_backgroundBadge = m_badge.color;
        m_backgroundBase = base;
        QPainter cache(&m_background);
        const QRectF area(rect());
        // A new QImage holds undefined pixels, so the opaque base must cover all of it before the
        // translucent gradient goes on top.
        cache.fillRect(area, base);
        QColor tint = m_badge.color;
        tint.setAlphaF(0.22f);
        QColor clear = m_badge.color;
        clear.setAlphaF(0.0f);
        // From a 30 px core out to 980 px, centred.
        QRadialGradient gradient(area.center(), 980);
        gradient.setColorAt(0.0, tint);
        // The tint keeps its 22 % opacity up to 30 px from the centre (stop 0.031), then fades
        // evenly: about 11 % at 505 px and nothing from 980 px on.
        gradient.setColorAt(30.0 / 980.0, tint);
        gradient.setColorAt(1.0, clear);
        cache.fillRect(area, gradient);
    }
    QPainter painter(this);
    const QRect exposed = event->rect();
    // The target is in logical units but the source rectangle counts image pixels, hence the
    // factor: at ratio 2, an exposed area of 200 by 50 at (100, 40) is read from (200, 80) with a
    // size of 400 by 100.
    painter.drawImage(
        exposed, m_background, QRectF(QPointF(exposed.topLeft()) * ratio, QSizeF(exposed.size()) * ratio));
}

void BroadcastView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // No layout manages the overlays, so each resize has to place them again.
    placeOverlays();
}

void BroadcastView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    attachToWindow();
    // The ticker stood still while the view was hidden, so the content is brought up to date at
    // once instead of at the next tick.
    refreshNow();
    m_ticker->start();
}

void BroadcastView::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // No ticks run while hidden; store signals still refresh the view.
    m_ticker->stop();
}

} // namespace scenovo
