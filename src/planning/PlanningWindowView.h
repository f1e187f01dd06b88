#pragma once

#include "ui/AppStores.h"

#include <QWidget>

namespace scenovo {

class FestivalWorkspaceBar;
class PlanningPanel;
class SelectedArtistBinding;

// The planning window: the workspace bar over the planning panel, on the
// window background.
class PlanningWindowView : public QWidget
{
    Q_OBJECT
public:
    static constexpr QSize kMinimumSize {1080, 720};

    explicit PlanningWindowView(const AppStores &stores, QWidget *parent = nullptr);

    PlanningPanel *panel() const { return m_panel; }
    FestivalWorkspaceBar *workspaceBar() const { return m_workspaceBar; }

private:
    SelectedArtistBinding *m_selectedArtist = nullptr;
    FestivalWorkspaceBar *m_workspaceBar = nullptr;
    PlanningPanel *m_panel = nullptr;
};

} // namespace scenovo
