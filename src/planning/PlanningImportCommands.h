#pragma once

namespace scenovo {

class PlanningPanel;

// Gives a planning panel its import commands, the format help popup and the
// onboarding hint over it; all of them live as long as the panel.
void attachImportCommands(PlanningPanel &panel);

} // namespace scenovo
