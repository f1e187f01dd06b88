#include "settings/SettingsNDITab.h"

namespace scenovo {

SettingsNDITab::SettingsNDITab(const AppStores &stores, QWidget *parent)
    : SettingsForm(parent)
    , m_stores(stores)
{
    setObjectName(QStringLiteral("ndiTab"));
}

} // namespace scenovo
