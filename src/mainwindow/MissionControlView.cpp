#include "mainwindow/MissionControlView.h"

#include "live/SecondTicker.h"
#include "live/ShowTimeRules.h"
#include "mainwindow/HeaderView.h"
#include "mainwindow/TourOverlay.h"
#include "platform/NotificationHub.h"
#include "store/FestivalStore.h"
#include "ui/DepartmentTabs.h"
#include "ui/FestivalWorkspaceBar.h"
#include "ui/KVXPalette.h"
#include "ui/SceneIds.h"
#include "ui/TourAnchor.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace scenovo {

MissionControlView::MissionControlView(const AppStores &stores, QWidget *parent, WallClock clock)
    : QWidget(parent)
    , m_stores(stores)
    , m_ticker(new SecondTicker(std::move(clock), this))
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
    m_tabBarHolder->hide();

    // The work of the selected tab goes here.
    m_workArea = new QWidget(this);
    m_workArea->setObjectName(QStringLiteral("workArea"));
    m_layout->addWidget(m_workArea, 1);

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
    refreshNow();
}

MissionControlView::~MissionControlView() = default;

void MissionControlView::refresh(const QDateTime &now)
{
    FestivalStore *store = m_stores.festivalStore;
    m_nextArtist = store ? m_nextShow.next(*store, now) : std::nullopt;
    m_header->setNextArtist(m_nextArtist);
    m_header->refresh(now);
    refreshTabs();
    if (TourOverlay *overlay = tourOverlay())
        overlay->refresh();
}

void MissionControlView::refreshNow()
{
    m_nextShow.invalidate();
    refresh(m_ticker->now());
}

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
        return;
    }
    if (!m_tabBar) {
        m_tabBar = new DepartmentTabBar(m_tabBarHolder);
        m_tabBar->setSelection(m_selectedMainTab);
        connect(m_tabBar, &DepartmentTabBar::selectionRequested, this, &MissionControlView::setSelectedMainTab);
        m_tabBarHolder->layout()->addWidget(m_tabBar);
        m_tabBarHolder->show();
    }
    m_tabBar->setTabs(tabs);
}

void MissionControlView::setSelectedMainTab(const QString &key)
{
    m_selectedMainTab = key;
    if (m_tabBar)
        m_tabBar->setSelection(key);
}

TourOverlay *MissionControlView::tourOverlay() const
{
    return static_cast<TourOverlay *>(m_tourOverlay.data());
}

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
    refreshNow();
    m_ticker->start();
}

void MissionControlView::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    m_ticker->stop();
}

void MissionControlView::openWindow(const QString &identifier)
{
    if (m_stores.openWindow)
        m_stores.openWindow(identifier);
}

} // namespace scenovo
