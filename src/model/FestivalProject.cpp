/*
 * Reads and writes the list of festivals, and compares and hashes single ones.
 * festivalProjectsFromJsonText is the way in from text: it tries readFestivalProjectsDirectly
 * first and, if that gives nothing, parses a QJsonDocument and hands its array to
 * festivalProjectsFromJson. Only the second way can give a reason, so a failure of the first is
 * not final.
 */
#include "model/FestivalProject.h"

#include "model/RecordCodec.h"

namespace scenovo {

namespace {
constexpr QLatin1StringView kRecord("FestivalProject");

// Used by the direct reader alone; the other operations name the fields themselves and need the
// same change when a field is added.
template<class F> bool forEachProjectField(F &&f)
{
    return f("id", &FestivalProject::id) && f("profile", &FestivalProject::profile)
        && f("artists", &FestivalProject::artists) && f("createdAt", &FestivalProject::createdAt);
}
} // namespace

bool operator==(const FestivalProject &a, const FestivalProject &b)
{
    // The order of the artists counts: the same artists in another order make the projects
    // unequal.
    return a.id == b.id && a.profile == b.profile && a.artists == b.artists && a.createdAt == b.createdAt;
}

size_t qHash(const FestivalProject &project, size_t seed)
{
    codec::Hasher h {seed};
    h.field(project.id);
    h.field(project.profile);
    h.field(project.artists);
    h.field(project.createdAt);
    return h.seed;
}

QJsonObject toJson(const FestivalProject &project)
{
    QJsonObject object;
    codec::put(object, QStringLiteral("id"), project.id);
    codec::put(object, QStringLiteral("profile"), project.profile);
    codec::put(object, QStringLiteral("artists"), project.artists);
    codec::put(object, QStringLiteral("createdAt"), project.createdAt);
    return object;
}

std::optional<FestivalProject> festivalProjectFromJson(const QJsonValue &value, QString *reason)
{
    if (!codec::requireObject(value, kRecord, reason))
        return std::nullopt;
    const QJsonObject object = value.toObject();
    codec::ObjectReader r(object, kRecord, reason);
    FestivalProject project;
    // Reasons nest outwards: a profile without a name gives "FestivalProject.profile:
    // FestivalProfile.name: missing".
    if (r.required(QStringLiteral("id"), project.id) && r.required(QStringLiteral("profile"), project.profile)
        && r.required(QStringLiteral("artists"), project.artists)
        && r.required(QStringLiteral("createdAt"), project.createdAt))
        return project;
    return std::nullopt;
}

QJsonArray toJson(const QList<FestivalProject> &projects)
{
    QJsonArray array;
    for (const FestivalProject &project : projects)
        array.append(toJson(project));
    return array;
}

std::optional<QList<FestivalProject>> festivalProjectsFromJson(const QJsonValue &value, QString *reason)
{
    QList<FestivalProject> list;
    QString why;
    if (!codec::decodeList(value, list, why, festivalProjectFromJson)) {
        // A bad entry's reason already starts with its index and is joined without a colon, as in
        // "projects[2] FestivalProject.id: missing"; a value of the wrong type gives "projects:
        // expected an array, found null".
        if (reason)
            *reason = QStringLiteral("projects") + (why.startsWith(u'[') ? why : QStringLiteral(": ") + why);
        return std::nullopt;
    }
    return list;
}

std::optional<QList<FestivalProject>> readFestivalProjectsDirectly(QByteArrayView text)
{
    JsonReader reader(text);
    QList<FestivalProject> projects;
    const bool read = codec::readList(reader, projects, [](JsonReader &r, FestivalProject &project) {
        return codec::readObject(r, project, [](auto &&f) { return forEachProjectField(f); });
    });
    // Anything left after the list rejects the text, even though the list itself was read.
    if (read && reader.atEnd())
        return projects;
    return std::nullopt;
}

std::optional<QList<FestivalProject>> festivalProjectsFromJsonText(const QByteArray &text, QString *reason)
{
    if (std::optional<QList<FestivalProject>> projects = readFestivalProjectsDirectly(text))
        return projects;
    // Malformed text arrives here, but so does valid text the direct reader refuses, such as a
    // festival with a repeated key.
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text, &error);
    if (error.error != QJsonParseError::NoError) {
        if (reason)
            *reason = QStringLiteral("projects: ") + error.errorString();
        return std::nullopt;
    }
    if (!document.isArray()) {
        if (reason)
            *reason = QStringLiteral("projects: expected an array");
        return std::nullopt;
    }
    return festivalProjectsFromJson(document.array(), reason);
}

} // namespace scenovo
