/*
 * Checks the four department switches in both directions: a click must reach the festival's
 * profile through one store write, and a change in the store must show in the switches and in the
 * explanation text. The tests address the switches by position, in the order Audio, Light,
 * Rigging, SFX, so a new order in the tab has to be matched here.
 */
#include "support/SettingsFixture.h"

#include "settings/SettingsModulesTab.h"
#include "ui/DepartmentTabs.h"
#include "ui/ProfileHelpers.h"

#include <QCheckBox>
#include <QSignalSpy>

namespace scenovo {
namespace {

class SettingsModulesTabTest : public test::SettingsFixture
{
protected:
    SettingsModulesTab *tab() const { return view->modulesTab(); }
};

TEST_F(SettingsModulesTabTest, EachToggleWritesItsSwitchOnceThroughTheStore)
{
    const QList<QCheckBox *> toggles = tab()->moduleToggles();
    ASSERT_EQ(toggles.size(), 4);
    const QStringList titles {
        QStringLiteral("Audio"), QStringLiteral("Light"), QStringLiteral("Rigging"), QStringLiteral("SFX")};
    // Pointers to members in the same order as the titles, so one index picks the button, its
    // title and its field.
    const DepartmentModuleSwitch switches[] {
        &DepartmentModules::audio, &DepartmentModules::light, &DepartmentModules::rigging, &DepartmentModules::sfx};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(titles[i].toStdString());
        EXPECT_EQ(toggles[i]->text(), titles[i]);
        // The switches start off, so the first click turns one on and the second turns it off
        // again.
        for (const bool on : {true, false}) {
            QSignalSpy writes(store.get(), &FestivalStore::projectsChanged);
            toggles[i]->click();
            EXPECT_EQ(writes.count(), 1);
            const DepartmentModules modules = currentProfile().departmentModules;
            EXPECT_EQ(modules.*switches[i], on);
            // Clears the switch under test in a copy. The rest must then equal a default value,
            // which shows that the click touched no other switch.
            DepartmentModules others = modules;
            others.*switches[i] = false;
            EXPECT_EQ(others, DepartmentModules {});
            EXPECT_EQ(toggles[i]->isChecked(), on);
        }
    }
}

TEST_F(SettingsModulesTabTest, SfxOnGivesTheMainWindowItsTab)
{
    QCheckBox *sfx = tab()->moduleToggles().last();
    sfx->click();
    // The video tab comes without any switch; only the SFX one was added.
    EXPECT_EQ(departmentTabKeys(departmentTabs(currentProfile().departmentModules)),
        (QStringList {QStringLiteral("video"), QStringLiteral("sfx")}));
}

TEST_F(SettingsModulesTabTest, ExplanationNamesTheCurrentFestival)
{
    const QString lead = QStringLiteral("Active un module pour lui donner son propre onglet sur la page principale, "
                                        "en plus de l’onglet Vidéo — propre à « ");
    EXPECT_EQ(tab()->explanationLabel()->text(), lead + QStringLiteral("Les Nuits Blanches »."));

    FestivalProfile profile = currentProfile();
    profile.name.clear();
    store->updateCurrentProfile(profile);
    // An empty name is replaced by "ce festival", so the quotation marks do not stand around
    // nothing.
    EXPECT_EQ(tab()->explanationLabel()->text(), lead + QStringLiteral("ce festival »."));
}

TEST_F(SettingsModulesTabTest, FollowsChangesMadeElsewhere)
{
    FestivalProject second = festival(QStringLiteral("Rock Sud"));
    second.profile.departmentModules.light = true;
    store->setProjects(store->projects() << second);
    // The new festival joins the list before it is selected, so its id can be found.
    store->selectProject(second.id);
    EXPECT_TRUE(tab()->moduleToggles()[1]->isChecked());
    EXPECT_TRUE(tab()->explanationLabel()->text().endsWith(QStringLiteral("« Rock Sud ».")));

    // One switch goes off and another on in a single update, so the tab has to follow both
    // directions.
    FestivalProfile profile = currentProfile();
    profile.departmentModules.light = false;
    profile.departmentModules.sfx = true;
    store->updateCurrentProfile(profile);
    EXPECT_FALSE(tab()->moduleToggles()[1]->isChecked());
    EXPECT_TRUE(tab()->moduleToggles()[3]->isChecked());
}

TEST_F(SettingsModulesTabTest, WithoutASelectedFestivalTheSwitchesKeepTheirValues)
{
    // A random id matches no festival, so the click below has no profile to write to.
    store->selectProjectIfNeeded(QUuid::createUuid());
    QSignalSpy writes(store.get(), &FestivalStore::projectsChanged);
    tab()->moduleToggles()[2]->click();
    EXPECT_EQ(writes.count(), 0);
    // The click flipped the box itself, so the tab must put it back to the stored value.
    EXPECT_FALSE(tab()->moduleToggles()[2]->isChecked());
    EXPECT_FALSE(departmentModuleEnabled(*store, &DepartmentModules::rigging));
}

} // namespace
} // namespace scenovo
