/*
 * Checks the colours KVXPalette derives from a palette and the KVXPanel that is drawn with them.
 * The palette tests feed in small synthetic dark and light palettes and compare what comes back.
 * The panel tests cover padding, replacing the content, and how a palette set on the window
 * reaches a control inside the panel.
 */
#include "ui/KVXPalette.h"
#include "ui/Appearance.h"
#include "ui/KVXPanel.h"

#include <QCheckBox>
#include <QLabel>
#include <QLayout>
#include <QPointer>

#include <gtest/gtest.h>

namespace scenovo {
namespace {

// Derives Base and Mid from the window colour; other roles stay at their defaults. Window 40 gives
// Base 44 and Mid about 26, while window 236 would pass the maximum, so its Base ends at white.
QPalette paletteWithWindow(const QColor &window)
{
    QPalette palette;
    palette.setColor(QPalette::Window, window);
    palette.setColor(QPalette::Base, window.lighter(110));
    palette.setColor(QPalette::Mid, window.darker(150));
    return palette;
}

TEST(PaletteTest, AccentsAreTheFixedSrgbColours)
{
    struct Case
    {
        const char *name;
        QColor actual;
        float r, g, b;
    };
    const Case cases[] = {
        {"blue", KVXPalette::accentBlue(), 0.12f, 0.58f, 1.0f},
        {"cyan", KVXPalette::accentCyan(), 0.16f, 0.82f, 0.96f},
        {"green", KVXPalette::accentGreen(), 0.20f, 0.82f, 0.52f},
        {"orange", KVXPalette::accentOrange(), 1.0f, 0.62f, 0.18f},
        {"red", KVXPalette::accentRed(), 1.0f, 0.28f, 0.32f},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The tolerance admits rounding to 8 bits per channel, which is off by at most half of
        // 1/255, about 0.00196.
        EXPECT_NEAR(c.actual.redF(), c.r, 0.002);
        EXPECT_NEAR(c.actual.greenF(), c.g, 0.002);
        EXPECT_NEAR(c.actual.blueF(), c.b, 0.002);
        EXPECT_DOUBLE_EQ(c.actual.alphaF(), 1.0);
    }
}

TEST(PaletteTest, NeutralColoursFollowTheWidgetsPaletteAndAccentsDoNot)
{
    QWidget widget;
    const QColor blueBefore = KVXPalette::accentBlue();

    // The dark results are kept as values, because the same widget is then given the light palette
    // and asked again.
    widget.setPalette(paletteWithWindow(QColor(40, 40, 40)));
    const QColor darkWindow = KVXPalette::windowBackground(&widget);
    const QColor darkControl = KVXPalette::controlBackground(&widget);
    const QColor darkSeparator = KVXPalette::separatorLine(&widget);
    const QColor darkCard = KVXPalette::cardBackground(&widget);

    widget.setPalette(paletteWithWindow(QColor(236, 236, 236)));
    EXPECT_NE(KVXPalette::windowBackground(&widget), darkWindow);
    EXPECT_NE(KVXPalette::controlBackground(&widget), darkControl);
    EXPECT_NE(KVXPalette::separatorLine(&widget), darkSeparator);
    EXPECT_NE(KVXPalette::cardBackground(&widget), darkCard);
    EXPECT_EQ(KVXPalette::accentBlue(), blueBefore);
}

TEST(PaletteTest, CardBackgroundIsWhite95InLightAndBelowTheWindowInDark)
{
    const QColor light = KVXPalette::cardBackground(paletteWithWindow(QColor(236, 236, 236)));
    // The window is 236/255, about 0.925, so a card that merely returned the window colour would
    // fail.
    EXPECT_NEAR(light.redF(), 0.95, 0.002);
    EXPECT_NEAR(light.greenF(), 0.95, 0.002);
    EXPECT_NEAR(light.blueF(), 0.95, 0.002);

    const QPalette dark = paletteWithWindow(QColor(50, 50, 50));
    const QColor card = KVXPalette::cardBackground(dark);
    // Together the two limits demand a card darker than the window but not black.
    EXPECT_LT(card.lightnessF(), dark.color(QPalette::Window).lightnessF());
    EXPECT_GT(card.lightnessF(), 0.0);
}

TEST(KVXPanelTest, EmptyPanelMeasuresItsPaddingAndPaints)
{
    KVXPanel panel;
    panel.setPalette(paletteWithWindow(QColor(40, 40, 40)));
    // With no content only the padding is left: 18 on each side makes 36.
    EXPECT_EQ(panel.sizeHint(), QSize(36, 36));
    EXPECT_EQ(panel.minimumSizeHint(), QSize(36, 36));

    panel.resize(panel.sizeHint());
    const QImage image = panel.grab().toImage();
    // The centre carries the control background, not a transparent hole.
    EXPECT_EQ(image.pixelColor(18, 18), KVXPalette::controlBackground(&panel));
}

TEST(KVXPanelTest, ContentIsPaddedEighteenOnEachSideAndReplaceable)
{
    auto *label = new QLabel(QStringLiteral("x"));
    label->setFixedSize(100, 40);
    KVXPanel panel(label, nullptr);
    // 100 + 2 × 18 = 136 wide and 40 + 2 × 18 = 76 high.
    EXPECT_EQ(panel.sizeHint(), QSize(136, 76));
    panel.resize(panel.sizeHint());
    // The panel is never shown, so the layout has to be run by hand before the label's geometry
    // can be read.
    panel.layout()->activate();
    EXPECT_EQ(label->geometry(), QRect(18, 18, 100, 40));

    QPointer<QLabel> old(label);
    auto *other = new QLabel(QStringLiteral("y"));
    panel.setContent(other);
    // QPointer becomes null when its object is destroyed. No event loop runs in between, so the
    // old content must be deleted within setContent itself.
    EXPECT_TRUE(old.isNull());
    EXPECT_EQ(panel.content(), other);
    EXPECT_EQ(other->parentWidget(), &panel);
}

TEST(KVXPanelTest, ControlsStandOutFromADarkPanelAndFollowASwitchToLight)
{
    // Check boxes and fields are filled with the base colour, the colour the
    // panel itself is drawn in.
    QWidget window;
    // The panel takes this widget as its content, which puts the check box two levels below the
    // panel.
    auto *content = new QWidget;
    auto *toggle = new QCheckBox(QStringLiteral("Audio"), content);
    auto *panel = new KVXPanel(content, &window);
    struct Case
    {
        const char *label;
        QPalette palette;
        bool dark;
    };
    // The third case repeats dark after light, to show that the control colour comes back after
    // having been dropped.
    const Case cases[] = {
        {"dark", darkPalette(), true},
        {"light", lightPalette(), false},
        {"dark again", darkPalette(), true},
    };
    for (const Case &c : cases) {
        // Only the window's palette is set; the panel and the check box have to pick up the change
        // by themselves.
        window.setPalette(c.palette);
        const QColor panelFill = KVXPalette::controlBackground(panel);
        EXPECT_EQ(panelFill, c.palette.color(QPalette::Base)) << c.label;
        const QColor boxFill = toggle->palette().color(QPalette::Base);
        if (c.dark) {
            EXPECT_EQ(boxFill, c.palette.color(QPalette::Button)) << c.label;
            // lightness() runs from 0 to 255, so the box must be at least 17 steps lighter than
            // the panel.
            EXPECT_GT(boxFill.lightness() - panelFill.lightness(), 16) << c.label;
        } else {
            EXPECT_EQ(boxFill, panelFill) << c.label;
        }
        // The rest of the palette is still the window's.
        EXPECT_EQ(toggle->palette().color(QPalette::WindowText), c.palette.color(QPalette::WindowText)) << c.label;
    }
}

} // namespace
} // namespace scenovo
