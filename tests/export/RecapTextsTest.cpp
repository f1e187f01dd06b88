/*
 * Pins down the text rules of the recap export with tables of inputs and expected results: parsing
 * times, filling blanks, captation lines, file name parts, grouping and error sentences. The
 * functions are called directly with values, so the tests need no window or store and can run in
 * any order. Each table loop prints the failing input or expected text, which identifies the row.
 */
#include "export/RecapTexts.h"
#include "export/PDFExportError.h"

#include <gtest/gtest.h>

#include <limits>

using namespace scenovo;

namespace {

// The largest int cannot be confused with a real result, since the highest accepted time here is
// 2879 minutes.
constexpr int kNotATime = std::numeric_limits<int>::max();

} // namespace

TEST(RecapTexts, TimeToMinutesReadsTwoWholeNumbersUpToFortySevenHours)
{
    struct Case
    {
        const char *text;
        int minutes;
    };
    // Hours may pass midnight: "25:30" is 25 * 60 + 30 = 1530. Outer whitespace is trimmed, but
    // "20: 30" fails because the piece " 30" is not a number. Exactly two numeric pieces must
    // remain, so "::20::30" passes and "20:30:15" does not.
    const Case cases[] = {
        {"20:00", 1200},
        {"00:00", 0},
        {"25:30", 1530},
        {"47:59", 2879},
        {" 21:15 \n", 1275},
        {"+2:05", 125},
        {"20:xx:30", 1230}, // a piece that is no number is dropped
        {"::20::30", 1230},
        {"48:00", kNotATime},
        {"20:60", kNotATime},
        {"-1:30", kNotATime},
        {"20:30:15", kNotATime},
        {"20", kNotATime},
        {"20h30", kNotATime},
        {"20: 30", kNotATime},
        {"\u0662\u0660:\u0663\u0660", kNotATime}, // other digit systems are no time
        {"\u2014", kNotATime},
        {"", kNotATime},
    };
    for (const Case &c : cases)
        EXPECT_EQ(timeToMinutes(QString::fromUtf8(c.text)), c.minutes) << c.text;
}

TEST(RecapTexts, TextOrPlaceholderTrimsSpacesAndLineBreaks)
{
    // Only the ends are trimmed; the two spaces inside the name survive.
    EXPECT_EQ(textOrPlaceholder(QStringLiteral(" \t\n Zo\u00e9  B \r\n"), QStringLiteral("P")),
        QStringLiteral("Zo\u00e9  B"));
    EXPECT_EQ(textOrPlaceholder(QStringLiteral(" \n\t "), QStringLiteral("P")), QStringLiteral("P"));
    EXPECT_EQ(textOrPlaceholder(QString(), QStringLiteral("--:--")), QStringLiteral("--:--"));
}

TEST(RecapTexts, CaptationLineShowsRequestResolutionAndInputsOnly)
{
    VideoOutputSpec full;
    full.resolution = QStringLiteral("1920x1080");
    // The frame rate and the notes are filled in so that the exact comparison fails if either
    // leaks into the line.
    full.frameRate = QStringLiteral("59.94");
    full.primaryInput = QStringLiteral("SDI");
    full.backupInput = QString();
    full.notes = QStringLiteral("notes cach\u00e9es");
    VideoOutputSpec blank;
    // Fields holding only whitespace must read as not filled in, like the empty backup input
    // above.
    blank.resolution = QStringLiteral("  ");
    blank.primaryInput = QStringLiteral("\n");
    blank.backupInput = QStringLiteral(" HDMI ");

    struct Case
    {
        std::optional<bool> flag;
        std::optional<VideoOutputSpec> request;
        const char *expected;
    };
    // The request appears only when the flag is true. A flag that is absent reads as NON, even
    // with a full request.
    const Case cases[] = {
        {true, std::nullopt, "IMAG : OUI"},
        {true, full, "IMAG : OUI (1920x1080 \u00b7 SDI/Non renseign\u00e9)"},
        {true, blank, "IMAG : OUI (Non renseign\u00e9 \u00b7 Non renseign\u00e9/HDMI)"},
        {false, full, "IMAG : NON"},
        {std::nullopt, full, "IMAG : NON"},
        {std::nullopt, std::nullopt, "IMAG : NON"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(captationLine(QStringLiteral("IMAG"), c.flag, c.request), QString::fromUtf8(c.expected))
            << c.expected;
}

TEST(RecapTexts, FileNamePartFoldsDiacriticsAndReplacesSpacesAndSlashesOnly)
{
    struct Case
    {
        const char *text;
        const char *expected;
    };
    // Each space becomes its own hyphen, with no trimming or merging, so the double space in the
    // fifth row gives two.
    const Case cases[] = {
        {"F\u00eate de la Musique", "Fete-de-la-Musique"},
        {"\u00c9t\u00e9/Hiver 2025", "Ete-Hiver-2025"},
        {"A/B Fest", "A-B-Fest"},
        {"\u00caTRE \u00e7a", "ETRE-ca"},
        {" Rock'n  Roll! ", "-Rock'n--Roll!-"},
        {"", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(recapFileNamePart(QString::fromUtf8(c.text)), QString::fromUtf8(c.expected)) << c.text;
}

TEST(RecapTexts, ChunkedCutsConsecutiveGroups)
{
    const QList<int> five {1, 2, 3, 4, 5};
    EXPECT_EQ(chunked(five, 2), (QList<QList<int>> {{1, 2}, {3, 4}, {5}}));
    EXPECT_EQ(chunked(QList<int> {1, 2}, 2), (QList<QList<int>> {{1, 2}}));
    EXPECT_TRUE(chunked(QList<int> {}, 2).isEmpty());
    // A group size of zero gives no groups at all, even though there are elements to cut.
    EXPECT_TRUE(chunked(five, 0).isEmpty());
}

TEST(RecapTexts, ErrorsCarryTheirSentences)
{
    EXPECT_EQ(description(PDFExportError::noArtists), QStringLiteral("Aucun artiste \u00e0 exporter."));
    EXPECT_EQ(description(PDFExportError::renderFailed), QStringLiteral("Impossible de g\u00e9n\u00e9rer le PDF."));
    EXPECT_EQ(
        description(PDFExportError::writeFailed), QStringLiteral("Impossible d\u2019enregistrer le fichier PDF."));
}
