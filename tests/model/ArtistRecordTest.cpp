/*
 * Pins down the JSON form of Artist and the meaning of its equality. Two samples carry most tests:
 * a minimal object with just the required keys, and a full artist with every optional field set.
 * Reading is all or nothing, so one bad key refuses the artist, and one bad artist refuses a list,
 * with a reason naming the place. The key counts asserted here tie the samples together, so a new
 * field has to be added to the samples and the counts alike.
 */
#include "ModelSamples.h"

#include "model/Artist.h"
#include "platform/UuidText.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

using namespace scenovo;
using scenovo::test::fullArtist;
using scenovo::test::minimalArtistJson;

namespace {

// The keys that are required on reading and written for every artist. Several tests treat any key
// outside this list as optional, so a field moved between the two groups must be moved here too.
const QStringList kRequiredKeys = {QStringLiteral("id"), QStringLiteral("name"), QStringLiteral("stage"),
    QStringLiteral("getIn"), QStringLiteral("loadIn"), QStringLiteral("balance"), QStringLiteral("lineCheck"),
    QStringLiteral("showStart"), QStringLiteral("showEnd"), QStringLiteral("resolution"), QStringLiteral("frameRate"),
    QStringLiteral("mediaServer"), QStringLiteral("primaryInput"), QStringLiteral("backupInput"),
    QStringLiteral("festivalCameras"), QStringLiteral("imag"), QStringLiteral("contentReceived"),
    QStringLiteral("notes"), QStringLiteral("status")};

// Goes through real JSON text, so the formatting and parsing of numbers and accents are tested as
// well as the in-memory object.
QJsonObject reparse(const QJsonObject &object)
{
    return QJsonDocument::fromJson(QJsonDocument(object).toJson()).object();
}

} // namespace

TEST(ArtistJson, EveryRequiredKeyMissingOrNullFailsWithItsName)
{
    ASSERT_EQ(kRequiredKeys.size(), 19);
    // Proves the base object valid first; each failure below can then come only from the one key
    // that was changed.
    ASSERT_TRUE(artistFromJson(minimalArtistJson()).has_value());
    for (const QString &key : kRequiredKeys) {
        for (bool asNull : {false, true}) {
            QJsonObject o = minimalArtistJson();
            if (asNull)
                o.insert(key, QJsonValue::Null);
            else
                o.remove(key);
            QString reason;
            EXPECT_FALSE(artistFromJson(o, &reason).has_value()) << qPrintable(key) << " null=" << asNull;
            // The colon ends the key. Without it "Artist.name" would also match a complaint about
            // "Artist.nameColor", and "Artist.imag" one about "Artist.imagSpec".
            EXPECT_TRUE(reason.startsWith(QStringLiteral("Artist.") + key + u':')) << qPrintable(reason);
        }
    }
}

TEST(ArtistJson, WrongTypesAndBadTextsFail)
{
    // No value is coerced: 1 is not a boolean and the text "true" isn't either. Optional keys are
    // held to their type as strictly as required ones, and ids must have hyphens and no braces. A
    // bad element inside a list fails the artist too.
    const struct
    {
        const char *key;
        QJsonValue value;
    } cases[] = {
        {"name", 3},
        {"notes", QJsonArray {}},
        {"festivalCameras", QStringLiteral("true")},
        {"imag", 1},
        {"id", QStringLiteral("not-a-uuid")},
        {"id", QStringLiteral("{5B9F5C1E-7A77-4F1C-9E7B-1D2C3A4B5C6D}")},
        {"status", QStringLiteral("prêt")},
        {"status", QStringLiteral("PRET")},
        {"status", 0},
        {"ledUpstage", QStringLiteral("yes")},
        {"fibreType", false},
        {"nameColor", 12},
        {"festivalDayID", 5},
        {"festivalDayID", QStringLiteral("5B9F5C1E7A774F1C9E7B1D2C3A4B5C6D")},
        {"imagSpec", QStringLiteral("1080p")},
        {"documents", QJsonObject {}},
        {"documents", QJsonArray {QJsonObject {}}},
        {"customVideoItems", QJsonArray {1}},
        {"customSignalItems", QStringLiteral("Dante")},
        {"sfxContactEmail", QJsonObject {}},
    };
    for (const auto &c : cases) {
        QJsonObject o = minimalArtistJson();
        o.insert(QLatin1String(c.key), c.value);
        QString reason;
        EXPECT_FALSE(artistFromJson(o, &reason).has_value()) << c.key;
        // Nested failures must still mention the outer key, as with a document object that lacks
        // its own fields.
        EXPECT_TRUE(reason.contains(QLatin1String(c.key))) << qPrintable(reason);
    }
    // The reader takes any JSON value, so an array or a null at the top has to be refused too.
    EXPECT_FALSE(artistFromJson(QJsonArray {}).has_value());
    EXPECT_FALSE(artistFromJson(QJsonValue()).has_value());
}

TEST(ArtistJson, MinimalObjectReadsWithEveryOptionalAbsentAndWritesOnlyRequiredKeys)
{
    QJsonObject o = minimalArtistJson();
    // Unknown keys are ignored, not refused, and they are lost on writing, as the key comparison
    // below shows.
    o.insert(QStringLiteral("unknownKey"), QStringLiteral("ignored"));
    const std::optional<Artist> artist = artistFromJson(o);
    ASSERT_TRUE(artist);
    // Only a sample of the optionals. The others are covered by the written keys, since an absent
    // optional writes nothing.
    EXPECT_FALSE(artist->ledUpstage || artist->imagSpec || artist->nameColor || artist->documents
        || artist->festivalDayID || artist->customVideoItems || artist->sfxContactEmail);
    const QJsonObject written = toJson(*artist);
    QStringList keys = written.keys();
    QStringList expected = kRequiredKeys;
    // QJsonObject returns its keys sorted, while the list above is in its own order.
    expected.sort();
    EXPECT_EQ(keys, expected);
}

TEST(ArtistJson, NullOptionalsReadAsAbsentAndAreNeverWritten)
{
    const QJsonObject full = toJson(fullArtist(1));
    QJsonObject o = minimalArtistJson();
    int optionalCount = 0;
    for (auto it = full.begin(); it != full.end(); ++it) {
        // The optional keys are taken from the full artist's JSON, so nulls are tried for each
        // field that the sample fills in.
        if (!kRequiredKeys.contains(it.key())) {
            o.insert(it.key(), QJsonValue::Null);
            ++optionalCount;
        }
    }
    // The full sample's 57 keys less the 19 required. A lower number means that fullArtist()
    // leaves an optional field unset and the loop skipped it.
    EXPECT_EQ(optionalCount, 38);
    const std::optional<Artist> artist = artistFromJson(o);
    ASSERT_TRUE(artist);
    EXPECT_EQ(*artist, *artistFromJson(minimalArtistJson()));
    const QJsonObject written = toJson(*artist);
    EXPECT_EQ(written.size(), 19);
    for (auto it = written.begin(); it != written.end(); ++it)
        EXPECT_FALSE(it.value().isNull()) << qPrintable(it.key());
}

TEST(ArtistJson, FullArtistRoundTripsThroughBytes)
{
    const Artist artist = fullArtist(7);
    const QJsonObject written = toJson(artist);
    // All 57 keys must be present before the round trip, or a field left unset would pass without
    // being tested.
    EXPECT_EQ(written.size(), 57);
    const std::optional<Artist> back = artistFromJson(reparse(written));
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, artist);
    EXPECT_EQ(back->documents->at(0).addedAt, artist.documents->at(0).addedAt);
    EXPECT_EQ(written.value(QStringLiteral("id")).toString(), uuidText(artist.id));
    EXPECT_EQ(written.value(QStringLiteral("status")).toString(), QStringLiteral("INCOMPLET"));
}

TEST(ArtistJson, StatusReadsOnlyItsExactRawTexts)
{
    // The text must match in full: case, accents and a trailing space all count. Only the encoding
    // of an accent is free, as with E followed by U+0302.
    const struct
    {
        QString text;
        std::optional<ArtistStatus> status;
    } cases[] = {
        {QStringLiteral("PRÊT"), ArtistStatus::ready},
        {QStringLiteral("PRE\u0302T"), ArtistStatus::ready}, // decomposed Ê
        {QStringLiteral("À CONFIRMER"), ArtistStatus::pending},
        {QStringLiteral("INCOMPLET"), ArtistStatus::missing},
        {QStringLiteral("PRET"), std::nullopt},
        {QStringLiteral("prêt"), std::nullopt},
        {QStringLiteral("A CONFIRMER"), std::nullopt},
        {QStringLiteral("À CONFIRMER "), std::nullopt},
        {QString(), std::nullopt},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(artistStatusFromRawValue(c.text), c.status) << qPrintable(c.text);
        QJsonObject o = minimalArtistJson();
        o.insert(QStringLiteral("status"), c.text);
        const std::optional<Artist> artist = artistFromJson(o);
        // An unknown status refuses the whole artist; it isn't replaced by a default one.
        EXPECT_EQ(artist.has_value(), c.status.has_value()) << qPrintable(c.text);
        if (artist) {
            EXPECT_EQ(artist->status, *c.status);
        }
    }
    // The order of the list is part of the check: ready, pending, missing.
    EXPECT_EQ(
        allArtistStatuses(), (QList<ArtistStatus> {ArtistStatus::ready, ArtistStatus::pending, ArtistStatus::missing}));
}

TEST(VideoOutputSpecJson, EveryKeyIsRequiredDespiteTheDefaults)
{
    const QJsonObject defaults {{QStringLiteral("resolution"), QStringLiteral("Non renseignée")},
        {QStringLiteral("frameRate"), QStringLiteral("50 Hz")},
        {QStringLiteral("primaryInput"), QStringLiteral("HDMI")},
        {QStringLiteral("backupInput"), QStringLiteral("SDI")}, {QStringLiteral("notes"), QString()}};
    // These texts are what a default-constructed spec holds, so reading and writing can both be
    // compared with it.
    EXPECT_EQ(videoOutputSpecFromJson(defaults), VideoOutputSpec());
    EXPECT_EQ(toJson(VideoOutputSpec()), defaults);
    for (const QString &key : defaults.keys()) {
        QJsonObject spec = defaults;
        spec.remove(key);
        // Tested from inside an artist: imagSpec may be left out, but once present it must be
        // complete. A spec without frameRate, say, fails the artist instead of taking "50 Hz".
        QJsonObject o = minimalArtistJson();
        o.insert(QStringLiteral("imagSpec"), spec);
        QString reason;
        EXPECT_FALSE(artistFromJson(o, &reason).has_value()) << qPrintable(key);
        EXPECT_TRUE(reason.contains(QStringLiteral("VideoOutputSpec.") + key)) << qPrintable(reason);
    }
}

// An absent list and an empty one are two states that must survive reading and writing. Merging
// them would change a file merely by loading and saving it.
TEST(ArtistEquality, AbsentAndEmptyListsDifferInValueAndInJson)
{
    const Artist base = *artistFromJson(minimalArtistJson());
    for (const char *key : {"documents", "customVideoItems", "customSignalItems"}) {
        QJsonObject o = minimalArtistJson();
        o.insert(QLatin1String(key), QJsonArray());
        const std::optional<Artist> withEmpty = artistFromJson(o);
        ASSERT_TRUE(withEmpty) << key;
        EXPECT_NE(*withEmpty, base) << key;
        const QJsonObject written = toJson(*withEmpty);
        ASSERT_TRUE(written.contains(QLatin1String(key))) << key;
        EXPECT_EQ(written.value(QLatin1String(key)), QJsonArray()) << key;
        EXPECT_FALSE(toJson(base).contains(QLatin1String(key))) << key;
    }
}

// Changes one key of the full artist's JSON to another valid value of its type.
static QJsonValue alteredValue(const QString &key, const QJsonValue &value)
{
    // Ids need another valid UUID. Adding a character, as for other texts, would make the artist
    // unreadable instead of unequal.
    if (key == u"id" || key == u"festivalDayID")
        return uuidText(QUuid::createUuid());
    // Status accepts only its fixed texts, so it too needs a valid one, and the sample's own
    // status must be a different one.
    if (key == u"status")
        return QStringLiteral("PRÊT");
    switch (value.type()) {
    case QJsonValue::String:
        return QString(value.toString() + u'!');
    case QJsonValue::Bool:
        return !value.toBool();
    case QJsonValue::Array: {
        QJsonArray array = value.toArray();
        // Tells a list of documents from a list of texts. For documents only the first one's
        // timestamp moves; near 786000000 neighbouring doubles are about 1.2e-7 apart, so adding
        // 1e-6 still changes the value.
        if (!array.isEmpty() && array.first().isObject()) {
            QJsonObject doc = array.first().toObject();
            doc.insert(QStringLiteral("addedAt"), doc.value(QStringLiteral("addedAt")).toDouble() + 1e-6);
            array.replace(0, doc);
        } else {
            array.append(QStringLiteral("more"));
        }
        return array;
    }
    case QJsonValue::Object: {
        QJsonObject spec = value.toObject();
        spec.insert(QStringLiteral("notes"), QStringLiteral("changed"));
        return spec;
    }
    default:
        break;
    }
    // A null for types not handled above, such as a number. In an optional field it would read as
    // absent and still compare unequal, so a new numeric field needs its own case to be tested
    // properly.
    return {};
}

TEST(ArtistEquality, ChangingAnyOneOfTheFieldsMakesTheArtistUnequal)
{
    const Artist artist = fullArtist(3);
    const QJsonObject full = toJson(artist);
    ASSERT_EQ(full.size(), 57);
    for (auto it = full.begin(); it != full.end(); ++it) {
        QJsonObject o = full;
        o.insert(it.key(), alteredValue(it.key(), it.value()));
        const std::optional<Artist> changed = artistFromJson(o);
        // The altered artist must still be readable; otherwise the inequality below would prove
        // nothing about the field.
        ASSERT_TRUE(changed) << qPrintable(it.key());
        EXPECT_NE(*changed, artist) << qPrintable(it.key());
        // Equality doesn't demand different hashes, but a hash that skipped a field would be
        // caught here.
        EXPECT_NE(qHash(*changed), qHash(artist)) << qPrintable(it.key());
        // Absent differs from present for every optional field.
        if (!kRequiredKeys.contains(it.key())) {
            QJsonObject without = full;
            without.remove(it.key());
            EXPECT_NE(*artistFromJson(without), artist) << qPrintable(it.key());
        }
    }
    Artist differentID = artist;
    differentID.id = QUuid::createUuid();
    EXPECT_NE(differentID, artist);
}

TEST(ArtistEquality, TextsCompareByCanonicalEquivalence)
{
    Artist a = fullArtist(1);
    Artist b = a;
    // The same words with composed and decomposed accents, once in a required text, once inside a
    // list and once in an optional text, since each kind of field is compared separately.
    a.name = QStringLiteral("Zoé");
    b.name = QStringLiteral("Zoe\u0301");
    a.customVideoItems = QStringList {QStringLiteral("Écran")};
    b.customVideoItems = QStringList {QStringLiteral("E\u0301cran")};
    a.sfxContactName = QStringLiteral("Anaïs");
    b.sfxContactName = QStringLiteral("Anai\u0308s");
    EXPECT_EQ(a, b);
    // Equal artists must hash alike under the same seed, or a QHash or QSet would hold both. The
    // hash therefore can't be taken from the raw characters.
    EXPECT_EQ(qHash(a, 17), qHash(b, 17));
    // Canonical equivalence doesn't fold case.
    b.name = QStringLiteral("ZOÉ");
    EXPECT_NE(a, b);
}

TEST(ArtistJson, OneBadArtistFailsTheList)
{
    QJsonObject bad = minimalArtistJson();
    bad.remove(QStringLiteral("notes"));
    QString reason;
    EXPECT_FALSE(artistsFromJson(QJsonArray {minimalArtistJson(), bad}, &reason).has_value());
    // The index counts from zero, so the second artist is reported as [1], followed by the failing
    // key.
    EXPECT_TRUE(reason.contains(QStringLiteral("[1]"))) << qPrintable(reason);
    EXPECT_TRUE(reason.contains(QStringLiteral("Artist.notes"))) << qPrintable(reason);
    // Both entries carry the same id: the list reader doesn't refuse or merge duplicates.
    const std::optional<QList<Artist>> list = artistsFromJson(QJsonArray {minimalArtistJson(), minimalArtistJson()});
    ASSERT_TRUE(list);
    EXPECT_EQ(list->size(), 2);
    EXPECT_FALSE(artistsFromJson(QJsonObject {}).has_value());
}
