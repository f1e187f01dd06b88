/*
 * Turns received bytes into a request and a JSON body into response bytes, keeping no state
 * between calls. The head found by findHeadEnd goes through decodeHead to parseRequestHead, which
 * splits the target and hands its query to parseQuery. Undecodable bytes need no error path of
 * their own: they become empty text, which has too few words to be a request.
 */
#include "remote/HttpWire.h"

#include <QList>
#include <QStringDecoder>

namespace scenovo {

namespace {

// Cut at the first separator; empty pieces are dropped, so a separator at
// either end leaves a single piece.
QList<QStringView> cutAtFirst(QStringView text, QChar separator)
{
    // The pieces are views into `text`, which must outlive them. Cutting "a=b=c" at '=' gives "a"
    // and "b=c".
    QList<QStringView> pieces;
    const qsizetype at = text.indexOf(separator);
    const QStringView first = at < 0 ? text : text.left(at);
    if (!first.isEmpty())
        pieces.append(first);
    if (at >= 0 && at + 1 < text.size())
        pieces.append(text.mid(at + 1));
    return pieces;
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

std::optional<QString> strictUtf8(QByteArrayView bytes)
{
    // Stateless makes a sequence cut off at the end an error instead of waiting for more input;
    // ConvertInitialBom keeps a leading U+FEFF as text.
    QStringDecoder decoder(
        QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

} // namespace

qsizetype findHeadEnd(QByteArrayView bytes, qsizetype from)
{
    return bytes.indexOf(QByteArrayView("\r\n\r\n", 4), from);
}

QString decodeHead(QByteArrayView bytes)
{
    return strictUtf8(bytes).value_or(QString());
}

std::optional<HttpRequest> parseRequestHead(const QString &head)
{
    // A request without header lines has no line break left once its blank line is cut off.
    const qsizetype lineEnd = head.indexOf(QLatin1String("\r\n"));
    const QStringView requestLine = lineEnd < 0 ? QStringView(head) : QStringView(head).left(lineEnd);
    // Runs of spaces count as one, and words after the second are ignored.
    const QList<QStringView> words = requestLine.split(u' ', Qt::SkipEmptyParts);
    if (words.size() < 2)
        return std::nullopt;

    HttpRequest request;
    request.method = words.at(0).toString();
    const QList<QStringView> target = cutAtFirst(words.at(1), u'?');
    if (!target.isEmpty())
        request.path = target.at(0).toString();
    if (target.size() > 1)
        request.query = parseQuery(target.at(1));
    return request;
}

std::optional<QString> percentDecoded(QStringView text)
{
    if (!text.contains(u'%'))
        return text.toString();
    // Escapes are bytes, not characters, so decoding waits until all are joined: "%C3%A9" is two
    // bytes but one "é".
    const QByteArray encoded = text.toUtf8();
    QByteArray bytes;
    bytes.reserve(encoded.size());
    for (qsizetype i = 0; i < encoded.size(); ++i) {
        const char c = encoded.at(i);
        if (c != '%') {
            bytes.append(c);
            continue;
        }
        // Both digits must exist: "%4" fails here, while "%41" just fits.
        if (i + 2 >= encoded.size())
            return std::nullopt;
        const int high = hexValue(encoded.at(i + 1));
        const int low = hexValue(encoded.at(i + 2));
        if (high < 0 || low < 0)
            return std::nullopt;
        // "%2F" gives 2 * 16 + 15 = 47, a slash.
        bytes.append(char(high * 16 + low));
        i += 2;
    }
    return strictUtf8(bytes);
}

QueryMap parseQuery(QStringView queryText)
{
    QueryMap query;
    for (const QStringView piece : queryText.split(u'&', Qt::SkipEmptyParts)) {
        const QList<QStringView> parts = cutAtFirst(piece, u'=');
        // "a", "a=" and "=1" each leave one piece and are skipped, so an empty value looks the
        // same as a missing name.
        if (parts.size() != 2)
            continue;
        query.insert(parts.at(0).toString(), percentDecoded(parts.at(1)).value_or(parts.at(1).toString()));
    }
    return query;
}

QByteArray httpResponse(HttpStatus status, QByteArrayView utf8Body)
{
    QByteArrayView statusText;
    switch (status) {
    case HttpStatus::ok:
        statusText = "200 OK";
        break;
    case HttpStatus::badRequest:
        statusText = "400 Bad Request";
        break;
    case HttpStatus::serviceUnavailable:
        statusText = "503 Service Unavailable";
        break;
    }
    QByteArray response;
    response.reserve(120 + utf8Body.size());
    response.append("HTTP/1.1 ").append(statusText);
    response.append("\r\nContent-Type: application/json; charset=utf-8\r\nContent-Length: ");
    // The length counts UTF-8 bytes, not characters; a wrong count would make the client cut the
    // body or wait for more.
    response.append(QByteArray::number(utf8Body.size()));
    response.append("\r\nConnection: close\r\n\r\n");
    response.append(utf8Body);
    return response;
}

} // namespace scenovo
