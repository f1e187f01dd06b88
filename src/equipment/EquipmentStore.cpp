/*
 * Loads the inventory from a JSON file, keeps it in memory with the id of the selected item, and
 * writes the whole list back after a change. Edits find the selected item by id and follow one
 * order: change the list, emit itemsChanged, move the selection if needed, save. Listeners of
 * itemsChanged therefore see the new list but still the old selection. When no list can be read
 * and decoded, the store starts from the sample items.
 */
#include "equipment/EquipmentStore.h"

#include "platform/Diagnostics.h"
#include "platform/SafeFile.h"

#include <QDir>

#include <algorithm>

namespace scenovo {

namespace {

Equipment demonstrationItem(EquipmentCategory category, EquipmentStatus status, ReferenceSeconds now)
{
    Equipment item;
    item.id = QUuid::createUuid();
    item.category = category;
    item.status = status;
    item.lastChecked = now;
    return item;
}

} // namespace

const QList<Equipment> &sampleEquipment()
{
    // The list belongs to no single store, so its stamps come from currentReferenceSeconds and not
    // from a store's own clock.
    static const QList<Equipment> sample = [] {
        const ReferenceSeconds now = currentReferenceSeconds();

        Equipment led = demonstrationItem(EquipmentCategory::ledProcessor, EquipmentStatus::ready, now);
        led.name = QStringLiteral("MX40 Pro Main");
        led.manufacturer = QStringLiteral("NovaStar");
        led.model = QStringLiteral("MX40 Pro");
        led.ipAddress = QStringLiteral("192.168.10.101");
        led.firmware = QStringLiteral("1.5.2");
        led.serialNumber = QStringLiteral("MX40-DEMO-01");
        led.location = QStringLiteral("FOH");
        led.notes = QStringLiteral("Processeur principal du mur upstage.");

        Equipment processor = demonstrationItem(EquipmentCategory::videoProcessor, EquipmentStatus::attention, now);
        processor.name = QStringLiteral("E2 Main");
        processor.manufacturer = QStringLiteral("Barco");
        processor.model = QStringLiteral("E2 Gen 2");
        processor.ipAddress = QStringLiteral("192.168.10.50");
        processor.firmware = QStringLiteral("10.2");
        processor.serialNumber = QStringLiteral("E2-DEMO-01");
        processor.location = QStringLiteral("Régie vidéo");
        processor.notes = QStringLiteral("Vérifier le backup avant l'ouverture des portes.");

        Equipment server = demonstrationItem(EquipmentCategory::mediaServer, EquipmentStatus::ready, now);
        server.name = QStringLiteral("Resolume Main");
        server.manufacturer = QStringLiteral("Apple");
        server.model = QStringLiteral("Mac Studio");
        server.ipAddress = QStringLiteral("192.168.10.20");
        server.firmware = QStringLiteral("macOS");
        server.serialNumber = QStringLiteral("MS-DEMO-01");
        server.location = QStringLiteral("FOH");
        server.notes = QStringLiteral("Resolume Arena — sortie UHD 50 Hz.");

        return QList<Equipment> {led, processor, server};
    }();
    return sample;
}

// m_file is built from m_filePath, which works because the class declares m_filePath first;
// members are initialised in that order, not in the order written here.
EquipmentStore::EquipmentStore(const QString &folder, Clock clock, QObject *parent)
    : QObject(parent)
    , m_filePath(QDir(folder).filePath(QStringLiteral("equipment.json")))
    , m_file(m_filePath)
    , m_clock(std::move(clock))
{
    QDir().mkpath(folder);
    load();
}

void EquipmentStore::load()
{
    DataFileRead found = m_file.read();
    std::optional<QList<Equipment>> decoded;
    if (found.outcome == DataFileRead::Outcome::read) {
        decoded = decodeEquipmentList(found.bytes);
        // Bytes that were read but do not decode are handed to m_file before the sample takes
        // their place, since the next save goes through the same file.
        if (!decoded)
            m_file.keepBeforeReplacing(std::move(found.bytes));
    }
    // A file that decodes to an empty list stays empty, and then nothing is selected; the sample
    // is used only when there is no decoded list. It is copied, so edits here do not reach the
    // shared one. No signal is sent, as load runs in the constructor, before anyone can connect.
    m_items = decoded ? std::move(*decoded) : sampleEquipment();
    if (!m_items.isEmpty())
        m_selectedID = m_items.first().id;
}

void EquipmentStore::setItems(QList<Equipment> items)
{
    if (items == m_items)
        return;
    m_items = std::move(items);
    Q_EMIT itemsChanged();
}

void EquipmentStore::setSelectedID(const std::optional<QUuid> &id)
{
    if (id == m_selectedID)
        return;
    m_selectedID = id;
    Q_EMIT selectedIDChanged();
}

std::optional<Equipment> EquipmentStore::selectedEquipment() const
{
    if (!m_selectedID)
        return std::nullopt;
    const auto it = std::find_if(
        m_items.cbegin(), m_items.cend(), [this](const Equipment &item) { return item.id == *m_selectedID; });
    if (it == m_items.cend())
        return std::nullopt;
    return *it;
}

// The pointer leads into m_items and holds only until the list is next resized or replaced, so use
// it at once and do not keep it.
Equipment *EquipmentStore::selectedItem()
{
    if (!m_selectedID)
        return nullptr;
    for (Equipment &item : m_items) {
        if (item.id == *m_selectedID)
            return &item;
    }
    return nullptr;
}

void EquipmentStore::addEquipment()
{
    Equipment item;
    item.id = QUuid::createUuid();
    item.name = QStringLiteral("Nouvel équipement");
    item.category = EquipmentCategory::other;
    item.status = EquipmentStatus::ready;
    item.location = QStringLiteral("FOH");
    item.lastChecked = m_clock();
    m_items.append(item);
    Q_EMIT itemsChanged();
    setSelectedID(item.id);
    saveEquipment();
}

void EquipmentStore::duplicateSelectedEquipment()
{
    const auto selected = selectedEquipment();
    if (!selected)
        return;
    Equipment copy = *selected;
    copy.id = QUuid::createUuid();
    copy.name = selected->name + QStringLiteral(" — Copie");
    copy.lastChecked = m_clock();
    m_items.append(copy);
    Q_EMIT itemsChanged();
    setSelectedID(copy.id);
    saveEquipment();
}

void EquipmentStore::deleteSelectedEquipment()
{
    if (!m_selectedID)
        return;
    const QUuid removed = *m_selectedID;
    QList<Equipment> remaining = m_items;
    remaining.removeIf([&removed](const Equipment &item) { return item.id == removed; });
    // Listeners called here find no selected item, because the selection names the removed id
    // until the next line.
    setItems(std::move(remaining));
    // The selection falls back to the first item, not to a neighbour: deleting C from A, B, C
    // selects A.
    setSelectedID(m_items.isEmpty() ? std::nullopt : std::optional<QUuid>(m_items.first().id));
    saveEquipment();
}

// The three overloads below pass on a pointer to a member, and T follows from it. The signal and
// the save happen even when the value is unchanged, because the stamp is set again anyway.
template<typename T> void EquipmentStore::updateSelected(T Equipment::*field, const T &value)
{
    Equipment *item = selectedItem();
    if (!item)
        return;
    item->*field = value;
    item->lastChecked = m_clock();
    Q_EMIT itemsChanged();
    saveEquipment();
}

void EquipmentStore::updateSelectedEquipmentField(QString Equipment::*field, const QString &value)
{
    updateSelected(field, value);
}

void EquipmentStore::updateSelectedEquipmentField(EquipmentCategory Equipment::*field, EquipmentCategory value)
{
    updateSelected(field, value);
}

void EquipmentStore::updateSelectedEquipmentField(EquipmentStatus Equipment::*field, EquipmentStatus value)
{
    updateSelected(field, value);
}

void EquipmentStore::saveEquipment()
{
    const auto bytes = encodeEquipmentList(m_items);
    // Returning here skips the write, so the change stays in memory and the file keeps its earlier
    // content.
    if (!bytes) {
        logDiagnostic(QStringLiteral("The inventory was not saved: a date is not a finite number"));
        return;
    }
    m_file.write(*bytes);
}

} // namespace scenovo
