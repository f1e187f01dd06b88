#include "remote/HTTPControlServer.h"

// Raw sockets under QSocketNotifier rather than QTcpSocket: an answer must be
// able to close only the write side and then drain what the client still
// sends, so the client reads the whole answer instead of a reset, and
// QTcpSocket can neither half-close nor drain.

#include "remote/ControlRoutes.h"
#include "remote/HttpWire.h"
#include "remote/PeerAddressRule.h"
#include "store/FestivalStore.h"

#include <QAbstractEventDispatcher>
#include <QBasicTimer>
#include <QHostAddress>
#include <QSocketNotifier>
#include <QTcpServer>
#include <QTimerEvent>

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <utility>

#include <sys/socket.h>
#include <unistd.h>

namespace scenovo {

namespace {

constexpr qsizetype kDrainPerEvent = 65536;

// Whether request bytes may still be on their way after the head: a method
// that carries a body, or a head announcing one (a GET may carry one too).
bool mayCarryBody(QByteArrayView head)
{
    if (!head.startsWith("GET "))
        return true;
    const QByteArray lower = head.toByteArray().toLower();
    return lower.contains("\r\ncontent-length:") || lower.contains("\r\ntransfer-encoding:");
}

QByteArray badRequestResponse()
{
    return httpResponse(HttpStatus::badRequest, R"({"error":"bad request"})");
}

qint64 floorDiv(qint64 value, qint64 divisor)
{
    return value / divisor - (value % divisor < 0 ? 1 : 0);
}

// tzset notices a changed TZ without a look at the zone file when it has not
// changed, and localtime_r is a search in the loaded transitions: far cheaper
// than a local QDateTime.
long localUTCOffset(qint64 second)
{
    ::tzset();
    const std::time_t when = std::time_t(second);
    std::tm local {};
    if (!::localtime_r(&when, &local))
        return 0;
    return local.tm_gmtoff;
}

} // namespace

// Hands accepted descriptors straight to the server: a QTcpSocket per
// connection would cost more than the whole answer.
class ControlListener final : public QTcpServer
{
public:
    explicit ControlListener(HTTPControlServer *server)
        : QTcpServer(server)
        , m_server(server)
    { }

protected:
    void incomingConnection(qintptr descriptor) override { m_server->acceptConnection(descriptor); }

private:
    HTTPControlServer *m_server;
};

// One accepted connection: gathers the head, sends one answer, closes.
class ControlConnection final : public QObject
{
public:
    ControlConnection(int descriptor, QHostAddress peer, HTTPControlServer *server)
        : QObject(server)
        , m_fd(descriptor)
        , m_peer(std::move(peer))
        , m_server(server)
    { }

    const QHostAddress &peer() const { return m_peer; }
    bool isWaitingForHead() const { return m_phase == Phase::readingHead; }

    // Without waiting for a read notification: a peer that sent its FIN or a
    // reset is done, whatever the event loop has not delivered yet.
    bool peerHasGone() const
    {
        // A peer that only closed its write side may still await its answer.
        if (m_phase == Phase::writing)
            return false;
        char byte;
        const ssize_t received = ::recv(m_fd, &byte, 1, MSG_PEEK | MSG_DONTWAIT);
        return received == 0 || (received < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR);
    }

    // Ends the connection unanswered to free its slot.
    void abandon() { close(); }

    ~ControlConnection() override { releaseDescriptor(); }

    // With `readNow`, a request already waiting at accept time is answered at
    // once; true then means the connection is over and the caller deletes it
    // without a round through the event loop. Otherwise the head is awaited.
    bool begin(std::chrono::milliseconds headTimeout, std::chrono::milliseconds lingerTimeout, bool readNow)
    {
        m_headTimeout = headTimeout;
        m_lingerTimeout = lingerTimeout;
        if (!readNow) {
            waitForHead();
            return false;
        }
        m_starting = true;
        readHead();
        m_starting = false;
        return m_phase == Phase::closed;
    }

protected:
    void timerEvent(QTimerEvent *event) override
    {
        if (event->timerId() == m_timer.timerId())
            close();
    }

private:
    enum class Phase { readingHead, writing, lingering, closed };

    void readHead()
    {
        const qsizetype limit = kMaxHeadBytes + 4;
        for (;;) {
            const qsizetype old = m_buffer.size();
            char chunk[kMaxHeadBytes + 4];
            const qsizetype room = std::min<qsizetype>(limit - old, sizeof chunk);
            const ssize_t received = ::recv(m_fd, chunk, size_t(room), MSG_DONTWAIT);
            if (received > 0)
                m_buffer.append(chunk, received);
            if (received < 0) {
                if (errno == EINTR)
                    continue;
                if (errno == EAGAIN || errno == EWOULDBLOCK)
                    waitForHead();
                else
                    close();
                return;
            }
            if (received == 0) {
                // The peer finished before its blank line: nothing to answer.
                close();
                return;
            }
            const qsizetype headEnd = findHeadEnd(m_buffer, std::max<qsizetype>(0, old - 3));
            if (headEnd >= 0) {
                // Settled before the route runs: a store observer that spins an
                // event loop must not bring this connection back here.
                settle();
                const QByteArrayView head = QByteArrayView(m_buffer).first(headEnd);
                const QByteArray response = m_server->handleRequest(head);
                // Closing with input unread sends a reset, which can make the
                // peer drop the answer: bytes past the head, or a body still
                // on its way, are drained behind a closed write side.
                answer(response, m_buffer.size() > headEnd + 4 || mayCarryBody(head));
                return;
            }
            if (m_buffer.size() >= limit) {
                answer(badRequestResponse(), true);
                return;
            }
        }
    }

    void waitForHead()
    {
        if (!m_timer.isActive())
            m_timer.start(int(m_headTimeout.count()), this);
        enableReading(true);
    }

    void settle()
    {
        m_timer.stop();
        enableReading(false);
        m_phase = Phase::writing;
    }

    void answer(const QByteArray &response, bool linger)
    {
        settle();
        m_pending = response;
        m_written = 0;
        m_linger = linger;
        writePending();
    }

    void writePending()
    {
        while (m_written < m_pending.size()) {
            const ssize_t sent = ::send(m_fd, m_pending.constData() + m_written, size_t(m_pending.size() - m_written),
                MSG_DONTWAIT | MSG_NOSIGNAL);
            if (sent < 0) {
                if (errno == EINTR)
                    continue;
                if (errno == EAGAIN || errno == EWOULDBLOCK) {
                    enableWriting(true);
                    if (!m_timer.isActive())
                        m_timer.start(int(m_headTimeout.count()), this);
                } else {
                    close();
                }
                return;
            }
            m_written += sent;
        }
        enableWriting(false);
        m_timer.stop();
        if (!m_linger && !hasUnreadInput()) {
            close();
            return;
        }
        ::shutdown(m_fd, SHUT_WR);
        m_phase = Phase::lingering;
        m_timer.start(int(m_lingerTimeout.count()), this);
        enableReading(true);
        drain();
    }

    void drain()
    {
        char scratch[4096];
        qsizetype drained = 0;
        while (drained < kDrainPerEvent) {
            const ssize_t received = ::recv(m_fd, scratch, sizeof scratch, MSG_DONTWAIT);
            if (received > 0) {
                drained += received;
                continue;
            }
            if (received < 0 && errno == EINTR)
                continue;
            if (received < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
                return;
            close();
            return;
        }
    }

    bool hasUnreadInput() const
    {
        char byte;
        return ::recv(m_fd, &byte, 1, MSG_PEEK | MSG_DONTWAIT) > 0;
    }

    void onReadable()
    {
        if (m_phase == Phase::readingHead)
            readHead();
        else if (m_phase == Phase::lingering)
            drain();
    }

    void enableReading(bool on)
    {
        if (!m_readNotifier) {
            if (!on)
                return;
            m_readNotifier = new QSocketNotifier(m_fd, QSocketNotifier::Read, this);
            connect(m_readNotifier, &QSocketNotifier::activated, this, &ControlConnection::onReadable);
        }
        m_readNotifier->setEnabled(on);
    }

    void enableWriting(bool on)
    {
        if (!m_writeNotifier) {
            if (!on)
                return;
            m_writeNotifier = new QSocketNotifier(m_fd, QSocketNotifier::Write, this);
            connect(m_writeNotifier, &QSocketNotifier::activated, this, &ControlConnection::writePending);
        }
        m_writeNotifier->setEnabled(on);
    }

    void close()
    {
        if (m_phase == Phase::closed)
            return;
        m_phase = Phase::closed;
        m_timer.stop();
        releaseDescriptor();
        m_server->connectionClosed(this);
        if (!m_starting)
            deleteLater();
    }

    void releaseDescriptor()
    {
        if (m_fd < 0)
            return;
        // The notifiers must let go of the descriptor before it is closed and reused.
        if (m_readNotifier)
            m_readNotifier->setEnabled(false);
        if (m_writeNotifier)
            m_writeNotifier->setEnabled(false);
        ::close(m_fd);
        m_fd = -1;
    }

    int m_fd;
    QHostAddress m_peer;
    HTTPControlServer *m_server;
    Phase m_phase = Phase::readingHead;
    std::chrono::milliseconds m_headTimeout {0};
    std::chrono::milliseconds m_lingerTimeout {0};
    QByteArray m_buffer;
    QByteArray m_pending;
    qsizetype m_written = 0;
    bool m_linger = false;
    bool m_starting = false;
    QSocketNotifier *m_readNotifier = nullptr;
    QSocketNotifier *m_writeNotifier = nullptr;
    QBasicTimer m_timer;
};

HTTPControlServer::HTTPControlServer(NotificationHub *notifications, QObject *parent)
    : QObject(parent)
    , m_notifications(notifications)
    // In UTC: reading the local time costs a look at the zone file, which only
    // the status route needs, and only once a second.
    , m_clock([] { return QDateTime::currentDateTimeUtc(); })
{ }

HTTPControlServer::~HTTPControlServer() = default;

void HTTPControlServer::setPort(quint16 port)
{
    if (port == m_port)
        return;
    m_port = port;
    Q_EMIT portChanged(port);
}

FestivalStore *HTTPControlServer::store() const
{
    return m_store.data();
}

void HTTPControlServer::setStore(FestivalStore *store)
{
    if (store == m_store.data())
        return;
    for (const auto &connection : std::as_const(m_storeWatch))
        disconnect(connection);
    m_storeWatch.clear();
    m_store = store;
    ++m_storeGeneration;
    if (store) {
        const auto changed = [this] { ++m_storeGeneration; };
        m_storeWatch.append(connect(store, &FestivalStore::projectsChanged, this, changed));
        m_storeWatch.append(connect(store, &FestivalStore::selectedProjectIDChanged, this, changed));
    }
    Q_EMIT storeChanged();
}

void HTTPControlServer::setClock(WallClock clock)
{
    m_clock = std::move(clock);
}

void HTTPControlServer::setHeadTimeout(std::chrono::milliseconds timeout)
{
    m_headTimeout = timeout;
}

void HTTPControlServer::setLingerTimeout(std::chrono::milliseconds timeout)
{
    m_lingerTimeout = timeout;
}

void HTTPControlServer::start()
{
    if (m_running)
        return;
    if (m_port == 0) {
        setLastError(tr("Port invalide."));
        return;
    }
    // A listener that failed still holds the port.
    discardListener();
    // QTcpServer sets SO_REUSEADDR, so a restart right after a stop binds again.
    auto *listener = new ControlListener(this);
    if (!listener->listen(QHostAddress::Any, m_port)) {
        setLastError(listener->errorString());
        delete listener;
        return;
    }
    connect(listener, &QTcpServer::acceptError, this, [this, listener](QAbstractSocket::SocketError error) {
        if (listener != m_listener)
            return;
        // A connection aborted by its peer before it was accepted says nothing
        // about the listener; QTcpServer pauses on it all the same.
        if (error == QAbstractSocket::NetworkError) {
            listener->resumeAccepting();
            return;
        }
        handleListenerError();
    });
    m_listener = listener;
    setRunning(true);
    setLastError(std::nullopt);
}

void HTTPControlServer::stop()
{
    discardListener();
    setRunning(false);
}

void HTTPControlServer::discardListener()
{
    if (!m_listener)
        return;
    m_listener->close();
    // Later, in case this runs from within one of the listener's own signals.
    m_listener->deleteLater();
    m_listener = nullptr;
}

void HTTPControlServer::handleListenerError()
{
    setLastError(m_listener->errorString());
    setRunning(false);
}

void HTTPControlServer::acceptConnection(qintptr descriptor)
{
    const int fd = int(descriptor);
    sockaddr_storage peerAddress {};
    socklen_t peerLength = sizeof peerAddress;
    if (::getpeername(fd, reinterpret_cast<sockaddr *>(&peerAddress), &peerLength) != 0) {
        ::close(fd);
        return;
    }
    QHostAddress peer = unmapped(QHostAddress(reinterpret_cast<const sockaddr *>(&peerAddress)));
    // The port is shared by every peer: a link-local zone does not make a new one.
    peer.setScopeId(QString());
    if (!isLocalNetworkPeer(peer) || !peerHasRoom(peer) || (m_connections.size() >= kMaxConnections && !makeRoom())) {
        ::close(fd);
        return;
    }
    auto *connection = new ControlConnection(fd, peer, this);
    m_connections.append(connection);
    ++m_connectionsPerPeer[peer];
    // QTcpServer accepts until the queue is empty. Answering every connection
    // on the spot would let clients that reconnect at once keep this loop
    // going while connections waiting on the event loop starve; past a few,
    // new ones take their turn there.
    if (!m_turnWatched) {
        if (auto *dispatcher = QAbstractEventDispatcher::instance()) {
            connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, [this] { m_inlineAnswers = 0; });
            m_turnWatched = true;
        }
    }
    const bool readNow = m_inlineAnswers < kInlineAnswersPerTurn;
    if (readNow)
        ++m_inlineAnswers;
    if (connection->begin(m_headTimeout, m_lingerTimeout, readNow))
        delete connection;
}

bool HTTPControlServer::peerHasRoom(const QHostAddress &peer)
{
    if (m_connectionsPerPeer.value(peer) < kMaxConnectionsPerPeer)
        return true;
    // A client that closed a connection before the event loop saw it, and
    // opened another at once, is still within its limit.
    const QList<ControlConnection *> open = m_connections;
    for (ControlConnection *connection : open) {
        if (connection->peer() == peer && connection->peerHasGone())
            connection->abandon();
    }
    return m_connectionsPerPeer.value(peer) < kMaxConnectionsPerPeer;
}

bool HTTPControlServer::makeRoom()
{
    const QList<ControlConnection *> open = m_connections;
    for (ControlConnection *connection : open) {
        if (connection->peerHasGone())
            connection->abandon();
    }
    if (m_connections.size() < kMaxConnections)
        return true;
    for (ControlConnection *connection : std::as_const(m_connections)) {
        if (connection->isWaitingForHead()) {
            connection->abandon();
            return true;
        }
    }
    return false;
}

void HTTPControlServer::connectionClosed(ControlConnection *connection)
{
    m_connections.removeOne(connection);
    const auto count = m_connectionsPerPeer.find(connection->peer());
    if (count != m_connectionsPerPeer.end() && --*count <= 0)
        m_connectionsPerPeer.erase(count);
}

QByteArray HTTPControlServer::handleRequest(QByteArrayView headBytes)
{
    const std::optional<HttpRequest> request = parseRequestHead(decodeHead(headBytes));
    if (!request)
        return badRequestResponse();
    if (!m_store)
        return httpResponse(HttpStatus::serviceUnavailable, R"({"error":"store not attached"})");
    if (request->method == u"GET") {
        if (request->path == u"/status")
            return cachedAnswer(true);
        if (request->path == u"/scenes")
            return cachedAnswer(false);
    }
    const QString body = routeRequest(
        request->method, request->path, request->query, *m_store, m_notifications, m_clock, &m_placements);
    return httpResponse(HttpStatus::ok, body.toUtf8());
}

const QByteArray &HTTPControlServer::cachedAnswer(bool status)
{
    const QDateTime now = m_clock();
    const qint64 second = floorDiv(now.toMSecsSinceEpoch(), 1000);
    const AnswerMoment moment {m_storeGeneration, second, localUTCOffset(second)};
    if (moment != m_answerMoment) {
        // The placements last for their second, unaware of a zone change.
        if (m_answerMoment && m_answerMoment->utcOffset != moment.utcOffset)
            m_placements = ShowTimePlacements();
        m_answerMoment = moment;
        m_statusAnswer.clear();
        m_scenesAnswer.clear();
    }
    QByteArray &answer = status ? m_statusAnswer : m_scenesAnswer;
    if (answer.isEmpty()) {
        const QString body = status ? statusJSON(*m_store, now, &m_placements) : scenesJSON(*m_store);
        answer = httpResponse(HttpStatus::ok, body.toUtf8());
    }
    return answer;
}

void HTTPControlServer::setRunning(bool running)
{
    if (running == m_running)
        return;
    m_running = running;
    Q_EMIT isRunningChanged(running);
}

void HTTPControlServer::setLastError(const std::optional<QString> &error)
{
    if (error == m_lastError)
        return;
    m_lastError = error;
    Q_EMIT lastErrorChanged();
}

} // namespace scenovo
