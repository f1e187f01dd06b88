#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QString>
#include <QStringView>

#include <optional>

namespace scenovo {

using QueryMap = QHash<QString, QString>;

// A request reduced to what the control routes use.
struct HttpRequest
{
    QString method;
    QString path;
    QueryMap query;
};

enum class HttpStatus { ok, badRequest, serviceUnavailable };

// The head may hold this many bytes before its blank line.
inline constexpr qsizetype kMaxHeadBytes = 16 * 1024;

// Position of the first "\r\n\r\n" at or after `from`, or -1.
qsizetype findHeadEnd(QByteArrayView bytes, qsizetype from = 0);

// Strict UTF-8; bytes that do not decode give the empty text.
QString decodeHead(QByteArrayView bytes);

// The request line's method and target, exactly as sent; none when the line
// has fewer than two words. Header lines are not read.
std::optional<HttpRequest> parseRequestHead(const QString &head);

// "%XX" escapes to bytes, read back as UTF-8. A stray "%" or bytes that are
// not UTF-8 fail; "+" is not a space.
std::optional<QString> percentDecoded(QStringView text);

// "name=value" pairs joined by "&"; values are percent-decoded (used as written
// when that fails), names are not; a later name replaces an earlier one.
QueryMap parseQuery(QStringView queryText);

QByteArray httpResponse(HttpStatus status, QByteArrayView utf8Body);

} // namespace scenovo
