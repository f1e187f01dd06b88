/*
 * Builds the texts of the day menu and the delete button from the values passed in, keeping no
 * state.
 */
#include "planning/PlanningLabels.h"

#include <QCoreApplication>

namespace scenovo {

QString dayMenuTitle(const FestivalDay &day, const QLocale &locale)
{
    // Local time comes first, since the date printed may differ from the UTC one near midnight.
    const QDateTime date = fromReferenceSeconds(day.date).toLocalTime();
    return day.name + QStringLiteral(" · ") + locale.toString(date.date(), QStringLiteral("d MMM"));
}

QString deleteButtonLabel(qsizetype selectedCount)
{
    const QString label = QCoreApplication::translate("PlanningToolbar", "Supprimer");
    if (selectedCount < 2)
        return label;
    return label + QStringLiteral(" (") + QString::number(selectedCount) + QLatin1Char(')');
}

} // namespace scenovo
