/*
 * Fills the view with a tab widget and keeps its own copy of the stores.
 */
#include "app/SettingsView.h"

#include <QTabWidget>
#include <QVBoxLayout>

namespace scenovo {

SettingsView::SettingsView(const AppStores &stores, QWidget *parent)
    : QWidget(parent), m_stores(stores)
{
    auto *layout = new QVBoxLayout(this);
    m_tabs = new QTabWidget(this);
    layout->addWidget(m_tabs);
}

} // namespace scenovo
