/*
 * Turns the store's items into the ordered, filtered list for display and builds the file name for
 * its export. sortedByName fixes the order and matchingItems then only drops items, so its result
 * stays sorted; filteredItems chains the two. The functions keep no state and depend on their
 * arguments and the default locale.
 */
#include "equipment/EquipmentFilter.h"

#include <QCollator>
#include <QLocale>

#include <algorithm>
#include <numeric>

namespace scenovo {

namespace {

// The spaces stop neighbouring texts from fusing: with name "A1" and manufacturer "B2", the query
// "a1 b2" matches but "a1b2" does not.
QString searchableText(const Equipment &item)
{
    return item.name + QLatin1Char(' ') + item.manufacturer + QLatin1Char(' ') + item.model + QLatin1Char(' ')
        + item.ipAddress + QLatin1Char(' ') + item.serialNumber + QLatin1Char(' ') + item.location + QLatin1Char(' ')
        + item.notes;
}

} // namespace

QList<Equipment> sortedByName(const QList<Equipment> &items)
{
    QCollator collator {QLocale()};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // One sort key per item, then cheap comparisons.
    QList<QCollatorSortKey> keys;
    keys.reserve(items.size());
    for (const Equipment &item : items)
        keys.append(collator.sortKey(item.name));
    // Positions are sorted instead of items: names "b", "a", "a" start as 0, 1, 2 and end as 1, 2,
    // 0. The stable sort keeps the two equal names in order.
    QList<qsizetype> order(items.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(
        order.begin(), order.end(), [&keys](qsizetype a, qsizetype b) { return keys.at(a).compare(keys.at(b)) < 0; });
    QList<Equipment> sorted;
    sorted.reserve(items.size());
    for (qsizetype index : order)
        sorted.append(items.at(index));
    return sorted;
}

QList<Equipment> matchingItems(
    const QList<Equipment> &items, const QString &searchText, const std::optional<EquipmentCategory> &category)
{
    const QLocale locale;
    // Trimmed first, so a query of blanks counts as empty and hides nothing.
    const QString query = locale.toLower(searchText.trimmed());
    QList<Equipment> kept;
    for (const Equipment &item : items) {
        if (category && item.category != *category)
            continue;
        if (!query.isEmpty() && !locale.toLower(searchableText(item)).contains(query))
            continue;
        kept.append(item);
    }
    return kept;
}

QList<Equipment> filteredItems(
    const QList<Equipment> &items, const QString &searchText, const std::optional<EquipmentCategory> &category)
{
    return matchingItems(sortedByName(items), searchText, category);
}

QString inventoryFileName(const QString &festivalName)
{
    // Replaced one for one: "Jazz / Rock" becomes "Jazz___Rock".
    QString name = festivalName;
    for (QChar &c : name) {
        if (c == QLatin1Char(' ') || c == QLatin1Char('/') || c.category() == QChar::Other_Control)
            c = QLatin1Char('_');
    }
    return QStringLiteral("Inventaire_") + name;
}

} // namespace scenovo
