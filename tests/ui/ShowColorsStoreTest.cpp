/*
 * Tests a store of three show colours kept as text in the settings, with a default for each, a
 * signal for each and a shared colorsChanged. Most cases act on a ShowColorsStore, sync, and read
 * the keys back through a separate QSettings object, so the store's own fields cannot pass for
 * saved values. Writing and notifying follow different rules: setters and reset write their keys
 * even when nothing changes, while signals fire only for a changed text.
 */
#include "ui/ShowColorsStore.h"
#include "platform/Settings.h"
#include "support/TestEnvironment.h"

#include <QSettings>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace scenovo {
namespace {

// The order is start, end, countdown, and the tests rely on it when they index: kKeys[1] is the
// end colour.
const QStringList kKeys = {QStringLiteral("kvxShowStartColorHex"), QStringLiteral("kvxShowEndColorHex"),
    QStringLiteral("kvxCountdownColorHex")};

class ShowColorsStoreTest : public ::testing::Test
{
protected:
    // Settings outlive a test, so they are cleared on both sides: leftovers would defeat the
    // first-launch case, and colours set here must not reach later tests.
    void SetUp() override { test::clearSettings(); }
    void TearDown() override { test::clearSettings(); }

    // What another process would read from the user defaults.
    static QVariant stored(const QString &key)
    {
        QSettings settings(
            QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Scenovo"), QStringLiteral("Scenovo"));
        // An absent key gives an invalid QVariant, which is how the tests tell "never written"
        // from a stored default.
        return settings.value(key);
    }

    Settings settings;
};

TEST_F(ShowColorsStoreTest, FirstLaunchGivesTheDefaultsAndWritesNothing)
{
    ShowColorsStore colors(settings);
    EXPECT_EQ(colors.startHex(), QStringLiteral("#1F94FF"));
    EXPECT_EQ(colors.endHex(), QStringLiteral("#FF4752"));
    EXPECT_EQ(colors.countdownHex(), QStringLiteral("#FF9E2E"));
    settings.sync();
    for (const QString &key : kKeys)
        EXPECT_FALSE(stored(key).isValid()) << key.toStdString();
}

TEST_F(ShowColorsStoreTest, EachColourPersistsUnderItsKeyAcrossInstances)
{
    {
        // The inner block destroys this store before the keys are read back.
        ShowColorsStore colors(settings);
        colors.setStartHex(QStringLiteral("#000001"));
        colors.setEndHex(QStringLiteral("#000002"));
        colors.setCountdownHex(QStringLiteral("#000003"));
    }
    settings.sync();
    EXPECT_EQ(stored(kKeys[0]).toString(), QStringLiteral("#000001"));
    EXPECT_EQ(stored(kKeys[1]).toString(), QStringLiteral("#000002"));
    EXPECT_EQ(stored(kKeys[2]).toString(), QStringLiteral("#000003"));

    // A new Settings and a new store, so the colours can only arrive through the saved keys.
    Settings fresh;
    ShowColorsStore reloaded(fresh);
    EXPECT_EQ(reloaded.startHex(), QStringLiteral("#000001"));
    EXPECT_EQ(reloaded.endHex(), QStringLiteral("#000002"));
    EXPECT_EQ(reloaded.countdownHex(), QStringLiteral("#000003"));
}

TEST_F(ShowColorsStoreTest, MalformedTextLoadsUnchangedUntilReset)
{
    // The end key is left unset and so loads its default. That is why the reset below signals
    // start and countdown once each and end not at all, yet still writes all three keys.
    settings.setValue(kKeys[0], QStringLiteral("blue"));
    settings.setValue(kKeys[2], QStringLiteral("#12"));
    ShowColorsStore colors(settings);
    EXPECT_EQ(colors.startHex(), QStringLiteral("blue"));
    EXPECT_EQ(colors.countdownHex(), QStringLiteral("#12"));

    QSignalSpy start(&colors, &ShowColorsStore::startHexChanged);
    QSignalSpy end(&colors, &ShowColorsStore::endHexChanged);
    QSignalSpy countdown(&colors, &ShowColorsStore::countdownHexChanged);
    colors.resetToDefaults();
    EXPECT_EQ(start.count(), 1);
    EXPECT_EQ(end.count(), 0);
    EXPECT_EQ(countdown.count(), 1);
    settings.sync();
    EXPECT_EQ(stored(kKeys[0]).toString(), QStringLiteral("#1F94FF"));
    EXPECT_EQ(stored(kKeys[1]).toString(), QStringLiteral("#FF4752"));
    EXPECT_EQ(stored(kKeys[2]).toString(), QStringLiteral("#FF9E2E"));
}

TEST_F(ShowColorsStoreTest, SettingTheCurrentValueWritesTheKeyAndNotifiesNobody)
{
    ShowColorsStore colors(settings);
    QSignalSpy countdown(&colors, &ShowColorsStore::countdownHexChanged);
    QSignalSpy any(&colors, &ShowColorsStore::colorsChanged);
    // This equals the default already loaded while the key is still missing, so the call turns an
    // implied default into a stored one without a signal.
    colors.setCountdownHex(QStringLiteral("#FF9E2E"));
    EXPECT_EQ(countdown.count(), 0);
    EXPECT_EQ(any.count(), 0);
    settings.sync();
    EXPECT_EQ(stored(kKeys[2]).toString(), QStringLiteral("#FF9E2E"));
}

TEST_F(ShowColorsStoreTest, ResetAtTheDefaultsWritesAllThreeKeysSilently)
{
    ShowColorsStore colors(settings);
    QSignalSpy any(&colors, &ShowColorsStore::colorsChanged);
    colors.resetToDefaults();
    EXPECT_EQ(any.count(), 0);
    settings.sync();
    for (const QString &key : kKeys)
        EXPECT_TRUE(stored(key).isValid()) << key.toStdString();
}

TEST_F(ShowColorsStoreTest, AChangeNotifiesItsOwnPropertyOnceWithTheNewValueInPlace)
{
    ShowColorsStore colors(settings);
    QSignalSpy start(&colors, &ShowColorsStore::startHexChanged);
    QSignalSpy end(&colors, &ShowColorsStore::endHexChanged);
    QString seen;
    // Reads the getter while the signal is being delivered; if the store notified before
    // assigning, seen would hold the old colour.
    QObject::connect(&colors, &ShowColorsStore::endHexChanged, [&] { seen = colors.endHex(); });
    colors.setEndHex(QStringLiteral("#00FF00"));
    EXPECT_EQ(start.count(), 0);
    EXPECT_EQ(end.count(), 1);
    EXPECT_EQ(seen, QStringLiteral("#00FF00"));
    // Texts are never normalised: a lower-case spelling is a change.
    colors.setEndHex(QStringLiteral("#00ff00"));
    EXPECT_EQ(end.count(), 2);
    EXPECT_EQ(colors.endHex(), QStringLiteral("#00ff00"));
}

} // namespace
} // namespace scenovo
