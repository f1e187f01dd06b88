/*
 * Checks the search primitives for rider texts: keyword containment, windows of text around
 * keyword hits, the mention rule, and regular expression captures. Containment and windows compare
 * folded text, yet the windows are cut from the source text and measured in its UTF-16 code units.
 * The mention rule looks for negations within 70 units of an occurrence, and one occurrence free
 * of them is enough. The edge cases therefore count code units exactly.
 */
#include "rider/RiderSearch.h"

#include "rider/RiderTestPrinting.h"

#include <gtest/gtest.h>

using namespace scenovo;

namespace {

// UTF-16 literals let a case fix its exact code units, for instance a decomposed accent as two of
// them.
QString u16(const char16_t *text)
{
    return QString::fromUtf16(text);
}

// A QStringView owns no characters. Copying them here, while the searched text is still alive,
// lets the calls below search a temporary string.
QStringList asStrings(const QList<QStringView> &views)
{
    QStringList strings;
    for (QStringView view : views)
        strings.append(view.toString());
    return strings;
}

} // namespace

// Containment is a plain substring test after folding, so "imag" is found in "image
// magnification". Spaces and apostrophes must match exactly: a line feed does not stand for the
// space of "sans ", nor a straight apostrophe for a curly one. A keyword made of a lone combining
// accent folds to nothing and, like the empty keyword, is never found.
TEST(RiderKeywordContainment, IgnoresCaseAndAccentsButNotSpacingOrApostrophes)
{
    const struct
    {
        const char16_t *text;
        const char16_t *keyword;
        bool expected;
    } cases[] = {
        {u"image magnification", u"imag", true},
        {u"indication", u"ndi", true},
        {u"12G HD-SDI", u"sdi", true},
        {u"\u00C9CRAN LED", u"\u00E9cran led", true},
        {u"ecran led", u"\u00E9cran led", true},
        {u"E\u0301cran LED", u"ecran led", true},
        {u"non d\u00E9sir\u00E9", u"non desire", true},
        {u"sans\nfil", u"sans ", false},
        {u"sans fil", u"sans ", true},
        {u"n'est pas", u"n\u2019est pas", false},
        {u"LED-wall", u"led wall", false},
        {u"\u0301\u0301", u"e", false},
        {u"led", u"\u0301", false},
        {u"", u"led", false},
        {u"led", u"", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(containsKeyword(u16(c.text), u16(c.keyword)), c.expected)
            << QString(u16(c.text)).toStdString() << " / " << QString(u16(c.keyword)).toStdString();
}

TEST(RiderKeywordWindows, ReachWidthEitherSideInSourceCodeUnits)
{
    const QString text = QString(100, u'a') + QStringLiteral("LED") + QString(100, u'b');
    // "LED" covers units 100 to 102, so the window starts at 100 - 70 = 30 and is 70 + 3 + 70 =
    // 143 units long.
    EXPECT_EQ(asStrings(keywordWindows(text, {"led"}, 70)), QStringList {text.mid(30, 143)});
    // Clipped at both ends of the text.
    EXPECT_EQ(asStrings(keywordWindows(QStringLiteral("xx led yy"), {"led"}, 70)), QStringList {"xx led yy"});

    // A decomposed accent counts as two code units of the text it stands in.
    const QString decomposed = u16(u"E\u0301cran LED");
    // "LED" starts at unit 7 of the source but at 6 once the accent is folded away. Using the
    // folded position on the source would give " LE".
    EXPECT_EQ(asStrings(keywordWindows(decomposed, {"led"}, 0)), QStringList {"LED"});
    // The five folded letters of "ecran" map back to six source units, the combining accent
    // included.
    EXPECT_EQ(asStrings(keywordWindows(decomposed, {"ecran"}, 0)), QStringList {u16(u"E\u0301cran")});
    // The left side is clipped at the start of the text, and the one unit on the right is the
    // space.
    EXPECT_EQ(asStrings(keywordWindows(decomposed, {"ecran"}, 1)), QStringList {u16(u"E\u0301cran ")});

    // An empty text or an empty keyword gives no window at all, rather than one of zero length.
    EXPECT_TRUE(keywordWindows(QString(), {"led"}, 70).isEmpty());
    EXPECT_TRUE(keywordWindows(QStringLiteral("led"), {QString()}, 70).isEmpty());
}

TEST(RiderKeywordWindows, KeywordsInListOrderHitsInTextOrderWithoutOverlap)
{
    // "b" is listed first, so both of its windows precede those of "a", although "a1" opens the
    // text. That "a1" has no unit to its left, hence no leading space.
    EXPECT_EQ(asStrings(keywordWindows(QStringLiteral("a1 b1 a2 b2"), {"b", "a"}, 1)),
        (QStringList {" b1", " b2", "a1", " a2"}));
    // "aaaaa" holds two non-overlapping "aa" and a lone "a" after them.
    EXPECT_EQ(asStrings(keywordWindows(QStringLiteral("aaaaa"), {"aa"}, 0)), (QStringList {"aa", "aa"}));
}

// Distance counts, not sentence limits: in "led wall: yes. follow spot: not required." the
// negation ends 32 units after the keyword and cancels it, although it concerns the follow spot.
// With 80 more spaces it starts 99 units after the keyword and no longer matters. In the row with
// two LED walls, "sans " cancels the first, but the second is more than 70 units away and makes
// the text a mention.
TEST(RiderMentionRule, NegationWithinSeventyCodeUnitsCancelsAnOccurrence)
{
    const QStringList ledWall = {"led wall"};
    const struct
    {
        QString text;
        bool expected;
    } cases[] = {
        {QStringLiteral("led wall not required"), false},
        {QStringLiteral("led wall: yes. follow spot: not required."), false},
        {QStringLiteral("led wall: yes.") + QString(80, u' ') + QStringLiteral("follow spot: not required."), true},
        {QStringLiteral("without any led wall"), false},
        {QStringLiteral("stage sans led wall"), false},
        // "sans" then a line break is not the phrase "sans ".
        {QStringLiteral("stage sans\nled wall"), true},
        {QStringLiteral("led wall n\u2019est pas fourni"), false},
        {QStringLiteral("led wall n'est pas fourni"), false},
        {QStringLiteral("led wall refus\u00E9"), false},
        {QStringLiteral("led wall non n\u00E9cessaire"), false},
        {QStringLiteral("led wall interdit"), false},
        {QStringLiteral("sans led wall.") + QString(90, u'.') + QStringLiteral("led wall 6x3 m"), true},
        {QStringLiteral("led-wall"), false},
        {QString(), false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(isMentioned(ledWall, c.text), c.expected) << c.text.toStdString();
}

TEST(RiderMentionRule, WindowEdgeIsSeventyCodeUnitsOnEachSide)
{
    const QString keyword = QStringLiteral("led wall");
    // A phrase ending exactly 70 units after the keyword is inside; one unit further it is cut.
    const auto after
        = [&](qsizetype gap) -> QString { return keyword + QString(gap, u'.') + QStringLiteral("without"); };
    // "without" has 7 letters, so 63 dots put its end at 70. With 64 dots the window stops after
    // "withou", which is no negation.
    EXPECT_FALSE(isMentioned({keyword}, after(70 - 7)));
    EXPECT_TRUE(isMentioned({keyword}, after(70 - 6)));
    // A phrase starting exactly 70 units before the keyword is inside.
    const auto before
        = [&](qsizetype gap) -> QString { return QStringLiteral("without") + QString(gap, u'.') + keyword; };
    // Mirrored, one dot too many cuts the leading "w" instead.
    EXPECT_FALSE(isMentioned({keyword}, before(70 - 7)));
    EXPECT_TRUE(isMentioned({keyword}, before(70 - 6)));
}

TEST(RiderMentionRule, AnyFreeKeywordOfTheListIsEnough)
{
    // "not required" stands between the first two keywords and cancels both. The last "video wall"
    // has 80 spaces before it, so its window holds no negation.
    const QString laterFree
        = QStringLiteral("led wall not required, video wall") + QString(80, u' ') + QStringLiteral("video wall 4x3");
    EXPECT_TRUE(isMentioned({"led wall", "video wall"}, laterFree));
    EXPECT_FALSE(isMentioned({"led wall", "video wall"}, QStringLiteral("no need for led wall or video wall")));
    // With no keyword there is nothing to mention, whatever the text says.
    EXPECT_FALSE(isMentioned({}, QStringLiteral("led wall")));
}

TEST(RiderPatterns, FirstCaptureTakesOneGroupOfTheFirstMatch)
{
    const QRegularExpression numbers = riderPattern(QStringLiteral(R"((\d+)\s*(hz)?)"));
    EXPECT_EQ(firstCapture(numbers, u"x 12 y 34 hz", 1), QStringLiteral("12"));
    // The first match takes the space after 12 through \s*, so group 0 ends with a blank while
    // group 1 does not.
    EXPECT_EQ(firstCapture(numbers, u"x 12 y 34 hz", 0), QStringLiteral("12 "));
    // Group 2 exists but took no part in the first match.
    EXPECT_EQ(firstCapture(numbers, u"x 12 y 34 hz", 2), std::nullopt);
    // The pattern has two groups; asking for a third gives nullopt, the same answer as for a group
    // that took no part.
    EXPECT_EQ(firstCapture(numbers, u"x 12 y 34 hz", 3), std::nullopt);
    EXPECT_EQ(firstCapture(numbers, u"no digits", 1), std::nullopt);
    // Patterns ignore case, and the capture keeps the spelling of the text.
    EXPECT_EQ(firstCapture(riderPattern(QStringLiteral("(HZ)")), u"50 hz", 1), QStringLiteral("hz"));
    // An invalid pattern gives nullopt like a failed match, so a caller cannot tell the two apart
    // by the result.
    EXPECT_EQ(firstCapture(riderPattern(QStringLiteral("(unclosed")), u"unclosed", 0), std::nullopt);
    // Word boundaries and digits follow Unicode rules: an accented letter is a word character.
    EXPECT_EQ(firstCapture(riderPattern(QStringLiteral(R"(\b(\d+)\b)")), u"\u00E91920 40", 1), QStringLiteral("40"));
}
