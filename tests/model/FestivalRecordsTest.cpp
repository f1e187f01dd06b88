/*
 * Checks how festival records turn into JSON and back, and which input the readers refuse. Many
 * tests take a valid object or sample record, change one key, and look at the optional result and
 * at the reason filled in on failure. The round trips pass through JSON text and compare the
 * records with their own equality. The last test does the same with a stored festivals file.
 */
#include "ModelSamples.h"

#include "model/FestivalProject.h"
#include "platform/UuidText.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

using namespace scenovo;

namespace {
// The three keys a profile can't be read without. The date has a fraction so that a reader cutting
// it to whole seconds would be noticed.
QJsonObject minimalProfileJson()
{
    return QJsonObject {{QStringLiteral("name"), QStringLiteral("Fest")},
        {QStringLiteral("location"), QStringLiteral("Lyon")}, {QStringLiteral("date"), 786585600.75}};
}

// Goes through text so that the reader gets parsed values, as it would from a file, and not the
// ones toJson left in memory.
QJsonObject reparse(const QJsonObject &object)
{
    return QJsonDocument::fromJson(QJsonDocument(object).toJson()).object();
}
} // namespace

TEST(FestivalProfileJson, OnlyNameLocationAndDateReadsWithEveryDefault)
{
    const std::optional<FestivalProfile> p = festivalProfileFromJson(minimalProfileJson());
    ASSERT_TRUE(p);
    EXPECT_FALSE(p->id.isNull());
    // A missing id is generated on each read, so two reads of the same object give different
    // profiles.
    EXPECT_NE(festivalProfileFromJson(minimalProfileJson())->id, p->id);
    // Without "days" the reader makes one day that takes the profile's date, and selects it by its
    // new id.
    ASSERT_EQ(p->days.size(), 1);
    EXPECT_EQ(p->days.first().name, QStringLiteral("Jour 1"));
    EXPECT_EQ(p->days.first().date, 786585600.75);
    EXPECT_FALSE(p->days.first().id.isNull());
    EXPECT_EQ(p->selectedDayID, p->days.first().id);
    EXPECT_EQ(p->selectedStage, QStringLiteral("Toutes les scènes"));
    EXPECT_FALSE(p->isArchived || p->useFestivalLogo || p->useOperatorLogo);
    EXPECT_FALSE(p->logoData || p->operatorLogoData || p->technicalDocuments || p->visuals3D || p->ledScreenCount
        || p->ledScreens || p->electricalDistribution || p->pixelMapping || p->pixelMappingDocuments);
    EXPECT_TRUE(p->stages.isEmpty());
    EXPECT_EQ(p->departmentModules, DepartmentModules());
    EXPECT_TRUE(
        p->audioNotes.isEmpty() && p->lightNotes.isEmpty() && p->riggingNotes.isEmpty() && p->sfxNotes.isEmpty());

    // QJsonObject::keys() is sorted, so the expected list is alphabetical. The nine unset optional
    // fields are left out of the output and not written as null, which leaves 16 keys.
    QStringList keys = toJson(*p).keys();
    EXPECT_EQ(keys,
        (QStringList {"audioNotes", "date", "days", "departmentModules", "id", "isArchived", "lightNotes", "location",
            "name", "riggingNotes", "selectedDayID", "selectedStage", "sfxNotes", "stages", "useFestivalLogo",
            "useOperatorLogo"}));
}

TEST(FestivalProfileJson, NullOrEmptyDefaultedKeysReadAsAbsent)
{
    // For a key that has a default, null counts as missing. An empty "days" array does too: a
    // profile read from JSON then still gets its generated first day, and selectedDayID follows
    // it.
    const struct
    {
        const char *key;
        QJsonValue value;
    } cases[] = {
        {"days", QJsonArray()},
        {"days", QJsonValue::Null},
        {"selectedDayID", QJsonValue::Null},
        {"id", QJsonValue::Null},
        {"selectedStage", QJsonValue::Null},
        {"isArchived", QJsonValue::Null},
        {"stages", QJsonValue::Null},
        {"departmentModules", QJsonValue::Null},
        {"logoData", QJsonValue::Null},
        {"visuals3D", QJsonValue::Null},
        {"sfxNotes", QJsonValue::Null},
    };
    for (const auto &c : cases) {
        QJsonObject o = minimalProfileJson();
        o.insert(QLatin1String(c.key), c.value);
        const std::optional<FestivalProfile> p = festivalProfileFromJson(o);
        ASSERT_TRUE(p) << c.key;
        ASSERT_EQ(p->days.size(), 1) << c.key;
        EXPECT_EQ(p->selectedDayID, p->days.first().id) << c.key;
        EXPECT_EQ(p->selectedStage, QStringLiteral("Toutes les scènes")) << c.key;
        EXPECT_FALSE(p->logoData || p->visuals3D) << c.key;
    }
}

TEST(FestivalProfileJson, RequiredKeysWrongTypesAndModulesFail)
{
    for (const char *key : {"name", "location", "date"}) {
        // A required key fails in the same way whether it is null or missing, and the reason must
        // begin with the record and key, such as "FestivalProfile.date".
        for (bool asNull : {false, true}) {
            QJsonObject o = minimalProfileJson();
            if (asNull)
                o.insert(QLatin1String(key), QJsonValue::Null);
            else
                o.remove(QLatin1String(key));
            QString reason;
            EXPECT_FALSE(festivalProfileFromJson(o, &reason)) << key;
            EXPECT_TRUE(reason.startsWith(QStringLiteral("FestivalProfile.") + QLatin1String(key)))
                << qPrintable(reason);
        }
    }
    // Defaults apply to missing or null values, not to values of the wrong type. So 0 is refused
    // for a boolean, text that isn't base64 for a logo, and a modules object that lacks "sfx" as a
    // whole. List entries are checked as well: a null inside "ledScreens" fails, although a null
    // in place of an optional list is accepted.
    const struct
    {
        const char *key;
        QJsonValue value;
    } wrong[] = {
        {"date", QStringLiteral("2025-11-28")},
        {"id", QStringLiteral("nope")},
        {"isArchived", 0},
        {"selectedStage", 1},
        {"stages", QStringLiteral("MAIN")},
        {"logoData", 5},
        {"logoData", QStringLiteral("not base64!")},
        {"days", QJsonArray {QJsonObject {{QStringLiteral("name"), QStringLiteral("Jour 1")}}}},
        {"selectedDayID", QStringLiteral("x")},
        {"departmentModules", QJsonObject {{"audio", true}, {"light", true}, {"rigging", true}}},
        {"departmentModules", QJsonObject {{"audio", true}, {"light", true}, {"rigging", true}, {"sfx", 1}}},
        {"technicalDocuments", QJsonArray {1}},
        {"ledScreens", QJsonArray {QJsonValue::Null}},
    };
    for (const auto &c : wrong) {
        QJsonObject o = minimalProfileJson();
        o.insert(QLatin1String(c.key), c.value);
        QString reason;
        EXPECT_FALSE(festivalProfileFromJson(o, &reason)) << c.key;
        // The key may stand anywhere in the reason here, because a failure can lie deeper, inside
        // a day or a list entry.
        EXPECT_TRUE(reason.contains(QLatin1String(c.key))) << qPrintable(reason);
    }
}

TEST(FestivalProfileJson, SelectedDayIDIsKeptEvenWhenItNamesNoDay)
{
    const QUuid stray = QUuid::createUuid();
    QJsonObject o = minimalProfileJson();
    o.insert(QStringLiteral("selectedDayID"), uuidText(stray));
    const std::optional<FestivalProfile> p = festivalProfileFromJson(o);
    ASSERT_TRUE(p);
    // The reader keeps an id that matches no day as it stands; the fallback to the first day
    // happens in selectedDay(), so the stored value isn't rewritten on reading.
    EXPECT_EQ(p->selectedDayID, stray);
    ASSERT_TRUE(p->selectedDay());
    EXPECT_EQ(p->selectedDay()->id, p->days.first().id);
}

// selectedDay() looks for the selected id, falls back to the first day when the id is unset or
// unknown, and gives nullopt when there are no days, even if an id is set.
TEST(FestivalProfile, SelectedDayRule)
{
    FestivalProfile p = scenovo::test::fullProfile();
    const FestivalDay first = p.days.at(0);
    const FestivalDay second = p.days.at(1);
    p.selectedDayID = second.id;
    EXPECT_EQ(p.selectedDay(), second);
    p.selectedDayID.reset();
    EXPECT_EQ(p.selectedDay(), first);
    p.selectedDayID = QUuid::createUuid();
    EXPECT_EQ(p.selectedDay(), first);
    // With two days sharing an id, the earlier one in the list wins.
    p.days.append(FestivalDay {second.id, QStringLiteral("doublon"), 0});
    p.selectedDayID = second.id;
    EXPECT_EQ(p.selectedDay(), second);
    p.days.clear();
    EXPECT_EQ(p.selectedDay(), std::nullopt);
    p.selectedDayID = second.id;
    EXPECT_EQ(p.selectedDay(), std::nullopt);
}

TEST(FestivalProfileJson, FullProfileRoundTripsWithLogosAsBase64)
{
    const FestivalProfile p = scenovo::test::fullProfile();
    const QJsonObject written = toJson(p);
    // The 16 keys of a minimal profile plus the nine optional ones, so the sample must have every
    // optional field set. A new profile field changes this count.
    EXPECT_EQ(written.size(), 25);
    EXPECT_EQ(written.value(QStringLiteral("logoData")).toString(), QString::fromLatin1(p.logoData->toBase64()));
    const std::optional<FestivalProfile> back = festivalProfileFromJson(reparse(written));
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, p);
    // Equal profiles must hash equally, or lookups in a QHash or QSet would miss them.
    EXPECT_EQ(qHash(*back), qHash(p));
    // An empty list stays an empty list, distinct from an absent one.
    EXPECT_TRUE(back->visuals3D && back->visuals3D->isEmpty());
    FestivalProfile absent = p;
    absent.visuals3D.reset();
    EXPECT_NE(absent, p);
    absent = p;
    // An empty logo is a set value, not a missing one: it is written out and comes back as an
    // empty QByteArray, where an unset optional would compare unequal.
    absent.logoData = QByteArray();
    EXPECT_NE(absent, p);
    EXPECT_EQ(festivalProfileFromJson(reparse(toJson(absent)))->logoData, QByteArray());
}

// These records have no defaults, unlike the profile: removing any one key, or setting it to null,
// makes the read fail.
TEST(FestivalRecordsJson, DayModulesAndProjectRequireEveryKey)
{
    const FestivalDay day {QUuid::createUuid(), QStringLiteral("Jour 2"), 786672000.5};
    const QJsonObject dayJson = toJson(day);
    EXPECT_EQ(festivalDayFromJson(dayJson), day);
    const DepartmentModules modules {false, true, false, true};
    const QJsonObject modulesJson = toJson(modules);
    EXPECT_EQ(departmentModulesFromJson(modulesJson), modules);
    const FestivalProject project = scenovo::test::fullProject(2);
    const QJsonObject projectJson = toJson(project);

    const struct
    {
        QJsonObject object;
        // The readers return different optional types. Lambdas without captures convert to this
        // plain function pointer and reduce each result to success or failure, so one loop serves
        // all three.
        bool (*read)(const QJsonObject &);
    } records[] = {
        {dayJson, [](const QJsonObject &o) { return festivalDayFromJson(o).has_value(); }},
        {modulesJson, [](const QJsonObject &o) { return departmentModulesFromJson(o).has_value(); }},
        {projectJson, [](const QJsonObject &o) { return festivalProjectFromJson(o).has_value(); }},
    };
    for (const auto &record : records) {
        // The untouched object must read first; otherwise the refusals below could have another
        // cause than the changed key.
        EXPECT_TRUE(record.read(record.object));
        for (const QString &key : record.object.keys()) {
            QJsonObject missing = record.object;
            missing.remove(key);
            EXPECT_FALSE(record.read(missing)) << qPrintable(key);
            QJsonObject null = record.object;
            null.insert(key, QJsonValue::Null);
            EXPECT_FALSE(record.read(null)) << qPrintable(key);
        }
    }
    QJsonObject projectWrong = projectJson;
    projectWrong.insert(QStringLiteral("createdAt"), QStringLiteral("yesterday"));
    QString reason;
    EXPECT_FALSE(festivalProjectFromJson(projectWrong, &reason));
    EXPECT_TRUE(reason.startsWith(QStringLiteral("FestivalProject.createdAt"))) << qPrintable(reason);
}

TEST(FestivalRecordsJson, FullFestivalListRoundTripsExactly)
{
    // One project with three artists and one with none, so that an empty artists list is covered
    // as well.
    const QList<FestivalProject> projects {scenovo::test::fullProject(3), scenovo::test::fullProject(0)};
    const QByteArray bytes = QJsonDocument(toJson(projects)).toJson(QJsonDocument::Indented);
    const std::optional<QList<FestivalProject>> back = festivalProjectsFromJson(QJsonDocument::fromJson(bytes).array());
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, projects);
    // The fraction is 1/16, which a double holds exactly, so plain equality is right here.
    EXPECT_EQ(back->at(0).createdAt, 773000000.0625);
    EXPECT_EQ(back->at(0).artists.at(2), projects.at(0).artists.at(2));
    EXPECT_TRUE(back->at(1).artists.isEmpty());

    // One bad project makes the whole list fail, with no partial result. The reason gives the
    // position and the key: the second project is index 1, hence "[1]".
    QJsonArray broken = toJson(projects);
    QJsonObject second = broken.at(1).toObject();
    second.remove(QStringLiteral("artists"));
    broken.replace(1, second);
    QString reason;
    EXPECT_FALSE(festivalProjectsFromJson(broken, &reason));
    EXPECT_TRUE(reason.contains(QStringLiteral("[1]")) && reason.contains(QStringLiteral("FestivalProject.artists")))
        << qPrintable(reason);
}

TEST(FestivalRecordsJson, ReadsAnExistingFestivalsFile)
{
    // The macro must be a string literal, since it is joined to the file name at compile time.
    QFile file(QStringLiteral(SCENOVO_MODEL_FIXTURES "/festival-projects.json"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    ASSERT_EQ(error.error, QJsonParseError::NoError);
    QString reason;
    const std::optional<QList<FestivalProject>> projects = festivalProjectsFromJson(document.array(), &reason);
    ASSERT_TRUE(projects) << qPrintable(reason);
    ASSERT_EQ(projects->size(), 1);
    const FestivalProject &p = projects->first();
    EXPECT_EQ(p.profile.name, QStringLiteral("LES NUITS D’ÉTÉ"));
    // This constructor takes no length and stops at the first zero byte; the literal has none
    // before its end.
    EXPECT_EQ(p.profile.logoData, QByteArray("\x89PNG\r\n\x1a\n"));
    EXPECT_EQ(p.profile.selectedDay()->name, QStringLiteral("Jour 2"));
    EXPECT_EQ(p.profile.departmentModules, (DepartmentModules {true, false, false, true}));
    EXPECT_EQ(p.createdAt, 785000000.5);
    ASSERT_EQ(p.artists.size(), 1);
    const Artist &a = p.artists.first();
    EXPECT_EQ(a.status, ArtistStatus::pending);
    EXPECT_EQ(a.getIn, QStringLiteral("—"));
    EXPECT_EQ(a.imagSpec, VideoOutputSpec());
    // The file tells an empty list from a missing one: customVideoItems is set but empty,
    // customSignalItems is unset.
    EXPECT_TRUE(a.customVideoItems && a.customVideoItems->isEmpty());
    EXPECT_FALSE(a.customSignalItems);
    EXPECT_EQ(a.festivalDayID, p.profile.days.first().id);
    ASSERT_TRUE(a.documents && a.documents->size() == 1);
    EXPECT_EQ(a.documents->first().kind, ArtistDocumentKind::video);
    EXPECT_EQ(a.documents->first().originalName, QStringLiteral("Intro/Loop 4K.mov"));
    EXPECT_EQ(a.documents->first().addedAt, 786543210.12345803);
    EXPECT_FALSE(a.documents->first().department);

    // Written back and read again, nothing changes.
    const QByteArray again = QJsonDocument(toJson(*projects)).toJson();
    // projects is an optional that holds a value, so a failed second read, giving nullopt, would
    // show up as a difference.
    EXPECT_EQ(festivalProjectsFromJson(QJsonDocument::fromJson(again).array()), projects);
}
