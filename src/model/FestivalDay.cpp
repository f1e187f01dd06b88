/*
 * Compares, hashes and converts festival days to and from JSON, one at a time or, through decode,
 * as the whole day list of a profile.
 */
#include "model/FestivalDay.h"

#include "model/RecordCodec.h"

namespace scenovo {

namespace {
constexpr QLatin1StringView kRecord("FestivalDay");
} // namespace

bool operator==(const FestivalDay &a, const FestivalDay &b)
{
    using codec::fieldEqual;
    // Names are compared by canonical equivalence and dates as exact numbers, with no tolerance.
    return fieldEqual(a.id, b.id) && fieldEqual(a.name, b.name) && fieldEqual(a.date, b.date);
}

size_t qHash(const FestivalDay &day, size_t seed)
{
    codec::Hasher h {seed};
    h.field(day.id);
    h.field(day.name);
    h.field(day.date);
    return h.seed;
}

QJsonObject toJson(const FestivalDay &day)
{
    QJsonObject object;
    codec::put(object, QStringLiteral("id"), day.id);
    codec::put(object, QStringLiteral("name"), day.name);
    codec::put(object, QStringLiteral("date"), day.date);
    return object;
}

std::optional<FestivalDay> festivalDayFromJson(const QJsonValue &value, QString *reason)
{
    if (!codec::requireObject(value, kRecord, reason))
        return std::nullopt;
    const QJsonObject object = value.toObject();
    codec::ObjectReader r(object, kRecord, reason);
    FestivalDay day;
    // No key has a default here, so a missing or null date fails the day instead of leaving it at
    // 0.0.
    if (r.required(QStringLiteral("id"), day.id) && r.required(QStringLiteral("name"), day.name)
        && r.required(QStringLiteral("date"), day.date))
        return day;
    return std::nullopt;
}

namespace codec {
bool decode(const QJsonValue &v, QList<FestivalDay> &out, QString &why)
{
    // One bad day fails the list and leaves out untouched; a third entry without a date gives "[2]
    // FestivalDay.date: missing".
    return decodeList(v, out, why, festivalDayFromJson);
}
} // namespace codec

} // namespace scenovo
