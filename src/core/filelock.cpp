// SPDX-License-Identifier: GPL-3.0-or-later
#include "filelock.h"

#include <QFile>

#ifndef Q_OS_WIN
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace announcer {

#ifdef Q_OS_WIN

FileLock::FileLock(QByteArray path, Target target)
    : m_path{std::move(path)}
    , m_target{target}
    , m_lock{QFile::decodeName(m_path)} {
    // Held only while its process runs, however long that is.
    m_lock.setStaleLockTime(0);
}

FileLock::~FileLock() = default;

void FileLock::unlock() {
    m_lock.unlock();
}

bool FileLock::isLocked() const {
    return m_lock.isLocked();
}

FileLock::Result FileLock::take(bool wait) {
    if (m_target == Target::Folder) {
        m_error = QStringLiteral("cannot lock the folder %1 here").arg(QFile::decodeName(m_path));
        return Result::Failed;
    }
    if (m_lock.isLocked() || (wait ? m_lock.lock() : m_lock.tryLock(0)))
        return Result::Locked;
    if (m_lock.error() == QLockFile::LockFailedError)
        return Result::Held;
    m_error = QStringLiteral("cannot make %1").arg(QFile::decodeName(m_path));
    return Result::Failed;
}

#else

FileLock::FileLock(QByteArray path, Target target)
    : m_path{std::move(path)}
    , m_target{target} {}

FileLock::~FileLock() {
    unlock();
}

void FileLock::unlock() {
    if (!m_fd.isOpen())
        return;
    // A lock file is removed while still held: whoever opens the name from
    // now on makes a new file, and whoever opened this one sees it gone once
    // it locks it.
    if (m_target == Target::LockFile)
        ::unlink(m_path.constData());
    m_fd.Close();
}

bool FileLock::isLocked() const {
    return m_fd.isOpen();
}

FileLock::Result FileLock::take(bool wait) {
    if (m_fd.isOpen())
        return Result::Locked;
    const bool folder = m_target == Target::Folder;
    // Close-on-exec: a program started from here must not hold the lock
    // after this copy has ended.
    const int flags = folder ? O_RDONLY | O_DIRECTORY | O_CLOEXEC : O_RDWR | O_CREAT | O_CLOEXEC;
    const QString name = QFile::decodeName(m_path);
    for (;;) {
        UniqueFd fd{::open(m_path.constData(), flags, 0600)};
        if (!fd.isOpen()) {
            const int error = errno;
            m_error = (folder ? QStringLiteral("cannot open %1: %2")
                              : QStringLiteral("cannot make %1: %2"))
                          .arg(name, QString::fromLocal8Bit(std::strerror(error)));
            return Result::Failed;
        }
        int rc;
        while ((rc = ::flock(fd.get(), wait ? LOCK_EX : LOCK_EX | LOCK_NB)) != 0 &&
               errno == EINTR) {
        }
        if (rc != 0) {
            const int error = errno;
            if (error == EWOULDBLOCK)
                return Result::Held;
            m_error = QStringLiteral("cannot lock %1: %2")
                          .arg(name, QString::fromLocal8Bit(std::strerror(error)));
            return Result::Failed;
        }
        // The holder of a lock file before us may have removed it between
        // our open and our lock: then the lock is on a file nobody else
        // will find.
        struct stat opened {};
        struct stat named {};
        if (folder || (::fstat(fd.get(), &opened) == 0 && ::stat(m_path.constData(), &named) == 0 &&
                       opened.st_dev == named.st_dev && opened.st_ino == named.st_ino)) {
            m_fd.reset(fd.release());
            return Result::Locked;
        }
    }
}

#endif

FileLock::Result FileLock::tryLock() {
    return take(false);
}

FileLock::Result FileLock::lock() {
    return take(true);
}

bool FileLock::heldElsewhere(const QString& fileName) {
    if (!QFile::exists(fileName))
        return false;
    // Taken for a moment when free: a dead holder's file goes as the probe
    // lets it go.
    FileLock probe(QFile::encodeName(fileName), Target::LockFile);
    return probe.tryLock() == Result::Held;
}

} // namespace announcer
