/*
 * Builds, finds and restyles the top-level windows, keyed by scene identifier. open() looks the
 * identifier up in the scene table, then raises the window it tracks or has create() assemble a
 * new one from the installed menu and content callbacks. Those callbacks are read only while a
 * window is being created, so setting one later leaves open windows as they are. Windows delete
 * themselves on close, and the guarded pointers in m_windows then turn null.
 */
#include "app/WindowRegistry.h"

#include "platform/Settings.h"
#include "ui/Appearance.h"

#include <QLayout>
#include <QMenuBar>

namespace scenovo {

SceneWindow::SceneWindow(const SceneInfo &scene, QWidget *parent)
    : QMainWindow(parent)
    , m_identifier(scene.identifier)
{
    // An empty identifier gives "mainWindow"; an identifier "stage" would give "stageWindow".
    setObjectName(
        scene.identifier.isEmpty() ? QStringLiteral("mainWindow") : scene.identifier + QStringLiteral("Window"));
    // Closing destroys the window, which nulls its entry in the registry, so the next open()
    // builds a fresh one.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(scene.title);
}

WindowRegistry::WindowRegistry(const AppStores &stores, Settings &settings, QObject *parent)
    : QObject(parent)
    , m_stores(stores)
    , m_settings(settings)
{
    m_stores.openWindow = opener();
    connect(&m_settings, &Settings::valueChanged, this, [this](const QString &key) {
        if (key == QLatin1String(kAppearanceKey) || key == QLatin1String(kLiveAppearanceKey))
            applyAppearance();
    });
}

// A window that was closed has left a null pointer here, and deleting null does nothing.
WindowRegistry::~WindowRegistry()
{
    // Windows hold pointers to the stores: they go before the stores do.
    for (const QPointer<SceneWindow> &window : std::as_const(m_windows))
        delete window.data();
}

void WindowRegistry::setContentFactory(const QString &identifier, ContentFactory factory)
{
    m_factories.insert(identifier, std::move(factory));
}

void WindowRegistry::setMenuInstaller(MenuInstaller installer)
{
    m_menuInstaller = std::move(installer);
}

std::function<void(const QString &)> WindowRegistry::opener()
{
    // The guarded pointer lets a copy of this callback outlive the registry; calling it then does
    // nothing.
    QPointer<WindowRegistry> self(this);
    return [self](const QString &identifier) {
        if (self)
            self->open(identifier);
    };
}

SceneWindow *WindowRegistry::open(const QString &identifier)
{
    const std::optional<SceneInfo> scene = sceneInfo(identifier);
    if (!scene)
        return nullptr;
    if (SceneWindow *existing = window(identifier)) {
        raise(existing);
        return existing;
    }
    SceneWindow *created = create(*scene);
    // Replaces the null entry a closed window left, and comes before the signal so that a slot
    // asking window() finds the new one.
    m_windows.insert(identifier, created);
    created->show();
    raise(created);
    Q_EMIT windowOpened(identifier, created);
    return created;
}

SceneWindow *WindowRegistry::openMainWindow()
{
    return open(QString::fromLatin1(kMainScene));
}

SceneWindow *WindowRegistry::window(const QString &identifier) const
{
    // An identifier never opened yields a default, null pointer, the same answer as for a closed
    // window.
    return m_windows.value(identifier).data();
}

QList<SceneWindow *> WindowRegistry::openWindows() const
{
    QList<SceneWindow *> windows;
    for (const QPointer<SceneWindow> &window : m_windows) {
        if (window)
            windows.append(window.data());
    }
    return windows;
}

SceneWindow *WindowRegistry::create(const SceneInfo &scene)
{
    auto *window = new SceneWindow(scene);
    if (m_menuInstaller)
        m_menuInstaller(window->menuBar());

    const AppStores given = storesForScene(scene, m_stores);
    const auto factory = m_factories.constFind(scene.identifier);
    // A factory that is missing, empty or returns null leaves the window with a plain widget as
    // its content.
    QWidget *content = factory != m_factories.cend() && *factory ? (*factory)(given, window) : nullptr;
    if (!content)
        content = new QWidget(window);
    content->setParent(window);
    if (scene.minimumSize.isValid())
        content->setMinimumSize(scene.minimumSize);
    window->setCentralWidget(content);

    // A fixed scene follows its content's size, so its default size is ignored. Otherwise the menu
    // bar's height is added, to leave the content its full default: 800 by 600 with a menu bar 22
    // high makes a window of 800 by 622.
    if (scene.fixedToContent)
        window->layout()->setSizeConstraint(QLayout::SetFixedSize);
    else if (scene.defaultSize.isValid())
        window->resize(scene.defaultSize.width(), scene.defaultSize.height() + window->menuBar()->sizeHint().height());

    applyAppearance(window, scene);
    return window;
}

void WindowRegistry::applyAppearance()
{
    for (SceneWindow *window : openWindows()) {
        if (const std::optional<SceneInfo> scene = sceneInfo(window->identifier()))
            applyAppearance(window, *scene);
    }
}

void WindowRegistry::applyAppearance(SceneWindow *window, const SceneInfo &scene)
{
    applyColorScheme(window, scene.usesLiveAppearance ? liveColorScheme(m_settings) : appColorScheme(m_settings));
}

void WindowRegistry::raise(QWidget *window)
{
    if (window->isMinimized())
        window->showNormal();
    window->show();
    window->raise();
    window->activateWindow();
}

} // namespace scenovo
