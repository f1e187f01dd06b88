#include "equipment/Equipment.h"

#include "platform/JsonText.h"
#include "platform/UuidText.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>

#include <array>
#include <cmath>

namespace scenovo {

namespace {

struct CategoryText
{
    EquipmentCategory category;
    const char16_t *raw;
    const char16_t *symbol;
};

constexpr std::array<CategoryText, 10> categoryTexts {{
    {EquipmentCategory::ledProcessor, u"Processeur LED", u"rectangle.grid.3x2"},
    {EquipmentCategory::videoProcessor, u"Processeur vidéo", u"rectangle.3.group"},
    {EquipmentCategory::mediaServer, u"Media Server", u"server.rack"},
    {EquipmentCategory::switcher, u"Mélangeur / Switcher", u"slider.horizontal.3"},
    {EquipmentCategory::camera, u"Caméra", u"video"},
    {EquipmentCategory::converter, u"Convertisseur", u"arrow.triangle.2.circlepath"},
    {EquipmentCategory::network, u"Réseau", u"network"},
    {EquipmentCategory::computer, u"Ordinateur", u"desktopcomputer"},
    {EquipmentCategory::display, u"Écran / Moniteur", u"display"},
    {EquipmentCategory::other, u"Autre", u"shippingbox"},
}};

struct StatusText
{
    EquipmentStatus status;
    const char16_t *raw;
};

constexpr std::array<StatusText, 4> statusTexts {{
    {EquipmentStatus::ready, u"Prêt"},
    {EquipmentStatus::attention, u"À vérifier"},
    {EquipmentStatus::offline, u"Hors ligne"},
    {EquipmentStatus::maintenance, u"Maintenance"},
}};

const CategoryText &textsOf(EquipmentCategory category)
{
    return categoryTexts[static_cast<size_t>(category)];
}

std::optional<QString> stringField(const QJsonObject &object, QLatin1StringView key)
{
    const QJsonValue value = object.value(key);
    if (!value.isString())
        return std::nullopt;
    return value.toString();
}

// Keys in the order QJsonObject keeps them, so the bytes are the ones a
// QJsonDocument would give: a reader sees no difference between the two.
bool appendItem(QByteArray &out, const Equipment &item)
{
    const auto field = [&out](const char *key, QStringView text) {
        out.append(key);
        appendJsonString(out, text);
    };
    field("{\"category\":", rawValue(item.category));
    field(",\"firmware\":", item.firmware);
    out.append(",\"id\":");
    appendJsonUuid(out, item.id);
    field(",\"ipAddress\":", item.ipAddress);
    out.append(",\"lastChecked\":");
    if (!appendJsonNumber(out, item.lastChecked))
        return false;
    field(",\"location\":", item.location);
    field(",\"manufacturer\":", item.manufacturer);
    field(",\"model\":", item.model);
    field(",\"name\":", item.name);
    field(",\"notes\":", item.notes);
    field(",\"serialNumber\":", item.serialNumber);
    field(",\"status\":", rawValue(item.status));
    out.append('}');
    return true;
}

} // namespace

QString rawValue(EquipmentCategory category)
{
    return QString::fromUtf16(textsOf(category).raw);
}

QString displayName(EquipmentCategory category)
{
    return rawValue(category);
}

QString symbolName(EquipmentCategory category)
{
    return QString::fromUtf16(textsOf(category).symbol);
}

std::optional<EquipmentCategory> equipmentCategoryFromRawValue(const QString &text)
{
    for (const CategoryText &entry : categoryTexts) {
        if (text == QStringView(entry.raw))
            return entry.category;
    }
    return std::nullopt;
}

const QList<EquipmentCategory> &allEquipmentCategories()
{
    static const QList<EquipmentCategory> all = [] {
        QList<EquipmentCategory> list;
        for (const CategoryText &entry : categoryTexts)
            list.append(entry.category);
        return list;
    }();
    return all;
}

size_t qHash(EquipmentCategory category, size_t seed)
{
    return ::qHash(rawValue(category), seed);
}

QString rawValue(EquipmentStatus status)
{
    return QString::fromUtf16(statusTexts[static_cast<size_t>(status)].raw);
}

std::optional<EquipmentStatus> equipmentStatusFromRawValue(const QString &text)
{
    for (const StatusText &entry : statusTexts) {
        if (text == QStringView(entry.raw))
            return entry.status;
    }
    return std::nullopt;
}

const QList<EquipmentStatus> &allEquipmentStatuses()
{
    static const QList<EquipmentStatus> all = [] {
        QList<EquipmentStatus> list;
        for (const StatusText &entry : statusTexts)
            list.append(entry.status);
        return list;
    }();
    return all;
}

size_t qHash(EquipmentStatus status, size_t seed)
{
    return ::qHash(rawValue(status), seed);
}

std::optional<QJsonObject> equipmentToJson(const Equipment &item)
{
    // JSON has no form for NaN or infinity; writing one would corrupt the file.
    if (!std::isfinite(item.lastChecked))
        return std::nullopt;
    QJsonObject object;
    object.insert(QLatin1StringView("id"), uuidText(item.id));
    object.insert(QLatin1StringView("name"), item.name);
    object.insert(QLatin1StringView("manufacturer"), item.manufacturer);
    object.insert(QLatin1StringView("model"), item.model);
    object.insert(QLatin1StringView("category"), rawValue(item.category));
    object.insert(QLatin1StringView("status"), rawValue(item.status));
    object.insert(QLatin1StringView("ipAddress"), item.ipAddress);
    object.insert(QLatin1StringView("firmware"), item.firmware);
    object.insert(QLatin1StringView("serialNumber"), item.serialNumber);
    object.insert(QLatin1StringView("location"), item.location);
    object.insert(QLatin1StringView("notes"), item.notes);
    object.insert(QLatin1StringView("lastChecked"), item.lastChecked);
    return object;
}

std::optional<Equipment> equipmentFromJson(const QJsonObject &object)
{
    const auto idText = stringField(object, QLatin1StringView("id"));
    const auto name = stringField(object, QLatin1StringView("name"));
    const auto manufacturer = stringField(object, QLatin1StringView("manufacturer"));
    const auto model = stringField(object, QLatin1StringView("model"));
    const auto categoryText = stringField(object, QLatin1StringView("category"));
    const auto statusText = stringField(object, QLatin1StringView("status"));
    const auto ipAddress = stringField(object, QLatin1StringView("ipAddress"));
    const auto firmware = stringField(object, QLatin1StringView("firmware"));
    const auto serialNumber = stringField(object, QLatin1StringView("serialNumber"));
    const auto location = stringField(object, QLatin1StringView("location"));
    const auto notes = stringField(object, QLatin1StringView("notes"));
    const QJsonValue lastChecked = object.value(QLatin1StringView("lastChecked"));
    if (!idText || !name || !manufacturer || !model || !categoryText || !statusText || !ipAddress || !firmware
        || !serialNumber || !location || !notes || !lastChecked.isDouble())
        return std::nullopt;

    const auto id = uuidFromText(*idText);
    const auto category = equipmentCategoryFromRawValue(*categoryText);
    const auto status = equipmentStatusFromRawValue(*statusText);
    if (!id || !category || !status)
        return std::nullopt;

    Equipment item;
    item.id = *id;
    item.name = *name;
    item.manufacturer = *manufacturer;
    item.model = *model;
    item.category = *category;
    item.status = *status;
    item.ipAddress = *ipAddress;
    item.firmware = *firmware;
    item.serialNumber = *serialNumber;
    item.location = *location;
    item.notes = *notes;
    item.lastChecked = lastChecked.toDouble();
    return item;
}

std::optional<QByteArray> encodeEquipmentList(const QList<Equipment> &items)
{
    QByteArray out;
    out.reserve(64 + items.size() * 400);
    out.append('[');
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (i > 0)
            out.append(',');
        if (!appendItem(out, items.at(i)))
            return std::nullopt;
    }
    out.append(']');
    return out;
}

std::optional<QList<Equipment>> decodeEquipmentList(const QByteArray &bytes)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isArray())
        return std::nullopt;
    const QJsonArray array = document.array();
    QList<Equipment> items;
    items.reserve(array.size());
    for (const QJsonValue &value : array) {
        if (!value.isObject())
            return std::nullopt;
        auto item = equipmentFromJson(value.toObject());
        if (!item)
            return std::nullopt;
        items.append(std::move(*item));
    }
    return items;
}

} // namespace scenovo
