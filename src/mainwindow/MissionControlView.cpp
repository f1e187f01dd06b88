/*
 * Assembles the main screen and drives it from one refresh path. Each tick of the second ticker,
 * and each store change by way of refreshNow(), works out the next artist and hands it to the
 * header, then updates the tabs, the artist sheet and any open tour overlay. The ticker runs only
 * between showEvent and hideEvent. The selected artist lives in a binding built on the settings,
 * while the selected tab and the tour step are held here.
 */
#include "mainwindow/MissionControlView.h"

#include "artist/ArtistPanel.h"
#include "live/ArtistSelection.h"
#include "live/DepartmentNotesView.h"
#include "live/SecondTicker.h"
#include "live/ShowTimeRules.h"
#include "mainwindow/HeaderView.h"
#include "mainwindow/TourOverlay.h"
#include "planning/PlanningPanel.h"
#include "platform/NotificationHub.h"
#include "store/FestivalStore.h"
#include "ui/DepartmentTabs.h"
#include "ui/FestivalWorkspaceBar.h"
#include "ui/KVXPalette.h"
#include "ui/SceneIds.h"
#include "ui/SelectedArtistBinding.h"
#include "ui/TourAnchor.h"

#include <QHBoxLayout>
#include <QSplitter>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace scenovo {

MissionControlView::MissionControlView(const AppStores &stores, QWidget *parent, WallClock clock)
    : QWidget(parent)
    , m_stores(stores)
    , m_ticker(new SecondTicker(std::move(clock), this))
    , m_selection(new SelectedArtistBinding(stores.settings, this))
    , m_selectedMainTab(QString::fromLatin1(kVideoDepartmentKey))
{
    setObjectName(QStringLiteral("missionControl"));
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Window);

    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(16);

    m_header = new HeaderView(
        m_stores.festivalStore, m_stores.showColors, [this] { openWindow(QString::fromLatin1(kBroadcastScene)); },
        HeaderView::kDefaultLogoWidth, HeaderView::kDefaultLogoHeight, this);
    m_layout->addWidget(m_header);

    auto *barHolder = new QWidget(this);
    auto *barLayout = new QHBoxLayout(barHolder);
    barLayout->setContentsMargins(20, 0, 20, 0);
    m_workspaceBar = new FestivalWorkspaceBar([this](const QString &identifier) { openWindow(identifier); }, barHolder);
    barLayout->addWidget(m_workspaceBar);
    m_layout->addWidget(barHolder);

    m_tabBarHolder = new QWidget(this);
    auto *tabLayout = new QHBoxLayout(m_tabBarHolder);
    tabLayout->setContentsMargins(20, 0, 20, 0);
    m_layout->addWidget(m_tabBarHolder);
    // Hidden until there are at least two tabs; a hidden widget takes no room in the layout, nor
    // the 16 pixels of spacing around it.
    m_tabBarHolder->hide();

    // Every page is built once; a tab switch or a tick only changes which one
    // shows, so nothing being typed in is ever rebuilt.
    m_workArea = new QStackedWidget(this);
    m_workArea->setObjectName(QStringLiteral("workArea"));
    m_emptyPage = new QWidget(m_workArea);
    m_emptyPage->setObjectName(QStringLiteral("emptyWorkPage"));
    m_workArea->addWidget(m_emptyPage);
    // Needs the stack and the selection binding, since the page is parented to the one and its
    // planning panel uses the other.
    m_splitPage = makeSplitPage();
    m_workArea->addWidget(m_splitPage);
    m_layout->addWidget(m_workArea, 1);

    // A choice made in another window shows in the sheet at once.
    connect(m_selection, &SelectedArtistBinding::changed, this, [this] { refreshSheet(m_ticker->now()); });

    if (m_stores.notifications) {
        connect(m_stores.notifications, &NotificationHub::startTour, this, &MissionControlView::startTour);
        connect(m_stores.notifications, &NotificationHub::openBroadcastWindow, this,
            [this] { openWindow(QString::fromLatin1(kBroadcastScene)); });
    }
    if (m_stores.festivalStore) {
        connect(m_stores.festivalStore, &FestivalStore::projectsChanged, this, &MissionControlView::refreshNow);
        connect(
            m_stores.festivalStore, &FestivalStore::selectedProjectIDChanged, this, &MissionControlView::refreshNow);
    }
    connect(m_ticker, &SecondTicker::tick, this, &MissionControlView::refresh);
    // Has to come last: the refresh touches the header, the tab holder, the stack and the artist
    // sheet, which must all exist by now.
    refreshNow();
}

MissionControlView::~MissionControlView() = default;

// The order matters: the next artist is stored first because refreshSheet() may fall back on it.
// The overlay comes last, so it reads the anchors after tabs and pages have changed.
void MissionControlView::refresh(const QDateTime &now)
{
    FestivalStore *store = m_stores.festivalStore;
    m_nextArtist = store ? m_nextShow.next(*store, now) : std::nullopt;
    m_header->setNextArtist(m_nextArtist);
    m_header->refresh(now);
    refreshTabs();
    refreshSheet(now);
    if (TourOverlay *overlay = tourOverlay())
        overlay->refresh();
}

// For changes in the data rather than in the time. Plain ticks call refresh() directly and leave
// m_nextShow as it is; here it is invalidated first, so the next artist is not taken from before
// the change.
void MissionControlView::refreshNow()
{
    m_nextShow.invalidate();
    refresh(m_ticker->now());
}

// The bar exists only while there is something to switch between: with one tab it is removed, and
// with two it is created again and given the remembered selection.
void MissionControlView::refreshTabs()
{
    const DepartmentModules modules = m_stores.festivalStore
        ? m_stores.festivalStore->currentProject().profile.departmentModules
        : DepartmentModules();
    const QList<DepartmentTab> tabs = departmentTabs(modules);
    if (tabs.size() < 2) {
        // The bar leaves; the selection stays as it is, even if it names no tab now.
        delete m_tabBar;
        m_tabBar = nullptr;
        m_tabBarHolder->hide();
        showWorkPage();
        return;
    }
    if (!m_tabBar) {
        m_tabBar = new DepartmentTabBar(m_tabBarHolder);
        // Set before the signal is connected, so restoring the selection cannot come back as a
        // request from the bar.
        m_tabBar->setSelection(m_selectedMainTab);
        connect(m_tabBar, &DepartmentTabBar::selectionRequested, this, &MissionControlView::setSelectedMainTab);
        m_tabBarHolder->layout()->addWidget(m_tabBar);
        m_tabBarHolder->show();
    }
    m_tabBar->setTabs(tabs);
    showWorkPage();
}

QWidget *MissionControlView::makeSplitPage()
{
    auto *page = new QWidget(m_workArea);
    page->setObjectName(QStringLiteral("splitPage"));
    auto *layout = new QHBoxLayout(page);
    layout->setContentsMargins(20, 0, 20, 20);
    m_split = new QSplitter(Qt::Horizontal, page);
    m_split->setObjectName(QStringLiteral("missionSplit"));
    // Neither side can be dragged shut, so the minimum widths set below hold.
    m_split->setChildrenCollapsible(false);
    m_split->setHandleWidth(10);
    m_planningPanel = new PlanningPanel(m_stores, *m_selection, m_split);
    m_planningPanel->setMinimumWidth(kPlanningMinimumWidth);
    m_split->addWidget(m_planningPanel);
    m_artistPanel = new ArtistPanel(m_stores, std::nullopt, m_split);
    m_artistPanel->setMinimumWidth(kSheetMinimumWidth);
    tourAnchor(m_artistPanel, QStringLiteral("artistPanel"));
    m_split->addWidget(m_artistPanel);
    // The planning takes what the window gains; the sheet keeps its width.
    m_split->setStretchFactor(0, 1);
    m_split->setStretchFactor(1, 0);
    m_split->setSizes({kPlanningMinimumWidth, kSheetIdealWidth});
    layout->addWidget(m_split);
    return page;
}

// Tries the stored selection first, then lets displayedArtist() choose with the help of the artist
// on stage and the next one. When a change of selection leads here, the next artist is the one
// found by the last refresh. With no result the sheet is given no artist.
void MissionControlView::refreshSheet(const QDateTime &now)
{
    FestivalStore *store = m_stores.festivalStore;
    if (!store) {
        m_artistPanel->setArtistID(std::nullopt);
        return;
    }
    const FestivalProject festival = store->currentProject();
    const QString selection = m_selection->storedText();
    // The artist on stage is looked for only when the selection names no one.
    std::optional<Artist> shown = selectedArtist(festival, selection);
    if (!shown)
        shown = displayedArtist(festival, selection, currentLiveArtist(*store, now), m_nextArtist);
    m_artistPanel->setArtistID(shown ? std::optional<QUuid>(shown->id) : std::nullopt);
}

// Unlike refreshSheet(), which only chooses what to show, this writes the choice into the stored
// selection. An empty result leaves that selection untouched.
void MissionControlView::ensureArtistSelection(const QDateTime &now)
{
    FestivalStore *store = m_stores.festivalStore;
    if (!store)
        return;
    // The namespace is needed because this method has the same name as the free function and would
    // hide it.
    const std::optional<QUuid> id = scenovo::ensureArtistSelection(store->currentProject(), m_selection->storedText(),
        currentLiveArtist(*store, now), nextLiveArtist(*store, now));
    if (id)
        m_selection->setArtistID(id);
}

// The video tab leads to the split page whatever the modules are. Any other key must belong to a
// current tab; if its department has been switched off, the empty page shows, and a notes view
// already built stays in m_notesViews for when the tab returns.
void MissionControlView::showWorkPage()
{
    QWidget *page = m_emptyPage;
    if (m_selectedMainTab == QLatin1String(kVideoDepartmentKey)) {
        page = m_splitPage;
    } else {
        const DepartmentModules modules = m_stores.festivalStore
            ? m_stores.festivalStore->currentProject().profile.departmentModules
            : DepartmentModules();
        for (const DepartmentTab &tab : departmentTabs(modules)) {
            if (tab.key != m_selectedMainTab)
                continue;
            DepartmentNotesView *notes = m_notesViews.value(tab.key);
            // Built on the first visit and then reused, so the title, icon and colour are those
            // the tab had at that moment.
            if (!notes) {
                notes = new DepartmentNotesView(
                    m_stores.festivalStore, tab.title, tab.icon, tab.color, festivalNotesField(tab.key), m_workArea);
                notes->setObjectName(QStringLiteral("notes-%1").arg(tab.key));
                auto *holder = new QWidget(m_workArea);
                auto *layout = new QHBoxLayout(holder);
                layout->setContentsMargins(20, 0, 20, 20);
                // Adding the view to the layout makes the holder its parent, and the holder is the
                // page the stack knows. The parentWidget() lookups here and in shownWorkPage()
                // depend on that.
                layout->addWidget(notes);
                m_workArea->addWidget(holder);
                m_notesViews.insert(tab.key, notes);
            }
            page = notes->parentWidget();
            break;
        }
    }
    // Runs on every tick, so the stack is left alone while the right page is already showing.
    if (m_workArea->currentWidget() != page)
        m_workArea->setCurrentWidget(page);
}

// Returns the notes view itself rather than the holder that gives it its margins.
QWidget *MissionControlView::shownWorkPage() const
{
    QWidget *page = m_workArea->currentWidget();
    if (page == m_emptyPage || page == m_splitPage)
        return page;
    // A notes page: its one child view.
    for (DepartmentNotesView *notes : m_notesViews) {
        if (notes->parentWidget() == page)
            return notes;
    }
    return page;
}

// The key is kept even while there is no tab bar; refreshTabs() hands it to the bar when one is
// created.
void MissionControlView::setSelectedMainTab(const QString &key)
{
    m_selectedMainTab = key;
    if (m_tabBar)
        m_tabBar->setSelection(key);
    showWorkPage();
}

// The cast holds because startTour() stores nothing but a TourOverlay in this pointer.
TourOverlay *MissionControlView::tourOverlay() const
{
    return static_cast<TourOverlay *>(m_tourOverlay.data());
}

// Starting again while the overlay is up goes back to the first step and reuses it. The step index
// belongs to this view, and the overlay reads and writes it through the callbacks, so it must be
// reset before the overlay is refreshed or created.
void MissionControlView::startTour()
{
    m_tourStepIndex = 0;
    m_isShowingTour = true;
    if (TourOverlay *overlay = tourOverlay()) {
        overlay->refresh();
    } else {
        // The overlay covers this whole view, so both share one coordinate space.
        m_tourOverlay = new TourOverlay(
            this, [this] { return collectTourAnchors(this, this); }, [this] { return m_tourStepIndex; },
            [this](int index) { m_tourStepIndex = index; }, [this] { finishTour(); });
    }
    Q_EMIT tourStateChanged();
}

// Reached through the overlay's own callback. The flag and the pointer are cleared before the
// signal, so listeners see the tour as over and a later startTour() builds a new overlay.
void MissionControlView::finishTour()
{
    m_isShowingTour = false;
    if (TourOverlay *overlay = tourOverlay())
        overlay->dismiss();
    m_tourOverlay = nullptr;
    Q_EMIT tourStateChanged();
}

void MissionControlView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Each time the view comes on screen, a selection that names no artist
    // is replaced by the artist on stage, the next or the first.
    ensureArtistSelection(m_ticker->now());
    refreshNow();
    m_ticker->start();
}

void MissionControlView::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // No refreshes run while the view is hidden unless the store or the selection changes;
    // showEvent catches up with the time.
    m_ticker->stop();
}

// The header, the workspace bar and the broadcast notification all open windows through here.
// Without a callback in the stores the request is dropped.
void MissionControlView::openWindow(const QString &identifier)
{
    if (m_stores.openWindow)
        m_stores.openWindow(identifier);
}

} // namespace scenovo
