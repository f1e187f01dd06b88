#pragma once

#include "equipment/Equipment.h"
#include "platform/ReferenceDate.h"
#include "platform/SafeFile.h"
#include "platform/StoreFolder.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QUuid>

#include <functional>
#include <optional>

namespace scenovo {

// The three demonstration items, built once per process, so every store that
// falls back to them shows the same ids.
const QList<Equipment> &sampleEquipment();

// The one owner of the inventory and of "equipment.json". Every change is
// written at once; there is no undo.
class EquipmentStore : public QObject
{
    Q_OBJECT

public:
    // Stamps lastChecked; microsecond reference seconds so that two keystrokes
    // in a row never share a stamp.
    using Clock = std::function<ReferenceSeconds()>;

    explicit EquipmentStore(
        const QString &folder = defaultStoreFolder(), Clock clock = currentReferenceSeconds, QObject *parent = nullptr);

    const QList<Equipment> &items() const { return m_items; }
    std::optional<QUuid> selectedID() const { return m_selectedID; }
    void setSelectedID(const std::optional<QUuid> &id);
    std::optional<Equipment> selectedEquipment() const;
    QString filePath() const { return m_filePath; }

    void addEquipment();
    void duplicateSelectedEquipment();
    void deleteSelectedEquipment();
    // Pass the member to change, e.g. &Equipment::name; the stamp is always moved.
    void updateSelectedEquipmentField(QString Equipment::*field, const QString &value);
    void updateSelectedEquipmentField(EquipmentCategory Equipment::*field, EquipmentCategory value);
    void updateSelectedEquipmentField(EquipmentStatus Equipment::*field, EquipmentStatus value);
    void saveEquipment();

Q_SIGNALS:
    void itemsChanged();
    void selectedIDChanged();

private:
    void load();
    void setItems(QList<Equipment> items);
    Equipment *selectedItem();
    template<typename T> void updateSelected(T Equipment::*field, const T &value);

    QString m_filePath;
    DataFile m_file;
    Clock m_clock;
    QList<Equipment> m_items;
    std::optional<QUuid> m_selectedID;
};

} // namespace scenovo
