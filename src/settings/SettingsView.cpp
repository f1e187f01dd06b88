/*
 * Puts the six settings pages into one tab widget and shows an alert when the import of a logo
 * fails. The identity page's signal goes to setErrorMessage, which keeps the message and opens the
 * alert; closing the alert clears the message again through its finished signal. The alert is
 * created on first use and reused afterwards.
 */
#include "settings/SettingsView.h"

#include "settings/SettingsColorsTab.h"
#include "settings/SettingsGeneralTab.h"
#include "settings/SettingsIdentityTab.h"
#include "settings/SettingsModulesTab.h"
#include "settings/SettingsNDITab.h"
#include "settings/SettingsRemoteTab.h"

#include <QIcon>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace scenovo {

SettingsView::SettingsView(const AppStores &stores, QWidget *parent)
    : QWidget(parent)
    , m_stores(stores)
{
    setObjectName(QStringLiteral("settingsView"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("settingsTabs"));
    m_tabs->setMinimumSize(kMinimumWidth, kMinimumHeight);
    layout->addWidget(m_tabs);

    // Each page gets the same stores and has the tab widget as its parent, so it is destroyed
    // along with it.
    m_general = new SettingsGeneralTab(m_stores, m_tabs);
    m_identity = new SettingsIdentityTab(m_stores, m_tabs);
    m_modules = new SettingsModulesTab(m_stores, m_tabs);
    m_colors = new SettingsColorsTab(m_stores, m_tabs);
    m_ndi = new SettingsNDITab(m_stores, m_tabs);
    m_remote = new SettingsRemoteTab(m_stores, m_tabs);

    // Freedesktop icon names standing in for the symbols of each tab.
    m_tabs->addTab(m_general, QIcon::fromTheme(QStringLiteral("preferences-system")), tr("Général"));
    m_tabs->addTab(m_identity, QIcon::fromTheme(QStringLiteral("image-x-generic")), tr("Identité"));
    m_tabs->addTab(m_modules, QIcon::fromTheme(QStringLiteral("application-x-addon")), tr("Modules"));
    m_tabs->addTab(m_colors, QIcon::fromTheme(QStringLiteral("preferences-desktop-color")), tr("Couleurs"));
    m_tabs->addTab(m_ndi, QIcon::fromTheme(QStringLiteral("network-wireless")), tr("NDI"));
    m_tabs->addTab(m_remote, QIcon::fromTheme(QStringLiteral("network-workgroup")), tr("Contrôle à distance"));
    m_tabs->setCurrentIndex(0);

    connect(m_identity, &SettingsIdentityTab::logoImportFailed, this,
        [this](const QString &message) { setErrorMessage(message); });
}

// A text opens the alert, or replaces the text of one already open. An empty optional closes a
// visible alert and does nothing otherwise.
void SettingsView::setErrorMessage(const std::optional<QString> &message)
{
    m_errorMessage = message;
    if (!m_errorMessage) {
        // done() emits finished, whose handler resets a message that is already empty.
        if (m_errorAlert && m_errorAlert->isVisible())
            m_errorAlert->done(QMessageBox::Cancel);
        return;
    }
    if (!m_errorAlert) {
        // The title is the alert's main text too: a window-modal dialog may be
        // drawn without a title bar.
        m_errorAlert = new QMessageBox(
            QMessageBox::Warning, tr("Import du logo"), tr("Import du logo"), QMessageBox::NoButton, this);
        m_errorAlert->setObjectName(QStringLiteral("logoImportAlert"));
        QPushButton *ok = m_errorAlert->addButton(tr("OK"), QMessageBox::RejectRole);
        ok->setObjectName(QStringLiteral("logoImportAlertOK"));
        // Escape and closing the window count as pressing this button, the only one the alert has.
        m_errorAlert->setEscapeButton(ok);
        m_errorAlert->setWindowModality(Qt::WindowModal);
        // However the alert goes away, the message goes with it.
        connect(m_errorAlert, &QMessageBox::finished, this, [this] { m_errorMessage.reset(); });
    }
    // Set on every call because the alert is reused. It must come before the search below:
    // QMessageBox creates the informative label only when it is given such a text.
    m_errorAlert->setInformativeText(*m_errorMessage);
    // The message names the user's file, which may hold "<" and ">": never markup.
    if (auto *label = m_errorAlert->findChild<QLabel *>(QStringLiteral("qt_msgbox_informativelabel")))
        label->setTextFormat(Qt::PlainText);
    // open() returns at once, so the caller is not held up until the user answers.
    if (!m_errorAlert->isVisible())
        m_errorAlert->open();
}

void SettingsView::setRelaunchAction(std::function<void()> relaunch)
{
    // The general page keeps the action; this class only passes it on.
    m_general->setRelaunchAction(std::move(relaunch));
}

} // namespace scenovo
