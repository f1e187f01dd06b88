/*
 * Turns plain method calls into Qt signals, so the caller needs to know only this object, not the
 * receivers; with nothing connected, a post has no effect.
 */
#pragma once

#include <QObject>

namespace scenovo {

inline constexpr char kStartTourNotification[] = "KVXStartTour";
inline constexpr char kOpenBroadcastWindowNotification[] = "KVXOpenBroadcastWindow";

// The process's notifications between windows, one signal each.
class NotificationHub : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    void postStartTour() { Q_EMIT startTour(); }
    void postOpenBroadcastWindow() { Q_EMIT openBroadcastWindow(); }

Q_SIGNALS:
    void startTour();
    void openBroadcastWindow();
};

} // namespace scenovo
