#pragma once

#include "model/Artist.h"
#include "model/FestivalProfile.h"
#include "platform/ReferenceDate.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QUuid>

#include <optional>

namespace scenovo {

// One festival: the unit of the festivals file and of a festival archive.
struct FestivalProject
{
    QUuid id;
    FestivalProfile profile;
    // Every artist of every day, in the order they were added.
    QList<Artist> artists;
    ReferenceSeconds createdAt = 0.0;
};

bool operator==(const FestivalProject &a, const FestivalProject &b);
inline bool operator!=(const FestivalProject &a, const FestivalProject &b)
{
    return !(a == b);
}
size_t qHash(const FestivalProject &project, size_t seed = 0);

QJsonObject toJson(const FestivalProject &project);
std::optional<FestivalProject> festivalProjectFromJson(const QJsonValue &value, QString *reason = nullptr);

// The festivals file's top level: an array of festivals; one bad entry fails the list.
QJsonArray toJson(const QList<FestivalProject> &projects);
std::optional<QList<FestivalProject>> festivalProjectsFromJson(const QJsonValue &value, QString *reason = nullptr);
// The same list from the file's text: read straight into the records when
// readFestivalProjectsDirectly takes the text, else through QJsonDocument.
// Same result either way.
std::optional<QList<FestivalProject>> festivalProjectsFromJsonText(const QByteArray &text, QString *reason = nullptr);
// The list read from the text without building a document, which would hold
// the peak of memory on a large file and most of the time. None when the text
// is not strict JSON of that list (see platform/JsonReader.h), even where the
// document path would take it.
std::optional<QList<FestivalProject>> readFestivalProjectsDirectly(QByteArrayView text);

} // namespace scenovo
