/*
 * Converts equipment records to and from JSON and gives their categories and statuses a text form.
 * Two constant tables link each enum value to its text, and conversions in both directions, the
 * lists of all values and the hashes draw on them. One field list, forEachEquipmentField, drives
 * reading as well as writing, so a field added there reaches both. Failures come back as an empty
 * optional, and a list is converted whole or not at all.
 */
#include "equipment/Equipment.h"

#include "model/RecordCodec.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>

#include <array>
#include <cmath>

namespace scenovo {

namespace {

// raw is at once the stored text and the displayed name, so rewording it also stops records saved
// with the old wording from being read.
struct CategoryText
{
    EquipmentCategory category;
    const char16_t *raw;
    const char16_t *symbol;
};

// Rows must stand in the order of the enum's values, counted from 0, because textsOf uses the
// value as an index.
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

// The same rule applies here: rawValue indexes this table by the status value, so row order
// matters.
constexpr std::array<StatusText, 4> statusTexts {{
    {EquipmentStatus::ready, u"Prêt"},
    {EquipmentStatus::attention, u"À vérifier"},
    {EquipmentStatus::offline, u"Hors ligne"},
    {EquipmentStatus::maintenance, u"Maintenance"},
}};

// The index is not range-checked, so category must be a value that has a row in the table.
const CategoryText &textsOf(EquipmentCategory category)
{
    return categoryTexts[static_cast<size_t>(category)];
}

constexpr QLatin1StringView kRecord("Equipment");

// The twelve fields with their keys, sorted by key: the order QJsonObject
// keeps, so the bytes written straight are the ones a QJsonDocument gives.
constexpr auto forEachEquipmentField = [](auto &&f) {
    // The && chain visits fields in order and stops at the first one for which f returns false, so
    // f has to return true to go on.
    return f("category", &Equipment::category) && f("firmware", &Equipment::firmware) && f("id", &Equipment::id)
        && f("ipAddress", &Equipment::ipAddress) && f("lastChecked", &Equipment::lastChecked)
        && f("location", &Equipment::location) && f("manufacturer", &Equipment::manufacturer)
        && f("model", &Equipment::model) && f("name", &Equipment::name) && f("notes", &Equipment::notes)
        && f("serialNumber", &Equipment::serialNumber) && f("status", &Equipment::status);
};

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
        // The match is exact, including case and accents: "Caméra" is found, "camera" is not.
        if (text == QStringView(entry.raw))
            return entry.category;
    }
    return std::nullopt;
}

const QList<EquipmentCategory> &allEquipmentCategories()
{
    // Filled on the first call in table order; the returned reference stays valid for later calls.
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
    // The leading :: selects Qt's overload for QString over the ones in this namespace. Equal
    // categories share one text and therefore hash alike.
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
    return codec::toJsonObject(item, forEachEquipmentField);
}

std::optional<Equipment> equipmentFromJson(const QJsonObject &object)
{
    codec::ObjectReader r(object, kRecord, nullptr);
    Equipment item;
    // The callback receives a key and a pointer to member, and the member's type picks the
    // conversion at compile time. if constexpr is needed because a branch for one type would not
    // compile for the others.
    const bool read = forEachEquipmentField([&](const char *key, auto member) {
        auto &value = item.*member;
        using T = std::decay_t<decltype(value)>;
        const QString name = QString::fromLatin1(key);
        if constexpr (std::is_same_v<T, EquipmentCategory>)
            return codec::requiredRawValue(r, name, value, equipmentCategoryFromRawValue);
        else if constexpr (std::is_same_v<T, EquipmentStatus>)
            return codec::requiredRawValue(r, name, value, equipmentStatusFromRawValue);
        else
            return r.required(name, value);
    });
    // One failed field rejects the record; the partly filled item is dropped here and never
    // reaches the caller.
    if (!read)
        return std::nullopt;
    return item;
}

std::optional<QByteArray> encodeEquipmentList(const QList<Equipment> &items)
{
    QByteArray out;
    // A size estimate that saves reallocations, not a limit: two items reserve 864 bytes, and
    // longer text still makes the buffer grow.
    out.reserve(64 + items.size() * 400);
    out.append('[');
    for (qsizetype i = 0; i < items.size(); ++i) {
        // The comma goes before every item but the first, so an empty list gives [] and no comma
        // trails.
        if (i > 0)
            out.append(',');
        // A failing item discards everything written so far, so the caller gets no truncated
        // array.
        if (!codec::appendObject(out, items.at(i), forEachEquipmentField))
            return std::nullopt;
    }
    out.append(']');
    return out;
}

std::optional<QList<Equipment>> decodeEquipmentList(const QByteArray &bytes)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    // Empty input is a parse error and gives nullopt, while [] gives an empty list, so callers can
    // tell unreadable data from no equipment.
    if (error.error != QJsonParseError::NoError || !document.isArray())
        return std::nullopt;
    const QJsonArray array = document.array();
    QList<Equipment> items;
    items.reserve(array.size());
    for (const QJsonValue &value : array) {
        // One element that is not an object, or fails to decode below, rejects the whole list, so
        // a shortened list cannot pass for the full one.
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
