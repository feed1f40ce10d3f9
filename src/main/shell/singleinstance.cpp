// SPDX-License-Identifier: GPL-3.0-or-later
#include "singleinstance.h"

#include "localrequestserver.h"
#include "shelllog.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QThread>

namespace announcer {

namespace {

//! What a later start sends, and what the running copy answers once it has
//! taken the request.
constexpr char Request[] = "activate\n";
// start() compares the whole answer with this, newline included, so any other reply counts as no
// answer and leads to another try.
constexpr char Reply[] = "ok\n";

} // namespace

// Members are set up in the order the class declares them, and the two lock names are built from
// m_key, m_folder and m_runtimeFolder. Those fields must stay declared before the locks, or the
// names would be read from strings not yet constructed.
SingleInstance::SingleInstance(const QString& folder, QString runtimeFolder, QObject* parent)
    : QObject(parent)
    , m_key{keyFor(folder)}
    , m_folder{QDir::cleanPath(QDir::fromNativeSeparators(folder))}
    , m_runtimeFolder{runtimeFolder.isEmpty()
                          ? QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation)
                          : std::move(runtimeFolder)}
    , m_lock{QFile::encodeName(lockFileName()), FileLock::Target::LockFile}
    , m_folderLock{QFile::encodeName(folderLockFileName()), FileLock::Target::LockFile} {}

// The server goes first (its destruction removes the socket file), then the lock.
SingleInstance::~SingleInstance() = default;

QString SingleInstance::keyFor(const QString& folder) {
    // canonicalFilePath() is empty for a folder that does not exist; without the fallback below,
    // all missing folders would share one key.
    QString path = QFileInfo(folder).canonicalFilePath();
    if (path.isEmpty())
        path = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
#ifdef Q_OS_WIN
    path = path.toCaseFolded();
#endif
    const QByteArray hash = QCryptographicHash::hash(path.toUtf8(), QCryptographicHash::Sha256);
    // 32 hex digits are the first 16 bytes of the hash; with the prefix the key is 42 characters
    // long.
    return u"announcer-"_qs + QString::fromLatin1(hash.toHex().left(32));
}

QString SingleInstance::lockFileName() const {
    return m_runtimeFolder.isEmpty() ? QString() : m_runtimeFolder + u'/' + m_key + u".lock"_qs;
}

QString SingleInstance::serverName() const {
#ifdef Q_OS_WIN
    return m_key; // a named pipe; UserAccessOption keeps other users out
#else
    return m_runtimeFolder + u'/' + m_key + u".socket"_qs;
#endif
}

QString SingleInstance::folderLockFileName() const {
    return m_folder + u"/.announcer.lock"_qs;
}

QString SingleInstance::folderServerName() const {
#ifdef Q_OS_WIN
    // The pipe name carries no folder, so both server names are the same here and a later start
    // asks at the same place whichever lock the running copy holds.
    return m_key;
#else
    return m_folder + u"/.announcer.socket"_qs;
#endif
}

// Tries the runtime lock first, and the program folder's lock only when the first cannot be had at
// all; a runtime lock held elsewhere settles the matter at once. Ours means that one lock is still
// held on return. toldFallback belongs to the caller's loop, so repeated calls log the fallback
// once.
SingleInstance::Claim SingleInstance::claim(bool& toldFallback) {
    const FileLock::Result lock =
        m_runtimeFolder.isEmpty() ? FileLock::Result::Failed : m_lock.tryLock();
    if (lock == FileLock::Result::Locked) {
        // A copy that started while the runtime folder took no file runs on
        // the program folder's lock.
        if (!FileLock::heldElsewhere(folderLockFileName()))
            return {Claim::State::Ours, serverName()};
        // The runtime lock is given back, since keeping it would send other starts to
        // serverName(), where this copy does not listen.
        m_lock.unlock();
        return {Claim::State::Held, folderServerName()};
    }
    if (lock == FileLock::Result::Held)
        return {Claim::State::Held, serverName()};
    if (!toldFallback) {
        toldFallback = true;
        qCInfo(lcShell) << (m_runtimeFolder.isEmpty() ? u"no runtime folder"_qs : m_lock.error())
                        << ": the single-copy guard's lock is in the program folder";
    }
    const FileLock::Result fallback = m_folderLock.tryLock();
    if (fallback == FileLock::Result::Locked)
        return {Claim::State::Ours, folderServerName()};
    if (fallback == FileLock::Result::Failed) {
        qCInfo(lcShell) << m_folderLock.error() << ": running without the single-copy guard";
        return {Claim::State::Unguarded, {}};
    }
    return {Claim::State::Held, folderServerName()};
}

void SingleInstance::releaseClaim() {
    // claim() does not tell which lock it took, so both are released.
    m_lock.unlock();
    m_folderLock.unlock();
}

// The deadline is checked after asking, so even a zero timeout gets one attempt. If the other copy
// ends in the meantime, the next claim() takes the freed lock and this copy becomes the running
// one.
SingleInstance::Outcome SingleInstance::start(std::chrono::milliseconds timeout) {
    const QDeadlineTimer deadline(timeout);
    bool toldFallback = false;
    for (;;) {
        const Claim claimed = claim(toldFallback);
        if (claimed.state == Claim::State::Ours) {
            listen(claimed.server);
            return Outcome::Running;
        }
        if (claimed.state == Claim::State::Unguarded)
            return Outcome::Unguarded;
        // Held: by a running copy, one that is still starting, or one that is
        // ending. Ask it; when it cannot answer, try the locks again.
        if (LocalRequestServer::ask(claimed.server, Request,
                                    std::chrono::milliseconds(deadline.remainingTime())) == Reply)
            return Outcome::Activated;
        if (deadline.hasExpired()) {
            qCInfo(lcShell) << "the copy running in this folder does not answer";
            return Outcome::NoAnswer;
        }
        QThread::msleep(50);
    }
}

SingleInstance::Sent SingleInstance::send(const QByteArray& request,
                                          std::chrono::milliseconds timeout) {
    const QDeadlineTimer deadline(timeout);
    bool toldFallback = false;
    for (;;) {
        const Claim claimed = claim(toldFallback);
        if (claimed.state == Claim::State::Ours) {
            // The lock was taken only to learn that no copy runs; keeping it would make later
            // starts wait for an answer from this one.
            releaseClaim();
            return {Sent::Status::NotRunning, {}};
        }
        if (claimed.state == Claim::State::Unguarded)
            return {Sent::Status::NotRunning, {}};
        QByteArray reply = LocalRequestServer::ask(
            claimed.server, request, std::chrono::milliseconds(deadline.remainingTime()));
        // ask() returns nothing on failure, and an empty answer from the handler looks the same,
        // so either leads to a resend until the deadline. The handler may therefore get the same
        // line more than once.
        if (!reply.isEmpty())
            return {Sent::Status::Answered, std::move(reply)};
        if (deadline.hasExpired()) {
            qCInfo(lcShell) << "the copy running in this folder does not answer";
            return {Sent::Status::NoAnswer, {}};
        }
        QThread::msleep(50);
    }
}

void SingleInstance::setRequestHandler(std::function<QByteArray(const QByteArray&)> handler) {
    m_handler = std::move(handler);
}

QByteArray SingleInstance::answer(const QByteArray& line) {
    // The line arrives without its newline, so one is put back for the comparison.
    if (line + '\n' == Request) {
        // The window comes forward once the later start has its answer.
        QMetaObject::invokeMethod(this, &SingleInstance::activateRequested, Qt::QueuedConnection);
        return Reply;
    }
    return m_handler ? m_handler(line) : QByteArray();
}

bool SingleInstance::listen(const QString& name) {
    // A socket file left by a copy that died is replaced: the lock says no
    // copy uses it.
    m_server = std::make_unique<LocalRequestServer>(
        [this](const QByteArray& line) { return answer(line); });
    if (!m_server->listen(name)) {
        qCInfo(lcShell) << "cannot listen on" << name << ":" << m_server->errorString();
        m_server.reset();
        return false;
    }
    return true;
}

} // namespace announcer
