#pragma once

#include "model/DepartmentModules.h"

namespace scenovo {

class FestivalStore;

// One switch of DepartmentModules, named the way the settings bind it.
using DepartmentModuleSwitch = bool DepartmentModules::*;

// The switch in the current festival, read afresh at each call.
bool departmentModuleEnabled(const FestivalStore &store, DepartmentModuleSwitch module);
// Writes the whole profile back, even when the switch already has the value.
void setDepartmentModuleEnabled(FestivalStore &store, DepartmentModuleSwitch module, bool enabled);

// A logo is shown only when there is one: without its bytes the switch is
// stored off. The profile is written in every case.
void setUseFestivalLogo(FestivalStore &store, bool use);
void setUseOperatorLogo(FestivalStore &store, bool use);

} // namespace scenovo
