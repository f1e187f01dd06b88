/*
 * Builds the shared stores, the window registry and the commands, connects them, and starts the
 * application. StoreFactories says how each store is made, so a caller can replace or omit some of
 * them. The constructor collects plain pointers in m_stores, and the content factories receive
 * such a set when a window's content is built. Ownership stays with this object, so the windows
 * must go before the commands, and both before the stores. run() is the entry point, and the
 * language must be applied there before this object is built.
 */
#include "app/ScenovoApp.h"

#include "app/AboutKVXView.h"
#include "app/BroadcastContent.h"
#include "app/KVXCommands.h"
#include "app/WindowRegistry.h"
#include "equipment/EquipmentManagerView.h"
#include "equipment/EquipmentStore.h"
#include "festivals/FestivalManagerView.h"
#include "live/BroadcastView.h"
#include "mainwindow/ContentView.h"
#include "ndi/NDIManager.h"
#include "ndi/NDIPreviewView.h"
#include "ndi/NDIReceiver.h"
#include "ndi/NDISDKEngine.h"
#include "planning/PlanningWindowView.h"
#include "platform/NotificationHub.h"
#include "platform/Settings.h"
#include "remote/HTTPControlServer.h"
#include "rider/RiderAssistantView.h"
#include "settings/Language.h"
#include "settings/SettingsView.h"
#include "signalflow/SignalFlowDesignerView.h"
#include "signalflow/SignalFlowStore.h"
#include "store/FestivalStore.h"
#include "ui/SceneIds.h"
#include "ui/ShowColorsStore.h"

#include <QApplication>
#include <QStyleFactory>

namespace scenovo {

const char *versionString();

namespace {

// An empty factory yields noStore<T>() instead of a call, which is how a store is left out.
template<typename T, typename Factory, typename... Args> Owned<T> build(const Factory &factory, Args &&...args)
{
    return factory ? factory(std::forward<Args>(args)...) : noStore<T>();
}

} // namespace

StoreFactories StoreFactories::standard()
{
    StoreFactories factories;
    factories.festivalStore = [] { return makeOwned<FestivalStore>(); };
    factories.ndiManager
        = [](Settings &settings) { return makeOwned<NDIManager>(std::make_unique<NDISDKEngine>(), settings); };
    factories.ndiReceiver = [] { return makeOwned<NDIReceiver>(); };
    factories.equipmentStore = [] { return makeOwned<EquipmentStore>(); };
    factories.signalFlowStore = [] { return makeOwned<SignalFlowStore>(); };
    factories.showColors = [](Settings &settings) { return makeOwned<ShowColorsStore>(settings); };
    // The festival store is given separately from the hub, and is null when its own factory was
    // left empty.
    factories.httpServer = [](FestivalStore *festivalStore, NotificationHub &notifications) {
        auto server = makeOwned<HTTPControlServer>(&notifications);
        server->setStore(festivalStore);
        return server;
    };
    return factories;
}

// The settings and hub come first because some factories take them, and the HTTP server comes
// after the festival store it is given. Members are initialised in the order the class declares
// them, so the declarations must keep this order.
ScenovoApp::ScenovoApp(StoreFactories factories, QObject *parent)
    : QObject(parent)
    , m_settings(std::make_unique<Settings>())
    , m_notifications(std::make_unique<NotificationHub>())
    , m_festivalStore(build<FestivalStore>(factories.festivalStore))
    , m_ndiManager(build<NDIManager>(factories.ndiManager, *m_settings))
    , m_ndiReceiver(build<NDIReceiver>(factories.ndiReceiver))
    , m_equipmentStore(build<EquipmentStore>(factories.equipmentStore))
    , m_signalFlowStore(build<SignalFlowStore>(factories.signalFlowStore))
    , m_showColors(build<ShowColorsStore>(factories.showColors, *m_settings))
    , m_httpServer(build<HTTPControlServer>(factories.httpServer, m_festivalStore.get(), *m_notifications))
{
    // The clocks are drawn larger than the glyphs Qt keeps rendered (64 px),
    // so every second their digits would be filled from outlines again. Read
    // by Qt at the first text it draws; a value the user set is kept.
    if (!qEnvironmentVariableIsSet("QT_MAX_CACHED_GLYPH_SIZE"))
        qputenv("QT_MAX_CACHED_GLYPH_SIZE", "160");

    // Fusion draws every control from the palette, which is how each window
    // gets its own scheme here.
    if (QStyle *fusion = QStyleFactory::create(QStringLiteral("Fusion")))
        QApplication::setStyle(fusion);
    // Installed on the application object, so it sees the events of objects throughout the user
    // interface.
    QApplication::instance()->installEventFilter(new DialogAppearanceFilter(this));

    // Plain pointers, without ownership; an omitted store is null here.
    m_stores.festivalStore = m_festivalStore.get();
    m_stores.ndiManager = m_ndiManager.get();
    m_stores.ndiReceiver = m_ndiReceiver.get();
    m_stores.equipmentStore = m_equipmentStore.get();
    m_stores.signalFlowStore = m_signalFlowStore.get();
    m_stores.showColors = m_showColors.get();
    m_stores.httpServer = m_httpServer.get();
    m_stores.settings = m_settings.get();
    m_stores.notifications = m_notifications.get();

    m_windows = std::make_unique<WindowRegistry>(m_stores, *m_settings);
    // The opener comes from the registry, so this field can be filled only once the registry
    // exists. The commands take it in turn and are built after it.
    m_stores.openWindow = m_windows->opener();
    // The commands hold a reference to the festival store, so without one there are no commands
    // and no menu installer.
    if (m_festivalStore) {
        m_commands
            = std::make_unique<KVXCommands>(*m_festivalStore, *m_notifications, *m_settings, m_stores.openWindow);
        // Captures a plain pointer, so the commands must outlive the registry that keeps this
        // installer.
        m_windows->setMenuInstaller([commands = m_commands.get()](QMenuBar *bar) { commands->installMenus(bar); });
    }
    installContentFactories();

    // Nothing is written at quit, but a running NDI output is stopped.
    if (m_ndiManager && QCoreApplication::instance())
        connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, m_ndiManager.get(), &NDIManager::stopNDI);
}

ScenovoApp::~ScenovoApp()
{
    // Windows and menus first: they point at the stores.
    m_windows.reset();
    // After the registry, whose menu installer points at the commands, but before the stores they
    // refer to. If an export is still running, this stops it and waits for it.
    m_commands.reset();
}

// Gives each scene in the table the function that builds its content. The identifiers must match
// those of the table. Nothing is built here.
void ScenovoApp::installContentFactories()
{
    m_windows->setContentFactory(QString::fromLatin1(kMainScene),
        [](const AppStores &stores, QWidget *parent) { return new ContentView(stores, parent); });
    m_windows->setContentFactory(QString::fromLatin1(kSettingsScene),
        [](const AppStores &stores, QWidget *parent) { return new SettingsView(stores, parent); });
    // The About content uses no stores, so they are ignored.
    m_windows->setContentFactory(
        QString::fromLatin1(kAboutScene), [](const AppStores &, QWidget *parent) { return new AboutKVXView(parent); });
    // The clock is left out, so the default system clock is used.
    m_windows->setContentFactory(QString::fromLatin1(kBroadcastScene),
        [](const AppStores &stores, QWidget *parent) { return makeBroadcastContent(stores, parent); });
    m_windows->setContentFactory(QString::fromLatin1(kPlanningScene),
        [](const AppStores &stores, QWidget *parent) { return new PlanningWindowView(stores, parent); });
    m_windows->setContentFactory(QString::fromLatin1(kSignalFlowScene),
        [](const AppStores &stores, QWidget *parent) { return new SignalFlowDesignerView(stores, parent); });
    m_windows->setContentFactory(QString::fromLatin1(kRiderAssistantScene),
        [](const AppStores &stores, QWidget *parent) { return new RiderAssistantView(stores, parent); });
    m_windows->setContentFactory(QString::fromLatin1(kEquipmentScene),
        [](const AppStores &stores, QWidget *parent) { return new EquipmentManagerView(stores, parent); });
    // The inner function looks up the other window's factory when the preview asks for it, not
    // now, so the order of these registrations does not matter. It holds a plain pointer to the
    // registry, which must therefore outlive the preview.
    m_windows->setContentFactory(
        QString::fromLatin1(kNDIPreviewScene), [windows = m_windows.get()](const AppStores &stores, QWidget *parent) {
            // A fresh view of the sent window, made by that window's own factory.
            return new NDIPreviewView(
                stores,
                [windows](NDISource source, const AppStores &given, QWidget *host) {
                    const WindowRegistry::ContentFactory build
                        = windows->contentFactory(previewedSceneIdentifier(source));
                    // Without a factory for that scene the preview gets null.
                    return build ? build(given, host) : nullptr;
                },
                parent);
        });
    m_windows->setContentFactory(QString::fromLatin1(kFestivalsScene),
        [](const AppStores &stores, QWidget *parent) { return new FestivalManagerView(stores, parent); });
}

// Read from the settings at each call, so a changed setting shows in the next result.
QString ScenovoApp::appearance() const
{
    return m_settings->stringValue(QString::fromLatin1(kAppearanceKey), QString::fromLatin1(kDefaultAppearance));
}

QString ScenovoApp::liveAppearance() const
{
    return m_settings->stringValue(
        QString::fromLatin1(kLiveAppearanceKey), QString::fromLatin1(kDefaultLiveAppearance));
}

ColorScheme ScenovoApp::appColorScheme() const
{
    return colorSchemeForAppearance(appearance());
}

// Takes the application's appearance as well, so the result can depend on both settings.
ColorScheme ScenovoApp::liveColorScheme() const
{
    return colorSchemeForLiveAppearance(liveAppearance(), appearance());
}

// Kept apart from the constructor, which opens no window.
void ScenovoApp::start()
{
    m_windows->openMainWindow();
}

int ScenovoApp::run(int argc, char *argv[])
{
    QApplication application(argc, argv);
    // Qt derives its default settings and data locations from these names, so they are set before
    // any settings or store object is made.
    QApplication::setOrganizationName(QStringLiteral("Scenovo"));
    QApplication::setApplicationName(QStringLiteral("Scenovo"));
    QApplication::setApplicationVersion(QString::fromLatin1(versionString()));
    {
        // Before the menus and windows are built, so their texts come out in
        // the chosen language.
        const Settings settings;
        // These settings are closed again at the end of the block, before ScenovoApp makes its
        // own.
        applyLanguageAtStartup(settings);
    }
    // Declared after the QApplication and so destroyed before it, as Qt requires of widgets.
    ScenovoApp app;
    app.start();
    return QApplication::exec();
}

} // namespace scenovo
