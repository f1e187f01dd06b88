/*
 * Drives the PDF export sheet as a user would: open it on a list of artists, tick rows, press
 * export and answer the save panel. The helpers find child widgets by object name, and the fixture
 * records each render call and supplies the result the renderer hands back. Rendering comes before
 * the save panel, so a render failure shows an alert and no panel. A successful save closes the
 * sheet, while a cancelled panel or a failure leaves it open with its ticks unchanged.
 */
#include "RecapTestSupport.h"

#include "planning/PDFExportSheet.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using namespace scenovo;

namespace {

class PDFExportSheetTest : public test::RecapFixture
{
protected:
    // The sheet is a child of the fixture's window but is owned by the returned pointer. A test
    // holds it in a local variable, so it is destroyed, and leaves its parent, before the window
    // goes.
    std::unique_ptr<PDFExportSheet> openSheet(const QList<Artist> &artists)
    {
        auto sheet = std::make_unique<PDFExportSheet>(*store, artists, &window, renderer());
        window.show();
        sheet->open();
        return sheet;
    }

    // Collects label texts in the order findChildren walks the sheet, which the sorting test
    // compares with the expected order of the rows.
    static QStringList rowTexts(const PDFExportSheet &sheet, const char *labelName)
    {
        QStringList texts;
        for (QLabel *label : sheet.findChildren<QLabel *>(QString::fromLatin1(labelName)))
            texts.append(label->text());
        return texts;
    }

    static QList<QCheckBox *> checks(const PDFExportSheet &sheet)
    {
        return sheet.findChildren<QCheckBox *>(QStringLiteral("artistCheck"));
    }

    // Finds a row by the artist id stored as a property on its check box, so it works whatever
    // order the rows are sorted in. Returns null when no row carries that id.
    static QCheckBox *checkOf(const PDFExportSheet &sheet, const Artist &artist)
    {
        for (QCheckBox *check : checks(sheet)) {
            if (check->property("artistID").toUuid() == artist.id)
                return check;
        }
        return nullptr;
    }

    static QString countText(const PDFExportSheet &sheet)
    {
        return sheet.findChild<QLabel *>(QStringLiteral("selectionCount"))->text();
    }

    static QPushButton *buttonOf(const PDFExportSheet &sheet, const char *name)
    {
        return sheet.findChild<QPushButton *>(QString::fromLatin1(name));
    }

    // Presses export and returns the save panel it opened, or null.
    static QFileDialog *exportAndGetPanel(PDFExportSheet &sheet)
    {
        // The spy has to exist before the click, because the signal is looked for as soon as the
        // click returns.
        QSignalSpy panels(&sheet, &PDFExportSheet::savePanelShown);
        QTest::mouseClick(buttonOf(sheet, "exportButton"), Qt::LeftButton);
        return panels.isEmpty() ? nullptr : test::widgetAt<QFileDialog>(panels, 0);
    }

    // Null means that no alert was raised, which several tests check for directly.
    static QMessageBox *alertOf(const PDFExportSheet &sheet)
    {
        return sheet.findChild<QMessageBox *>(QStringLiteral("exportMessage"));
    }
};

} // namespace

// Rows sort by the show start as text, so 00:30 comes before 09:00 although it falls after
// midnight, and the long dash sorts behind the digits. The two 21:00 artists keep the order they
// were given in.
TEST_F(PDFExportSheetTest, ListsByShowStartTextWithTiesInGivenOrder)
{
    const QList<Artist> artists {
        artist(QStringLiteral("Premier \u00e0 21h"), std::nullopt, QStringLiteral("MAIN"), QStringLiteral("21:00")),
        artist(QStringLiteral("Sans heure"), std::nullopt, QStringLiteral("CLUB"), QStringLiteral("\u2014")),
        artist(QStringLiteral("Matin"), std::nullopt, QStringLiteral("MAIN"), QStringLiteral("09:00")),
        artist(
            QStringLiteral("<b>Second</b> \u00e0 21h"), std::nullopt, QStringLiteral("MAIN"), QStringLiteral("21:00")),
        artist(QStringLiteral("Apr\u00e8s minuit"), std::nullopt, QStringLiteral("CLUB"), QStringLiteral("00:30")),
        artist(QStringLiteral("Soir"), std::nullopt, QStringLiteral("MAIN"), QStringLiteral("18:00")),
    };
    auto sheet = openSheet(artists);
    EXPECT_EQ(rowTexts(*sheet, "artistName"),
        (QStringList {QStringLiteral("Apr\u00e8s minuit"), QStringLiteral("Matin"), QStringLiteral("Soir"),
            QStringLiteral("Premier \u00e0 21h"), QStringLiteral("<b>Second</b> \u00e0 21h"),
            QStringLiteral("Sans heure")}));
    EXPECT_EQ(rowTexts(*sheet, "artistTime"),
        (QStringList {QStringLiteral("00:30"), QStringLiteral("09:00"), QStringLiteral("18:00"),
            QStringLiteral("21:00"), QStringLiteral("21:00"), QStringLiteral("\u2014")}));
    EXPECT_EQ(rowTexts(*sheet, "artistStage"),
        (QStringList {QStringLiteral("CLUB"), QStringLiteral("MAIN"), QStringLiteral("MAIN"), QStringLiteral("MAIN"),
            QStringLiteral("MAIN"), QStringLiteral("CLUB")}));
    // One artist is named with bold tags. Plain text format makes the tags appear as typed, in
    // line with the name expected above.
    for (QLabel *label : sheet->findChildren<QLabel *>(QStringLiteral("artistName")))
        EXPECT_EQ(label->textFormat(), Qt::PlainText);
    EXPECT_EQ(sheet->windowModality(), Qt::WindowModal);
}

TEST_F(PDFExportSheetTest, TicksCountAndEnableExport)
{
    const QList<Artist> artists {artist(QStringLiteral("A"), std::nullopt), artist(QStringLiteral("B"), std::nullopt),
        artist(QStringLiteral("C"), std::nullopt)};
    auto sheet = openSheet(artists);
    QPushButton *exportButton = buttonOf(*sheet, "exportButton");
    // Counts afresh on each call, so it can be used again after every click.
    auto ticked = [&] {
        int n = 0;
        for (QCheckBox *check : checks(*sheet))
            n += check->isChecked() ? 1 : 0;
        return n;
    };
    EXPECT_EQ(ticked(), 3);
    EXPECT_EQ(countText(*sheet), QStringLiteral("3 artiste(s) s\u00e9lectionn\u00e9(s)"));
    EXPECT_TRUE(exportButton->isEnabled());

    QTest::mouseClick(buttonOf(*sheet, "clearSelectionButton"), Qt::LeftButton);
    EXPECT_EQ(ticked(), 0);
    EXPECT_EQ(countText(*sheet), QStringLiteral("0 artiste(s) s\u00e9lectionn\u00e9(s)"));
    EXPECT_FALSE(exportButton->isEnabled());

    // Row B is ticked alone by a click and unticked by the same click below, so the button must go
    // on and off with the count moving between 0 and 1.
    checkOf(*sheet, artists.at(1))->click();
    EXPECT_EQ(sheet->selectedIDs(), QSet<QUuid> {artists.at(1).id});
    EXPECT_EQ(countText(*sheet), QStringLiteral("1 artiste(s) s\u00e9lectionn\u00e9(s)"));
    EXPECT_TRUE(exportButton->isEnabled());
    checkOf(*sheet, artists.at(1))->click();
    EXPECT_FALSE(exportButton->isEnabled());

    QTest::mouseClick(buttonOf(*sheet, "selectAllButton"), Qt::LeftButton);
    EXPECT_EQ(ticked(), 3);
    EXPECT_EQ(sheet->selectedIDs().size(), 3);
}

TEST_F(PDFExportSheetTest, EmptyDayOffersNothingToExport)
{
    auto sheet = openSheet({});
    EXPECT_TRUE(checks(*sheet).isEmpty());
    EXPECT_EQ(countText(*sheet), QStringLiteral("0 artiste(s) s\u00e9lectionn\u00e9(s)"));
    EXPECT_FALSE(buttonOf(*sheet, "exportButton")->isEnabled());
    // Select all has no rows to tick here, so it must not enable the export by itself.
    QTest::mouseClick(buttonOf(*sheet, "selectAllButton"), Qt::LeftButton);
    EXPECT_FALSE(buttonOf(*sheet, "exportButton")->isEnabled());
}

// The names reach the renderer in the order of the list given to the sheet, not the order shown.
// The sheet sorts 18:00 before 23:00, yet Tard is expected first because it comes first in the
// list.
TEST_F(PDFExportSheetTest, ChosenArtistsReachTheRendererInTheGivenOrder)
{
    const QList<Artist> artists {
        artist(QStringLiteral("Tard"), std::nullopt, QStringLiteral("MAIN"), QStringLiteral("23:00")),
        artist(QStringLiteral("Retir\u00e9"), std::nullopt, QStringLiteral("MAIN"), QStringLiteral("22:00")),
        artist(QStringLiteral("T\u00f4t"), std::nullopt, QStringLiteral("MAIN"), QStringLiteral("18:00")),
    };
    setFestival(QStringLiteral("A/B Fest"), {}, std::nullopt, artists);
    auto sheet = openSheet(artists);
    // Every row starts ticked, so this click takes the 22:00 artist out of the export.
    checkOf(*sheet, artists.at(1))->click();
    QFileDialog *panel = exportAndGetPanel(*sheet);
    // The render call is already recorded while the save panel is still open and unanswered.
    ASSERT_EQ(renderCalls.size(), 1);
    EXPECT_EQ(renderCalls.at(0).festivalName, QStringLiteral("A/B Fest"));
    EXPECT_EQ(renderCalls.at(0).artistNames, (QStringList {QStringLiteral("Tard"), QStringLiteral("T\u00f4t")}));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->acceptMode(), QFileDialog::AcceptSave);
    EXPECT_EQ(panel->defaultSuffix(), QStringLiteral("pdf"));
    // The suggested name starts with the festival's name, in which the slash and the space both
    // become hyphens: A/B Fest gives A-B-Fest.
    EXPECT_EQ(
        QFileInfo(panel->selectedFiles().value(0)).fileName(), QStringLiteral("A-B-Fest-artistes-selectionnes.pdf"));
    // Dismisses the panel so that it does not stay open when the sheet is destroyed.
    panel->reject();
}

TEST_F(PDFExportSheetTest, SavedFileClosesTheSheet)
{
    setFestival(QStringLiteral("\u00c9t\u00e9 Sonore"), {}, std::nullopt, {});
    auto sheet = openSheet({artist(QStringLiteral("A"), std::nullopt)});
    QSignalSpy accepted(sheet.get(), &QDialog::accepted);
    QFileDialog *panel = exportAndGetPanel(*sheet);
    ASSERT_NE(panel, nullptr);
    // Accented letters lose their accents in the file name and the space becomes a hyphen.
    EXPECT_EQ(
        QFileInfo(panel->selectedFiles().value(0)).fileName(), QStringLiteral("Ete-Sonore-artistes-selectionnes.pdf"));
    const QString path = outputs.filePath(QStringLiteral("choisis.pdf"));
    saveAs(panel, path);
    // The file must hold exactly the bytes the renderer returned.
    EXPECT_EQ(readFile(path), renderResult.bytes());
    EXPECT_EQ(accepted.size(), 1);
    EXPECT_FALSE(sheet->isVisible());
    EXPECT_EQ(alertOf(*sheet), nullptr);
}

TEST_F(PDFExportSheetTest, CancelAndFailuresKeepTheSheetAndItsTicks)
{
    const QList<Artist> artists {artist(QStringLiteral("A"), std::nullopt), artist(QStringLiteral("B"), std::nullopt)};
    // A regular file stands where the write case needs a folder. No file can be created beneath
    // it, so saving to x.pdf under it fails whatever the user's rights are.
    const QString aFile = outputs.filePath(QStringLiteral("plain-file"));
    // The temporary QFile creates the file and closes it again at the end of the statement.
    ASSERT_TRUE(QFile(aFile).open(QIODevice::WriteOnly));
    // One way for the export to end without a saved file. The sheet must look the same after each
    // of them, apart from the alert.
    struct Case
    {
        const char *what;
        std::optional<PDFExportError> renderError;
        QString savePath; // empty: the panel is cancelled
        const char *alert; // null: no alert; else how its text starts
    };
    const Case cases[] = {
        {"cancelled panel", std::nullopt, QString(), nullptr},
        {"render failure", PDFExportError::renderFailed, QString(), "Impossible de g\u00e9n\u00e9rer le PDF."},
        {"write failure", std::nullopt, aFile + QStringLiteral("/x.pdf"),
            "Impossible d\u2019enregistrer le fichier PDF.\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Set for every case, so that a render error from one case does not carry over to the
        // next.
        renderResult = c.renderError ? PDFExportResult(*c.renderError) : PDFExportResult(QByteArray("%PDF"));
        auto sheet = openSheet(artists);
        // Unticks A, so a selection of B alone has to survive the failure. Had everything stayed
        // ticked, a sheet that reset its ticks would go unnoticed.
        checkOf(*sheet, artists.at(0))->click();
        QFileDialog *panel = exportAndGetPanel(*sheet);
        // The panel must be missing in exactly the case where rendering failed.
        EXPECT_EQ(panel == nullptr, c.renderError.has_value());
        // An empty path cancels the panel. Otherwise the signal that reports a chosen file is
        // emitted by hand, which starts the save without going through the dialog's own checks of
        // the path.
        if (panel && c.savePath.isEmpty())
            panel->reject();
        else if (panel)
            Q_EMIT panel->fileSelected(c.savePath);
        EXPECT_TRUE(sheet->isVisible());
        EXPECT_EQ(sheet->selectedIDs(), QSet<QUuid> {artists.at(1).id});
        QMessageBox *alert = alertOf(*sheet);
        if (!c.alert) {
            EXPECT_EQ(alert, nullptr);
            continue;
        }
        // Stops the test here when there is no alert, since the checks below read through the
        // pointer.
        ASSERT_NE(alert, nullptr);
        EXPECT_TRUE(alert->isVisible());
        EXPECT_EQ(alert->windowTitle(), QStringLiteral("Export PDF"));
        EXPECT_TRUE(alert->informativeText().startsWith(QString::fromUtf8(c.alert)))
            << qPrintable(alert->informativeText());
        // Emitting fileSelected does not close the dialog as accepting it would, so the panel from
        // the write case is dismissed here.
        if (panel)
            panel->reject();
    }
}

TEST_F(PDFExportSheetTest, CancelButtonCloses)
{
    auto sheet = openSheet({artist(QStringLiteral("A"), std::nullopt)});
    QSignalSpy rejected(sheet.get(), &QDialog::rejected);
    QTest::mouseClick(buttonOf(*sheet, "cancelButton"), Qt::LeftButton);
    EXPECT_EQ(rejected.size(), 1);
    EXPECT_FALSE(sheet->isVisible());
    // Cancelling must leave without rendering anything.
    EXPECT_TRUE(renderCalls.isEmpty());
}
