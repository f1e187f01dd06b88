#pragma once

#include "equipment/Equipment.h"

#include <QColor>
#include <QString>

#include <optional>

namespace scenovo {

// The one colour of a status in the equipment window, shared by the list
// rows and the editor's badge; grey when there is no item.
QColor statusColor(const std::optional<EquipmentStatus> &status);

// The glyph drawn for a category, standing in for its symbol.
QString categoryGlyph(EquipmentCategory category);

} // namespace scenovo
