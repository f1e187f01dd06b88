#pragma once

#include "equipment/Equipment.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <variant>

namespace scenovo {

enum class EquipmentPDFExportError {
    emptyInventory,
    renderFailed,
};

// The fixed French sentence shown to the user.
QString equipmentPDFExportErrorDescription(EquipmentPDFExportError error);

using InventoryPDFResult = std::variant<QByteArray, EquipmentPDFExportError>;

// A4 portrait pages of up to eight item cards each, in the order given, under
// the festival's name; the text stays selectable. Fails before drawing
// anything when there is no item.
InventoryPDFResult inventoryPDFData(const QList<Equipment> &items, const QString &festivalName);

} // namespace scenovo
