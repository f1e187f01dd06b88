/*
 * Checks the planning order and the labels built from it. A start time is read as minutes, moved
 * so that the planning day begins at 07:00, and then used to sort the artists; a text that cannot
 * be read gets the largest key and goes last. Ties must keep store order, for artists as for days,
 * so several cases hold equal keys on purpose. The label tests cover the delete button and the day
 * menu.
 */
#include "planning/PlanningOrder.h"
#include "planning/PlanningLabels.h"

#include <QTimeZone>

#include <gtest/gtest.h>

#include <algorithm>

#include <limits>

using namespace scenovo;

namespace {

// The largest qint64, so an unreadable start sorts after the readable ones without a special case.
constexpr qint64 kUnreadable = std::numeric_limits<qint64>::max();

Artist artistAt(const QString &name, const QString &showStart)
{
    Artist artist;
    artist.id = QUuid::createUuid();
    artist.name = name;
    artist.showStart = showStart;
    return artist;
}

QStringList namesOf(const QList<Artist> &artists)
{
    QStringList names;
    for (const Artist &artist : artists)
        names.append(artist.name);
    return names;
}

} // namespace

// Pieces between colons that are empty or not integers are dropped, and exactly two integers must
// remain: "a:7:5" gives 7 × 60 + 5 = 425, while "20:00:00" has three and " 20:00" only one.
// Neither number is held to a clock's range, so "25:75" gives 1575. At the edge,
// 153722867280912930 × 60 + 7 is exactly the largest qint64, and one minute more is unreadable.
TEST(PlanningOrder, ClockMinutesReadsTwoIntegersAndNothingElse)
{
    const struct
    {
        const char *text;
        qint64 minutes;
    } cases[] = {
        {"07:00", 420},
        {"7:5", 425},
        {"25:75", 1575},
        {"18::00", 1080},
        {":18:00:", 1080},
        {"-1:00", -60},
        {"+2:-5", 115},
        {"00:00", 0},
        {"23:59", 1439},
        {"a:7:5", 425},
        {"20:00:00", kUnreadable},
        {"20h00", kUnreadable},
        {"—", kUnreadable},
        {"", kUnreadable},
        {"20", kUnreadable},
        {" 20:00", kUnreadable},
        {"20:00 ", kUnreadable},
        {"٢٠:٠٠", kUnreadable},
        {"99999999999999999999:00", kUnreadable},
        // h × 60 leaves 64 bits: unreadable, not wrapped round.
        {"999999999999999999:00", kUnreadable},
        {"9223372036854775807:00", kUnreadable},
        {"-9223372036854775808:00", kUnreadable},
        {"153722867280912930:7", 9223372036854775807},
        {"153722867280912930:8", kUnreadable},
        {"-153722867280912930:-8", std::numeric_limits<qint64>::min()},
        {"0:9223372036854775807", 9223372036854775807},
    };
    for (const auto &c : cases)
        EXPECT_EQ(clockMinutes(QString::fromUtf8(c.text)), c.minutes) << c.text;
}

// Starts before 420 minutes belong to the night before and gain 1440: 00:30 becomes 30 + 1440 =
// 1470, and -1:00 becomes -60 + 1440 = 1380. The unreadable mark must pass through without that
// addition.
TEST(PlanningOrder, SortKeyStartsThePlanningDayAtSeven)
{
    const struct
    {
        const char *start;
        qint64 key;
    } cases[] = {
        {"07:00", 420},
        {"23:59", 1439},
        {"00:30", 1470},
        {"06:59", 1859},
        {"-1:00", 1380},
        {"—", kUnreadable},
        {"-9223372036854775808:00", kUnreadable},
    };
    for (const auto &c : cases)
        EXPECT_EQ(planningSortKey(artistAt(QString(), QString::fromUtf8(c.start))), c.key) << c.start;
}

// In the first case the keys are 1410, 1455, 1859, 420 and 720, which puts d and e ahead of a, b
// and c. An hour too large for 64 bits counts as unreadable and keeps its place among the other
// unreadable starts.
TEST(PlanningOrder, SortedArtistsKeepStoreOrderForEqualKeys)
{
    const struct
    {
        const char *label;
        QList<std::pair<const char *, const char *>> stored; // name, show start
        QStringList sorted;
    } cases[] = {
        {"night after day", {{"a", "23:30"}, {"b", "00:15"}, {"c", "06:59"}, {"d", "07:00"}, {"e", "12:00"}},
            {"d", "e", "a", "b", "c"}},
        {"equal starts in store order", {{"x", "20:00"}, {"y", "19:00"}, {"z", "20:00"}}, {"y", "x", "z"}},
        {"unreadable last, in store order",
            {{"dash", "—"}, {"late", "23:00"}, {"h", "20h00"}, {"sec", "20:00:00"}, {"big", "9223372036854775807:00"},
                {"early", "08:00"}},
            {"early", "late", "dash", "h", "sec", "big"}},
        {"empty", {}, {}},
    };
    for (const auto &c : cases) {
        QList<Artist> stored;
        for (const auto &[name, start] : c.stored)
            stored.append(artistAt(QString::fromUtf8(name), QString::fromUtf8(start)));
        EXPECT_EQ(namesOf(sortedArtists(stored)), c.sorted) << c.label;
    }
}

// Many cycles of the permutation at once, against a plain stable sort; the
// caller's list stays in store order.
TEST(PlanningOrder, SortedArtistsMatchAStableSortAndLeaveTheCallersList)
{
    QList<Artist> stored;
    for (int i = 0; i < 300; ++i) {
        // 37 and 240 share no factor, so the first 240 starts all differ and the last 60 repeat
        // the first 60. Artists 0 and 240, for example, both start at 18:00 and must stay in that
        // order.
        const int minutes = (i * 37) % 240 + 18 * 60; // 18:00 to 21:59, repeats
        stored.append(artistAt(QString::number(i),
            QStringLiteral("%1:%2")
                .arg(minutes / 60, 2, 10, QLatin1Char('0'))
                .arg(minutes % 60, 2, 10, QLatin1Char('0'))));
    }
    // Key 60 + 1440 = 1500, so it follows the latest evening start, 21:59, whose key is 1319.
    stored.append(artistAt(QStringLiteral("night"), QStringLiteral("01:00")));
    stored.append(artistAt(QStringLiteral("unread"), QStringLiteral("—")));
    const QStringList before = namesOf(stored);

    // Sorts a copy, as stored itself is needed for the call under test and for the check that it
    // did not move.
    QList<Artist> expected = stored;
    std::stable_sort(expected.begin(), expected.end(), planningOrder);

    EXPECT_EQ(namesOf(sortedArtists(stored)), namesOf(expected));
    EXPECT_EQ(namesOf(stored), before);
}

TEST(PlanningOrder, SortDaysByDateIsStable)
{
    // Noon in UTC for each day, so dix-a and dix-b hold the same instant and only stability can
    // keep them in order.
    const auto day = [](const char *name, int month, int dayOfMonth) {
        return FestivalDay {QUuid::createUuid(), QString::fromLatin1(name),
            toReferenceSeconds(QDateTime(QDate(2025, month, dayOfMonth), QTime(12, 0), QTimeZone::utc()))};
    };
    QList<FestivalDay> days = {day("douze", 6, 12), day("dix-a", 6, 10), day("dix-b", 6, 10), day("onze", 6, 11)};
    sortDaysByDate(days);
    QStringList names;
    for (const FestivalDay &d : days)
        names.append(d.name);
    EXPECT_EQ(names, QStringList({"dix-a", "dix-b", "onze", "douze"}));
}

// The number appears once a deletion would take more than one artist; 0 and 1 share the plain
// label.
TEST(PlanningLabels, DeleteButtonCountsOnlyFromTwo)
{
    const struct
    {
        qsizetype count;
        const char *label;
    } cases[]
        = {{0, "Supprimer"}, {1, "Supprimer"}, {2, "Supprimer (2)"}, {5, "Supprimer (5)"}, {120, "Supprimer (120)"}};
    for (const auto &c : cases)
        EXPECT_EQ(deleteButtonLabel(c.count), QString::fromUtf8(c.label)) << c.count;
}

TEST(PlanningLabels, DayMenuTitleInFrench)
{
    // Passed in explicitly, so the month names do not depend on the locale of the machine that
    // runs the test.
    const QLocale french(QLocale::French, QLocale::France);
    const struct
    {
        const char *name;
        QDate date;
        const char *title;
    } cases[] = {
        {"Jour 1", QDate(2025, 7, 12), "Jour 1 · 12 juil."},
        {"Jour 2", QDate(2025, 7, 13), "Jour 2 · 13 juil."},
        {"Rock & Folk", QDate(2025, 8, 1), "Rock & Folk · 1 août"},
        {"", QDate(2026, 2, 3), " · 3 févr."},
    };
    for (const auto &c : cases) {
        // Noon local time: the day of the month is the same in every zone.
        const FestivalDay day {
            QUuid::createUuid(), QString::fromUtf8(c.name), toReferenceSeconds(QDateTime(c.date, QTime(12, 0)))};
        EXPECT_EQ(dayMenuTitle(day, french), QString::fromUtf8(c.title)) << c.name;
    }
}
