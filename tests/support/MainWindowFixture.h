/*
 * Builds the set of stores a main window needs, afresh for each test, and gathers them in `stores`
 * as plain pointers. The fixture's unique_ptr members own the objects, so whatever is given
 * `stores` must not outlive the fixture. A test makes projects with festival(), hands them to
 * setFestivals() and reads openedWindows to see which windows were asked for.
 */
#pragma once

#include "platform/NotificationHub.h"
#include "platform/Settings.h"
#include "store/FestivalStore.h"
#include "support/TestEnvironment.h"
#include "ui/AppStores.h"
#include "ui/ShowColorsStore.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <memory>

namespace scenovo::test {

// The shared objects a main window is handed, over an empty store folder and
// cleared user defaults; window openings are recorded instead of performed.
class MainWindowFixture : public ::testing::Test
{
protected:
    MainWindowFixture()
    {
        // Cleared before Settings is built, so that no value left by an earlier test is there to
        // be read.
        clearSettings();
        settings = std::make_unique<Settings>();
        hub = std::make_unique<NotificationHub>();
        store = std::make_unique<FestivalStore>(folder.path());
        colors = std::make_unique<ShowColorsStore>(*settings);
        stores.festivalStore = store.get();
        stores.showColors = colors.get();
        stores.settings = settings.get();
        stores.notifications = hub.get();
        stores.openWindow = [this](const QString &identifier) { openedWindows.append(identifier); };
    }

    // Replaces every festival by `projects` and selects the first.
    void setFestivals(const QList<FestivalProject> &projects)
    {
        store->setProjects(projects);
        if (!projects.isEmpty())
            store->selectProject(projects.first().id);
    }

    FestivalProject festival(const QString &name, const QString &location = QString(), bool archived = false)
    {
        FestivalProject project;
        // The project and its profile both get new ids, so two festivals made from the same
        // default profile stay distinct. The result is not in the store until setFestivals() puts
        // it there.
        project.id = QUuid::createUuid();
        project.profile = store->defaultProfile();
        project.profile.id = QUuid::createUuid();
        project.profile.name = name;
        project.profile.location = location;
        project.profile.isArchived = archived;
        return project;
    }

    // Members are destroyed from last to first: the colors go before the settings they were built
    // on, and the folder goes last.
    TempStoreFolder folder;
    std::unique_ptr<Settings> settings;
    std::unique_ptr<NotificationHub> hub;
    std::unique_ptr<FestivalStore> store;
    std::unique_ptr<ShowColorsStore> colors;
    AppStores stores;
    QStringList openedWindows;
};

} // namespace scenovo::test
