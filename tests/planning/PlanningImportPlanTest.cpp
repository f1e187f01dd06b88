/*
 * Checks how the date headings read from a PDF become festival days, and the exact French text
 * shown after each kind of import. A planning case builds a profile, the artists already stored,
 * and imported artists whose ids key a table of heading dates. planPDFDays answers with a plan,
 * which the test compares with those inputs, so neither a store nor a PDF is involved. Dates are
 * stored as reference seconds and read back in local time, so the helpers must build and read them
 * in the same zone.
 */
#include "planning/PlanningImportPlan.h"
#include "platform/ReferenceDate.h"

#include <gtest/gtest.h>

using namespace scenovo;
using namespace Qt::StringLiterals;

namespace {

// Local time in 2025. The default hour is midnight, which is also the instant the cases use for
// their headings.
QDateTime day(int month, int dayOfMonth, int hour = 0)
{
    return QDateTime(QDate(2025, month, dayOfMonth), QTime(hour, 0));
}

FestivalDay festivalDay(const QString &name, const QDateTime &date)
{
    return {QUuid::createUuid(), name, toReferenceSeconds(date)};
}

Artist artist(const QString &name, std::optional<QUuid> dayID = std::nullopt)
{
    Artist a;
    a.id = QUuid::createUuid();
    a.name = name;
    a.festivalDayID = dayID;
    return a;
}

// A day cut down to its name and calendar date: a created day has an id that the table of expected
// values cannot know in advance.
struct DayView
{
    QString name;
    QDate date;
    bool operator==(const DayView &) const = default;
};

QList<DayView> daysOf(const FestivalProfile &profile)
{
    QList<DayView> days;
    for (const FestivalDay &d : profile.days)
        days.append({d.name, fromReferenceSeconds(d.date).toLocalTime().date()});
    return days;
}

// gtest finds this through argument-dependent lookup, so it has to stay in the namespace of
// DayView.
void PrintTo(const DayView &day, std::ostream *os)
{
    *os << day.name.toStdString() << " " << day.date.toString(Qt::ISODate).toStdString();
}

} // namespace

TEST(PDFDayPlan, DaysMadeFromTheHeadingDates)
{
    const QDate jan1(2025, 1, 1), jul12(2025, 7, 12), jul13(2025, 7, 13), jul14(2025, 7, 14), jul15(2025, 7, 15);
    const FestivalDay lone = festivalDay(u"Jour 1"_s, day(1, 1));
    // Sits on the lone day and so pins it. Unused, Jour 1 moves from 1 January to 12 July; with
    // this artist on it, it stays and Jour 2 and Jour 3 are created.
    const Artist onLone = artist(u"D\u00e9j\u00e0 l\u00e0"_s, lone.id);
    const struct
    {
        const char *what;
        QList<FestivalDay> days;
        QList<Artist> stored;
        QList<QDateTime> headings; // one imported artist per heading
        // In date order. Headings read as 13 then 12 July still give Jour 1 on the 12th, and a day
        // added to two stored ones is named Jour 3 even when it sorts first.
        QList<DayView> expectedDays;
        // Counts new days only: re-dating Jour 1 and adding Jour 2 gives 1.
        int created;
        bool changed;
    } cases[] = {
        {"a festival without days", {}, {}, {day(7, 12), day(7, 13)}, {{u"Jour 1"_s, jul12}, {u"Jour 2"_s, jul13}}, 2,
            true},
        {"a lone unused day is re-dated", {lone}, {}, {day(7, 13), day(7, 12)},
            {{u"Jour 1"_s, jul12}, {u"Jour 2"_s, jul13}}, 1, true},
        {"a lone day with an artist keeps its date", {lone}, {onLone}, {day(7, 12), day(7, 13)},
            {{u"Jour 1"_s, jan1}, {u"Jour 2"_s, jul12}, {u"Jour 3"_s, jul13}}, 2, true},
        {"a new earlier day sorts first", {festivalDay(u"Jour 1"_s, day(7, 14)), festivalDay(u"Jour 2"_s, day(7, 15))},
            {}, {day(7, 12)}, {{u"Jour 3"_s, jul12}, {u"Jour 1"_s, jul14}, {u"Jour 2"_s, jul15}}, 1, true},
        {"two headings of one date", {}, {}, {day(7, 12), day(7, 12)}, {{u"Jour 1"_s, jul12}}, 1, true},
        {"a lone day already on the date", {festivalDay(u"Jour 1"_s, day(7, 12, 18))}, {}, {day(7, 12)},
            {{u"Jour 1"_s, jul12}}, 0, false},
        {"no heading at all", {festivalDay(u"Jour 1"_s, day(1, 1))}, {}, {}, {{u"Jour 1"_s, jan1}}, 0, false},
    };
    for (const auto &c : cases) {
        FestivalProfile profile;
        profile.days = c.days;
        // Selects the first stored day, or none in an empty festival, so the check below shows
        // that planning leaves the selection alone even when it creates the first days.
        profile.selectedDayID = c.days.isEmpty() ? std::nullopt : std::optional<QUuid>(c.days.first().id);
        QList<Artist> imported;
        QHash<QUuid, QDateTime> dates;
        for (const QDateTime &heading : c.headings) {
            imported.append(artist(u"Artiste"_s));
            dates.insert(imported.last().id, heading);
        }
        // Has no entry in dates, so it must come back without a day. Being last, it keeps heading
        // i and artist i at the same index.
        imported.append(artist(u"Sans titre"_s)); // stood before any heading

        const PDFDayPlan plan = planPDFDays(profile, c.stored, imported, dates);
        EXPECT_EQ(daysOf(plan.profile), c.expectedDays) << c.what;
        EXPECT_EQ(plan.createdDayCount, c.created) << c.what;
        EXPECT_EQ(plan.profileChanged, c.changed) << c.what;
        if (!c.changed) {
            // Compares whole profiles, so the day stored at 18:00 must keep its hour although the
            // heading says midnight of the same date.
            EXPECT_EQ(plan.profile, profile) << c.what;
        }
        EXPECT_EQ(plan.profile.selectedDayID, profile.selectedDayID) << c.what;
        // Days keep their ids; each artist sits on the day of its heading.
        for (const FestivalDay &kept : c.days) {
            // Re-dating may change only the date, because artists refer to a day by its id.
            EXPECT_TRUE(std::any_of(plan.profile.days.cbegin(), plan.profile.days.cend(),
                [&kept](const FestivalDay &d) { return d.id == kept.id && d.name == kept.name; }))
                << c.what;
        }
        // Fatal, because the loop below indexes the planned artists by heading.
        ASSERT_EQ(plan.artists.size(), imported.size()) << c.what;
        for (qsizetype i = 0; i < c.headings.size(); ++i) {
            const auto placed = std::find_if(plan.profile.days.cbegin(), plan.profile.days.cend(),
                [&](const FestivalDay &d) { return d.id == plan.artists.at(i).festivalDayID; });
            // Fatal as well: placed is dereferenced next, and an artist left without a day would
            // give cend().
            ASSERT_NE(placed, plan.profile.days.cend()) << c.what;
            EXPECT_EQ(fromReferenceSeconds(placed->date).toLocalTime().date(), c.headings.at(i).date()) << c.what;
        }
        EXPECT_FALSE(plan.artists.last().festivalDayID) << c.what;
    }
}

TEST(PDFDayPlan, ANewDayKeepsTheHeadingInstantAndEqualDatesKeepTheirOrder)
{
    // An artist without a heading date creates no day, even in an empty festival.
    const PDFDayPlan plan = planPDFDays(FestivalProfile {}, {}, {artist(u"A"_s)}, {});
    EXPECT_TRUE(plan.profile.days.isEmpty());

    Artist a = artist(u"A"_s);
    const PDFDayPlan dated = planPDFDays(FestivalProfile {}, {}, {a}, {{a.id, day(7, 12, 0)}});
    ASSERT_EQ(dated.profile.days.size(), 1);
    // Compares the full instant, where the table above looks at the calendar date only.
    EXPECT_EQ(fromReferenceSeconds(dated.profile.days.first().date), day(7, 12));

    // Two days on one date stay in stored order once a new day is sorted in.
    FestivalProfile profile;
    const FestivalDay first = festivalDay(u"b"_s, day(7, 14));
    const FestivalDay second = festivalDay(u"c"_s, day(7, 14));
    profile.days = {festivalDay(u"a"_s, day(7, 16)), first, second};
    // The new day of 12 July goes to index 0, then b and c of 14 July in stored order, then a of
    // 16 July, which was stored first.
    const PDFDayPlan sorted = planPDFDays(profile, {}, {a}, {{a.id, day(7, 12)}});
    ASSERT_EQ(sorted.profile.days.size(), 4);
    EXPECT_EQ(sorted.profile.days.at(1).id, first.id);
    EXPECT_EQ(sorted.profile.days.at(2).id, second.id);
    EXPECT_EQ(sorted.profile.days.at(3).name, u"a");
}

// The counts are artists then ignored lines; the PDF text takes artists, pages, created days and
// ignored lines. A count of zero for days or ignored lines drops its whole line from the message.
TEST(PlanningImportMessages, ExactTexts)
{
    const struct
    {
        QString message;
        const char16_t *expected;
    } cases[] = {
        {xlsxImportMessage(12, 2), u"12 artiste(s) import\u00e9(s) ou mis \u00e0 jour.\n2 ligne(s) ignor\u00e9e(s)."},
        {xlsxImportMessage(3, 0), u"3 artiste(s) import\u00e9(s) ou mis \u00e0 jour."},
        {pdfImportMessage(20, 3, 2, 0),
            u"20 artiste(s) import\u00e9(s) ou mis \u00e0 jour depuis 3 page(s).\nImport PDF automatique : "
            u"v\u00e9rifie les horaires avant exploitation.\n2 jour(s) cr\u00e9\u00e9(s) automatiquement \u00e0 "
            u"partir des dates d\u00e9tect\u00e9es dans le PDF."},
        {pdfImportMessage(1, 1, 0, 4),
            u"1 artiste(s) import\u00e9(s) ou mis \u00e0 jour depuis 1 page(s).\nImport PDF automatique : "
            u"v\u00e9rifie les horaires avant exploitation.\n4 ligne(s) ignor\u00e9e(s)."},
        {googleSheetImportMessage(5, 1),
            u"5 artiste(s) import\u00e9(s) ou mis \u00e0 jour depuis Google Sheets.\n1 ligne(s) ignor\u00e9e(s)."},
        {googleSheetImportMessage(5, 0), u"5 artiste(s) import\u00e9(s) ou mis \u00e0 jour depuis Google Sheets."},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.message, QString::fromUtf16(c.expected));
}
