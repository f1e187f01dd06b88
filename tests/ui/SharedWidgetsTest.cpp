/*
 * Tests a selected artist kept as text in the settings, a message box reused by its owner window,
 * and the colours dialogs take from the window that opens them. The binding tests share one
 * settings key, which the fixture removes before each test, and bindings on the same Settings
 * object follow each other's writes. The dialog test depends on an event filter that is installed
 * on the application before a dialog opens and removed at the end.
 */
#include "platform/Settings.h"
#include "ui/Appearance.h"
#include "ui/KVXPalette.h"
#include "ui/MessageAlert.h"
#include "ui/SelectedArtistBinding.h"

#include "support/TestEnvironment.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QSignalSpy>
#include <QWidget>

#include <gtest/gtest.h>

namespace scenovo {
namespace {

class SelectedArtistBindingTest : public ::testing::Test
{
protected:
    void SetUp() override { settings.remove(QString::fromLatin1(kSelectedArtistIDKey)); }

    Settings settings;
};

TEST_F(SelectedArtistBindingTest, OnlyAWellFormedUuidNamesAnArtist)
{
    struct Case
    {
        const char *stored;
        bool names;
    };
    // QUuid itself parses the form in braces, so a successful parse is not enough for the binding;
    // letter case, in contrast, makes no difference.
    const Case cases[] = {
        {"", false},
        {"abc", false},
        {"{6F9619FF-8B86-D011-B42D-00CF4FC964FF}", false},
        {"6f9619ff-8b86-d011-b42d-00cf4fc964ff", true},
        {"6F9619FF-8B86-D011-B42D-00CF4FC964FF", true},
    };
    // One binding serves all rows, so artistID() has to follow each new settings value rather than
    // one remembered from construction.
    SelectedArtistBinding binding(&settings);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.stored);
        settings.setValue(QString::fromLatin1(kSelectedArtistIDKey), QString::fromLatin1(c.stored));
        EXPECT_EQ(binding.artistID().has_value(), c.names);
        // The raw text stays readable even when it names no artist, as with "abc".
        EXPECT_EQ(binding.storedText(), QString::fromLatin1(c.stored));
    }
}

TEST_F(SelectedArtistBindingTest, WritesUpperCaseTextOrEmptyAndFollowsOtherWriters)
{
    SelectedArtistBinding mine(&settings);
    SelectedArtistBinding other(&settings);
    QSignalSpy otherChanged(&other, &SelectedArtistBinding::changed);
    // Parsed from lower case on purpose: a QUuid keeps no spelling, so the upper case expected in
    // the settings must come from the binding's write.
    const QUuid id = QUuid::fromString(QStringLiteral("6f9619ff-8b86-d011-b42d-00cf4fc964ff"));

    mine.setArtistID(id);
    EXPECT_EQ(settings.stringValue(QString::fromLatin1(kSelectedArtistIDKey)),
        QStringLiteral("6F9619FF-8B86-D011-B42D-00CF4FC964FF"));
    EXPECT_EQ(other.artistID(), id);
    EXPECT_EQ(otherChanged.count(), 1);

    mine.setArtistID(id);
    EXPECT_EQ(otherChanged.count(), 1) << "an unchanged choice writes nothing";

    mine.setArtistID(std::nullopt);
    // The "x" fallback tells an empty stored text from a missing key: had the key been removed,
    // "x" would come back.
    EXPECT_EQ(settings.stringValue(QString::fromLatin1(kSelectedArtistIDKey), QStringLiteral("x")), QString());
    EXPECT_EQ(otherChanged.count(), 2);
}

TEST(MessageAlertTest, BuiltOnceWithPlainTextAndTheOwnersColours)
{
    QWidget window;
    applyColorScheme(&window, ColorScheme::Dark);
    window.show();

    QMessageBox *first = openMessageAlert(&window, QStringLiteral("importAlert"), QStringLiteral("Import du planning"),
        QStringLiteral("Impossible de lire <b>x</b>.xlsx"));
    // Same owner and object name as the first call, so the existing box is returned with its
    // informative text replaced.
    QMessageBox *second = openMessageAlert(
        &window, QStringLiteral("importAlert"), QStringLiteral("Import du planning"), QStringLiteral("Deuxième"));
    EXPECT_EQ(first, second);
    EXPECT_EQ(window.findChildren<QMessageBox *>().size(), 1);
    EXPECT_EQ(second->text(), QStringLiteral("Import du planning"));
    EXPECT_EQ(second->informativeText(), QStringLiteral("Deuxième"));
    EXPECT_EQ(second->windowModality(), Qt::WindowModal);
    EXPECT_EQ(second->textFormat(), Qt::PlainText);
    // Qt gives this object name to the inner label that holds the informative text. The box's own
    // textFormat() is checked above, but this label has its own format, and with rich text the
    // "<b>x</b>" in a file name would turn into bold type.
    auto *info = second->findChild<QLabel *>(QStringLiteral("qt_msgbox_informativelabel"));
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->textFormat(), Qt::PlainText);
    EXPECT_TRUE(KVXPalette::isDark(second->palette()));
    ASSERT_NE(second->findChild<QAbstractButton *>(QStringLiteral("importAlertOK")), nullptr);
    second->done(0);
}

TEST(DialogAppearanceTest, DialogsTakeTheColoursOfTheWindowThatOpensThem)
{
    // Declared before the dialogs, so it is destroyed after them.
    DialogAppearanceFilter filter;
    qApp->installEventFilter(&filter);
    QWidget dark;
    applyColorScheme(&dark, ColorScheme::Dark);
    QWidget light;
    applyColorScheme(&light, ColorScheme::Light);

    QMessageBox confirm(QMessageBox::Question, QStringLiteral("?"), QStringLiteral("?"), QMessageBox::Ok, &dark);
    confirm.open();
    EXPECT_TRUE(KVXPalette::isDark(confirm.palette()));
    EXPECT_EQ(confirm.palette().color(QPalette::Window), dark.palette().color(QPalette::Window));

    QFileDialog picker(&light);
    // A native picker is drawn by the platform, so the widget's palette would say nothing about
    // what the user sees.
    picker.setOption(QFileDialog::DontUseNativeDialog);
    picker.open();
    EXPECT_FALSE(KVXPalette::isDark(picker.palette()));
    picker.reject();

    // A window that changes its scheme takes its open dialogs along.
    applyColorScheme(&dark, ColorScheme::Light);
    // The box is still open here and is not opened again, so the new scheme must reach it through
    // its owner.
    EXPECT_FALSE(KVXPalette::isDark(confirm.palette()));
    confirm.done(0);
    qApp->removeEventFilter(&filter);
}

} // namespace
} // namespace scenovo
