// SPDX-License-Identifier: GPL-3.0-or-later
#include "localrequestserver.h"

#include <QDeadlineTimer>
#include <QLocalServer>
#include <QLocalSocket>

#include <algorithm>

// Qt's local sockets: a named pipe that only this user may open.

namespace announcer {

// Serves one-line requests over a local socket and holds the client side that sends them. The
// server takes each waiting connection, reads a line, hands it without its newline to the m_answer
// callback, writes back what that returns and disconnects. This runs from signals and needs a
// running event loop, while ask() blocks its caller instead.
class LocalRequestServer::Listener {
public:
    QLocalServer server;
};

LocalRequestServer::LocalRequestServer(Answer answer, QObject* parent)
    : QObject(parent)
    , m_answer{std::move(answer)} {}

LocalRequestServer::~LocalRequestServer() {
    if (m_listener)
        m_listener->server.close();
}

bool LocalRequestServer::listen(const QString& name) {
    m_listener = std::make_unique<Listener>();
    QLocalServer& server = m_listener->server;
    server.setSocketOptions(QLocalServer::UserAccessOption);
    QLocalServer::removeServer(name);
    if (!server.listen(name)) {
        // The text is copied out before reset() destroys the server that holds it.
        m_error = server.errorString();
        m_listener.reset();
        return false;
    }
    connect(&server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = m_listener->server.nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
                // readyRead may come with only part of a line; the data then stays buffered for
                // the next signal, unless it already exceeds MaxLine.
                if (!socket->canReadLine()) {
                    if (socket->bytesAvailable() > MaxLine)
                        socket->abort();
                    return;
                }
                // A line over the limit comes back cut, without its newline, and the connection is
                // aborted before m_answer sees it.
                QByteArray line = socket->readLine(MaxLine + 2);
                if (!line.endsWith('\n')) {
                    socket->abort();
                    return;
                }
                line.chop(1);
                const QByteArray reply = m_answer(line);
                if (!reply.isEmpty()) {
                    socket->write(reply);
                    socket->flush();
                }
                socket->disconnectFromServer();
            });
        }
    });
    return true;
}

QByteArray LocalRequestServer::ask(const QString& name, const QByteArray& request,
                                   std::chrono::milliseconds timeout) {
    QLocalSocket socket;
    socket.connectToServer(name);
    if (!socket.waitForConnected(1000))
        return {};
    socket.write(request);
    socket.flush();
    // The clock starts after connecting, so the wait of up to a second above comes on top of
    // timeout.
    const QDeadlineTimer deadline(timeout);
    QByteArray reply;
    while (!reply.contains('\n') && reply.size() <= MaxLine) {
        if (!socket.waitForReadyRead(int(std::max<qint64>(deadline.remainingTime(), 0))))
            return {};
        reply += socket.readAll();
    }
    return reply;
}

} // namespace announcer
