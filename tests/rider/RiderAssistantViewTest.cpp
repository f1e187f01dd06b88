/*
 * Drives the rider assistant view as a user would and checks what it shows, stores and writes
 * back. The selected artist lives in a shared setting, the artists live in the store, and the view
 * keeps the analysis of the last file. Most tests follow one path: store a selection, open the
 * view, analyse a PDF, then apply the result or change something around it. A recurring rule is
 * that an analysis belongs to the artist shown when it was made and is dropped once another artist
 * takes that place.
 */
#include "support/MainWindowFixture.h"
#include "support/PdfFixtures.h"

#include "platform/UuidText.h"
#include "rider/RiderAssistantView.h"
#include "ui/SelectedArtistBinding.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QStackedWidget>

#include <atomic>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace scenovo;

namespace {

// Each call makes a new random id, while stage and times are the same for everyone, so artists
// differ by id, name and notes.
Artist artist(const QString &name, const QString &notes = QString())
{
    Artist a;
    a.id = QUuid::createUuid();
    a.name = name;
    a.stage = QStringLiteral("Grande Scène");
    a.showStart = QStringLiteral("21:00");
    a.showEnd = QStringLiteral("22:30");
    a.notes = notes;
    return a;
}

// Prepares two festivals and two PDFs but leaves the view unopened, so a test can change the
// stored selection or the festivals before calling open.
class RiderAssistantViewTest : public test::MainWindowFixture
{
protected:
    RiderAssistantViewTest()
    {
        alex = artist(QStringLiteral("alex"), QStringLiteral("Arrivée 18h"));
        zoe = artist(QStringLiteral("Zoé"));
        bob = artist(QStringLiteral("Bob"));
        // The rider never mentions IMAG, so this flag shows later that applying does not clear
        // what was already true. It has to be set before alex is copied into the project.
        alex.imag = true;
        FestivalProject project = festival(QStringLiteral("Les Nuits"));
        // The stored order differs from the sidebar's on purpose: the fallback to the first artist
        // means alex, although Bob heads the sidebar.
        project.artists = {alex, zoe, bob};
        other = festival(QStringLiteral("Autre"));
        other.artists = {artist(QStringLiteral("Camille"))};
        setFestivals({project, other});
        // A three-page rider with four detected items.
        riderPath = folder.filePath(QStringLiteral("rider.pdf"));
        EXPECT_TRUE(test::writeTextPdf(riderPath,
            {{QStringLiteral("Output resolution: 1920 × 1080"), QStringLiteral("Frame rate: 50Hz")},
                {QStringLiteral("Media server: Resolume Arena 7")}, {QStringLiteral("LED wall 12 x 4 m upstage")}}));
        letterPath = folder.filePath(QStringLiteral("letter.pdf"));
        EXPECT_TRUE(test::writeTextPdf(letterPath, {{QStringLiteral("Dear promoter,")}}));
    }

    ~RiderAssistantViewTest() override
    {
        // The view goes first, while the base fixture it draws on still exists; queued events then
        // run before that fixture is torn down.
        view.reset();
        QCoreApplication::processEvents();
    }

    RiderAssistantView &open()
    {
        // When called again, the new view is built before the old one is destroyed, so both exist
        // for a moment.
        view = std::make_unique<RiderAssistantView>(stores);
        view->resize(1280, 820);
        // Widgets report isVisible only inside a shown window, so the visibility checks depend on
        // this call.
        view->show();
        return *view;
    }

    // Writes the setting behind the view's back, which is also how a test plays the part of
    // another window.
    void storeSelection(const QString &text) { settings->setValue(QString::fromLatin1(kSelectedArtistIDKey), text); }
    QString storedSelection() const { return settings->stringValue(QString::fromLatin1(kSelectedArtistIDKey)); }

    // Matches both type and object name, so renaming a widget in the view makes this return null.
    template<typename T> T *child(const char *name) const { return view->findChild<T *>(QString::fromLatin1(name)); }
    QString headerName() const { return child<QLabel>("riderArtistName")->text(); }
    QListWidget *list() const { return child<QListWidget>("artistList"); }

    std::optional<QUuid> highlightedRow() const
    {
        QListWidgetItem *item = list()->currentItem();
        // Qt keeps the current item and the selected item apart: a row can stay current after its
        // selection is gone. Both are required for a highlight.
        if (!item || !item->isSelected())
            return std::nullopt;
        return item->data(Qt::UserRole).toUuid();
    }

    // Searches the current festival only. An unknown id gives a default Artist, so later
    // comparisons fail instead of the lookup itself.
    Artist stored(const QUuid &id) const
    {
        for (const Artist &a : store->currentProject().artists) {
            if (a.id == id)
                return a;
        }
        return {};
    }

    // Gives null both when no alert was ever created and when one exists but has been closed.
    QMessageBox *visibleAlert() const
    {
        auto *alert = child<QMessageBox>("riderAlert");
        return alert && alert->isVisible() ? alert : nullptr;
    }

    Artist alex, zoe, bob;
    FestivalProject other;
    QString riderPath;
    QString letterPath;
    std::unique_ptr<RiderAssistantView> view;
};

} // namespace

TEST_F(RiderAssistantViewTest, StoredSelectionDecidesTheArtist)
{
    struct Case
    {
        const char *label;
        QString stored;
        QString shown;
        std::optional<QUuid> highlighted;
    };
    // The shown artist and the highlighted row are separate results. An id that is valid but
    // matches nobody shows alex without highlighting a row, while empty or unreadable text shows
    // alex and highlights him.
    const Case cases[] = {
        {"empty", QString(), "alex", alex.id},
        {"present", uuidText(zoe.id), "Zoé", zoe.id},
        {"present, lower case", uuidText(bob.id).toLower(), "Bob", bob.id},
        {"absent", uuidText(QUuid::createUuid()), "alex", std::nullopt},
        {"garbage", QStringLiteral("not-a-uuid"), "alex", alex.id},
    };
    for (const Case &c : cases) {
        storeSelection(c.stored);
        open();
        EXPECT_EQ(headerName(), c.shown) << c.label;
        ASSERT_TRUE(view->selectedRiderArtist()) << c.label;
        EXPECT_EQ(view->selectedRiderArtist()->name, c.shown) << c.label;
        EXPECT_EQ(highlightedRow(), c.highlighted) << c.label;
        EXPECT_EQ(storedSelection(), c.stored) << c.label << ": showing writes nothing";
    }
}

TEST_F(RiderAssistantViewTest, SidebarIsInCodePointOrderAndFollowsTheStore)
{
    open();
    // Capital letters come before small ones in code point order: B is U+0042, Z is U+005A and a
    // is U+0061, so alex is last.
    EXPECT_EQ(view->sidebarArtistIDs(), QList<QUuid>({bob.id, zoe.id, alex.id}));
    auto *row = list()->itemWidget(list()->item(0));
    EXPECT_EQ(row->findChild<QLabel *>(QStringLiteral("artistRowDetail"))->text(),
        QStringLiteral("Grande Scène • 21:00–22:30"));

    const QUuid copy = store->addArtist();
    store->updateArtistStringField(copy, ArtistTextField::name, QStringLiteral("Bob"));
    EXPECT_EQ(view->sidebarArtistIDs(), QList<QUuid>({bob.id, copy, zoe.id, alex.id}))
        << "equal names keep stored order";

    store->selectProject(other.id);
    EXPECT_EQ(view->sidebarArtistIDs(), QList<QUuid>({other.artists.first().id}));
    EXPECT_EQ(headerName(), QStringLiteral("Camille"));
}

TEST_F(RiderAssistantViewTest, PickingARowSharesItAndClearsTheAnalysis)
{
    open();
    view->analyzeRiderFile(riderPath);
    ASSERT_TRUE(view->analysis());
    // Row 1 is Zoé, because the sidebar order is Bob, Zoé, alex.
    list()->setCurrentRow(1);
    EXPECT_EQ(storedSelection(), uuidText(zoe.id));
    // Ids are written in upper case, although the stored text is also accepted in lower case.
    EXPECT_EQ(storedSelection(), storedSelection().toUpper());
    EXPECT_EQ(headerName(), QStringLiteral("Zoé"));
    EXPECT_FALSE(view->analysis());

    // Clearing the selection stores the empty text: the first artist again.
    view->analyzeRiderFile(riderPath);
    ASSERT_TRUE(view->analysis());
    list()->clearSelection();
    EXPECT_EQ(storedSelection(), QString());
    EXPECT_EQ(headerName(), QStringLiteral("alex"));
    EXPECT_EQ(highlightedRow(), alex.id);
    // Falling back from Zoé to alex is a change of artist as well, so the second analysis goes
    // too.
    EXPECT_FALSE(view->analysis());
}

TEST_F(RiderAssistantViewTest, FestivalWithoutArtists)
{
    FestivalProject empty = festival(QStringLiteral("Vide"));
    setFestivals({empty});
    open();
    EXPECT_EQ(headerName(), QStringLiteral("Sélectionne un artiste"));
    EXPECT_FALSE(child<QPushButton>("analyzeButton")->isEnabled());
    EXPECT_FALSE(child<QPushButton>("applyButton")->isEnabled());
    EXPECT_FALSE(view->handleRiderDrop({}));
    // The return value says whether the drop was taken, not whether it worked: an empty drop is
    // refused, while this one is accepted and answered with an error.
    EXPECT_TRUE(view->handleRiderDrop({QUrl::fromLocalFile(riderPath)}));
    ASSERT_TRUE(view->errorMessage());
    EXPECT_EQ(*view->errorMessage(), QStringLiteral("Sélectionne d'abord un artiste dans la liste."));
    ASSERT_NE(visibleAlert(), nullptr);
    EXPECT_EQ(visibleAlert()->informativeText(), *view->errorMessage());
    EXPECT_FALSE(view->analysis());
}

TEST_F(RiderAssistantViewTest, ShowsWhatWasDetected)
{
    open();
    view->handleRiderImport(QString());
    EXPECT_FALSE(view->analysis()) << "a cancelled picker does nothing";
    view->handleRiderImport(riderPath);
    ASSERT_TRUE(view->analysis());
    EXPECT_EQ(child<QLabel>("riderFileName")->text(), QStringLiteral("rider.pdf"));
    // The four are resolution, frame rate, media server and the LED flag.
    EXPECT_EQ(child<QLabel>("riderSummary")->text(), QStringLiteral("3 page(s) • 4 information(s) détectée(s)"));
    EXPECT_EQ(child<QLabel>("valueResolution")->text(), QStringLiteral("1920×1080"));
    EXPECT_EQ(child<QLabel>("valuePrimaryInput")->text(), QStringLiteral("Non détecté"));
    EXPECT_TRUE(child<QLabel>("flagLED")->property("detected").toBool());
    EXPECT_FALSE(child<QLabel>("flagIMAG")->property("detected").toBool());
    EXPECT_FALSE(child<QWidget>("riderDropZone")->isVisible()) << "no drop zone over a shown analysis";
    EXPECT_TRUE(child<QWidget>("riderResults")->isVisible());
}

TEST_F(RiderAssistantViewTest, ApplyWritesValuesFlagsAndAppendsNotes)
{
    open();
    view->analyzeRiderFile(riderPath);
    child<QPushButton>("applyButton")->click();
    ASSERT_TRUE(view->appliedMessage());
    EXPECT_EQ(*view->appliedMessage(), QStringLiteral("Les données détectées ont été appliquées à alex."));
    ASSERT_NE(visibleAlert(), nullptr);
    // Pressing OK clears the message along with the alert, but not the analysis, which makes the
    // second apply below possible.
    visibleAlert()->findChild<QPushButton *>(QStringLiteral("riderAlertOK"))->click();
    EXPECT_FALSE(view->appliedMessage());
    ASSERT_TRUE(view->analysis()) << "applying keeps the analysis";

    // Applying twice leaves the values as they were but adds the note again.
    view->applyAnalysisToArtist();
    const Artist after = stored(alex.id);
    EXPECT_EQ(after.resolution, QStringLiteral("1920×1080"));
    EXPECT_EQ(after.frameRate, QStringLiteral("50 Hz"));
    EXPECT_EQ(after.mediaServer, QStringLiteral("Resolume Arena"));
    EXPECT_EQ(after.primaryInput, alex.primaryInput) << "an empty value leaves the field";
    EXPECT_EQ(after.ledUpstage, true) << "an empty flag turns true";
    EXPECT_TRUE(after.imag) << "a true flag stays when the rider does not mention it";
    // Each addition is set off by a blank line, and the text already there is kept in front.
    EXPECT_EQ(after.notes, QStringLiteral("Arrivée 18h\n\nAnalyse rider : rider.pdf\n\nAnalyse rider : rider.pdf"));
    EXPECT_EQ(stored(zoe.id), zoe) << "other artists untouched";
}

TEST_F(RiderAssistantViewTest, AnEmptyAnalysisTouchesOnlyTheNotes)
{
    storeSelection(uuidText(zoe.id));
    open();
    view->analyzeRiderFile(letterPath);
    ASSERT_TRUE(view->analysis());
    EXPECT_EQ(view->analysis()->detectedItemCount(), 0);
    view->applyAnalysisToArtist();
    // Starting from a full copy of Zoé makes the comparison fail if any field besides the notes
    // was touched. Her notes were empty, so no blank line precedes the addition.
    Artist expected = zoe;
    expected.notes = QStringLiteral("Analyse rider : letter.pdf");
    EXPECT_EQ(stored(zoe.id), expected);
}

TEST_F(RiderAssistantViewTest, AnotherArtistShownDropsTheAnalysis)
{
    struct Case
    {
        const char *label;
        // Runs while the view is open and holds an analysis, so it tests the reaction to a live
        // change.
        std::function<void()> change;
        bool keepsAnalysis;
    };
    const Case cases[] = {
        {"another window picks Zoé", [this] { storeSelection(uuidText(zoe.id)); }, false},
        {"the festival changes", [this] { store->selectProject(other.id); }, false},
        {"the artist is deleted", [this] { store->deleteArtist(alex.id); }, false},
        {"another artist is edited",
            [this] { store->updateArtistStringField(bob.id, ArtistTextField::notes, QStringLiteral("x")); }, true},
    };
    for (const Case &c : cases) {
        // The case before may have deleted alex or switched festival, so the full list is put back
        // each time, under the id already stored.
        FestivalProject project = festival(QStringLiteral("Les Nuits"));
        project.id = store->projects().first().id;
        project.artists = {alex, zoe, bob};
        setFestivals({project, other});
        storeSelection(uuidText(alex.id));
        open();
        view->analyzeRiderFile(riderPath);
        ASSERT_TRUE(view->analysis()) << c.label;
        c.change();
        EXPECT_EQ(view->analysis().has_value(), c.keepsAnalysis) << c.label;
        // Taken after the change, so the comparison below sees only what applying would write.
        const QList<FestivalProject> before = store->projects();
        view->applyAnalysisToArtist();
        if (!c.keepsAnalysis) {
            EXPECT_EQ(store->projects(), before) << c.label << ": nothing written";
            EXPECT_FALSE(view->appliedMessage()) << c.label;
            EXPECT_TRUE(child<QWidget>("riderDropZone")->isVisible()) << c.label;
        } else {
            EXPECT_EQ(stored(alex.id).resolution, QStringLiteral("1920×1080")) << c.label;
        }
    }
}

// Opening a named pipe for reading normally blocks until a writer appears, which would freeze the
// window. The message must therefore come without waiting for the pipe.
TEST_F(RiderAssistantViewTest, FilesThatAreNotPDFsGiveTheirMessageAtOnce)
{
    const QString fifo = folder.filePath(QStringLiteral("pipe.pdf"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString text = folder.filePath(QStringLiteral("notes.pdf"));
    {
        QFile file(text);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("just words, no PDF");
    }
    const QString scanned = folder.filePath(QStringLiteral("scan.pdf"));
    ASSERT_TRUE(test::writeImageOnlyPdf(scanned));

    const QString unreadable = QStringLiteral("Le rider PDF n’a pas pu être ouvert.");
    // Two entries are not files on disk at all, a folder and a web address, and they get the same
    // message as broken content.
    const std::pair<QUrl, QString> cases[] = {
        {QUrl::fromLocalFile(fifo), unreadable},
        {QUrl::fromLocalFile(folder.path()), unreadable},
        {QUrl::fromLocalFile(text), unreadable},
        {QUrl(QStringLiteral("http://example.invalid/rider.pdf")), unreadable},
        {QUrl::fromLocalFile(scanned),
            QStringLiteral("Aucun texte exploitable n’a été trouvé. Le PDF est peut-être scanné.")},
    };
    open();
    for (const auto &[url, message] : cases) {
        // Should the pipe be waited on, the watchdog opens its other end so the test ends and fails.
        std::atomic<bool> done = false;
        std::atomic<bool> rescued = false;
        std::thread watchdog([&] {
            // Fifty waits of 100 ms give the view about five seconds; checking done on each round
            // lets the thread stop soon after a quick answer.
            for (int i = 0; i < 50 && !done; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            if (!done) {
                rescued = true;
                // O_NONBLOCK makes this open fail at once when nobody is reading, so the watchdog
                // cannot hang itself. If a reader is waiting, opening and closing the pipe
                // releases it with an end of file.
                const int fd = ::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK);
                if (fd >= 0)
                    ::close(fd);
            }
        });
        QElapsedTimer timer;
        timer.start();
        EXPECT_TRUE(view->handleRiderDrop({url}));
        // Must be set before the join, or the thread would use up its five seconds and report a
        // rescue. Up to here the loop uses only non-fatal checks, because returning with a thread
        // still unjoined would end the program.
        done = true;
        watchdog.join();
        EXPECT_FALSE(rescued) << url.toString().toStdString();
        EXPECT_LT(timer.elapsed(), 5000) << url.toString().toStdString();
        ASSERT_TRUE(view->errorMessage()) << url.toString().toStdString();
        EXPECT_EQ(*view->errorMessage(), message) << url.toString().toStdString();
        ASSERT_NE(visibleAlert(), nullptr);
        // Dismissing the alert clears the error, so the next file cannot pass on a message left
        // over from this one.
        visibleAlert()->findChild<QPushButton *>(QStringLiteral("riderAlertOK"))->click();
        EXPECT_FALSE(view->errorMessage());
        EXPECT_FALSE(view->analysis());
    }
}
