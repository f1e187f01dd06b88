#pragma once

#include <QString>

namespace scenovo {

// The one console line format for diagnostics: "[KVX] <message>".
void logDiagnostic(const QString &message);

} // namespace scenovo
