/*
 * Reads and changes single switches of the current project's profile. Each setter copies the
 * profile, edits the copy and hands it whole to the store, so the other fields keep their values.
 */
#include "ui/ProfileHelpers.h"

#include "store/FestivalStore.h"

namespace scenovo {

bool departmentModuleEnabled(const FestivalStore &store, DepartmentModuleSwitch module)
{
    return store.currentProject().profile.departmentModules.*module;
}

void setDepartmentModuleEnabled(FestivalStore &store, DepartmentModuleSwitch module, bool enabled)
{
    FestivalProfile profile = store.currentProject().profile;
    profile.departmentModules.*module = enabled;
    store.updateCurrentProfile(profile);
}

void setUseFestivalLogo(FestivalStore &store, bool use)
{
    FestivalProfile profile = store.currentProject().profile;
    // Asking for true while logoData is empty stores false; asking for false needs no logo.
    profile.useFestivalLogo = use && profile.logoData.has_value();
    store.updateCurrentProfile(profile);
}

void setUseOperatorLogo(FestivalStore &store, bool use)
{
    FestivalProfile profile = store.currentProject().profile;
    profile.useOperatorLogo = use && profile.operatorLogoData.has_value();
    store.updateCurrentProfile(profile);
}

} // namespace scenovo
