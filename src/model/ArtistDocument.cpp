/*
 * Turns attached-file records and their kinds into JSON and back, with the equality and hashing
 * that go with them. There are two ways in: artistDocumentFromJson takes a parsed value and can
 * give a reason, while the readValue overloads take the text directly and only report failure.
 * Both must yield the same record from text they both take. A kind is stored as its raw text, so
 * the writer, both readers and the hash all depend on artistDocumentKindRawValue.
 */
#include "model/ArtistDocument.h"

#include "model/RecordCodec.h"

namespace scenovo {

namespace {
constexpr QLatin1StringView kRecord("ArtistDocument");

// Serves the direct text reader. Equality, hashing, toJson and artistDocumentFromJson name the
// fields themselves, so a new field has to be added in all five places.
template<class F> bool forEachDocumentField(F &&f)
{
    return f("id", &ArtistDocument::id) && f("originalName", &ArtistDocument::originalName)
        && f("storedFilename", &ArtistDocument::storedFilename) && f("kind", &ArtistDocument::kind)
        && f("addedAt", &ArtistDocument::addedAt) && f("department", &ArtistDocument::department);
}
} // namespace

QString artistDocumentKindRawValue(ArtistDocumentKind kind)
{
    switch (kind) {
    case ArtistDocumentKind::rider:
        return QStringLiteral("RIDER");
    case ArtistDocumentKind::patch:
        return QStringLiteral("PATCH");
    case ArtistDocumentKind::stagePlot:
        return QStringLiteral("STAGE PLOT");
    case ArtistDocumentKind::image:
        return QStringLiteral("IMAGE");
    case ArtistDocumentKind::video:
        return QStringLiteral("VIDÉO");
    case ArtistDocumentKind::spreadsheet:
        return QStringLiteral("TABLEUR");
    case ArtistDocumentKind::other:
        return QStringLiteral("DOCUMENT");
    }
    // Reached only by a value outside the enumerators, such as a cast integer; it is then written
    // as DOCUMENT and reads back as other.
    return QStringLiteral("DOCUMENT");
}

QList<ArtistDocumentKind> allArtistDocumentKinds()
{
    return {ArtistDocumentKind::rider, ArtistDocumentKind::patch, ArtistDocumentKind::stagePlot,
        ArtistDocumentKind::image, ArtistDocumentKind::video, ArtistDocumentKind::spreadsheet,
        ArtistDocumentKind::other};
}

std::optional<ArtistDocumentKind> artistDocumentKindFromRawValue(const QString &text)
{
    for (ArtistDocumentKind kind : allArtistDocumentKinds()) {
        // An E followed by a combining accent still matches VIDÉO, while VIDEO matches no kind and
        // gives nullopt.
        if (canonicallyEqual(artistDocumentKindRawValue(kind), text))
            return kind;
    }
    return std::nullopt;
}

size_t qHash(ArtistDocumentKind kind, size_t seed)
{
    return canonicalHash(artistDocumentKindRawValue(kind), seed);
}

// An absent department and a stored "video" compare unequal, even though both mean the same
// department.
bool operator==(const ArtistDocument &a, const ArtistDocument &b)
{
    using codec::fieldEqual;
    return fieldEqual(a.id, b.id) && fieldEqual(a.originalName, b.originalName)
        && fieldEqual(a.storedFilename, b.storedFilename) && a.kind == b.kind && fieldEqual(a.addedAt, b.addedAt)
        && fieldEqual(a.department, b.department);
}

// Text is hashed in canonical form, as operator== compares it, so equal documents hash alike.
size_t qHash(const ArtistDocument &document, size_t seed)
{
    codec::Hasher h {seed};
    h.field(document.id);
    h.field(document.originalName);
    h.field(document.storedFilename);
    h.field(document.kind);
    h.field(document.addedAt);
    h.field(document.department);
    return h.seed;
}

QJsonObject toJson(const ArtistDocument &document)
{
    QJsonObject object;
    codec::put(object, QStringLiteral("id"), document.id);
    codec::put(object, QStringLiteral("originalName"), document.originalName);
    codec::put(object, QStringLiteral("storedFilename"), document.storedFilename);
    codec::put(object, QStringLiteral("kind"), document.kind);
    codec::put(object, QStringLiteral("addedAt"), document.addedAt);
    codec::put(object, QStringLiteral("department"), document.department);
    return object;
}

std::optional<ArtistDocument> artistDocumentFromJson(const QJsonValue &value, QString *reason)
{
    if (!codec::requireObject(value, kRecord, reason))
        return std::nullopt;
    const QJsonObject object = value.toObject();
    codec::ObjectReader r(object, kRecord, reason);
    ArtistDocument d;
    // The chain stops at the first bad key, which is the one named in reason; the partly filled d
    // is dropped.
    if (r.required(QStringLiteral("id"), d.id) && r.required(QStringLiteral("originalName"), d.originalName)
        && r.required(QStringLiteral("storedFilename"), d.storedFilename) && r.required(QStringLiteral("kind"), d.kind)
        && r.required(QStringLiteral("addedAt"), d.addedAt) && r.optional(QStringLiteral("department"), d.department))
        return d;
    return std::nullopt;
}

namespace codec {
bool decode(const QJsonValue &v, ArtistDocumentKind &out, QString &why)
{
    if (!v.isString()) {
        why = QStringLiteral("expected a kind text, found ") + typeName(v);
        return false;
    }
    const std::optional<ArtistDocumentKind> kind = artistDocumentKindFromRawValue(v.toString());
    if (!kind) {
        // Only the first 40 characters are quoted, which keeps the message short when the input is
        // long.
        why = QStringLiteral("unknown kind \"") + v.toString().left(40) + u'"';
        return false;
    }
    out = *kind;
    return true;
}

bool readValue(JsonReader &r, ArtistDocumentKind &out)
{
    QString text;
    if (!r.readString(text))
        return false;
    const std::optional<ArtistDocumentKind> kind = artistDocumentKindFromRawValue(text);
    if (!kind)
        return r.fail();
    out = *kind;
    return true;
}

bool readValue(JsonReader &r, ArtistDocument &out)
{
    // Required keys follow from the member types: the bits run 1, 2, 4, 8, 16, 32 in list order
    // and only department is optional, so requiredBits is 31.
    return readObject(r, out, [](auto &&f) { return forEachDocumentField(f); });
}
} // namespace codec

} // namespace scenovo
