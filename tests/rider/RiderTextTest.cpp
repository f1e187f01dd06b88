#include "rider/RiderText.h"

#include "rider/RiderTestPrinting.h"

#include <gtest/gtest.h>

using namespace scenovo;

namespace {

QString u16(const char16_t *text)
{
    return QString::fromUtf16(text);
}

} // namespace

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
    EXPECT_EQ(normalizedRiderLines(u16(u"  \u00C9cran LED  \n \t\nB\u2028C\u2029\u2029D\u000BE\u000CF\u0085G\n")),
        (QStringList {u16(u"ecran led"), "b", "c", "d", "e", "f", "g"}));
    EXPECT_EQ(normalizedRiderLines(QStringLiteral("Output \u00D7 2\n\nFrame \u2013 rate")),
        (QStringList {"output x 2", "frame - rate"}));
    EXPECT_TRUE(normalizedRiderLines(QString()).isEmpty());
    EXPECT_TRUE(normalizedRiderLines(QStringLiteral("\n \t \n\u2028")).isEmpty());
}
