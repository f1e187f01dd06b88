/*
 * Pins down how an ArtistDocument is read from JSON, written back and compared. Most tests take
 * one valid object, spoil or add a single key and expect the reader to accept or refuse the whole
 * document. The rest work on a sample value and check that equality, hash and a trip through bytes
 * are exact, down to the last bit of the timestamp.
 */
#include "ModelSamples.h"

#include "model/ArtistDocument.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

using namespace scenovo;

namespace {
// The smallest object that reads successfully: the five required keys and no department. Each call
// builds a new one, so a test can alter its copy freely.
QJsonObject documentJson()
{
    return QJsonObject {{QStringLiteral("id"), QStringLiteral("0a1b2c3d-4e5f-6071-8293-a4b5c6d7e8f9")},
        {QStringLiteral("originalName"), QStringLiteral("plan.pdf")},
        {QStringLiteral("storedFilename"), QStringLiteral("X-plan.pdf")},
        {QStringLiteral("kind"), QStringLiteral("STAGE PLOT")}, {QStringLiteral("addedAt"), 786000000.5}};
}
} // namespace

TEST(ArtistDocumentJson, KindReadsOnlyTheSevenRawTexts)
{
    // Matching respects case and accents but not how an accent is encoded: E followed by U+0301 is
    // canonically the same as the single letter É and is accepted, while a bare E is a different
    // text.
    const struct
    {
        QString text;
        std::optional<ArtistDocumentKind> kind;
    } cases[] = {
        {QStringLiteral("RIDER"), ArtistDocumentKind::rider},
        {QStringLiteral("PATCH"), ArtistDocumentKind::patch},
        {QStringLiteral("STAGE PLOT"), ArtistDocumentKind::stagePlot},
        {QStringLiteral("IMAGE"), ArtistDocumentKind::image},
        {QStringLiteral("VIDÉO"), ArtistDocumentKind::video},
        {QStringLiteral("VIDE\u0301O"), ArtistDocumentKind::video},
        {QStringLiteral("TABLEUR"), ArtistDocumentKind::spreadsheet},
        {QStringLiteral("DOCUMENT"), ArtistDocumentKind::other},
        {QStringLiteral("VIDEO"), std::nullopt},
        {QStringLiteral("vidéo"), std::nullopt},
        {QStringLiteral("STAGEPLOT"), std::nullopt},
        {QStringLiteral("rider"), std::nullopt},
    };
    for (const auto &c : cases) {
        QJsonObject o = documentJson();
        o.insert(QStringLiteral("kind"), c.text);
        const std::optional<ArtistDocument> d = artistDocumentFromJson(o);
        EXPECT_EQ(d.has_value(), c.kind.has_value()) << qPrintable(c.text);
        if (d) {
            EXPECT_EQ(d->kind, *c.kind);
        }
    }
    // Also fixes the order in which the kinds are listed, not just their texts.
    QStringList raw;
    for (ArtistDocumentKind kind : allArtistDocumentKinds())
        raw << artistDocumentKindRawValue(kind);
    EXPECT_EQ(
        raw, (QStringList {"RIDER", "PATCH", "STAGE PLOT", "IMAGE", QStringLiteral("VIDÉO"), "TABLEUR", "DOCUMENT"}));
}

TEST(ArtistDocumentJson, RequiredKeysAndTypes)
{
    // The optional department isn't in the base object, so this loop covers exactly the required
    // keys, each once missing and once null.
    for (const QString &key : documentJson().keys()) {
        QJsonObject missing = documentJson();
        missing.remove(key);
        QString reason;
        EXPECT_FALSE(artistDocumentFromJson(missing, &reason)) << qPrintable(key);
        // Cuts the reason at its first colon, leaving for example "ArtistDocument.kind", so the
        // wording after it is free to change.
        EXPECT_EQ(reason.left(reason.indexOf(u':')), QStringLiteral("ArtistDocument.") + key);
        QJsonObject null = documentJson();
        null.insert(key, QJsonValue::Null);
        EXPECT_FALSE(artistDocumentFromJson(null)) << qPrintable(key);
    }
    // Values are not converted: a date text or a boolean is no number. An optional key with the
    // wrong type fails instead of counting as absent, and the id here is one digit short.
    const struct
    {
        const char *key;
        QJsonValue value;
    } wrong[] = {
        {"addedAt", QStringLiteral("2025-11-28T10:00:00Z")},
        {"addedAt", true},
        {"originalName", 1},
        {"department", 1},
        {"id", QStringLiteral("0a1b2c3d-4e5f-6071-8293-a4b5c6d7e8f")},
    };
    for (const auto &c : wrong) {
        QJsonObject o = documentJson();
        o.insert(QLatin1String(c.key), c.value);
        EXPECT_FALSE(artistDocumentFromJson(o)) << c.key;
    }
}

TEST(ArtistDocumentJson, DepartmentAbsentNullOrAnyText)
{
    const std::optional<ArtistDocument> absent = artistDocumentFromJson(documentJson());
    ASSERT_TRUE(absent);
    EXPECT_FALSE(absent->department);
    EXPECT_FALSE(toJson(*absent).contains(QStringLiteral("department")));
    // A lower-case id is read; it is written back in upper case.
    EXPECT_EQ(toJson(*absent).value(QStringLiteral("id")), QStringLiteral("0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9"));

    QJsonObject o = documentJson();
    o.insert(QStringLiteral("department"), QJsonValue::Null);
    // An explicit null reads the same as a missing key, unlike for the required keys, where null
    // fails.
    EXPECT_EQ(artistDocumentFromJson(o), absent);
    o.insert(QStringLiteral("department"), QStringLiteral("bogus"));
    // Department is free text at this level: an unknown name is kept as it is, where an unknown
    // kind would refuse the document.
    EXPECT_EQ(artistDocumentFromJson(o)->department, QStringLiteral("bogus"));
    o.insert(QStringLiteral("department"), QString());
    const std::optional<ArtistDocument> empty = artistDocumentFromJson(o);
    ASSERT_TRUE(empty);
    EXPECT_NE(*empty, *absent);
    EXPECT_EQ(toJson(*empty).value(QStringLiteral("department")), QString());
}

TEST(ArtistDocumentEquality, EveryFieldCountsAndFractionsRoundTrip)
{
    const ArtistDocument d = scenovo::test::sampleDocument(4);
    ArtistDocument later = d;
    // The next representable double above the original, the smallest possible change. Comparing
    // with a tolerance would call the two equal.
    later.addedAt = std::nextafter(d.addedAt, 1e12);
    EXPECT_NE(later, d);
    ArtistDocument otherKind = d;
    otherKind.kind = ArtistDocumentKind::patch;
    EXPECT_NE(otherKind, d);
    EXPECT_NE(qHash(otherKind), qHash(d));

    // Values that suffer if too few digits are written: 0.1 + 0.2 is not the double 0.3, and 1e15
    // + 0.5 needs its half kept. 7e8 has no fraction and must still read back as a number.
    for (double addedAt : {786000000.123456789, -1.5e-7, 0.1 + 0.2, 1e15 + 0.5, 7e8}) {
        ArtistDocument x = d;
        x.addedAt = addedAt;
        const QByteArray bytes = QJsonDocument(toJson(x)).toJson(QJsonDocument::Compact);
        const std::optional<ArtistDocument> back = artistDocumentFromJson(QJsonDocument::fromJson(bytes).object());
        ASSERT_TRUE(back) << bytes.constData();
        EXPECT_EQ(back->addedAt, addedAt) << bytes.constData();
        EXPECT_EQ(*back, x);
    }
}
