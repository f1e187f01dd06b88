#include "equipment/EquipmentFilter.h"

#include <QCollator>
#include <QLocale>

#include <algorithm>

namespace scenovo {

namespace {

QString searchableText(const Equipment &item)
{
    return item.name + QLatin1Char(' ') + item.manufacturer + QLatin1Char(' ') + item.model + QLatin1Char(' ')
        + item.ipAddress + QLatin1Char(' ') + item.serialNumber + QLatin1Char(' ') + item.location + QLatin1Char(' ')
        + item.notes;
}

} // namespace

QList<Equipment> filteredItems(
    const QList<Equipment> &items, const QString &searchText, const std::optional<EquipmentCategory> &category)
{
    const QLocale locale;
    const QString query = locale.toLower(searchText.trimmed());
    QList<Equipment> kept;
    for (const Equipment &item : items) {
        if (category && item.category != *category)
            continue;
        if (!query.isEmpty() && !locale.toLower(searchableText(item)).contains(query))
            continue;
        kept.append(item);
    }
    QCollator collator(locale);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(kept.begin(), kept.end(),
        [&collator](const Equipment &a, const Equipment &b) { return collator.compare(a.name, b.name) < 0; });
    return kept;
}

QString inventoryFileName(const QString &festivalName)
{
    QString name = festivalName;
    for (QChar &c : name) {
        if (c == QLatin1Char(' ') || c == QLatin1Char('/') || c.category() == QChar::Other_Control)
            c = QLatin1Char('_');
    }
    return QStringLiteral("Inventaire_") + name;
}

} // namespace scenovo
