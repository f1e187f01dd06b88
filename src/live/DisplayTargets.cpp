/*
 * Lists the connected screens and moves a window onto one of them, in full screen if asked. An id
 * from availableDisplays is an index that moveWindowToDisplay looks up in a freshly read list, so
 * it has to be used before screens come or go.
 */
#include "live/DisplayTargets.h"

#include <QApplication>
#include <QHashFunctions>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>

namespace scenovo {

bool operator==(const DisplayTarget &a, const DisplayTarget &b)
{
    return a.id == b.id && a.name == b.name;
}

// Hashes the same two fields that operator== compares, so equal targets hash alike.
size_t qHash(const DisplayTarget &target, size_t seed)
{
    return qHashMulti(seed, target.id, target.name);
}

QString displayName(const QScreen *screen)
{
    const QString maker = screen->manufacturer().trimmed();
    const QString model = screen->model().trimmed();
    // With only a model, "X27", the join gives " X27" and trimming drops the space; with neither,
    // the lone space trims to empty and the system name is used.
    const QString known = QStringList({maker, model}).join(QLatin1Char(' ')).trimmed();
    return known.isEmpty() ? screen->name() : known;
}

QList<DisplayTarget> availableDisplays()
{
    QList<DisplayTarget> targets;
    const QList<QScreen *> screens = QGuiApplication::screens();
    for (qsizetype i = 0; i < screens.size(); ++i)
        targets.append({i, displayName(screens.at(i))});
    return targets;
}

void placeOnScreen(QWidget *window, QScreen *screen)
{
    if (window->isFullScreen())
        window->showNormal();
    window->setScreen(screen);
    // The frame, where the window system draws one, stays inside the screen too.
    const QRect inner = window->geometry();
    const QRect outer = window->frameGeometry();
    // setGeometry places the inside of the window, without its frame. With a title bar of 30 px
    // the top margin is 30, so in an area starting at y = 0 the inside starts at 30.
    const QMargins frame(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
        outer.bottom() - inner.bottom());
    window->setGeometry(screen->availableGeometry().marginsRemoved(frame));
}

DeferredCall timerDeferredCall()
{
    return [](std::chrono::milliseconds delay, std::function<void()> work) {
        QTimer::singleShot(delay, qApp, std::move(work));
    };
}

void moveWindowToDisplay(qsizetype index, bool fullScreen, QWidget *window, const DeferredCall &defer)
{
    const QList<QScreen *> screens = QGuiApplication::screens();
    if (index < 0 || index >= screens.size())
        return;
    QWidget *target = window ? window->window() : QApplication::activeWindow();
    if (!target)
        return;
    placeOnScreen(target, screens.at(index));
    if (!fullScreen)
        return;

    // The window may be closed before the delay is over; entering (never
    // toggling) keeps a full screen the user asked for meanwhile.
    QPointer<QWidget> guarded(target);
    defer(kFullScreenDelay, [guarded] {
        if (guarded)
            guarded->showFullScreen();
    });
}

} // namespace scenovo
