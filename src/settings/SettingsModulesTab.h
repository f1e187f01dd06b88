#pragma once

#include "settings/SettingsForm.h"
#include "ui/AppStores.h"
#include "ui/ProfileHelpers.h"

#include <QList>

class QCheckBox;

namespace scenovo {

// "Modules": which departments of the current festival get a tab of their own.
class SettingsModulesTab : public SettingsForm
{
    Q_OBJECT
public:
    explicit SettingsModulesTab(const AppStores &stores, QWidget *parent = nullptr);

    // The explanation, naming the current festival.
    static QString explanation(const QString &festivalName);

    QLabel *explanationLabel() const { return m_explanation; }
    // "Audio", "Light", "Rigging", "SFX", in that order.
    QList<QCheckBox *> moduleToggles() const;

private:
    struct ModuleToggle
    {
        DepartmentModuleSwitch module;
        QCheckBox *toggle;
    };

    void refresh();

    AppStores m_stores;
    QLabel *m_explanation = nullptr;
    QList<ModuleToggle> m_toggles;
};

} // namespace scenovo
