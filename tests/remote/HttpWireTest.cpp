/*
 * Pins down the text layer of a small HTTP server without opening a socket: strings go in, and
 * parsed requests or response bytes come out. Request parsing is checked through tables of heads.
 * Head-end search, strict UTF-8 decoding and percent-decoding are also tested alone, because their
 * failure results differ: -1, an empty string and an empty optional. The tests share no state, so
 * order does not matter.
 */
#include "remote/HttpWire.h"

#include <gtest/gtest.h>

namespace scenovo {
namespace {

TEST(HttpWire, RequestLineGivesMethodPathAndQuery)
{
    struct Case
    {
        const char *head;
        const char *method;
        const char *path;
        QueryMap query;
    };
    // Words are separated by spaces, not tabs, and the version is optional. In the query, pairs
    // split at the first '=', so d=e=f gives "e=f"; pairs lacking '=', a key or a value are
    // dropped, and the last duplicate wins. Only values are percent-decoded, and one that fails to
    // decode keeps its raw text.
    const Case cases[] = {
        {"GET /status HTTP/1.1\r\nHost: x", "GET", "/status", {}},
        {"GET /status", "GET", "/status", {}},
        {"post /day/next HTTP/1.0", "post", "/day/next", {}},
        {"  GET   /days   HTTP/1.1  ", "GET", "/days", {}},
        {"GET /days? HTTP/1.1", "GET", "/days", {}},
        {"GET /status?x=1 HTTP/1.1", "GET", "/status", {{"x", "1"}}},
        {"POST /scene/select?name=Main%20Stage HTTP/1.1", "POST", "/scene/select", {{"name", "Main Stage"}}},
        {"POST /scene/select?name=A+B", "POST", "/scene/select", {{"name", "A+B"}}},
        {"POST /x?a&b=&=c&d=e=f&&g=1&g=2", "POST", "/x", {{"d", "e=f"}, {"g", "2"}}},
        {"POST /x?a=%zz&b=%&c=%C3%A9&d=%FF", "POST", "/x", {{"a", "%zz"}, {"b", "%"}, {"c", "é"}, {"d", "%FF"}}},
        {"POST /x?%20=1", "POST", "/x", {{"%20", "1"}}},
        {"GET /a?b?c", "GET", "/a", {}},
        {"GET ?a=b", "GET", "a=b", {}},
        {"GET\t/status HTTP/1.1 x", "GET\t/status", "HTTP/1.1", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.head);
        const auto request = parseRequestHead(QString::fromUtf8(c.head));
        // Must be an ASSERT: it leaves the test before the lines below dereference an empty
        // optional.
        ASSERT_TRUE(request.has_value());
        EXPECT_EQ(request->method, QString::fromUtf8(c.method));
        EXPECT_EQ(request->path, QString::fromUtf8(c.path));
        EXPECT_EQ(request->query, c.query);
    }
}

TEST(HttpWire, FewerThanTwoWordsIsABadRequest)
{
    // Only the first line counts, so a path after CRLF is not found, and a leading CRLF leaves
    // that line empty.
    for (const char *head : {"", "GET", "GET\r\n/status HTTP/1.1", "   ", "\r\nGET /status HTTP/1.1"}) {
        SCOPED_TRACE(head);
        EXPECT_FALSE(parseRequestHead(QString::fromUtf8(head)).has_value());
    }
}

TEST(HttpWire, PercentDecodingFailsOnStrayPercentAndNonUtf8)
{
    EXPECT_EQ(percentDecoded(u"Main%20Stage"), QStringLiteral("Main Stage"));
    EXPECT_EQ(percentDecoded(u"%e2%80%99"), QStringLiteral("’"));
    EXPECT_EQ(percentDecoded(u"A+B"), QStringLiteral("A+B"));
    EXPECT_EQ(percentDecoded(u"100%25"), QStringLiteral("100%"));
    EXPECT_EQ(percentDecoded(u"scènes"), QStringLiteral("scènes"));
    EXPECT_FALSE(percentDecoded(u"%").has_value());
    EXPECT_FALSE(percentDecoded(u"%2").has_value());
    EXPECT_FALSE(percentDecoded(u"%g0").has_value());
    // Well-formed escapes can still fail: C3 opens a two-byte sequence that never ends, and ED A0
    // 80 encodes a surrogate, which UTF-8 forbids.
    EXPECT_FALSE(percentDecoded(u"%C3").has_value());
    EXPECT_FALSE(percentDecoded(u"%ED%A0%80").has_value());
}

TEST(HttpWire, HeadEndAndStrictDecoding)
{
    // The result is the offset of the first blank line's CRLFCRLF, here just past the 14-byte
    // request line. Since 0 is a valid offset, callers must compare with -1.
    EXPECT_EQ(findHeadEnd("GET / HTTP/1.1\r\n\r\nbody\r\n\r\n"), 14);
    EXPECT_EQ(findHeadEnd("GET / HTTP/1.1\n\n"), -1);
    EXPECT_EQ(findHeadEnd("\r\n\r\n"), 0);
    EXPECT_EQ(decodeHead("GET /sc\xc3\xa8nes"), QStringLiteral("GET /scènes"));
    // QString equality treats null and empty alike, so this does not tell which one is returned.
    EXPECT_EQ(decodeHead("GET /\xff HTTP/1.1"), QString());
}

// Whole responses are compared, so header order and spacing matter too. In the last check the body
// has 21 characters but 22 bytes, as è takes two.
TEST(HttpWire, ResponseBytesAreExact)
{
    EXPECT_EQ(httpResponse(HttpStatus::ok, R"({"ok":true})"),
        QByteArray("HTTP/1.1 200 OK\r\nContent-Type: application/json; charset=utf-8\r\n"
                   "Content-Length: 11\r\nConnection: close\r\n\r\n{\"ok\":true}"));
    EXPECT_EQ(httpResponse(HttpStatus::badRequest, R"({"error":"bad request"})"),
        QByteArray("HTTP/1.1 400 Bad Request\r\nContent-Type: application/json; charset=utf-8\r\n"
                   "Content-Length: 23\r\nConnection: close\r\n\r\n{\"error\":\"bad request\"}"));
    EXPECT_EQ(httpResponse(HttpStatus::serviceUnavailable, R"({"error":"store not attached"})"),
        QByteArray("HTTP/1.1 503 Service Unavailable\r\nContent-Type: application/json; charset=utf-8\r\n"
                   "Content-Length: 30\r\nConnection: close\r\n\r\n{\"error\":\"store not attached\"}"));
    // Content-Length counts bytes, not characters.
    EXPECT_TRUE(httpResponse(HttpStatus::ok, QStringLiteral("[\"Toutes les scènes\"]").toUtf8())
                    .contains("Content-Length: 22\r\n"));
}

} // namespace
} // namespace scenovo
