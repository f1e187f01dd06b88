#pragma once

#include "ui/AppStores.h"
#include "ui/SceneIds.h"

#include <QList>
#include <QSize>
#include <QString>

#include <optional>

namespace scenovo {

// Which shared stores a window's content may reach.
struct SceneStores
{
    bool festivalStore = false;
    bool ndiManager = false;
    bool ndiReceiver = false;
    bool equipmentStore = false;
    bool signalFlowStore = false;
    bool showColors = false;
    bool httpServer = false;
};

struct SceneInfo
{
    QString identifier;
    QString title;
    QSize defaultSize; // invalid: none set
    QSize minimumSize; // invalid: the content's own
    bool fixedToContent = false;
    bool usesLiveAppearance = false;
    SceneStores stores;
};

// Every window the application can show, in declaration order.
const QList<SceneInfo> &sceneTable();
std::optional<SceneInfo> sceneInfo(const QString &identifier);

// `all` with every store the scene is not given cleared. The settings, the
// notification hub and the window-opening action reach every window.
AppStores storesForScene(const SceneInfo &scene, const AppStores &all);

} // namespace scenovo
