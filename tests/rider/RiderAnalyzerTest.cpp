/*
 * Checks how a rider PDF becomes a record of technical needs, or an error when it gives none.
 * Small tests first pin down the record itself, with its count, its warnings and the error texts.
 * The others write PDFs into a temporary folder, run analyzeRider on the path and look at which
 * alternative of the result variant comes back. Whole records are often compared, so a field
 * filled by mistake also fails the test. The last test skips the PDF step and gives plain text to
 * the same kind of analysis.
 */
#include "rider/RiderAnalyzer.h"
#include "support/PdfFixtures.h"
#include "support/TestEnvironment.h"

#include <QFile>
#include <QRandomGenerator>

#include "rider/RiderTestPrinting.h"

#include <gtest/gtest.h>

using namespace scenovo;

namespace {

// The order is part of what is tested: resolution, frame rate, media server, main input, backup.
// Other tests pick entries by index, so reordering this list changes what they expect.
const QStringList allWarnings = {
    QStringLiteral("Résolution non détectée"),
    QStringLiteral("Fréquence non détectée"),
    QStringLiteral("Media server non détecté"),
    QStringLiteral("Entrée vidéo principale non détectée"),
    QStringLiteral("Backup vidéo non détecté"),
};

// Gives no value when the result is an analysis, so comparing with an expected error then fails as
// a plain mismatch instead of throwing from std::get.
std::optional<RiderAssistantError> errorOf(const RiderAnalysisResult &result)
{
    if (const RiderAssistantError *error = std::get_if<RiderAssistantError>(&result))
        return *error;
    return std::nullopt;
}

} // namespace

TEST(RiderAnalysisRecord, DetectedItemCountCountsValuesAndFlagsOnly)
{
    RiderAnalysis analysis;
    analysis.extractedNotes = {QStringLiteral("Timecode demandé")};
    analysis.warnings = allWarnings;
    // One note and five warnings are set here and none of them counts.
    EXPECT_EQ(analysis.detectedItemCount(), 0);

    analysis.resolution = QStringLiteral("1920×1080");
    analysis.requiresFibre = true;
    EXPECT_EQ(analysis.detectedItemCount(), 2);

    analysis.frameRate = QStringLiteral("50 Hz");
    analysis.mediaServer = QStringLiteral("disguise");
    analysis.primaryInput = QStringLiteral("HDMI");
    analysis.backupInput = QStringLiteral("SDI");
    analysis.requiresLED = true;
    analysis.requiresIMAG = true;
    // Two were already set; four more texts and two more flags make eight, and the last flag makes
    // nine.
    EXPECT_EQ(analysis.detectedItemCount(), 8);
    analysis.requiresFestivalCameras = true;
    EXPECT_EQ(analysis.detectedItemCount(), 9);

    // An empty text is still a value.
    RiderAnalysis emptyValue;
    // Assigning even a null QString gives the optional a value, which is different from leaving it
    // unset.
    emptyValue.backupInput = QString();
    EXPECT_EQ(emptyValue.detectedItemCount(), 1);
}

// The view shows these sentences in its alert and its tests spell them out again, so a new wording
// has to be changed there as well.
TEST(RiderAnalysisRecord, ErrorDescriptionsAreFixed)
{
    EXPECT_EQ(riderAssistantErrorDescription(RiderAssistantError::unreadablePDF),
        QStringLiteral("Le rider PDF n\u2019a pas pu \u00EAtre ouvert."));
    EXPECT_EQ(riderAssistantErrorDescription(RiderAssistantError::noText),
        QStringLiteral(
            "Aucun texte exploitable n\u2019a \u00E9t\u00E9 trouv\u00E9. Le PDF est peut-\u00EAtre scann\u00E9."));
}

TEST(RiderWarnings, MissingEssentialsInFixedOrder)
{
    RiderAnalysis analysis;
    EXPECT_EQ(riderWarnings(analysis), allWarnings);
    analysis.frameRate = QStringLiteral("25 Hz");
    analysis.primaryInput = QStringLiteral("SDI");
    // Frame rate and main input are now known, so entries 0, 2 and 4 remain, still in their
    // original order.
    EXPECT_EQ(riderWarnings(analysis), (QStringList {allWarnings.at(0), allWarnings.at(2), allWarnings.at(4)}));
    analysis.resolution = QStringLiteral("1920×1080");
    analysis.mediaServer = QStringLiteral("QLab");
    analysis.backupInput = QStringLiteral("SDI");
    EXPECT_TRUE(riderWarnings(analysis).isEmpty());
}

// The findings are spread over two pages, so this passes only if text from both reaches a single
// record.
TEST(RiderAnalyzer, TwoPageRider)
{
    test::TempStoreFolder folder;
    const QString path = folder.filePath(QStringLiteral("Tech Rider – Artiste.pdf"));
    ASSERT_TRUE(test::writeTextPdf(path,
        {
            {
                QStringLiteral("VIDEO TECHNICAL RIDER"),
                QStringLiteral("Output resolution: 1920 × 1080"),
                QStringLiteral("Frame rate: 50Hz"),
                QStringLiteral("Media server: Resolume Arena 7"),
                QStringLiteral("LED wall 12 x 4 m upstage"),
            },
            {
                QStringLiteral("Main input: HDMI"),
                QStringLiteral("Backup: 3G-SDI"),
                QStringLiteral("Timecode LTC from FOH"),
                QStringLiteral("Aquilon processor"),
                QStringLiteral("2 cameras supplied by festival"),
            },
        }));

    // Values are stored in a uniform form rather than as written: the spaces around × go, 50Hz
    // gains a space, and the media server loses its trailing 7. The warnings stay empty because
    // all five essentials are found.
    RiderAnalysis expected;
    expected.fileName = QStringLiteral("Tech Rider – Artiste.pdf");
    expected.pageCount = 2;
    expected.resolution = QStringLiteral("1920×1080");
    expected.frameRate = QStringLiteral("50 Hz");
    expected.mediaServer = QStringLiteral("Resolume Arena");
    expected.primaryInput = QStringLiteral("HDMI");
    expected.backupInput = QStringLiteral("3G-SDI");
    expected.requiresLED = true;
    expected.requiresFestivalCameras = true;
    // Notes are compared as a list, so their order counts too.
    expected.extractedNotes = {
        QStringLiteral("Timecode demandé"),
        QStringLiteral("Processeur Barco mentionné"),
        QStringLiteral("Processeur Analog Way mentionné"),
        QStringLiteral("2 caméras mentionnées"),
    };

    const RiderAnalysisResult result = analyzeRider(path);
    ASSERT_TRUE(std::holds_alternative<RiderAnalysis>(result));
    const RiderAnalysis &analysis = std::get<RiderAnalysis>(result);
    EXPECT_EQ(analysis, expected);
    // Five texts and two flags; the four notes add nothing.
    EXPECT_EQ(analysis.detectedItemCount(), 7);
}

// Readable text with nothing useful in it is still an analysis, not an error. The file name and
// page count are filled in all the same, and every essential is reported missing.
TEST(RiderAnalyzer, NothingRecognisableGivesEveryWarning)
{
    test::TempStoreFolder folder;
    const QString path = folder.filePath(QStringLiteral("letter.pdf"));
    ASSERT_TRUE(test::writeTextPdf(path, {{QStringLiteral("Dear promoter,"), QStringLiteral("see you soon.")}}));

    RiderAnalysis expected;
    expected.fileName = QStringLiteral("letter.pdf");
    expected.pageCount = 1;
    expected.warnings = allWarnings;
    const RiderAnalysisResult result = analyzeRider(path);
    ASSERT_TRUE(std::holds_alternative<RiderAnalysis>(result));
    EXPECT_EQ(std::get<RiderAnalysis>(result), expected);
    EXPECT_EQ(std::get<RiderAnalysis>(result).detectedItemCount(), 0);
}

TEST(RiderAnalyzer, PageCountIncludesPagesWithoutText)
{
    test::TempStoreFolder folder;
    const QString path = folder.filePath(QStringLiteral("long.pdf"));
    // Ten of the twelve pages stay empty. The two with text are the fourth and the tenth, so blank
    // pages before or between them must neither stop the reading nor be left out of the count.
    QList<QStringList> pages(12);
    pages[3] = {QStringLiteral("Output 3840x2160")};
    pages[9] = {QStringLiteral("Video input: SDI")};
    ASSERT_TRUE(test::writeTextPdf(path, pages));

    const RiderAnalysisResult result = analyzeRider(path);
    ASSERT_TRUE(std::holds_alternative<RiderAnalysis>(result));
    const RiderAnalysis &analysis = std::get<RiderAnalysis>(result);
    EXPECT_EQ(analysis.pageCount, 12);
    // The plain letter x in the PDF is stored as the multiplication sign.
    EXPECT_EQ(analysis.resolution, QStringLiteral("3840×2160"));
    EXPECT_EQ(analysis.primaryInput, QStringLiteral("SDI"));
    // One input line fills the main input only; the backup has no value instead of a copy.
    EXPECT_EQ(analysis.backupInput, std::nullopt);
}

// Two failures are kept apart: a document that opens but holds no text gives noText, and one that
// cannot be opened as a PDF gives unreadablePDF.
TEST(RiderAnalyzer, FilesThatGiveNoAnalysis)
{
    test::TempStoreFolder folder;

    const QString imageOnly = folder.filePath(QStringLiteral("scan.pdf"));
    ASSERT_TRUE(test::writeImageOnlyPdf(imageOnly));
    EXPECT_EQ(errorOf(analyzeRider(imageOnly)), RiderAssistantError::noText);

    const QString blankPages = folder.filePath(QStringLiteral("blank.pdf"));
    // One page has no lines and the other a single space, so whitespace alone does not count as
    // text.
    ASSERT_TRUE(test::writeTextPdf(blankPages, {{}, {QStringLiteral(" ")}}));
    EXPECT_EQ(errorOf(analyzeRider(blankPages)), RiderAssistantError::noText);

    const QString locked = folder.filePath(QStringLiteral("locked.pdf"));
    ASSERT_TRUE(test::writePasswordLockedPdf(locked));
    EXPECT_EQ(errorOf(analyzeRider(locked)), RiderAssistantError::unreadablePDF);

    const QString noise = folder.filePath(QStringLiteral("noise.pdf"));
    {
        QByteArray bytes(64 * 1024, '\0');
        // A fixed seed produces the same bytes on every run, so a failure can be repeated.
        QRandomGenerator generator(20240601);
        for (char &byte : bytes)
            byte = char(generator.bounded(256));
        // The inner block ends the life of the QFile, which flushes and closes it. Without that,
        // the analyzer could open the path while bytes were still in the buffer.
        QFile file(noise);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }
    EXPECT_EQ(errorOf(analyzeRider(noise)), RiderAssistantError::unreadablePDF);

    const QString text = folder.filePath(QStringLiteral("notes.pdf"));
    {
        QFile file(text);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The line would be recognised inside a PDF. Here neither it nor the .pdf ending helps,
        // because the content has no PDF structure.
        file.write("Output resolution 1920x1080\n");
    }
    EXPECT_EQ(errorOf(analyzeRider(text)), RiderAssistantError::unreadablePDF);

    const QString empty = folder.filePath(QStringLiteral("empty.pdf"));
    {
        QFile file(empty);
        // Opening for writing is enough to create a file of zero bytes.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    EXPECT_EQ(errorOf(analyzeRider(empty)), RiderAssistantError::unreadablePDF);
    // A missing file, and below it a folder, give the same error as broken content, so callers
    // need no separate check of the path.
    EXPECT_EQ(
        errorOf(analyzeRider(folder.filePath(QStringLiteral("missing.pdf")))), RiderAssistantError::unreadablePDF);
    EXPECT_EQ(errorOf(analyzeRider(folder.path())), RiderAssistantError::unreadablePDF);
}

TEST(RiderAnalyzer, DamagedPdfs)
{
    test::TempStoreFolder folder;
    const QString source = folder.filePath(QStringLiteral("source.pdf"));
    ASSERT_TRUE(test::writeTextPdf(source, {{QStringLiteral("Output 1920x1080")}, {QStringLiteral("Frame rate 25p")}}));
    QFile file(source);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // Returns the full path so that a call can be nested inside analyzeRider; the file is closed
    // when the lambda returns. It uses EXPECT because the fatal ASSERT macros need a function
    // returning void.
    const auto write = [&](const QString &name, const QByteArray &content) {
        QFile out(folder.filePath(name));
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        EXPECT_EQ(out.write(content), content.size());
        return folder.filePath(name);
    };

    // Without its cross-reference table and trailer the document cannot be rebuilt.
    EXPECT_EQ(errorOf(analyzeRider(write(QStringLiteral("cut.pdf"), bytes.left(bytes.size() / 2)))),
        RiderAssistantError::unreadablePDF);

    // A wrong cross-reference offset is repaired by the library: the rider still reads.
    const qsizetype startXref = bytes.lastIndexOf("startxref");
    ASSERT_GT(startXref, 0);
    // Everything before the keyword is kept. Only the offset is replaced, by 12, which does not
    // lead to the table.
    const QByteArray misplaced = bytes.left(startXref) + "startxref\n12\n%%EOF\n";
    const RiderAnalysisResult repaired = analyzeRider(write(QStringLiteral("misplaced.pdf"), misplaced));
    ASSERT_TRUE(std::holds_alternative<RiderAnalysis>(repaired));
    EXPECT_EQ(std::get<RiderAnalysis>(repaired).pageCount, 2);
    EXPECT_EQ(std::get<RiderAnalysis>(repaired).resolution, QStringLiteral("1920×1080"));
    // 25p on the second page is read as a rate and stored as 25 Hz, so the repair has to recover
    // both pages.
    EXPECT_EQ(std::get<RiderAnalysis>(repaired).frameRate, QStringLiteral("25 Hz"));
}

TEST(RiderAnalyzer, TextAnalysisFillsEveryFieldItCan)
{
    // The text mixes awkward forms: CRLF endings, a run of blank lines, and a decimal comma that
    // must become 59.94. The wall's 10 x 4 m comes before the canvas size and must not be taken
    // for the resolution.
    const QString rider = QStringLiteral("LED wall 10 x 4 m, canvas 3840 × 1080\r\n"
                                         "Frame rate: 59,94 fps\r\n"
                                         "Media server: Hippotizer\r\n"
                                         "Main input: DisplayPort\r\n"
                                         "\r\n\r\n\r\n"
                                         "Backup feed: DVI-D\r\n"
                                         "IMAG on side screens; festival cameras: 4\r\n"
                                         "Fibre: duo opticalCON\r\n");
    const std::optional<RiderAnalysis> analysis = analyzeRiderText(rider);
    ASSERT_TRUE(analysis.has_value());
    // File name and page count keep their defaults, since plain text has neither.
    RiderAnalysis expected;
    expected.resolution = QStringLiteral("3840×1080");
    expected.frameRate = QStringLiteral("59.94 Hz");
    expected.mediaServer = QStringLiteral("Hippotizer");
    expected.primaryInput = QStringLiteral("DISPLAYPORT");
    expected.backupInput = QStringLiteral("DVI-D");
    expected.requiresLED = true;
    expected.requiresIMAG = true;
    expected.requiresFestivalCameras = true;
    expected.requiresFibre = true;
    expected.extractedNotes = {QStringLiteral("OpticalCON mentionné"), QStringLiteral("4 caméras mentionnées")};
    EXPECT_EQ(*analysis, expected);
    // All five texts and all four flags are set, the highest count seen in these tests.
    EXPECT_EQ(analysis->detectedItemCount(), 9);

    // The no-break space is treated as blank too. Blank text gives no value at all, not an
    // analysis full of warnings.
    EXPECT_EQ(analyzeRiderText(QStringLiteral(" \t\r\n\u00A0\n")), std::nullopt);
}
