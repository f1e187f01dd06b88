#pragma once

#include <QLocale>
#include <QString>

namespace scenovo {

// Folds case and diacritics ("Élodie" -> "elodie") with the given locale's
// lower-casing; every keyword and header comparison goes through it.
QString foldedText(const QString &text, const QLocale &locale = QLocale());

} // namespace scenovo
