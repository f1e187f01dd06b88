/*
 * Runs planning imports from Excel files, PDFs and a Google Sheet through the controller and
 * checks the festival, the message box and the reported selection afterwards. The fixture starts
 * with one artist on one day, so an import can either merge into it or add to it. Excel results
 * can be read as soon as the call returns, while PDF readings and downloads finish later and are
 * awaited through signals. Failed, cancelled and abandoned imports must leave the project equal to
 * a copy taken beforehand. Local canned servers answer in place of Google.
 */
#include "planning/PlanningImportController.h"
#include "importers/PDFPlanningImport.h"
#include "planning/GoogleSheetLinkPrompt.h"
#include "platform/ReferenceDate.h"
#include "store/FestivalStore.h"
#include "support/CannedHttpServer.h"
#include "support/PdfFixtures.h"
#include "support/TestEnvironment.h"
#include "support/XlsxBuilder.h"

#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace scenovo;
using namespace scenovo::test;
using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

class PlanningImports : public ::testing::Test
{
protected:
    void SetUp() override
    {
        clearSettings();
        store = std::make_unique<FestivalStore>(storeFolder.path());
        FestivalProject festival;
        festival.id = QUuid::createUuid();
        festival.profile.id = QUuid::createUuid();
        festival.profile.name = u"F"_s;
        dayOne = {QUuid::createUuid(), u"Jour 1"_s, toReferenceSeconds(QDateTime(QDate(2025, 7, 12), QTime(0, 0)))};
        festival.profile.days = {dayOne};
        festival.profile.selectedDayID = dayOne.id;
        // The one planned artist, Nova on the selected day. Imports that carry the same name in
        // another case are expected to merge into it and keep its id.
        planned.id = QUuid::createUuid();
        planned.name = u"Nova"_s;
        planned.stage = u"Main"_s;
        planned.showStart = u"21:00"_s;
        planned.festivalDayID = dayOne.id;
        festival.artists = {planned};
        store->setProjects({festival});
        store->selectProject(festival.id);

        window = std::make_unique<QWidget>();
        window->resize(800, 600);
        window->show();
        // The callback records every selection the controller asks for, so the tests can check
        // both how many there were and which artist was meant. Tests that destroy the window do
        // not touch this pointer afterwards.
        controller = new PlanningImportController(
            window.get(), *store, [this](const std::optional<QUuid> &id) { selections.append(id); });
    }

    QString path(const char *name) const { return files.filePath(QString::fromUtf8(name)); }
    // Returns an empty string when there is no box yet or the box is hidden, so an empty result
    // means that no message is on screen.
    QString shownMessage() const
    {
        return controller->messageBox() && controller->messageBox()->isVisible()
            ? controller->messageBox()->informativeText()
            : QString();
    }
    QStringList storedNames() const
    {
        QStringList names;
        for (const Artist &a : store->currentProject().artists)
            names.append(a.name);
        return names;
    }
    // For readings that finish after the call returns. wait needs a signal that arrives while it
    // is waiting, so a file refused at once would not suit this helper. The long limit leaves room
    // for text recognition.
    void importPDF(const QString &file)
    {
        QSignalSpy done(controller, &PlanningImportController::pdfImportFinished);
        controller->importPDFFile(file);
        ASSERT_TRUE(done.wait(120000));
    }

    TempStoreFolder storeFolder;
    QTemporaryDir files;
    std::unique_ptr<FestivalStore> store;
    std::unique_ptr<QWidget> window;
    PlanningImportController *controller = nullptr;
    FestivalDay dayOne;
    Artist planned;
    QList<std::optional<QUuid>> selections;
};

// Three rows under the header: nova matches the planned artist apart from its case, the second has
// a stage but no artist and must be skipped, and Iris is new.
const QList<QStringList> kWorkbook = {{u"Artiste"_s, u"Sc\u00e8ne"_s, u"D\u00e9but concert"_s},
    {u"nova"_s, u"Main"_s, u"21h00"_s}, {u""_s, u"x"_s, u""_s}, {u"Iris"_s, u"Main"_s, u"22h"_s}};

} // namespace

TEST_F(PlanningImports, ExcelRowsMergeAndTheMergedArtistIsSelected)
{
    ASSERT_TRUE(planningWorkbook(kWorkbook).write(path("plan.xlsx")));
    controller->importExcelFile(path("plan.xlsx"));
    // The merged artist takes the spelling of the sheet, nova, while the check below shows that
    // its id stays the planned one.
    EXPECT_EQ(storedNames(), (QStringList {u"nova"_s, u"Iris"_s}));
    // The first row merged into the planned artist: its id is the one selected.
    ASSERT_EQ(selections.size(), 1);
    EXPECT_EQ(selections.first(), planned.id);
    // The workbook names no day, so the new artist lands on the selected one.
    EXPECT_EQ(store->currentProject().artists.at(1).festivalDayID, dayOne.id);

    QMessageBox *box = controller->messageBox();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->objectName(), u"importMessage");
    EXPECT_EQ(box->windowTitle(), u"Import du planning");
    EXPECT_EQ(box->textFormat(), Qt::PlainText);
    // Of the three rows, nova and Iris count as imported and the row without an artist counts as
    // ignored.
    EXPECT_EQ(shownMessage(), u"2 artiste(s) import\u00e9(s) ou mis \u00e0 jour.\n1 ligne(s) ignor\u00e9e(s).");

    // A second message reuses the same box.
    ASSERT_TRUE(planningWorkbook({{u"Artiste"_s}, {u"Zed"_s}}).write(path("one.xlsx")));
    controller->importExcelFile(path("one.xlsx"));
    EXPECT_EQ(controller->messageBox(), box);
    EXPECT_EQ(window->findChildren<QMessageBox *>().size(), 1);
    // With no row skipped, the message leaves out the second sentence.
    EXPECT_EQ(shownMessage(), u"1 artiste(s) import\u00e9(s) ou mis \u00e0 jour.");
}

TEST_F(PlanningImports, FailedReadingsLeaveTheFestivalAlone)
{
    // Plain text under an Excel extension, so the failure has to come from reading the content and
    // not from the file name.
    QFile text(path("notes.xlsx"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("Artiste;Sc\xc3\xa8ne\nNova;Main\n");
    // Closing flushes the text to disk before the controller opens the file.
    text.close();
    ASSERT_TRUE(planningWorkbook({{u"Nom du groupe"_s}, {u"Nova"_s}}).write(path("nocolumn.xlsx")));
    // Folders with matching extensions exist on disk but cannot be read as files.
    ASSERT_TRUE(QDir(files.path()).mkdir(u"folder.xlsx"_s));
    ASSERT_TRUE(QDir(files.path()).mkdir(u"folder.pdf"_s));
    // A readable PDF with text in it but no line that can be used as an artist row.
    ASSERT_TRUE(writeTextPdf(path("norows.pdf"), {{u"Planning"_s, u"Nova 21h"_s}}));

    const FestivalProject before = store->currentProject();
    const int undoDepth = store->undoDepth();
    const struct
    {
        const char *file;
        bool pdf;
        const char16_t *message;
    } cases[] = {
        {"notes.xlsx", false, u"Le fichier Excel n\u2019a pas pu \u00eatre lu."},
        {"nocolumn.xlsx", false, u"Aucune colonne Artiste / Artist n\u2019a \u00e9t\u00e9 trouv\u00e9e."},
        {"folder.xlsx", false, u"Le fichier Excel n\u2019a pas pu \u00eatre lu."},
        {"missing.pdf", true, u"Le fichier PDF n\u2019a pas pu \u00eatre ouvert."},
        {"folder.pdf", true, u"Le fichier PDF n\u2019a pas pu \u00eatre ouvert."},
        {"norows.pdf", true,
            u"Aucune ligne artiste exploitable n\u2019a \u00e9t\u00e9 d\u00e9tect\u00e9e dans ce planning PDF."},
    };
    // Only a PDF that exists as a file is read in the background and has to be awaited. A missing
    // path or a folder is refused during the call, so its message can be checked straight away.
    for (const auto &c : cases) {
        if (c.pdf && QFileInfo(path(c.file)).isFile())
            importPDF(path(c.file));
        else if (c.pdf)
            controller->importPDFFile(path(c.file));
        else
            controller->importExcelFile(path(c.file));
        EXPECT_EQ(shownMessage(), QString::fromUtf16(c.message)) << c.file;
        EXPECT_EQ(store->currentProject(), before) << c.file;
    }
    EXPECT_TRUE(selections.isEmpty());
    // An unchanged depth shows that a failed import leaves no empty step in the undo history.
    EXPECT_EQ(store->undoDepth(), undoDepth);
}

TEST_F(PlanningImports, APDFOverTwoDaysMakesTheDaysAndPlacesItsArtists)
{
    // Takes away the days and the selected day, so the import has to create both days from the
    // dates in the PDF.
    FestivalProfile profile = store->currentProject().profile;
    profile.days.clear();
    profile.selectedDayID.reset();
    store->updateCurrentProfile(profile);
    // Each page carries its own date. The line starting with Durée also has a word and four times
    // like an artist row, and it is the one reported as ignored.
    ASSERT_TRUE(writeTextPdf(path("two-days.pdf"),
        {{u"Samedi 12 juillet 2025"_s, u"NOVA 10h 11h 20h 21h"_s, u"Dur\u00e9e 1h 2h 3h 4h"_s},
            {u"Dimanche 13 juillet 2025"_s, u"IRIS 10h 11h 22h 23h"_s}}));
    importPDF(path("two-days.pdf"));

    const FestivalProject festival = store->currentProject();
    ASSERT_EQ(festival.profile.days.size(), 2);
    EXPECT_EQ(festival.profile.days.at(0).name, u"Jour 1");
    EXPECT_EQ(festival.profile.days.at(1).name, u"Jour 2");
    EXPECT_EQ(fromReferenceSeconds(festival.profile.days.at(1).date).date(), QDate(2025, 7, 13));
    // Creating days does not select one of them.
    EXPECT_FALSE(festival.profile.selectedDayID);
    // The artist from the setup stays, and NOVA and IRIS are added after it at indexes 1 and 2,
    // each on the day of its own page.
    ASSERT_EQ(festival.artists.size(), 3);
    EXPECT_EQ(festival.artists.at(1).name, u"NOVA");
    EXPECT_EQ(festival.artists.at(1).festivalDayID, festival.profile.days.at(0).id);
    EXPECT_EQ(festival.artists.at(2).festivalDayID, festival.profile.days.at(1).id);
    ASSERT_EQ(selections.size(), 1);
    // Out of two imported artists, the first is the one selected.
    EXPECT_EQ(selections.first(), festival.artists.at(1).id);
    EXPECT_EQ(shownMessage(),
        u"2 artiste(s) import\u00e9(s) ou mis \u00e0 jour depuis 2 page(s).\nImport PDF automatique : v\u00e9rifie "
        u"les horaires avant exploitation.\n2 jour(s) cr\u00e9\u00e9(s) automatiquement \u00e0 partir des dates "
        u"d\u00e9tect\u00e9es dans le PDF.\n1 ligne(s) ignor\u00e9e(s).");
    EXPECT_FALSE(controller->isReadingPDF());
    // The override cursor belongs to the whole application, so one left behind would outlast the
    // import.
    EXPECT_FALSE(QApplication::overrideCursor());
}

TEST_F(PlanningImports, AScannedPDFIsRecognisedBehindAProgressDialogThatCancels)
{
    FixtureLayout large;
    large.fontPoints = 22;
    large.marginPoints = 50;
    ASSERT_TRUE(
        writePdf(path("scan.pdf"), {{{u"Samedi 12 juillet 2025"_s, u"IRIS 10:30 11:30 22:00 23:00"_s}, true}}, large));
    // A direct reading of the same file supplies the expected name and show start, so those two
    // checks do not depend on how well the text is recognised.
    const PDFImportResult direct = importPlanningPDF(path("scan.pdf"));
    ASSERT_TRUE(direct.ok());

    QStringList labels;
    // Looks at the progress dialog every 5 ms while importPDF waits. The timer fires because that
    // wait runs the event loop, and the labels seen are checked afterwards.
    QTimer watcher;
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        // The dialog may not exist yet or may be hidden, so both are checked before its label is
        // read.
        if (QProgressDialog *progress = controller->recognitionProgress(); progress && progress->isVisible()) {
            labels.append(progress->labelText());
            EXPECT_EQ(progress->windowModality(), Qt::WindowModal);
        }
    });
    watcher.start(5);
    importPDF(path("scan.pdf"));
    watcher.stop();
    ASSERT_FALSE(labels.isEmpty());
    EXPECT_EQ(labels.first(), u"Reconnaissance du texte\u2026 page 1 sur 1");
    const Artist iris = store->currentProject().artists.last();
    EXPECT_EQ(iris.name, direct->artists.first().name);
    EXPECT_EQ(iris.showStart, direct->artists.first().showStart);
    EXPECT_EQ(iris.getIn, u"10:30");

    // Cancelled: nothing merged, no message.
    const FestivalProject before = store->currentProject();
    ASSERT_TRUE(controller->messageBox());
    // Closes the message of the first import. Otherwise shownMessage would still return it and the
    // empty check at the end could not pass.
    controller->messageBox()->close();
    QSignalSpy done(controller, &PlanningImportController::pdfImportFinished);
    // Called directly, since importPDF would wait for the end and leave no chance to cancel.
    controller->importPDFFile(path("scan.pdf"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return controller->recognitionProgress() != nullptr; }, 60000));
    QPushButton *cancel = controller->recognitionProgress()->findChild<QPushButton *>();
    ASSERT_TRUE(cancel);
    EXPECT_EQ(cancel->text(), u"Annuler");
    cancel->click();
    // The finished signal comes after a cancel as well, so callers can rely on it to know that the
    // reading is over.
    ASSERT_TRUE(done.wait(120000));
    EXPECT_EQ(store->currentProject(), before);
    EXPECT_EQ(shownMessage(), QString());
}

TEST_F(PlanningImports, ClosingTheWindowDuringAReadingMergesNothing)
{
    FixtureLayout small;
    small.pagePoints = QSizeF(460, 150);
    ASSERT_TRUE(writePdf(path("scan.pdf"), {{{u"IRIS 10:30 11:30 22:00 23:00"_s}, true}}, small));
    controller->importPDFFile(path("scan.pdf"));
    // The call has returned with the reading still under way, so the window below is destroyed in
    // the middle of it.
    EXPECT_TRUE(controller->isReadingPDF());
    const FestivalProject before = store->currentProject();
    window.reset();
    // Gives a late result the chance to arrive, which is when a wrong merge would show.
    QTest::qWait(100);
    EXPECT_EQ(store->currentProject(), before);
    EXPECT_FALSE(QApplication::overrideCursor());
}

TEST_F(PlanningImports, GoogleSheetsThroughThePrompt)
{
    CannedHttpServer server;
    // Hides the fixture's path() within this test. The link used below names no sheet tab, and the
    // expected request asks for gid=0.
    const QByteArray path = "/spreadsheets/d/abc/export?format=csv&gid=0";
    // The CSV is split by semicolons. Nova merges with the planned artist, the row holding only
    // separators is ignored, and Zed is accepted without a show time.
    server.answer(path, {CannedHttpServer::response(200, "Artiste;Sc\xc3\xa8ne;Show\nNova;Main;21:00\n;;\nZed;B;\n")});
    controller->setGoogleSheetService(server.base(), {500ms, 2000ms, 1 << 20});

    GoogleSheetLinkPrompt *prompt = controller->linkPrompt();
    auto *field = prompt->findChild<QLineEdit *>(u"googleSheetLinkField"_s);
    auto *importButton = prompt->findChild<QPushButton *>(u"googleSheetImportButton"_s);
    ASSERT_TRUE(field && importButton);
    // Text from an earlier use, which opening the prompt has to clear.
    field->setText(u"left over"_s);
    controller->promptForGoogleSheet();
    EXPECT_TRUE(prompt->isVisible());
    EXPECT_EQ(prompt->windowTitle(), u"Importer un Google Sheet");
    EXPECT_EQ(field->text(), QString());
    EXPECT_EQ(field->placeholderText(), u"Lien de partage Google Sheets");
    EXPECT_EQ(prompt->findChild<QLabel *>(u"googleSheetPromptMessage"_s)->text(),
        u"Collez le lien de partage. La feuille doit \u00eatre accessible \u00e0 \u00ab Toute personne disposant du "
        u"lien \u00bb.");
    // Spaces, tabs and line breaks alone do not count as a link, so the button stays disabled.
    for (const QString &blank : {u""_s, u"   "_s, u" \n\t"_s}) {
        field->setText(blank);
        EXPECT_FALSE(importButton->isEnabled());
    }
    // The spaces around the link are deliberate: the import must still request the expected path.
    QTest::keyClicks(field, u" https://docs.google.com/spreadsheets/d/abc/edit "_s);
    EXPECT_TRUE(importButton->isEnabled());

    // One spy serves all three imports below, because each wait looks for a new signal.
    QSignalSpy shown(controller, &PlanningImportController::messageShown);
    importButton->click();
    // The prompt closes on the click itself, before the download has produced its message.
    EXPECT_FALSE(prompt->isVisible());
    ASSERT_TRUE(shown.wait(15000));
    EXPECT_EQ(shownMessage(),
        u"2 artiste(s) import\u00e9(s) ou mis \u00e0 jour depuis Google Sheets.\n1 ligne(s) ignor\u00e9e(s).");
    EXPECT_EQ(storedNames(), (QStringList {u"Nova"_s, u"Zed"_s}));
    // One selection only, and it is the planned artist, since the first row merged into it.
    EXPECT_EQ(selections, (QList<std::optional<QUuid>> {planned.id}));

    // A sheet that is not shared: its message, and the festival unchanged.
    const FestivalProject before = store->currentProject();
    CannedHttpServer closed;
    closed.answer(path, {CannedHttpServer::response(404, "<html></html>")});
    // Points the same controller at a server that answers 404, so each import uses the service set
    // last.
    controller->setGoogleSheetService(closed.base(), {500ms, 2000ms, 1 << 20});
    controller->startGoogleSheetImport(u"https://docs.google.com/spreadsheets/d/abc"_s);
    ASSERT_TRUE(shown.wait(15000));
    EXPECT_TRUE(shownMessage().startsWith(u"Cette feuille n\u2019est pas accessible."));
    EXPECT_EQ(store->currentProject(), before);

    // A dead server ends in its message within the time-out.
    CannedHttpServer silent;
    controller->setGoogleSheetService(silent.base(), {300ms, 1000ms, 1 << 20});
    controller->startGoogleSheetImport(u"https://docs.google.com/spreadsheets/d/abc"_s);
    ASSERT_TRUE(shown.wait(10000));
    EXPECT_EQ(shownMessage(), u"Impossible de t\u00e9l\u00e9charger la feuille.");
}

TEST_F(PlanningImports, ClosingTheWindowAbortsADownload)
{
    CannedHttpServer silent;
    controller->setGoogleSheetService(silent.base(), {300ms, 1000ms, 1 << 20});
    controller->startGoogleSheetImport(u"https://docs.google.com/spreadsheets/d/abc"_s);
    // Waits until the request has reached the server, so that closing the window interrupts a
    // running download and not one that has yet to start.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !silent.requestedPaths().isEmpty(); }, 2000));
    const FestivalProject before = store->currentProject();
    window.reset();
    // Longer than the 1000 ms limit set above, so a time-out still pending after the window is
    // gone would fire during this wait.
    QTest::qWait(1200);
    EXPECT_EQ(store->currentProject(), before);
}

TEST_F(PlanningImports, FilePanelsOpenWithoutBlockingAndCancelQuietly)
{
    ASSERT_TRUE(planningWorkbook(kWorkbook).write(path("plan.xlsx")));
    QList<QFileDialog *> panels;
    QObject::connect(
        controller, &PlanningImportController::filePanelShown, [&](QFileDialog *panel) { panels.append(panel); });

    controller->chooseExcelFile();
    // The panel is already reported and the call has returned, which shows that choosing a file
    // does not block.
    ASSERT_EQ(panels.size(), 1);
    EXPECT_TRUE(panels.first()->isVisible());
    EXPECT_NE(panels.first()->windowModality(), Qt::ApplicationModal);
    EXPECT_TRUE(panels.first()->nameFilters().join(u' ').contains(u"*.xlsx"));
    // A QPointer turns null when its object is deleted, so it can show that the cancelled panel
    // was destroyed and not just hidden.
    QPointer<QFileDialog> cancelled = panels.first();
    cancelled->reject();
    // The event loop has to run for a deletion that was put off until later to take place.
    QTest::qWait(10);
    EXPECT_FALSE(cancelled);
    EXPECT_EQ(shownMessage(), QString());

    controller->chooseExcelFile();
    ASSERT_EQ(panels.size(), 2);
    panels.last()->setDirectory(files.path());
    // accept is protected in QFileDialog, so it is called by name through the meta-object after
    // the file is selected.
    panels.last()->selectFile(path("plan.xlsx"));
    // What the panel's Open button does.
    QMetaObject::invokeMethod(panels.last(), "accept", Qt::DirectConnection);
    // The direct connection runs accept, and the import it triggers, before the call returns, so
    // no wait is needed.
    EXPECT_EQ(storedNames(), (QStringList {u"nova"_s, u"Iris"_s}));

    controller->choosePDFFile();
    ASSERT_EQ(panels.size(), 3);
    EXPECT_TRUE(panels.last()->nameFilters().join(u' ').contains(u"*.pdf"));
    // Dismisses the panel so that none is left open when the fixture is torn down.
    panels.last()->reject();
}
