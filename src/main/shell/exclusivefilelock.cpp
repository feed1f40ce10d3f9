// SPDX-License-Identifier: GPL-3.0-or-later
#include "exclusivefilelock.h"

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

ExclusiveFileLock::ExclusiveFileLock(QString fileName)
    : m_fileName{std::move(fileName)}
    , m_lock{m_fileName} {
    // Held only while its process runs, however long that is.
    m_lock.setStaleLockTime(0);
}

ExclusiveFileLock::~ExclusiveFileLock() = default;

void ExclusiveFileLock::Unlock() {
    m_lock.unlock();
}

bool ExclusiveFileLock::IsLocked() const {
    return m_lock.isLocked();
}

ExclusiveFileLock::Result ExclusiveFileLock::TryLock() {
    if (m_lock.isLocked() || m_lock.tryLock(0))
        return Result::Locked;
    if (m_lock.error() == QLockFile::LockFailedError)
        return Result::Held;
    m_error = QStringLiteral("cannot make %1").arg(m_fileName);
    return Result::Failed;
}

#else

ExclusiveFileLock::ExclusiveFileLock(QString fileName)
    : m_fileName{std::move(fileName)} {}

ExclusiveFileLock::~ExclusiveFileLock() {
    Unlock();
}

void ExclusiveFileLock::Unlock() {
    if (m_fd < 0)
        return;
    // Removed while still held: whoever opens the name from now on makes a
    // new file, and whoever opened this one sees it gone once it locks it.
    ::unlink(QFile::encodeName(m_fileName).constData());
    ::close(m_fd);
    m_fd = -1;
}

bool ExclusiveFileLock::IsLocked() const {
    return m_fd >= 0;
}

ExclusiveFileLock::Result ExclusiveFileLock::TryLock() {
    if (m_fd >= 0)
        return Result::Locked;
    const QByteArray path = QFile::encodeName(m_fileName);
    for (;;) {
        // Close-on-exec: a program started from here must not hold the lock
        // after this copy has ended.
        const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd < 0) {
            m_error = QStringLiteral("cannot make %1: %2")
                          .arg(m_fileName, QString::fromLocal8Bit(std::strerror(errno)));
            return Result::Failed;
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int error = errno;
            ::close(fd);
            if (error == EWOULDBLOCK)
                return Result::Held;
            m_error = QStringLiteral("cannot lock %1: %2")
                          .arg(m_fileName, QString::fromLocal8Bit(std::strerror(error)));
            return Result::Failed;
        }
        // The holder before us may have removed the file between our open
        // and our lock: then the lock is on a file nobody else will find.
        struct stat opened {};
        struct stat named {};
        if (::fstat(fd, &opened) == 0 && ::stat(path.constData(), &named) == 0 &&
            opened.st_dev == named.st_dev && opened.st_ino == named.st_ino) {
            m_fd = fd;
            return Result::Locked;
        }
        ::close(fd);
    }
}

#endif

bool ExclusiveFileLock::HeldElsewhere(const QString& fileName) {
    if (!QFile::exists(fileName))
        return false;
    // Taken for a moment when free: a dead holder's file goes as the probe
    // lets it go.
    ExclusiveFileLock probe(fileName);
    return probe.TryLock() == Result::Held;
}

} // namespace announcer
