/*
 * Runs a real HTTPControlServer on a loopback port and talks to it through raw sockets, checking
 * exact response bytes, how connections end and how many are open. The server works on the test
 * thread and needs its event loop to turn, so clients that wait for an answer run on worker
 * threads through whileServing(); waiting on the test thread itself would keep the server from
 * replying. Each test gets its own folder, store, hub and port from the fixture. Tests start the
 * server themselves, which lets them set timeouts first or leave it stopped and call
 * handleRequest() directly.
 */
#include "remote/HTTPControlServer.h"

#include "platform/NotificationHub.h"
#include "remote/ControlRoutes.h"
#include "remote/HttpWire.h"
#include "store/FestivalStore.h"
#include "support/LiveTimeZone.h"
#include "support/TestEnvironment.h"

#include <QCoreApplication>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTest>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace std::chrono_literals;

namespace scenovo {
namespace {

// Begins with the line break that ends the status line and stops just before the length, so
// expectedResponse() can put the two changing parts around it.
const QByteArray kHeaders = "\r\nContent-Type: application/json; charset=utf-8\r\nContent-Length: ";

// The length is counted in bytes, so the body must already be UTF-8: an "é" adds two.
QByteArray expectedResponse(const char *status, const QByteArray &body)
{
    return "HTTP/1.1 " + QByteArray(status) + kHeaders + QByteArray::number(body.size())
        + "\r\nConnection: close\r\n\r\n" + body;
}

// From `source`, another loopback address standing for another peer.
int connectTo(quint16 port, const char *source = "127.0.0.1")
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in local {};
    local.sin_family = AF_INET;
    ::inet_pton(AF_INET, source, &local.sin_addr);
    if (::bind(fd, reinterpret_cast<sockaddr *>(&local), sizeof local) != 0) {
        ::close(fd);
        return -1;
    }
    const int on = 1;
    // Every write leaves as its own segment, so the server sees each piece.
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    // Limits each read to 15 seconds, so a server that stays silent makes the test fail instead of
    // hang.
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
    // The caller owns the descriptor and has to close it. Failures return -1, which callers check
    // for.
    return fd;
}

struct Exchange
{
    // Tells a refused connection from one that was accepted and closed without a word; both leave
    // received empty.
    bool connected = false;
    QByteArray received;
    // The server ended the connection (an orderly close or a reset), as
    // opposed to the client giving up waiting.
    bool ended = false;
    // A reset also counts as ended. It is kept apart because a reset can cost the client data it
    // has not read yet.
    bool reset = false;
};

// Whether the server has closed `fd` (an orderly close or a reset), waiting
// at most `wait` for it.
bool closedByServer(int fd, std::chrono::milliseconds wait)
{
    pollfd entry {fd, POLLIN, 0};
    // Both a timeout and a poll error count as still open.
    if (::poll(&entry, 1, int(wait.count())) <= 0)
        return false;
    char byte;
    // Readable can mean data or the end of the stream, so one byte is read to find out. If the
    // server did send something, that byte is used up and the connection counts as open.
    const ssize_t n = ::recv(fd, &byte, 1, MSG_DONTWAIT);
    return n == 0 || (n < 0 && errno == ECONNRESET);
}

// A plain client run on a worker thread while the test thread serves.
Exchange talk(quint16 port, const QList<QByteArray> &pieces, std::chrono::milliseconds pause = 0ms,
    bool finishSending = false, const char *source = "127.0.0.1")
{
    Exchange result;
    const int fd = connectTo(port, source);
    if (fd < 0)
        return result;
    result.connected = true;
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        // The pause falls between pieces, not before the first one.
        if (i > 0 && pause > 0ms)
            std::this_thread::sleep_for(pause);
        const QByteArray &piece = pieces.at(i);
        // send() may take only part of a piece, hence the inner loop. A failure just ends that
        // piece: the server may have answered and closed early, and the answer is still worth
        // reading.
        for (qsizetype sent = 0; sent < piece.size();) {
            const ssize_t n = ::send(fd, piece.constData() + sent, size_t(piece.size() - sent), MSG_NOSIGNAL);
            if (n <= 0)
                break;
            sent += n;
        }
    }
    // Closes the sending side alone. The server sees the end of the input while the client can
    // still receive.
    if (finishSending)
        ::shutdown(fd, SHUT_WR);
    char buffer[4096];
    // Reads until the connection ends, which works because the server closes after a single
    // answer.
    for (;;) {
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n > 0) {
            result.received.append(buffer, n);
            continue;
        }
        // Running into the 15-second limit also returns a negative count, but with another error
        // code, so ended stays false. errno has to be read before close() can overwrite it.
        result.ended = n == 0 || errno == ECONNRESET;
        result.reset = n < 0 && errno == ECONNRESET;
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
    // The explicit launch policy forces a real thread. With the default one the work could be put
    // off until get(), and would then block the thread that has to serve it.
    auto future = std::async(std::launch::async, std::forward<Work>(work));
    // Asks for the future's state with a zero wait, so the test thread goes back to its event loop
    // between checks.
    const bool finished = QTest::qWaitFor([&] { return future.wait_for(0s) == std::future_status::ready; }, 30000);
    EXPECT_TRUE(finished);
    return future.get();
}

class ControlServer : public ::testing::Test
{
protected:
    // Builds a festival with two days, the first selected, and hooks the store and a free port to
    // the server. The server is left stopped.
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
        // stop() ends listening but lets accepted connections finish, so the count has to be
        // waited for separately.
        server.stop();
        // Let the server finish with every connection before the next test.
        EXPECT_TRUE(QTest::qWaitFor([&] { return server.openConnectionCount() == 0; }, 5000));
    }

    Exchange request(const QByteArray &bytes)
    {
        // The port is copied into the lambda, so the worker thread does not touch the fixture.
        return whileServing([port = port, bytes] { return talk(port, {bytes}); });
    }

    QString selectedDayName() const
    {
        // Gives an empty string when no day is selected.
        const auto day = store->currentProject().profile.selectedDay();
        return day ? day->name : QString();
    }

    // Members are destroyed from the bottom up: the server goes first, then the hub and the store
    // it was given, and the folder last.
    test::TempStoreFolder folder;
    std::unique_ptr<FestivalStore> store = std::make_unique<FestivalStore>(folder.path());
    QUuid projectID;
    NotificationHub hub;
    HTTPControlServer server {&hub};
    quint16 port = test::freePort();
};

TEST_F(ControlServer, AnswersWithExactBytesAndCloses)
{
    server.start();
    ASSERT_TRUE(server.isRunning());
    const Exchange scenes = request("GET /scenes HTTP/1.1\r\nHost: 127.0.0.1\r\nAccept: */*\r\n\r\n");
    EXPECT_TRUE(scenes.ended);
    EXPECT_EQ(scenes.received, expectedResponse("200 OK", QStringLiteral(R"(["Toutes les scènes"])").toUtf8()));
    // The body has 21 characters but 22 bytes, because "è" takes two in UTF-8. A length counted in
    // characters would make a client cut off the closing bracket.
    EXPECT_TRUE(scenes.received.contains("Content-Length: 22\r\n"));

    EXPECT_EQ(
        request("GET /nowhere HTTP/1.1\r\n\r\n").received, expectedResponse("200 OK", R"({"error":"not found"})"));
    // A question mark with nothing behind it is an empty query, and the path is still /days.
    EXPECT_EQ(request("GET /days? HTTP/1.1\r\n\r\n").received,
        expectedResponse("200 OK",
            R"([{"index":0,"name":"Jour 1","selected":true},)"
            R"({"index":1,"name":"Jour 2","selected":false}])"));
}

QDateTime utc(const char *iso)
{
    return QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODateWithMs).toUTC();
}

Artist scheduled(const char *name, const char *stage, const char *start, const char *end, const QUuid &dayID)
{
    Artist artist;
    artist.id = QUuid::createUuid();
    artist.name = QString::fromUtf8(name);
    artist.stage = QString::fromUtf8(stage);
    artist.showStart = QString::fromLatin1(start);
    artist.showEnd = QString::fromLatin1(end);
    artist.festivalDayID = dayID;
    return artist;
}

// What can move a cached answer away from a fresh one: each row starts from
// the same two festivals at `start` in Paris, answers once (filling the
// cache), changes one thing, and answers again.
struct AnswerMomentCase
{
    const char *what;
    const char *start;
    // Gets the store, the time and the zone, so that a row can change one of them and leave the
    // others alone.
    std::function<void(FestivalStore &, QDateTime &now, std::optional<test::ScopedTimeZone> &zone)> change;
    // False for the row whose change must not show; there the second answer has to equal the
    // first.
    bool changesAnswer = true;
};

TEST_F(ControlServer, CachedAnswersEqualFreshOnesAtEveryMoment)
{
    const auto artistNamed = [](FestivalStore &store, const char *name) {
        // Searches the selected day only, and gives a null id if nobody there has that name.
        for (const Artist &artist : store.artistsForSelectedDay())
            if (artist.name == QString::fromUtf8(name))
                return artist.id;
        return QUuid();
    };
    // The first row moves 0.6 s, from 20:59:59.4 to 21:00 in Paris, where "Aube" starts; an answer
    // kept for a full second would be out of date. The 07:00 row crosses from 06:59:59, and the
    // March row jumps from 01:59:59 to 03:00:00 local time, when "Nuit" begins.
    const QList<AnswerMomentCase> cases = {
        {"second turning onto a start", "2026-07-10T18:59:59.400Z",
            [](FestivalStore &, QDateTime &now, auto &) { now = utc("2026-07-10T19:00:00.000Z"); }},
        {"within one second", "2026-07-10T18:59:59.100Z",
            [](FestivalStore &, QDateTime &now, auto &) { now = utc("2026-07-10T18:59:59.900Z"); }, false},
        {"festival night turning at 07:00", "2026-07-11T04:59:59.000Z",
            [](FestivalStore &, QDateTime &now, auto &) { now = utc("2026-07-11T05:00:00.000Z"); }},
        {"clocks going forward", "2026-03-29T00:59:59.000Z",
            [](FestivalStore &, QDateTime &now, auto &) { now = utc("2026-03-29T01:00:00.000Z"); }},
        {"zone offset within the second", "2026-07-10T19:30:00.000Z",
            [](FestivalStore &, QDateTime &, auto &zone) {
                // The moment itself stays the same. 19:30 UTC is 21:30 in Paris, with "Aube" on
                // air, but 19:30 once the zone is UTC, when the show is still to come. A cache
                // that compares nothing but the time would miss this.
                zone.reset();
                zone.emplace("UTC");
            }},
        {"festival renamed", "2026-07-10T19:30:00.000Z",
            [](FestivalStore &store, QDateTime &, auto &) {
                FestivalProfile profile = store.currentProject().profile;
                profile.name = QStringLiteral("Nuits \"renommées\"");
                store.updateCurrentProfile(profile);
            }},
        {"artist on air edited", "2026-07-10T19:30:00.000Z",
            [&](FestivalStore &store, QDateTime &, auto &) {
                store.updateArtistStringField(
                    artistNamed(store, "Aube"), ArtistTextField::name, QStringLiteral("Aube « live »"));
            }},
        {"artist added on a new stage", "2026-07-10T19:30:00.000Z",
            [](FestivalStore &store, QDateTime &, auto &) {
                // Two store changes in a row: the new artist first, then its stage. The new stage
                // should appear in the list of scenes.
                const QUuid id = store.addArtist(store.currentProject().profile.selectedDayID);
                store.updateArtistStringField(id, ArtistTextField::stage, QStringLiteral("CHAPITEAU"));
            }},
        {"selected day changed", "2026-07-10T19:30:00.000Z",
            [](FestivalStore &store, QDateTime &, auto &) { selectDay(1, store); }},
        {"selected festival changed", "2026-07-10T19:30:00.000Z",
            [](FestivalStore &store, QDateTime &, auto &) { store.selectProject(store.projects().at(1).id); }},
    };

    for (const AnswerMomentCase &row : cases) {
        SCOPED_TRACE(row.what);
        // Set again for each row, because one of the rows replaces it.
        std::optional<test::ScopedTimeZone> zone;
        zone.emplace("Europe/Paris");
        FestivalProject project;
        project.id = QUuid::createUuid();
        project.profile.id = QUuid::createUuid();
        project.profile.name = QStringLiteral("Nuits");
        for (const char *name : {"Vendredi", "Samedi"})
            project.profile.days.append({QUuid::createUuid(), QString::fromUtf8(name), 0.0});
        project.profile.selectedDayID = project.profile.days.at(0).id;
        const QUuid first = project.profile.days.at(0).id;
        project.artists = {scheduled("Aube", "MAIN", "21:00", "22:00", first),
            scheduled("Matin", "ALTAR", "08:00", "09:00", first), scheduled("Nuit", "VALLEY", "03:00", "04:00", first),
            scheduled("Samedi soir", "WARZONE", "20:00", "23:00", project.profile.days.at(1).id)};
        FestivalProject other;
        other.id = QUuid::createUuid();
        other.profile.id = QUuid::createUuid();
        other.profile.name = QStringLiteral("Autre fête");
        store->setProjects({project, other});
        store->selectProject(project.id);

        QDateTime now = utc(row.start);
        // The clock reads now by reference, so a row that moves the time reaches the server
        // without another call.
        server.setClock([&now] { return now; });
        // Worked out straight from the store, without the server, so no cached answer can get into
        // the expected value.
        const auto fresh = [&] {
            return std::pair {httpResponse(HttpStatus::ok, statusJSON(*store, now).toUtf8()),
                httpResponse(HttpStatus::ok, scenesJSON(*store).toUtf8())};
        };
        const auto served = [&] {
            // handleRequest() takes the bare request line and needs no socket, so the server is
            // not started in this test. The version at the end of the line may be missing.
            return std::pair {server.handleRequest("GET /status HTTP/1.1"), server.handleRequest("GET /scenes")};
        };
        const auto before = fresh();
        // Also fills the cache, which the second comparison needs in order to mean anything.
        EXPECT_EQ(served(), before);
        row.change(*store, now, zone);
        const auto after = fresh();
        EXPECT_EQ(served(), after);
        // Checks the row itself: if its change did not alter the answer, a stale cache would pass
        // unnoticed.
        EXPECT_EQ(before != after, row.changesAnswer) << before.first.constData() << "\n" << after.first.constData();
    }
}

TEST_F(ControlServer, RequestLinesWithoutATargetAreBadRequests)
{
    server.start();
    const QByteArray badRequest = expectedResponse("400 Bad Request", R"({"error":"bad request"})");
    // A method with no target, an empty line, blanks alone, and a target holding 0xff and 0xfe,
    // two bytes that do not occur in UTF-8.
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
    // The store is destroyed while the server is running and without a call to setStore(). The
    // server has to notice this by itself and answer 503 from then on.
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

    // One byte per write means the blank line is spread over several reads, so its end has to be
    // found in the collected bytes and not in a single read.
    const Exchange slow = whileServing([port = port, head] { return talk(port, byteByByte(head), 2ms); });
    EXPECT_EQ(slow.received, ok);
    EXPECT_EQ(selectedDayName(), QStringLiteral("Jour 2"));

    // The blank line itself split between two reads.
    const qsizetype cut = head.size() - 1;
    // The first piece ends in "\r\n\r" and the second is the last "\n" alone. The day is already
    // the last one by now, and moving on from it is still answered with ok.
    const Exchange split = whileServing([port = port, head, cut] {
        return talk(port, {head.left(cut), head.mid(cut)}, 100ms);
    });
    EXPECT_EQ(split.received, ok);
}

// Routes with an effect that touches no disk: a save on the request path can
// stall for seconds on a busy machine, longer than a client waits.
TEST_F(ControlServer, BytesAfterTheBlankLineAreIgnored)
{
    server.start();
    QSignalSpy opened(&hub, &NotificationHub::openBroadcastWindow);
    const QByteArray ok = expectedResponse("200 OK", R"({"ok":true})");
    // The body is 11 bytes, nine of JSON and a line break, as the header says. It arrives along
    // with the head and must not change the answer.
    const Exchange withBody = request("POST /live/open HTTP/1.1\r\nContent-Length: 11\r\n\r\n{\"day\":0}\r\n");
    EXPECT_EQ(withBody.received, ok);
    EXPECT_TRUE(withBody.ended);
    EXPECT_FALSE(withBody.reset);
    EXPECT_EQ(opened.count(), 1);

    // Only the first of two pipelined requests is answered, and the second never runs.
    const Exchange pipelined = request("POST /nowhere HTTP/1.1\r\n\r\nPOST /live/open HTTP/1.1\r\n\r\n");
    // The first request goes to an unknown path, so an opened window could only come from the
    // second one.
    EXPECT_EQ(pipelined.received, expectedResponse("200 OK", R"({"error":"not found"})"));
    EXPECT_TRUE(pipelined.ended);
    EXPECT_EQ(opened.count(), 1);

    // A body sent only once the whole answer is in meets a server still
    // draining: the linger outlasts any stall of the client thread.
    server.setLingerTimeout(30s);
    const QByteArray head = "POST /live/open HTTP/1.1\r\nContent-Length: 4\r\n\r\n";
    const Exchange lateBody = whileServing([port = port, head, size = ok.size()] {
        Exchange result;
        const int fd = connectTo(port);
        if (fd < 0)
            return result;
        result.connected = true;
        ::send(fd, head.constData(), size_t(head.size()), MSG_NOSIGNAL);
        char buffer[4096];
        ssize_t n = 1;
        // Stops at the known size of the answer and does not wait for the close, so the body below
        // is sent while the connection is still open.
        while (result.received.size() < size && (n = ::recv(fd, buffer, sizeof buffer, 0)) > 0)
            result.received.append(buffer, n);
        ::send(fd, "body", 4, MSG_NOSIGNAL);
        // Reads on to the end of the connection. Anything the server sent after its answer would
        // be added here and break the comparison below.
        while ((n = ::recv(fd, buffer, sizeof buffer, 0)) > 0)
            result.received.append(buffer, n);
        result.ended = n == 0 || errno == ECONNRESET;
        result.reset = n < 0 && errno == ECONNRESET;
        ::close(fd);
        return result;
    });
    EXPECT_EQ(lateBody.received, ok);
    EXPECT_TRUE(lateBody.ended);
    EXPECT_EQ(opened.count(), 2);
    // The client's close ends the drain, long before the linger would.
    EXPECT_TRUE(QTest::qWaitFor([&] { return server.openConnectionCount() == 0; }, 5000));
}

TEST_F(ControlServer, HeadsAreBoundedTo16KiB)
{
    server.start();
    const QByteArray start = "GET /status HTTP/1.1\r\nX-Filler: ";
    // Pads the header so that everything before the blank line is exactly size bytes long; callers
    // add the four bytes of the blank line themselves.
    const auto headOfSize = [&](qsizetype size) -> QByteArray { return start + QByteArray(size - start.size(), 'a'); };

    // The limit leaves out the blank line: 16384 bytes before it pass, and 16385 are refused.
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
    // The empty piece sends nothing at all, which stands for a client that connects and stays
    // silent. The other sends whole header lines but no blank line.
    for (const QByteArray &partial : {QByteArray(), QByteArray("GET /status HTTP/1.1\r\nHost: x\r\n")}) {
        SCOPED_TRACE(partial.toStdString());
        const Exchange idle = request(partial);
        // A refused connection would also have received nothing, so this makes sure that the
        // server did accept it.
        EXPECT_TRUE(idle.connected);
        EXPECT_TRUE(idle.ended);
        EXPECT_TRUE(idle.received.isEmpty());
    }

    // Bare line feeds never end the head; the peer's close ends the connection.
    server.setHeadTimeout(HTTPControlServer::kDefaultHeadTimeout);
    // The timeout is back at its default, so the close is not put down to the short one above. The
    // client ends its sending side, and that is what the server should react to.
    const Exchange bareLineFeeds
        = whileServing([port = port] { return talk(port, {"GET /status HTTP/1.1\nHost: x\n\n"}, 0ms, true); });
    EXPECT_TRUE(bareLineFeeds.ended);
    EXPECT_TRUE(bareLineFeeds.received.isEmpty());
    EXPECT_TRUE(QTest::qWaitFor([&] { return server.openConnectionCount() == 0; }, 5000));
}

const char *loopbackPeer(int index)
{
    // The index is not checked, so callers must stay between 0 and 9.
    static const char *const peers[] = {"127.0.0.1", "127.0.0.2", "127.0.0.3", "127.0.0.4", "127.0.0.5", "127.0.0.6",
        "127.0.0.7", "127.0.0.8", "127.0.0.9", "127.0.0.10"};
    return peers[index];
}

TEST_F(ControlServer, OnePeerHoldsAtMostEightConnections)
{
    server.start();
    QList<int> held;
    for (int i = 0; i < HTTPControlServer::kMaxConnectionsPerPeer; ++i) {
        // Connecting on the test thread works without a turn of the event loop, as the system
        // completes connections to a listening socket before the server accepts them.
        held.append(connectTo(port));
        ASSERT_GE(held.constLast(), 0);
    }
    // The ninth client must find all eight counted, so the server gets time to accept them first.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return server.openConnectionCount() == HTTPControlServer::kMaxConnectionsPerPeer; }, 5000));

    // A client over its limit is closed without any answer, not even an error, while the eight
    // already there stay open.
    const Exchange ninth = request("GET /status HTTP/1.1\r\n\r\n");
    EXPECT_TRUE(ninth.ended);
    EXPECT_TRUE(ninth.received.isEmpty());
    const Exchange otherPeer
        = whileServing([port = port] { return talk(port, {"GET /status HTTP/1.1\r\n\r\n"}, 0ms, false, "127.0.0.2"); });
    EXPECT_TRUE(otherPeer.received.startsWith("HTTP/1.1 200 OK\r\n"));
    for (const int fd : held)
        EXPECT_FALSE(closedByServer(fd, 0ms));

    // A slot the peer gives back is its own again at once.
    ::close(held.takeLast());
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return server.openConnectionCount() == HTTPControlServer::kMaxConnectionsPerPeer - 1; }, 5000));
    EXPECT_TRUE(request("GET /status HTTP/1.1\r\n\r\n").received.startsWith("HTTP/1.1 200 OK\r\n"));
    for (const int fd : held)
        ::close(fd);
}

// A client at its limit that drops a connection and opens another before the
// server has read the first one's close (a benchmark tool reconnecting does).
TEST_F(ControlServer, ConnectionsThePeerClosedUnseenDoNotCountAgainstIt)
{
    server.start();
    QList<int> held;
    for (int i = 0; i < HTTPControlServer::kMaxConnectionsPerPeer; ++i) {
        held.append(connectTo(port));
        ASSERT_GE(held.constLast(), 0);
    }
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return server.openConnectionCount() == HTTPControlServer::kMaxConnectionsPerPeer; }, 5000));

    // No event-loop turn between the close and the newcomer's request.
    ::close(held.takeFirst());
    // The server still counts eight connections for this peer, one of them already closed at the
    // other end. It has to find that out when the newcomer arrives, or it would turn the newcomer
    // away.
    const int newcomer = connectTo(port);
    ASSERT_GE(newcomer, 0);
    const QByteArray head = "GET /days HTTP/1.1\r\n\r\n";
    ASSERT_EQ(::send(newcomer, head.constData(), size_t(head.size()), MSG_NOSIGNAL), head.size());
    // The reference answer comes from a direct call, which involves no connection and no event
    // loop.
    const QByteArray expected = server.handleRequest("GET /days HTTP/1.1");
    const QByteArray received = whileServing([newcomer] {
        QByteArray bytes;
        char buffer[4096];
        // Ends when the server closes the connection, or at the read limit set in connectTo(). The
        // descriptor stays open and is closed below.
        for (ssize_t n; (n = ::recv(newcomer, buffer, sizeof buffer, 0)) > 0;)
            bytes.append(buffer, n);
        return bytes;
    });
    EXPECT_EQ(received, expected);
    ::close(newcomer);
    // Making room must not cost any of the seven connections that are still alive.
    for (const int fd : held)
        EXPECT_FALSE(closedByServer(fd, 0ms));
    for (const int fd : held)
        ::close(fd);
}

TEST_F(ControlServer, AtTheCapANewcomerReplacesTheOldestWaitingConnection)
{
    server.start();
    // Eight peers fill every slot, each trickling one byte of a head.
    QList<int> held;
    for (int i = 0; i < HTTPControlServer::kMaxConnections; ++i) {
        held.append(connectTo(port, loopbackPeer(i / HTTPControlServer::kMaxConnectionsPerPeer)));
        ASSERT_GE(held.constLast(), 0);
        ::send(held.constLast(), "G", 1, MSG_NOSIGNAL);
        // In accept order, so the first is the oldest.
        QTest::qWait(1);
    }
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return server.openConnectionCount() == HTTPControlServer::kMaxConnections; }, 5000));

    // The second round shows that the order holds: the oldest is now held[1], since the connection
    // added at the end of the first round is the newest.
    for (int round = 0; round < 2; ++round) {
        const Exchange newcomer = whileServing(
            [port = port] { return talk(port, {"GET /status HTTP/1.1\r\n\r\n"}, 0ms, false, "127.0.0.9"); });
        EXPECT_TRUE(newcomer.received.startsWith("HTTP/1.1 200 OK\r\n"));
        // The oldest one must go and the next in line must stay, so exactly one waiting connection
        // pays for the newcomer.
        EXPECT_TRUE(closedByServer(held.at(round), 2000ms));
        EXPECT_FALSE(closedByServer(held.at(round + 1), 0ms));
        // The first peer takes its freed slot back, filling the server again.
        held.append(connectTo(port));
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return server.openConnectionCount() == HTTPControlServer::kMaxConnections; }, 5000));
    }
    for (const int fd : held)
        ::close(fd);
}

// Idle or trickling sockets must not hold off a well-behaved client. The head
// timeout is longer than the client waits, so a server that only frees slots
// when heads time out fails here.
TEST_F(ControlServer, ANewcomerIsAnsweredWhileIdleSocketsHoldEverySlot)
{
    // The first row runs into the limit per address and keeps 8 of its 64 sockets. In the second,
    // 500 sockets over 63 addresses come to at most 8 each, so the total cap is what limits them.
    const struct
    {
        const char *what;
        int sockets;
        int addresses;
        bool trickle;
    } cases[] = {
        {"64 trickling from one address", 64, 1, true},
        {"500 idle from many addresses", 500, 63, false},
    };
    server.setHeadTimeout(60s);
    server.start();
    for (const auto &row : cases) {
        SCOPED_TRACE(row.what);
        // In bursts the accept queue holds, the server turning in between.
        QList<int> idle;
        for (int i = 0; i < row.sockets; ++i) {
            const QByteArray source = "127.0.1." + QByteArray::number(1 + i % row.addresses);
            idle.append(connectTo(port, source.constData()));
            if (idle.constLast() >= 0 && row.trickle)
                ::send(idle.constLast(), "G", 1, MSG_NOSIGNAL);
            if (i % 25 == 24)
                QTest::qWait(10);
        }
        // Connecting has to succeed for every socket, even those the server closes afterwards.
        ASSERT_EQ(idle.count(-1), 0);
        // With 8 per address, the first row gives min(64, 1 * 8) = 8 and the second min(64, 63 *
        // 8) = 64.
        const int expectedHeld
            = std::min(HTTPControlServer::kMaxConnections, row.addresses * HTTPControlServer::kMaxConnectionsPerPeer);
        EXPECT_TRUE(QTest::qWaitFor([&] { return server.openConnectionCount() == expectedHeld; }, 5000))
            << server.openConnectionCount();

        const Exchange newcomer = whileServing(
            [port = port] { return talk(port, {"GET /days HTTP/1.1\r\n\r\n"}, 0ms, false, "127.0.0.2"); });
        EXPECT_EQ(newcomer.received, server.handleRequest("GET /days HTTP/1.1"));
        EXPECT_LE(server.openConnectionCount(), HTTPControlServer::kMaxConnections);
        for (const int fd : idle)
            ::close(fd);
        // The server must be empty before the next row, or its expected count would be off.
        ASSERT_TRUE(QTest::qWaitFor([&] { return server.openConnectionCount() == 0; }, 5000));
    }
}

TEST_F(ControlServer, TricklingHeadsAreClosedAtTheHeadTimeout)
{
    server.setHeadTimeout(300ms);
    server.start();
    // The head is 33 bytes, so 32 pauses of 50 ms make it last about 1.6 s. Each gap is far below
    // the 300 ms timeout; the connections are closed because the limit covers the whole head and
    // does not start again with each byte.
    const QList<Exchange> trickled = whileServing([port = port] {
        std::vector<std::future<Exchange>> clients;
        // As many clients at once as one address may hold, so none of them is turned away for
        // being over the limit.
        for (int i = 0; i < HTTPControlServer::kMaxConnectionsPerPeer; ++i)
            clients.push_back(std::async(std::launch::async,
                [port] { return talk(port, byteByByte("GET /status HTTP/1.1\r\nHost: x\r\n\r\n"), 50ms); }));
        QList<Exchange> results;
        for (auto &client : clients)
            results.append(client.get());
        return results;
    });
    for (const Exchange &exchange : trickled) {
        EXPECT_TRUE(exchange.ended);
        EXPECT_TRUE(exchange.received.isEmpty());
    }
    EXPECT_TRUE(QTest::qWaitFor([&] { return server.openConnectionCount() == 0; }, 5000));
}

TEST_F(ControlServer, ConnectionsClosedByTheirPeerLeaveTheCountAtOnce)
{
    server.start();
    // In bursts the accept queue holds, the server turning in between.
    int opened = 0;
    for (int i = 0; i < 1000; ++i) {
        // Taking turns among eight addresses spreads the 1000 connections as 125 for each.
        const int fd = connectTo(port, loopbackPeer(i % 8));
        // Counts the successful connections; closing -1 after a failed one does nothing but set
        // errno.
        opened += fd >= 0;
        ::close(fd);
        if (i % 25 == 24)
            QTest::qWait(10);
    }
    EXPECT_EQ(opened, 1000);
    EXPECT_TRUE(QTest::qWaitFor([&] { return server.openConnectionCount() == 0; }, 5000));

    // After that churn every slot must be usable again. A count that had lost track of a closed
    // connection would leave fewer than the full number here.
    QList<int> held;
    for (int i = 0; i < HTTPControlServer::kMaxConnections; ++i) {
        held.append(connectTo(port, loopbackPeer(i / HTTPControlServer::kMaxConnectionsPerPeer)));
        QTest::qWait(1);
    }
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return server.openConnectionCount() == HTTPControlServer::kMaxConnections; }, 5000));
    for (const int fd : held)
        EXPECT_FALSE(closedByServer(fd, 0ms));
    for (const int fd : held)
        ::close(fd);
    EXPECT_TRUE(QTest::qWaitFor([&] { return server.openConnectionCount() == 0; }, 5000));
}

TEST_F(ControlServer, ConcurrentClientsAreEachAnswered)
{
    server.start();
    // Taken before the clients start. /days changes nothing in the store, so one reference serves
    // all the requests.
    const QByteArray expected = server.handleRequest("GET /days HTTP/1.1");
    // 48 clients at eight per address need six addresses. Each address may then be at its limit
    // but not over it, and the total stays below the cap.
    constexpr int kClients = 48;
    constexpr int kRequestsEach = 100;
    const int answered = whileServing([port = port, expected] {
        std::vector<std::future<int>> clients;
        for (int c = 0; c < kClients; ++c)
            clients.push_back(std::async(std::launch::async, [port, expected, c] {
                // Adds 1 for each answer that matches byte for byte, so a cut or missing answer
                // lowers the total.
                int count = 0;
                for (int i = 0; i < kRequestsEach; ++i)
                    count += talk(port, {"GET /days HTTP/1.1\r\n\r\n"}, 0ms, false,
                                 loopbackPeer(c / HTTPControlServer::kMaxConnectionsPerPeer))
                                 .received
                        == expected;
                return count;
            }));
        int total = 0;
        for (auto &client : clients)
            total += client.get();
        return total;
    });
    EXPECT_EQ(answered, kClients * kRequestsEach);
}

// Unread request bytes at close would send a reset that can destroy the answer.
TEST_F(ControlServer, AnswersLeavingInputUnreadEndInACleanClose)
{
    server.setLingerTimeout(3000ms);
    server.start();
    // Far more than the 16 KiB allowed for a head. As it comes after the blank line, it must not
    // count towards that limit.
    const QByteArray mebibyte(1 << 20, 'x');
    const QByteArray length = "Content-Length: " + QByteArray::number(mebibyte.size()) + "\r\n\r\n";
    const struct
    {
        const char *what;
        QList<QByteArray> pieces;
    } cases[] = {
        {"GET with its body in one write", {"GET /days HTTP/1.1\r\n" + length + mebibyte}},
        {"GET whose body follows later", {"GET /days HTTP/1.1\r\n" + length, mebibyte}},
        {"GET with a second request behind it", {"GET /days HTTP/1.1\r\n\r\n" + mebibyte}},
        {"POST with its body", {"POST /nowhere HTTP/1.1\r\n" + length + mebibyte}},
    };
    for (const auto &row : cases) {
        SCOPED_TRACE(row.what);
        // The pause matters only for the row with two pieces, where the server has time to answer
        // the head before the body arrives.
        const Exchange exchange
            = whileServing([port = port, pieces = row.pieces] { return talk(port, pieces, 100ms); });
        EXPECT_TRUE(exchange.ended);
        EXPECT_FALSE(exchange.reset);
        EXPECT_TRUE(exchange.received.startsWith("HTTP/1.1 200 OK\r\n"));
        // The last character shows that the body came through whole: /days ends in a bracket and
        // the unknown path's error in a brace.
        EXPECT_TRUE(exchange.received.endsWith("}") || exchange.received.endsWith("]"));
    }
}

TEST_F(ControlServer, StartStopAndRestartOnTheSamePort)
{
    QSignalSpy running(&server, &HTTPControlServer::isRunningChanged);
    server.start();
    // Starting a running server changes nothing, so the signal must not be sent a second time.
    server.start();
    EXPECT_EQ(running.count(), 1);
    EXPECT_TRUE(request("GET /status HTTP/1.1\r\n\r\n").received.startsWith("HTTP/1.1 200 OK\r\n"));

    server.stop();
    EXPECT_FALSE(server.isRunning());
    // Once stopped, the port no longer listens and the connection itself is refused.
    EXPECT_FALSE(request("GET /status HTTP/1.1\r\n\r\n").connected);

    server.start();
    EXPECT_TRUE(server.isRunning());
    EXPECT_EQ(server.port(), port);
    EXPECT_FALSE(server.lastError().has_value());
    EXPECT_TRUE(request("GET /status HTTP/1.1\r\n\r\n").received.startsWith("HTTP/1.1 200 OK\r\n"));
    // One signal each for the start, the stop and the restart.
    EXPECT_EQ(running.count(), 3);
}

TEST_F(ControlServer, StopLetsAcceptedConnectionsFinish)
{
    server.start();
    // The blank line follows 300 ms after the request line, which leaves a gap for stop() to fall
    // into while the head is unfinished.
    auto future = std::async(std::launch::async, [port = port] {
        return talk(port, {"GET /status HTTP/1.1\r\n", "\r\n"}, 300ms);
    });
    // The connection must be accepted before the stop; one still waiting in the queue would not
    // show what this test is about.
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.openConnectionCount() == 1; }, 5000));
    server.stop();
    ASSERT_TRUE(QTest::qWaitFor([&] { return future.wait_for(0s) == std::future_status::ready; }, 10000));
    EXPECT_TRUE(future.get().received.startsWith("HTTP/1.1 200 OK\r\n"));
}

TEST_F(ControlServer, StartFailuresGoToLastError)
{
    QSignalSpy errors(&server, &HTTPControlServer::lastErrorChanged);
    // To the system, port 0 means "choose any free port". The server treats it as an error, since
    // nobody would know where to connect.
    server.setPort(0);
    server.start();
    EXPECT_FALSE(server.isRunning());
    EXPECT_EQ(server.lastError(), QStringLiteral("Port invalide."));

    QTcpServer occupant;
    // Another listener holds the port, so starting fails inside the system. The message then
    // differs from the one for an invalid port, and its wording is left open.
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
    // Three changes: the first error, its replacement by the second, and its removal by the start
    // that succeeds.
    EXPECT_EQ(errors.count(), 3);
}

TEST_F(ControlServer, FieldsPublishOnlyRealChanges)
{
    QSignalSpy ports(&server, &HTTPControlServer::portChanged);
    QSignalSpy stores(&server, &HTTPControlServer::storeChanged);
    // The fixture has already set these same values, so neither call may send a signal.
    server.setPort(port);
    server.setStore(store.get());
    EXPECT_EQ(ports.count(), 0);
    EXPECT_EQ(stores.count(), 0);
    server.setPort(quint16(port + 1));
    server.setStore(nullptr);
    EXPECT_EQ(ports.count(), 1);
    EXPECT_EQ(stores.count(), 1);
    EXPECT_EQ(server.store(), nullptr);

    // A server straight from its constructor, to check the defaults that the fixture overwrites.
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
        // curl gives up after 10 seconds, before the 15-second wait below runs out, so a silent
        // server shows as a failed exit code with curl's own message.
        process.start(
            curl, QStringList {QStringLiteral("-sS"), QStringLiteral("--max-time"), QStringLiteral("10")} + arguments);
        // Turning the event loop is needed here: the server answers curl from this same thread,
        // and a blocking wait for the process would stop it.
        EXPECT_TRUE(QTest::qWaitFor([&] { return process.state() == QProcess::NotRunning; }, 15000));
        EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
        return process.readAllStandardOutput();
    };
    const QString base = QStringLiteral("http://127.0.0.1:%1").arg(port);

    // -i prints the headers too, so the whole response can be compared byte for byte.
    EXPECT_EQ(runCurl({QStringLiteral("-i"), base + QStringLiteral("/status")}),
        expectedResponse(
            "200 OK", QStringLiteral(R"({"festival":"Fête","day":"Jour 1","onAir":null,"next":null})").toUtf8()));
    // The %20 has to be decoded on the way, so the store ends up with a real blank in the name.
    EXPECT_EQ(runCurl({QStringLiteral("-X"), QStringLiteral("POST"),
                  base + QStringLiteral("/scene/select?name=Main%20Stage")}),
        QByteArray(R"({"ok":true})"));
    EXPECT_EQ(store->currentProject().profile.selectedStage, QStringLiteral("Main Stage"));
    // -d makes curl send a POST with a form body, which the server must ignore while still
    // carrying out the request.
    EXPECT_EQ(runCurl({QStringLiteral("-d"), QStringLiteral("ignored=1"), base + QStringLiteral("/live/open")}),
        QByteArray(R"({"ok":true})"));
    EXPECT_EQ(opened.count(), 1);
    EXPECT_EQ(runCurl({QStringLiteral("-X"), QStringLiteral("POST"), base + QStringLiteral("/day/select?index=1")}),
        QByteArray(R"({"ok":true})"));
    EXPECT_EQ(selectedDayName(), QStringLiteral("Jour 2"));
}

} // namespace
} // namespace scenovo
