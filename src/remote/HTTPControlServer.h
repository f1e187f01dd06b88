#pragma once

#include "platform/Clock.h"
#include "remote/ShowTimePlacements.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QObject>
#include <QPointer>
#include <QString>

#include <chrono>
#include <optional>

namespace scenovo {

class FestivalStore;
class NotificationHub;
class ControlConnection;
class ControlListener;

// The remote-control API on the local network: a TCP listener on all
// interfaces speaking just enough HTTP/1.1 for one request per connection.
// Everything runs on the main thread; nothing starts it but `start`.
class HTTPControlServer : public QObject
{
    Q_OBJECT
public:
    static constexpr quint16 kDefaultPort = 8901;
    // Connections beyond this many are closed as soon as they are accepted.
    static constexpr int kMaxConnections = 64;
    // A connection that has not sent its whole head by then is closed unanswered.
    static constexpr std::chrono::milliseconds kDefaultHeadTimeout {10000};

    explicit HTTPControlServer(NotificationHub *notifications, QObject *parent = nullptr);
    ~HTTPControlServer() override;

    bool isRunning() const { return m_running; }
    quint16 port() const { return m_port; }
    void setPort(quint16 port);
    std::optional<QString> lastError() const { return m_lastError; }

    FestivalStore *store() const;
    // The store is not owned; when it goes away requests get 503.
    void setStore(FestivalStore *store);

    // Never fails to the caller: a refused port or a bind failure lands in lastError.
    void start();
    // Stops listening; connections already accepted still get their answer.
    void stop();

    // The instant the status route judges "on air" against.
    void setClock(WallClock clock);
    void setHeadTimeout(std::chrono::milliseconds timeout);
    int openConnectionCount() const { return m_openConnections; }

    // The full answer to one request head (the bytes before its blank line).
    QByteArray handleRequest(QByteArrayView headBytes);

Q_SIGNALS:
    void isRunningChanged(bool running);
    void portChanged(quint16 port);
    void lastErrorChanged();
    void storeChanged();

private:
    friend class ControlConnection;
    friend class ControlListener;

    void acceptConnection(qintptr descriptor);
    void handleListenerError();
    void discardListener();
    void connectionClosed() { --m_openConnections; }
    void setRunning(bool running);
    void setLastError(const std::optional<QString> &error);

    NotificationHub *m_notifications = nullptr;
    QPointer<FestivalStore> m_store;
    WallClock m_clock;
    ShowTimePlacements m_placements;
    ControlListener *m_listener = nullptr;
    bool m_running = false;
    quint16 m_port = kDefaultPort;
    std::optional<QString> m_lastError;
    std::chrono::milliseconds m_headTimeout = kDefaultHeadTimeout;
    int m_openConnections = 0;
    static constexpr int kInlineAnswersPerTurn = 4;
    int m_inlineAnswers = 0;
    bool m_turnWatched = false;
};

} // namespace scenovo
