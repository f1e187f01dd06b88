#pragma once

#include <QList>
#include <QString>

#include <chrono>
#include <functional>

class QScreen;
class QWidget;

namespace scenovo {

// One connected screen as the user is offered it: its position in the
// system's screen list when the list was read, and its name. The position
// means something only while the list is unchanged.
struct DisplayTarget
{
    qsizetype id = 0;
    QString name;
};

bool operator==(const DisplayTarget &a, const DisplayTarget &b);
inline bool operator!=(const DisplayTarget &a, const DisplayTarget &b)
{
    return !(a == b);
}
size_t qHash(const DisplayTarget &target, size_t seed = 0);

// "manufacturer model" when the screen tells them, else its system name.
QString displayName(const QScreen *screen);

// Every connected screen, in the system's order, read anew at each call.
QList<DisplayTarget> availableDisplays();

// Leaves full screen and gives the window, frame included, the screen's
// available area.
void placeOnScreen(QWidget *window, QScreen *screen);

// Runs work after a delay on the main thread; tests run it by hand.
using DeferredCall = std::function<void(std::chrono::milliseconds delay, std::function<void()> work)>;
DeferredCall timerDeferredCall();

inline constexpr std::chrono::milliseconds kFullScreenDelay {250};

// Sends a window (or, without one, the active window) to the screen at
// `index` of the current list: it leaves full screen, takes the screen's
// available geometry and, when asked, enters full screen there a moment later.
// An index past the list, or no window, does nothing.
void moveWindowToDisplay(
    qsizetype index, bool fullScreen, QWidget *window = nullptr, const DeferredCall &defer = timerDeferredCall());

} // namespace scenovo
