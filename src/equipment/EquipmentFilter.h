#pragma once

#include "equipment/Equipment.h"

#include <QList>
#include <QString>

#include <optional>

namespace scenovo {

// What the equipment list shows: the items of `category` (all when none)
// whose joined texts contain the trimmed query, letter case folded in the
// user's locale and accents kept; sorted by name, case-insensitively in the
// user's locale, equal names in store order. Firmware, category and status
// are not searched.
QList<Equipment> filteredItems(
    const QList<Equipment> &items, const QString &searchText, const std::optional<EquipmentCategory> &category);

// The two steps of filteredItems. Filtering keeps the order, so a list sorted
// once when the items change serves every keystroke of a search.
QList<Equipment> sortedByName(const QList<Equipment> &items);
QList<Equipment> matchingItems(
    const QList<Equipment> &items, const QString &searchText, const std::optional<EquipmentCategory> &category);

// The file name proposed for the inventory PDF, without its extension:
// "Inventaire_" and the festival name with spaces, slashes and control
// characters made "_", so the name never points into a folder.
QString inventoryFileName(const QString &festivalName);

} // namespace scenovo
