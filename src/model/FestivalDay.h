/*
 * Defines one festival day as a plain value with equality, hashing and JSON conversion.
 */
#pragma once

#include "platform/ReferenceDate.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QUuid>

#include <optional>

namespace scenovo {

struct FestivalDay
{
    // FestivalProfile::selectedDayID refers to a day by this id; a default-made day has the null
    // id.
    QUuid id;
    QString name;
    ReferenceSeconds date = 0.0;
};

bool operator==(const FestivalDay &a, const FestivalDay &b);
inline bool operator!=(const FestivalDay &a, const FestivalDay &b)
{
    return !(a == b);
}
size_t qHash(const FestivalDay &day, size_t seed = 0);

QJsonObject toJson(const FestivalDay &day);
std::optional<FestivalDay> festivalDayFromJson(const QJsonValue &value, QString *reason = nullptr);

} // namespace scenovo
