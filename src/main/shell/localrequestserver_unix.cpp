// SPDX-License-Identifier: GPL-3.0-or-later
#include "localrequestserver.h"

#include "uniquefd.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QSocketNotifier>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

// Plain POSIX sockets under Qt's event loop: the program's one use of a
// local socket does not justify loading Qt Network and the Kerberos and proxy
// libraries it brings before the window can show.

namespace announcer {

namespace {

// Connections taken from the backlog in one go, so a flood of them never
// holds up the event loop.
constexpr int AcceptsPerWake = 64;
// How long the listening socket rests when the process is out of
// descriptors: the waiting connection would wake it again at once.
constexpr int RestMs = 200;
// How often connections are looked at for their time limit.
constexpr int SweepMs = 250;

//! The socket address of path; false when the path does not fit in one.
bool addressOf(const QString& path, sockaddr_un& address) {
    const QByteArray native = QFile::encodeName(path);
    address = {};
    address.sun_family = AF_UNIX;
    if (native.isEmpty() || std::size_t(native.size()) >= sizeof(address.sun_path))
        return false;
    std::memcpy(address.sun_path, native.constData(), std::size_t(native.size()));
    return true;
}

QString systemError(const char* what) {
    return QStringLiteral("%1: %2").arg(QString::fromLatin1(what),
                                        QString::fromLocal8Bit(std::strerror(errno)));
}

//! Waits until fd is ready for events, up to deadline; false on time out.
bool waitFor(int fd, short events, const QDeadlineTimer& deadline) {
    for (;;) {
        pollfd p{fd, events, 0};
        const int ready = ::poll(&p, 1, int(std::max<qint64>(deadline.remainingTime(), 0)));
        if (ready > 0)
            return true;
        if (ready == 0 || errno != EINTR)
            return false;
    }
}

} // namespace

//! The listening socket and the connections being read.
class LocalRequestServer::Listener {
public:
    Listener(LocalRequestServer& server, int fd, QByteArray path)
        : m_server{server}
        , m_fd{fd}
        , m_path{std::move(path)}
        , m_notifier{fd, QSocketNotifier::Read} {
        QObject::connect(&m_notifier, &QSocketNotifier::activated, &m_server, [this] { accept(); });
        m_rest.setSingleShot(true);
        m_rest.setInterval(RestMs);
        QObject::connect(&m_rest, &QTimer::timeout, &m_server,
                         [this] { m_notifier.setEnabled(true); });
        m_sweep.setInterval(SweepMs);
        QObject::connect(&m_sweep, &QTimer::timeout, &m_server, [this] { dropExpired(); });
    }
    ~Listener() {
        m_connections.clear();
        ::unlink(m_path.constData());
    }
    Listener(const Listener&) = delete;
    Listener& operator=(const Listener&) = delete;

private:
    struct Connection {
        explicit Connection(int socket)
            : fd{socket}
            , deadline{ConnectionTimeout} {}
        UniqueFd fd;
        QDeadlineTimer deadline;
        QByteArray received;
        std::unique_ptr<QSocketNotifier> notifier;
    };

    void accept() {
        for (int taken = 0; taken < AcceptsPerWake;) {
            const int fd = ::accept4(m_fd.get(), nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
            if (fd < 0) {
                if (errno == EINTR)
                    continue;
                if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) {
                    m_notifier.setEnabled(false);
                    m_rest.start();
                }
                return; // EAGAIN: all taken; anything else: the next one may do
            }
            ++taken;
            // The oldest goes first: a later start sends its line as it
            // connects, so a connection held open is no request.
            if (m_connections.size() >= std::size_t(MaxConnections))
                drop(m_connections.front().get());
            auto connection = std::make_unique<Connection>(fd);
            Connection* c = connection.get();
            c->notifier = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
            QObject::connect(c->notifier.get(), &QSocketNotifier::activated, &m_server,
                             [this, c] { read(c); });
            m_connections.push_back(std::move(connection));
            if (!m_sweep.isActive())
                m_sweep.start();
            read(c); // the line is often there already
        }
    }

    void dropExpired() {
        while (!m_connections.empty() && m_connections.front()->deadline.hasExpired())
            drop(m_connections.front().get());
        if (m_connections.empty())
            m_sweep.stop();
    }

    void read(Connection* c) {
        char buffer[4096];
        bool closed = false;
        for (;;) {
            const ssize_t n = ::recv(c->fd.get(), buffer, sizeof buffer, 0);
            if (n > 0) {
                c->received.append(buffer, n);
                if (c->received.size() > MaxLine + 1)
                    break;
                continue;
            }
            if (n < 0 && errno == EINTR)
                continue;
            closed = n == 0 || errno != EAGAIN;
            break;
        }
        const qsizetype end = c->received.indexOf('\n');
        if (end < 0 && !closed && c->received.size() <= MaxLine)
            return; // the line is not whole yet
        if (end < 0 || end > MaxLine) {
            drop(c);
            return;
        }
        // The connection leaves the list before the request runs: what runs
        // it may take its time, and the list may change meanwhile.
        UniqueFd fd(c->fd.release());
        const QByteArray line = c->received.left(end);
        drop(c);
        const QByteArray reply = m_server.m_answer(line);
        // An answer is a short line: the socket's buffer takes it whole.
        if (!reply.isEmpty())
            ::send(fd.get(), reply.constData(), std::size_t(reply.size()),
                   MSG_NOSIGNAL | MSG_DONTWAIT);
    }

    void drop(Connection* c) {
        c->notifier->setEnabled(false);
        const auto it = std::find_if(m_connections.begin(), m_connections.end(),
                                     [c](const auto& owned) { return owned.get() == c; });
        if (it != m_connections.end()) {
            // The notifier is inside the call that got here: deleted later.
            c->notifier.release()->deleteLater();
            m_connections.erase(it);
        }
    }

    LocalRequestServer& m_server;
    UniqueFd m_fd;
    QByteArray m_path;
    QSocketNotifier m_notifier;
    QTimer m_rest;
    QTimer m_sweep;
    //! Oldest first.
    std::vector<std::unique_ptr<Connection>> m_connections;
};

LocalRequestServer::LocalRequestServer(Answer answer, QObject* parent)
    : QObject(parent)
    , m_answer{std::move(answer)} {}

LocalRequestServer::~LocalRequestServer() = default;

bool LocalRequestServer::listen(const QString& name) {
    sockaddr_un address;
    if (!addressOf(name, address)) {
        m_error = QStringLiteral("the socket path is too long");
        return false;
    }
    UniqueFd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (!fd.isOpen()) {
        m_error = systemError("socket");
        return false;
    }
    ::unlink(address.sun_path);
    // Only this user may connect, whatever the folder's own rights.
    const mode_t mask = ::umask(0177);
    const int bound = ::bind(fd.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address);
    ::umask(mask);
    if (bound != 0) {
        m_error = systemError("bind");
        return false;
    }
    if (::listen(fd.get(), 16) != 0) {
        m_error = systemError("listen");
        ::unlink(address.sun_path);
        return false;
    }
    m_listener = std::make_unique<Listener>(*this, fd.release(), QByteArray(address.sun_path));
    return true;
}

QByteArray LocalRequestServer::ask(const QString& name, const QByteArray& request,
                                   std::chrono::milliseconds timeout) {
    sockaddr_un address;
    if (!addressOf(name, address))
        return {};
    UniqueFd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (!fd.isOpen())
        return {};
    const QDeadlineTimer deadline(timeout);
    if (::connect(fd.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        // A listening socket takes the connection at once; a missing or stale
        // one refuses it at once. A full backlog asks to wait.
        if (errno != EAGAIN && errno != EINPROGRESS)
            return {};
        int error = 0;
        socklen_t size = sizeof error;
        if (!waitFor(fd.get(), POLLOUT, deadline) ||
            ::getsockopt(fd.get(), SOL_SOCKET, SO_ERROR, &error, &size) != 0 || error != 0)
            return {};
    }
    if (::send(fd.get(), request.constData(), std::size_t(request.size()), MSG_NOSIGNAL) !=
        ssize_t(request.size()))
        return {};
    // The running copy answers from its event loop: at once, unless it is
    // busy or ending (then it closes the connection).
    QByteArray reply;
    while (!reply.contains('\n') && reply.size() <= MaxLine) {
        if (!waitFor(fd.get(), POLLIN, deadline))
            return {};
        char buffer[128];
        const ssize_t n = ::recv(fd.get(), buffer, sizeof buffer, 0);
        if (n == 0)
            return {};
        if (n < 0) {
            if (errno == EINTR || errno == EAGAIN)
                continue;
            return {};
        }
        reply.append(buffer, n);
    }
    return reply;
}

} // namespace announcer
