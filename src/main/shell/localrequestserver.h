// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <chrono>
#include <memory>

namespace announcer {

//! A local socket on which other processes of the same user send one short
//! line and get a fixed answer: a Unix domain socket file on Linux, a named
//! pipe on Windows. A line other than the request is answered with nothing
//! and the connection is closed; a line longer than MaxLine is no request.
//!
//! Connections cost the program descriptors it needs for its files, so on
//! Linux they are limited: at most MaxConnections are held at once (a new one lets the
//! oldest go), and one whose line has not come within ConnectionTimeout is
//! closed. A request is sent with the connection and answered at once, so a
//! process that opens connections by the thousand and holds them keeps
//! neither the files nor a later start from the program.
//!
//! Call order: Listen() once; requested() then comes from the event loop of
//! the thread that made the server, once for each request answered.
class LocalRequestServer : public QObject {
    Q_OBJECT
public:
    static constexpr qsizetype MaxLine = 64;
    static constexpr int MaxConnections = 8;
    static constexpr std::chrono::milliseconds ConnectionTimeout{2000};

    //! request and reply: whole lines, ending in "\n".
    LocalRequestServer(QByteArray request, QByteArray reply, QObject* parent = nullptr);
    //! Stops listening and removes the socket file.
    ~LocalRequestServer() override;

    //! Listens on name (a socket file's path on Linux), replacing a socket
    //! file left by a process that died. False, with ErrorString(), when the
    //! system refuses.
    bool Listen(const QString& name);
    [[nodiscard]] QString ErrorString() const { return m_error; }

    //! Sends request to the server listening on name and returns its answer
    //! line; empty when nothing listens there (at once), the server closes
    //! the connection without answering, or no line came within timeout.
    [[nodiscard]] static QByteArray Ask(const QString& name, const QByteArray& request,
                                        std::chrono::milliseconds timeout);

Q_SIGNALS:
    //! A request came and has been answered.
    void requested();

private:
    class Listener;

    QByteArray m_request;
    QByteArray m_reply;
    QString m_error;
    std::unique_ptr<Listener> m_listener;
};

} // namespace announcer
