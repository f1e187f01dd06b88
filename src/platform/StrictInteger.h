#pragma once

#include <QStringView>

#include <optional>

namespace scenovo {

// An optional single '+' or '-', then ASCII digits and nothing else; blanks,
// other digit systems and overflow fail. QString::toInt is too lenient here.
std::optional<int> strictInt(QStringView text);
std::optional<qint64> strictInt64(QStringView text);

} // namespace scenovo
