/*
 * Exercises the festival manager window against a real store: deletion, archiving, logos, LED
 * screens, days, typing and documents. Window tests fill the store, open a view on the same
 * stores, act through view methods or child widgets found by object name, then read the outcome
 * back from the store. The store is therefore the shared state that links an action to its check,
 * and replacing its festivals also updates a view that is already open. Logo preparation is
 * additionally tested alone, on images built in memory.
 */
#include "support/MainWindowFixture.h"

#include "festivals/FestivalDocumentThumbnail.h"
#include "festivals/FestivalManagerView.h"
#include "festivals/LogoPreparation.h"
#include "platform/ReferenceDate.h"

#include <QBuffer>
#include <QCheckBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <sys/stat.h>

using namespace scenovo;

namespace {

// Input files are written to the fixture's folder, and the links a view wants to open collect in a
// list that tests can inspect.
class FestivalManagerTest : public test::MainWindowFixture
{
protected:
    // The opener is replaced before the view is shown, so opening a document only records its URL
    // and starts no desktop application. The caller owns the view, and the callback captures the
    // fixture, which must outlive it.
    std::unique_ptr<FestivalManagerView> openView()
    {
        auto view = std::make_unique<FestivalManagerView>(stores);
        view->setDocumentOpener([this](const QUrl &url) { opened.append(url); });
        view->show();
        return view;
    }

    // Returns a copy of the current festival's profile, so call it again after each action: a
    // value kept from earlier does not follow the store.
    FestivalProfile profile() const { return store->currentProject().profile; }

    // The prefix becomes part of the name that an import records, which is why tests expect
    // "in-plan.txt" for "plan.txt". The file is closed on return, so its bytes are on disk before
    // anyone uses the path.
    QString writeFile(const QString &name, const QByteArray &bytes)
    {
        const QString path = QDir(folder.path()).filePath(QStringLiteral("in-") + name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    static QByteArray png(const QImage &image)
    {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return bytes;
    }

    // The format has an alpha channel, so filling with a transparent colour really gives
    // transparent pixels.
    static QImage solid(int w, int h, QColor color = Qt::red)
    {
        QImage image(w, h, QImage::Format_ARGB32);
        image.fill(color);
        return image;
    }

    QList<QUrl> opened;
};

// An import error gives an invalid size of -1 by -1, which matches no expected size, so a failed
// preparation shows up as a plain mismatch.
QSize decodedSize(const std::variant<QByteArray, LogoImportError> &result)
{
    const auto *bytes = std::get_if<QByteArray>(&result);
    return bytes ? QImage::fromData(*bytes, "PNG").size() : QSize();
}

} // namespace

TEST_F(FestivalManagerTest, DeletionTargetsTitleAndMessage)
{
    const FestivalProject a = festival(QStringLiteral("Alpha"));
    const FestivalProject b = festival(QStringLiteral("Bêta"));
    const FestivalProject c = festival(QString());
    setFestivals({a, b, c});
    struct Case
    {
        const char *label;
        QSet<QUuid> sidebar;
        QUuid current;
        QList<QUuid> pending;
        QString title;
        bool plural;
    };
    // With no sidebar selection the current festival is the target. The two-row case lists c
    // before a, yet expects a first, because pending festivals follow the order of the store and
    // not that of the selection.
    const QList<Case> cases {
        {"nothing selected: the current festival", {}, b.id, {b.id}, QStringLiteral("Supprimer « Bêta » ?"), false},
        {"one row", {a.id}, a.id, {a.id}, QStringLiteral("Supprimer « Alpha » ?"), false},
        {"two rows, store order", {c.id, a.id}, a.id, {a.id, c.id}, QStringLiteral("Supprimer 2 festivals ?"), true},
        {"an empty name", {c.id}, c.id, {c.id}, QStringLiteral("Supprimer «  » ?"), false},
    };
    for (const Case &test : cases) {
        SCOPED_TRACE(test.label);
        store->selectProject(test.current);
        auto view = openView();
        view->setSelectedProjectIDs(test.sidebar);
        view->requestDeletionOfSelection();
        QList<QUuid> pending;
        for (const FestivalProject &project : view->festivalsPendingDeletion())
            pending.append(project.id);
        EXPECT_EQ(pending, test.pending);
        // Stops the test here if no dialog opened, since the next lines dereference it.
        ASSERT_NE(view->deletionDialog(), nullptr);
        EXPECT_EQ(view->deletionDialog()->text(), test.title);
        EXPECT_EQ(view->deletionDialog()->informativeText().startsWith(QStringLiteral("Ces festivals")), test.plural);
        // Rejecting must clear the pending list and keep all three festivals, which also leaves
        // the store intact for the next case.
        view->deletionDialog()->reject();
        EXPECT_TRUE(view->festivalsPendingDeletion().isEmpty());
        EXPECT_EQ(store->projects().size(), 3);
    }
}

TEST_F(FestivalManagerTest, ReturnConfirmsAndEscapeOrCancelDeleteNothing)
{
    const FestivalProject a = festival(QStringLiteral("Alpha"));
    const FestivalProject b = festival(QStringLiteral("Bêta"));
    struct Case
    {
        const char *label;
        std::function<void(QMessageBox *)> answer;
        int remaining;
    };
    // The last value is the number of festivals left out of two: only Return deletes the selected
    // one.
    const QList<Case> cases {
        {"Return", [](QMessageBox *box) { QTest::keyClick(box, Qt::Key_Return); }, 1},
        {"Escape", [](QMessageBox *box) { QTest::keyClick(box, Qt::Key_Escape); }, 2},
        {"Annuler", [](QMessageBox *box) { box->findChild<QPushButton *>(QStringLiteral("cancelDeletion"))->click(); },
            2},
    };
    for (const Case &test : cases) {
        SCOPED_TRACE(test.label);
        // The store is refilled for every case because the Return case removes a festival from it.
        setFestivals({a, b});
        auto view = openView();
        view->setSelectedProjectIDs({a.id});
        view->requestDeletionOfSelection();
        QMessageBox *box = view->deletionDialog();
        ASSERT_NE(box, nullptr);
        test.answer(box);
        EXPECT_EQ(store->projects().size(), test.remaining);
        EXPECT_TRUE(view->festivalsPendingDeletion().isEmpty());
        // After a real deletion the right festival must survive, and the deleted id must not
        // linger in the sidebar selection.
        if (test.remaining == 1) {
            EXPECT_EQ(store->projects().first().id, b.id);
            EXPECT_TRUE(view->selectedProjectIDs().isEmpty());
        }
    }
}

TEST_F(FestivalManagerTest, SidebarSectionsArchiveRestoreAndNew)
{
    const FestivalProject a = festival(QStringLiteral("Alpha"));
    const FestivalProject archived = festival(QStringLiteral("Rangé"), QString(), true);
    setFestivals({a});
    auto view = openView();
    EXPECT_EQ(view->sidebar()->topLevelItemCount(), 1) << "no empty Archives header";
    EXPECT_EQ(view->sidebar()->topLevelItem(0)->text(0), QStringLiteral("Festivals actifs"));

    // The only active festival, archived: it stays current and Archiver turns off.
    view->archiveSelection();
    EXPECT_TRUE(profile().isArchived);
    EXPECT_EQ(store->selectedProjectID(), a.id);
    EXPECT_FALSE(view->isArchiveEnabled());
    EXPECT_FALSE(view->findChild<QPushButton *>(QStringLiteral("archiveFestivals"))->isEnabled());

    // Starts again with one festival in each section, so both headers appear and exactly one row
    // offers a restore button.
    setFestivals({a, archived});
    view->setSelectedProjectIDs({a.id});
    ASSERT_EQ(view->sidebar()->topLevelItemCount(), 2);
    EXPECT_EQ(view->sidebar()->topLevelItem(1)->text(0), QStringLiteral("Archives"));
    // Widgets released with deleteLater() stay children until this event is delivered. Without the
    // flush, the search below could also find buttons of old rows and the count of one would fail.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); // the rows the list replaced
    QList<QPushButton *> restore = view->sidebar()->findChildren<QPushButton *>(QStringLiteral("restore"));
    ASSERT_EQ(restore.size(), 1);
    restore.first()->click();
    // Lets work queued by the click finish before the store is checked.
    QCoreApplication::processEvents();
    // Restoring makes the restored festival current, while the sidebar selection stays on the
    // other one: the two notions are separate.
    EXPECT_EQ(store->selectedProjectID(), archived.id);
    EXPECT_FALSE(profile().isArchived);
    EXPECT_EQ(view->selectedProjectIDs(), QSet<QUuid>({a.id})) << "restoring keeps the sidebar selection";

    // Creating a festival, unlike restoring one, moves both the current festival and the sidebar
    // selection to the new entry, which goes last in the store.
    view->findChild<QPushButton *>(QStringLiteral("newFestival"))->click();
    const QUuid created = store->selectedProjectID();
    EXPECT_EQ(store->projects().last().id, created);
    EXPECT_EQ(view->selectedProjectIDs(), QSet<QUuid>({created}));
    const QList<QTreeWidgetItem *> selected = view->sidebar()->selectedItems();
    ASSERT_EQ(selected.size(), 1);
    EXPECT_EQ(selected.first()->text(0), QStringLiteral("NOUVEAU FESTIVAL"));
}

TEST_F(FestivalManagerTest, CtrlDeleteInATextFieldDeletesAWordOnly)
{
    setFestivals({festival(QStringLiteral("Les Nuits"))});
    auto view = openView();
    QCoreApplication::processEvents();
    view->activateWindow();
    // Keyboard focus only takes effect in an active window, so the test waits for activation
    // before setting it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(view.get()));
    auto *name = view->findChild<QLineEdit *>(QStringLiteral("festivalName"));
    name->setFocus();
    // From position 0, deleting the next word removes "Les" and the space after it, leaving
    // "Nuits".
    name->setCursorPosition(0);
    QTest::keyClick(name, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(view->deletionDialog(), nullptr);
    EXPECT_EQ(name->text(), QStringLiteral("Nuits"));
    EXPECT_EQ(profile().name, QStringLiteral("Nuits"));

    // The same shortcut with the focus on the list asks for a deletion instead, so the focused
    // widget decides what the keys do.
    view->sidebar()->setFocus();
    QTest::keyClick(view->sidebar(), Qt::Key_Delete, Qt::ControlModifier);
    ASSERT_NE(view->deletionDialog(), nullptr);
    EXPECT_EQ(view->festivalsPendingDeletion().size(), 1);
}

TEST_F(FestivalManagerTest, PrepareLogoDataSizes)
{
    struct Case
    {
        QSize in;
        QSize out;
    };
    // The longer side is capped at 1800 and the ratio kept: 4000 x 1000 is scaled by 0.45 to 1800
    // x 450. Smaller images are not enlarged. The short side never drops to zero: 1 x 5000 would
    // scale to a width of 0.36 but keeps one pixel.
    const QList<Case> cases {{{4000, 1000}, {1800, 450}}, {{500, 300}, {500, 300}}, {{1800, 1800}, {1800, 1800}},
        {{2701, 1}, {1800, 1}}, {{1, 5000}, {1, 1800}}};
    for (const Case &test : cases) {
        SCOPED_TRACE(testing::Message() << test.in.width() << "x" << test.in.height());
        EXPECT_EQ(decodedSize(prepareLogoData(solid(test.in.width(), test.in.height()))), test.out);
    }
    EXPECT_EQ(std::get<LogoImportError>(prepareLogoData(QImage())), LogoImportError::invalidImage);
}

TEST_F(FestivalManagerTest, PrepareLogoDataKeepsTransparency)
{
    QImage image = solid(40, 20, Qt::transparent);
    // Paints the left half blue and leaves the right half transparent. At 40 x 20 the image is
    // below the size cap, so the pixels can be compared exactly.
    for (int x = 0; x < 20; ++x)
        for (int y = 0; y < 20; ++y)
            image.setPixelColor(x, y, Qt::blue);
    const QImage out = QImage::fromData(std::get<QByteArray>(prepareLogoData(image)), "PNG");
    EXPECT_EQ(out.pixelColor(35, 10).alpha(), 0);
    EXPECT_EQ(out.pixelColor(5, 10), QColor(Qt::blue));
}

TEST_F(FestivalManagerTest, LogoFilesOfEachImageFormatArePrepared)
{
    struct Case
    {
        const char *format;
        const char *fileName;
        int quality;
        bool alpha;
    };
    // Quality 100 makes WebP lossless, so its transparent half survives.
    const Case cases[] = {{"PNG", "logo.png", -1, true}, {"JPEG", "logo.jpg", 95, false},
        {"TIFF", "logo.tiff", -1, true}, {"WEBP", "logo.webp", 100, true}, {"BMP", "logo.bmp", -1, false}};
    // Twice the allowed width, so each format also goes through scaling: 3600 x 200 becomes 1800 x
    // 100, and the blue half ends at x = 900. The samples at 400 and 1400 lie well inside each
    // half.
    QImage image = solid(3600, 200, Qt::transparent);
    for (int x = 0; x < 1800; ++x)
        for (int y = 0; y < 200; ++y)
            image.setPixelColor(x, y, Qt::blue);

    setFestivals({festival(QStringLiteral("Formats"))});
    auto view = openView();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.format);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        ASSERT_TRUE(buffer.open(QIODevice::WriteOnly));
        ASSERT_TRUE(image.save(&buffer, c.format, c.quality)) << "no writer for this format";
        // Clears the logo of the previous format, so that a failed import cannot pass by leaving
        // the old data in place.
        view->removeLogo(FestivalManagerView::LogoKind::festival);
        view->importLogo(FestivalManagerView::LogoKind::festival,
            QUrl::fromLocalFile(writeFile(QString::fromLatin1(c.fileName), bytes)));
        EXPECT_FALSE(view->logoImportError()) << view->logoImportError()->toStdString();
        ASSERT_TRUE(profile().logoData);
        const QImage out = QImage::fromData(*profile().logoData, "PNG");
        EXPECT_EQ(out.size(), QSize(1800, 100));
        EXPECT_GE(out.pixelColor(400, 50).blue(), 250); // JPEG is lossy
        // The JPEG and BMP cases are expected to come back opaque, since their files do not carry
        // the transparency here.
        EXPECT_EQ(out.pixelColor(1400, 50).alpha(), c.alpha ? 0 : 255);
    }
}

TEST_F(FestivalManagerTest, LogoImportErrorsAndFirstDropOnly)
{
    setFestivals({festival(QStringLiteral("Logo"))});
    auto view = openView();
    using Kind = FestivalManagerView::LogoKind;
    // The extension says PNG but the content is text, so the error must come from decoding and not
    // from the file name.
    const QString notImage = writeFile(QStringLiteral("texte.png"), "ceci n'est pas une image");
    view->importLogo(Kind::festival, QUrl::fromLocalFile(notImage));
    EXPECT_EQ(view->logoImportError(), QStringLiteral("Le fichier sélectionné ne contient pas une image valide."));
    EXPECT_FALSE(profile().logoData);
    EXPECT_FALSE(profile().useFestivalLogo);

    // A remote address and a folder are both refused as inaccessible, before the question of a
    // valid image arises.
    for (const QUrl &url : {QUrl(QStringLiteral("https://example.org/logo.png")), QUrl::fromLocalFile(folder.path())}) {
        view->importLogo(Kind::operatorLogo, url);
        EXPECT_EQ(view->logoImportError(), QStringLiteral("Le fichier sélectionné n’est pas accessible."));
        EXPECT_FALSE(profile().operatorLogoData);
    }

    const QString wide = writeFile(QStringLiteral("wide.png"), png(solid(3600, 100)));
    const QString other = writeFile(QStringLiteral("other.png"), png(solid(10, 10)));
    // An empty drop is not handled. With several files only the first counts: 3600 x 100 gives the
    // 1800 x 50 logo, and the text file at the end raises no matter.
    EXPECT_FALSE(view->handleLogoDrop(Kind::festival, {}));
    EXPECT_TRUE(view->handleLogoDrop(
        Kind::festival, {QUrl::fromLocalFile(wide), QUrl::fromLocalFile(other), QUrl::fromLocalFile(notImage)}));
    ASSERT_TRUE(profile().logoData);
    EXPECT_EQ(QImage::fromData(*profile().logoData).size(), QSize(1800, 50));
    EXPECT_TRUE(profile().useFestivalLogo);

    view->removeLogo(Kind::festival);
    EXPECT_FALSE(profile().logoData);
    EXPECT_FALSE(profile().useFestivalLogo);
    auto *section = view->findChild<QWidget *>(QStringLiteral("festivalLogo"));
    auto *toggle = section->findChild<QCheckBox *>();
    EXPECT_FALSE(toggle->isEnabled());
    // Enabling the box by force gets past the disabled state, so the click tests the rule behind
    // it: the show flag cannot turn on while there is no logo data.
    toggle->setEnabled(true);
    toggle->click();
    EXPECT_FALSE(profile().useFestivalLogo) << "no show flag without data";
}

TEST_F(FestivalManagerTest, LEDCountResizesWhenEditingEnds)
{
    struct Case
    {
        QString text;
        int length; // from three locations
    };
    // Whole numbers from 0 to 50 resize the list, with a sign or leading zero allowed: "+4" and
    // "04" both give 4. Text outside that rule leaves the three locations alone, including "51", a
    // trailing space, an empty field and a number one beyond the signed 64-bit range.
    const QList<Case> cases {{"3", 3}, {"51", 3}, {"-2", 3}, {"3 ", 3}, {"2.5", 3}, {"abc", 3}, {"+4", 4}, {"04", 4},
        {"0", 0}, {"-0", 0}, {"", 3}, {"9223372036854775808", 3}, {"50", 50}, {"1", 1}};
    for (const Case &test : cases) {
        SCOPED_TRACE(test.text.toStdString());
        FestivalProject project = festival(QStringLiteral("LED"));
        project.profile.ledScreens = QStringList {"a", "b", "c"};
        setFestivals({project});
        auto view = openView();
        view->setLEDScreenCount(test.text);
        // The typed text is stored as it stands, even when it is no usable count; only the list of
        // locations waits for the end of editing.
        EXPECT_EQ(profile().ledScreenCount, test.text);
        EXPECT_EQ(profile().ledScreens->size(), 3) << "not resized while typing";
        view->applyLEDScreenCount();
        EXPECT_EQ(profile().ledScreenCount, test.text);
        EXPECT_EQ(profile().ledScreens->size(), test.length);
        // The window must show one location field per stored entry, so the resize has to reach the
        // widgets as well.
        EXPECT_EQ(view->findChildren<QLineEdit *>(QStringLiteral("ledLocation")).size(), test.length);
    }
}

TEST_F(FestivalManagerTest, LEDCountKeepsLeadingTextsAndTypingLosesNothing)
{
    FestivalProject project = festival(QStringLiteral("LED"));
    project.profile.ledScreenCount = QStringLiteral("5");
    project.profile.ledScreens = QStringList {"un", "deux", "trois", "quatre", "cinq"};
    setFestivals({project});
    auto view = openView();
    // Shrinking from five to two keeps the first two texts and drops the rest from the end.
    view->setLEDScreenCount(QStringLiteral("2"));
    view->applyLEDScreenCount();
    EXPECT_EQ(profile().ledScreens, QStringList({"un", "deux"}));

    FestivalProject twelve = festival(QStringLiteral("Douze"));
    twelve.profile.ledScreenCount = QStringLiteral("12");
    QStringList locations;
    for (int i = 0; i < 12; ++i)
        locations.append(QStringLiteral("écran %1").arg(i));
    twelve.profile.ledScreens = locations;
    setFestivals({twelve});
    auto *count = view->findChild<QLineEdit *>(QStringLiteral("ledCount"));
    count->setFocus();
    count->selectAll();
    // Typing "13" passes through "1". If each keystroke resized the list, eleven of the twelve
    // locations would already be lost at that point.
    QTest::keyClicks(count, QStringLiteral("13"));
    EXPECT_EQ(profile().ledScreenCount, QStringLiteral("13"));
    EXPECT_EQ(profile().ledScreens->mid(0, 12), locations);
    // Return ends the editing: the list grows to 13 and the first twelve texts stay unchanged.
    QTest::keyClick(count, Qt::Key_Return);
    ASSERT_EQ(profile().ledScreens->size(), 13);
    EXPECT_EQ(profile().ledScreens->mid(0, 12), locations);
}

TEST_F(FestivalManagerTest, DeleteDayCases)
{
    FestivalProject project = festival(QStringLiteral("Jours"));
    // The added days follow the first one at intervals of 86400 seconds, one day each.
    FestivalDay second {QUuid::createUuid(), QStringLiteral("Jour 2"), project.profile.days[0].date + 86400};
    FestivalDay third {QUuid::createUuid(), QStringLiteral("Jour 3"), project.profile.days[0].date + 2 * 86400};
    project.profile.days += {second, third};
    const QUuid first = project.profile.days[0].id;
    struct Case
    {
        const char *label;
        int dayCount;
        std::optional<QUuid> selected;
        QUuid removed;
        int remaining;
        std::optional<QUuid> selectedAfter;
    };
    // Deleting the selected day moves the selection to the first one; deleting another day, or
    // having no selection, leaves it as it was. The last remaining day cannot be deleted, and an
    // unknown id changes nothing.
    const QList<Case> cases {
        {"selected third of three", 3, third.id, third.id, 2, first},
        {"unselected first of three", 3, second.id, first, 2, second.id},
        {"no selection stays none", 3, std::nullopt, second.id, 2, std::nullopt},
        {"only day", 1, first, first, 1, first},
        {"unknown id", 3, first, QUuid::createUuid(), 3, first},
    };
    for (const Case &test : cases) {
        SCOPED_TRACE(test.label);
        FestivalProject copy = project;
        // Keeps only the first days of the list, so the case with a single day contains just the
        // first.
        copy.profile.days = copy.profile.days.mid(0, test.dayCount);
        copy.profile.selectedDayID = test.selected;
        setFestivals({copy});
        auto view = openView();
        view->deleteDay(test.removed);
        EXPECT_EQ(profile().days.size(), test.remaining);
        EXPECT_EQ(profile().selectedDayID, test.selectedAfter);
        // The delete button follows the same rule as the method and is disabled once a single day
        // remains.
        EXPECT_EQ(
            view->findChildren<QPushButton *>(QStringLiteral("deleteDay")).first()->isEnabled(), test.remaining >= 2);
    }
}

TEST_F(FestivalManagerTest, AddDayAfterDeletionAndDatesAcrossTimeZones)
{
    FestivalProject project = festival(QStringLiteral("Jours"));
    project.profile.days.append({QUuid::createUuid(), QStringLiteral("Jour 2"), project.profile.days[0].date + 86400});
    setFestivals({project});
    auto view = openView();
    // The day that remains is already called "Jour 2", and the added one, second in the list, gets
    // that name too. Day names can repeat, so code must tell days apart by id.
    view->deleteDay(project.profile.days[0].id);
    view->findChild<QPushButton *>(QStringLiteral("addDay"))->click();
    ASSERT_EQ(profile().days.size(), 2);
    EXPECT_EQ(profile().days[1].name, QStringLiteral("Jour 2"));
    EXPECT_EQ(profile().selectedDayID, profile().days[1].id);

    const QByteArray saved = qgetenv("TZ");
    for (const char *zone : {"America/Los_Angeles", "Pacific/Auckland", "UTC"}) {
        SCOPED_TRACE(zone);
        qputenv("TZ", zone);
        // Makes the C library read the changed variable, so local time conversions use the new
        // zone.
        tzset();
        const QUuid day = profile().days[0].id;
        // Read after the zone switch, because the same stored instant has a different local time
        // in each zone. Changing the date must then keep this time of day.
        const QTime before = fromReferenceSeconds(profile().days[0].date).toLocalTime().time();
        view->setDayDate(QDate(2027, 7, 14), day);
        const QDateTime stored = fromReferenceSeconds(profile().days[0].date).toLocalTime();
        EXPECT_EQ(stored.date(), QDate(2027, 7, 14));
        EXPECT_EQ(stored.time(), before);
        EXPECT_EQ(view->findChildren<QDateEdit *>(QStringLiteral("dayDate")).first()->date(), QDate(2027, 7, 14));
    }
    qputenv("TZ", saved);
    tzset();
}

TEST_F(FestivalManagerTest, TypingKeepsTextFocusAndCursor)
{
    FestivalProject project = festival(QString());
    // One empty stage and one empty LED location give the view a field of each kind to type into.
    project.profile.stages = {QString()};
    project.profile.ledScreens = QStringList {QString()};
    setFestivals({project});
    auto view = openView();
    QCoreApplication::processEvents();
    view->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(view.get()));
    struct Case
    {
        const char *objectName;
        std::function<QString()> stored;
    };
    const QList<Case> cases {
        {"festivalName", [this] { return profile().name; }},
        {"stageName", [this] { return profile().stages.value(0); }},
        {"ledLocation", [this] { return profile().ledScreens->value(0); }},
    };
    // The trailing spaces must survive in the store: trimming during typing would make it
    // impossible to type a space between two words.
    const QString typed = QStringLiteral("Grande Scene  ");
    for (const Case &test : cases) {
        SCOPED_TRACE(test.objectName);
        auto *field = view->findChild<QLineEdit *>(QString::fromLatin1(test.objectName));
        ASSERT_NE(field, nullptr);
        field->setFocus();
        QTest::keyClicks(field, typed);
        EXPECT_EQ(test.stored(), typed);
        // Comparing pointers shows that the widget is still the same one. A rebuilt field would
        // lose the focus and the cursor even if its text were right.
        EXPECT_EQ(view->findChild<QLineEdit *>(QString::fromLatin1(test.objectName)), field) << "not rebuilt";
        EXPECT_TRUE(field->hasFocus());
        EXPECT_EQ(field->cursorPosition(), typed.size());
        // Typing at the start catches an update that writes the text back into the field, since
        // that would move the cursor to the end instead of leaving it at 1.
        QTest::keyClick(field, Qt::Key_Home);
        QTest::keyClicks(field, QStringLiteral("x"));
        EXPECT_EQ(test.stored(), QStringLiteral("x") + typed);
        EXPECT_EQ(field->cursorPosition(), 1);
    }
}

TEST_F(FestivalManagerTest, DocumentImportsOnlyLocalRegularFiles)
{
    setFestivals({festival(QStringLiteral("Docs"))});
    auto view = openView();
    const QString first = writeFile(QStringLiteral("rider.pdf"), "%PDF-1.4");
    const QString third = writeFile(QStringLiteral("plan.txt"), "plan");
    const QString fifo = QDir(folder.path()).filePath(QStringLiteral("pipe"));
    // A named pipe exists on disk but is no regular file; reading one without a writer could
    // block, so the import has to refuse it.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString missing = QDir(folder.path()).filePath(QStringLiteral("absent.pdf"));

    // The missing file sits between two good ones: both are still imported, in order, and the
    // error is reported all the same.
    view->importFestivalDocuments(
        {QUrl::fromLocalFile(first), QUrl::fromLocalFile(missing), QUrl::fromLocalFile(third)},
        FestivalDocumentCategory::technical);
    ASSERT_EQ(profile().technicalDocuments->size(), 2);
    EXPECT_EQ(profile().technicalDocuments->at(1).originalName, QStringLiteral("in-plan.txt"));
    EXPECT_EQ(view->documentImportError(), FestivalManagerView::inaccessibleFileMessage());
    auto *group = view->findChild<QWidget *>(QStringLiteral("documents-technical"));
    EXPECT_EQ(group->findChildren<QWidget *>(QStringLiteral("documentRow")).size(), 2);
    EXPECT_EQ(group->findChild<QLabel *>(QStringLiteral("badge"))->text(), QStringLiteral("2"));

    for (const QUrl &url : {QUrl::fromLocalFile(fifo), QUrl::fromLocalFile(folder.path()),
             QUrl(QStringLiteral("http://example.org/a.pdf"))}) {
        SCOPED_TRACE(url.toString().toStdString());
        view->importFestivalDocuments({url}, FestivalDocumentCategory::visuals3D);
        // Accepts either an absent list or an empty one, since both mean that nothing was
        // imported.
        EXPECT_FALSE(profile().visuals3D && !profile().visuals3D->isEmpty());
        EXPECT_EQ(view->documentImportError(), FestivalManagerView::inaccessibleFileMessage());
    }
}

TEST_F(FestivalManagerTest, OpeningNeverRunsADocument)
{
    setFestivals({festival(QStringLiteral("Docs"))});
    auto view = openView();
    const QString script = writeFile(QStringLiteral("setup.sh"), "#!/bin/sh\necho hi\n");
    // Sets the executable bits on the source, so the later check shows that the imported copy does
    // not inherit them.
    QFile::setPermissions(script, QFile::permissions(script) | QFile::ExeOwner | QFile::ExeUser);
    const QString desktop
        = writeFile(QStringLiteral("launch.desktop"), "[Desktop Entry]\nType=Application\nName=x\nExec=/bin/true\n");
    const QString pdf = writeFile(QStringLiteral("plan.pdf"), "%PDF-1.4\n");
    view->importFestivalDocuments({QUrl::fromLocalFile(script), QUrl::fromLocalFile(desktop), QUrl::fromLocalFile(pdf)},
        FestivalDocumentCategory::technical);
    const QList<ArtistDocument> documents = *profile().technicalDocuments;
    ASSERT_EQ(documents.size(), 3);
    const QString copy
        = *store->festivalDocumentPath(documents[0], FestivalDocumentCategory::technical, store->currentProject());
    EXPECT_FALSE(QFileInfo(copy).isExecutable());

    for (const ArtistDocument &document : documents)
        view->openFestivalDocument(document, FestivalDocumentCategory::technical);
    // The script and the desktop entry open the folder that holds their copies, while the PDF
    // opens as a file. The recorded URLs follow the order of the calls.
    ASSERT_EQ(opened.size(), 3);
    EXPECT_EQ(opened[0].toLocalFile(), QFileInfo(copy).absolutePath());
    EXPECT_EQ(opened[1].toLocalFile(), QFileInfo(copy).absolutePath());
    EXPECT_TRUE(opened[2].toLocalFile().endsWith(QStringLiteral("in-plan.pdf")));
}

TEST_F(FestivalManagerTest, PreviewsAndPlaceholders)
{
    setFestivals({festival(QStringLiteral("Docs"))});
    auto view = openView();
    // The upper-case extension checks that images are recognised whatever the case of their name.
    const QString image = writeFile(QStringLiteral("PLAN.PNG"), png(solid(4000, 3000, Qt::green)));
    const QString gone = writeFile(QStringLiteral("gone.jpg"), png(solid(10, 10)));
    view->importFestivalDocuments(
        {QUrl::fromLocalFile(image), QUrl::fromLocalFile(gone)}, FestivalDocumentCategory::pixelMapping);
    const QList<ArtistDocument> documents = *profile().pixelMappingDocuments;
    ASSERT_EQ(documents.size(), 2);
    // Removes the stored copy rather than the source file, because the thumbnail is read from the
    // copy.
    QFile::remove(
        *store->festivalDocumentPath(documents[1], FestivalDocumentCategory::pixelMapping, store->currentProject()));
    // A fresh window reads the files as they are now.
    auto again = openView();
    auto *group = again->findChild<QWidget *>(QStringLiteral("documents-pixelMapping"));
    const QList<QLabel *> thumbs = group->findChildren<QLabel *>(QStringLiteral("thumbnail"));
    ASSERT_EQ(thumbs.size(), 2);
    // The pixmap fills the whole 96 x 54 frame. Fitting a 4:3 image entirely inside it would give
    // 72 x 54.
    EXPECT_EQ(thumbs[0]->pixmap().size(), QSize(96, 54));
    EXPECT_TRUE(thumbs[1]->pixmap().isNull());
    EXPECT_EQ(thumbs[1]->property("placeholder").toString(), QStringLiteral("photo"));

    // A keystroke elsewhere decodes nothing again.
    const int decoded = documentThumbnailDecodeCount();
    QTest::keyClicks(again->findChild<QLineEdit *>(QStringLiteral("festivalName")), QStringLiteral("ab"));
    EXPECT_EQ(documentThumbnailDecodeCount(), decoded);
}
