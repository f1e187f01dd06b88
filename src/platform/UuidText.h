#pragma once

#include <QString>
#include <QUuid>

#include <optional>

namespace scenovo {

// 36 upper-case characters, the form every stored file uses.
QString uuidText(const QUuid &uuid);
// Only the 8-4-4-4-12 form, either case; braces and other shapes are refused.
std::optional<QUuid> uuidFromText(const QString &text);
std::optional<QUuid> uuidFromText(QLatin1StringView text);

} // namespace scenovo
