#pragma once

#include <QLocale>
#include <QString>

namespace scenovo {

// Folds case and diacritics ("Élodie" -> "elodie") with the given locale's
// lower-casing; every keyword and header comparison goes through it.
QString foldedText(const QString &text, const QLocale &locale = QLocale());

// Removes diacritics only, keeping letter case ("Été" -> "Ete").
QString withoutDiacritics(const QString &text);

} // namespace scenovo
