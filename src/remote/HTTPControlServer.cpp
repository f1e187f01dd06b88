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
#include <utility>

#include <sys/socket.h>
#include <unistd.h>

namespace scenovo {

namespace {

// After an answer that may leave request bytes still on their way (a body, an
// oversized head), the read side stays open this long: closing with unread
// bytes sends a reset, which can make the peer drop the answer.
constexpr std::chrono::milliseconds kLingerTimeout {2000};
constexpr qsizetype kDrainPerEvent = 65536;

QByteArray badRequestResponse()
{
    return httpResponse(HttpStatus::badRequest, R"({"error":"bad request"})");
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
    ControlConnection(int descriptor, HTTPControlServer *server)
        : QObject(server)
        , m_fd(descriptor)
        , m_server(server)
    { }

    ~ControlConnection() override { releaseDescriptor(); }

    // With `readNow`, a request already waiting at accept time is answered at
    // once; true then means the connection is over and the caller deletes it
    // without a round through the event loop. Otherwise the head is awaited.
    bool begin(std::chrono::milliseconds headTimeout, bool readNow)
    {
        m_headTimeout = headTimeout;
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
                const QByteArray response = m_server->handleRequest(QByteArrayView(m_buffer).first(headEnd));
                // A GET carries no body, so nothing more is on its way.
                answer(response, !m_buffer.startsWith("GET "));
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
        if (!m_linger) {
            close();
            return;
        }
        ::shutdown(m_fd, SHUT_WR);
        m_phase = Phase::lingering;
        m_timer.start(int(kLingerTimeout.count()), this);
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
        m_server->connectionClosed();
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
    HTTPControlServer *m_server;
    Phase m_phase = Phase::readingHead;
    std::chrono::milliseconds m_headTimeout {0};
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
    m_store = store;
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
    if (m_openConnections >= kMaxConnections) {
        ::close(fd);
        return;
    }
    sockaddr_storage peer {};
    socklen_t peerLength = sizeof peer;
    if (::getpeername(fd, reinterpret_cast<sockaddr *>(&peer), &peerLength) != 0
        || !isLocalNetworkPeer(QHostAddress(reinterpret_cast<const sockaddr *>(&peer)))) {
        ::close(fd);
        return;
    }
    ++m_openConnections;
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
    auto *connection = new ControlConnection(fd, this);
    if (connection->begin(m_headTimeout, readNow))
        delete connection;
}

QByteArray HTTPControlServer::handleRequest(QByteArrayView headBytes)
{
    const std::optional<HttpRequest> request = parseRequestHead(decodeHead(headBytes));
    if (!request)
        return badRequestResponse();
    if (!m_store)
        return httpResponse(HttpStatus::serviceUnavailable, R"({"error":"store not attached"})");
    const QString body = routeRequest(
        request->method, request->path, request->query, *m_store, m_notifications, m_clock, &m_placements);
    return httpResponse(HttpStatus::ok, body.toUtf8());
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
