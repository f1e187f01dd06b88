/*
 * Checks the conversion between hex text and QColor in both directions, and the fallback to a
 * palette colour. colorFromHex answers either with an opaque colour or with a marker that
 * isPrimaryTextColor recognises. hexString writes a colour back as "#RRGGBB" and gives nullopt for
 * the marker, while resolvedTextColor replaces the marker with the palette's text colour.
 */
#include "model/ColorText.h"

#include <gtest/gtest.h>

using namespace scenovo;

namespace {
struct Rgb
{
    int r, g, b;
};
} // namespace

TEST(ColorText, ReadingRules)
{
    // The rows pin the reading order: "#" is stripped from both ends, six user characters must
    // remain, then the leading hex digits are parsed as one number. "ABzzzz" stops after AB, so
    // the value 0xAB lands in the low byte, blue. A leading space or "0x" counts towards the six
    // but adds no digits: "0x12AB" reads as 0x0012AB.
    const struct
    {
        QString text;
        std::optional<Rgb> rgb; // none: the primary text colour
    } cases[] = {
        {QStringLiteral("#1F94FF"), Rgb {31, 148, 255}},
        {QStringLiteral("1F94FF"), Rgb {31, 148, 255}},
        {QStringLiteral("#1f94ff"), Rgb {31, 148, 255}},
        {QStringLiteral("###1F94FF##"), Rgb {31, 148, 255}},
        {QString(), std::nullopt},
        {QStringLiteral("#"), std::nullopt},
        {QStringLiteral("#1F94F"), std::nullopt},
        {QStringLiteral("#1F94FF0"), std::nullopt},
        {QStringLiteral("#1F94FF "), std::nullopt},
        {QStringLiteral("#1F#94FF"), std::nullopt}, // an inner "#" stays: seven characters
        {QStringLiteral("zzzzzz"), Rgb {0, 0, 0}},
        {QStringLiteral("g12345"), Rgb {0, 0, 0}},
        {QStringLiteral("ABzzzz"), Rgb {0, 0, 0xAB}},
        {QStringLiteral(" 12345"), Rgb {0x01, 0x23, 0x45}},
        {QStringLiteral("0x12AB"), Rgb {0, 0x12, 0xAB}},
        {QStringLiteral("0X12ab"), Rgb {0, 0x12, 0xAB}},
        {QStringLiteral("e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301"), Rgb {0, 0, 0x0E}}, // six user characters
        {QStringLiteral("#FFFFFF"), Rgb {255, 255, 255}},
    };
    for (const auto &c : cases) {
        const QColor color = colorFromHex(c.text);
        if (!c.rgb) {
            EXPECT_TRUE(isPrimaryTextColor(color)) << qPrintable(c.text);
            continue;
        }
        // The components mean nothing on an invalid colour, so the test stops here.
        ASSERT_TRUE(color.isValid()) << qPrintable(c.text);
        EXPECT_EQ(color.red(), c.rgb->r) << qPrintable(c.text);
        EXPECT_EQ(color.green(), c.rgb->g) << qPrintable(c.text);
        EXPECT_EQ(color.blue(), c.rgb->b) << qPrintable(c.text);
        EXPECT_EQ(color.alpha(), 255);
    }
    const QColor blue = colorFromHex(QStringLiteral("#1F94FF"));
    EXPECT_DOUBLE_EQ(blue.blueF(), 1.0);
    // 31/255 has no exact binary form, hence the tolerance; full blue is exactly 1.0.
    EXPECT_NEAR(blue.redF(), 31.0 / 255.0, 1e-4);
}

TEST(ColorText, WritingRules)
{
    EXPECT_EQ(hexString(QColor(255, 255, 255)), QStringLiteral("#FFFFFF"));
    EXPECT_EQ(hexString(QColor(0, 0, 0)), QStringLiteral("#000000"));
    // 0.5 × 255 is 127.5, so 80 (128) shows rounding up where truncation would give 7F.
    EXPECT_EQ(hexString(QColor::fromRgbF(0.5f, 0.5f, 0.5f)), QStringLiteral("#808080"));
    EXPECT_EQ(hexString(QColor(31, 148, 255)), QStringLiteral("#1F94FF"));
    EXPECT_EQ(hexString(QColor(10, 11, 12)), QStringLiteral("#0A0B0C"));
    EXPECT_EQ(hexString(QColor::fromHsv(0, 255, 255)), QStringLiteral("#FF0000"));
    EXPECT_EQ(hexString(QColor()), std::nullopt);
    EXPECT_EQ(hexString(colorFromHex(QStringLiteral("#abc"))), std::nullopt);
    for (const QString &text : {QStringLiteral("#1F94FF"), QStringLiteral("#00FF80"), QStringLiteral("#FEDCBA")})
        EXPECT_EQ(hexString(colorFromHex(text)), text);
}

TEST(ColorText, PrimaryTextColourResolvesFromThePalette)
{
    const QColor paletteText(200, 200, 200);
    EXPECT_EQ(resolvedTextColor(colorFromHex(QStringLiteral("bad")), paletteText), paletteText);
    EXPECT_EQ(resolvedTextColor(colorFromHex(QStringLiteral("#102030")), paletteText), QColor(16, 32, 48));
}
