/*
 * Checks how raw rider text is prepared for searching. Normalisation settles line ends and blanks
 * but keeps case and accents; folding then removes those and maps special signs to plain ones. The
 * line splitter folds, trims and drops empty lines in one call. The last test compares the folding
 * of long texts with a fold done in a single pass, since the result must not depend on the length
 * of the text.
 */
#include "rider/RiderText.h"

#include "platform/TextFolding.h"

#include "rider/RiderTestPrinting.h"

#include <gtest/gtest.h>

using namespace scenovo;

namespace {

QString u16(const char16_t *text)
{
    return QString::fromUtf16(text);
}

} // namespace

// Tabs and no-break spaces count as blanks, and a run of them becomes one space. Three or more
// line feeds in a row become two, so one empty line survives, and the ends of the text are
// trimmed.
TEST(RiderNormalisation, LineEndsBlanksAndEmptyLines)
{
    const struct
    {
        const char16_t *raw;
        const char16_t *expected;
    } cases[] = {
        {u"A\r\nB\rC", u"A\nB\nC"},
        {u"A \t  B", u"A B"},
        {u"A\t\tB", u"A B"},
        {u"A\n\n\n\n\nB", u"A\n\nB"},
        {u"A\n\nB", u"A\n\nB"},
        {u"A\n\n\nB", u"A\n\nB"},
        // "\r\r\r\n" is three line feeds once the carriage returns are gone.
        {u"A\r\r\r\nB", u"A\n\nB"},
        {u"\n\n \tA\n\n  \n", u"A"},
        {u"A\u00A0\u00A0B", u"A B"},
        // A line of blanks between line feeds keeps the run from collapsing.
        {u"A\n \n\nB", u"A\n \n\nB"},
        {u"R\u00E9solution  \u00C9CRAN", u"R\u00E9solution \u00C9CRAN"},
        {u" \t\r\n ", u""},
        {u"", u""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(normalizeRiderText(u16(c.raw)), u16(c.expected)) << QString(u16(c.raw)).toStdString();
}

TEST(RiderFolding, CaseAccentsSignsAndDashes)
{
    const struct
    {
        const char16_t *text;
        const char16_t *expected;
    } cases[] = {
        {u"R\u00E9solution 1920 \u00D7 1080 \u2014 LED", u"resolution 1920 x 1080 - led"},
        {u"\u00C9cran \u2013 MUR", u"ecran - mur"},
        {u"Cafe\u0301 CR\u00C8ME", u"cafe creme"},
        {u"A\u00A0B", u"a b"},
        {u"n\u2019est pas", u"n\u2019est pas"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(foldRiderText(u16(c.text)), u16(c.expected)) << QString(u16(c.text)).toStdString();
}

TEST(RiderFoldedLines, EveryLineBreakEndsALineAndEmptyLinesGo)
{
    // Besides the line feed, the line and paragraph separators, vertical tab, form feed and
    // next-line character end a line. The doubled U+2029 leaves no empty entry between "c" and
    // "d".
    EXPECT_EQ(normalizedRiderLines(u16(u"  \u00C9cran LED  \n \t\nB\u2028C\u2029\u2029D\u000BE\u000CF\u0085G\n")),
        (QStringList {u16(u"ecran led"), "b", "c", "d", "e", "f", "g"}));
    EXPECT_EQ(normalizedRiderLines(QStringLiteral("Output \u00D7 2\n\nFrame \u2013 rate")),
        (QStringList {"output x 2", "frame - rate"}));
    EXPECT_TRUE(normalizedRiderLines(QString()).isEmpty());
    EXPECT_TRUE(normalizedRiderLines(QStringLiteral("\n \t \n\u2028")).isEmpty());
}

TEST(RiderFolding, ALongTextFoldsExactlyAsAWhole)
{
    // The fold of the whole text in one go, as the short-text path does it.
    const auto wholeFold = [](const QString &text) {
        QString folded = foldedText(text);
        // These four replacements swap one code unit for one, so they do not change the length
        // foldedText returned.
        folded.replace(QChar(0x00D7), u'x');
        folded.replace(QChar(0x2013), u'-');
        folded.replace(QChar(0x2014), u'-');
        folded.replace(QChar(0x00A0), u' ');
        return folded;
    };
    // Marks, compositions and case rules next to the spaces and line feeds a
    // long text may be cut at.
    const char16_t *snippets[] = {
        u"E\u0301 \u0301e \u00C9",
        u"\u039F\u0394\u039F\u03A3 \u039F\u03A3\n\u03A3A",
        u"e\u0327\u0301 \u0327\u0301\nI\u0307 I \u0307",
        u"1920 \u00D7 1080 \u2014 \u2013\u00A0LED",
        u"\u1100 \u1161\n\u1100\u1161",
    };
    for (const char16_t *snippet : snippets) {
        // Moves the snippet one unit at a time over 31 positions, so that a cut in this stretch
        // meets different characters of it. The second copy, 700 letters later, does the same
        // further into the text.
        for (qsizetype lead = 500; lead <= 530; ++lead) {
            const QString text = QString(lead, u'\u00E9') + u16(snippet) + QString(700, u'a') + u16(snippet);
            // ASSERT stops at the first difference instead of reporting up to 155 similar
            // failures.
            ASSERT_EQ(foldRiderText(text), wholeFold(text)) << "lead " << lead;
        }
    }
    const QString lines = QStringLiteral("R\u00E9solution \u00C9CRAN \u2014 1920\u00D71080\n").repeated(300);
    EXPECT_EQ(foldRiderText(lines), wholeFold(lines));
    // The written-out result catches an error that both ways of folding would share.
    EXPECT_EQ(foldRiderText(lines), QStringLiteral("resolution ecran - 1920x1080\n").repeated(300));
    // Nothing here offers a space or line feed to cut at, and the 5000 letters must still come out
    // complete.
    EXPECT_EQ(foldRiderText(QString(5000, u'\u00C9')), QString(5000, u'e'));
}
