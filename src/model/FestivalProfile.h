#pragma once

#include "model/ArtistDocument.h"
#include "model/DepartmentModules.h"
#include "model/FestivalDay.h"
#include "platform/ReferenceDate.h"

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <optional>

namespace scenovo {

// The stage filter value that shows every stage.
inline QString allStagesFilter()
{
    return QStringLiteral("Toutes les scènes");
}
// The name of the day a profile gets when it has none.
inline QString firstDayName()
{
    return QStringLiteral("Jour 1");
}

struct FestivalProfile
{
    QUuid id;
    QString name;
    QString location;
    ReferenceSeconds date = 0.0;
    QList<FestivalDay> days;
    std::optional<QUuid> selectedDayID;
    QString selectedStage = allStagesFilter();
    bool isArchived = false;
    std::optional<QByteArray> logoData;
    bool useFestivalLogo = false;
    std::optional<QByteArray> operatorLogoData;
    bool useOperatorLogo = false;
    QStringList stages;
    std::optional<QList<ArtistDocument>> technicalDocuments;
    std::optional<QList<ArtistDocument>> visuals3D;
    std::optional<QString> ledScreenCount;
    std::optional<QStringList> ledScreens;
    std::optional<QString> electricalDistribution;
    std::optional<QString> pixelMapping;
    std::optional<QList<ArtistDocument>> pixelMappingDocuments;
    DepartmentModules departmentModules;
    QString audioNotes;
    QString lightNotes;
    QString riggingNotes;
    QString sfxNotes;

    // The day whose id is selectedDayID, else the first day, else none.
    std::optional<FestivalDay> selectedDay() const;
};

bool operator==(const FestivalProfile &a, const FestivalProfile &b);
inline bool operator!=(const FestivalProfile &a, const FestivalProfile &b)
{
    return !(a == b);
}
size_t qHash(const FestivalProfile &profile, size_t seed = 0);

QJsonObject toJson(const FestivalProfile &profile);
// Lenient: every key but "name", "location" and "date" has a default, and the
// result always has at least one day and a selected day id.
std::optional<FestivalProfile> festivalProfileFromJson(const QJsonValue &value, QString *reason = nullptr);

} // namespace scenovo
