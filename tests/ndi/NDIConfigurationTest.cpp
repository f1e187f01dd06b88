/*
 * Pins down the stored form of the NDI settings: the raw values of the enumerations, the JSON text
 * built from them and the way it is read back. Reading is all or nothing, so one missing or
 * unknown member rejects the whole text, and loading from the settings then answers the default
 * without touching what is stored. The raw values are part of that format: changing one makes
 * configurations saved earlier unreadable.
 */
#include "ndi/NDIConfiguration.h"
#include "platform/Settings.h"
#include "support/TestEnvironment.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace scenovo {
namespace {

// The lists are compared in order as well as content. Raw values are matched exactly on the way
// back.
TEST(NDIConfiguration, RawValuesAndCaseOrder)
{
    EXPECT_EQ(allNDISources(), (QList<NDISource> {NDISource::live, NDISource::planning, NDISource::dashboard}));
    EXPECT_EQ(allNDIResolutions(), (QList<NDIResolution> {NDIResolution::hd, NDIResolution::uhd}));
    EXPECT_EQ(allNDIFrameRates(),
        (QList<NDIFrameRate> {NDIFrameRate::fps25, NDIFrameRate::fps30, NDIFrameRate::fps50, NDIFrameRate::fps60}));
    EXPECT_EQ(rawValue(NDISource::live), QStringLiteral("Fenêtre LIVE"));
    EXPECT_EQ(rawValue(NDISource::planning), QStringLiteral("Planning"));
    EXPECT_EQ(rawValue(NDISource::dashboard), QStringLiteral("Mission Control"));
    // U+00D7 with one ordinary space on each side.
    EXPECT_EQ(rawValue(NDIResolution::hd).toUtf8(), QByteArray("1920 \xC3\x97 1080"));
    EXPECT_EQ(rawValue(NDIResolution::uhd).toUtf8(), QByteArray("3840 \xC3\x97 2160"));
    EXPECT_EQ(rawValue(NDIFrameRate::fps25), 25);
    EXPECT_EQ(rawValue(NDIFrameRate::fps60), 60);
    // Near misses are refused: a missing circumflex, a letter x in place of the multiplication
    // sign, and a rate outside the list.
    EXPECT_EQ(ndiSourceFromRawValue(QStringLiteral("Fenetre LIVE")), std::nullopt);
    EXPECT_EQ(ndiResolutionFromRawValue(QStringLiteral("1920 x 1080")), std::nullopt);
    EXPECT_EQ(ndiFrameRateFromRawValue(24), std::nullopt);
    EXPECT_EQ(frameSize(NDIResolution::hd), QSize(1920, 1080));
    EXPECT_EQ(frameSize(NDIResolution::uhd), QSize(3840, 2160));
}

// One second in nanoseconds divided by the rate, with the remainder dropped: 1,000,000,000 / 30
// gives 33,333,333 and / 60 gives 16,666,666.
TEST(NDIConfiguration, FramePeriodIsIntegerDivision)
{
    EXPECT_EQ(framePeriodNs(NDIFrameRate::fps25), 40'000'000);
    EXPECT_EQ(framePeriodNs(NDIFrameRate::fps30), 33'333'333);
    EXPECT_EQ(framePeriodNs(NDIFrameRate::fps50), 20'000'000);
    EXPECT_EQ(framePeriodNs(NDIFrameRate::fps60), 16'666'666);
}

// Members are checked through the parser, so their order in the text is left free.
TEST(NDIConfiguration, DefaultEncodesAsCompactJson)
{
    const NDIConfiguration defaults;
    const QByteArray json = defaults.toJson();
    // Compact: no white space outside the strings.
    bool inString = false;
    for (qsizetype i = 0; i < json.size(); ++i) {
        // An unescaped quote opens or closes a string. Spaces inside one, as in "Scenovo LIVE",
        // belong to the value and are not checked.
        if (json[i] == '"' && (i == 0 || json[i - 1] != '\\')) {
            inString = !inString;
        } else if (!inString) {
            EXPECT_FALSE(QChar::isSpace(json[i])) << json.toStdString();
        }
    }
    const QJsonObject object = QJsonDocument::fromJson(json).object();
    EXPECT_EQ(object.size(), 4);
    EXPECT_EQ(object.value(QStringLiteral("streamName")).toString(), QStringLiteral("Scenovo LIVE"));
    EXPECT_EQ(object.value(QStringLiteral("frameRate")).toDouble(), 50.0);
    EXPECT_EQ(object.value(QStringLiteral("resolution")).toString(), QStringLiteral("1920 × 1080"));
    EXPECT_EQ(object.value(QStringLiteral("source")).toString(), QStringLiteral("Fenêtre LIVE"));
    // The parsed number cannot tell 50 from 50.0, so the text itself is searched. The comma also
    // means that another member follows the frame rate.
    EXPECT_TRUE(json.contains("\"frameRate\":50,")) << json.toStdString();
}

// Goes through all 4 × 2 × 3 = 24 combinations. The name has outer spaces, a line break and
// non-ASCII letters, so trimming or a wrong encoding would break equality.
TEST(NDIConfiguration, RoundTripKeepsTheNameAsTyped)
{
    for (NDIFrameRate rate : allNDIFrameRates()) {
        for (NDIResolution resolution : allNDIResolutions()) {
            for (NDISource source : allNDISources()) {
                const NDIConfiguration configuration {QStringLiteral("  Régie « A »\n"), rate, resolution, source};
                EXPECT_EQ(NDIConfiguration::fromJson(configuration.toJson()), configuration);
            }
        }
    }
}

TEST(NDIConfiguration, ReadingNeedsAllFourKnownMembers)
{
    const QByteArray example = "{\"streamName\":\"Scenovo LIVE\",\"frameRate\":50,\"resolution\":\"1920 × 1080\","
                               "\"source\":\"Fenêtre LIVE\"}";
    EXPECT_EQ(NDIConfiguration::fromJson(example), NDIConfiguration {});
    // Member order does not matter, unknown members are ignored, 60.0 counts as the whole number
    // 60, and an empty name is accepted when reading.
    const QByteArray withExtra = "{\"source\":\"Planning\",\"extra\":[1,2],\"resolution\":\"3840 × 2160\","
                                 "\"frameRate\":60.0,\"streamName\":\"\"}";
    EXPECT_EQ(NDIConfiguration::fromJson(withExtra),
        (NDIConfiguration {QString(), NDIFrameRate::fps60, NDIResolution::uhd, NDISource::planning}));

    // The first three are not JSON objects at all. The others are objects with a single defect, so
    // each rejection can be traced to one member.
    const struct
    {
        const char *name;
        QByteArray json;
    } bad[] = {
        {"not JSON", "streamName=Scenovo"},
        {"empty", ""},
        {"array", "[\"Scenovo LIVE\",50]"},
        {"frame rate 24",
            "{\"streamName\":\"A\",\"frameRate\":24,\"resolution\":\"1920 × 1080\",\"source\":\"Planning\"}"},
        {"frame rate 50.5",
            "{\"streamName\":\"A\",\"frameRate\":50.5,\"resolution\":\"1920 × 1080\",\"source\":\"Planning\"}"},
        {"frame rate as text",
            "{\"streamName\":\"A\",\"frameRate\":\"50\",\"resolution\":\"1920 × 1080\",\"source\":\"Planning\"}"},
        {"no source", "{\"streamName\":\"A\",\"frameRate\":50,\"resolution\":\"1920 × 1080\"}"},
        {"no name", "{\"frameRate\":50,\"resolution\":\"1920 × 1080\",\"source\":\"Planning\"}"},
        {"name not text", "{\"streamName\":7,\"frameRate\":50,\"resolution\":\"1920 × 1080\",\"source\":\"Planning\"}"},
        {"unknown resolution",
            "{\"streamName\":\"A\",\"frameRate\":50,\"resolution\":\"1920x1080\",\"source\":\"Planning\"}"},
        {"unknown source",
            "{\"streamName\":\"A\",\"frameRate\":50,\"resolution\":\"1920 × 1080\",\"source\":\"planning\"}"},
    };
    for (const auto &c : bad) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(NDIConfiguration::fromJson(c.json), std::nullopt);
    }
}

// Covers the three states of the key: absent, unreadable and valid.
TEST(NDIConfiguration, LoadFallsBackToTheDefaultAndWritesNothing)
{
    // The settings outlast a test, so they are cleared here for a known start and again at the end
    // for the tests that follow.
    test::clearSettings();
    Settings settings;
    EXPECT_EQ(loadNDIConfiguration(settings), NDIConfiguration {});
    EXPECT_FALSE(settings.contains(ndiConfigurationKey));

    const QByteArray bad
        = "{\"streamName\":\"A\",\"frameRate\":24,\"resolution\":\"1920 × 1080\",\"source\":\"Planning\"}";
    settings.setValue(ndiConfigurationKey, bad);
    EXPECT_EQ(loadNDIConfiguration(settings), NDIConfiguration {});
    // The unreadable bytes must still be there: loading neither repairs nor removes them.
    EXPECT_EQ(settings.value(ndiConfigurationKey).toByteArray(), bad);

    const NDIConfiguration stored {
        QStringLiteral("Plateau"), NDIFrameRate::fps25, NDIResolution::uhd, NDISource::dashboard};
    settings.setValue(ndiConfigurationKey, stored.toJson());
    EXPECT_EQ(loadNDIConfiguration(settings), stored);
    test::clearSettings();
}

} // namespace
} // namespace scenovo
