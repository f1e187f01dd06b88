#pragma once

#include "app/SceneTable.h"
#include "ui/AppStores.h"

#include <QHash>
#include <QMainWindow>
#include <QObject>
#include <QPointer>

#include <functional>

class QMenuBar;

namespace scenovo {

class Settings;

// A top-level window of one scene: the shared menu bar over the content.
class SceneWindow : public QMainWindow
{
    Q_OBJECT
public:
    SceneWindow(const SceneInfo &scene, QWidget *parent = nullptr);
    QString identifier() const { return m_identifier; }

private:
    QString m_identifier;
};

// Opens each scene's window at most once, raises an open one, hands its
// content only the stores of its scene, and keeps every open window in the
// colour scheme the settings ask for.
class WindowRegistry : public QObject
{
    Q_OBJECT
public:
    using ContentFactory = std::function<QWidget *(const AppStores &stores, QWidget *parent)>;
    using MenuInstaller = std::function<void(QMenuBar *menuBar)>;

    // `stores` is every shared object; its openWindow is replaced by this
    // registry's own.
    WindowRegistry(const AppStores &stores, Settings &settings, QObject *parent = nullptr);
    ~WindowRegistry() override;

    void setContentFactory(const QString &identifier, ContentFactory factory);
    void setMenuInstaller(MenuInstaller installer);

    // Opens the window of an identifier, or raises it; null for an unknown one.
    SceneWindow *open(const QString &identifier);
    SceneWindow *openMainWindow();
    // The open window of an identifier, else null.
    SceneWindow *window(const QString &identifier) const;
    QList<SceneWindow *> openWindows() const;

    // The action every window receives to open another.
    std::function<void(const QString &)> opener();

    // Re-applies the settings' colour schemes to every open window.
    void applyAppearance();

Q_SIGNALS:
    void windowOpened(const QString &identifier, scenovo::SceneWindow *window);

private:
    SceneWindow *create(const SceneInfo &scene);
    void applyAppearance(SceneWindow *window, const SceneInfo &scene);
    static void raise(QWidget *window);

    AppStores m_stores;
    Settings &m_settings;
    MenuInstaller m_menuInstaller;
    QHash<QString, ContentFactory> m_factories;
    QHash<QString, QPointer<SceneWindow>> m_windows;
};

} // namespace scenovo
