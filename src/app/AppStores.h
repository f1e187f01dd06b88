#pragma once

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
};

} // namespace scenovo
