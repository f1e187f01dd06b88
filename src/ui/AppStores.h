#pragma once

#include <QString>

#include <functional>

namespace scenovo {

class FestivalStore;
class ShowColorsStore;
class Settings;
class NotificationHub;
class NDIManager;
class NDIReceiver;
class EquipmentStore;
class SignalFlowStore;
class HTTPControlServer;

// The shared objects the application owns for the life of the process. A window
// receives this and uses only the stores its scene is given; a null entry is
// one the window was not handed.
struct AppStores
{
    FestivalStore *festivalStore = nullptr;
    ShowColorsStore *showColors = nullptr;
    Settings *settings = nullptr;
    NotificationHub *notifications = nullptr;
    NDIManager *ndiManager = nullptr;
    NDIReceiver *ndiReceiver = nullptr;
    EquipmentStore *equipmentStore = nullptr;
    SignalFlowStore *signalFlowStore = nullptr;
    HTTPControlServer *httpServer = nullptr;

    // Opens the window of an identifier ("broadcast", "festivals", ...), or
    // brings it to the front when it is already open. Empty in a window
    // built without the application (tests).
    std::function<void(const QString &identifier)> openWindow;
};

} // namespace scenovo
