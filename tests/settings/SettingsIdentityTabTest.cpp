/*
 * Checks how the festival logo and the second, company logo are imported, switched on, previewed
 * and removed. Tests put a starting state into the store with setLogos(), act through the tab's
 * buttons, file panel or apply functions, then read the profile back from the store and the
 * previews from the tab. A spy on projectsChanged counts the writes, which shows both that an
 * accepted action is written once and that a failed or cancelled one writes nothing. Image files
 * are generated into a temporary directory.
 */
#include "support/SettingsFixture.h"

#include "settings/SettingsIdentityTab.h"
#include "settings/SettingsLogoPreview.h"
#include "ui/LogoFile.h"

#include <QBuffer>
#include <QCheckBox>
#include <QFileDialog>
#include <QImage>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>

namespace scenovo {
namespace {

// Encodes a generated picture in memory, so the tests need no image files. A quality of -1 leaves
// the choice to Qt's encoder for the format.
QByteArray imageBytes(const QSize &size, const char *format, int quality = -1)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor(40, 120, 200));
    // Puts one white pixel in every seventh column, so the picture is not a single flat colour.
    // The row wraps at the height: in a 64 × 32 image, x = 35 lands on row 3. The height must be
    // above zero.
    for (int x = 0; x < size.width(); x += 7)
        image.setPixelColor(x, x % size.height(), Qt::white);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format, quality);
    return bytes;
}

class SettingsIdentityTabTest : public test::SettingsFixture
{
protected:
    SettingsIdentityTab *tab() const { return view->identityTab(); }

    QString writeFile(const QString &name, const QByteArray &bytes)
    {
        // The QFile is closed when this function returns, so the content is on disk before the
        // caller uses the path.
        const QString path = dir.filePath(name);
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        return path;
    }

    // Writes straight to the store and not through the tab. All four logo fields are set, so
    // leaving out the last two arguments clears the company logo and its switch.
    void setLogos(const std::optional<QByteArray> &festival, bool useFestival,
        const std::optional<QByteArray> &operatorLogo = std::nullopt, bool useOperator = false)
    {
        // Changes a copy of the current profile and hands it back whole, which keeps the fields
        // that have nothing to do with logos.
        FestivalProfile profile = currentProfile();
        profile.logoData = festival;
        profile.useFestivalLogo = useFestival;
        profile.operatorLogoData = operatorLogo;
        profile.useOperatorLogo = useOperator;
        store->updateCurrentProfile(profile);
    }

    QTemporaryDir dir;
    QByteArray png = imageBytes(QSize(64, 32), "PNG");
};

TEST_F(SettingsIdentityTabTest, ShowToggleStaysOffWithoutALogoAndIsWrittenEitherWay)
{
    struct Case
    {
        bool operatorLogo;
        bool hasLogo;
        bool stored;
    };
    // The switch may be stored as on only where the same side has a logo; both sides follow the
    // same rule.
    const Case cases[] {{false, false, false}, {false, true, true}, {true, false, false}, {true, true, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.operatorLogo << c.hasLogo);
        const std::optional<QByteArray> logo = c.hasLogo ? std::optional<QByteArray>(png) : std::nullopt;
        if (c.operatorLogo)
            setLogos(std::nullopt, false, logo, false);
        else
            setLogos(logo, false);
        QCheckBox *toggle = c.operatorLogo ? tab()->operatorLogoToggle() : tab()->festivalLogoToggle();
        // The click has to mean "turn on", so the test stops if the box is already checked.
        ASSERT_FALSE(toggle->isChecked());

        // Created after setLogos(), so that call's own write is not counted.
        QSignalSpy writes(store.get(), &FestivalStore::projectsChanged);
        toggle->click();
        // One write is expected even when there is no logo; it stores the switch as off, and the
        // box has to go back with it.
        EXPECT_EQ(writes.count(), 1);
        const FestivalProfile profile = currentProfile();
        EXPECT_EQ(c.operatorLogo ? profile.useOperatorLogo : profile.useFestivalLogo, c.stored);
        EXPECT_EQ(toggle->isChecked(), c.stored);
    }
    EXPECT_EQ(tab()->festivalLogoToggle()->text(), QStringLiteral("Afficher le logo du festival à la place du nom"));
    EXPECT_EQ(tab()->operatorLogoToggle()->text(), QStringLiteral("Afficher un second logo sous le festival"));
}

TEST_F(SettingsIdentityTabTest, ImportThroughThePanelStoresTheBytesAndTurnsTheSwitchOn)
{
    const QByteArray jpeg = imageBytes(QSize(3000, 1000), "JPG", 95);
    const QString path = writeFile(QStringLiteral("grand logo.jpg"), jpeg);
    tab()->chooseFestivalLogoButton()->click();
    QFileDialog *panel = tab()->logoPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->fileMode(), QFileDialog::ExistingFile);
    // Not modal, so the open panel does not block the other windows.
    EXPECT_EQ(panel->windowModality(), Qt::NonModal);
    ASSERT_EQ(panel->nameFilters().size(), 1);
    for (const char *pattern : {"*.png", "*.jpg", "*.jpeg", "*.gif", "*.bmp"})
        EXPECT_TRUE(panel->nameFilters().first().contains(QLatin1String(pattern))) << pattern;

    QSignalSpy writes(store.get(), &FestivalStore::projectsChanged);
    // The spy already exists at this point, so it sees whatever the selection and the acceptance
    // write.
    panel->selectFile(path);
    // accept() is protected in QFileDialog, so it is called through the meta-object.
    QMetaObject::invokeMethod(panel, "accept");
    // The bytes and the switch arrive in one write, so no listener sees a new logo with the switch
    // still off.
    EXPECT_EQ(writes.count(), 1);
    const FestivalProfile profile = currentProfile();
    ASSERT_TRUE(profile.logoData.has_value());
    // The file's own bytes are stored. Scaling or encoding the JPEG again would change them.
    EXPECT_EQ(*profile.logoData, jpeg);
    EXPECT_TRUE(profile.useFestivalLogo);
    EXPECT_TRUE(tab()->festivalLogoToggle()->isChecked());
    EXPECT_FALSE(view->errorMessage().has_value());

    // Scaled down into the 220 × 90 box, aspect kept, on a 10 px padded card.
    SettingsLogoPreview *preview = tab()->festivalPreview();
    EXPECT_TRUE(preview->isShowingImage());
    // The width is the limit: 3000 shrinks to 220, and 1000 × 220 / 3000 is 73.3, so 73. With 10
    // px on each side the card is 240 × 93.
    EXPECT_EQ(preview->imageSize(), QSize(220, 73));
    EXPECT_EQ(preview->size(), QSize(240, 93));
}

TEST_F(SettingsIdentityTabTest, CancelledPanelChangesNothing)
{
    tab()->chooseOperatorLogoButton()->click();
    QFileDialog *panel = tab()->logoPanel();
    ASSERT_NE(panel, nullptr);
    QSignalSpy writes(store.get(), &FestivalStore::projectsChanged);
    // A valid file is selected before the panel is rejected, so the selection alone must not
    // import it.
    panel->selectFile(writeFile(QStringLiteral("logo.png"), png));
    panel->reject();
    EXPECT_EQ(writes.count(), 0);
    EXPECT_FALSE(currentProfile().operatorLogoData.has_value());
}

TEST_F(SettingsIdentityTabTest, ImportFailuresShowTheirTextAndLeaveTheFestivalAlone)
{
    // The first 40 bytes hold the 8-byte PNG signature and the 25-byte header chunk, so the start
    // still looks like a PNG. The 64 bytes appended after them are no image data, and decoding has
    // to fail.
    QByteArray damaged = png.left(40);
    damaged.append(QByteArray(64, '\x5a'));
    const QString directory = dir.filePath(QStringLiteral("dossier"));
    QDir().mkpath(directory);
    struct Case
    {
        QString path;
        QString message;
    };
    // Content that is no readable image gets one shared text, even with a .png name. A missing
    // file and a directory each get a text that names the path's last part.
    const Case cases[] {
        {writeFile(QStringLiteral("abîmé.png"), damaged), corruptFileMessage()},
        {writeFile(QStringLiteral("notes.png"), QByteArray("pas une image")), corruptFileMessage()},
        {dir.filePath(QStringLiteral("parti.png")), QStringLiteral("Le fichier « parti.png » n’existe pas.")},
        {directory, QStringLiteral("Le fichier « dossier » n’a pas pu être ouvert.")},
    };
    EXPECT_EQ(
        corruptFileMessage(), QStringLiteral("Le fichier n’a pas pu être ouvert, car il n’est pas au bon format."));

    const QByteArray previous = imageBytes(QSize(10, 10), "PNG");
    // Both sides have a logo, one with its switch off and one with it on. A failed import that
    // turned a switch on, turned one off or cleared the bytes would therefore show in the
    // comparison at the end.
    setLogos(previous, false, previous, true);
    const FestivalProfile before = currentProfile();
    QSignalSpy writes(store.get(), &FestivalStore::projectsChanged);
    for (const Case &c : cases) {
        for (const bool operatorLogo : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.path.toStdString() << operatorLogo);
            if (operatorLogo)
                tab()->applyOperatorLogoFile(c.path);
            else
                tab()->applyFestivalLogoFile(c.path);
            EXPECT_EQ(view->errorMessage(), c.message);
            ASSERT_NE(view->errorAlert(), nullptr);
            EXPECT_EQ(view->errorAlert()->informativeText(), c.message);
            // Closes the alert so that the next round does not start with this one still open.
            view->errorAlert()->buttons().first()->click();
        }
    }
    // The spy lives through all eight rounds, so this covers every failure on both sides.
    EXPECT_EQ(writes.count(), 0);
    EXPECT_EQ(currentProfile(), before);
}

TEST_F(SettingsIdentityTabTest, UnreadableFileNamesThePermission)
{
    const QString path = writeFile(QStringLiteral("privé.png"), png);
    // Leaves the owner the right to write but not to read.
    QFile::setPermissions(path, QFileDevice::WriteOwner);
    // Some accounts, such as root, can read a file whatever its permissions say. The error cannot
    // be produced there, so the test is skipped.
    if (QFile(path).open(QIODevice::ReadOnly))
        GTEST_SKIP() << "running with rights that read any file";
    const LogoFile result = readLogoFile(path);
    EXPECT_FALSE(result.bytes.has_value());
    EXPECT_EQ(result.errorMessage, QStringLiteral("Vous n’avez pas l’autorisation d’ouvrir le fichier « privé.png »."));
}

TEST_F(SettingsIdentityTabTest, RemoveIsOnlyOfferedWithALogoAndTurnsItsSwitchOff)
{
    EXPECT_FALSE(tab()->removeFestivalLogoButton()->isEnabled());
    EXPECT_FALSE(tab()->removeOperatorLogoButton()->isEnabled());
    EXPECT_EQ(tab()->festivalPreview()->placeholderTitle(), QStringLiteral("Aucun logo"));
    // A placeholder fills its whole box, 220 × 90 here and 220 × 70 for the company logo, with no
    // padding added.
    EXPECT_EQ(tab()->festivalPreview()->size(), QSize(220, 90));
    EXPECT_EQ(tab()->operatorPreview()->placeholderTitle(), QStringLiteral("Aucun logo société"));
    EXPECT_EQ(tab()->operatorPreview()->size(), QSize(220, 70));

    setLogos(png, true, png, true);
    EXPECT_TRUE(tab()->removeFestivalLogoButton()->isEnabled());
    EXPECT_TRUE(tab()->operatorPreview()->isShowingImage());
    // 64 × 32 grows to fit the company box: 140 × 70.
    EXPECT_EQ(tab()->operatorPreview()->imageSize(), QSize(140, 70));

    QSignalSpy writes(store.get(), &FestivalStore::projectsChanged);
    tab()->removeFestivalLogoButton()->click();
    // Bytes and switch are cleared together in one write, and the checks below show that the
    // company logo is left alone.
    EXPECT_EQ(writes.count(), 1);
    EXPECT_FALSE(currentProfile().logoData.has_value());
    EXPECT_FALSE(currentProfile().useFestivalLogo);
    EXPECT_TRUE(currentProfile().operatorLogoData.has_value());
    EXPECT_FALSE(tab()->removeFestivalLogoButton()->isEnabled());
    EXPECT_FALSE(tab()->festivalPreview()->isShowingImage());

    tab()->removeOperatorLogoButton()->click();
    // The spy was not renewed, so 2 is the first removal plus this one.
    EXPECT_EQ(writes.count(), 2);
    EXPECT_FALSE(currentProfile().operatorLogoData.has_value());
    EXPECT_FALSE(currentProfile().useOperatorLogo);
}

TEST_F(SettingsIdentityTabTest, StoredBytesThatMakeNoImageShowThePlaceholderAndStay)
{
    setLogos(QByteArray("garbage"), true);
    EXPECT_FALSE(tab()->festivalPreview()->isShowingImage());
    EXPECT_EQ(tab()->festivalPreview()->size(), QSize(220, 90));
    // Removal depends on stored bytes and not on a picture that can be shown; otherwise unusable
    // bytes could not be removed from here.
    EXPECT_TRUE(tab()->removeFestivalLogoButton()->isEnabled());
    // Failing to decode the bytes for the preview must not delete them from the profile.
    EXPECT_EQ(currentProfile().logoData, QByteArray("garbage"));
}

TEST_F(SettingsIdentityTabTest, WithoutASelectedFestivalChangesAreIgnoredAndShownSo)
{
    // The logo is stored while a festival is still selected. With one present, the refusal below
    // can only come from the missing selection.
    setLogos(png, false);
    // A fresh random id belongs to no festival in the store.
    store->selectProjectIfNeeded(QUuid::createUuid());
    const FestivalProfile before = currentProfile();

    tab()->festivalLogoToggle()->click();
    // Clicking a check box flips it at once, so the tab has to set it back when the change is
    // ignored.
    EXPECT_FALSE(tab()->festivalLogoToggle()->isChecked());
    tab()->applyOperatorLogoFile(writeFile(QStringLiteral("logo.png"), png));
    EXPECT_FALSE(tab()->operatorLogoToggle()->isChecked());
    EXPECT_FALSE(tab()->operatorPreview()->isShowingImage());
    tab()->removeFestivalLogoButton()->click();
    // The preview still shows the logo, since the ignored removal left the profile as it was.
    EXPECT_TRUE(tab()->festivalPreview()->isShowingImage());
    EXPECT_EQ(currentProfile(), before);
}

} // namespace
} // namespace scenovo
