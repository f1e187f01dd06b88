/*
 * Calls routeRequest with a method, a path and a query, and compares both the JSON text it returns
 * and the profile left in the store. The fixture keeps a draft project that tests edit freely; the
 * store sees those edits once install() or setArtists() hands the draft over. Requests then read
 * and change the store's copy, not the draft. Time comes from a clock passed with each request, so
 * the status answers do not depend on when the tests run. The last tests call the sorting and
 * time-placing helpers directly.
 */
#include "remote/ControlRoutes.h"

#include "platform/NotificationHub.h"
#include "store/FestivalStore.h"
#include "support/TestEnvironment.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace scenovo {
namespace {

// Start and end stay plain text, as "—" or other unreadable times are valid input. Without a day
// the artist belongs to none, which suits projects that have no days.
Artist makeArtist(const QString &name, const QString &stage, const QString &start, const QString &end,
    const std::optional<QUuid> &day = std::nullopt)
{
    Artist artist;
    artist.id = QUuid::createUuid();
    artist.name = name;
    artist.stage = stage;
    artist.showStart = start;
    artist.showEnd = end;
    artist.festivalDayID = day;
    return artist;
}

// Local time, because show hours such as "21:00" are wall-clock times. at(10, 21, 0) is nine in
// the evening on 10 July 2026 in whichever zone the machine uses.
QDateTime at(int day, int hour, int minute, int second = 0)
{
    return QDateTime(QDate(2026, 7, day), QTime(hour, minute, second), Qt::LocalTime);
}

class ControlRoutes : public ::testing::Test
{
protected:
    ControlRoutes()
    {
        const QList<QString> dayNames
            = {QStringLiteral("Vendredi"), QStringLiteral("Samedi"), QStringLiteral("Dimanche")};
        for (const QString &name : dayNames)
            project.profile.days.append({QUuid::createUuid(), name, 0.0});
        project.id = QUuid::createUuid();
        project.profile.id = QUuid::createUuid();
        project.profile.name = QStringLiteral("Les Nuits d’Été");
        // The first day and one particular stage are selected, so a request that moves the day or
        // resets the stage filter leaves a visible change.
        project.profile.selectedDayID = project.profile.days.at(0).id;
        project.profile.selectedStage = QStringLiteral("MAIN STAGE");
        project.profile.stages = {QStringLiteral("MAIN STAGE"), QStringLiteral("CLUB")};
    }

    // Replaces the store's projects with the draft as it stands. Later edits to the draft have no
    // effect on requests until this runs again, and running it again also undoes what earlier
    // requests did to the profile.
    void install()
    {
        store.setProjects({project});
        store.selectProject(project.id);
    }

    void setArtists(const QList<Artist> &artists)
    {
        project.artists = artists;
        install();
    }

    // Takes its own time, because the status depends on it. The lambda holds a copy of now, so
    // each request sees one fixed moment.
    QString get(const QString &path, const QDateTime &now = at(10, 21, 0))
    {
        return routeRequest(QStringLiteral("GET"), path, {}, store, &hub, [now] { return now; });
    }

    QString post(const QString &path, const QueryMap &query = {})
    {
        return routeRequest(QStringLiteral("POST"), path, query, store, &hub, fixedClock);
    }

    // Reads the store's copy, which is where requests leave their effect. dayID() below reads the
    // draft; the two can be compared because installing the draft carries its day ids over.
    FestivalProfile profile() const { return store.currentProject().profile; }
    QUuid dayID(int index) const { return project.profile.days.at(index).id; }

    // The member order matters. The store is built from the folder's path and its lambda uses the
    // counter, so both come first; on destruction the store goes before the folder it was given.
    test::TempStoreFolder folder;
    // Each store operation is a second after the last, so every change is its own undo step.
    qint64 monotonicNanoseconds = 0;
    FestivalStore store {folder.path(), systemWallClock(), [this] { return monotonicNanoseconds += 1'000'000'000; }};
    NotificationHub hub;
    FestivalProject project;
    const WallClock fixedClock = [] { return at(10, 21, 0); };
};

TEST_F(ControlRoutes, StatusFollowsTheFestivalNight)
{
    const QUuid day = dayID(0);
    struct Case
    {
        const char *label;
        QList<Artist> artists;
        QDateTime now;
        // A piece of JSON placed as it is into the expected answer, so an absent show is the bare
        // word null without quotes.
        const char *onAir;
        const char *next;
    };
    // At exactly 22:30 the show ending then is already off, though it is listed first, and the one
    // starting then counts both as on air and as next. One second later a show that ended at 22:30
    // is neither. A "—" for the start keeps a show out of both places, while a "—" for the end
    // only keeps it off air.
    const Case cases[] = {
        {"show across midnight, before midnight", {makeArtist("Late", "MAIN STAGE", "23:00", "01:00", day)},
            at(10, 23, 30), R"({"name":"Late","stage":"MAIN STAGE","start":"23:00","end":"01:00"})", "null"},
        {"show across midnight, after midnight", {makeArtist("Late", "MAIN STAGE", "23:00", "01:00", day)},
            at(11, 0, 30), R"({"name":"Late","stage":"MAIN STAGE","start":"23:00","end":"01:00"})", "null"},
        {"show after midnight is next in the evening", {makeArtist("Night", "CLUB", "01:00", "02:00", day)},
            at(10, 23, 30), "null", R"({"name":"Night","stage":"CLUB","start":"01:00","end":"02:00"})"},
        {"start is inclusive, end exclusive",
            {makeArtist("A", "CLUB", "21:00", "22:30", day), makeArtist("B", "CLUB", "22:30", "23:00", day)},
            at(10, 22, 30), R"({"name":"B","stage":"CLUB","start":"22:30","end":"23:00"})",
            R"({"name":"B","stage":"CLUB","start":"22:30","end":"23:00"})"},
        {"a show that has ended is neither", {makeArtist("A", "CLUB", "21:00", "22:30", day)}, at(10, 22, 30, 1),
            "null", "null"},
        {"the earliest start is next, whatever the list order",
            {makeArtist("First", "CLUB", "22:00", "23:00", day),
                makeArtist("Second", "MAIN STAGE", "22:00", "23:00", day),
                makeArtist("Earlier", "CLUB", "21:30", "—", day)},
            at(10, 21, 0), "null", R"({"name":"Earlier","stage":"CLUB","start":"21:30","end":"—"})"},
        {"equal starts, nothing earlier",
            {makeArtist("First", "CLUB", "22:00", "23:00", day),
                makeArtist("Second", "MAIN STAGE", "22:00", "23:00", day)},
            at(10, 21, 0), "null", R"({"name":"First","stage":"CLUB","start":"22:00","end":"23:00"})"},
        {"two on air: the first listed wins",
            {makeArtist("One", "CLUB", "20:00", "22:00", day), makeArtist("Two", "MAIN STAGE", "20:30", "22:00", day)},
            at(10, 21, 0), R"({"name":"One","stage":"CLUB","start":"20:00","end":"22:00"})", "null"},
        {"no start: never on air nor next", {makeArtist("Unknown", "CLUB", "—", "23:00", day)}, at(10, 21, 0), "null",
            "null"},
        {"no end: next but never on air",
            {makeArtist("Open", "CLUB", "20:00", "—", day), makeArtist("Later", "CLUB", "22:00", "—", day)},
            at(10, 21, 0), "null", R"({"name":"Later","stage":"CLUB","start":"22:00","end":"—"})"},
        {"other days do not count, the stage filter does not apply",
            {makeArtist("Saturday", "CLUB", "21:30", "22:00", dayID(1)),
                makeArtist("Club", "CLUB", "20:00", "22:00", day)},
            at(10, 21, 0), R"({"name":"Club","stage":"CLUB","start":"20:00","end":"22:00"})", "null"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        // Replaces the artists of the row before, so rows do not build on each other.
        setArtists(c.artists);
        EXPECT_EQ(get(QStringLiteral("/status"), c.now),
            QStringLiteral(R"({"festival":"Les Nuits d’Été","day":"Vendredi","onAir":)") + QString::fromUtf8(c.onAir)
                + QStringLiteral(R"(,"next":)") + QString::fromUtf8(c.next) + u'}');
    }
}

TEST_F(ControlRoutes, EveryStringIsEscaped)
{
    project.profile.name = QStringLiteral("Fest \"Q\" \\ 1");
    project.profile.days[0].name = QStringLiteral("Jour\t1\n");
    // The first artist's start, 21:00 followed by a quote mark, is not a readable time. The status
    // therefore passes over it and names the second artist, and the first one's escaping is
    // checked through artistJSON below.
    setArtists({makeArtist(QStringLiteral("A \"B\"\nC\\D\x01"), QStringLiteral("Sc\u00e8ne\r"),
                    QStringLiteral("21:00\""), QStringLiteral("—"), dayID(0)),
        makeArtist(QStringLiteral("Ordinary ’ é"), QStringLiteral("CLUB"), QStringLiteral("22:00"),
            QStringLiteral("23:00"), dayID(0))});
    EXPECT_EQ(get(QStringLiteral("/status")),
        QStringLiteral(R"({"festival":"Fest \"Q\" \\ 1","day":"Jour\t1\n","onAir":null,)"
                       R"("next":{"name":"Ordinary ’ é","stage":"CLUB","start":"22:00","end":"23:00"}})"));
    EXPECT_EQ(artistJSON(project.artists.at(0)),
        QStringLiteral(R"({"name":"A \"B\"\nC\\D\u0001","stage":"Scène\r","start":"21:00\"","end":"—"})"));
    // Slashes stay as they are; \b and \f take \u escapes; other text is kept.
    project.artists[1].name = QStringLiteral("AC/DC\b\f") + QString::fromUtf16(u"\U0001F3B8");
    // artistJSON is given the artist itself, so the edited draft needs no install.
    EXPECT_EQ(artistJSON(project.artists.at(1)),
        QStringLiteral(R"({"name":"AC/DC\u0008\u000c)") + QString::fromUtf16(u"\U0001F3B8")
            + QStringLiteral(R"(","stage":"CLUB","start":"22:00","end":"23:00"})"));
}

TEST_F(ControlRoutes, StatusWithoutDaysNamesNoDay)
{
    // With no days there is nothing to filter on: an artist without a day still shows up as next,
    // and the day name is an empty string, not null.
    project.profile.days.clear();
    project.profile.selectedDayID.reset();
    setArtists({makeArtist("Any", "CLUB", "22:00", "23:00")});
    EXPECT_EQ(get(QStringLiteral("/status")),
        QStringLiteral(R"({"festival":"Les Nuits d’Été","day":"","onAir":null,)"
                       R"("next":{"name":"Any","stage":"CLUB","start":"22:00","end":"23:00"}})"));
    EXPECT_EQ(get(QStringLiteral("/days")), QStringLiteral("[]"));
}

TEST_F(ControlRoutes, DaysMarkOnlyTheSelectedID)
{
    project.profile.selectedDayID = dayID(1);
    install();
    EXPECT_EQ(get(QStringLiteral("/days")),
        QStringLiteral(R"([{"index":0,"name":"Vendredi","selected":false},)"
                       R"({"index":1,"name":"Samedi","selected":true},)"
                       R"({"index":2,"name":"Dimanche","selected":false}])"));

    // With no selected id every day is false, while the status names the first.
    project.profile.selectedDayID.reset();
    install();
    // Looks for the word true anywhere in the answer, which would appear if any day were marked as
    // selected.
    EXPECT_FALSE(get(QStringLiteral("/days")).contains(u"true"));
    EXPECT_TRUE(get(QStringLiteral("/status"))
                    .startsWith(QStringLiteral(R"({"festival":"Les Nuits d’Été","day":"Vendredi",)")));
}

TEST_F(ControlRoutes, ScenesListAllStagesFirstThenSortedNames)
{
    // The selected day is the first, so the stage used on the third day must stay out. MAIN STAGE
    // is listed although nobody plays there, since it comes from the profile's own stages, and
    // CLUB, which comes from both sources, appears once.
    setArtists({makeArtist("X", "ACOUSTIC \"B\"", "20:00", "21:00", dayID(0)),
        makeArtist("Y", "CLUB", "20:00", "21:00", dayID(0)),
        makeArtist("Z", "ZZ OTHER DAY", "20:00", "21:00", dayID(2))});
    EXPECT_EQ(get(QStringLiteral("/scenes")),
        QStringLiteral(R"(["Toutes les scènes","ACOUSTIC \"B\"","CLUB","MAIN STAGE"])"));

    // With neither profile stages nor artists, the entry for all stages is still there.
    project.profile.stages.clear();
    setArtists({});
    EXPECT_EQ(get(QStringLiteral("/scenes")), QStringLiteral(R"(["Toutes les scènes"])"));
}

TEST_F(ControlRoutes, DayMovesAreClampedAndResetTheStageFilter)
{
    struct Case
    {
        const char *label;
        int startDay;
        const char *path;
        QueryMap query;
        int expectedDay;
        // True where the move is carried out, even if the day ends up the same; false where the
        // request is ignored and the stage filter must survive.
        bool stageReset;
    };
    // A move at either end stays on that day but still resets the filter: "next" from day 2 of 0
    // to 2 gives day 2. An index is taken only if it is a strict integer in range, so "+1" works
    // while " 2", "2.0", "3" and "-1" change nothing.
    const Case cases[] = {
        {"next", 0, "/day/next", {}, 1, true},
        {"next on the last day", 2, "/day/next", {}, 2, true},
        {"previous", 2, "/day/previous", {}, 1, true},
        {"previous on the first day", 0, "/day/previous", {}, 0, true},
        {"select", 0, "/day/select", {{"index", "2"}}, 2, true},
        {"select with a plus sign", 0, "/day/select", {{"index", "+1"}}, 1, true},
        {"select the same day", 1, "/day/select", {{"index", "1"}}, 1, true},
        {"select out of range", 0, "/day/select", {{"index", "3"}}, 0, false},
        {"select negative", 1, "/day/select", {{"index", "-1"}}, 1, false},
        {"select beyond int", 1, "/day/select", {{"index", "99999999999999999999"}}, 1, false},
        {"select a word", 0, "/day/select", {{"index", "abc"}}, 0, false},
        {"select with a blank", 0, "/day/select", {{"index", " 2"}}, 0, false},
        {"select a decimal", 0, "/day/select", {{"index", "2.0"}}, 0, false},
        {"select empty", 0, "/day/select", {{"index", ""}}, 0, false},
        {"select without index", 0, "/day/select", {{"day", "2"}}, 0, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        project.profile.selectedDayID = dayID(c.startDay);
        // Puts MAIN STAGE back as well, since the draft still holds it after the row before reset
        // the store's copy.
        install();
        // The reply is the same for an ignored request, so the profile has to be read to see
        // whether anything happened.
        EXPECT_EQ(post(QString::fromUtf8(c.path), c.query), QStringLiteral(R"({"ok":true})"));
        EXPECT_EQ(profile().selectedDayID, dayID(c.expectedDay));
        EXPECT_EQ(profile().selectedStage, c.stageReset ? allStagesFilter() : QStringLiteral("MAIN STAGE"));
    }
}

TEST_F(ControlRoutes, DayMovesNeedAKnownSelectedDay)
{
    // Two ways of having no usable current day: no id at all, and an id that matches none of the
    // days. In both cases there is no position to move from, so day and filter stay as they were.
    for (const std::optional<QUuid> &selected : {std::optional<QUuid>(), std::optional<QUuid>(QUuid::createUuid())}) {
        project.profile.selectedDayID = selected;
        install();
        EXPECT_EQ(post(QStringLiteral("/day/next")), QStringLiteral(R"({"ok":true})"));
        EXPECT_EQ(profile().selectedDayID, selected);
        EXPECT_EQ(profile().selectedStage, QStringLiteral("MAIN STAGE"));
    }
}

TEST_F(ControlRoutes, DayMoveIsSavedAndUndoable)
{
    install();
    post(QStringLiteral("/day/next"));
    // A second store opened on the same folder sees the new day straight away, so the move is
    // already on disk when the request returns.
    FestivalStore reloaded(folder.path());
    EXPECT_EQ(reloaded.currentProject().profile.selectedDayID, dayID(1));
    ASSERT_TRUE(store.canUndo());
    store.undo();
    EXPECT_EQ(profile().selectedDayID, dayID(0));
}

TEST_F(ControlRoutes, SceneSelectTakesTheValueAsGiven)
{
    install();
    // The name is stored exactly as it comes, without being matched against known stages: "Main
    // Stage" is not turned into MAIN STAGE, and a stage nobody plays on is accepted. Nor does the
    // plus sign in "A+B" become a blank, as the query is already decoded by this point.
    for (const char *name : {"Main Stage", "A+B", "Nobody plays here"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(post(QStringLiteral("/scene/select"), {{QStringLiteral("name"), QString::fromUtf8(name)}}),
            QStringLiteral(R"({"ok":true})"));
        EXPECT_EQ(profile().selectedStage, QString::fromUtf8(name));
        EXPECT_EQ(profile().selectedDayID, dayID(0));
    }
    // A null name, another key and an empty query all leave the filter alone, so the last value
    // set by the loop above must still be there.
    for (const QueryMap &query : {QueryMap {{QStringLiteral("name"), QString()}},
             QueryMap {{QStringLiteral("stage"), QStringLiteral("CLUB")}}, QueryMap {}}) {
        EXPECT_EQ(post(QStringLiteral("/scene/select"), query), QStringLiteral(R"({"ok":true})"));
        EXPECT_EQ(profile().selectedStage, QStringLiteral("Nobody plays here"));
    }
}

TEST_F(ControlRoutes, LiveOpenPostsTheNotification)
{
    install();
    QSignalSpy opened(&hub, &NotificationHub::openBroadcastWindow);
    EXPECT_EQ(post(QStringLiteral("/live/open")), QStringLiteral(R"({"ok":true})"));
    EXPECT_EQ(opened.count(), 1);
    // The hub may be null: the request then has nobody to notify but is answered in the same way.
    EXPECT_EQ(routeRequest(QStringLiteral("POST"), QStringLiteral("/live/open"), {}, store, nullptr, fixedClock),
        QStringLiteral(R"({"ok":true})"));
}

TEST_F(ControlRoutes, AnythingElseIsNotFound)
{
    install();
    QSignalSpy opened(&hub, &NotificationHub::openBroadcastWindow);
    // Method and path must match exactly, including case and the lack of a trailing slash. A known
    // path with the wrong method gets the same answer as an unknown one, and none of these
    // requests may have an effect.
    const std::pair<const char *, const char *> requests[] = {
        {"GET", "/STATUS"},
        {"GET", "/status/"},
        {"POST", "/status"},
        {"get", "/status"},
        {"GET", "/day/next"},
        {"PUT", "/day/next"},
        {"GET", "/live/open"},
        {"POST", "/live/open/"},
        {"GET", ""},
        {"POST", "/scene"},
    };
    for (const auto &[method, path] : requests) {
        SCOPED_TRACE(std::string(method) + " " + path);
        EXPECT_EQ(routeRequest(QString::fromUtf8(method), QString::fromUtf8(path), {}, store, &hub, fixedClock),
            QStringLiteral(R"({"error":"not found"})"));
    }
    EXPECT_EQ(opened.count(), 0);
    EXPECT_EQ(profile().selectedDayID, dayID(0));
}

TEST_F(ControlRoutes, GetIgnoresItsQuery)
{
    install();
    // The helper on the other side sends no query, so equal answers mean that the index was not
    // read.
    EXPECT_EQ(routeRequest(QStringLiteral("GET"), QStringLiteral("/days"),
                  {{QStringLiteral("index"), QStringLiteral("2")}}, store, &hub, fixedClock),
        get(QStringLiteral("/days")));
}

TEST(ControlRouteHelpers, SortByStartDateIsStable)
{
    // Enough pairs with few distinct starts that an unstable sort would mix them.
    QList<std::pair<Artist, QDateTime>> pairs;
    // 22 - i % 3 gives starts of 22:00, 21:00 and 20:00 in turn, 20 artists for each. The name is
    // the artist's position in the input, which the check below uses to recognise the original
    // order.
    for (int i = 0; i < 60; ++i)
        pairs.append({makeArtist(QString::number(i), "", "", ""), at(10, 22 - i % 3, 0)});
    sortByStartDate(pairs);
    for (qsizetype i = 1; i < pairs.size(); ++i) {
        const auto &before = pairs.at(i - 1);
        const auto &after = pairs.at(i);
        ASSERT_LE(before.second, after.second);
        // Among equal starts the numbers must still rise. An unstable sort could put 7 before 4,
        // both at 21:00.
        if (before.second == after.second) {
            EXPECT_LT(before.first.name.toInt(), after.first.name.toInt());
        }
    }
}

TEST(ControlRouteHelpers, DateForTimePlacesTimesOnTheNight)
{
    // Half past midnight on the 11th still belongs to the night of the 10th, so "23:00" falls on
    // the 10th; "01:00" asked for at 23:30 falls on the 11th. The third argument is the earliest
    // moment allowed: with 22:00 as that limit, "22:00" stays on the 10th, while "21:00" would
    // come before it and moves to the 11th.
    EXPECT_EQ(dateForTime(QStringLiteral("23:00"), at(11, 0, 30)), at(10, 23, 0));
    EXPECT_EQ(dateForTime(QStringLiteral("01:00"), at(10, 23, 30)), at(11, 1, 0));
    EXPECT_EQ(dateForTime(QStringLiteral("01:00"), at(10, 23, 30), at(10, 23, 0)), at(11, 1, 0));
    EXPECT_EQ(dateForTime(QStringLiteral("22:00"), at(10, 21, 0), at(10, 22, 0)), at(10, 22, 0));
    EXPECT_EQ(dateForTime(QStringLiteral("21:00"), at(10, 21, 0), at(10, 22, 0)), at(11, 21, 0));
    // Only hours and minutes within a day count as a time, so seconds, "21h" and "24:00" give no
    // value.
    for (const char *text : {"—", "21h", "19:30:00", "", "24:00"})
        EXPECT_FALSE(dateForTime(QString::fromUtf8(text), at(10, 21, 0)).has_value()) << text;
}

} // namespace
} // namespace scenovo
