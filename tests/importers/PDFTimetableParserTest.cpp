/*
 * Feeds French timetable text to the importer and checks the artists, day dates and ignored-row
 * counts that come back. Whole texts go through parseTimetableText, which reads rows carrying a
 * full set of times and turns to section headings such as "Concert" when rows have too few;
 * parseTimetableLines exercises that second reading on its own. The smaller helpers for time
 * tokens, ranges, names and minute arithmetic are also called directly. An artist does not carry
 * its date: the tests look it up in dayDates by the artist's id, so a date check needs the right
 * index into rows.artists first.
 */
#include "importers/PDFTimetableParser.h"

#include <gtest/gtest.h>

#include <QDate>

using namespace scenovo;
using namespace scenovo::PDFImporter;
using namespace Qt::StringLiterals;

namespace {

// The em dash stands for an absent time. It differs from the en dash, U+2013, which joins the two
// ends of a range in the expected values below.
const QString kMissing = u"\u2014"_s;

QStringList names(const QList<Artist> &artists)
{
    QStringList list;
    for (const Artist &artist : artists)
        list.append(artist.name);
    return list;
}

// Unwraps a parse that is expected to succeed. A failure is recorded without stopping, because the
// fatal ASSERT macros need a function returning void; the empty result then lets a caller's own
// size assertion end the test.
TimetableRows parsed(const QString &text)
{
    const std::optional<TimetableRows> rows = parseTimetableText(text);
    EXPECT_TRUE(rows) << text.toStdString();
    return rows.value_or(TimetableRows {});
}

// Local time at the start of the day, the form in which the parser gives dates, so that whole
// QDateTime values can be compared.
QDateTime midnight(int year, int month, int day)
{
    return QDateTime(QDate(year, month, day), QTime(0, 0));
}

} // namespace

// Single times fill get-in and load-in first, then the show. With three ranges the order is
// balance, line check, show; with two the line check is the one left missing, as for ARTISTE C,
// where 15h-16h is the balance and 21h-22h splits into start and end.
TEST(PDFTimetableRows, TimesOfARow)
{
    const struct
    {
        QString line;
        const char16_t *getIn, *loadIn, *balance, *lineCheck, *showStart, *showEnd;
    } cases[] = {
        {u"ARTISTE A  10:00  11:00  20:00  21:00"_s, u"10:00", u"11:00", u"\u2014", u"\u2014", u"20:00", u"21:00"},
        {u"ARTISTE B 9h 10h 15h-16h 19h-19h30 21h-22h"_s, u"09:00", u"10:00", u"15:00\u201316:00", u"19:00\u201319:30",
            u"21:00", u"22:00"},
        {u"ARTISTE C 9h 10h 15h-16h 21h-22h"_s, u"09:00", u"10:00", u"15:00\u201316:00", u"\u2014", u"21:00", u"22:00"},
        {u"ARTISTE D 9H 10H30 15h \u2013 16h 21h\u201422h"_s, u"09:00", u"10:30", u"15:00\u201316:00", u"\u2014",
            u"21:00", u"22:00"},
        // U+202F, the narrow no-break space of French typesetting, is white space.
        {u"ARTISTE\u202fE\u202f10:00\u202f11:00\u202f20:00\u202f21:00"_s, u"10:00", u"11:00", u"\u2014", u"\u2014",
            u"20:00", u"21:00"},
    };
    for (const auto &c : cases) {
        const TimetableRows rows = parsed(c.line);
        // The size is asserted, not merely expected, because first() on an empty list is invalid.
        ASSERT_EQ(rows.artists.size(), 1) << c.line.toStdString();
        const Artist &a = rows.artists.first();
        EXPECT_EQ(a.getIn, QString::fromUtf16(c.getIn)) << c.line.toStdString();
        EXPECT_EQ(a.loadIn, QString::fromUtf16(c.loadIn)) << c.line.toStdString();
        EXPECT_EQ(a.balance, QString::fromUtf16(c.balance)) << c.line.toStdString();
        EXPECT_EQ(a.lineCheck, QString::fromUtf16(c.lineCheck)) << c.line.toStdString();
        EXPECT_EQ(a.showStart, QString::fromUtf16(c.showStart)) << c.line.toStdString();
        EXPECT_EQ(a.showEnd, QString::fromUtf16(c.showEnd)) << c.line.toStdString();
    }
    // The same special space must also come out of the name as an ordinary space, which the table
    // does not check.
    const Artist a = parsed(u"ARTISTE\u202fE\u202f10:00\u202f11:00\u202f20:00\u202f21:00"_s).artists.first();
    EXPECT_EQ(a.name, u"ARTISTE E");
}

TEST(PDFTimetableRows, NewArtistsCarryTheDefaults)
{
    // One complete comparison catches a stray value in a field that no single check below
    // mentions.
    const Artist a = parsed(u"Nova 10h 11h 20h 21h"_s).artists.first();
    Artist expected = timetableArtist(u"Nova"_s);
    // The id belongs to the parsed artist, so it is copied over to leave only the other fields
    // able to differ.
    expected.id = a.id;
    expected.getIn = u"10:00"_s;
    expected.loadIn = u"11:00"_s;
    expected.showStart = u"20:00"_s;
    expected.showEnd = u"21:00"_s;
    EXPECT_EQ(a, expected);
    // These literals pin the defaults themselves. Without them, a changed default would alter both
    // sides of the comparison above and go unnoticed.
    EXPECT_EQ(expected.stage, u"MAIN STAGE");
    EXPECT_EQ(expected.resolution, u"Non renseign\u00e9e");
    EXPECT_EQ(expected.mediaServer, u"Non renseign\u00e9");
    EXPECT_EQ(expected.frameRate, u"50 Hz");
    EXPECT_EQ(expected.primaryInput, u"HDMI");
    EXPECT_EQ(expected.backupInput, u"SDI");
    EXPECT_EQ(expected.balance, kMissing);
    EXPECT_FALSE(expected.festivalDayID);
    EXPECT_FALSE(expected.imagSpec);
    EXPECT_FALSE(expected.nameColor);
}

// A name may be spread over the lines above its times. At most three such context lines are kept,
// so with Un, Deux, Trois and Quatre waiting, Un is dropped and "Cinq" completes "Deux Trois
// Quatre Cinq". Balance lines, numeric dates and finished rows clear what was waiting.
TEST(PDFTimetableRows, NamesFromContextLines)
{
    const struct
    {
        const char *what;
        QString text;
        QStringList names;
        // Counts rows that have their times but no usable name, such as "X 10h 11h 20h 21h".
        // Duplicates that are merged away do not count, so the identical rows give 0.
        int ignored;
    } cases[] = {
        {"three name lines", u"Les\nGrands\nNoms\nDU SOIR 10h 11h 20h 21h"_s, {u"Les Grands Noms DU SOIR"_s}, 0},
        {"a fourth pushes out the first", u"Un\nDeux\nTrois\nQuatre\nCinq 10h 11h 20h 21h"_s,
            {u"Deux Trois Quatre Cinq"_s}, 0},
        {"a line of times joins the line above", u"Un\nDeux\nTrois\n10h 11h 20h 21h"_s, {u"Un Deux Trois"_s}, 0},
        {"a balance line empties the context", u"Oubli\u00e9\nBalance plateau\nNova 10h 11h 20h 21h"_s, {u"Nova"_s}, 0},
        {"a numeric date is no context", u"Oubli\u00e9\nle 12/07/2025\nNova 10h 11h 20h 21h"_s, {u"Nova"_s}, 0},
        {"more than two lone hyphens", u"a - b - c - d\nNova 10h 11h 20h 21h"_s, {u"Nova"_s}, 0},
        {"a row empties the context", u"Avant\nNova 10h 11h 20h 21h\nIris 10h 11h 22h 23h"_s,
            {u"Avant Nova"_s, u"Iris"_s}, 0},
        {"separators trimmed from the name", u"- \u2022 Nova |  \u00b7 10h 11h 20h 21h"_s, {u"Nova"_s}, 0},
        {"a header keyword rejects the row", u"Dur\u00e9e 10h 11h 20h 21h\nNova 10h 11h 20h 21h"_s, {u"Nova"_s}, 1},
        {"a name without a letter", u"12 - 14 10h 11h 20h 21h\nNova 10h 11h 20h 21h"_s, {u"Nova"_s}, 1},
        {"a one-letter name", u"X 10h 11h 20h 21h\nNova 10h 11h 20h 21h"_s, {u"Nova"_s}, 1},
        {"a row split over two lines", u"ARTISTE C 10h 11h\n20h30 - 21h45"_s, {u"ARTISTE C"_s}, 0},
        {"identical rows", u"Nova 10h 11h 20h 21h\nNova 10h 11h 20h 21h"_s, {u"Nova"_s}, 0},
        {"same name, other start", u"Nova 10h 11h 20h 21h\nNOVA 10h 11h 22h 23h"_s, {u"Nova"_s, u"NOVA"_s}, 0},
        {"case alone does not make another artist", u"Nova 10h 11h 20h 21h\nNOVA 10h 11h 20h 22h"_s, {u"Nova"_s}, 0},
    };
    for (const auto &c : cases) {
        const TimetableRows rows = parsed(c.text);
        // Expectations without a fatal stop let each case report under its own label, even after
        // an earlier one has failed.
        EXPECT_EQ(names(rows.artists), c.names) << c.what;
        EXPECT_EQ(rows.ignoredRowCount, c.ignored) << c.what;
    }
    // The first line has only two times, so the next one completes it: 10h and 11h stay get-in and
    // load-in, and the single range becomes the show, not a balance.
    const Artist split = parsed(u"ARTISTE C 10h 11h\n20h30 - 21h45"_s).artists.first();
    EXPECT_EQ(split.showStart, u"20:30");
    EXPECT_EQ(split.showEnd, u"21:45");

    // 120 graphemes, each a letter and a combining accent, is still a name.
    QString accented;
    // Each pass adds two UTF-16 units, giving 240 in total. A limit measured with QString::size()
    // would therefore count twice as much as a reader sees.
    for (int i = 0; i < 120; ++i)
        accented += u"e\u0301"_s;
    EXPECT_TRUE(isNameCandidate(accented));
    // One more letter makes 121 graphemes, so 120 is the last accepted length.
    EXPECT_FALSE(isNameCandidate(accented + u"e"_s));
    EXPECT_EQ(graphemeCount(accented), 120);
}

// A heading needs a day number, a French month name and a four-digit year, in upper or lower case,
// with other words allowed around it. The calendar decides too: 29 February passes for 2024, a
// leap year, and fails for 2025.
TEST(PDFTimetableRows, DateHeadings)
{
    const struct
    {
        QString heading;
        // An empty optional marks a text that must not be taken as a heading.
        std::optional<QDate> date;
    } cases[] = {
        {u"Samedi 12 juillet 2025"_s, QDate(2025, 7, 12)},
        {u"12 AO\u00dbT 2025"_s, QDate(2025, 8, 12)},
        {u"Vendredi 1 ao\u00fbt 2025 \u2014 ouverture"_s, QDate(2025, 8, 1)},
        {u"12\u202fjuillet\u202f2025"_s, QDate(2025, 7, 12)},
        {u"29 f\u00e9vrier 2024"_s, QDate(2024, 2, 29)},
        {u"1er juillet 2025"_s, std::nullopt},
        {u"12/07/2025"_s, std::nullopt},
        {u"31 fevrier 2025"_s, std::nullopt},
        {u"29 f\u00e9vrier 2025"_s, std::nullopt},
        {u"12 juillet 25"_s, std::nullopt},
        {u"123 juillet 2025"_s, std::nullopt},
        {u"12 july 2025"_s, std::nullopt},
    };
    for (const auto &c : cases) {
        const std::optional<QDateTime> date = parseFrenchDate(c.heading);
        if (!c.date) {
            EXPECT_FALSE(date) << c.heading.toStdString();
            continue;
        }
        // The date is dereferenced next, so its absence has to end the test here.
        ASSERT_TRUE(date) << c.heading.toStdString();
        EXPECT_EQ(*date, QDateTime(*c.date, QTime(0, 0))) << c.heading.toStdString();
    }

    // A date holds for the rows that follow it until another heading replaces it: Nova and Iris
    // share the 12th, Zed gets the 13th, and Avant comes too early to have any.
    const TimetableRows rows = parsed(u"Avant 9h 10h 11h 12h\nSamedi 12 juillet 2025\nNova 10h 11h 20h 21h\n"
                                      "Iris 10h 11h 22h 23h\nDimanche 13 juillet 2025\nZed 10h 11h 20h 21h"_s);
    ASSERT_EQ(names(rows.artists), (QStringList {u"Avant"_s, u"Nova"_s, u"Iris"_s, u"Zed"_s}));
    // contains() is asked because value() would return a default QDateTime for a missing id and
    // hide the difference between no entry and an invalid one.
    EXPECT_FALSE(rows.dayDates.contains(rows.artists.at(0).id));
    EXPECT_EQ(rows.dayDates.value(rows.artists.at(1).id), midnight(2025, 7, 12));
    EXPECT_EQ(rows.dayDates.value(rows.artists.at(2).id), midnight(2025, 7, 12));
    EXPECT_EQ(rows.dayDates.value(rows.artists.at(3).id), midnight(2025, 7, 13));

    // An impossible date is no heading: the rows after it keep the last real one.
    const TimetableRows impossible
        = parsed(u"12 juillet 2025\nNova 10h 11h 20h 21h\n31 fevrier 2025\nIris 10h 11h 22h 23h"_s);
    ASSERT_EQ(impossible.artists.size(), 2);
    EXPECT_EQ(impossible.dayDates.value(impossible.artists.at(1).id), midnight(2025, 7, 12));
}

// The day is part of what makes two rows the same. Of the three identical Nova rows, the second on
// the 12th is dropped while the one on the 13th stays.
TEST(PDFTimetableRows, SameArtistSameTimeOnTwoDaysIsKeptForBoth)
{
    const TimetableRows rows = parsed(u"12 juillet 2025\nNova 10h 11h 20h 21h\nNova 10h 11h 20h 21h\n"
                                      "13 juillet 2025\nNova 10h 11h 20h 21h"_s);
    ASSERT_EQ(rows.artists.size(), 2);
    EXPECT_EQ(rows.dayDates.value(rows.artists.at(0).id), midnight(2025, 7, 12));
    EXPECT_EQ(rows.dayDates.value(rows.artists.at(1).id), midnight(2025, 7, 13));
}

// The stage is searched once for the entire text and given to each artist. Several names can
// match, and their rank decides, not their position: "QRTZ et Main" gives QRTZ, and "Main Stage"
// is not cut down to MAIN. A match may lie inside a word, as in "demain", while "scene 1" without
// its accent is not recognised and leaves the default.
TEST(PDFTimetableRows, StageOfTheWholeDocument)
{
    const struct
    {
        QString mention;
        const char16_t *stage;
    } cases[] = {
        {u"Planning Main Stage"_s, u"MAIN STAGE"},
        {u"QRTZ et Main"_s, u"QRTZ"},
        {u"rendez-vous demain"_s, u"MAIN"},
        {u"Sc\u00e8ne 1"_s, u"SC\u00c8NE 1"},
        {u"Stage 1 et sc\u00e8ne 1"_s, u"STAGE 1"},
        {u"scene 1"_s, u"MAIN STAGE"},
        {u"Chapiteau"_s, u"MAIN STAGE"},
    };
    for (const auto &c : cases) {
        // The mention may stand after the rows: the whole text counts.
        const TimetableRows rows = parsed(u"Nova 10h 11h 20h 21h\nIris 10h 11h 22h 23h\n"_s + c.mention);
        // Both artists are indexed below, so two must exist.
        ASSERT_EQ(rows.artists.size(), 2) << c.mention.toStdString();
        EXPECT_EQ(rows.artists.at(0).stage, QString::fromUtf16(c.stage)) << c.mention.toStdString();
        EXPECT_EQ(rows.artists.at(1).stage, QString::fromUtf16(c.stage)) << c.mention.toStdString();
    }
}

TEST(PDFTimetableRows, RowsOfFewTimesGoToTheFallback)
{
    // Neither row has four times, yet the "Concert" heading tells that they are shows, so both are
    // accepted.
    const TimetableRows rows = parsed(u"Concert\nNova 21h 22h\nIris 23h"_s);
    EXPECT_EQ(names(rows.artists), (QStringList {u"Nova"_s, u"Iris"_s}));
    // The same rows without a heading give nothing, and a result without artists is an empty
    // optional rather than an empty list.
    EXPECT_FALSE(parseTimetableText(u"Nova 21h 22h\nIris 23h"_s));
    EXPECT_FALSE(parseTimetableText(u"Concert\nDoors 19h"_s));
    EXPECT_FALSE(parseTimetableText(QString()));
}

TEST(PDFTimetableHelpers, TimeTokensAndNormalisedTimes)
{
    const struct
    {
        QString line;
        QStringList tokens;
    } matches[] = {
        {u"9h 09h 9h30 21:45 21H45"_s, {u"9h"_s, u"09h"_s, u"9h30"_s, u"21:45"_s, u"21H45"_s}},
        {u"24h 1930 19:3 7h300 a9h"_s, {}},
        {u"\u00e99h 9h\u00e9 (9h)"_s, {u"9h"_s}},
        {u"23:59-00:00"_s, {u"23:59"_s, u"00:00"_s}},
    };
    for (const auto &c : matches)
        EXPECT_EQ(timeMatches(timeTokenPattern(), c.line), c.tokens) << c.line.toStdString();
    // An invalid pattern yields no matches instead of an error.
    EXPECT_TRUE(timeMatches(QRegularExpression(u"("_s), u"9h"_s).isEmpty());

    // Readable times are padded to two digits on each side, so 9h becomes 09:00. Other text comes
    // back as it was, which lets notes such as TBC survive.
    const struct
    {
        QString token;
        const char *expected;
    } times[] = {
        {u"9h"_s, "09:00"},
        {u"18h30"_s, "18:30"},
        {u"9:05"_s, "09:05"},
        {u" 21H45 "_s, "21:45"},
        {u"TBC"_s, "TBC"},
        {u"h"_s, "h"},
    };
    for (const auto &c : times)
        EXPECT_EQ(normalizeTime(c.token).toStdString(), c.expected);

    // Hyphen, en dash and em dash all join a range and come out as an en dash. The last 23h has no
    // partner and is left out.
    EXPECT_EQ(timeRanges(u"15h-16h 19h \u2013 19h30 21h\u201422h 23h"_s),
        (QStringList {u"15:00\u201316:00"_s, u"19:00\u201319:30"_s, u"21:00\u201322:00"_s}));
    // Only the outer blanks go here. The double space inside remains, since collapsing blanks is
    // the work of cleanPlanningName, checked two lines below.
    EXPECT_EQ(textBeforeFirstTime(u"  Nova  du soir 20h 21h"_s), u"Nova  du soir");
    EXPECT_EQ(textBeforeFirstTime(u"Sans heure"_s), u"Sans heure");
    EXPECT_EQ(cleanPlanningName(u"--  Nova \t du   soir |"_s), u"Nova du soir");
}

// Decides which lines may wait as part of a name. A single letter is too short and 90 letters
// still fit, while 91 do not. Two lone hyphens are tolerated and three are not, and words of the
// programme, such as the opening of the doors or a ceremony, are refused however long the line is.
TEST(PDFTimetableHelpers, ContextLines)
{
    const struct
    {
        QString line;
        bool context;
    } cases[] = {
        {u"Les Grands"_s, true},
        {u"A"_s, false},
        {QString(90, u'a'), true},
        {QString(91, u'a'), false},
        {u"12 - 14"_s, false},
        {u"a - b - c"_s, true},
        {u"a - b - c - d"_s, false},
        {u"Ouverture des portes"_s, false},
        {u"FEU D ARTIFICE"_s, false},
        {u"C\u00e9r\u00e9monie"_s, false},
        {u"le 12/07/25"_s, false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(isContextLine(c.line), c.context) << c.line.toStdString();
}

// Sections tell what a time means, and lines about one artist are merged by name regardless of
// case. A show with no end lasts an hour, so 23h30 ends at 00:30; a stated duration takes its
// place, so 20h30 with 45 min ends at 21:15. A "load in" time wins over an "off stage" time for
// the get-in.
TEST(PDFTimetableFallback, BalanceAndShowSections)
{
    const struct
    {
        const char *what;
        QStringList lines;
        const char16_t *getIn, *balance, *lineCheck, *showStart, *showEnd;
    } cases[] = {
        {"balance then show", {u"Balance"_s, u"ARTISTE X 14h00 - 14h45"_s, u"Concert"_s, u"ARTISTE X 21h00 22h15"_s},
            u"\u2014", u"14:00\u201314:45", u"\u2014", u"21:00", u"22:15"},
        {"load in, off stage, on stage",
            {u"Soundcheck"_s, u"ARTISTE X load in 10h"_s, u"ARTISTE X off stage 11h"_s,
                u"ARTISTE X on stage 18h - 18h20"_s, u"Show time"_s, u"ARTISTE X 21h"_s},
            u"10:00", u"\u2014", u"18:00\u201318:20", u"21:00", u"22:00"},
        {"off stage alone sets the get-in",
            {u"Balance"_s, u"ARTISTE Y off stage 11h"_s, u"Show-time"_s, u"ARTISTE Y 20h30 45 min"_s}, u"11:00",
            u"\u2014", u"\u2014", u"20:30", u"21:15"},
        {"names meet folded", {u"Balance"_s, u"Artiste X 14h"_s, u"Concert"_s, u"ARTISTE X 21h 22h"_s}, u"\u2014",
            u"14:00", u"\u2014", u"21:00", u"22:00"},
        {"an hour past midnight", {u"Concert"_s, u"ARTISTE Z 23h30"_s}, u"\u2014", u"\u2014", u"\u2014", u"23:30",
            u"00:30"},
        {"a duration in mn", {u"Concert"_s, u"ARTISTE Z 23h 90mn"_s}, u"\u2014", u"\u2014", u"\u2014", u"23:00",
            u"00:30"},
    };
    for (const auto &c : cases) {
        // This entry point returns the rows directly, not an optional, so an empty list is the
        // only sign that nothing was found.
        const TimetableRows rows = parseTimetableLines(c.lines);
        ASSERT_EQ(rows.artists.size(), 1) << c.what;
        const Artist &a = rows.artists.first();
        EXPECT_EQ(a.getIn, QString::fromUtf16(c.getIn)) << c.what;
        // Even a "load in" line fills getIn and not loadIn, so this field stays missing in each
        // case.
        EXPECT_EQ(a.loadIn, kMissing) << c.what;
        EXPECT_EQ(a.balance, QString::fromUtf16(c.balance)) << c.what;
        EXPECT_EQ(a.lineCheck, QString::fromUtf16(c.lineCheck)) << c.what;
        EXPECT_EQ(a.showStart, QString::fromUtf16(c.showStart)) << c.what;
        EXPECT_EQ(a.showEnd, QString::fromUtf16(c.showEnd)) << c.what;
        EXPECT_EQ(a.stage, u"MAIN STAGE") << c.what;
        EXPECT_EQ(rows.ignoredRowCount, 0) << c.what;
    }
}

TEST(PDFTimetableFallback, IgnoredAndPassedOverLines)
{
    // Nova comes before any section and is passed over, as is the line without a time. The three
    // refused labels inside the section, for doors, opening and duration, make up the ignored
    // count.
    const TimetableRows rows = parseTimetableLines({u"Nova 20h"_s, u"Concert"_s, u"Doors 19h"_s,
        u"Ouverture des portes 18h"_s, u"Dur\u00e9e 1h"_s, u"Sans heure"_s, u"Iris 21h"_s});
    EXPECT_EQ(names(rows.artists), QStringList {u"Iris"_s});
    EXPECT_EQ(rows.ignoredRowCount, 3);

    // One heading naming both: balance opens in the first pass, shows close in the second.
    const TimetableRows both
        = parseTimetableLines({u"Concert"_s, u"Nova 21h"_s, u"Balance et concert"_s, u"Nova 14h"_s, u"Iris 22h"_s});
    // Iris stands after the heading that closed the shows, so it has only a balance time, and that
    // alone creates no artist.
    ASSERT_EQ(names(both.artists), QStringList {u"Nova"_s});
    EXPECT_EQ(both.artists.first().balance, u"14:00");
}

// A date heading changes the day without closing the show section, so Iris is still read as a show
// after each date. Nova, before the first one, stays undated.
TEST(PDFTimetableFallback, DatesOfShows)
{
    const TimetableRows rows = parseTimetableLines(
        {u"Concert"_s, u"Nova 20h"_s, u"Samedi 12 juillet 2025"_s, u"Iris 21h"_s, u"13 juillet 2025"_s, u"Iris 21h"_s});
    ASSERT_EQ(rows.artists.size(), 3);
    EXPECT_FALSE(rows.dayDates.contains(rows.artists.at(0).id));
    EXPECT_EQ(rows.dayDates.value(rows.artists.at(1).id), midnight(2025, 7, 12));
    EXPECT_EQ(rows.dayDates.value(rows.artists.at(2).id), midnight(2025, 7, 13));
    // Through the whole parser the two Iris shows stay apart, one per day.
    EXPECT_EQ(parsed(u"Concert\nIris 21h\n12 juillet 2025\nIris 21h\n13 juillet 2025\nIris 21h"_s).artists.size(), 3);
}

// The sum wraps at 24 hours: 22:00 is 1320 minutes, plus 1500 makes 2820, and taking off 1440
// leaves 1380, or 23:00. Text without exactly two non-empty parts around colons is returned
// unchanged, while "12::30" still counts as two. Adding zero minutes still pads "9:5" to 09:05.
TEST(PDFTimetableFallback, AddMinutesToTime)
{
    const struct
    {
        const char *time;
        int minutes;
        const char *expected;
    } cases[] = {
        {"13:00", 90, "14:30"},
        {"23:30", 60, "00:30"},
        {"22:00", 1500, "23:00"},
        {"9:5", 0, "09:05"},
        {"1300", 90, "1300"},
        {"\u2014", 60, "\u2014"},
        {"12:30:10", 5, "12:30:10"},
        {"12::30", 5, "12:35"},
    };
    // The table holds narrow strings, so the em dash has to be decoded from UTF-8 before the call.
    for (const auto &c : cases)
        EXPECT_EQ(addMinutesToTime(QString::fromUtf8(c.time), c.minutes).toStdString(), c.expected) << c.time;
}
