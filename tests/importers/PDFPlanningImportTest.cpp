/*
 * Checks the import of a planning from PDF files written for each test into a temporary folder.
 * Pages are first read as text; only when no page yields any are they rendered and sent to
 * recognition, one by one, through a callback that can stop the import. The fixture records those
 * callbacks, so a test can tell which way was taken. Two helpers of the recognition path, the
 * ordering of fragments and the choice of resolution, are tested alone with exact numbers.
 */
#include "importers/PDFPlanningImport.h"
#include "platform/PdfText.h"
#include "support/PdfFixtures.h"

#include <QDate>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace scenovo;
using namespace scenovo::test;
using namespace Qt::StringLiterals;

namespace {

QStringList names(const QList<Artist> &artists)
{
    QStringList list;
    for (const Artist &artist : artists)
        list.append(artist.name);
    return list;
}

RecognisedFragment fragment(const char *text, double left, double centre)
{
    const double height = 0.01;
    // The rectangle wants its lower edge, so half the height is taken off: a centre of 0.5 gives
    // 0.495. Coordinates are fractions of the page with the vertical axis pointing up, which is
    // why 0.8 comes before 0.2 in the reading order.
    return {QString::fromUtf8(text), QRectF(left, centre - height / 2, 0.1, height)};
}

class PDFPlanningImport : public ::testing::Test
{
protected:
    QString path(const char *name) const { return folder.filePath(QString::fromUtf8(name)); }

    // Imports the file, counting the pages offered for recognition.
    PDFImportResult import(const QString &file)
    {
        // The pages belong to the latest import only, as some tests import several files.
        recognisedPages.clear();
        // Pages are numbered from 1. Returning false cancels the import, so with pagesBeforeCancel
        // at 0 the very first page is refused.
        return importPlanningPDF(file, [this](int page, int pageCount) {
            recognisedPages.append({page, pageCount});
            return page <= pagesBeforeCancel;
        });
    }

    QTemporaryDir folder;
    QList<std::pair<int, int>> recognisedPages;
    // Set high enough that nothing is cancelled unless a test lowers it.
    int pagesBeforeCancel = 1000;
};

// The four times of a row are read as getIn, loadIn, showStart and showEnd, in that order, and the
// date line applies to the rows below it.
const QStringList kTimetable
    = {u"Samedi 12 juillet 2025"_s, u"NOVA 10:00 11:00 20:00 21:00"_s, u"IRIS 10:30 11:30 22:00 23:00"_s};

} // namespace

TEST(RecognisedPage, FragmentsInReadingOrder)
{
    // Fragments join a line when their centres are less than 0.012 apart, and a line's fragments
    // are joined by two spaces. In the drifting case c is 0.009 from b but 0.018 from a, so it
    // starts a new line.
    const struct
    {
        const char *what;
        QList<RecognisedFragment> fragments;
        const char *text;
    } cases[] = {
        {"top of the page first", {fragment("bas", 0.1, 0.2), fragment("haut", 0.1, 0.8)}, "haut\nbas"},
        {"left to right within a line", {fragment("droite", 0.6, 0.5), fragment("gauche", 0.1, 0.5)}, "gauche  droite"},
        {"0.0119 apart share a line", {fragment("a", 0.1, 0.5), fragment("b", 0.3, 0.4881)}, "a  b"},
        {"0.012 apart make two lines", {fragment("a", 0.1, 0.5), fragment("b", 0.3, 0.488)}, "a\nb"},
        // Measured from the line's first fragment, not the last one added.
        {"no drifting line", {fragment("a", 0.1, 0.5), fragment("b", 0.2, 0.491), fragment("c", 0.3, 0.482)},
            "a  b\nc"},
        {"ties keep the engine's order", {fragment("un", 0.2, 0.5), fragment("deux", 0.2, 0.5)}, "un  deux"},
        {"nothing recognised", {}, ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(recognisedPageText(c.fragments).toStdString(), c.text) << c.what;
}

TEST(RecognisedPage, RenderingResolutionIsCapped)
{
    // The usual 216 dpi is lowered until neither side exceeds 8000 pixels and the image stays
    // within 40 million. For 595 x 14400 points the side decides: 8000 * 72 / 14400 = 40. For
    // 14400 x 14400 that would still be 64 million pixels, so the area brings it down to about
    // 31.6. A page without width gives 0.
    const struct
    {
        QSizeF points;
        double dpi;
    } cases[] = {
        {{595, 842}, 216},
        {{2666, 2666}, 72 * std::sqrt(40e6 / (2666.0 * 2666.0))}, // 7998 pixels a side would be 64 Mpx
        {{595, 14400}, 40}, // the long side decides
        {{14400, 14400}, 72 * std::sqrt(40e6 / (14400.0 * 14400.0))},
        {{0, 842}, 0},
    };
    for (const auto &c : cases) {
        const double dpi = recognitionResolution(c.points);
        EXPECT_NEAR(dpi, c.dpi, 1e-9) << c.points.width() << "x" << c.points.height();
        // A point is 1/72 inch, so 595 points at 216 dpi make 1785 pixels.
        const double width = c.points.width() * dpi / 72;
        const double height = c.points.height() * dpi / 72;
        EXPECT_LE(width, 8000.0 + 1e-6);
        EXPECT_LE(height, 8000.0 + 1e-6);
        EXPECT_LE(width * height, 40e6 + 1);
    }
}

TEST_F(PDFPlanningImport, TextPagesAreReadWithoutRecognition)
{
    ASSERT_TRUE(writePdf(
        path("text.pdf"), {{kTimetable}, {{u"Dimanche 13 juillet 2025"_s, u"ZED 9h 10h 19h 20h"_s, u"Main Stage"_s}}}));
    const PDFImportResult result = import(path("text.pdf"));
    ASSERT_TRUE(result.ok()) << result.errorDescription().toStdString();
    EXPECT_TRUE(recognisedPages.isEmpty());
    EXPECT_EQ(result->pageCount, 2);
    EXPECT_EQ(names(result->artists), (QStringList {u"NOVA"_s, u"IRIS"_s, u"ZED"_s}));
    // The stage is named only on the second page, yet it reaches NOVA on the first, in capitals.
    EXPECT_EQ(result->artists.first().stage, u"MAIN STAGE");
    // Dates are looked up by artist id. Each page's date heading covers its own rows, so IRIS gets
    // the 12th and ZED the 13th, both at midnight.
    EXPECT_EQ(result->dayDates.value(result->artists.at(1).id), QDateTime(QDate(2025, 7, 12), QTime(0, 0)));
    EXPECT_EQ(result->dayDates.value(result->artists.at(2).id), QDateTime(QDate(2025, 7, 13), QTime(0, 0)));
}

TEST_F(PDFPlanningImport, ATextPageKeepsAScannedPageUnread)
{
    // The flag on the second page makes it a scan. One page with text is enough to skip
    // recognition for the whole file, so IRIS is missing while the page count still says 2.
    ASSERT_TRUE(writePdf(
        path("mixed.pdf"), {{{u"NOVA 10:00 11:00 20:00 21:00"_s}}, {{u"IRIS 10:30 11:30 22:00 23:00"_s}, true}}));
    const PDFImportResult result = import(path("mixed.pdf"));
    ASSERT_TRUE(result.ok()) << result.errorDescription().toStdString();
    EXPECT_TRUE(recognisedPages.isEmpty());
    EXPECT_EQ(names(result->artists), QStringList {u"NOVA"_s});
    EXPECT_EQ(result->pageCount, 2);
}

TEST_F(PDFPlanningImport, AScannedTimetableIsRecognised)
{
    FixtureLayout large;
    large.fontPoints = 22;
    large.marginPoints = 50;
    ASSERT_TRUE(writePdf(path("scan.pdf"), {{kTimetable, true}}, large));
    const PDFImportResult result = import(path("scan.pdf"));
    ASSERT_TRUE(result.ok()) << result.errorDescription().toStdString();
    // One call, for page 1 of 1.
    EXPECT_EQ(recognisedPages, (QList<std::pair<int, int>> {{1, 1}}));
    ASSERT_EQ(names(result->artists), (QStringList {u"NOVA"_s, u"IRIS"_s}));
    const Artist &iris = result->artists.at(1);
    EXPECT_EQ(iris.getIn, u"10:30");
    EXPECT_EQ(iris.loadIn, u"11:30");
    EXPECT_EQ(iris.showStart, u"22:00");
    EXPECT_EQ(iris.showEnd, u"23:00");
    EXPECT_EQ(result->dayDates.value(iris.id), QDateTime(QDate(2025, 7, 12), QTime(0, 0)));

    // The callback now refuses page 1, and the result must report a cancellation, which is kept
    // apart from the errors.
    pagesBeforeCancel = 0;
    EXPECT_TRUE(import(path("scan.pdf")).wasCancelled());
}

TEST_F(PDFPlanningImport, AHugePageIsRecognisedUnderTheCap)
{
    FixtureLayout poster;
    // At 216 dpi the long side would be 43200 pixels. The side cap brings it to 8000 * 72 / 14400
    // = 40 dpi, an image of about 1000 x 8000 pixels, and the text must still be legible at that
    // scale.
    poster.pagePoints = QSizeF(1800, 14400);
    poster.fontPoints = 110;
    poster.marginPoints = 100;
    poster.scanDpi = 40;
    ASSERT_TRUE(writePdf(path("poster.pdf"), {{{u"NOVA 10h 11h 20h 21h"_s, u"IRIS 9h 10h 22h 23h"_s}, true}}, poster));

    const std::unique_ptr<Poppler::Document> document = openPdfDocument(path("poster.pdf"));
    ASSERT_TRUE(document);
    double dpi = 0;
    const QImage image = renderPageForRecognition(*document, 0, &dpi);
    EXPECT_NEAR(dpi, 40, 1e-9);
    EXPECT_LE(image.height(), 8000);
    // One pixel of slack for rounding the size to whole pixels.
    EXPECT_GE(image.height(), 7999);
    EXPECT_EQ(image.format(), QImage::Format_Grayscale8);

    const PDFImportResult result = import(path("poster.pdf"));
    ASSERT_TRUE(result.ok()) << result.errorDescription().toStdString();
    EXPECT_EQ(names(result->artists), (QStringList {u"NOVA"_s, u"IRIS"_s}));
}

TEST_F(PDFPlanningImport, Failures)
{
    QFile notPdf(path("plain.pdf"));
    ASSERT_TRUE(notPdf.open(QIODevice::WriteOnly));
    notPdf.write("Artiste;Heure\nNova;21h\n");
    // Closing writes the buffered bytes to disk before the import opens the file.
    notPdf.close();
    ASSERT_TRUE(writePasswordLockedPdf(path("locked.pdf")));
    // The first page holds only blanks and the second nothing. Blanks do not count as text, so
    // both pages go to recognition, hence the 2 in the table.
    ASSERT_TRUE(writePdf(path("blank.pdf"), {{{u"   "_s}}, {}}));
    ASSERT_TRUE(writePdf(path("blank-scan.pdf"), {{{}, true}}));
    // This file does have text, so recognition is never tried and the failure is about rows:
    // neither line has a name followed by four times.
    ASSERT_TRUE(writePdf(path("norows.pdf"), {{{u"Planning du samedi"_s, u"Nova 21h"_s}}}));

    const struct
    {
        const char *file;
        PDFImportError error;
        int recognised;
    } cases[] = {
        {"missing.pdf", PDFImportError::unreadableFile, 0},
        {"plain.pdf", PDFImportError::unreadableFile, 0},
        {"locked.pdf", PDFImportError::unreadableFile, 0},
        {"blank.pdf", PDFImportError::noExtractableText, 2},
        {"blank-scan.pdf", PDFImportError::noExtractableText, 1},
        {"norows.pdf", PDFImportError::noValidRows, 0},
    };
    for (const auto &c : cases) {
        const PDFImportResult result = import(path(c.file));
        EXPECT_TRUE(result.failedWith(c.error)) << c.file;
        EXPECT_EQ(result.errorDescription(), description(c.error)) << c.file;
        // The count separates files that fail before recognition from those that fail after it
        // found nothing.
        EXPECT_EQ(recognisedPages.size(), c.recognised) << c.file;
    }
    EXPECT_EQ(description(PDFImportError::noExtractableText),
        u"Aucun texte exploitable n\u2019a \u00e9t\u00e9 trouv\u00e9 dans ce PDF. Les PDF scann\u00e9s "
        "n\u00e9cessiteront l\u2019OCR dans une prochaine version."_s);
}

TEST_F(PDFPlanningImport, AtMostAHundredPagesAreRecognised)
{
    FixtureLayout small;
    small.pagePoints = QSizeF(36, 36);
    // The 101 pages are all empty, so each would need recognition. At 36 points a side they render
    // to at most 108 pixels, which keeps a hundred of them quick.
    ASSERT_TRUE(writePdf(path("pages.pdf"), QList<FixturePage>(101), small));
    const PDFImportResult result = import(path("pages.pdf"));
    EXPECT_TRUE(result.failedWith(PDFImportError::noExtractableText));
    ASSERT_EQ(recognisedPages.size(), 100);
    // The total passed to the callback is the capped 100 and not the 101 pages of the file, so
    // progress can reach its end.
    EXPECT_EQ(recognisedPages.last(), (std::pair<int, int> {100, 100}));
}
