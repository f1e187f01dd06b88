/*
 * Shows the language picker and runs a change in two steps. A picked code is held as pending while
 * a question box is open; the box's answer then either stores, applies and relaunches, or drops
 * the code. The picker's row is set from the stored value, so it moves only once that value
 * changes, here or elsewhere.
 */
#include "settings/SettingsGeneralTab.h"

#include "platform/Settings.h"
#include "settings/Language.h"

#include <QComboBox>
#include <QFormLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalBlocker>

namespace scenovo {

SettingsGeneralTab::SettingsGeneralTab(const AppStores &stores, QWidget *parent)
    : SettingsForm(parent)
    , m_stores(stores)
    , m_relaunch([] { relaunchApplication(); })
{
    setObjectName(QStringLiteral("generalTab"));
    QFormLayout *section = addSection(tr("LANGUE"), QStringLiteral("languageSection"));

    m_picker = new QComboBox;
    m_picker->setObjectName(QStringLiteral("languagePicker"));
    for (const LanguageOption &option : languageOptions())
        m_picker->addItem(option.flag + QStringLiteral("  ") + option.name, option.code);
    section->addRow(tr("Langue de l’application"), m_picker);
    section->addRow(
        new CaptionLabel(tr("Un redémarrage de l’application est nécessaire pour appliquer le changement de langue.")));

    showStoredLanguage();
    // activated is sent for the user's picks and not for setCurrentIndex, so putting the stored
    // row back does not ask again.
    connect(m_picker, &QComboBox::activated, this, [this](int index) {
        const QString code = m_picker->itemData(index).toString();
        // The picker only asks: it goes on showing the stored language.
        showStoredLanguage();
        requestLanguageChange(code);
    });
    if (m_stores.settings) {
        connect(m_stores.settings, &Settings::valueChanged, this, [this](const QString &key) {
            if (key == QLatin1String(kLanguageOverrideKey))
                showStoredLanguage();
        });
    }
}

QString SettingsGeneralTab::languageOverride() const
{
    const QString fallback = QString::fromLatin1(kDefaultLanguageOverride);
    if (!m_stores.settings)
        return fallback;
    return m_stores.settings->stringValue(QString::fromLatin1(kLanguageOverrideKey), fallback);
}

void SettingsGeneralTab::showStoredLanguage()
{
    // Listeners of the picker must not take this for a choice made by the user.
    const QSignalBlocker blocker(m_picker);
    // A stored code outside the table selects no row.
    m_picker->setCurrentIndex(m_picker->findData(languageOverride()));
}

void SettingsGeneralTab::requestLanguageChange(const QString &code)
{
    if (code == languageOverride())
        return;
    // Set before the box opens, because the box's answer acts on this field. A new request while
    // the box is visible replaces the code, and the same box then answers for the newer one.
    m_pendingLanguage = code;
    showLanguageConfirm();
}

void SettingsGeneralTab::cancelLanguageChange()
{
    m_pendingLanguage.reset();
}

void SettingsGeneralTab::confirmLanguageChange()
{
    // Without a pending code nothing happens, not even the relaunch.
    if (!m_pendingLanguage)
        return;
    const QString code = *m_pendingLanguage;
    if (m_stores.settings) {
        m_stores.settings->setValue(QString::fromLatin1(kLanguageOverrideKey), code);
        applyLanguageOverride(*m_stores.settings, code);
    }
    // Last, once the code has been stored and applied. An empty function given to
    // setRelaunchAction skips this step.
    if (m_relaunch)
        m_relaunch();
}

bool SettingsGeneralTab::isShowingLanguageConfirm() const
{
    return m_confirm && m_confirm->isVisible();
}

void SettingsGeneralTab::showLanguageConfirm()
{
    // Built on the first request and reused afterwards, so the button pointer caught by the
    // finished handler stays valid as long as the box.
    if (!m_confirm) {
        const QString title = tr("Changer la langue de l’application ?");
        m_confirm = new QMessageBox(QMessageBox::Question, title, title, QMessageBox::NoButton, this);
        m_confirm->setObjectName(QStringLiteral("languageConfirm"));
        m_confirm->setInformativeText(tr("Toutes les fenêtres ouvertes seront fermées et l’application va redémarrer "
                                         "pour appliquer la nouvelle langue."));
        QPushButton *relaunch = m_confirm->addButton(tr("Relancer maintenant"), QMessageBox::AcceptRole);
        relaunch->setObjectName(QStringLiteral("languageConfirmRelaunch"));
        QPushButton *cancel = m_confirm->addButton(tr("Annuler"), QMessageBox::RejectRole);
        cancel->setObjectName(QStringLiteral("languageConfirmCancel"));
        m_confirm->setDefaultButton(relaunch);
        m_confirm->setEscapeButton(cancel);
        m_confirm->setWindowModality(Qt::WindowModal);
        // Escape and the window's close button count as "Annuler".
        connect(m_confirm, &QMessageBox::finished, this, [this, relaunch] {
            // The clicked button is compared because the result code of a box with custom buttons
            // does not reliably tell them apart.
            if (m_confirm->clickedButton() == relaunch)
                confirmLanguageChange();
            else
                cancelLanguageChange();
        });
    }
    // open() returns at once; the answer comes later through finished.
    if (!m_confirm->isVisible())
        m_confirm->open();
}

} // namespace scenovo
