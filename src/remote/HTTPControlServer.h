#pragma once

#include "platform/Clock.h"
#include "remote/ShowTimePlacements.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QHostAddress>
#include <QList>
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
    // At this many open connections, a newcomer takes the place of the oldest
    // one still waiting for its head; with none waiting it is closed at once.
    static constexpr int kMaxConnections = 64;
    // One peer address (an IPv4-mapped one counted as its IPv4) never holds
    // more, so a single client cannot take every slot.
    static constexpr int kMaxConnectionsPerPeer = 8;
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
    // How long the read side stays open after an answer that left input unread.
    void setLingerTimeout(std::chrono::milliseconds timeout);
    int openConnectionCount() const { return int(m_connections.size()); }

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
    void connectionClosed(ControlConnection *connection);
    // At the peer's limit: frees the slots of its connections that have gone.
    bool peerHasRoom(const QHostAddress &peer);
    // At the global cap: frees the slots of peers that have gone, then of the
    // oldest connection still waiting for its head. False when none is free.
    bool makeRoom();
    void setRunning(bool running);
    void setLastError(const std::optional<QString> &error);
    // The cached answers of the routes whose work grows with the festival.
    const QByteArray &cachedAnswer(bool status);

    NotificationHub *m_notifications = nullptr;
    QPointer<FestivalStore> m_store;
    WallClock m_clock;
    ShowTimePlacements m_placements;
    ControlListener *m_listener = nullptr;
    bool m_running = false;
    quint16 m_port = kDefaultPort;
    std::optional<QString> m_lastError;
    std::chrono::milliseconds m_headTimeout = kDefaultHeadTimeout;
    std::chrono::milliseconds m_lingerTimeout {2000};
    // In accept order, so the first waiting for its head is the oldest.
    QList<ControlConnection *> m_connections;
    QHash<QHostAddress, int> m_connectionsPerPeer;
    // /status and /scenes answers stay valid for one store state, one
    // wall-clock second and one local UTC offset: show times are whole
    // minutes, so nothing else can change them.
    struct AnswerMoment
    {
        quint64 storeGeneration = 0;
        qint64 second = 0;
        long utcOffset = 0;
        friend bool operator==(const AnswerMoment &, const AnswerMoment &) = default;
    };
    quint64 m_storeGeneration = 1;
    std::optional<AnswerMoment> m_answerMoment;
    QByteArray m_statusAnswer;
    QByteArray m_scenesAnswer;
    QList<QMetaObject::Connection> m_storeWatch;
    static constexpr int kInlineAnswersPerTurn = 4;
    int m_inlineAnswers = 0;
    bool m_turnWatched = false;
};

} // namespace scenovo
