/*
 * Checks the import of a shared Google spreadsheet, from the link the user pastes to the parsed
 * artists. The link test compares export addresses as text only, while the download tests run real
 * jobs against canned servers on the local machine. A job takes a base address that replaces the
 * public host, so the same path and query are requested from the test server. Its outcome arrives
 * through the finished signal, after which result() holds the artists, a download error or a CSV
 * error. These jobs need a running event loop, which the signal spies provide while they wait.
 */
#include "importers/GoogleSheetImport.h"

#include "support/CannedHttpServer.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace scenovo;
using namespace scenovo::test;
using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

// This must stay the export path of kShareLink, with the same id and gid; the servers answer by
// exact path, so a change to one needs the other.
const QByteArray kSheetPath = "/spreadsheets/d/abc-_9/export?format=csv&gid=7";
const QString kShareLink = u"https://docs.google.com/spreadsheets/d/abc-_9/edit?gid=7#gid=7"_s;
// The literal is split because a hex escape takes in every hex digit that follows, and the "b" of
// "but" would be read as part of \xa9. The row ";x" has no artist and gives the one ignored row
// expected further down.
const QByteArray kCsv = "Artiste;Sc\xc3\xa8ne;D\xc3\xa9"
                        "but concert\nNova;Main;21h00\n;x\n";

GoogleSheetDownloadLimits shortLimits()
{
    // In order: 300 ms without data, 1.5 s for the whole download, and 4096 bytes of body. They
    // are short so that the time-out cases end quickly.
    return {300ms, 1500ms, 4096};
}

// Runs one import against the server and waits for its end.
GoogleSheetImportResult runImport(
    const QUrl &base, const QString &link = kShareLink, const GoogleSheetDownloadLimits &limits = shortLimits())
{
    GoogleSheetImport job(base, limits);
    // The spy is connected before start() so that no signal can be missed. wait() only sees
    // signals sent after it is called, so this also relies on finished never being sent from
    // inside start().
    QSignalSpy finished(&job, &GoogleSheetImport::finished);
    job.start(link);
    EXPECT_TRUE(job.isRunning());
    // The 15 s are only a guard against a job that never ends; the short limits should stop it
    // long before.
    EXPECT_TRUE(finished.wait(15000));
    EXPECT_EQ(finished.count(), 1);
    EXPECT_FALSE(job.isRunning());
    return job.result();
}

} // namespace

TEST(GoogleSheetLink, ExportAddressOfAShareLink)
{
    // The gid is taken from the query or the fragment and is 0 when absent. The id is a run of
    // letters, digits, "-" and "_", so "id.with.dots" is cut to "id". Blanks around the link are
    // dropped, but the host must be there: a bare "spreadsheets/d/abc" gives no address.
    const struct
    {
        QString link;
        const char *expected; // nullptr: no address
    } cases[] = {
        {u"https://docs.google.com/spreadsheets/d/1AbC/edit#gid=42"_s,
            "https://docs.google.com/spreadsheets/d/1AbC/export?format=csv&gid=42"},
        {u"https://docs.google.com/spreadsheets/d/1AbC/edit?gid=7&usp=sharing"_s,
            "https://docs.google.com/spreadsheets/d/1AbC/export?format=csv&gid=7"},
        {u"https://docs.google.com/spreadsheets/d/1AbC/edit?usp=sharing"_s,
            "https://docs.google.com/spreadsheets/d/1AbC/export?format=csv&gid=0"},
        {u"https://docs.google.com/spreadsheets/d/a-b_C9/view"_s,
            "https://docs.google.com/spreadsheets/d/a-b_C9/export?format=csv&gid=0"},
        {u"  https://docs.google.com/spreadsheets/d/xyz/edit#gid=3 \n"_s,
            "https://docs.google.com/spreadsheets/d/xyz/export?format=csv&gid=3"},
        // Only the first match of each pattern counts; "gid=" must follow # & or ?.
        {u"https://docs.google.com/spreadsheets/d/one/x/spreadsheets/d/two#gid=5&gid=6"_s,
            "https://docs.google.com/spreadsheets/d/one/export?format=csv&gid=5"},
        {u"https://docs.google.com/spreadsheets/d/one/edit/xgid=5"_s,
            "https://docs.google.com/spreadsheets/d/one/export?format=csv&gid=0"},
        {u"https://docs.google.com/spreadsheets/d/id.with.dots"_s,
            "https://docs.google.com/spreadsheets/d/id/export?format=csv&gid=0"},
        {u"https://docs.google.com/spreadsheets/d/"_s, nullptr},
        {u"https://docs.google.com/document/d/1AbC/edit"_s, nullptr},
        {u""_s, nullptr},
        {u"spreadsheets/d/abc"_s, nullptr},
    };
    for (const auto &c : cases) {
        const std::optional<QUrl> url = csvExportURL(c.link);
        if (!c.expected) {
            EXPECT_FALSE(url) << c.link.toStdString();
            continue;
        }
        ASSERT_TRUE(url) << c.link.toStdString();
        EXPECT_EQ(url->toString().toStdString(), c.expected);
    }
}

TEST(GoogleSheetDownload, AnswersOfTheService)
{
    CannedHttpServer server;
    ASSERT_TRUE(server.isListening());
    const QByteArray html = "<!DOCTYPE html><html><body>Connexion</body></html>";
    server.answer(kSheetPath, {CannedHttpServer::response(200, kCsv)});
    server.answer("/html", {CannedHttpServer::response(200, "<html><body>Sign in</body></html>")});
    // This body is not taken for a sign-in page. It reaches the CSV parser, whose header cell
    // "<HTML>Artiste" is no artist column, hence the CSV error below.
    server.answer("/upper", {CannedHttpServer::response(200, "<HTML>Artiste\nNova")});
    // The body would parse as a planning, so the status code alone must cause the failure.
    server.answer("/missing", {CannedHttpServer::response(404, "Artiste\nNova")});
    server.answer("/error", {CannedHttpServer::response(500, {})});
    server.answer("/moved", {CannedHttpServer::redirect("/final.csv")});
    server.answer("/final.csv", {CannedHttpServer::response(200, kCsv)});
    server.answer("/to-login", {CannedHttpServer::redirect("/login")});
    server.answer("/login", {CannedHttpServer::response(200, html)});
    // A lone \xe9 is not valid UTF-8, and the download is refused instead of importing a garbled
    // name.
    server.answer("/latin1", {CannedHttpServer::response(200, "Artiste\nAndr\xe9\n")});
    server.answer("/empty", {CannedHttpServer::response(200, {})});
    server.answer("/no-artist", {CannedHttpServer::response(200, "Nom du groupe;Heure\nNova;21h\n")});
    // Not even a status line is sent, so this is a failed transfer and not a refusal by the
    // service.
    server.answer("/hangup", {QByteArray()});

    // Each case downloads from the path a test base address maps the link to.
    const struct
    {
        const char *path;
        std::optional<GoogleSheetImportError> error;
        std::optional<CSVImportError> csvError;
    } cases[] = {
        {"/html", GoogleSheetImportError::notAccessible, {}},
        {"/missing", GoogleSheetImportError::notAccessible, {}},
        {"/error", GoogleSheetImportError::notAccessible, {}},
        {"/to-login", GoogleSheetImportError::notAccessible, {}},
        {"/latin1", GoogleSheetImportError::downloadFailed, {}},
        {"/empty", GoogleSheetImportError::downloadFailed, {}},
        {"/hangup", GoogleSheetImportError::downloadFailed, {}},
        {"/upper", {}, CSVImportError::missingArtistColumn},
        {"/no-artist", {}, CSVImportError::missingArtistColumn},
        {"/moved", {}, {}},
    };
    for (const auto &c : cases) {
        // The canned answers live at paths the export address would never
        // name, so the server maps them through a redirect from it.
        CannedHttpServer front;
        // With this first hop, "/moved" and "/to-login" go through two redirects. The sign-in page
        // at the end of "/to-login" must still be recognised by its content, since its status is
        // 200.
        front.answer(kSheetPath, {CannedHttpServer::redirect(server.base().toString().toUtf8() + c.path)});
        const GoogleSheetImportResult result = runImport(front.base());
        if (c.error) {
            EXPECT_TRUE(result.failedWith(*c.error)) << c.path << ": " << result.errorDescription().toStdString();
            EXPECT_EQ(result.errorDescription(), description(*c.error)) << c.path;
        } else if (c.csvError) {
            EXPECT_TRUE(result.failedWith(*c.csvError)) << c.path << ": " << result.errorDescription().toStdString();
        } else {
            ASSERT_TRUE(result.ok()) << c.path << ": " << result.errorDescription().toStdString();
            ASSERT_EQ(result->artists.size(), 1);
            EXPECT_EQ(result->artists.first().name, u"Nova");
            EXPECT_EQ(result->artists.first().showStart, u"21:00");
            EXPECT_EQ(result->ignoredRowCount, 1);
        }
    }

    // The export address itself, without a redirect.
    const GoogleSheetImportResult direct = runImport(server.base());
    ASSERT_TRUE(direct.ok()) << direct.errorDescription().toStdString();
    EXPECT_EQ(direct->artists.first().stage, u"Main");
    EXPECT_TRUE(server.requestedPaths().contains(kSheetPath));
}

TEST(GoogleSheetDownload, StallsOversizeBodiesAndDeadServersFail)
{
    CannedHttpServer server;
    // The body is 8 + 6000 + 1 = 6009 bytes, well over the 4096 allowed.
    const QByteArray big = "Artiste\n" + QByteArray(6000, 'a') + "\n";
    // The 4000 bytes stay under the cap, so the size check cannot be what ends this download.
    QByteArray dripped = "HTTP/1.1 200 OK\r\nContent-Length: 4000\r\n\r\n" + QByteArray(4000, 'a');
    // Whatever goes wrong in transit gives the same downloadFailed. The chunked case matters
    // because no length is announced, so the cap must be applied to the data as it arrives; its
    // chunk size 1770 is hexadecimal for 6000.
    const struct
    {
        const char *what;
        CannedHttpServer::Answer answer;
        bool known; // false: the server never answers
    } cases[] = {
        {"no answer at all", {}, false},
        {"headers then silence", {"HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nArtiste\n", false}, true},
        {"body over the cap", {CannedHttpServer::response(200, big)}, true},
        {"chunked body over the cap",
            {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n1770\r\n" + QByteArray(6000, 'a') + "\r\n0\r\n\r\n"},
            true},
        // Data keeps coming, so only the total time-out ends it.
        {"slow drip past the total time-out", {dripped, false, 20, 100}, true},
    };
    for (const auto &c : cases) {
        CannedHttpServer stalling;
        if (c.known)
            stalling.answer(kSheetPath, c.answer);
        QElapsedTimer clock;
        clock.start();
        const GoogleSheetImportResult result = runImport(stalling.base());
        EXPECT_TRUE(result.failedWith(GoogleSheetImportError::downloadFailed)) << c.what;
        EXPECT_LT(clock.elapsed(), 8000) << c.what; // far below the default 30 s and 120 s
    }

    // A port nobody listens on.
    quint16 closedPort = 0;
    {
        // The inner scope destroys the server and frees its port, so the connection that follows
        // is refused.
        CannedHttpServer gone;
        closedPort = gone.serverPort();
    }
    const GoogleSheetImportResult refused = runImport(QUrl(QStringLiteral("http://127.0.0.1:%1").arg(closedPort)));
    EXPECT_TRUE(refused.failedWith(GoogleSheetImportError::downloadFailed));
}

TEST(GoogleSheetDownload, InvalidLinkFailsWithoutARequest)
{
    CannedHttpServer server;
    GoogleSheetImport job(server.base(), shortLimits());
    QSignalSpy finished(&job, &GoogleSheetImport::finished);
    job.start(u"https://example.com/sheet"_s);
    EXPECT_EQ(finished.count(), 0); // never inside start()
    // A bad link is reported through the event loop like any other outcome, so callers need only
    // one way of handling the end.
    ASSERT_TRUE(finished.wait(2000));
    EXPECT_TRUE(job.result().failedWith(GoogleSheetImportError::invalidURL));
    EXPECT_TRUE(server.requestedPaths().isEmpty());
}

TEST(GoogleSheetDownload, DestroyingTheJobAbortsTheDownload)
{
    CannedHttpServer server; // never answers
    auto job = std::make_unique<GoogleSheetImport>(server.base(), shortLimits());
    QSignalSpy finished(job.get(), &GoogleSheetImport::finished);
    job->start(kShareLink);
    // The job is destroyed only once its request has reached the server, so there really is a
    // download under way to abort.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !server.requestedPaths().isEmpty(); }, 2000));
    job.reset();
    QTest::qWait(500); // past the idle time-out the job would have had
    // The spy outlives the job and can still be read; a signal sent during or after destruction
    // would show here.
    EXPECT_EQ(finished.count(), 0);
}
