#include "model/FestivalProject.h"

#include "model/RecordCodec.h"

namespace scenovo {

namespace {
constexpr QLatin1StringView kRecord("FestivalProject");
} // namespace

bool operator==(const FestivalProject &a, const FestivalProject &b)
{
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
        if (reason)
            *reason = QStringLiteral("projects") + (why.startsWith(u'[') ? why : QStringLiteral(": ") + why);
        return std::nullopt;
    }
    return list;
}

} // namespace scenovo
