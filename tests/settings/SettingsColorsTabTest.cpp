/*
 * Drives the colours tab the way a user would and checks the result in the widgets, in the stored
 * settings and, where windows are open, in their palettes. The fixture supplies the view, the
 * settings and the colour store, so a test can work from either end: click a widget and read the
 * store, or write the store and read the widget. The helpers find the brightness buttons by object
 * name and send the live picker's signal by hand.
 */
#include "support/SettingsFixture.h"

#include "app/WindowRegistry.h"
#include "settings/SettingsColorsTab.h"
#include "ui/Appearance.h"
#include "ui/KVXPalette.h"

#include <QButtonGroup>
#include <QColorDialog>
#include <QComboBox>
#include <QPushButton>
#include <QSignalSpy>

namespace scenovo {
namespace {

class SettingsColorsTabTest : public test::SettingsFixture
{
protected:
    SettingsColorsTab *tab() const { return view->colorsTab(); }

    // Builds the object name from the stored value, so "dark" finds "brightness-dark". findChild()
    // gives null for an unknown name, so pass a value that has a segment.
    QPushButton *segment(const char *value) const
    {
        return tab()->findChild<QPushButton *>(QStringLiteral("brightness-") + QLatin1String(value));
    }

    // The reverse of segment(): cuts the prefix off the checked button's name, so
    // "brightness-light" gives "light". An empty string means that no segment is checked.
    QString checkedSegment() const
    {
        QAbstractButton *checked = tab()->brightnessPicker()->checkedButton();
        return checked ? checked->objectName().mid(QStringLiteral("brightness-").size()) : QString();
    }

    // QComboBox sends activated() for a user's pick but not for setCurrentIndex(), so the signal
    // is emitted here. A failed assertion leaves this helper only; the calling test goes on.
    void chooseLive(const char *value)
    {
        const int row = tab()->livePicker()->findData(QLatin1String(value));
        ASSERT_GE(row, 0);
        Q_EMIT tab()->livePicker()->activated(row);
    }
};

TEST_F(SettingsColorsTabTest, WithNothingStoredShowsFondNoirAndFollowTheApp)
{
    EXPECT_EQ(checkedSegment(), QStringLiteral("dark"));
    EXPECT_EQ(tab()->livePicker()->currentText(), QStringLiteral("Suivre l’apparence de l’app"));
    EXPECT_EQ(segment("dark")->text(), QStringLiteral("Fond noir"));
    EXPECT_EQ(segment("light")->text(), QStringLiteral("Fond blanc"));
    EXPECT_EQ(segment("system")->text(), QStringLiteral("Système"));
    const QStringList live {QStringLiteral("Suivre l’apparence de l’app"), QStringLiteral("Toujours noir"),
        QStringLiteral("Toujours blanc")};
    ASSERT_EQ(tab()->livePicker()->count(), live.size());
    for (int i = 0; i < live.size(); ++i)
        EXPECT_EQ(tab()->livePicker()->itemText(i), live[i]);
    // Showing the defaults must not store them, so the key is still absent.
    EXPECT_FALSE(settings->contains(QString::fromLatin1(kAppearanceKey)));
}

TEST_F(SettingsColorsTabTest, ChoicesAreWrittenAtOnceAndOpenWindowsFollow)
{
    // The windows open before the first choice, so the palette checks below show that they follow
    // later changes and not just the value read at creation.
    WindowRegistry registry(stores, *settings);
    SceneWindow *main = registry.openMainWindow();
    SceneWindow *live = registry.open(QStringLiteral("broadcast"));
    ASSERT_NE(main, nullptr);
    ASSERT_NE(live, nullptr);

    segment("light")->click();
    EXPECT_EQ(settings->stringValue(QString::fromLatin1(kAppearanceKey)), QStringLiteral("light"));
    EXPECT_EQ(checkedSegment(), QStringLiteral("light"));
    EXPECT_FALSE(KVXPalette::isDark(main->palette()));
    // The live window turns light as well, because no appearance of its own is stored yet and it
    // follows the app.
    EXPECT_FALSE(KVXPalette::isDark(live->palette()));

    chooseLive("dark");
    EXPECT_EQ(settings->stringValue(QString::fromLatin1(kLiveAppearanceKey)), QStringLiteral("dark"));
    EXPECT_TRUE(KVXPalette::isDark(live->palette()));
    EXPECT_FALSE(KVXPalette::isDark(main->palette()));

    segment("system")->click();
    EXPECT_EQ(settings->stringValue(QString::fromLatin1(kAppearanceKey)), QStringLiteral("system"));
    // The live window's own "dark" must hold whatever the app-wide choice becomes.
    EXPECT_TRUE(KVXPalette::isDark(live->palette()));
}

TEST_F(SettingsColorsTabTest, StoredTextOutsideTheOptionsSelectsNothing)
{
    // The match is exact: "Light" with a capital is not the option "light".
    settings->setValue(QString::fromLatin1(kAppearanceKey), QStringLiteral("Light"));
    settings->setValue(QString::fromLatin1(kLiveAppearanceKey), QStringLiteral("sepia"));
    EXPECT_EQ(checkedSegment(), QString());
    EXPECT_EQ(tab()->livePicker()->currentIndex(), -1);
    // A click still works from the state where nothing is selected.
    segment("dark")->click();
    EXPECT_EQ(checkedSegment(), QStringLiteral("dark"));
}

TEST_F(SettingsColorsTabTest, PickedColoursAreWrittenAsColourTextWithoutOpacity)
{
    tab()->startWell()->click();
    QColorDialog *dialog = tab()->startWell()->dialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(dialog->testOption(QColorDialog::ShowAlphaChannel));
    // With nothing stored, the dialog opens on the default start colour, #1F94FF.
    EXPECT_EQ(dialog->currentColor(), QColor(0x1F, 0x94, 0xFF));
    dialog->setCurrentColor(QColor(0x12, 0xab, 0x34));
    dialog->accept();
    // The stored text uses upper-case digits: 0x12, 0xab, 0x34 becomes "#12AB34".
    EXPECT_EQ(colors->startHex(), QStringLiteral("#12AB34"));
    EXPECT_EQ(settings->stringValue(QString::fromLatin1(kShowStartColorKey)), QStringLiteral("#12AB34"));
    EXPECT_EQ(tab()->startWell()->color(), QColor(0x12, 0xab, 0x34));

    // A colour with no RGB form falls back to each colour's own default.
    EXPECT_EQ(SettingsColorsTab::colorTextOrDefault(QColor(), kDefaultShowEndHex), QStringLiteral("#FF4752"));
    EXPECT_EQ(SettingsColorsTab::colorTextOrDefault(QColor(), kDefaultCountdownHex), QStringLiteral("#FF9E2E"));
    Q_EMIT tab()->countdownWell()->colorPicked(QColor());
    EXPECT_EQ(colors->countdownHex(), QStringLiteral("#FF9E2E"));
    // The fallback is really written, not just shown, so the key now exists.
    EXPECT_TRUE(settings->contains(QString::fromLatin1(kCountdownColorKey)));
}

TEST_F(SettingsColorsTabTest, ResetPutsTheDefaultsBack)
{
    colors->setStartHex(QStringLiteral("#000000"));
    // Qt knows "blue" as a colour name, yet the store keeps the text and the well treats it as no
    // colour.
    colors->setEndHex(QStringLiteral("blue"));
    colors->setCountdownHex(QStringLiteral("#FFFFFF"));
    // Text that is no colour shows as the primary text colour.
    EXPECT_FALSE(tab()->endWell()->color().isValid());

    tab()->resetButton()->click();
    EXPECT_EQ(colors->startHex(), QStringLiteral("#1F94FF"));
    EXPECT_EQ(colors->endHex(), QStringLiteral("#FF4752"));
    EXPECT_EQ(colors->countdownHex(), QStringLiteral("#FF9E2E"));
    EXPECT_EQ(tab()->endWell()->color(), QColor(0xFF, 0x47, 0x52));
    EXPECT_EQ(tab()->resetButton()->text(), QStringLiteral("Réinitialiser les couleurs"));
}

} // namespace
} // namespace scenovo
