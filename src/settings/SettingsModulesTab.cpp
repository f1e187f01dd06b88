/*
 * Offers one checkbox per department module of the current festival, under a caption that names
 * that festival. A click writes through to the store, and refresh then sets the caption and every
 * box from what the store holds. The store's own signals lead to the same refresh, so edits made
 * elsewhere and a change of festival show up too.
 */
#include "settings/SettingsModulesTab.h"

#include "store/FestivalStore.h"

#include <QCheckBox>
#include <QFormLayout>

namespace scenovo {

SettingsModulesTab::SettingsModulesTab(const AppStores &stores, QWidget *parent)
    : SettingsForm(parent)
    , m_stores(stores)
{
    setObjectName(QStringLiteral("modulesTab"));
    QFormLayout *section = addSection(tr("MODULES DU FESTIVAL ACTIF"), QStringLiteral("modulesSection"));
    m_explanation = new CaptionLabel(QString());
    m_explanation->setObjectName(QStringLiteral("modulesExplanation"));
    section->addRow(m_explanation);

    // Each row pairs a checkbox with a pointer to a member of DepartmentModules, so one loop and
    // one handler serve all the modules.
    struct Row
    {
        QString title;
        const char *name;
        DepartmentModuleSwitch module;
    };
    const QList<Row> rows {
        {tr("Audio"), "audioModule", &DepartmentModules::audio},
        {tr("Light"), "lightModule", &DepartmentModules::light},
        {tr("Rigging"), "riggingModule", &DepartmentModules::rigging},
        {tr("SFX"), "sfxModule", &DepartmentModules::sfx},
    };
    for (const Row &row : rows) {
        auto *toggle = new QCheckBox(row.title);
        toggle->setObjectName(QString::fromLatin1(row.name));
        section->addRow(toggle);
        m_toggles.append({row.module, toggle});
        // Copied for the handler, which outlives both the loop variable and the local list.
        const DepartmentModuleSwitch module = row.module;
        // clicked ignores setChecked, so refresh cannot trigger a write.
        connect(toggle, &QCheckBox::clicked, this, [this, module](bool checked) {
            if (m_stores.festivalStore)
                setDepartmentModuleEnabled(*m_stores.festivalStore, module, checked);
            // The store may have ignored the change (no festival selected).
            refresh();
        });
    }

    if (m_stores.festivalStore) {
        connect(m_stores.festivalStore, &FestivalStore::projectsChanged, this, &SettingsModulesTab::refresh);
        connect(m_stores.festivalStore, &FestivalStore::selectedProjectIDChanged, this, &SettingsModulesTab::refresh);
    }
    refresh();
}

// An empty name falls back to "ce festival", so the quotes at the end of the sentence are never
// empty.
QString SettingsModulesTab::explanation(const QString &festivalName)
{
    const QString name = festivalName.isEmpty() ? tr("ce festival") : festivalName;
    return tr("Active un module pour lui donner son propre onglet sur la page principale, en plus de l’onglet Vidéo "
              "— propre à « ")
        + name + QStringLiteral(" ».");
}

// The order is that of the rows: audio, light, rigging, SFX.
QList<QCheckBox *> SettingsModulesTab::moduleToggles() const
{
    QList<QCheckBox *> toggles;
    for (const ModuleToggle &entry : m_toggles)
        toggles.append(entry.toggle);
    return toggles;
}

void SettingsModulesTab::refresh()
{
    if (!m_stores.festivalStore)
        return;
    const FestivalProject project = m_stores.festivalStore->currentProject();
    // A longer festival name can add a line to the caption, so its row has to be laid out again.
    setWrappedText(m_explanation, explanation(project.profile.name));
    for (const ModuleToggle &entry : std::as_const(m_toggles))
        entry.toggle->setChecked(departmentModuleEnabled(*m_stores.festivalStore, entry.module));
}

} // namespace scenovo
