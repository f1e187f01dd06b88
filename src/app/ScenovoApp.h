#pragma once

#include "ui/AppStores.h"
#include "ui/Appearance.h"

#include <QObject>

#include <functional>
#include <memory>

namespace scenovo {

class KVXCommands;
class WindowRegistry;

// A store held by the application. The deleter is fixed where the store is
// made, so a slot can be declared before its type is complete.
template<typename T> using Owned = std::unique_ptr<T, void (*)(T *)>;

template<typename T, typename... Args> Owned<T> makeOwned(Args &&...args)
{
    return Owned<T>(new T(std::forward<Args>(args)...), [](T *object) { delete object; });
}

template<typename T> Owned<T> noStore()
{
    return Owned<T>(nullptr, [](T *) {});
}

// How each shared object is made, called once each, in the order of the fields.
struct StoreFactories
{
    std::function<Owned<FestivalStore>()> festivalStore;
    std::function<Owned<NDIManager>(Settings &settings)> ndiManager;
    std::function<Owned<NDIReceiver>()> ndiReceiver;
    std::function<Owned<EquipmentStore>()> equipmentStore;
    std::function<Owned<SignalFlowStore>()> signalFlowStore;
    std::function<Owned<ShowColorsStore>(Settings &settings)> showColors;
    // Makes the control server, stopped on port 8901, and hands it the festival
    // store as a reference it does not own.
    std::function<Owned<HTTPControlServer>(FestivalStore *festivalStore, NotificationHub &notifications)> httpServer;

    // The real stores, in the store folder and the user defaults.
    static StoreFactories standard();
};

// The application: owns the settings, the notification hub and every shared
// store for the life of the process, the window registry and the commands.
class ScenovoApp : public QObject
{
    Q_OBJECT
public:
    explicit ScenovoApp(StoreFactories factories = StoreFactories::standard(), QObject *parent = nullptr);
    ~ScenovoApp() override;

    // Every shared object; windows receive only their scene's share of it.
    const AppStores &stores() const { return m_stores; }
    WindowRegistry &windows() const { return *m_windows; }
    KVXCommands &commands() const { return *m_commands; }

    QString appearance() const;
    QString liveAppearance() const;
    ColorScheme appColorScheme() const;
    ColorScheme liveColorScheme() const;

    // Opens the main window, the one window shown at launch.
    void start();

    // The program: the Qt application, this object, the main window, the loop.
    static int run(int argc, char *argv[]);

private:
    void installContentFactories();

    std::unique_ptr<Settings> m_settings;
    std::unique_ptr<NotificationHub> m_notifications;
    Owned<FestivalStore> m_festivalStore;
    Owned<NDIManager> m_ndiManager;
    Owned<NDIReceiver> m_ndiReceiver;
    Owned<EquipmentStore> m_equipmentStore;
    Owned<SignalFlowStore> m_signalFlowStore;
    Owned<ShowColorsStore> m_showColors;
    Owned<HTTPControlServer> m_httpServer;
    AppStores m_stores;
    std::unique_ptr<WindowRegistry> m_windows;
    std::unique_ptr<KVXCommands> m_commands;
};

} // namespace scenovo
