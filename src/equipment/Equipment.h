#pragma once

#include "platform/ReferenceDate.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QUuid>

#include <optional>

namespace scenovo {

// Declaration order is the order of every picker and list.
enum class EquipmentCategory {
    ledProcessor,
    videoProcessor,
    mediaServer,
    switcher,
    camera,
    converter,
    network,
    computer,
    display,
    other,
};

enum class EquipmentStatus {
    ready,
    attention,
    offline,
    maintenance,
};

// The raw value is the text stored in "equipment.json" and shown on screen.
QString rawValue(EquipmentCategory category);
QString displayName(EquipmentCategory category);
QString symbolName(EquipmentCategory category);
// Exact, case-sensitive match with a raw value; anything else gives no value.
std::optional<EquipmentCategory> equipmentCategoryFromRawValue(const QString &text);
const QList<EquipmentCategory> &allEquipmentCategories();
size_t qHash(EquipmentCategory category, size_t seed = 0);

QString rawValue(EquipmentStatus status);
std::optional<EquipmentStatus> equipmentStatusFromRawValue(const QString &text);
const QList<EquipmentStatus> &allEquipmentStatuses();
size_t qHash(EquipmentStatus status, size_t seed = 0);

struct Equipment
{
    QUuid id;
    QString name;
    QString manufacturer;
    QString model;
    EquipmentCategory category = EquipmentCategory::other;
    EquipmentStatus status = EquipmentStatus::ready;
    QString ipAddress;
    QString firmware;
    QString serialNumber;
    QString location;
    QString notes;
    ReferenceSeconds lastChecked = 0;

    // Texts compare code unit by code unit and the date exactly: any edit,
    // however small, is a change the store must announce.
    friend bool operator==(const Equipment &, const Equipment &) = default;
};

// All twelve keys, always; an absent or non-finite date cannot be encoded.
std::optional<QJsonObject> equipmentToJson(const Equipment &item);
// Every key required with its JSON type; unknown keys are ignored.
std::optional<Equipment> equipmentFromJson(const QJsonObject &object);

// The whole content of "equipment.json": one compact array, slashes escaped.
std::optional<QByteArray> encodeEquipmentList(const QList<Equipment> &items);
// No value when any element fails: a file is read whole or not at all.
std::optional<QList<Equipment>> decodeEquipmentList(const QByteArray &bytes);

} // namespace scenovo
