/*
 * Builds the widget tree of the planning window: a bar at its natural height on top, and below it
 * a panel that takes all the height left over.
 */
#include "planning/PlanningWindowView.h"

#include "planning/PlanningPanel.h"
#include "ui/FestivalWorkspaceBar.h"
#include "ui/SelectedArtistBinding.h"

#include <QVBoxLayout>

namespace scenovo {

PlanningWindowView::PlanningWindowView(const AppStores &stores, QWidget *parent)
    : QWidget(parent)
    , m_selectedArtist(new SelectedArtistBinding(stores.settings, this))
{
    setObjectName(QStringLiteral("planningWindowView"));
    setMinimumSize(kMinimumSize);
    setBackgroundRole(QPalette::Window);
    setAutoFillBackground(true);
    auto *stack = new QVBoxLayout(this);
    stack->setContentsMargins(18, 18, 18, 18);
    stack->setSpacing(14);
    m_workspaceBar = new FestivalWorkspaceBar(stores.openWindow, this);
    stack->addWidget(m_workspaceBar);
    // The panel takes the selection binding by reference, so the binding has to exist first; the
    // initializer list creates it.
    m_panel = new PlanningPanel(stores, *m_selectedArtist, this);
    stack->addWidget(m_panel, 1);
}

} // namespace scenovo
