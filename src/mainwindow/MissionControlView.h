#pragma once

#include "live/ShowTimeRules.h"
#include "model/Artist.h"
#include "platform/Clock.h"
#include "ui/AppStores.h"

#include <QDateTime>
#include <QHash>
#include <QPointer>
#include <QWidget>

#include <optional>

class QSplitter;
class QStackedWidget;
class QVBoxLayout;

namespace scenovo {

class ArtistPanel;
class DepartmentNotesView;
class DepartmentTabBar;
class FestivalWorkspaceBar;
class HeaderView;
class PlanningPanel;
class SecondTicker;
class SelectedArtistBinding;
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

    // One refresh at `now`, in place; the next show is read again from the
    // store when it can have changed (see NextShowCache).
    void refresh(const QDateTime &now);

    static constexpr int kPlanningMinimumWidth = 850;
    static constexpr int kSheetMinimumWidth = 380;
    static constexpr int kSheetIdealWidth = 520;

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
    // The area under the tabs that shows the selected tab's work: the split
    // view for "video", the department's notes for a department tab, an empty
    // page for a key that names no tab. Each page is built once and kept.
    QStackedWidget *workArea() const { return m_workArea; }
    QWidget *shownWorkPage() const;
    QWidget *emptyWorkPage() const { return m_emptyPage; }
    QSplitter *splitView() const { return m_split; }
    PlanningPanel *planningPanel() const { return m_planningPanel; }
    ArtistPanel *artistPanel() const { return m_artistPanel; }
    // The notes view of a department key once it was shown; null before.
    DepartmentNotesView *notesView(const QString &key) const { return m_notesViews.value(key); }
    SelectedArtistBinding *selectionBinding() const { return m_selection; }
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
    void refreshSheet(const QDateTime &now);
    void showWorkPage();
    void ensureArtistSelection(const QDateTime &now);
    QWidget *makeSplitPage();

    AppStores m_stores;
    NextShowCache m_nextShow;
    SecondTicker *m_ticker = nullptr;
    QVBoxLayout *m_layout = nullptr;
    HeaderView *m_header = nullptr;
    FestivalWorkspaceBar *m_workspaceBar = nullptr;
    QWidget *m_tabBarHolder = nullptr;
    DepartmentTabBar *m_tabBar = nullptr;
    QPointer<QWidget> m_tourOverlay;
    SelectedArtistBinding *m_selection = nullptr;
    QStackedWidget *m_workArea = nullptr;
    QWidget *m_emptyPage = nullptr;
    QWidget *m_splitPage = nullptr;
    QSplitter *m_split = nullptr;
    PlanningPanel *m_planningPanel = nullptr;
    ArtistPanel *m_artistPanel = nullptr;
    QHash<QString, DepartmentNotesView *> m_notesViews;

    std::optional<Artist> m_nextArtist;
    QString m_selectedMainTab;
    bool m_isShowingTour = false;
    int m_tourStepIndex = 0;
};

} // namespace scenovo
