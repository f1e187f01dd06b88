#pragma once

#include "settings/SettingsForm.h"
#include "ui/AppStores.h"

namespace scenovo {

// "NDI": the settings of the NDI output and input.
class SettingsNDITab : public SettingsForm
{
    Q_OBJECT
public:
    explicit SettingsNDITab(const AppStores &stores, QWidget *parent = nullptr);

private:
    AppStores m_stores;
};

} // namespace scenovo
