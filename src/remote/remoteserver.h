// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "iremotebackend.h"

#include <QByteArray>
#include <QString>

#include <chrono>
#include <cstddef>
#include <memory>

namespace announcer {

//! The remote page's HTTP server, over libmicrohttpd: one thread listens and
//! each connection has a thread of its own, so a client that sends slowly or
//! never finishes holds its own connection and nothing else. Requests are
//! answered by RemoteApi; the backend is reached through a
//! RemoteBackendBridge on the thread that made the server.
//!
//! Call order: made, started, stopped and destroyed on the backend's thread
//! (the GUI thread); start() again after stop() (with a new key, say).
class RemoteServer {
public:
    static constexpr unsigned MaxConnections = 16;
    //! A phone's browser opens up to six connections to one host; one
    //! address cannot take all the connections there are.
    static constexpr unsigned MaxConnectionsPerAddress = 6;
    //! A connection with nothing sent or received for this long is closed.
    static constexpr unsigned IdleSeconds = 10;
    //! What a connection may hold of its request's line and headers.
    static constexpr std::size_t ConnectionMemory = 32 * 1024;

    enum class Failure { None, PortInUse, Other };
    struct Options {
        //! Listens on 127.0.0.1 only, else on every address of the machine
        //! (IPv6 too where the machine has it).
        bool loopbackOnly{false};
        //! How long a request waits for the backend.
        std::chrono::milliseconds backendLimit{std::chrono::seconds(5)};
    };

    explicit RemoteServer(IRemoteBackend& backend);
    RemoteServer(IRemoteBackend& backend, Options options);
    ~RemoteServer();
    RemoteServer(const RemoteServer&) = delete;
    RemoteServer& operator=(const RemoteServer&) = delete;

    //! Listens on port (0: a free one) for requests with key, stopping what
    //! ran before. False, with failure() and errorString(), when the system
    //! refuses.
    bool start(quint16 port, const QByteArray& key);
    //! Lets the requests waiting for the backend go, closes every connection
    //! and stops listening.
    void stop();

    [[nodiscard]] bool isRunning() const { return m_running != nullptr; }
    //! The port listened on; 0 when not running.
    [[nodiscard]] quint16 port() const;
    [[nodiscard]] Failure failure() const { return m_failure; }
    //! The system's word on the last failure to start.
    [[nodiscard]] QString errorString() const { return m_error; }

private:
    struct Running;

    IRemoteBackend& m_backend;
    const Options m_options;
    std::unique_ptr<Running> m_running;
    Failure m_failure{Failure::None};
    QString m_error;
};

} // namespace announcer
