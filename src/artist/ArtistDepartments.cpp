/*
 * Resolves department keys against the tabs that the festival's modules give, and builds section
 * titles from the tab found.
 */
#include "artist/ArtistDepartments.h"

namespace scenovo {

DepartmentTab departmentTabForKey(const DepartmentModules &modules, const QString &key)
{
    const QList<DepartmentTab> tabs = departmentTabs(modules);
    for (const DepartmentTab &tab : tabs) {
        if (tab.key == key)
            return tab;
    }
    // first() needs a list that is not empty, so departmentTabs() must return at least one tab.
    return tabs.first();
}

QString contactSectionTitle(const DepartmentModules &modules, const QString &key)
{
    return QStringLiteral("CONTACT ") + departmentTabForKey(modules, key).title;
}

QString notesSectionTitle(const DepartmentModules &modules, const QString &key)
{
    // Tests the key as given, not the tab found: an unknown key still gets "NOTES " and the first
    // tab's title.
    if (key == QLatin1String(kVideoDepartmentKey))
        return QStringLiteral("NOTES");
    return QStringLiteral("NOTES ") + departmentTabForKey(modules, key).title;
}

QString shownDepartmentKey(const DepartmentModules &modules, const QString &chosenKey)
{
    if (departmentTabKeys(departmentTabs(modules)).contains(chosenKey))
        return chosenKey;
    return QString::fromLatin1(kVideoDepartmentKey);
}

} // namespace scenovo
