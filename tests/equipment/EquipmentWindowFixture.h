#pragma once

#include "equipment/EquipmentStore.h"
#include "support/MainWindowFixture.h"

#include <QFile>

#include <memory>

namespace scenovo::test {

// The equipment window's stores over an empty folder, with a clock that
// moves one second at each reading so every stamp is distinct and known.
class EquipmentWindowFixture : public MainWindowFixture
{
protected:
    EquipmentWindowFixture()
    {
        equipment = std::make_unique<EquipmentStore>(equipmentFolder.path(), [this] { return ++now; });
        stores.equipmentStore = equipment.get();
    }

    // Saved items, as another process would read the file.
    QList<Equipment> itemsOnDisk() const
    {
        QFile file(equipment->filePath());
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return decodeEquipmentList(file.readAll()).value_or(QList<Equipment> {});
    }

    bool fileExists() const { return QFile::exists(equipment->filePath()); }

    TempStoreFolder equipmentFolder;
    ReferenceSeconds now = 1000;
    std::unique_ptr<EquipmentStore> equipment;
};

} // namespace scenovo::test
