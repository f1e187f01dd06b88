/*
 * Compares and hashes the four department switches and converts them to and from JSON, with decode
 * as the entry point for a profile that holds them.
 */
#include "model/DepartmentModules.h"

#include "model/RecordCodec.h"

namespace scenovo {

namespace {
constexpr QLatin1StringView kRecord("DepartmentModules");
} // namespace

bool operator==(const DepartmentModules &a, const DepartmentModules &b)
{
    return a.audio == b.audio && a.light == b.light && a.rigging == b.rigging && a.sfx == b.sfx;
}

size_t qHash(const DepartmentModules &modules, size_t seed)
{
    codec::Hasher h {seed};
    h.field(modules.audio);
    h.field(modules.light);
    h.field(modules.rigging);
    h.field(modules.sfx);
    return h.seed;
}

QJsonObject toJson(const DepartmentModules &modules)
{
    QJsonObject object;
    // False is written out too, because the reader requires each of the four keys.
    object.insert(QStringLiteral("audio"), modules.audio);
    object.insert(QStringLiteral("light"), modules.light);
    object.insert(QStringLiteral("rigging"), modules.rigging);
    object.insert(QStringLiteral("sfx"), modules.sfx);
    return object;
}

std::optional<DepartmentModules> departmentModulesFromJson(const QJsonValue &value, QString *reason)
{
    if (!codec::requireObject(value, kRecord, reason))
        return std::nullopt;
    const QJsonObject object = value.toObject();
    codec::ObjectReader r(object, kRecord, reason);
    DepartmentModules m;
    // The false defaults of the struct do not stand in for a missing key: {"audio":true} fails
    // with "DepartmentModules.light: missing".
    if (r.required(QStringLiteral("audio"), m.audio) && r.required(QStringLiteral("light"), m.light)
        && r.required(QStringLiteral("rigging"), m.rigging) && r.required(QStringLiteral("sfx"), m.sfx))
        return m;
    return std::nullopt;
}

namespace codec {
bool decode(const QJsonValue &v, DepartmentModules &out, QString &why)
{
    // Inside a profile the reason nests, as in "FestivalProfile.departmentModules:
    // DepartmentModules.light: missing".
    return decodeRecord(v, out, why, departmentModulesFromJson);
}
} // namespace codec

} // namespace scenovo
