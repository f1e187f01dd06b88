/*
 * Checks the list filter and the file name proposed for the inventory, both as plain functions
 * without a window. The filter takes the items, a search text and an optional category, and
 * returns the matches sorted by name. Results are reduced to their names for comparison, and notes
 * tell items with similar names apart.
 */
#include "equipment/EquipmentFilter.h"
#include "equipment/EquipmentStore.h"

#include <QLocale>

#include <gtest/gtest.h>

using namespace scenovo;

namespace {

QStringList names(const QList<Equipment> &items)
{
    QStringList list;
    for (const Equipment &item : items)
        list.append(item.name);
    return list;
}

// Each call makes a new id, so two items with the same name remain different items.
Equipment named(const QString &name, const QString &notes = QString())
{
    Equipment item;
    item.id = QUuid::createUuid();
    item.name = name;
    item.notes = notes;
    return item;
}

class ScopedLocale
{
public:
    explicit ScopedLocale(const QLocale &locale) { QLocale::setDefault(locale); }
    ~ScopedLocale() { QLocale::setDefault(m_saved); }
    ScopedLocale(const ScopedLocale &) = delete;
    ScopedLocale &operator=(const ScopedLocale &) = delete;

private:
    // Initialised before the constructor body runs, so it holds the old default locale, which the
    // destructor restores even when a test returns early.
    QLocale m_saved;
};

} // namespace

TEST(EquipmentFilter, SearchesTheDemonstrationItems)
{
    const QList<Equipment> &demo = sampleEquipment();
    const QString address = demo.at(1).ipAddress;
    const QString lastTwoNumbers = address.section(QLatin1Char('.'), 2);
    struct Case
    {
        QString query;
        std::optional<EquipmentCategory> category;
        QStringList expected;
    };
    // The expected lists show the rules: outer spaces and letter case don't matter ("  fOh "),
    // accents do ("video" finds nothing), and "Main NovaStar" matches across two neighbouring
    // fields. Text and category must both fit. The order is by name: the item at index 1 comes
    // first in the full list.
    const Case cases[] = {
        {QString(), std::nullopt, {"E2 Main", "MX40 Pro Main", "Resolume Main"}},
        {QStringLiteral("  fOh "), std::nullopt, {"MX40 Pro Main", "Resolume Main"}},
        {lastTwoNumbers, std::nullopt, {"E2 Main"}},
        {QStringLiteral("1.5.2"), std::nullopt, {}},
        {QStringLiteral("vidéo"), std::nullopt, {"E2 Main"}},
        {QStringLiteral("video"), std::nullopt, {}},
        {QStringLiteral("RÉGIE"), std::nullopt, {"E2 Main"}},
        {QStringLiteral("Prêt"), std::nullopt, {}},
        {QStringLiteral("Main NovaStar"), std::nullopt, {"MX40 Pro Main"}},
        {QString(), EquipmentCategory::camera, {}},
        {QString(), EquipmentCategory::videoProcessor, {"E2 Main"}},
        {QStringLiteral("foh"), EquipmentCategory::mediaServer, {"Resolume Main"}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(names(filteredItems(demo, c.query, c.category)), c.expected) << c.query.toStdString();
}

TEST(EquipmentFilter, SortsByNameCaseInsensitivelyAndStably)
{
    // The user's locale orders "Écran" among the E's.
    const ScopedLocale french {QLocale(QLocale::French, QLocale::France)};
    const Equipment firstBeta = named(QStringLiteral("beta"), QStringLiteral("first"));
    const Equipment secondBeta = named(QStringLiteral("Beta"), QStringLiteral("second"));
    const QList<Equipment> items = {named(QStringLiteral("Gamma")), firstBeta, named(QStringLiteral("alpha")),
        secondBeta, named(QStringLiteral("Écran")), named(QString())};
    // The empty name sorts first, and "beta" stays ahead of "Beta" because it came first in the
    // input.
    const QList<Equipment> sorted = filteredItems(items, QString(), std::nullopt);
    EXPECT_EQ(names(sorted), QStringList({"", "alpha", "beta", "Beta", "Écran", "Gamma"}));
    EXPECT_EQ(sorted.at(2).notes, QStringLiteral("first"));

    QList<Equipment> swapped = items;
    // Exchanges just "beta" and "Beta". The result has to swap with them, which shows that input
    // order and not letter case settles a tie.
    swapped.swapItemsAt(1, 3);
    const QList<Equipment> again = filteredItems(swapped, QString(), std::nullopt);
    EXPECT_EQ(again.at(2).name, QStringLiteral("Beta")) << "equal names keep store order";
    EXPECT_EQ(again.at(3).name, QStringLiteral("beta"));
}

TEST(EquipmentFilter, ProposedPDFNameStaysInTheChosenFolder)
{
    // Slashes, spaces, tabs and line breaks each become one underscore. "../x" gives
    // "Inventaire_.._x": no separator is left and the dots follow the prefix, so the name can't
    // lead to another folder.
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("Les Nuits 2025"), QStringLiteral("Inventaire_Les_Nuits_2025")},
        {QStringLiteral("AC/DC Live"), QStringLiteral("Inventaire_AC_DC_Live")},
        {QString(), QStringLiteral("Inventaire_")},
        {QStringLiteral("../x"), QStringLiteral("Inventaire_.._x")},
        {QStringLiteral("Nuit\tÉté\n"), QStringLiteral("Inventaire_Nuit_Été_")},
    };
    for (const auto &[festival, expected] : cases)
        EXPECT_EQ(inventoryFileName(festival), expected) << festival.toStdString();
}
