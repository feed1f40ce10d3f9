// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

#ifdef Q_OS_WIN
#include <QLockFile>
#else
#include "uniquefd.h"
#endif

namespace announcer {

//! An exclusive advisory lock, held until unlock() or destruction. The
//! system lets it go when the process ends, however it ends, so a copy that
//! died leaves no lock to be judged stale; and taking it writes nothing to
//! disk, so it costs no wait for the disk. Another object, in this process
//! or another, finds it held.
//!
//! What is locked is either a lock file of our own, made when missing and
//! removed when the lock is let go, or a folder in place: no file is made,
//! and a read-only folder serves (the writers of a folder's files hold it
//! for their whole read-modify-write).
//!
//! Call order: tryLock() or lock() until Locked; the lock then holds until
//! unlock() or destruction.
class FileLock {
public:
    enum class Result {
        Locked, //!< this object holds the lock
        Held,   //!< another holds it
        Failed, //!< the file or folder cannot be opened or locked (error() says why)
    };
    enum class Target { LockFile, Folder };

    //! path as the file system spells it (QFile::encodeName).
    FileLock(QByteArray path, Target target);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    //! Takes the lock if no one holds it.
    Result tryLock();
    //! Takes the lock, waiting for whoever holds it.
    Result lock();
    //! Lets the lock go (a lock file is removed); it may be taken again.
    void unlock();
    [[nodiscard]] bool isLocked() const;
    [[nodiscard]] const QString& error() const noexcept { return m_error; }
#ifndef Q_OS_WIN
    //! The locked file or folder, open while the lock is held (a folder's
    //! files are reached through it); -1 otherwise.
    [[nodiscard]] int fd() const noexcept {
        return m_fd.get();
    }
#endif

    //! Whether another holds the lock file fileName, found without making
    //! the file. A file whose holder is gone is removed.
    [[nodiscard]] static bool heldElsewhere(const QString& fileName);

private:
    Result take(bool wait);

    QByteArray m_path;
    Target m_target;
    QString m_error;
#ifdef Q_OS_WIN
    QLockFile m_lock;
#else
    UniqueFd m_fd;
#endif
};

} // namespace announcer
