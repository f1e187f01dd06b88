/*
 * Compares, hashes, writes and reads artist records and their video output specs, all driven by
 * two field lists that pair a JSON key with a member pointer. Each operation passes its own
 * callable to a list, so one entry there serves equality, hashing and JSON in both directions.
 * Reading has two entries: from a parsed QJsonValue, with a reason on failure, and from a
 * JsonReader. Statuses travel as their French texts, and the functions in the codec namespace
 * connect these types to the shared codec.
 */
#include "model/Artist.h"

#include "model/RecordCodec.h"

namespace scenovo {

namespace {
constexpr QLatin1StringView kArtist("Artist");
constexpr QLatin1StringView kSpec("VideoOutputSpec");

// The 57 fields in declaration order, each with its JSON key. `f` returns
// false to stop, which gives equality its first-difference exit.
template<class F> bool forEachArtistField(F &&f)
{
    // Evaluation runs left to right and ends at the first false. The members differ in type, so
    // the callable must be generic. A member left out of this chain would be ignored by equality
    // and hashing and lost when a record is written and read back. The keys are the stored format:
    // renaming one stops existing data from being read under it.
    return f(QStringLiteral("id"), &Artist::id) && f(QStringLiteral("name"), &Artist::name)
        && f(QStringLiteral("stage"), &Artist::stage) && f(QStringLiteral("getIn"), &Artist::getIn)
        && f(QStringLiteral("loadIn"), &Artist::loadIn) && f(QStringLiteral("balance"), &Artist::balance)
        && f(QStringLiteral("lineCheck"), &Artist::lineCheck) && f(QStringLiteral("showStart"), &Artist::showStart)
        && f(QStringLiteral("showEnd"), &Artist::showEnd) && f(QStringLiteral("resolution"), &Artist::resolution)
        && f(QStringLiteral("frameRate"), &Artist::frameRate) && f(QStringLiteral("mediaServer"), &Artist::mediaServer)
        && f(QStringLiteral("primaryInput"), &Artist::primaryInput)
        && f(QStringLiteral("backupInput"), &Artist::backupInput)
        && f(QStringLiteral("festivalCameras"), &Artist::festivalCameras) && f(QStringLiteral("imag"), &Artist::imag)
        && f(QStringLiteral("contentReceived"), &Artist::contentReceived)
        && f(QStringLiteral("ledUpstage"), &Artist::ledUpstage) && f(QStringLiteral("fibre"), &Artist::fibre)
        && f(QStringLiteral("fibreType"), &Artist::fibreType) && f(QStringLiteral("signalLink"), &Artist::signalLink)
        && f(QStringLiteral("imagSpec"), &Artist::imagSpec)
        && f(QStringLiteral("ledUpstageSpec"), &Artist::ledUpstageSpec)
        && f(QStringLiteral("festivalCamerasSpec"), &Artist::festivalCamerasSpec)
        && f(QStringLiteral("productionCameras"), &Artist::productionCameras)
        && f(QStringLiteral("productionCamerasSpec"), &Artist::productionCamerasSpec)
        && f(QStringLiteral("nameColor"), &Artist::nameColor) && f(QStringLiteral("notes"), &Artist::notes)
        && f(QStringLiteral("status"), &Artist::status)
        && f(QStringLiteral("videoContactName"), &Artist::videoContactName)
        && f(QStringLiteral("videoContactPhone"), &Artist::videoContactPhone)
        && f(QStringLiteral("videoContactEmail"), &Artist::videoContactEmail)
        && f(QStringLiteral("riderReceived"), &Artist::riderReceived)
        && f(QStringLiteral("patchReceived"), &Artist::patchReceived)
        && f(QStringLiteral("documents"), &Artist::documents)
        && f(QStringLiteral("festivalDayID"), &Artist::festivalDayID)
        && f(QStringLiteral("customVideoItems"), &Artist::customVideoItems)
        && f(QStringLiteral("customSignalItems"), &Artist::customSignalItems)
        && f(QStringLiteral("linkFOHStage"), &Artist::linkFOHStage)
        && f(QStringLiteral("linkFOHLED"), &Artist::linkFOHLED)
        && f(QStringLiteral("linkStageLED"), &Artist::linkStageLED)
        && f(QStringLiteral("audioNotes"), &Artist::audioNotes) && f(QStringLiteral("lightNotes"), &Artist::lightNotes)
        && f(QStringLiteral("riggingNotes"), &Artist::riggingNotes) && f(QStringLiteral("sfxNotes"), &Artist::sfxNotes)
        && f(QStringLiteral("audioContactName"), &Artist::audioContactName)
        && f(QStringLiteral("audioContactPhone"), &Artist::audioContactPhone)
        && f(QStringLiteral("audioContactEmail"), &Artist::audioContactEmail)
        && f(QStringLiteral("lightContactName"), &Artist::lightContactName)
        && f(QStringLiteral("lightContactPhone"), &Artist::lightContactPhone)
        && f(QStringLiteral("lightContactEmail"), &Artist::lightContactEmail)
        && f(QStringLiteral("riggingContactName"), &Artist::riggingContactName)
        && f(QStringLiteral("riggingContactPhone"), &Artist::riggingContactPhone)
        && f(QStringLiteral("riggingContactEmail"), &Artist::riggingContactEmail)
        && f(QStringLiteral("sfxContactName"), &Artist::sfxContactName)
        && f(QStringLiteral("sfxContactPhone"), &Artist::sfxContactPhone)
        && f(QStringLiteral("sfxContactEmail"), &Artist::sfxContactEmail);
}

template<class F> bool forEachSpecField(F &&f)
{
    // Works like the artist list above, for the members of a spec. Callers that must see every
    // field have to return true from their callable.
    return f(QStringLiteral("resolution"), &VideoOutputSpec::resolution)
        && f(QStringLiteral("frameRate"), &VideoOutputSpec::frameRate)
        && f(QStringLiteral("primaryInput"), &VideoOutputSpec::primaryInput)
        && f(QStringLiteral("backupInput"), &VideoOutputSpec::backupInput)
        && f(QStringLiteral("notes"), &VideoOutputSpec::notes);
}

// Tells at compile time whether a member may be absent. SharedOptional is a type of its own and
// needs its own specialisation; without it, artistFromJson would demand those keys in every
// record.
template<class T> struct IsOptional : std::false_type
{
};
template<class T> struct IsOptional<std::optional<T>> : std::true_type
{
};
template<class T> struct IsOptional<SharedOptional<T>> : std::true_type
{
};
} // namespace

// ---- VideoOutputSpec ----

bool operator==(const VideoOutputSpec &a, const VideoOutputSpec &b)
{
    // The callable returns the result of the comparison, so the walk ends at the first field that
    // differs and its result is the answer for the whole spec.
    return forEachSpecField([&](const QString &, auto member) { return codec::fieldEqual(a.*member, b.*member); });
}

size_t qHash(const VideoOutputSpec &spec, size_t seed)
{
    codec::Hasher h {seed};
    // Walks the same list as operator==, so equality and hash cannot drift apart over which fields
    // count. The constant true keeps the walk going to the last field.
    forEachSpecField([&](const QString &, auto member) {
        h.field(spec.*member);
        return true;
    });
    return h.seed;
}

QJsonObject toJson(const VideoOutputSpec &spec)
{
    QJsonObject object;
    forEachSpecField([&](const QString &key, auto member) {
        codec::put(object, key, spec.*member);
        return true;
    });
    return object;
}

std::optional<VideoOutputSpec> videoOutputSpecFromJson(const QJsonValue &value, QString *reason)
{
    // Anything but a JSON object is refused before its keys are looked at.
    if (!codec::requireObject(value, kSpec, reason))
        return std::nullopt;
    const QJsonObject object = value.toObject();
    codec::ObjectReader r(object, kSpec, reason);
    VideoOutputSpec spec;
    // Each key must be present and readable. The first failure ends the walk, and the partly
    // filled spec is dropped, so the caller gets a complete spec or none.
    if (!forEachSpecField([&](const QString &key, auto member) { return r.required(key, spec.*member); }))
        return std::nullopt;
    return spec;
}

// ---- ArtistStatus ----

QString artistStatusRawValue(ArtistStatus status)
{
    // There is no default branch, so compilers can warn when a new status has no text here. A
    // value outside the enumeration falls through to the pending text below. These texts are what
    // gets stored, so they are not passed through translation.
    switch (status) {
    case ArtistStatus::ready:
        return QStringLiteral("PRÊT");
    case ArtistStatus::pending:
        return QStringLiteral("À CONFIRMER");
    case ArtistStatus::missing:
        return QStringLiteral("INCOMPLET");
    }
    return QStringLiteral("À CONFIRMER");
}

QList<ArtistStatus> allArtistStatuses()
{
    // The reverse lookup below searches this list, so a status missing here could be written but
    // not read back.
    return {ArtistStatus::ready, ArtistStatus::pending, ArtistStatus::missing};
}

std::optional<ArtistStatus> artistStatusFromRawValue(const QString &text)
{
    for (ArtistStatus status : allArtistStatuses()) {
        // Compares by canonical equivalence instead of code point by code point: "PRÊT" matches
        // whether its Ê is one character or an E followed by a combining accent.
        if (canonicallyEqual(artistStatusRawValue(status), text))
            return status;
    }
    return std::nullopt;
}

size_t qHash(ArtistStatus status, size_t seed)
{
    // Hashes the stored text and not the enumerator's number, so reordering the enumeration leaves
    // the hash as it is.
    return canonicalHash(artistStatusRawValue(status), seed);
}

// ---- Artist ----

bool operator==(const Artist &a, const Artist &b)
{
    // The id heads the list, so records with different ids are told apart at the first comparison
    // and the long tail of texts is not touched.
    return forEachArtistField([&](const QString &, auto member) { return codec::fieldEqual(a.*member, b.*member); });
}

size_t qHash(const Artist &artist, size_t seed)
{
    codec::Hasher h {seed};
    // Here too the callable returns true throughout, because stopping early would leave the later
    // fields out of the hash.
    forEachArtistField([&](const QString &, auto member) {
        h.field(artist.*member);
        return true;
    });
    return h.seed;
}

QJsonObject toJson(const Artist &artist)
{
    QJsonObject object;
    forEachArtistField([&](const QString &key, auto member) {
        codec::put(object, key, artist.*member);
        return true;
    });
    return object;
}

std::optional<Artist> artistFromJson(const QJsonValue &value, QString *reason)
{
    if (!codec::requireObject(value, kArtist, reason))
        return std::nullopt;
    const QJsonObject object = value.toObject();
    codec::ObjectReader r(object, kArtist, reason);
    Artist artist;
    // Fields are read in list order and the first failure ends the walk, so later fields are not
    // examined. The artist is returned only when the whole walk succeeds.
    const bool ok = forEachArtistField([&](const QString &key, auto member) {
        auto &field = artist.*member;
        // The type of `field` is a reference, which has to be stripped or the trait would never
        // match. The choice is made per member at compile time: `fibre`, a std::optional, goes to
        // the optional reader, while `festivalCameras`, a plain bool, must be in the object.
        if constexpr (IsOptional<std::remove_cvref_t<decltype(field)>>::value)
            return r.optional(key, field);
        else
            return r.required(key, field);
    });
    if (!ok)
        return std::nullopt;
    return artist;
}

QJsonArray toJson(const QList<Artist> &artists)
{
    QJsonArray array;
    for (const Artist &artist : artists)
        array.append(toJson(artist));
    return array;
}

std::optional<QList<Artist>> artistsFromJson(const QJsonValue &value, QString *reason)
{
    QList<Artist> list;
    // Collected locally because decoding needs somewhere to write its message even when the caller
    // passes no `reason`.
    QString why;
    if (!codec::decode(value, list, why)) {
        if (reason)
            *reason = QStringLiteral("artists") + (why.startsWith(u'[') ? why : QStringLiteral(": ") + why);
        return std::nullopt;
    }
    return list;
}

namespace codec {
QJsonValue encode(ArtistStatus status)
{
    return artistStatusRawValue(status);
}

bool decode(const QJsonValue &v, ArtistStatus &out, QString &why)
{
    // Checked separately so that a number or null is reported by its type and not as an unknown
    // status. On either failure `out` keeps its old value.
    if (!v.isString()) {
        why = QStringLiteral("expected a status text, found ") + typeName(v);
        return false;
    }
    const std::optional<ArtistStatus> status = artistStatusFromRawValue(v.toString());
    if (!status) {
        // Only the first 40 characters are quoted, which keeps the message short when the input
        // holds a very long text.
        why = QStringLiteral("unknown status \"") + v.toString().left(40) + u'"';
        return false;
    }
    out = *status;
    return true;
}

bool decode(const QJsonValue &v, VideoOutputSpec &out, QString &why)
{
    return decodeRecord(v, out, why, videoOutputSpecFromJson);
}

bool decode(const QJsonValue &v, QList<Artist> &out, QString &why)
{
    // Entries go through artistFromJson, so the rules on required and optional keys are the same
    // for a list as for a single artist.
    return decodeList(v, out, why, artistFromJson);
}

bool readValue(JsonReader &r, ArtistStatus &out)
{
    QString text;
    if (!r.readString(text))
        return false;
    const std::optional<ArtistStatus> status = artistStatusFromRawValue(text);
    // A well-formed text that names no status fails the read as well; it does not fall back to
    // pending. `out` is set only after the lookup has succeeded.
    if (!status)
        return r.fail();
    out = *status;
    return true;
}

bool readValue(JsonReader &r, VideoOutputSpec &out)
{
    // A function template cannot be passed as an argument by itself, so a generic lambda wraps the
    // field list.
    return readObject(r, out, [](auto &&f) { return forEachSpecField(f); });
}

bool readValue(JsonReader &r, Artist &out)
{
    // Uses the same field list as artistFromJson, so both ways of reading know the same keys, and
    // a new field needs no change here.
    return readObject(r, out, [](auto &&f) { return forEachArtistField(f); });
}
} // namespace codec

} // namespace scenovo
