/*
 * Tests the helpers that switch a department module or a logo on and off in the store's current
 * project. A test calls a helper, counts the resulting projectsChanged signals with a spy, then
 * reads the outcome back from the store through profile(). Counts and values are checked
 * separately, because a helper is expected to write even when the value it leaves behind is the
 * same as before.
 */
#include "support/MainWindowFixture.h"

#include "ui/ProfileHelpers.h"

#include <QSignalSpy>

namespace scenovo {
namespace {

class ProfileHelpersTest : public test::MainWindowFixture
{
protected:
    ProfileHelpersTest() { setFestivals({festival(QStringLiteral("Festival A"))}); }

    // Reads the store at the call, so an expectation after a setter sees what that setter left
    // there; a FestivalProfile kept from earlier would be stale.
    FestivalProfile profile() const { return store->currentProject().profile; }
};

TEST_F(ProfileHelpersTest, ModuleSwitchIsWrittenEvenWhenUnchangedAndReadAfresh)
{
    QSignalSpy writes(store.get(), &FestivalStore::projectsChanged);
    setDepartmentModuleEnabled(*store, &DepartmentModules::rigging, false);
    EXPECT_EQ(writes.count(), 1);
    EXPECT_EQ(profile().departmentModules, DepartmentModules {});

    setDepartmentModuleEnabled(*store, &DepartmentModules::rigging, true);
    EXPECT_EQ(writes.count(), 2);
    EXPECT_TRUE(profile().departmentModules.rigging);
    EXPECT_TRUE(departmentModuleEnabled(*store, &DepartmentModules::rigging));
    EXPECT_FALSE(departmentModuleEnabled(*store, &DepartmentModules::sfx));

    // Another festival selected: the answer follows it.
    FestivalProject other = festival(QStringLiteral("Festival B"));
    // Festival A stays in the list with rigging still on, so only the change of selection can turn
    // the answer to false.
    store->setProjects(store->projects() << other);
    store->selectProject(other.id);
    EXPECT_FALSE(departmentModuleEnabled(*store, &DepartmentModules::rigging));
}

TEST_F(ProfileHelpersTest, LogoSwitchesNeedTheirOwnLogo)
{
    struct Case
    {
        std::optional<QByteArray> festivalLogo;
        std::optional<QByteArray> operatorLogo;
        bool useFestival;
        bool useOperator;
    };
    const QByteArray bytes("logo");
    // Each logo is tested against its own data, never the other's.
    const Case cases[] {
        {std::nullopt, std::nullopt, false, false},
        {bytes, std::nullopt, true, false},
        {std::nullopt, bytes, false, true},
        {bytes, bytes, true, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.festivalLogo.has_value() << c.operatorLogo.has_value());
        FestivalProfile start = profile();
        start.logoData = c.festivalLogo;
        start.operatorLogoData = c.operatorLogo;
        start.useFestivalLogo = false;
        start.useOperatorLogo = false;
        store->updateCurrentProfile(start);

        // Created after updateCurrentProfile so that the preparing write is not counted.
        QSignalSpy writes(store.get(), &FestivalStore::projectsChanged);
        setUseFestivalLogo(*store, true);
        setUseOperatorLogo(*store, true);
        // A refused switch still writes: with only the operator logo present, the festival call
        // counts as one write yet leaves useFestivalLogo false.
        EXPECT_EQ(writes.count(), 2);
        EXPECT_EQ(profile().useFestivalLogo, c.useFestival);
        EXPECT_EQ(profile().useOperatorLogo, c.useOperator);

        setUseFestivalLogo(*store, false);
        setUseOperatorLogo(*store, false);
        // The spy keeps a running total: two writes for switching on plus two for switching off.
        EXPECT_EQ(writes.count(), 4);
        EXPECT_FALSE(profile().useFestivalLogo);
        EXPECT_FALSE(profile().useOperatorLogo);
        // Switching a logo off must not discard its image data.
        EXPECT_EQ(profile().logoData, c.festivalLogo);
    }
}

} // namespace
} // namespace scenovo
