/*
 * Converts a festival profile to and from JSON, compares and hashes it, and finds its selected
 * day. Equality, hashing and writing walk the one field list in forEachProfileField. Reading does
 * not: festivalProfileFromJson takes the keys in its own order, because some are required, some
 * have defaults and some depend on values read before them. A field added to the list alone would
 * therefore be saved but not loaded.
 */
#include "model/FestivalProfile.h"

#include "model/RecordCodec.h"

namespace scenovo {

namespace {
constexpr QLatin1StringView kRecord("FestivalProfile");

// The && chain stops at the first visit that returns false, so a visitor that has to reach every
// field must return true.
template<class F> bool forEachProfileField(F &&f)
{
    return f(QStringLiteral("id"), &FestivalProfile::id) && f(QStringLiteral("name"), &FestivalProfile::name)
        && f(QStringLiteral("location"), &FestivalProfile::location)
        && f(QStringLiteral("date"), &FestivalProfile::date) && f(QStringLiteral("days"), &FestivalProfile::days)
        && f(QStringLiteral("selectedDayID"), &FestivalProfile::selectedDayID)
        && f(QStringLiteral("selectedStage"), &FestivalProfile::selectedStage)
        && f(QStringLiteral("isArchived"), &FestivalProfile::isArchived)
        && f(QStringLiteral("logoData"), &FestivalProfile::logoData)
        && f(QStringLiteral("useFestivalLogo"), &FestivalProfile::useFestivalLogo)
        && f(QStringLiteral("operatorLogoData"), &FestivalProfile::operatorLogoData)
        && f(QStringLiteral("useOperatorLogo"), &FestivalProfile::useOperatorLogo)
        && f(QStringLiteral("stages"), &FestivalProfile::stages)
        && f(QStringLiteral("technicalDocuments"), &FestivalProfile::technicalDocuments)
        && f(QStringLiteral("visuals3D"), &FestivalProfile::visuals3D)
        && f(QStringLiteral("ledScreenCount"), &FestivalProfile::ledScreenCount)
        && f(QStringLiteral("ledScreens"), &FestivalProfile::ledScreens)
        && f(QStringLiteral("electricalDistribution"), &FestivalProfile::electricalDistribution)
        && f(QStringLiteral("pixelMapping"), &FestivalProfile::pixelMapping)
        && f(QStringLiteral("pixelMappingDocuments"), &FestivalProfile::pixelMappingDocuments)
        && f(QStringLiteral("departmentModules"), &FestivalProfile::departmentModules)
        && f(QStringLiteral("audioNotes"), &FestivalProfile::audioNotes)
        && f(QStringLiteral("lightNotes"), &FestivalProfile::lightNotes)
        && f(QStringLiteral("riggingNotes"), &FestivalProfile::riggingNotes)
        && f(QStringLiteral("sfxNotes"), &FestivalProfile::sfxNotes);
}
} // namespace

std::optional<FestivalDay> FestivalProfile::selectedDay() const
{
    if (days.isEmpty())
        return std::nullopt;
    if (selectedDayID) {
        // With duplicate ids the first match wins, and an id that matches no day falls through to
        // the first day.
        for (const FestivalDay &day : days) {
            if (day.id == *selectedDayID)
                return day;
        }
    }
    return days.first();
}

bool operator==(const FestivalProfile &a, const FestivalProfile &b)
{
    // The comparison result is the visitor's return value, so the walk ends at the first differing
    // field.
    return forEachProfileField([&](const QString &, auto member) { return codec::fieldEqual(a.*member, b.*member); });
}

size_t qHash(const FestivalProfile &profile, size_t seed)
{
    codec::Hasher h {seed};
    forEachProfileField([&](const QString &, auto member) {
        h.field(profile.*member);
        // Returning false would leave the later fields out of the hash.
        return true;
    });
    return h.seed;
}

QJsonObject toJson(const FestivalProfile &profile)
{
    QJsonObject object;
    forEachProfileField([&](const QString &key, auto member) {
        // An absent optional adds no key, while an optional holding an empty list is written as
        // [].
        codec::put(object, key, profile.*member);
        return true;
    });
    return object;
}

std::optional<FestivalProfile> festivalProfileFromJson(const QJsonValue &value, QString *reason)
{
    if (!codec::requireObject(value, kRecord, reason))
        return std::nullopt;
    const QJsonObject object = value.toObject();
    codec::ObjectReader r(object, kRecord, reason);
    FestivalProfile p;

    // Each step in order; the first failure ends reading. Days and the selected
    // day come last because they depend on the date and the final day list.
    std::optional<QUuid> id;
    // The local optional tells a missing id from a given one. A new id is random, so reading the
    // same text without an id twice gives unequal profiles.
    if (!r.optional(QStringLiteral("id"), id))
        return std::nullopt;
    p.id = id ? *id : QUuid::createUuid();

    if (!r.required(QStringLiteral("name"), p.name) || !r.required(QStringLiteral("location"), p.location)
        || !r.required(QStringLiteral("date"), p.date))
        return std::nullopt;

    // defaulted() leaves its target as it is on a missing or null key, so the filter set here
    // stays.
    p.selectedStage = allStagesFilter();
    if (!r.defaulted(QStringLiteral("selectedStage"), p.selectedStage))
        return std::nullopt;

    // Only a missing or null key is forgiven: a number under isArchived fails with
    // "FestivalProfile.isArchived: expected a Bool, found a number".
    if (!r.defaulted(QStringLiteral("isArchived"), p.isArchived)
        || !r.defaulted(QStringLiteral("useFestivalLogo"), p.useFestivalLogo)
        || !r.defaulted(QStringLiteral("useOperatorLogo"), p.useOperatorLogo)
        || !r.optional(QStringLiteral("logoData"), p.logoData)
        || !r.optional(QStringLiteral("operatorLogoData"), p.operatorLogoData))
        return std::nullopt;

    if (!r.defaulted(QStringLiteral("stages"), p.stages))
        return std::nullopt;

    // Null and missing both become absent here, so a null key is gone once the profile is written
    // again.
    if (!r.optional(QStringLiteral("technicalDocuments"), p.technicalDocuments)
        || !r.optional(QStringLiteral("visuals3D"), p.visuals3D)
        || !r.optional(QStringLiteral("ledScreenCount"), p.ledScreenCount)
        || !r.optional(QStringLiteral("ledScreens"), p.ledScreens)
        || !r.optional(QStringLiteral("electricalDistribution"), p.electricalDistribution)
        || !r.optional(QStringLiteral("pixelMapping"), p.pixelMapping)
        || !r.optional(QStringLiteral("pixelMappingDocuments"), p.pixelMappingDocuments))
        return std::nullopt;

    // The object may be missing as a whole, giving four false switches, but once present it needs
    // all four keys.
    if (!r.defaulted(QStringLiteral("departmentModules"), p.departmentModules))
        return std::nullopt;

    if (!r.defaulted(QStringLiteral("audioNotes"), p.audioNotes)
        || !r.defaulted(QStringLiteral("lightNotes"), p.lightNotes)
        || !r.defaulted(QStringLiteral("riggingNotes"), p.riggingNotes)
        || !r.defaulted(QStringLiteral("sfxNotes"), p.sfxNotes))
        return std::nullopt;

    if (!r.defaulted(QStringLiteral("days"), p.days))
        return std::nullopt;
    // A missing key, null and [] all end here. The new day takes the profile's date, which is why
    // date has to be read before.
    if (p.days.isEmpty())
        p.days.append(FestivalDay {QUuid::createUuid(), firstDayName(), p.date});

    if (!r.optional(QStringLiteral("selectedDayID"), p.selectedDayID))
        return std::nullopt;
    // first() needs a non-empty list, which the step above ensures. A given id is kept even if no
    // day has it; selectedDay() then falls back to the first day.
    if (!p.selectedDayID)
        p.selectedDayID = p.days.first().id;

    return p;
}

namespace codec {
bool decode(const QJsonValue &v, FestivalProfile &out, QString &why)
{
    // The direct text reader comes here too: a profile has no readValue overload of its own, so
    // its text is parsed as a small document and passed to decode.
    return decodeRecord(v, out, why, festivalProfileFromJson);
}
} // namespace codec

} // namespace scenovo
