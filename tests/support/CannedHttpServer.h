/*
 * Serves prepared HTTP replies on a port the system picks, so a test asks base() for the address.
 * Each connection has its own socket, whose bytes gather in m_pending until the blank line that
 * ends the headers; the path is then recorded and looked up in m_answers. The reply goes out at
 * once or is handed to a timer that sends it in pieces. Signals drive the reading and the
 * dripping, so an event loop has to run while a client waits.
 */
#pragma once

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>

#include <memory>

namespace scenovo::test {

// An HTTP server on 127.0.0.1 that answers each path with canned bytes.
// A path it does not know gets no answer at all (a stalled server).
class CannedHttpServer : public QTcpServer
{
public:
    struct Answer
    {
        QByteArray bytes; // status line, headers and body, as sent
        bool closeAfter = true;
        // When set, the body goes out in pieces of this size, one per dripMs.
        int dripBytes = 0;
        int dripMs = 0;
    };

    CannedHttpServer() { listen(QHostAddress::LocalHost); }

    QUrl base() const { return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(serverPort())); }
    void answer(const QByteArray &path, Answer answer) { m_answers.insert(path, std::move(answer)); }
    const QList<QByteArray> &requestedPaths() const { return m_requested; }

    static QByteArray response(int status, const QByteArray &body, const QByteArray &extraHeaders = {})
    {
        // extraHeaders goes in as it stands, so each header in it must end with \r\n, as in
        // redirect(). Content-Length counts the body alone: response(404, "gone") announces 4.
        return "HTTP/1.1 " + QByteArray::number(status) + " X\r\nContent-Length: " + QByteArray::number(body.size())
            + "\r\n" + extraHeaders + "Connection: close\r\n\r\n" + body;
    }
    static QByteArray redirect(const QByteArray &location)
    {
        return response(302, {}, "Location: " + location + "\r\n");
    }

protected:
    void incomingConnection(qintptr descriptor) override
    {
        auto *socket = new QTcpSocket(this);
        socket->setSocketDescriptor(descriptor);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onRequest(socket); });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }

private:
    void onRequest(QTcpSocket *socket)
    {
        QByteArray &request = m_pending[socket];
        request += socket->readAll();
        if (!request.contains("\r\n\r\n"))
            return;
        // In a request line such as "GET /a HTTP/1.1" the second word is the path, query included.
        // It is copied out before remove(), which destroys the array `request` refers to.
        const QByteArray path = request.split(' ').value(1);
        m_pending.remove(socket);
        m_requested.append(path);
        const auto found = m_answers.constFind(path);
        if (found == m_answers.constEnd())
            return;
        if (found->dripBytes > 0) {
            drip(socket, found->bytes, found->dripBytes, found->dripMs);
            return;
        }
        socket->write(found->bytes);
        if (found->closeAfter)
            socket->disconnectFromHost();
    }

    void drip(QTcpSocket *socket, const QByteArray &bytes, int size, int periodMs)
    {
        const QPointer<QTcpSocket> alive(socket);
        auto *timer = new QTimer(socket);
        auto offset = std::make_shared<qsizetype>(0);
        // With 10 bytes and a size of 4 the ticks send 4, 4 and 2 bytes, the first after one full
        // period. The next tick stops the timer and leaves the connection open.
        connect(timer, &QTimer::timeout, socket, [alive, bytes, size, offset, timer] {
            if (!alive || *offset >= bytes.size()) {
                timer->stop();
                return;
            }
            alive->write(bytes.mid(*offset, size));
            *offset += size;
        });
        timer->start(periodMs);
    }

    QHash<QByteArray, Answer> m_answers;
    QHash<QTcpSocket *, QByteArray> m_pending;
    QList<QByteArray> m_requested;
};

} // namespace scenovo::test
