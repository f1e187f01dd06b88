#pragma once

#include "festivals/ProjectChooserView.h"
#include "platform/Clock.h"
#include "ui/AppStores.h"

#include <QPointer>
#include <QWidget>

namespace scenovo {

class MissionControlView;

inline constexpr char kHasSeenTourKey[] = "kvxHasSeenTour";

// The main window's root: Mission Control, with the welcome sheet over it
// each time the window opens. The first dismissal of the sheet ever records
// "kvxHasSeenTour" at once and starts the guided tour 0.3 s later.
class ContentView : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kTourDelayMsecs = 300;

    ContentView(const AppStores &stores, QWidget *parent = nullptr, WallClock clock = systemWallClock());

    MissionControlView *missionControl() const { return m_missionControl; }
    // The welcome sheet while it is up; null once it is dismissed.
    ProjectChooserView *projectChooser() const { return m_projectChooser; }
    bool isShowingProjectChooser() const { return m_isShowingProjectChooser; }

    // Runs after every dismissal of the welcome sheet.
    void startTourIfNeeded();

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void presentProjectChooser();

    AppStores m_stores;
    MissionControlView *m_missionControl = nullptr;
    QPointer<ProjectChooserView> m_projectChooser;
    bool m_isShowingProjectChooser = true;
    bool m_hasPresented = false;
};

} // namespace scenovo
