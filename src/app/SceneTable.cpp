/*
 * Holds the fixed description of each window and decides which stores its content receives.
 * sceneTable() builds the rows once, sceneInfo() finds one by identifier, and storesForScene()
 * uses that row's flags to cut the full set of stores down. A store not flagged reaches the window
 * as null, so content must test for it.
 */
#include "app/SceneTable.h"

#include <QCoreApplication>

namespace scenovo {

namespace {

// Looks the text up in the "SceneTable" context at run time, so the translator must be installed
// before the table is first built.
QString title(const char *text)
{
    return QCoreApplication::translate("SceneTable", text);
}

// The flags are filled by position, so a field added to SceneStores needs a value here too, or it
// stays false.
SceneStores everyStore()
{
    return {true, true, true, true, true, true, true};
}

// Festival store, NDI manager, equipment and signal-flow stores.
SceneStores editorStores(bool showColors)
{
    SceneStores stores;
    stores.festivalStore = true;
    stores.ndiManager = true;
    stores.equipmentStore = true;
    stores.signalFlowStore = true;
    stores.showColors = showColors;
    return stores;
}

// Everything but the HTTP server.
SceneStores liveStores()
{
    SceneStores stores = everyStore();
    stores.httpServer = false;
    return stores;
}

// Each row gives identifier, title, default size, minimum size, fixed to content, live appearance
// and stores, by position. An empty {} leaves a size invalid, meaning unset.
QList<SceneInfo> buildTable()
{
    QList<SceneInfo> table;
    table.append({QString::fromLatin1(kMainScene), title("Scenovo"), {}, QSize(1380, 820), false, false, everyStore()});
    table.append({QString::fromLatin1(kFestivalsScene), title("Festival Manager"), QSize(980, 680), {}, false, false,
        editorStores(false)});
    table.append({QString::fromLatin1(kPlanningScene), title("Planning"), QSize(1280, 800), {}, false, false,
        editorStores(true)});
    table.append({QString::fromLatin1(kBroadcastScene), title("LIVE — ON AIR"), QSize(1440, 900), {}, false, true,
        liveStores()});
    table.append({QString::fromLatin1(kNDIPreviewScene), title("NDI — Prévisualisation"), QSize(1280, 800), {}, false,
        false, liveStores()});
    table.append({QString::fromLatin1(kEquipmentScene), title("Equipment Manager"), QSize(1180, 760), {}, false, false,
        editorStores(false)});
    table.append({QString::fromLatin1(kSignalFlowScene), title("Signal Flow Designer"), QSize(1440, 860), {}, false,
        false, editorStores(false)});
    // The About window has no title, sizes or stores, and is the only one fixed to its content.
    table.append({QString::fromLatin1(kAboutScene), QString(), {}, {}, true, false, SceneStores {}});
    table.append({QString::fromLatin1(kRiderAssistantScene), title("Rider Assistant"), QSize(1280, 820), {}, false,
        false, editorStores(false)});
    table.append({QString::fromLatin1(kSettingsScene), title("Réglages"), {}, {}, false, false, everyStore()});
    return table;
}

} // namespace

const QList<SceneInfo> &sceneTable()
{
    // Built at the first call and kept, so a later language change does not alter the titles.
    static const QList<SceneInfo> table = buildTable();
    return table;
}

// Returns a copy of the matching row, or nothing for an unknown identifier.
std::optional<SceneInfo> sceneInfo(const QString &identifier)
{
    for (const SceneInfo &scene : sceneTable()) {
        if (scene.identifier == identifier)
            return scene;
    }
    return std::nullopt;
}

AppStores storesForScene(const SceneInfo &scene, const AppStores &all)
{
    // Starts with every store null; a store absent from `all` stays null even when its flag is
    // set.
    AppStores given;
    given.settings = all.settings;
    given.notifications = all.notifications;
    given.openWindow = all.openWindow;
    if (scene.stores.festivalStore)
        given.festivalStore = all.festivalStore;
    if (scene.stores.ndiManager)
        given.ndiManager = all.ndiManager;
    if (scene.stores.ndiReceiver)
        given.ndiReceiver = all.ndiReceiver;
    if (scene.stores.equipmentStore)
        given.equipmentStore = all.equipmentStore;
    if (scene.stores.signalFlowStore)
        given.signalFlowStore = all.signalFlowStore;
    if (scene.stores.showColors)
        given.showColors = all.showColors;
    if (scene.stores.httpServer)
        given.httpServer = all.httpServer;
    return given;
}

} // namespace scenovo
