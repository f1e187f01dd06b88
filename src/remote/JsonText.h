#pragma once

#include <QString>
#include <QStringView>

namespace scenovo {

// Backslash and quote get a backslash; control characters below U+0020 are
// written as \n, \r, \t or \u00XX so every answer stays valid JSON. Everything
// else, non-ASCII included, is written as it is.
QString jsonEscaped(QStringView text);

// `text` escaped and between double quotes.
QString jsonString(QStringView text);

} // namespace scenovo
