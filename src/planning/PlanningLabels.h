#pragma once

#include "model/FestivalDay.h"

#include <QLocale>
#include <QString>

namespace scenovo {

// "Jour 1 · 12 juil.": the day's name, then its date as day and abbreviated
// month in the locale, in local time.
QString dayMenuTitle(const FestivalDay &day, const QLocale &locale = QLocale());

// "Supprimer" below two selected artists, else "Supprimer (n)".
QString deleteButtonLabel(qsizetype selectedCount);

} // namespace scenovo
