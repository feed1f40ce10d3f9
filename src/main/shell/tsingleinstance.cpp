#include "tsingleinstance.h"

#include "shelllog.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>

namespace announcer {

namespace {

//! What a later start sends, and what the running copy answers once it has
//! taken the request.
constexpr char Request[] = "activate\n";
constexpr char Reply[] = "ok\n";
//! A request is one short line; anything longer is no request of ours.
constexpr qint64 MaxLine = 64;

} // namespace

TSingleInstance::TSingleInstance(const QString& folder, QString runtimeFolder, QObject* parent)
    : QObject(parent)
    , m_key{KeyFor(folder)}
    , m_runtimeFolder{runtimeFolder.isEmpty()
                          ? QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation)
                          : std::move(runtimeFolder)}
    , m_lock{LockFileName()} {}

TSingleInstance::~TSingleInstance() {
    if (m_server)
        m_server->close(); // removes the socket file before the lock goes
}

QString TSingleInstance::KeyFor(const QString& folder) {
    QString path = QFileInfo(folder).canonicalFilePath();
    if (path.isEmpty())
        path = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
#ifdef Q_OS_WIN
    path = path.toCaseFolded();
#endif
    const QByteArray hash = QCryptographicHash::hash(path.toUtf8(), QCryptographicHash::Sha256);
    return u"announcer-"_qs + QString::fromLatin1(hash.toHex().left(32));
}

QString TSingleInstance::LockFileName() const {
    return m_runtimeFolder.isEmpty() ? QString() : m_runtimeFolder + u'/' + m_key + u".lock"_qs;
}

QString TSingleInstance::ServerName() const {
#ifdef Q_OS_WIN
    return m_key; // a named pipe; UserAccessOption keeps other users out
#else
    return m_runtimeFolder + u'/' + m_key + u".socket"_qs;
#endif
}

TSingleInstance::Outcome TSingleInstance::Start(std::chrono::milliseconds timeout) {
    if (m_runtimeFolder.isEmpty()) {
        qCInfo(lcShell) << "no runtime folder: running without the single-copy guard";
        return Outcome::Unguarded;
    }
    const QDeadlineTimer deadline(timeout);
    for (;;) {
        const ExclusiveFileLock::Result lock = m_lock.TryLock();
        if (lock == ExclusiveFileLock::Result::Locked) {
            listen();
            return Outcome::Running;
        }
        if (lock == ExclusiveFileLock::Result::Failed) {
            qCInfo(lcShell) << m_lock.Error() << ": running without the single-copy guard";
            return Outcome::Unguarded;
        }
        // Held: by a running copy, one that is still starting, or one that is
        // ending. Ask it; when it cannot answer, try the lock again.
        if (askRunningCopy(std::chrono::milliseconds(deadline.remainingTime())))
            return Outcome::Activated;
        if (deadline.hasExpired()) {
            qCInfo(lcShell) << "the copy running in this folder does not answer";
            return Outcome::NoAnswer;
        }
        QThread::msleep(50);
    }
}

bool TSingleInstance::listen() {
    m_server = std::make_unique<QLocalServer>();
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    // A socket file left by a copy that died; the lock says no copy uses it.
    QLocalServer::removeServer(ServerName());
    if (!m_server->listen(ServerName())) {
        qCInfo(lcShell) << "cannot listen on" << ServerName() << ":" << m_server->errorString();
        m_server.reset();
        return false;
    }
    connect(m_server.get(), &QLocalServer::newConnection, this, &TSingleInstance::answer);
    return true;
}

void TSingleInstance::answer() {
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            if (!socket->canReadLine()) {
                if (socket->bytesAvailable() > MaxLine)
                    socket->abort();
                return;
            }
            const bool request = socket->readLine(MaxLine + 1) == Request;
            if (request) {
                socket->write(Reply);
                socket->flush();
            }
            socket->disconnectFromServer();
            if (request)
                Q_EMIT ActivateRequested();
        });
    }
}

bool TSingleInstance::askRunningCopy(std::chrono::milliseconds timeout) {
    QLocalSocket socket;
    socket.connectToServer(ServerName());
    // A listening socket takes the connection at once; a missing or stale
    // one refuses it at once.
    if (!socket.waitForConnected(1000))
        return false;
    socket.write(Request);
    socket.flush();
    // The running copy answers from its event loop: at once, unless it is
    // busy (a long rebuild) or ending (then it closes the connection).
    const QDeadlineTimer deadline(timeout);
    QByteArray reply;
    while (!reply.contains('\n') && reply.size() <= MaxLine) {
        if (!socket.waitForReadyRead(int(std::max<qint64>(deadline.remainingTime(), 0))))
            return false;
        reply += socket.readAll();
    }
    return reply == Reply;
}

} // namespace announcer
