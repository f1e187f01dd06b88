#pragma once

#include "live/ShowTimeRules.h"
#include "model/Artist.h"
#include "platform/Clock.h"
#include "ui/AppStores.h"

#include <QDateTime>
#include <QPointer>
#include <QWidget>

#include <optional>

class QVBoxLayout;

namespace scenovo {

class DepartmentTabBar;
class FestivalWorkspaceBar;
class HeaderView;
class SecondTicker;
class TourOverlay;

// The main window's dashboard: the header with the clock and countdown, the
// workspace bar, the department tabs when the festival has modules, and the
// work area of the selected tab. It refreshes at the start of every second
// while it is on screen, hosts the guided tour and opens the LIVE window when
// the header or the remote control asks for it.
class MissionControlView : public QWidget
{
    Q_OBJECT
public:
    explicit MissionControlView(
        const AppStores &stores, QWidget *parent = nullptr, WallClock clock = systemWallClock());
    ~MissionControlView() override;

    // One refresh at `now`; the next show is read again from the store when it
    // can have changed (see NextShowCache).
    void refresh(const QDateTime &now);

    std::optional<Artist> nextArtist() const { return m_nextArtist; }
    QString selectedMainTab() const { return m_selectedMainTab; }
    void setSelectedMainTab(const QString &key);

    bool isShowingTour() const { return m_isShowingTour; }
    int tourStepIndex() const { return m_tourStepIndex; }
    void setTourStepIndex(int index) { m_tourStepIndex = index; }
    void startTour();
    void finishTour();

    HeaderView *header() const { return m_header; }
    FestivalWorkspaceBar *workspaceBar() const { return m_workspaceBar; }
    // Null while the festival has no department module.
    DepartmentTabBar *tabBar() const { return m_tabBar; }
    // The area under the tabs that shows the selected tab's work.
    QWidget *workArea() const { return m_workArea; }
    SecondTicker *ticker() const { return m_ticker; }
    // The tour drawn over this view while it is shown.
    TourOverlay *tourOverlay() const;

Q_SIGNALS:
    void tourStateChanged();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void openWindow(const QString &identifier);
    void refreshNow();
    void refreshTabs();

    AppStores m_stores;
    NextShowCache m_nextShow;
    SecondTicker *m_ticker = nullptr;
    QVBoxLayout *m_layout = nullptr;
    HeaderView *m_header = nullptr;
    FestivalWorkspaceBar *m_workspaceBar = nullptr;
    QWidget *m_tabBarHolder = nullptr;
    DepartmentTabBar *m_tabBar = nullptr;
    QPointer<QWidget> m_tourOverlay;
    QWidget *m_workArea = nullptr;

    std::optional<Artist> m_nextArtist;
    QString m_selectedMainTab;
    bool m_isShowingTour = false;
    int m_tourStepIndex = 0;
};

} // namespace scenovo
