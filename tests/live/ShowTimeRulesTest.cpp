/*
 * Checks the rules that turn stored texts such as "21:15" into instants, and what is built on
 * them: the current artist, the next one, the countdown and a cache of the next one. A time is
 * placed on a festival night, which runs from 07:00 to the next 07:00 around the moment given.
 * Everything follows the system time zone, which is Paris unless a test changes it. Most tests are
 * tables of moments and expected results, and the last compares the cache with a fresh scan
 * through a chain of changes.
 */
#include "live/ShowTimeRules.h"
#include "store/FestivalStore.h"
#include "support/LiveTimeZone.h"
#include "support/TestEnvironment.h"

#include <QTimeZone>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>

using namespace scenovo;

namespace {

// "yyyy-MM-dd HH:mm:ss.zzz" read as wall-clock time in the zone under test.
QDateTime local(const char *text)
{
    // The length picks the format: 16 characters end at the minutes, 19 add seconds, and more than
    // 19 add milliseconds.
    QString format = QStringLiteral("yyyy-MM-dd HH:mm");
    const QString value = QString::fromLatin1(text);
    if (value.size() > 16)
        format += value.size() > 19 ? QStringLiteral(":ss.zzz") : QStringLiteral(":ss");
    QDateTime result = QDateTime::fromString(value, format);
    // The zone is the system's at the time of the call, so the same text gives another instant
    // after a zone change. A text that does not fit the format gives an invalid result.
    result.setTimeSpec(Qt::LocalTime);
    return result;
}

QDateTime utc(const char *text)
{
    QDateTime result = QDateTime::fromString(QString::fromLatin1(text), QStringLiteral("yyyy-MM-dd HH:mm"));
    // Keeps the digits and changes what they mean: 10:00 becomes 10:00 UTC, with no conversion.
    result.setTimeSpec(Qt::UTC);
    return result;
}

std::string describe(const std::optional<QDateTime> &instant)
{
    // Compared as UTC text, so two results match when they are the same instant, whatever zone
    // they carry. This form leaves milliseconds out.
    return instant ? instant->toUTC().toString(Qt::ISODate).toStdString() : std::string("none");
}

Artist show(const char *name, const char *start, const char *end)
{
    Artist artist;
    artist.id = QUuid::createUuid();
    artist.name = QString::fromUtf8(name);
    artist.showStart = QString::fromUtf8(start);
    artist.showEnd = QString::fromUtf8(end);
    return artist;
}

QString nameOf(const std::optional<Artist> &artist)
{
    // The angle brackets keep "no artist" apart from the artist names used here.
    return artist ? artist->name : QStringLiteral("<none>");
}

class ShowTimeRulesTest : public ::testing::Test
{
protected:
    test::ScopedTimeZone zone {"Europe/Paris"};
};

} // namespace

TEST_F(ShowTimeRulesTest, ReadsOnlyTwoStrictNumbers)
{
    const QDateTime now = local("2024-07-20 12:00");
    struct Case
    {
        const char *text;
        const char *expected; // local wall-clock time, or nullptr for none
    };
    // The rows fit one reading: split at the colons, drop parts that are not whole numbers, and
    // accept when exactly two are left and form a time of day. "20:xx:30" leaves 20 and 30.
    // "20:30:15" leaves three. " 20:30" leaves 30 alone, because the space spoils the first part.
    // A number too large for an integer is dropped in the same way.
    const Case cases[] = {
        {"21:15", "2024-07-20 21:15"},
        {"—", nullptr},
        {"", nullptr},
        {"20", nullptr},
        {"20:30:15", nullptr},
        {"20h30", nullptr},
        {" 20:30", nullptr},
        {"20:30 ", nullptr},
        {"20:xx:30", "2024-07-20 20:30"},
        {":20:30", "2024-07-20 20:30"},
        {"20::30", "2024-07-20 20:30"},
        {"20:30:", "2024-07-20 20:30"},
        {"7:5", "2024-07-20 07:05"},
        {"+7:05", "2024-07-20 07:05"},
        {"007:05", "2024-07-20 07:05"},
        {"24:00", nullptr},
        {"25:10", nullptr},
        {"20:60", nullptr},
        {"-1:30", nullptr},
        {"99999999999999999999:30", nullptr},
        {"٢٠:٣٠", nullptr}, // non-ASCII digits
        {"23:59", "2024-07-20 23:59"},
        {"00:00", "2024-07-21 00:00"},
    };
    for (const Case &c : cases) {
        const auto instant = parseShowTime(QString::fromUtf8(c.text), now);
        // A null expected text stands for no result, which describe turns into "none" on both
        // sides.
        const std::optional<QDateTime> expected = c.expected ? std::optional(local(c.expected)) : std::nullopt;
        EXPECT_EQ(describe(instant), describe(expected)) << "text: " << c.text;
        if (instant) {
            EXPECT_EQ(instant->time().second(), 0);
        }
    }
}

TEST_F(ShowTimeRulesTest, PlacesTimesOnTheFestivalNightOfNow)
{
    struct Case
    {
        const char *now;
        const char *text;
        const char *expected;
    };
    // Two steps give the date. Before 07:00 the night is yesterday's, otherwise today's; a text
    // before 07:00 then falls on the day after the night began. At 00:30 on the 21st the night is
    // that of the 20th, so 23:30 stays on the 20th and 01:00 goes to the 21st. 07:00 itself counts
    // as the new day, both for the moment and for the text.
    const Case cases[] = {
        // Evening: early-morning times belong to the coming morning.
        {"2024-07-20 23:00", "00:30", "2024-07-21 00:30"},
        {"2024-07-20 12:00", "06:59", "2024-07-21 06:59"},
        {"2024-07-20 12:00", "07:00", "2024-07-20 07:00"},
        // After midnight the night that began yesterday goes on.
        {"2024-07-21 00:30", "23:30", "2024-07-20 23:30"},
        {"2024-07-21 00:30", "01:00", "2024-07-21 01:00"},
        {"2024-07-21 06:59", "20:00", "2024-07-20 20:00"},
        // 07:00 starts a new night.
        {"2024-07-21 07:00", "20:00", "2024-07-21 20:00"},
        {"2024-07-21 07:00", "01:00", "2024-07-22 01:00"},
        // Month and year ends.
        {"2024-12-31 22:00", "00:15", "2025-01-01 00:15"},
        {"2025-01-01 02:00", "23:45", "2024-12-31 23:45"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(describe(parseShowTime(QString::fromLatin1(c.text), local(c.now))), describe(local(c.expected)))
            << c.text << " at " << c.now;
    }
}

TEST_F(ShowTimeRulesTest, NotBeforeMovesAnEarlierEndOneDay)
{
    struct Case
    {
        const char *now;
        const char *end;
        const char *notBefore;
        const char *expected;
    };
    // The end is first placed like any other time, then moved one day if it is before the limit.
    // 19:00 on the 20th is before 20:00, so it becomes 19:00 on the 21st. At 06:30 on the 21st,
    // 08:00 is first placed on the 20th, which is before the 06:00 start, and the move brings it
    // to the 21st.
    const Case cases[] = {
        {"2024-07-20 12:00", "19:00", "2024-07-20 20:00", "2024-07-21 19:00"},
        {"2024-07-20 12:00", "20:00", "2024-07-20 20:00", "2024-07-20 20:00"}, // equal stays
        {"2024-07-20 12:00", "22:30", "2024-07-20 21:00", "2024-07-20 22:30"},
        // An end after midnight is already on the next morning.
        {"2024-07-20 12:00", "01:00", "2024-07-20 23:30", "2024-07-21 01:00"},
        // A show over the 07:00 boundary: its end is placed the evening before, then moved.
        {"2024-07-21 06:30", "08:00", "2024-07-21 06:00", "2024-07-21 08:00"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(describe(parseShowTime(QString::fromLatin1(c.end), local(c.now), local(c.notBefore))),
            describe(local(c.expected)))
            << c.end << " not before " << c.notBefore;
    }
    // A limit does not stand in for an end that cannot be read: the result is still none.
    EXPECT_FALSE(parseShowTime(QStringLiteral("—"), local("2024-07-20 12:00"), local("2024-07-20 20:00")));
}

// Expected values are in UTC because local texts cannot tell the two 02:30s of October apart. A
// move by one day follows the calendar: 22:00 on 30 March is 21:00 UTC, 22:00 on the 31st is 20:00
// UTC, so the two are 23 hours apart, not 24.
TEST_F(ShowTimeRulesTest, DaylightSavingChanges)
{
    struct Case
    {
        const char *now;
        const char *text;
        const char *expectedUtc;
    };
    // Paris is one hour ahead of UTC in winter and two in summer. In March 02:30 does not exist
    // and gives 03:00 summer time, 01:00 UTC, not 03:30. In October the first 02:30 is still
    // summer time, 00:30 UTC; the second would be 01:30 UTC.
    const Case cases[] = {
        // 31 March 2024: 02:00 CET jumps to 03:00 CEST; the skipped times give 03:00.
        {"2024-03-30 20:00", "01:59", "2024-03-31 00:59"},
        {"2024-03-30 20:00", "02:00", "2024-03-31 01:00"},
        {"2024-03-30 20:00", "02:30", "2024-03-31 01:00"},
        {"2024-03-30 20:00", "03:00", "2024-03-31 01:00"},
        {"2024-03-30 20:00", "03:30", "2024-03-31 01:30"},
        {"2024-03-31 12:00", "21:00", "2024-03-31 19:00"},
        // 27 October 2024: 03:00 CEST falls back to 02:00 CET; a repeated time is its first occurrence.
        {"2024-10-26 20:00", "01:30", "2024-10-26 23:30"},
        {"2024-10-26 20:00", "02:00", "2024-10-27 00:00"},
        {"2024-10-26 20:00", "02:30", "2024-10-27 00:30"},
        {"2024-10-26 20:00", "03:00", "2024-10-27 02:00"},
        {"2024-10-27 12:00", "21:00", "2024-10-27 20:00"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(describe(parseShowTime(QString::fromLatin1(c.text), local(c.now))), describe(utc(c.expectedUtc)))
            << c.text << " at " << c.now;
    }
    // An end moved over the change keeps its wall-clock time.
    EXPECT_EQ(describe(parseShowTime(QStringLiteral("22:00"), local("2024-03-30 12:00"), local("2024-03-30 23:00"))),
        describe(utc("2024-03-31 20:00")));
    // The countdown counts real time, not wall-clock difference.
    EXPECT_EQ(countdownText(local("2024-03-31 01:30"), QStringLiteral("03:30")), QStringLiteral("01:00:00"));
    // 01:30 summer time is 23:30 UTC and 03:00 winter time is 02:00 UTC: two and a half hours,
    // though the clock faces differ by one and a half.
    EXPECT_EQ(countdownText(local("2024-10-27 01:30"), QStringLiteral("03:00")), QStringLiteral("02:30:00"));
}

TEST_F(ShowTimeRulesTest, FollowsTheSystemTimeZoneAtEachCall)
{
    // Given in UTC, so the instant stays the same when the zone changes. It is 12:00 in Paris and
    // 19:00 in Tokyo, on the same day and the same festival night.
    const QDateTime now = utc("2024-07-20 10:00");
    const auto paris = parseShowTime(QStringLiteral("21:00"), now);
    // Replaces the fixture's zone for the rest of the test. A zone remembered from the call above
    // would make the second result equal the first.
    test::ScopedTimeZone tokyo("Asia/Tokyo");
    const auto inTokyo = parseShowTime(QStringLiteral("21:00"), now);
    EXPECT_EQ(describe(paris), describe(utc("2024-07-20 19:00")));
    EXPECT_EQ(describe(inTokyo), describe(utc("2024-07-20 12:00")));
}

TEST_F(ShowTimeRulesTest, CurrentAndNextArtist)
{
    struct Case
    {
        const char *label;
        QList<Artist> artists;
        const char *now;
        const char *current;
        const char *next;
    };
    // Artists shared by several rows. Each is placed anew for the moment of its row.
    const Artist evening = show("Evening", "21:00", "22:30");
    const Artist late = show("Late", "23:30", "01:00");
    const Artist afterMidnight = show("AfterMidnight", "00:30", "01:30");
    // Start and end are equal, so no moment is inside the show. It can still be announced as next
    // up to its start.
    const Artist empty = show("Empty", "20:00", "20:00");
    // With no end it cannot be current, but its start is enough to make it next.
    const Artist noEnd = show("NoEnd", "21:00", "—");
    // With no start it is neither, even while its end is still ahead.
    const Artist noStart = show("NoStart", "—", "23:00");
    // A show is current from its start up to but not including its end, and can be next while its
    // start is not before the moment. At 21:00:00 sharp the evening show is therefore both, and a
    // millisecond past its start it is no longer next. Among several, the first listed wins for
    // current; for next the earliest start wins, and the list order decides a tie.
    const Case cases[] = {
        {"start is inclusive", {evening}, "2024-07-20 21:00:00", "Evening", "Evening"},
        {"last second", {evening}, "2024-07-20 22:29:59", "Evening", "<none>"},
        {"end is exclusive", {evening}, "2024-07-20 22:30:00", "<none>", "<none>"},
        {"before", {evening}, "2024-07-20 20:59:59.999", "<none>", "Evening"},
        {"over midnight, evening", {late}, "2024-07-20 23:45", "Late", "<none>"},
        {"over midnight, after midnight", {late}, "2024-07-21 00:30", "Late", "<none>"},
        {"over midnight, last second", {late}, "2024-07-21 00:59:59", "Late", "<none>"},
        {"over midnight, ended", {late}, "2024-07-21 01:00", "<none>", "<none>"},
        {"over midnight, announced", {late}, "2024-07-20 22:00", "<none>", "Late"},
        {"after midnight, seen before", {afterMidnight}, "2024-07-20 23:00", "<none>", "AfterMidnight"},
        {"after midnight, playing", {afterMidnight}, "2024-07-21 00:45", "AfterMidnight", "<none>"},
        {"empty window", {empty}, "2024-07-20 20:00:00", "<none>", "Empty"},
        {"empty window passed", {empty}, "2024-07-20 20:00:00.001", "<none>", "<none>"},
        {"missing end", {noEnd}, "2024-07-20 21:30", "<none>", "<none>"},
        {"missing end, ahead", {noEnd}, "2024-07-20 20:30", "<none>", "NoEnd"},
        {"missing start", {noStart}, "2024-07-20 22:00", "<none>", "<none>"},
        {"overlap: first listed", {show("A", "20:00", "23:00"), show("B", "21:00", "22:00")}, "2024-07-20 21:30", "A",
            "<none>"},
        {"same start: first listed", {show("A", "22:00", "23:00"), show("B", "22:00", "23:00")}, "2024-07-20 21:30",
            "<none>", "A"},
        {"earliest start wins", {show("Late", "23:00", "23:30"), show("Soon", "21:45", "22:00"), afterMidnight},
            "2024-07-20 21:30", "<none>", "Soon"},
        {"evening before the morning", {afterMidnight, show("Closing", "23:50", "00:20")}, "2024-07-20 21:30", "<none>",
            "Closing"},
        {"no candidates", {}, "2024-07-20 21:30", "<none>", "<none>"},
    };
    for (const Case &c : cases) {
        const QDateTime now = local(c.now);
        // An invalid moment would give no artist, and rows that expect none would then pass for
        // the wrong reason.
        ASSERT_TRUE(now.isValid()) << c.now;
        EXPECT_EQ(nameOf(currentLiveArtist(c.artists, now)).toStdString(), c.current) << c.label;
        EXPECT_EQ(nameOf(nextLiveArtist(c.artists, now)).toStdString(), c.next) << c.label;
    }
}

TEST_F(ShowTimeRulesTest, CountdownText)
{
    struct Case
    {
        const char *now;
        const char *start;
        const char *expected;
    };
    // The count is cut to whole seconds, so one millisecond before the start already shows zero. A
    // start that has passed stays at zero for the rest of its night: at 00:10 a 23:30 start is
    // yesterday evening's. At 07:00 the text 06:59 is tomorrow morning's, which gives 23:59:00.
    const Case cases[] = {
        {"2024-07-20 20:15:30.400", "21:00", "00:44:29"},
        {"2024-07-20 21:00:00", "21:00", "00:00:00"},
        {"2024-07-20 22:10:00", "21:00", "00:00:00"},
        {"2024-07-20 20:59:59.999", "21:00", "00:00:00"},
        {"2024-07-20 20:00:00", "—", "--:--:--"},
        {"2024-07-20 20:00:00", "9h00", "--:--:--"},
        {"2024-07-20 07:01:00", "7:5", "00:04:00"},
        {"2024-07-20 23:50:00", "00:30", "00:40:00"},
        {"2024-07-20 07:00:00", "06:59", "23:59:00"},
        {"2024-07-21 00:10:00", "23:30", "00:00:00"},
    };
    for (const Case &c : cases) {
        const QDateTime now = local(c.now);
        ASSERT_TRUE(now.isValid()) << c.now;
        EXPECT_EQ(countdownText(now, QString::fromUtf8(c.start)).toStdString(), c.expected)
            << c.start << " at " << c.now;
    }
}

TEST_F(ShowTimeRulesTest, TheCachedNextShowIsAlwaysTheOneAFreshScanFinds)
{
    // Declared before the store, so the folder outlives it.
    test::TempStoreFolder folder;
    FestivalStore store(folder.path());
    FestivalProject project = store.currentProject();
    // "Morning" at 08:00 belongs to the start of a festival night. In the evening it has long
    // passed, and it can be next again once the night turns at 07:00.
    project.artists = {show("A", "21:00", "22:00"), show("B", "21:00:30", "23:00"), show("C", "21:30", "23:00"),
        show("Night", "02:30", "03:00"), show("Morning", "08:00", "09:00")};
    // "21:00:30" does not read: B is never next.
    store.setProjects({project});
    const auto addArtist = [&store](const char *name, const char *start) {
        // Changes a copy and stores it as the whole list. The cache learns nothing from this; the
        // loop below tells it.
        FestivalProject changed = store.currentProject();
        changed.artists.append(show(name, start, "23:59"));
        store.setProjects({changed});
    };
    const auto moveStart = [&store](const char *name, const char *start) {
        FestivalProject changed = store.currentProject();
        for (Artist &artist : changed.artists) {
            // Artists are found by name, so the names in this test have to stay distinct.
            if (artist.name == QLatin1String(name))
                artist.showStart = QString::fromLatin1(start);
        }
        store.setProjects({changed});
    };
    // The two optional fields have defaults, so a row with a moment alone just lets time pass,
    // forwards or back.
    struct Step
    {
        const char *label;
        const char *now; // local wall-clock time
        std::function<void()> change = {}; // a store change: the cache is told
        const char *zone = nullptr; // the system zone changes
    };
    // One cache and one store go through all the rows, so each depends on those before it and a
    // row cannot be moved or dropped alone. At 06:59:59.900 no start is ahead: "Morning" at 08:30
    // counts for the day before. A tenth of a second later the night turns and it is next, so a
    // cache that kept its answer for that long would fail.
    const Step steps[] = {
        {"first scan", "2024-07-20 20:00:10"},
        {"same minute", "2024-07-20 20:00:50"},
        {"minutes later", "2024-07-20 20:59:59.999"},
        {"at the start, still next", "2024-07-20 21:00:00"},
        {"start passed inside the minute", "2024-07-20 21:00:00.500"},
        {"time goes back", "2024-07-20 20:30:00"},
        {"an earlier show added", "2024-07-20 20:30:20", [&] { addArtist("Z", "20:45"); }},
        {"it starts", "2024-07-20 20:45:00.001"},
        // Store changes inside one minute rescan with that minute's placements.
        {"a start moved later, same minute", "2024-07-20 20:45:00.200", [&] { moveStart("Z", "20:50"); }},
        {"then earlier than the next", "2024-07-20 20:45:00.400", [&] { moveStart("Z", "20:46"); }},
        {"moved to the morning", "2024-07-20 20:45:30", [&] { moveStart("Z", "06:00"); }},
        {"last show of the night passed", "2024-07-21 02:30:00.001"},
        {"an edit before the turn", "2024-07-21 06:59:59.900", [&] { moveStart("Morning", "08:30"); }},
        {"night turns at 07:00", "2024-07-21 07:00:00"},
        {"an edit after the turn, same minute", "2024-07-21 07:00:10", [&] { moveStart("Morning", "21:00"); }},
        {"zone changes inside the minute", "2024-07-21 07:00:20", {}, "America/New_York"},
        {"an edit under the new zone", "2024-07-21 07:00:25", [&] { addArtist("Y", "07:30"); }},
        {"back home", "2024-07-21 07:00:40", {}, "Europe/Paris"},
        {"daylight saving ends, first 02:xx", "2024-10-27 02:15:00"},
        {"repeated hour", "2024-10-27 02:45:00"},
    };
    NextShowCache cache;
    // Empty until a row names a zone. Until then the fixture's Paris zone holds.
    std::unique_ptr<test::ScopedTimeZone> zone;
    for (const Step &step : steps) {
        SCOPED_TRACE(step.label);
        if (step.change) {
            step.change();
            // Called for store changes alone. The cache has to notice by itself when the minute,
            // the night or the system zone is no longer the one it worked with.
            cache.invalidate();
        }
        if (step.zone)
            zone = std::make_unique<test::ScopedTimeZone>(step.zone);
        // Read after the zone has changed, so the row's text is wall-clock time in the new zone.
        const QDateTime now = local(step.now);
        ASSERT_TRUE(now.isValid());
        // The full scan is the reference, so the rows list no expected names. The rules of the
        // scan itself are checked in the tests above.
        const std::optional<Artist> fresh = nextLiveArtist(store, now);
        EXPECT_EQ(nameOf(cache.next(store, now)), nameOf(fresh));
        // Asked again at once, it gives the same.
        EXPECT_EQ(nameOf(cache.next(store, now)), nameOf(fresh));
    }
}
