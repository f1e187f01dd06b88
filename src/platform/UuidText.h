#pragma once

#include <QList>
#include <QString>
#include <QUuid>

#include <optional>

namespace scenovo {

// 36 upper-case characters, the form every stored file uses.
QString uuidText(const QUuid &uuid);
// Only the 8-4-4-4-12 form, either case; braces and other shapes are refused.
std::optional<QUuid> uuidFromText(const QString &text);
std::optional<QUuid> uuidFromText(QLatin1StringView text);

// count random (version 4) UUIDs read from the kernel's generator in one go.
// QUuid::createUuid asks the processor's random instruction twice per UUID,
// which takes microseconds on many machines: too slow for a 20,000-row import.
QList<QUuid> randomUuids(qsizetype count);

} // namespace scenovo
