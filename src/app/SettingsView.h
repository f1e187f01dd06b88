#pragma once

#include "app/AppStores.h"

#include <QWidget>

class QTabWidget;

namespace scenovo {

// The settings window's content: one tab per area of the application.
class SettingsView : public QWidget
{
    Q_OBJECT
public:
    explicit SettingsView(const AppStores &stores, QWidget *parent = nullptr);

    QTabWidget *tabs() const { return m_tabs; }

private:
    AppStores m_stores;
    QTabWidget *m_tabs = nullptr;
};

} // namespace scenovo
