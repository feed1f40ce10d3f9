// SPDX-License-Identifier: GPL-3.0-or-later
#include "remoteserver.h"

#include "remoteapi.h"
#include "remotebackendbridge.h"
#include "remotelog.h"
#include "sharedlibrary.h"
#include "uniquefd.h"

#include <array>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include <arpa/inet.h>
#include <microhttpd.h>
#include <netinet/in.h>
#include <sys/socket.h>

namespace announcer {

namespace {

//! libmicrohttpd, opened when a server first starts: the remote page is off
//! until the user turns it on, and the library with GnuTLS and the rest of
//! its dependencies would cost every start 3 MiB and the dynamic loader's
//! work on them. Opened once and kept while the program runs.
struct Microhttpd {
    // The pointer types below come from the microhttpd.h this is compiled with, so the soname has
    // to stand for a library of the same ABI.
    static constexpr char Library[] = "libmicrohttpd.so.12";

    // decltype reads only the type of a declaration, so naming the functions here makes the
    // program need no symbol of the library when it is linked.
    decltype(&::MHD_start_daemon) startDaemon{};
    decltype(&::MHD_stop_daemon) stopDaemon{};
    decltype(&::MHD_get_daemon_info) getDaemonInfo{};
    decltype(&::MHD_get_connection_info) getConnectionInfo{};
    decltype(&::MHD_lookup_connection_value) lookupConnectionValue{};
    decltype(&::MHD_create_response_from_buffer) createResponseFromBuffer{};
    decltype(&::MHD_add_response_header) addResponseHeader{};
    decltype(&::MHD_queue_response) queueResponse{};
    decltype(&::MHD_destroy_response) destroyResponse{};
    QString error;

    //! The library's functions; error says why when one is missing.
    [[nodiscard]] bool loaded() const { return error.isEmpty(); }

    // A library function newly used in this file needs a pointer above and a line here; without
    // the line its pointer stays null.
    void resolve(SharedLibrary& library) {
        library.resolve(startDaemon, "MHD_start_daemon");
        library.resolve(stopDaemon, "MHD_stop_daemon");
        library.resolve(getDaemonInfo, "MHD_get_daemon_info");
        library.resolve(getConnectionInfo, "MHD_get_connection_info");
        library.resolve(lookupConnectionValue, "MHD_lookup_connection_value");
        library.resolve(createResponseFromBuffer, "MHD_create_response_from_buffer");
        library.resolve(addResponseHeader, "MHD_add_response_header");
        library.resolve(queueResponse, "MHD_queue_response");
        library.resolve(destroyResponse, "MHD_destroy_response");
    }

    static const Microhttpd& get() { return SharedLibrary::functions<Microhttpd>(); }
};

// What is kept of one request between the library's calls to answer(): made on the first, held
// through *state, and deleted by completed().
struct Request {
    RemoteApi::Head head;
    QByteArray body;
    bool overflow{false};
};

// The result is the key under which wrong keys are counted, so peers without a known address share
// the empty text.
QString peerText(MHD_Connection* connection) {
    const MHD_ConnectionInfo* info =
        Microhttpd::get().getConnectionInfo(connection, MHD_CONNECTION_INFO_CLIENT_ADDRESS);
    if (!info || !info->client_addr)
        return {};
    // Filled with zeros, so it reads as an empty string for any other address family; the size for
    // IPv6 is enough for IPv4 too.
    std::array<char, INET6_ADDRSTRLEN> text{};
    const sockaddr* address = info->client_addr;
    if (address->sa_family == AF_INET) {
        const auto* v4 = reinterpret_cast<const sockaddr_in*>(address);
        inet_ntop(AF_INET, &v4->sin_addr, text.data(), text.size());
    } else if (address->sa_family == AF_INET6) {
        const auto* v6 = reinterpret_cast<const sockaddr_in6*>(address);
        // An IPv4 phone on the dual-stack socket is known by its IPv4 address.
        if (IN6_IS_ADDR_V4MAPPED(&v6->sin6_addr))
            inet_ntop(AF_INET, &v6->sin6_addr.s6_addr[12], text.data(), text.size());
        else
            inet_ntop(AF_INET6, &v6->sin6_addr, text.data(), text.size());
    }
    return QString::fromLatin1(text.data());
}

// The lookup gives null for a header that is not there, which QByteArray turns into an empty
// value, as Head expects; otherwise the text is copied out of the library's memory.
QByteArray header(MHD_Connection* connection, const char* name) {
    return QByteArray(Microhttpd::get().lookupConnectionValue(connection, MHD_HEADER_KIND, name));
}

MHD_Result queue(MHD_Connection* connection, const RemoteApi::Reply& reply) {
    // The reply may be gone before the body is sent, so the library has to make its own copy; it
    // does not write through the pointer, which is cast only to fit the parameter.
    MHD_Response* response = Microhttpd::get().createResponseFromBuffer(
        std::size_t(reply.body.size()), const_cast<char*>(reply.body.constData()),
        MHD_RESPMEM_MUST_COPY);
    if (!response)
        return MHD_NO;
    Microhttpd::get().addResponseHeader(response, MHD_HTTP_HEADER_CONTENT_TYPE,
                                        reply.contentType.constData());
    for (const auto& [name, value] : reply.headers)
        Microhttpd::get().addResponseHeader(response, name.constData(), value.constData());
    const MHD_Result queued =
        Microhttpd::get().queueResponse(connection, unsigned(reply.status), response);
    // Gives up this function's reference only: a queued response is held by the library until it
    // is sent, and one that could not be queued is freed here.
    Microhttpd::get().destroyResponse(response);
    return queued;
}

// The library calls this several times for one request: first with the headers alone, then with
// each piece of the body, and at last with an upload size of 0. The first call asks begin(), the
// pieces are gathered in Request, and the last call hands them to finish().
MHD_Result answerRequest(RemoteApi& api, MHD_Connection* connection, const char* url,
                         const char* method, const char* uploadData, std::size_t* uploadSize,
                         void** state) {
    if (!*state) {
        // Owned here until *state takes it over, so an exception from the lines between frees it;
        // after that completed() does.
        auto request = std::make_unique<Request>();
        request->head.method = method;
        request->head.path = url;
        request->head.authorization = header(connection, MHD_HTTP_HEADER_AUTHORIZATION);
        request->head.contentLength = header(connection, MHD_HTTP_HEADER_CONTENT_LENGTH);
        request->head.transferEncoding = header(connection, MHD_HTTP_HEADER_TRANSFER_ENCODING);
        request->head.peer = peerText(connection);
        const std::optional<RemoteApi::Reply> reply = api.begin(request->head);
        *state = request.release();
        // An answer queued now goes out without the body being gathered; MHD_YES with nothing
        // queued lets the library go on to the body.
        return reply ? queue(connection, *reply) : MHD_YES;
    }
    auto& request = *static_cast<Request*>(*state);
    if (*uploadSize != 0) {
        // With 16000 bytes held, room is 384: a piece of 385 is dropped whole and sets overflow,
        // so the memory held for a body stays bounded. The size is set to 0 either way, which
        // tells the library that the piece was consumed.
        const qsizetype room = RemoteApi::MaxBody - request.body.size();
        if (qsizetype(*uploadSize) > room)
            request.overflow = true;
        else
            request.body.append(uploadData, qsizetype(*uploadSize));
        *uploadSize = 0;
        return MHD_YES;
    }
    // One byte over the limit lets finish() tell an overlong body by its size, as the flag itself
    // is not passed on.
    if (request.overflow)
        request.body.resize(RemoteApi::MaxBody + 1);
    return queue(connection, api.finish(request.head, request.body));
}

// cls is the RemoteApi that start() gave the daemon. The connections' threads all come in here and
// share that one object.
MHD_Result answer(void* cls, MHD_Connection* connection, const char* url, const char* method,
                  const char* /*version*/, const char* uploadData, std::size_t* uploadSize,
                  void** state) {
    // Nothing may unwind into libmicrohttpd: a request that cannot be
    // answered (out of memory) closes its connection.
    try {
        return answerRequest(*static_cast<RemoteApi*>(cls), connection, url, method, uploadData,
                             uploadSize, state);
    } catch (...) {
        return MHD_NO;
    }
}

// The library calls this when a request ends, answered or broken off. *state is still null when
// the first call threw early, and deleting null does nothing.
void completed(void* /*cls*/, MHD_Connection* /*connection*/, void** state,
               MHD_RequestTerminationCode /*code*/) {
    delete static_cast<Request*>(*state);
    *state = nullptr;
}

void logLine(void* /*cls*/, const char* format, va_list arguments) {
    std::array<char, 512> line{};
    // A message longer than 511 characters is cut, with the last byte kept for the terminator.
    std::vsnprintf(line.data(), line.size(), format, arguments);
    qCInfo(lcRemote).noquote() << "libmicrohttpd:" << QString::fromLocal8Bit(line.data()).trimmed();
}

// The error binding port gives, on the address family and address the server
// tried; 0 when it binds.
int bindError(int family, quint16 port, bool loopbackOnly) {
    const UniqueFd probe(::socket(family, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!probe.isOpen())
        return errno;
    // Without this, old connections still in TIME_WAIT could make the port look taken.
    const int on = 1;
    ::setsockopt(probe.get(), SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    int result = 0;
    if (family == AF_INET6) {
        // With IPv6-only off the probe claims the port for IPv4 as well, so a listener on IPv4
        // alone also shows up as a conflict.
        const int off = 0;
        ::setsockopt(probe.get(), IPPROTO_IPV6, IPV6_V6ONLY, &off, sizeof off);
        sockaddr_in6 address{};
        address.sin6_family = AF_INET6;
        address.sin6_port = htons(port);
        address.sin6_addr = in6addr_any;
        result = ::bind(probe.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address);
    } else {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(loopbackOnly ? INADDR_LOOPBACK : INADDR_ANY);
        result = ::bind(probe.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address);
    }
    // errno is read before probe is destroyed, so closing the socket cannot change the result.
    return result == 0 ? 0 : errno;
}

// Why the port could not be listened on: bound here for a moment, as the
// server would have bound it.
int bindError(quint16 port, bool loopbackOnly) {
    if (loopbackOnly)
        return bindError(AF_INET, port, true);
    const int error = bindError(AF_INET6, port, false);
    // Only a system without IPv6 leads to the IPv4 probe; any other error, such as a port in use,
    // is the answer itself.
    return error == EAFNOSUPPORT ? bindError(AF_INET, port, false) : error;
}

} // namespace

// All that lives as long as one started server. Members are destroyed in reverse order, so api
// goes before the bridge its callback points to. The daemon is a plain pointer that nothing here
// stops: stop() has to do that before a Running that was started is destroyed.
struct RemoteServer::Running {
    std::unique_ptr<RemoteBackendBridge> bridge;
    std::unique_ptr<RemoteApi> api;
    MHD_Daemon* daemon{};
    quint16 port{};
};

RemoteServer::RemoteServer(IRemoteBackend& backend)
    : RemoteServer(backend, Options{}) {}

RemoteServer::RemoteServer(IRemoteBackend& backend, Options options)
    : m_backend{backend}
    , m_options{options} {}

// Destroying m_running alone would leave the daemon's threads using a freed RemoteApi.
RemoteServer::~RemoteServer() {
    stop();
}

// A running server is stopped first, even if the new start then fails. m_running is set only on
// success; each failure leaves it empty and the reason in m_failure and m_error.
bool RemoteServer::start(quint16 port, const QByteArray& key) {
    stop();
    const Microhttpd& mhd = Microhttpd::get();
    if (!mhd.loaded()) {
        m_failure = Failure::Other;
        m_error = mhd.error;
        qCWarning(lcRemote).noquote() << "Cannot open the HTTP server library:" << m_error;
        return false;
    }
    auto running = std::make_unique<Running>();
    running->bridge = std::make_unique<RemoteBackendBridge>(m_backend, m_options.backendLimit);
    // The callback holds a bare pointer to the bridge, which is valid because Running owns both
    // and the bridge's address stays the same when ownership moves.
    running->api = std::make_unique<RemoteApi>(
        key, [bridge = running->bridge.get()](const std::function<void(IRemoteBackend&)>& work) {
            return bridge->run(work);
        });

    // Declared outside startOn because the options carry a pointer to it, which the library reads
    // while starting.
    sockaddr_in loopback{};
    loopback.sin_family = AF_INET;
    loopback.sin_port = htons(port);
    loopback.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const auto startOn = [&](unsigned family) {
        // The logger comes first so that messages about the options after it reach logLine() too.
        // Without loopbackOnly the list already ends at the first MHD_OPTION_END, and the entry
        // after it is not read.
        std::array options{
            MHD_OptionItem{MHD_OPTION_EXTERNAL_LOGGER, reinterpret_cast<intptr_t>(&logLine),
                           nullptr},
            MHD_OptionItem{MHD_OPTION_CONNECTION_LIMIT, MaxConnections, nullptr},
            MHD_OptionItem{MHD_OPTION_PER_IP_CONNECTION_LIMIT, MaxConnectionsPerAddress, nullptr},
            MHD_OptionItem{MHD_OPTION_CONNECTION_TIMEOUT, IdleSeconds, nullptr},
            MHD_OptionItem{MHD_OPTION_CONNECTION_MEMORY_LIMIT, intptr_t(ConnectionMemory), nullptr},
            MHD_OptionItem{MHD_OPTION_NOTIFY_COMPLETED, reinterpret_cast<intptr_t>(&completed),
                           nullptr},
            m_options.loopbackOnly ? MHD_OptionItem{MHD_OPTION_SOCK_ADDR, 0, &loopback}
                                   : MHD_OptionItem{MHD_OPTION_END, 0, nullptr},
            MHD_OptionItem{MHD_OPTION_END, 0, nullptr},
        };
        // One thread per connection lets a request block in the bridge, up to its limit, without
        // holding up the others.
        return mhd.startDaemon(MHD_USE_INTERNAL_POLLING_THREAD | MHD_USE_THREAD_PER_CONNECTION |
                                   MHD_USE_POLL | MHD_USE_ERROR_LOG | family,
                               port, nullptr, nullptr, &answer, running->api.get(),
                               MHD_OPTION_ARRAY, options.data(), MHD_OPTION_END);
    };
    // Dual stack where the machine has IPv6; IPv4 alone where it has not.
    running->daemon = m_options.loopbackOnly ? startOn(0) : startOn(MHD_USE_DUAL_STACK);
    // A null daemon does not say why it failed, so IPv4 alone is tried after any failure, not just
    // where IPv6 is missing.
    if (!running->daemon && !m_options.loopbackOnly)
        running->daemon = startOn(0);
    if (!running->daemon) {
        const int error = bindError(port, m_options.loopbackOnly);
        m_failure = error == EADDRINUSE ? Failure::PortInUse : Failure::Other;
        // The probe may bind although the daemon did not start; error is then 0, the failure
        // counts as Other, and the text is that of EINVAL in place of "Success".
        m_error = QString::fromLocal8Bit(std::strerror(error ? error : EINVAL));
        qCInfo(lcRemote).noquote() << "Cannot listen on port" << port << ":" << m_error;
        return false;
    }
    // Asked back from the library because with port 0 the system picks a free one; the requested
    // number serves if the library gives no answer.
    const MHD_DaemonInfo* info = mhd.getDaemonInfo(running->daemon, MHD_DAEMON_INFO_BIND_PORT);
    running->port = info ? info->port : port;
    m_failure = Failure::None;
    m_error.clear();
    // Only ownership moves: the RemoteApi whose address the daemon holds stays where it is.
    m_running = std::move(running);
    qCInfo(lcRemote) << "Listening on port" << m_running->port;
    return true;
}

void RemoteServer::stop() {
    if (!m_running)
        return;
    // Requests waiting for the backend are let go first: stopping waits for
    // every connection's thread, and this thread is the backend's.
    m_running->bridge->close();
    Microhttpd::get().stopDaemon(m_running->daemon);
    qCInfo(lcRemote) << "Stopped listening on port" << m_running->port;
    // stopDaemon has returned, so no connection thread is left in answer() and the API and the
    // bridge can go.
    m_running.reset();
}

// 0 stands for a server that is not running; otherwise this is the port really bound, which
// start() stored.
quint16 RemoteServer::port() const {
    return m_running ? m_running->port : 0;
}

} // namespace announcer
