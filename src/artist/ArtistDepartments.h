#pragma once

#include "model/DepartmentModules.h"
#include "ui/DepartmentTabs.h"

#include <QString>

namespace scenovo {

// The tab of a department key among the festival's tabs; the video tab when
// none has the key.
DepartmentTab departmentTabForKey(const DepartmentModules &modules, const QString &key);

// "CONTACT " and the tab's title: the CONTACT section's title and key.
QString contactSectionTitle(const DepartmentModules &modules, const QString &key);
// "NOTES" for video, else "NOTES " and the tab's title.
QString notesSectionTitle(const DepartmentModules &modules, const QString &key);

// The department the sheet shows: the chosen key while the festival still has
// its tab, else video.
QString shownDepartmentKey(const DepartmentModules &modules, const QString &chosenKey);

} // namespace scenovo
