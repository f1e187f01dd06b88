/*
 * Tests a label that shrinks its font to fit its width, down to a floor of 0.7 of the base size,
 * and cuts the text with an ellipsis only when that is not enough. Widths are derived from the
 * measured text, so the cases do not depend on the font in use.
 */
#include "ui/ShrinkingLabel.h"
#include "ui/TextStyles.h"

#include <gtest/gtest.h>

#include <QFontMetrics>

using namespace scenovo;

TEST(ShrinkingLabelTest, ShrinksToTheFloorThenEndsInAnEllipsis)
{
    const QString text = QStringLiteral("PROCHAIN SHOW · THE VERY LONG NAMED ARTIST COLLECTIVE");
    const QFont base = systemFont(26, QFont::Bold);
    const int natural = QFontMetrics(base).horizontalAdvance(text);
    struct Case
    {
        const char *label;
        int width;
        bool shrunk;
        bool elided;
    };
    // With a natural width of 900 the rows give 940, 810 and 300. 810 needs a scale of about 0.9,
    // above the floor; 300 would need about 0.33, so the text is also cut.
    const Case cases[] = {
        {"room to spare", natural + 40, false, false},
        {"a little short", natural * 9 / 10, true, false},
        {"far too short", natural / 3, true, true},
    };
    for (const Case &c : cases) {
        ShrinkingLabel label(base, 0.7);
        label.setShrinkingText(text);
        label.resize(c.width, label.sizeHint().height());
        label.show();
        EXPECT_EQ(label.font().pixelSize() < base.pixelSize(), c.shrunk) << c.label;
        // The cast drops the fraction: a base of 26 pixels gives 18.2, so 18 is still allowed.
        EXPECT_GE(label.font().pixelSize(), int(base.pixelSize() * 0.7)) << c.label;
        const QString shown = label.displayedText();
        EXPECT_LE(QFontMetrics(label.font()).horizontalAdvance(shown), c.width) << c.label;
        // Only displayedText() is shortened; text() keeps the full string.
        EXPECT_EQ(label.text(), text) << c.label;
        if (c.elided) {
            EXPECT_TRUE(shown.startsWith(QStringLiteral("PROCHAIN SHOW"))) << shown.toStdString();
            EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
        } else {
            EXPECT_EQ(shown, text) << c.label;
        }
    }
}
