/*
 * Builds a temporary folder holding one real two-page PDF plus links, a pipe, a locked PDF and a
 * text file with a PDF's first bytes, then passes each path to openPdfDocument. The table gives
 * the page count wanted for each path; 0 means the call must return a null pointer. A document
 * that opens must also yield readable text from its second page. The files are made before the
 * table, since its rows copy their paths.
 */
#include "platform/PdfText.h"
#include "support/PdfFixtures.h"
#include "support/TestEnvironment.h"

#include <QFile>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using namespace scenovo;

TEST(PdfText, OnlyALocalRegularPdfOpens)
{
    const test::TempStoreFolder folder;
    const QString pdf = folder.filePath(QStringLiteral("rider.pdf"));
    ASSERT_TRUE(test::writeTextPdf(pdf, {{QStringLiteral("Page un")}, {QStringLiteral("Page deux")}}));
    const QString link = folder.filePath(QStringLiteral("link.pdf"));
    ASSERT_TRUE(QFile::link(pdf, link));
    const QString fifo = folder.filePath(QStringLiteral("pipe.pdf"));
    // Opening a pipe for reading blocks until a writer appears, so an opener that skipped the file
    // type check could hang here.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString fifoLink = folder.filePath(QStringLiteral("pipe-link.pdf"));
    ASSERT_TRUE(QFile::link(fifo, fifoLink));
    const QString text = folder.filePath(QStringLiteral("notes.pdf"));
    {
        // The inner block closes the file, so its bytes are on disk before the table's paths are
        // opened.
        QFile file(text);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("%PDF-1.4 but nothing after");
    }
    const QString locked = folder.filePath(QStringLiteral("locked.pdf"));
    ASSERT_TRUE(test::writePasswordLockedPdf(locked));

    struct Case
    {
        const char *label;
        QString path;
        int pages; // 0: does not open
    };
    // /dev/zero has no end, so reading it whole would not finish.
    const Case cases[] = {
        {"a PDF", pdf, 2},
        {"a link to a PDF", link, 2},
        {"a pipe", fifo, 0},
        {"a link to a pipe", fifoLink, 0},
        {"a folder", folder.path(), 0},
        {"a device", QStringLiteral("/dev/zero"), 0},
        {"a missing file", folder.filePath(QStringLiteral("absent.pdf")), 0},
        {"no path", QString(), 0},
        {"not a PDF", text, 0},
        {"locked", locked, 0},
    };
    for (const Case &c : cases) {
        const std::unique_ptr<Poppler::Document> document = openPdfDocument(c.path);
        if (c.pages == 0) {
            EXPECT_EQ(document, nullptr) << c.label;
            continue;
        }
        // Stops the test on null, as the next lines dereference the document.
        ASSERT_NE(document, nullptr) << c.label;
        EXPECT_EQ(document->numPages(), c.pages) << c.label;
        // The page index counts from 0, so 1 is the second page.
        EXPECT_TRUE(pdfPageText(*document, 1).contains(QStringLiteral("Page deux"))) << c.label;
    }
}
