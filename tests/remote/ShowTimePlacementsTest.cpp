/*
 * Checks that remembered placements of show times match what dateForTime works out afresh. prepare
 * fixes the current moment and must come before place, which answers for that moment and remembers
 * the result. The second test watches the number of remembered results to see when prepare drops
 * them.
 */
#include "remote/ShowTimePlacements.h"

#include "remote/ControlRoutes.h"

#include <gtest/gtest.h>

namespace scenovo {
namespace {

// Local time is used because the night's turn is a wall-clock hour, while placed results come back
// in UTC.
QDateTime at(int day, int hour, int minute, int second = 0, int ms = 0)
{
    return QDateTime(QDate(2026, 7, day), QTime(hour, minute, second, ms), Qt::LocalTime);
}

TEST(ShowTimePlacements, PlacesExactlyAsDateForTime)
{
    const QList<QDateTime> nows = {at(10, 21, 0), at(10, 23, 59, 59, 999), at(11, 0, 30), at(11, 6, 59, 59, 900),
        at(11, 7, 0), at(11, 12, 15, 30)};
    const QStringList texts = {"23:00", "01:00", "07:00", "06:59", "—", "21h", "+7:05", ""};
    for (const QDateTime &now : nows) {
        ShowTimePlacements placements;
        placements.prepare(now);
        for (const QString &text : texts) {
            // Both bounds run on the same object, so a result remembered without a bound must not
            // be returned for the bounded lookup.
            for (const std::optional<QDateTime> &bound : {std::optional<QDateTime>(), dateForTime("22:00", now)}) {
                SCOPED_TRACE(QString(now.toString(Qt::ISODateWithMs) + u" " + text).toStdString());
                const auto expected = dateForTime(text, now, bound);
                const auto placed = placements.place(text, bound);
                ASSERT_EQ(placed.has_value(), expected.has_value());
                if (placed) {
                    EXPECT_EQ(*placed, *expected);
                    // QDateTime compares instants, so equality alone would also accept a result in
                    // local time.
                    EXPECT_EQ(placed->timeSpec(), Qt::UTC);
                }
                // The second lookup is answered from memory, with the same result.
                EXPECT_EQ(placements.place(text, bound), placed);
            }
        }
    }
}

TEST(ShowTimePlacements, ForgetsAtTheNextSecondAndAtTheNightsTurn)
{
    ShowTimePlacements placements;
    placements.prepare(at(10, 22, 0, 0, 100));
    placements.place("23:00", std::nullopt);
    placements.place("01:00", std::nullopt);
    EXPECT_EQ(placements.size(), 2);

    // From .100 to .900 the second is unchanged and both results stay; 22:00:01.100 drops them.
    placements.prepare(at(10, 22, 0, 0, 900));
    EXPECT_EQ(placements.size(), 2);
    placements.place("23:00", std::nullopt);
    EXPECT_EQ(placements.size(), 2);

    placements.prepare(at(10, 22, 0, 1, 100));
    EXPECT_EQ(placements.size(), 0);

    // Less than a second apart, but on either side of the night's turn at 07:00.
    placements.prepare(at(11, 6, 59, 59, 700));
    EXPECT_EQ(placements.place("01:00", std::nullopt), at(11, 1, 0).toUTC());
    placements.prepare(at(11, 7, 0, 0, 200));
    // Before 07:00 on the 11th, 01:00 belongs to the night just ending; from 07:00 it means the
    // coming night, on the 12th.
    EXPECT_EQ(placements.place("01:00", std::nullopt), at(12, 1, 0).toUTC());

    // A clock set back is not served from the later second.
    placements.prepare(at(11, 7, 0, 0, 100));
    // Both moments lie in the second 07:00:00, yet stepping from .200 back to .100 empties the
    // memory.
    EXPECT_EQ(placements.size(), 0);
}

} // namespace
} // namespace scenovo
