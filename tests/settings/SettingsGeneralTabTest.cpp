/*
 * Drives the language picker and the confirmation dialog behind it. A choice that differs from the
 * stored language is held as pending while the dialog is open; confirming stores it and
 * relaunches, while cancelling drops it and leaves the settings untouched. The tests compare the
 * settings object, the text of the settings file and the relaunch count, because a relaunched
 * program can only read what has already reached the disk.
 */
#include "support/SettingsFixture.h"

#include "settings/Language.h"
#include "settings/SettingsGeneralTab.h"

#include <QComboBox>
#include <QMessageBox>
#include <QPushButton>

namespace scenovo {
namespace {

class SettingsGeneralTabTest : public test::SettingsFixture
{
protected:
    SettingsGeneralTab *tab() const { return view->generalTab(); }
    QComboBox *picker() const { return tab()->languagePicker(); }

    // What the user does: picks the row of a code in the picker.
    void choose(const QString &code)
    {
        const int row = picker()->findData(code);
        ASSERT_GE(row, 0) << code.toStdString();
        // Moves the row first and then emits activated(), as a real pick does; setCurrentIndex()
        // alone does not send that signal.
        picker()->setCurrentIndex(row);
        Q_EMIT picker()->activated(row);
    }

    // Looks inside the open dialog by object name. Null means either that there is no dialog or
    // that it has no such button, and press() turns both into a failed assertion.
    QPushButton *dialogButton(const char *name) const
    {
        return tab()->languageConfirm() ? tab()->languageConfirm()->findChild<QPushButton *>(QLatin1String(name))
                                        : nullptr;
    }

    void press(const char *name)
    {
        QPushButton *button = dialogButton(name);
        ASSERT_NE(button, nullptr) << name;
        button->click();
    }

    // Reads the row's code and not its label. With no row selected the data is invalid and this
    // gives an empty string.
    QString shownCode() const { return picker()->currentData().toString(); }
};

TEST_F(SettingsGeneralTabTest, PickerRowsAreTheFlagTwoSpacesAndTheNameInTableOrder)
{
    const QStringList rows {
        QStringLiteral("🌐  Système"),
        QStringLiteral("🇫🇷  Français"),
        QStringLiteral("🇬🇧  English"),
        QStringLiteral("🇪🇸  Español"),
        QStringLiteral("🇩🇪  Deutsch"),
    };
    const QStringList codes {QStringLiteral("system"), QStringLiteral("fr"), QStringLiteral("en"), QStringLiteral("es"),
        QStringLiteral("de")};
    // The count is asserted first, so the loop cannot index past either list.
    ASSERT_EQ(picker()->count(), rows.size());
    for (int i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(picker()->itemText(i), rows[i]);
        EXPECT_EQ(picker()->itemData(i).toString(), codes[i]);
    }
    // Nothing stored: the "Système" row.
    EXPECT_EQ(shownCode(), QStringLiteral("system"));
}

TEST_F(SettingsGeneralTabTest, ChoosingTheStoredLanguageShowsNoDialogAndWritesNothing)
{
    settings->setValue(QString::fromLatin1(kLanguageOverrideKey), QStringLiteral("fr"));
    // The whole file is compared, so a write to any key would show, not just one to the language
    // key.
    const QByteArray before = settingsFileText();
    choose(QStringLiteral("fr"));
    EXPECT_FALSE(tab()->isShowingLanguageConfirm());
    EXPECT_FALSE(tab()->pendingLanguage().has_value());
    EXPECT_EQ(settingsFileText(), before);
    EXPECT_EQ(relaunchCount, 0);
}

TEST_F(SettingsGeneralTabTest, ConfirmedLanguageIsStoredAndFlushedBeforeTheRelaunch)
{
    struct Case
    {
        QString start; // empty: no key stored
        QString chosen;
        QStringList appleLanguages; // empty: the key is absent
    };
    // The cases cover a first choice with nothing stored, a return to "system", which must remove
    // the Apple key, and a change from one language to another, which must replace it.
    const Case cases[] {
        {QString(), QStringLiteral("de"), {QStringLiteral("de")}},
        {QStringLiteral("de"), QStringLiteral("system"), {}},
        {QStringLiteral("en"), QStringLiteral("es"), {QStringLiteral("es")}},
    };
    const QString appleKey = QString::fromLatin1(kAppleLanguagesKey);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.chosen.toStdString());
        // The cases share one settings object, so each starts by removing what the one before it
        // stored.
        settings->remove(QString::fromLatin1(kLanguageOverrideKey));
        settings->remove(appleKey);
        settings->sync();
        if (!c.start.isEmpty()) {
            settings->setValue(QString::fromLatin1(kLanguageOverrideKey), c.start);
            // Puts the Apple key in the state the start language would have left. Without it the
            // "de" to "system" case would have no key to remove.
            applyLanguageOverride(*settings, c.start);
        }
        relaunchCount = 0;

        choose(c.chosen);
        EXPECT_TRUE(tab()->isShowingLanguageConfirm());
        // Nothing written while the dialog is open; the picker keeps the stored row.
        EXPECT_EQ(tab()->languageOverride(), c.start.isEmpty() ? QStringLiteral("system") : c.start);
        // choose() moved the picker to the new row, so the tab has to move it back. In the first
        // case it goes from "de" to "system" again.
        EXPECT_EQ(shownCode(), tab()->languageOverride());
        EXPECT_EQ(relaunchCount, 0);

        press("languageConfirmRelaunch");
        EXPECT_FALSE(tab()->isShowingLanguageConfirm());
        EXPECT_EQ(relaunchCount, 1);
        EXPECT_EQ(settings->stringValue(QString::fromLatin1(kLanguageOverrideKey)), c.chosen);
        if (c.appleLanguages.isEmpty()) {
            EXPECT_FALSE(settings->contains(appleKey));
            // The file text matters here: the settings object would look right even if the change
            // had not been flushed before the relaunch.
            EXPECT_FALSE(diskTextAtRelaunch.contains("AppleLanguages"));
        } else {
            EXPECT_EQ(settings->value(appleKey).toStringList(), c.appleLanguages);
            EXPECT_TRUE(diskTextAtRelaunch.contains(
                QByteArray(QByteArray("AppleLanguages=") + c.appleLanguages.first().toUtf8())))
                << diskTextAtRelaunch.toStdString();
        }
        // "system" is stored as a value of its own, so the second case expects
        // "kvxLanguageOverride=system" on disk and not a missing key.
        EXPECT_TRUE(diskTextAtRelaunch.contains(QByteArray(QByteArray("kvxLanguageOverride=") + c.chosen.toUtf8())));
        EXPECT_EQ(shownCode(), c.chosen);
    }
}

TEST_F(SettingsGeneralTabTest, CancelWritesNothingAndTheSameChoiceAsksAgain)
{
    // Taken before the first choice, so it can show that opening and cancelling the dialog leaves
    // the file as it was.
    const QByteArray before = settingsFileText();
    choose(QStringLiteral("en"));
    EXPECT_EQ(tab()->pendingLanguage(), QStringLiteral("en"));
    press("languageConfirmCancel");

    EXPECT_FALSE(tab()->isShowingLanguageConfirm());
    EXPECT_FALSE(tab()->pendingLanguage().has_value());
    EXPECT_FALSE(settings->contains(QString::fromLatin1(kLanguageOverrideKey)));
    EXPECT_FALSE(settings->contains(QString::fromLatin1(kAppleLanguagesKey)));
    EXPECT_EQ(settingsFileText(), before);
    EXPECT_EQ(shownCode(), QStringLiteral("system"));
    EXPECT_EQ(relaunchCount, 0);

    // The cancelled choice must not be remembered as the current language, or picking it again
    // would be taken for no change.
    choose(QStringLiteral("en"));
    EXPECT_TRUE(tab()->isShowingLanguageConfirm());

    // Escape counts as "Annuler".
    tab()->languageConfirm()->reject();
    EXPECT_FALSE(tab()->pendingLanguage().has_value());
    // Confirming with nothing pending must do nothing: no relaunch and no stored key.
    tab()->confirmLanguageChange();
    EXPECT_EQ(relaunchCount, 0);
    EXPECT_FALSE(settings->contains(QString::fromLatin1(kLanguageOverrideKey)));
}

TEST_F(SettingsGeneralTabTest, DialogTextsAndButtons)
{
    choose(QStringLiteral("de"));
    QMessageBox *dialog = tab()->languageConfirm();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->text(), QStringLiteral("Changer la langue de l’application ?"));
    EXPECT_EQ(dialog->informativeText(),
        QStringLiteral("Toutes les fenêtres ouvertes seront fermées et l’application va redémarrer pour "
                       "appliquer la nouvelle langue."));
    ASSERT_NE(dialogButton("languageConfirmRelaunch"), nullptr);
    EXPECT_EQ(dialogButton("languageConfirmRelaunch")->text(), QStringLiteral("Relancer maintenant"));
    EXPECT_EQ(dialogButton("languageConfirmCancel")->text(), QStringLiteral("Annuler"));
    // The reject role is what lets QMessageBox tie the Escape key to this button.
    EXPECT_EQ(dialog->buttonRole(dialogButton("languageConfirmCancel")), QMessageBox::RejectRole);
    // Closes the dialog so that none is still open when the fixture is torn down.
    press("languageConfirmCancel");
}

TEST_F(SettingsGeneralTabTest, StoredCodeOutsideTheTableSelectsNoRowAndAnyChoiceAsks)
{
    settings->setValue(QString::fromLatin1(kLanguageOverrideKey), QStringLiteral("it"));
    EXPECT_EQ(picker()->currentIndex(), -1);
    // A missing key counts as "system", but "it" is stored here, so "system" is a real change and
    // has to be confirmed.
    choose(QStringLiteral("system"));
    EXPECT_TRUE(tab()->isShowingLanguageConfirm());
    press("languageConfirmCancel");
}

} // namespace
} // namespace scenovo
