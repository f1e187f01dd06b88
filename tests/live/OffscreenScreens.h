#pragma once

#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QRect>
#include <QString>

#include <qpa/qplatformnativeinterface.h>

namespace scenovo::test {

// The offscreen platform's screen layout, changed at run time the way a
// screen is plugged in or pulled out; the layout found at the start is put
// back afterwards. Window system events are delivered at once meanwhile.
class OffscreenScreens
{
public:
    OffscreenScreens()
        : m_saved(configuration())
    { }
    ~OffscreenScreens() { apply(m_saved); }
    OffscreenScreens(const OffscreenScreens &) = delete;
    OffscreenScreens &operator=(const OffscreenScreens &) = delete;

    bool isAvailable() const { return function("setConfiguration") && function("configuration"); }

    static QJsonObject screen(const QString &name, const QRect &geometry)
    {
        return QJsonObject {{"name", name}, {"x", geometry.x()}, {"y", geometry.y()}, {"width", geometry.width()},
            {"height", geometry.height()}, {"logicalDpi", 96}, {"logicalBaseDpi", 96}, {"dpr", 1.0}};
    }

    void setScreens(const QJsonArray &screens)
    {
        QJsonObject layout = m_saved;
        layout[QStringLiteral("screens")] = screens;
        layout[QStringLiteral("synchronousWindowSystemEvents")] = true;
        apply(layout);
    }

private:
    static void *function(const char *name)
    {
        QPlatformNativeInterface *native = QGuiApplication::platformNativeInterface();
        return native ? native->nativeResourceForIntegration(name) : nullptr;
    }

    static QJsonObject configuration()
    {
        using Get = QJsonObject (*)(QPlatformNativeInterface *);
        auto get = reinterpret_cast<Get>(function("configuration"));
        return get ? get(QGuiApplication::platformNativeInterface()) : QJsonObject();
    }

    static void apply(const QJsonObject &layout)
    {
        using Set = void (*)(const QJsonObject &, QPlatformNativeInterface *);
        if (auto set = reinterpret_cast<Set>(function("setConfiguration")))
            set(layout, QGuiApplication::platformNativeInterface());
    }

    QJsonObject m_saved;
};

} // namespace scenovo::test
