/*
 * Runs the PDF recap export from the festival store to the file on disk, with a recording renderer
 * and recorded platform calls in place of real ones. A test fills the store with setFestival,
 * turns it into a recap (artists plus file name), then hands that to an exporter, which renders
 * first and afterwards either asks for a path or writes into the share folder and offers a menu.
 * Results are read from signal spies, which have to be attached before the export call. No test
 * runs the event loop itself, so panels, menus and messages are expected by the time the call
 * returns.
 */
#include "RecapTestSupport.h"

#include "planning/RecapExport.h"
#include "planning/RecapExporter.h"

#include <QAction>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QSignalSpy>

#include <sys/stat.h>
#include <unistd.h>

using namespace scenovo;

namespace {

const QString kSaved = QStringLiteral("PDF export\u00e9 avec succ\u00e8s.");
// Ends with a line break because the system's reason follows on the next line; tests compare this
// part as a prefix, since the reason varies.
const QString kWriteFailed = QStringLiteral("Impossible d\u2019enregistrer le fichier PDF.\n");

// Uses lstat so that a symbolic link reports its own mode and not its target's. The mask keeps the
// permission bits plus setuid, setgid and sticky, so comparing with 0700 also fails if one of
// those is set. A missing path gives -1, which equals no real mode.
int modeOf(const QString &path)
{
    struct stat entry;
    return ::lstat(QFile::encodeName(path).constData(), &entry) == 0 ? int(entry.st_mode & 07777) : -1;
}

// Keeps the order of the list, so comparisons made with it check the order of artists as well as
// which ones are present.
QStringList names(const QList<Artist> &artists)
{
    QStringList result;
    for (const Artist &a : artists)
        result.append(a.name);
    return result;
}

class RecapExporterTest : public test::RecapFixture
{
protected:
    // Fills the platform hooks with recorders, so no browser, file manager or mail program starts
    // during a test. They capture the fixture and read its members when called, which lets a test
    // change the mailer afterwards. The share folder sits two levels below the temporary folder
    // and neither level exists yet, so sharing has to create both.
    RecapExporterTest()
    {
        platform.folder = outputs.filePath(QStringLiteral("runtime/scenovo-partage"));
        platform.openUrl = [this](const QUrl &url) {
            openedUrls.append(url);
            return true;
        };
        platform.findMailer = [this] { return mailer; };
        platform.startDetached = [this](const QString &program, const QStringList &arguments) {
            started.append(QStringList {program} + arguments);
            return true;
        };
    }

    // Clears the parent so that the unique_ptr is the sole owner, because a QObject parent would
    // also delete its children. The widget passed in still serves as the window to show panels and
    // menus over; null stands for having none.
    std::unique_ptr<RecapExporter> exporter(QWidget *over)
    {
        auto result = std::make_unique<RecapExporter>(*store, over, renderer(), platform);
        result->setParent(nullptr);
        return result;
    }

    // Handed over when an exporter is built, so a test that needs another folder sets it before
    // that point.
    SharePlatform platform;
    // An empty string here means that no mail program was found.
    QString mailer = QStringLiteral("/usr/bin/xdg-email");
    QList<QUrl> openedUrls;
    // One entry per launch, with the program first and its arguments after it.
    QList<QStringList> started;
};

} // namespace

// Accents are dropped, while spaces and slashes become hyphens: "Été/Hiver 2025" with the day
// "Samedi 12/07" gives "Ete-Hiver-2025-Samedi-12-07-demandes.pdf". The recap of all requests
// leaves the day out of its name.
TEST_F(RecapExporterTest, FileNamesFoldTheFestivalAndDayNames)
{
    struct Case
    {
        const char *festival;
        QStringList days;
        int selected; // index in days, -1 for none, -2 for an unknown id
        const char *currentDay;
        const char *allRequests;
    };
    // The last three rows cover the fallbacks. A selected id that matches no day uses the first
    // day's name, a festival without days uses the plain word "jour", and an empty festival name
    // leaves the hyphen that would have followed it.
    const Case cases[] = {
        {"F\u00eate de la Musique", {"Jour 1", "Jour 2"}, 0, "Fete-de-la-Musique-Jour-1-demandes.pdf",
            "Fete-de-la-Musique-toutes-les-demandes.pdf"},
        {"\u00c9t\u00e9/Hiver 2025", {"Jour 1", "Samedi 12/07"}, 1, "Ete-Hiver-2025-Samedi-12-07-demandes.pdf",
            "Ete-Hiver-2025-toutes-les-demandes.pdf"},
        {"A/B Fest", {"Jour 1", "Jour 2"}, -2, "A-B-Fest-Jour-1-demandes.pdf", "A-B-Fest-toutes-les-demandes.pdf"},
        {"Sans jour", {}, -1, "Sans-jour-jour-demandes.pdf", "Sans-jour-toutes-les-demandes.pdf"},
        {"", {}, -1, "-jour-demandes.pdf", "-toutes-les-demandes.pdf"},
    };
    for (const Case &c : cases) {
        QList<FestivalDay> days;
        for (const QString &name : c.days)
            days.append(day(name));
        // Stays empty for -1. For -2 a fresh id is made, which none of the days carries.
        std::optional<QUuid> selected;
        if (c.selected >= 0)
            selected = days.at(c.selected).id;
        else if (c.selected == -2)
            selected = QUuid::createUuid();
        setFestival(QString::fromUtf8(c.festival), days, selected, {});
        EXPECT_EQ(currentDayRecap(*store).fileName, QString::fromUtf8(c.currentDay)) << c.festival;
        EXPECT_EQ(allRequestsRecap(*store).fileName, QString::fromUtf8(c.allRequests)) << c.festival;
    }
}

// The day recap keeps artists of the selected day on any stage, plus those assigned to no day; the
// recap of all requests filters nothing.
TEST_F(RecapExporterTest, CurrentDayTakesEveryStageAndArtistsWithoutDay)
{
    const FestivalDay first = day(QStringLiteral("Jour 1"));
    const FestivalDay second = day(QStringLiteral("Jour 2"));
    // The artist of the other day comes first and the one without a day sits between two of the
    // selected day, so a recap that regrouped or reordered the list would be noticed.
    const QList<Artist> artists {
        artist(QStringLiteral("Autre jour"), second.id),
        artist(QStringLiteral("Grande"), first.id, QStringLiteral("GRANDE")),
        artist(QStringLiteral("Sans jour"), std::nullopt),
        artist(QStringLiteral("Club"), first.id, QStringLiteral("CLUB")),
    };
    setFestival(QStringLiteral("Fest"), {first, second}, first.id, artists);
    FestivalProfile profile = store->currentProject().profile;
    profile.selectedStage = QStringLiteral("CLUB"); // what the table shows does not narrow the export
    store->updateCurrentProfile(profile);

    EXPECT_EQ(names(currentDayRecap(*store).artists),
        (QStringList {QStringLiteral("Grande"), QStringLiteral("Sans jour"), QStringLiteral("Club")}));
    EXPECT_EQ(names(allRequestsRecap(*store).artists), names(artists));

    // With no day selected there is nothing to filter by, so all four artists are expected, even
    // though the festival has two days.
    setFestival(QStringLiteral("Fest"), {first, second}, std::nullopt, artists);
    EXPECT_EQ(names(currentDayRecap(*store).artists), names(artists));
}

TEST_F(RecapExporterTest, SavePanelWritesTheRenderedFile)
{
    setFestival(QStringLiteral("Fest"), {}, std::nullopt, {artist(QStringLiteral("A"), std::nullopt)});
    auto recap = exporter(&window);
    QSignalSpy messages(recap.get(), &RecapExporter::message);
    QSignalSpy panels(recap.get(), &RecapExporter::savePanelShown);

    recap->savePDFWithPanel(allRequestsRecap(*store));
    // The spy's first argument is the dialog itself, which the test then inspects and answers in
    // the user's place.
    ASSERT_EQ(panels.size(), 1);
    auto *panel = test::widgetAt<QFileDialog>(panels, 0);
    // widgetAt gives null when the widget is of another type, so this has to stop the test before
    // the pointer is used.
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->acceptMode(), QFileDialog::AcceptSave);
    EXPECT_EQ(panel->nameFilters(), QStringList {QStringLiteral("PDF (*.pdf)")});
    EXPECT_EQ(panel->defaultSuffix(), QStringLiteral("pdf"));
    // Overwriting must still be confirmed, and the dialog is what asks: the exporter gets a path
    // the user has already agreed to replace.
    EXPECT_FALSE(panel->testOption(QFileDialog::DontConfirmOverwrite));
    ASSERT_FALSE(panel->selectedFiles().isEmpty());
    EXPECT_EQ(QFileInfo(panel->selectedFiles().first()).fileName(), QStringLiteral("Fest-toutes-les-demandes.pdf"));
    EXPECT_TRUE(messages.isEmpty()) << "nothing is said before the panel is answered";
    // Rendering has happened although the panel is still unanswered. That order lets a render
    // failure be reported without asking for a path first.
    ASSERT_EQ(renderCalls.size(), 1);
    EXPECT_EQ(renderCalls.at(0).festivalName, QStringLiteral("Fest"));

    const QString path = outputs.filePath(QStringLiteral("recap.pdf"));
    test::RecapFixture::saveAs(panel, path);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages.at(0).at(0).toString(), kSaved);
    EXPECT_EQ(readFile(path), renderResult.bytes());
}

// After a cancel the output folder must be completely empty, which also rules out a share folder,
// since that would be created below it.
TEST_F(RecapExporterTest, CancelledPanelWritesAndSaysNothing)
{
    setFestival(QStringLiteral("Fest"), {}, std::nullopt, {artist(QStringLiteral("A"), std::nullopt)});
    auto recap = exporter(&window);
    QSignalSpy messages(recap.get(), &RecapExporter::message);
    QSignalSpy panels(recap.get(), &RecapExporter::savePanelShown);
    recap->savePDFWithPanel(allRequestsRecap(*store));
    ASSERT_EQ(panels.size(), 1);
    test::widgetAt<QFileDialog>(panels, 0)->reject();
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_TRUE(QDir(outputs.path()).isEmpty());
}

// A failed render ends both routes in the same way: one message, no panel, no menu and no share
// folder.
TEST_F(RecapExporterTest, RenderFailuresShowTheirSentenceAndNoPanel)
{
    setFestival(QStringLiteral("Fest"), {}, std::nullopt, {});
    struct Case
    {
        bool save;
        bool realRenderer;
        PDFExportError error;
        const char *sentence;
    };
    // The first two rows use the real renderer on a festival without artists, so the error comes
    // from its own check. The last two use the recording renderer, which returns the error stored
    // in the row.
    const Case cases[] = {
        {true, true, PDFExportError::noArtists, "Aucun artiste \u00e0 exporter."},
        {false, true, PDFExportError::noArtists, "Aucun artiste \u00e0 exporter."},
        {true, false, PDFExportError::renderFailed, "Impossible de g\u00e9n\u00e9rer le PDF."},
        {false, false, PDFExportError::renderFailed, "Impossible de g\u00e9n\u00e9rer le PDF."},
    };
    for (const Case &c : cases) {
        renderResult = c.error;
        // Built directly because the exporter() helper always passes the recording renderer, while
        // here the renderer depends on the row.
        RecapExporter recap(*store, &window, c.realRenderer ? defaultRecapRenderer() : renderer(), platform);
        QSignalSpy messages(&recap, &RecapExporter::message);
        QSignalSpy panels(&recap, &RecapExporter::savePanelShown);
        QSignalSpy menus(&recap, &RecapExporter::shareMenuShown);
        if (c.save)
            recap.savePDFWithPanel(currentDayRecap(*store));
        else
            recap.sharePDF(currentDayRecap(*store));
        ASSERT_EQ(messages.size(), 1) << c.sentence;
        EXPECT_EQ(messages.at(0).at(0).toString(), QString::fromUtf8(c.sentence));
        EXPECT_TRUE(panels.isEmpty());
        EXPECT_TRUE(menus.isEmpty());
        // The folder is made only after a successful render, so a failure leaves nothing behind on
        // disk.
        EXPECT_FALSE(QFileInfo::exists(platform.folder));
    }
}

TEST_F(RecapExporterTest, WriteFailuresGiveTheSentenceThenTheSystemReason)
{
    setFestival(QStringLiteral("Fest"), {}, std::nullopt, {artist(QStringLiteral("A"), std::nullopt)});
    // A regular file used as if it were a folder: "plain-file/recap.pdf" cannot be created by any
    // user, so this case works for the superuser too.
    const QString aFile = outputs.filePath(QStringLiteral("plain-file"));
    ASSERT_TRUE(QFile(aFile).open(QIODevice::WriteOnly));
    // The owner can enter and list this folder but cannot create a file in it.
    const QString readOnly = outputs.filePath(QStringLiteral("read-only"));
    ASSERT_TRUE(QDir().mkpath(readOnly));
    ASSERT_TRUE(QFile::setPermissions(readOnly, QFileDevice::ReadOwner | QFileDevice::ExeOwner));

    QStringList targets {aFile + QStringLiteral("/recap.pdf")};
    if (::geteuid() != 0) // permissions do not stop the superuser
        targets.append(readOnly + QStringLiteral("/recap.pdf"));
    for (const QString &target : targets) {
        auto recap = exporter(&window);
        QSignalSpy messages(recap.get(), &RecapExporter::message);
        QSignalSpy panels(recap.get(), &RecapExporter::savePanelShown);
        recap->savePDFWithPanel(allRequestsRecap(*store));
        ASSERT_EQ(panels.size(), 1);
        // Emits the signal by hand instead of accepting the dialog, so the dialog's own checks of
        // the path play no part and the exporter is the one that meets the failure.
        Q_EMIT test::widgetAt<QFileDialog>(panels, 0)->fileSelected(target);
        ASSERT_EQ(messages.size(), 1) << qPrintable(target);
        const QString text = messages.at(0).at(0).toString();
        EXPECT_TRUE(text.startsWith(kWriteFailed)) << qPrintable(text);
        EXPECT_GT(text.size(), kWriteFailed.size()) << "the system's reason follows";
        EXPECT_FALSE(QFileInfo::exists(target));
        // Emitting the signal does not close the dialog, so it is dismissed here before the next
        // target.
        test::widgetAt<QFileDialog>(panels, 0)->reject();
    }
}

TEST_F(RecapExporterTest, ShareWritesAPrivateFileAndOffersItsActions)
{
    setFestival(QStringLiteral("Fest"), {}, std::nullopt, {artist(QStringLiteral("A"), std::nullopt)});
    // Under this mask, files and folders made with the usual default modes end up as 0644 and
    // 0755. The 0600 and 0700 checked below therefore show that the exporter sets the modes
    // itself.
    const mode_t previous = ::umask(022);
    auto recap = exporter(&window);
    QSignalSpy messages(recap.get(), &RecapExporter::message);
    QSignalSpy menus(recap.get(), &RecapExporter::shareMenuShown);

    recap->sharePDF(allRequestsRecap(*store));
    const QString path = QDir(platform.folder).filePath(QStringLiteral("Fest-toutes-les-demandes.pdf"));
    EXPECT_EQ(readFile(path), renderResult.bytes());
    EXPECT_EQ(modeOf(platform.folder), 0700);
    EXPECT_EQ(modeOf(path), 0600);
    EXPECT_TRUE(messages.isEmpty()) << "the menu is the feedback";
    ASSERT_EQ(menus.size(), 1);
    auto *menu = test::widgetAt<QMenu>(menus, 0);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->parentWidget(), &window);
    QStringList texts;
    for (QAction *action : menu->actions())
        texts.append(action->text());
    EXPECT_EQ(texts,
        (QStringList {QStringLiteral("Ouvrir le PDF"), QStringLiteral("Afficher dans le dossier"),
            QStringLiteral("Joindre \u00e0 un e-mail\u2026")}));

    // The positions follow the order of the texts checked above: open the file, open its folder,
    // attach it to a mail.
    menu->actions().at(0)->trigger();
    menu->actions().at(1)->trigger();
    menu->actions().at(2)->trigger();
    // The second action opens the folder, not the file, and the mailer receives the path as a
    // separate argument, so spaces in it would need no quoting.
    EXPECT_EQ(openedUrls, (QList<QUrl> {QUrl::fromLocalFile(path), QUrl::fromLocalFile(platform.folder)}));
    EXPECT_EQ(started, (QList<QStringList> {{mailer, QStringLiteral("--attach"), path}}));

    // Sharing again replaces the file and offers the menu again.
    renderResult = QByteArray("%PDF-1.4 second");
    recap->sharePDF(allRequestsRecap(*store));
    EXPECT_EQ(readFile(path), QByteArray("%PDF-1.4 second"));
    EXPECT_EQ(modeOf(path), 0600);
    EXPECT_EQ(menus.size(), 2);
    EXPECT_TRUE(messages.isEmpty());
    // Hidden files are listed as well, so a temporary file left by either write would show up next
    // to the PDF.
    EXPECT_EQ(QDir(platform.folder).entryList(QDir::Files | QDir::Hidden), QStringList {QFileInfo(path).fileName()});
    ::umask(previous);
}

// The menu loses its mail entry when there is no mailer, going from three actions to two. Without
// a window there is no menu at all, and that is not reported as an error.
TEST_F(RecapExporterTest, ShareWithoutMailerOrWindowOffersLess)
{
    setFestival(QStringLiteral("Fest"), {}, std::nullopt, {artist(QStringLiteral("A"), std::nullopt)});
    // Takes effect although the hook was installed earlier, because findMailer reads this member
    // when it is called.
    mailer.clear();
    {
        auto recap = exporter(&window);
        QSignalSpy menus(recap.get(), &RecapExporter::shareMenuShown);
        recap->sharePDF(allRequestsRecap(*store));
        ASSERT_EQ(menus.size(), 1);
        EXPECT_EQ(test::widgetAt<QMenu>(menus, 0)->actions().size(), 2);
    }
    auto recap = exporter(nullptr);
    QSignalSpy messages(recap.get(), &RecapExporter::message);
    QSignalSpy menus(recap.get(), &RecapExporter::shareMenuShown);
    recap->sharePDF(allRequestsRecap(*store));
    EXPECT_TRUE(menus.isEmpty());
    EXPECT_TRUE(messages.isEmpty());
}

// A real folder that is too open gets tightened and used. Anything else in its place is refused
// with the write failure sentence, and no menu appears.
TEST_F(RecapExporterTest, ShareFolderIsMadePrivateOrRefused)
{
    setFestival(QStringLiteral("Fest"), {}, std::nullopt, {artist(QStringLiteral("A"), std::nullopt)});
    const QString elsewhere = outputs.filePath(QStringLiteral("elsewhere"));
    ASSERT_TRUE(QDir().mkpath(elsewhere));
    struct Case
    {
        const char *what;
        // Puts something at the share folder's path before the exporter sees it.
        std::function<void(const QString &folder)> plant;
        bool refused;
    };
    const Case cases[] = {
        {"open folder",
            [](const QString &folder) {
                QDir().mkpath(folder);
                // Qt keeps one hexadecimal digit each for owner, current user, group and others,
                // so this is 0755 on disk: others can enter the folder until the exporter changes
                // it to 0700.
                QFile::setPermissions(folder, QFileDevice::Permissions(0x7755));
            },
            false},
        {"link to another folder", [&elsewhere](const QString &folder) { QFile::link(elsewhere, folder); }, true},
        {"file in its place",
            [](const QString &folder) {
                QFile file(folder);
                file.open(QIODevice::WriteOnly);
            },
            true},
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        platform.folder = outputs.filePath(QStringLiteral("share-%1/scenovo-partage").arg(n++));
        // Creates the parent only, because the last part of the path has to stay free for the
        // link, file or folder that the row plants.
        QDir().mkpath(QFileInfo(platform.folder).absolutePath());
        c.plant(platform.folder);
        auto recap = exporter(&window);
        QSignalSpy messages(recap.get(), &RecapExporter::message);
        QSignalSpy menus(recap.get(), &RecapExporter::shareMenuShown);
        recap->sharePDF(allRequestsRecap(*store));
        if (c.refused) {
            ASSERT_EQ(messages.size(), 1);
            EXPECT_TRUE(messages.at(0).at(0).toString().startsWith(kWriteFailed));
            EXPECT_TRUE(menus.isEmpty());
        } else {
            EXPECT_TRUE(messages.isEmpty());
            // The mode is read without following links, so this confirms that the path itself is a
            // private folder.
            EXPECT_EQ(modeOf(platform.folder), 0700);
            EXPECT_EQ(menus.size(), 1);
        }
    }
    EXPECT_TRUE(QDir(elsewhere).isEmpty()) << "nothing is written through a planted link";
}
