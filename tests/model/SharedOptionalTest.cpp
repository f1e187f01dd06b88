/*
 * Checks that an optional value shared between copies behaves like a separate std::optional for
 * each of them. The first test runs a table of changes on a copy and looks at both sides
 * afterwards, the second carries absent, empty and filled strings through the conversions and
 * comparisons, and the last repeats the idea on the fields of a whole Artist. Each test builds its
 * own values, so their order does not matter.
 */
#include "model/SharedOptional.h"
#include "model/Artist.h"

#include <gtest/gtest.h>

#include <functional>

using namespace scenovo;

// Copies share one value until either is changed: every way of changing one
// leaves the other as it was (undo snapshots are such copies).
TEST(SharedOptional, ChangingACopyLeavesTheOriginal)
{
    // Each row names a way to change the copy, does it, and gives the value expected after. A new
    // way of changing the value belongs here as a row.
    const struct
    {
        const char *what;
        std::function<void(SharedOptional<QStringList> &)> change;
        std::optional<QStringList> after;
    } cases[] = {
        {"through *", [](auto &o) { (*o).append(QStringLiteral("c")); }, QStringList {"a", "b", "c"}},
        {"through ->", [](auto &o) { o->removeFirst(); }, QStringList {"b"}},
        {"emplace", [](auto &o) { o.emplace(QStringList {"z"}); }, QStringList {"z"}},
        {"assigned", [](auto &o) { o = QStringList(); }, QStringList()},
        {"from an empty std::optional", [](auto &o) { o = std::optional<QStringList>(); }, std::nullopt},
        {"reset", [](auto &o) { o.reset(); }, std::nullopt},
        {"nullopt", [](auto &o) { o = std::nullopt; }, std::nullopt},
    };
    for (const auto &c : cases) {
        // Adds the row's name to a failure message, as all rows fail on the same lines.
        SCOPED_TRACE(c.what);
        const SharedOptional<QStringList> original = QStringList {"a", "b"};
        SharedOptional<QStringList> copy = original;
        // Without sharing at the start, the checks below would pass without proving anything, so
        // the row stops here.
        ASSERT_TRUE(copy.sharesWith(original));
        c.change(copy);
        EXPECT_EQ(original, (QStringList {"a", "b"}));
        EXPECT_EQ(std::optional<QStringList>(copy), c.after);
        // Calls operator== itself. It must be false in each row, since no row ends with the
        // starting list.
        EXPECT_EQ(copy == original, false);
    }
}

TEST(SharedOptional, AbsentAndEmptyStayApartThroughEveryConversion)
{
    // A null and an empty QString compare equal in Qt, but both are present values and must not
    // turn into an absent one.
    const std::optional<QString> values[] = {std::nullopt, QString(), QString(""), QStringLiteral("x")};
    for (const std::optional<QString> &value : values) {
        const SharedOptional<QString> shared = value;
        EXPECT_EQ(shared.has_value(), value.has_value());
        EXPECT_EQ(std::optional<QString>(shared), value);
        EXPECT_EQ(shared == value, true);
        EXPECT_EQ(shared == std::nullopt, !value);
        EXPECT_EQ(shared.value_or(QStringLiteral("fallback")), value.value_or(QStringLiteral("fallback")));
    }
    // Absent against present but null: the two must not compare equal.
    EXPECT_NE(SharedOptional<QString>(), SharedOptional<QString>(QString()));
    EXPECT_THROW((void)SharedOptional<QString>().value(), std::bad_optional_access);
}

TEST(SharedOptional, ArtistCopiesKeepTheirOwnFields)
{
    Artist a;
    a.audioNotes = QStringLiteral("console");
    a.imagSpec = VideoOutputSpec();
    Artist b = a;
    b.audioNotes->append(QStringLiteral(" en régie"));
    b.imagSpec->notes = QStringLiteral("retour");
    EXPECT_EQ(*a.audioNotes, QStringLiteral("console"));
    EXPECT_EQ(a.imagSpec->notes, QString());
    EXPECT_NE(a, b);
    // Assigning the fields back must make the artists equal again, and equal artists must have
    // equal hashes to work as keys in a QHash.
    b.audioNotes = a.audioNotes;
    b.imagSpec = a.imagSpec;
    EXPECT_EQ(a, b);
    EXPECT_EQ(qHash(a), qHash(b));
}
