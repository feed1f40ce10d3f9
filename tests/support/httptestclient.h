// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "uniquefd.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QList>
#include <QMap>

#include <chrono>
#include <future>
#include <utility>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

namespace announcer {

//! A response as the test client read it: status 0 when the connection
//! closed (or the time ran out) before a whole response came.
struct HttpTestResponse {
    int status{0};
    //! Header names in lower case.
    QMap<QByteArray, QByteArray> headers;
    QByteArray body;

    [[nodiscard]] QJsonDocument json() const { return QJsonDocument::fromJson(body); }
};

//! One TCP connection to a server on loopback, from a loopback address of
//! the test's choosing (all of 127.0.0.0/8 is this machine), that sends
//! exactly the bytes it is given: for requests no browser would make.
class HttpTestConnection {
public:
    explicit HttpTestConnection(quint16 port, const char* source = "127.0.0.1")
        : m_fd{::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)} {
        sockaddr_in from{};
        from.sin_family = AF_INET;
        inet_pton(AF_INET, source, &from.sin_addr);
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(port);
        to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        m_connected = m_fd.isOpen() &&
                      ::bind(m_fd.get(), reinterpret_cast<sockaddr*>(&from), sizeof from) == 0 &&
                      ::connect(m_fd.get(), reinterpret_cast<sockaddr*>(&to), sizeof to) == 0;
    }

    [[nodiscard]] bool isConnected() const { return m_connected; }

    bool send(QByteArrayView bytes) {
        while (!bytes.isEmpty()) {
            const ssize_t sent = ::send(m_fd.get(), bytes.data(), bytes.size(), MSG_NOSIGNAL);
            if (sent <= 0)
                return false;
            bytes = bytes.sliced(sent);
        }
        return true;
    }

    //! Reads one response: up to its Content-Length, else to the end.
    HttpTestResponse read(std::chrono::milliseconds timeout = std::chrono::seconds(20)) {
        QElapsedTimer clock;
        clock.start();
        qsizetype headEnd = -1;
        qint64 length = -1;
        while (true) {
            if (headEnd < 0 && (headEnd = m_buffer.indexOf("\r\n\r\n")) >= 0) {
                const qsizetype at = m_buffer.toLower().indexOf("\r\ncontent-length:");
                if (at >= 0 && at < headEnd)
                    length = m_buffer.mid(at + 17, m_buffer.indexOf("\r\n", at + 2) - at - 17)
                                 .trimmed()
                                 .toLongLong();
            }
            if (headEnd >= 0 && length >= 0 && m_buffer.size() >= headEnd + 4 + length)
                return parse(headEnd, length);
            const int left = int(timeout.count() - clock.elapsed());
            if (left <= 0 || !fill(left))
                return headEnd >= 0 && length < 0 ? parse(headEnd, m_buffer.size() - headEnd - 4)
                                                  : HttpTestResponse{};
        }
    }

    //! Whether the server closes the connection within timeout, whatever it
    //! sends before.
    bool closesWithin(std::chrono::milliseconds timeout) {
        QElapsedTimer clock;
        clock.start();
        while (true) {
            const int left = int(timeout.count() - clock.elapsed());
            if (left <= 0)
                return false;
            if (!fill(left))
                return clock.elapsed() < timeout.count();
        }
    }

    //! Whether the server has closed the connection already (nothing waited for).
    bool isClosed() {
        pollfd p{m_fd.get(), POLLIN, 0};
        if (::poll(&p, 1, 0) <= 0)
            return false;
        char byte = 0;
        return ::recv(m_fd.get(), &byte, 1, MSG_PEEK | MSG_DONTWAIT) <= 0;
    }

private:
    // Waits up to ms for bytes; false at the end of the stream, an error or
    // the time running out.
    bool fill(int ms) {
        pollfd p{m_fd.get(), POLLIN, 0};
        if (::poll(&p, 1, ms) <= 0)
            return false;
        char chunk[4096];
        const ssize_t got = ::recv(m_fd.get(), chunk, sizeof chunk, 0);
        if (got <= 0)
            return false;
        m_buffer.append(chunk, got);
        return true;
    }

    HttpTestResponse parse(qsizetype headEnd, qint64 length) {
        HttpTestResponse response;
        const QList<QByteArray> lines = m_buffer.left(headEnd).split('\n');
        const QList<QByteArray> statusLine = lines.value(0).trimmed().split(' ');
        response.status = statusLine.value(1).toInt();
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const qsizetype colon = lines[i].indexOf(':');
            if (colon > 0)
                response.headers.insert(lines[i].left(colon).trimmed().toLower(),
                                        lines[i].mid(colon + 1).trimmed());
        }
        response.body = m_buffer.mid(headEnd + 4, length);
        m_buffer.remove(0, headEnd + 4 + length);
        return response;
    }

    UniqueFd m_fd;
    bool m_connected{false};
    QByteArray m_buffer;
};

//! A whole request: method and path, "Authorization: Bearer KEY" when key is
//! given, the headers given (lines without their line ends) and the body
//! with its Content-Length when there is one.
inline QByteArray HttpTestRequest(const QByteArray& method, const QByteArray& path,
                                  const QByteArray& key = {}, const QByteArray& body = {},
                                  const QList<QByteArray>& headers = {}) {
    QByteArray request = method + ' ' + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n";
    if (!key.isNull())
        request += "Authorization: Bearer " + key + "\r\n";
    for (const QByteArray& line : headers)
        request += line + "\r\n";
    if (!body.isNull())
        request += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
    return request + "\r\n" + body;
}

//! Runs f (which may block on the network) on a thread of its own while this
//! thread goes on with its events, as the GUI thread the server hands its
//! calls to must; f's result.
template <class F> auto OffThread(F f) {
    auto result = std::async(std::launch::async, std::move(f));
    while (result.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return result.get();
}

//! One request on a connection of its own from source, with the events of
//! this thread going on meanwhile.
inline HttpTestResponse HttpTestSend(quint16 port, const QByteArray& request,
                                     const char* source = "127.0.0.1") {
    return OffThread([=] {
        HttpTestConnection connection(port, source);
        if (!connection.isConnected() || !connection.send(request))
            return HttpTestResponse{};
        return connection.read();
    });
}

} // namespace announcer
