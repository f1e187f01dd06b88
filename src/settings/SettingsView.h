#pragma once

#include "ui/AppStores.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

#include <QMessageBox>
class QTabWidget;

namespace scenovo {

class SettingsColorsTab;
class SettingsGeneralTab;
class SettingsIdentityTab;
class SettingsModulesTab;
class SettingsNDITab;
class SettingsRemoteTab;

// The settings window's content: six tabs, and the "Import du logo" alert the
// Identity tab raises when a logo cannot be read.
class SettingsView : public QWidget
{
    Q_OBJECT
public:
    explicit SettingsView(const AppStores &stores, QWidget *parent = nullptr);

    static constexpr int kMinimumWidth = 600;
    static constexpr int kMinimumHeight = 440;

    QTabWidget *tabs() const { return m_tabs; }
    SettingsGeneralTab *generalTab() const { return m_general; }
    SettingsIdentityTab *identityTab() const { return m_identity; }
    SettingsModulesTab *modulesTab() const { return m_modules; }
    SettingsColorsTab *colorsTab() const { return m_colors; }
    SettingsNDITab *ndiTab() const { return m_ndi; }
    SettingsRemoteTab *remoteTab() const { return m_remote; }

    // The alert is shown while a message is set; dismissing it clears it.
    std::optional<QString> errorMessage() const { return m_errorMessage; }
    void setErrorMessage(const std::optional<QString> &message);
    QMessageBox *errorAlert() const { return m_errorAlert; }

    // What a confirmed change of language runs after writing the settings;
    // tests put a double here.
    void setRelaunchAction(std::function<void()> relaunch);

private:
    AppStores m_stores;
    QTabWidget *m_tabs = nullptr;
    SettingsGeneralTab *m_general = nullptr;
    SettingsIdentityTab *m_identity = nullptr;
    SettingsModulesTab *m_modules = nullptr;
    SettingsColorsTab *m_colors = nullptr;
    SettingsNDITab *m_ndi = nullptr;
    SettingsRemoteTab *m_remote = nullptr;

    std::optional<QString> m_errorMessage;
    QPointer<QMessageBox> m_errorAlert;
};

} // namespace scenovo
