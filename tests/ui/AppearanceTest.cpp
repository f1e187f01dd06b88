/*
 * Checks how two stored settings choose the colour schemes of the app and the live window, and how
 * a scheme becomes a widget's palette. The first test runs a table of setting pairs through
 * appColorScheme and liveColorScheme. The others apply schemes to a window with a child, and
 * compare the dark and light palettes with each other.
 */
#include "ui/Appearance.h"
#include "platform/Settings.h"
#include "support/TestEnvironment.h"
#include "ui/KVXPalette.h"

#include <QApplication>
#include <QWidget>

#include <gtest/gtest.h>

#include <optional>

namespace scenovo {
namespace {

// Turns a scheme into text so that a failed comparison prints a word instead of a number.
const char *name(ColorScheme scheme)
{
    switch (scheme) {
    case ColorScheme::System:
        return "system";
    case ColorScheme::Light:
        return "light";
    case ColorScheme::Dark:
        return "dark";
    }
    return "?";
}

TEST(AppearanceTest, SettingsMapToTheSchemesOfTheAppAndOfTheLiveWindow)
{
    struct Case
    {
        std::optional<QString> appearance;
        std::optional<QString> liveAppearance;
        ColorScheme app;
        ColorScheme live;
    };
    // An absent app setting means dark, while an unknown word means system. A live setting that is
    // absent or not recognised takes the app's scheme: light with no live value gives light for
    // both.
    const Case cases[] = {
        {std::nullopt, std::nullopt, ColorScheme::Dark, ColorScheme::Dark},
        {QStringLiteral("system"), QStringLiteral("app"), ColorScheme::System, ColorScheme::System},
        {QStringLiteral("light"), QStringLiteral("dark"), ColorScheme::Light, ColorScheme::Dark},
        {QStringLiteral("dark"), QStringLiteral("light"), ColorScheme::Dark, ColorScheme::Light},
        {QStringLiteral("light"), std::nullopt, ColorScheme::Light, ColorScheme::Light},
        {std::nullopt, QStringLiteral("light"), ColorScheme::Dark, ColorScheme::Light},
        // Exact, case-sensitive words only.
        {QStringLiteral("Light"), QStringLiteral("app"), ColorScheme::System, ColorScheme::System},
        {QStringLiteral("dark"), QStringLiteral("Dark"), ColorScheme::Dark, ColorScheme::Dark},
        {QStringLiteral("blue"), QStringLiteral("other"), ColorScheme::System, ColorScheme::System},
        {QStringLiteral(""), QStringLiteral(""), ColorScheme::System, ColorScheme::System},
        {QStringLiteral("light"), QStringLiteral(" dark"), ColorScheme::Light, ColorScheme::Light},
    };
    // Start without keys left by another test; the call at the end does the same for the tests
    // that follow.
    test::clearSettings();
    Settings settings;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.appearance.value_or(QStringLiteral("<absent>")).toStdString() + " / "
            + c.liveAppearance.value_or(QStringLiteral("<absent>")).toStdString());
        // The settings object is shared by all cases, so an absent value must be removed or the
        // previous case's value would still count.
        if (c.appearance)
            settings.setValue(QStringLiteral("kvxAppearance"), *c.appearance);
        else
            settings.remove(QStringLiteral("kvxAppearance"));
        if (c.liveAppearance)
            settings.setValue(QStringLiteral("kvxLiveAppearance"), *c.liveAppearance);
        else
            settings.remove(QStringLiteral("kvxLiveAppearance"));
        EXPECT_STREQ(name(appColorScheme(settings)), name(c.app));
        EXPECT_STREQ(name(liveColorScheme(settings)), name(c.live));
    }
    test::clearSettings();
}

TEST(AppearanceTest, ForcedSchemesGiveTheirPaletteAndSystemFollowsTheApplication)
{
    QWidget window;
    // The checks read the child's palette although only the window is changed, so they also prove
    // that the palette is passed down.
    QWidget child(&window);

    applyColorScheme(&window, ColorScheme::Dark);
    EXPECT_TRUE(KVXPalette::isDark(child.palette()));
    EXPECT_EQ(child.palette().color(QPalette::Window), darkPalette().color(QPalette::Window));

    applyColorScheme(&window, ColorScheme::Light);
    EXPECT_FALSE(KVXPalette::isDark(child.palette()));
    EXPECT_EQ(child.palette().color(QPalette::Base), lightPalette().color(QPalette::Base));

    // Runs after a forced scheme on purpose: going back to system must drop the palette set
    // before. Qt keeps WA_SetPalette on while a widget has a palette of its own.
    applyColorScheme(&window, ColorScheme::System);
    EXPECT_FALSE(window.testAttribute(Qt::WA_SetPalette));
    EXPECT_EQ(window.palette().color(QPalette::Window), QApplication::palette().color(QPalette::Window));
}

TEST(AppearanceTest, OurPalettesAreDarkAndLightWithDistinctNeutralColours)
{
    const QPalette dark = darkPalette();
    const QPalette light = lightPalette();
    EXPECT_TRUE(KVXPalette::isDark(dark));
    EXPECT_FALSE(KVXPalette::isDark(light));
    // Text must stand out from its background in both.
    EXPECT_GT(dark.color(QPalette::Text).lightnessF() - dark.color(QPalette::Base).lightnessF(), 0.5);
    // Lightness runs from 0 to 1, so text and base must lie more than half the scale apart, here
    // with the base as the lighter one.
    EXPECT_GT(light.color(QPalette::Base).lightnessF() - light.color(QPalette::Text).lightnessF(), 0.5);
    EXPECT_NE(KVXPalette::separatorLine(dark), KVXPalette::separatorLine(light));
    EXPECT_NE(KVXPalette::cardBackground(dark), KVXPalette::cardBackground(light));
}

} // namespace
} // namespace scenovo
