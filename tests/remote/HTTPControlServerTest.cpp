#include "remote/HTTPControlServer.h"

#include "platform/NotificationHub.h"
#include "store/FestivalStore.h"
#include "support/TestEnvironment.h"

#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTest>

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>
#include <thread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace std::chrono_literals;

namespace scenovo {
namespace {

const QByteArray kHeaders = "\r\nContent-Type: application/json; charset=utf-8\r\nContent-Length: ";

QByteArray expectedResponse(const char *status, const QByteArray &body)
{
    return "HTTP/1.1 " + QByteArray(status) + kHeaders + QByteArray::number(body.size())
        + "\r\nConnection: close\r\n\r\n" + body;
}

quint16 freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

int connectTo(quint16 port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    const int on = 1;
    // Every write leaves as its own segment, so the server sees each piece.
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    timeval timeout {15, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

struct Exchange
{
    bool connected = false;
    QByteArray received;
    // The server ended the connection (an orderly close or a reset), as
    // opposed to the client giving up waiting.
    bool ended = false;
};

// A plain client run on a worker thread while the test thread serves.
Exchange talk(
    quint16 port, const QList<QByteArray> &pieces, std::chrono::milliseconds pause = 0ms, bool finishSending = false)
{
    Exchange result;
    const int fd = connectTo(port);
    if (fd < 0)
        return result;
    result.connected = true;
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        if (i > 0 && pause > 0ms)
            std::this_thread::sleep_for(pause);
        const QByteArray &piece = pieces.at(i);
        for (qsizetype sent = 0; sent < piece.size();) {
            const ssize_t n = ::send(fd, piece.constData() + sent, size_t(piece.size() - sent), MSG_NOSIGNAL);
            if (n <= 0)
                break;
            sent += n;
        }
    }
    if (finishSending)
        ::shutdown(fd, SHUT_WR);
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n > 0) {
            result.received.append(buffer, n);
            continue;
        }
        result.ended = n == 0 || errno == ECONNRESET;
        break;
    }
    ::close(fd);
    return result;
}

QList<QByteArray> byteByByte(const QByteArray &bytes)
{
    QList<QByteArray> pieces;
    for (const char c : bytes)
        pieces.append(QByteArray(1, c));
    return pieces;
}

// Runs `work` on another thread while this one keeps the event loop turning.
template<class Work> auto whileServing(Work &&work)
{
    auto future = std::async(std::launch::async, std::forward<Work>(work));
    const bool finished = QTest::qWaitFor([&] { return future.wait_for(0s) == std::future_status::ready; }, 30000);
    EXPECT_TRUE(finished);
    return future.get();
}

class ControlServer : public ::testing::Test
{
protected:
    ControlServer()
    {
        FestivalProject project;
        project.id = QUuid::createUuid();
        project.profile.id = QUuid::createUuid();
        project.profile.name = QStringLiteral("Fête");
        for (const char *name : {"Jour 1", "Jour 2"})
            project.profile.days.append({QUuid::createUuid(), QString::fromUtf8(name), 0.0});
        project.profile.selectedDayID = project.profile.days.at(0).id;
        store->setProjects({project});
        store->selectProject(project.id);
        projectID = project.id;
        server.setStore(store.get());
        server.setPort(port);
    }

    ~ControlServer() override
    {
        server.stop();
        // Let the server finish with every connection before the next test.
        EXPECT_TRUE(QTest::qWaitFor([&] { return server.openConnectionCount() == 0; }, 5000));
    }

    Exchange request(const QByteArray &bytes)
    {
        return whileServing([port = port, bytes] { return talk(port, {bytes}); });
    }

    QString selectedDayName() const
    {
        const auto day = store->currentProject().profile.selectedDay();
        return day ? day->name : QString();
    }

    test::TempStoreFolder folder;
    std::unique_ptr<FestivalStore> store = std::make_unique<FestivalStore>(folder.path());
    QUuid projectID;
    NotificationHub hub;
    HTTPControlServer server {&hub};
    quint16 port = freePort();
};

TEST_F(ControlServer, AnswersWithExactBytesAndCloses)
{
    server.start();
    ASSERT_TRUE(server.isRunning());
    const Exchange scenes = request("GET /scenes HTTP/1.1\r\nHost: 127.0.0.1\r\nAccept: */*\r\n\r\n");
    EXPECT_TRUE(scenes.ended);
    EXPECT_EQ(scenes.received, expectedResponse("200 OK", QStringLiteral(R"(["Toutes les scènes"])").toUtf8()));
    EXPECT_TRUE(scenes.received.contains("Content-Length: 22\r\n"));

    EXPECT_EQ(
        request("GET /nowhere HTTP/1.1\r\n\r\n").received, expectedResponse("200 OK", R"({"error":"not found"})"));
    EXPECT_EQ(request("GET /days? HTTP/1.1\r\n\r\n").received,
        expectedResponse("200 OK",
            R"([{"index":0,"name":"Jour 1","selected":true},)"
            R"({"index":1,"name":"Jour 2","selected":false}])"));
}

TEST_F(ControlServer, RequestLinesWithoutATargetAreBadRequests)
{
    server.start();
    const QByteArray badRequest = expectedResponse("400 Bad Request", R"({"error":"bad request"})");
    for (const QByteArray &head : {QByteArray("GET\r\n\r\n"), QByteArray("\r\n\r\n"),
             QByteArray("   \r\nHost: x\r\n\r\n"), QByteArray("GET /\xff\xfe HTTP/1.1\r\n\r\n")}) {
        SCOPED_TRACE(head.toStdString());
        const Exchange answer = request(head);
        EXPECT_EQ(answer.received, badRequest);
        EXPECT_TRUE(answer.ended);
    }
}

TEST_F(ControlServer, WithoutAStoreEveryRequestIsUnavailable)
{
    server.start();
    store.reset();
    const QByteArray unavailable = expectedResponse("503 Service Unavailable", R"({"error":"store not attached"})");
    EXPECT_EQ(request("GET /status HTTP/1.1\r\n\r\n").received, unavailable);
    EXPECT_EQ(request("POST /day/next HTTP/1.1\r\n\r\n").received, unavailable);
    // The request line is judged first.
    EXPECT_EQ(request("GET\r\n\r\n").received, expectedResponse("400 Bad Request", R"({"error":"bad request"})"));
}

TEST_F(ControlServer, HeadsArriveInAnyNumberOfPieces)
{
    server.start();
    const QByteArray head = "POST /day/next HTTP/1.1\r\nHost: 127.0.0.1\r\nUser-Agent: deck\r\n\r\n";
    const QByteArray ok = expectedResponse("200 OK", R"({"ok":true})");

    const Exchange slow = whileServing([port = port, head] { return talk(port, byteByByte(head), 2ms); });
    EXPECT_EQ(slow.received, ok);
    EXPECT_EQ(selectedDayName(), QStringLiteral("Jour 2"));

    // The blank line itself split between two reads.
    const qsizetype cut = head.size() - 1;
    const Exchange split = whileServing([port = port, head, cut] {
        return talk(port, {head.left(cut), head.mid(cut)}, 100ms);
    });
    EXPECT_EQ(split.received, ok);
}

TEST_F(ControlServer, BytesAfterTheBlankLineAreIgnored)
{
    server.start();
    const QByteArray ok = expectedResponse("200 OK", R"({"ok":true})");
    const Exchange withBody = request("POST /day/next HTTP/1.1\r\nContent-Length: 11\r\n\r\n{\"day\":0}\r\n");
    EXPECT_EQ(withBody.received, ok);
    EXPECT_TRUE(withBody.ended);

    // Only the first of two pipelined requests is answered, and only once.
    const Exchange pipelined = request("POST /day/previous HTTP/1.1\r\n\r\nPOST /day/next HTTP/1.1\r\n\r\n");
    EXPECT_EQ(pipelined.received, ok);
    EXPECT_EQ(selectedDayName(), QStringLiteral("Jour 1"));

    // A body that arrives after the answer does not cut it short.
    const Exchange lateBody = whileServing([port = port] {
        return talk(port, {"POST /day/next HTTP/1.1\r\nContent-Length: 4\r\n\r\n", "body"}, 100ms);
    });
    EXPECT_EQ(lateBody.received, ok);
    EXPECT_TRUE(lateBody.ended);
}

TEST_F(ControlServer, HeadsAreBoundedTo16KiB)
{
    server.start();
    const QByteArray start = "GET /status HTTP/1.1\r\nX-Filler: ";
    const auto headOfSize = [&](qsizetype size) -> QByteArray { return start + QByteArray(size - start.size(), 'a'); };

    const Exchange largest = request(headOfSize(16 * 1024) + "\r\n\r\n");
    EXPECT_TRUE(largest.received.startsWith("HTTP/1.1 200 OK\r\n"));

    const QByteArray badRequest = expectedResponse("400 Bad Request", R"({"error":"bad request"})");
    const Exchange tooLarge = request(headOfSize(16 * 1024 + 1) + "\r\n\r\n");
    EXPECT_EQ(tooLarge.received, badRequest);
    EXPECT_TRUE(tooLarge.ended);

    // A peer that streams without ever ending its head still gets the answer.
    const QByteArray endless = headOfSize(1024 * 1024);
    const Exchange streaming = whileServing([port = port, endless] { return talk(port, {endless}, 0ms, true); });
    EXPECT_EQ(streaming.received, badRequest);
    EXPECT_TRUE(streaming.ended);
}

TEST_F(ControlServer, UnfinishedHeadsAreClosedWithoutAnAnswer)
{
    server.setHeadTimeout(150ms);
    server.start();
    for (const QByteArray &partial : {QByteArray(), QByteArray("GET /status HTTP/1.1\r\nHost: x\r\n")}) {
        SCOPED_TRACE(partial.toStdString());
        const Exchange idle = request(partial);
        EXPECT_TRUE(idle.connected);
        EXPECT_TRUE(idle.ended);
        EXPECT_TRUE(idle.received.isEmpty());
    }

    // Bare line feeds never end the head; the peer's close ends the connection.
    server.setHeadTimeout(HTTPControlServer::kDefaultHeadTimeout);
    const Exchange bareLineFeeds
        = whileServing([port = port] { return talk(port, {"GET /status HTTP/1.1\nHost: x\n\n"}, 0ms, true); });
    EXPECT_TRUE(bareLineFeeds.ended);
    EXPECT_TRUE(bareLineFeeds.received.isEmpty());
    EXPECT_TRUE(QTest::qWaitFor([&] { return server.openConnectionCount() == 0; }, 5000));
}

TEST_F(ControlServer, ConnectionsBeyondTheCapAreClosedAtOnce)
{
    server.start();
    QList<int> held;
    for (int i = 0; i < HTTPControlServer::kMaxConnections; ++i) {
        const int fd = connectTo(port);
        ASSERT_GE(fd, 0);
        held.append(fd);
        if (i % 8 == 7)
            QTest::qWait(5);
    }
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return server.openConnectionCount() == HTTPControlServer::kMaxConnections; }, 5000));

    const Exchange refused = request("GET /status HTTP/1.1\r\n\r\n");
    EXPECT_TRUE(refused.ended);
    EXPECT_TRUE(refused.received.isEmpty());
    EXPECT_EQ(server.openConnectionCount(), HTTPControlServer::kMaxConnections);

    ::close(held.takeLast());
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return server.openConnectionCount() == HTTPControlServer::kMaxConnections - 1; }, 5000));
    EXPECT_TRUE(request("GET /status HTTP/1.1\r\n\r\n").received.startsWith("HTTP/1.1 200 OK\r\n"));

    for (const int fd : held)
        ::close(fd);
}

TEST_F(ControlServer, StartStopAndRestartOnTheSamePort)
{
    QSignalSpy running(&server, &HTTPControlServer::isRunningChanged);
    server.start();
    server.start();
    EXPECT_EQ(running.count(), 1);
    EXPECT_TRUE(request("GET /status HTTP/1.1\r\n\r\n").received.startsWith("HTTP/1.1 200 OK\r\n"));

    server.stop();
    EXPECT_FALSE(server.isRunning());
    EXPECT_FALSE(request("GET /status HTTP/1.1\r\n\r\n").connected);

    server.start();
    EXPECT_TRUE(server.isRunning());
    EXPECT_EQ(server.port(), port);
    EXPECT_FALSE(server.lastError().has_value());
    EXPECT_TRUE(request("GET /status HTTP/1.1\r\n\r\n").received.startsWith("HTTP/1.1 200 OK\r\n"));
    EXPECT_EQ(running.count(), 3);
}

TEST_F(ControlServer, StopLetsAcceptedConnectionsFinish)
{
    server.start();
    auto future = std::async(std::launch::async, [port = port] {
        return talk(port, {"GET /status HTTP/1.1\r\n", "\r\n"}, 300ms);
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.openConnectionCount() == 1; }, 5000));
    server.stop();
    ASSERT_TRUE(QTest::qWaitFor([&] { return future.wait_for(0s) == std::future_status::ready; }, 10000));
    EXPECT_TRUE(future.get().received.startsWith("HTTP/1.1 200 OK\r\n"));
}

TEST_F(ControlServer, StartFailuresGoToLastError)
{
    QSignalSpy errors(&server, &HTTPControlServer::lastErrorChanged);
    server.setPort(0);
    server.start();
    EXPECT_FALSE(server.isRunning());
    EXPECT_EQ(server.lastError(), QStringLiteral("Port invalide."));

    QTcpServer occupant;
    ASSERT_TRUE(occupant.listen(QHostAddress::Any, port));
    server.setPort(port);
    server.start();
    EXPECT_FALSE(server.isRunning());
    ASSERT_TRUE(server.lastError().has_value());
    EXPECT_NE(server.lastError(), QStringLiteral("Port invalide."));
    EXPECT_FALSE(server.lastError()->isEmpty());

    occupant.close();
    server.start();
    EXPECT_TRUE(server.isRunning());
    EXPECT_FALSE(server.lastError().has_value());
    EXPECT_EQ(errors.count(), 3);
}

TEST_F(ControlServer, FieldsPublishOnlyRealChanges)
{
    QSignalSpy ports(&server, &HTTPControlServer::portChanged);
    QSignalSpy stores(&server, &HTTPControlServer::storeChanged);
    server.setPort(port);
    server.setStore(store.get());
    EXPECT_EQ(ports.count(), 0);
    EXPECT_EQ(stores.count(), 0);
    server.setPort(quint16(port + 1));
    server.setStore(nullptr);
    EXPECT_EQ(ports.count(), 1);
    EXPECT_EQ(stores.count(), 1);
    EXPECT_EQ(server.store(), nullptr);

    HTTPControlServer fresh(&hub);
    EXPECT_EQ(fresh.port(), 8901);
    EXPECT_FALSE(fresh.isRunning());
    EXPECT_FALSE(fresh.lastError().has_value());
    EXPECT_EQ(fresh.store(), nullptr);
}

TEST_F(ControlServer, CurlIsServed)
{
    const QString curl = QStandardPaths::findExecutable(QStringLiteral("curl"));
    if (curl.isEmpty())
        GTEST_SKIP() << "curl is not installed";
    server.start();
    QSignalSpy opened(&hub, &NotificationHub::openBroadcastWindow);
    const auto runCurl = [&](const QStringList &arguments) {
        QProcess process;
        process.start(
            curl, QStringList {QStringLiteral("-sS"), QStringLiteral("--max-time"), QStringLiteral("10")} + arguments);
        EXPECT_TRUE(QTest::qWaitFor([&] { return process.state() == QProcess::NotRunning; }, 15000));
        EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
        return process.readAllStandardOutput();
    };
    const QString base = QStringLiteral("http://127.0.0.1:%1").arg(port);

    EXPECT_EQ(runCurl({QStringLiteral("-i"), base + QStringLiteral("/status")}),
        expectedResponse(
            "200 OK", QStringLiteral(R"({"festival":"Fête","day":"Jour 1","onAir":null,"next":null})").toUtf8()));
    EXPECT_EQ(runCurl({QStringLiteral("-X"), QStringLiteral("POST"),
                  base + QStringLiteral("/scene/select?name=Main%20Stage")}),
        QByteArray(R"({"ok":true})"));
    EXPECT_EQ(store->currentProject().profile.selectedStage, QStringLiteral("Main Stage"));
    EXPECT_EQ(runCurl({QStringLiteral("-d"), QStringLiteral("ignored=1"), base + QStringLiteral("/live/open")}),
        QByteArray(R"({"ok":true})"));
    EXPECT_EQ(opened.count(), 1);
    EXPECT_EQ(runCurl({QStringLiteral("-X"), QStringLiteral("POST"), base + QStringLiteral("/day/select?index=1")}),
        QByteArray(R"({"ok":true})"));
    EXPECT_EQ(selectedDayName(), QStringLiteral("Jour 2"));
}

} // namespace
} // namespace scenovo
