#pragma once

#include "settings/SettingsForm.h"
#include "ui/AppStores.h"

#include <QPointer>

#include <functional>
#include <optional>

class QComboBox;
#include <QMessageBox>

namespace scenovo {

// "Général": the interface language. A choice is only stored once the user
// confirms the relaunch that applies it.
class SettingsGeneralTab : public SettingsForm
{
    Q_OBJECT
public:
    explicit SettingsGeneralTab(const AppStores &stores, QWidget *parent = nullptr);

    // The stored choice, "system" when none is stored.
    QString languageOverride() const;

    // The picker's setter: a code other than the stored one waits for the
    // user's confirmation; nothing is written yet.
    void requestLanguageChange(const QString &code);
    void cancelLanguageChange();
    // Stores the pending code, writes the language list and relaunches.
    void confirmLanguageChange();

    std::optional<QString> pendingLanguage() const { return m_pendingLanguage; }
    bool isShowingLanguageConfirm() const;
    QMessageBox *languageConfirm() const { return m_confirm; }
    QComboBox *languagePicker() const { return m_picker; }

    void setRelaunchAction(std::function<void()> relaunch) { m_relaunch = std::move(relaunch); }

private:
    void showLanguageConfirm();
    void showStoredLanguage();

    AppStores m_stores;
    QComboBox *m_picker = nullptr;
    QPointer<QMessageBox> m_confirm;
    std::optional<QString> m_pendingLanguage;
    std::function<void()> m_relaunch;
};

} // namespace scenovo
