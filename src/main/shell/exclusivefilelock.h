// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#ifdef Q_OS_WIN
#include <QLockFile>
#endif

namespace announcer {

//! An exclusive lock on a file, held until the object is destroyed. The
//! system lets it go when the process ends, however it ends, so a copy that
//! died leaves no lock to be judged stale; and taking it writes nothing to
//! disk, so it costs no wait for the disk. The file is made when missing and
//! removed when the lock is let go.
//!
//! Call order: TryLock() until it returns Locked; the lock then holds until
//! Unlock() or destruction. Another object, in this process or another, gets
//! Held.
class ExclusiveFileLock {
public:
    enum class Result {
        Locked, //!< this object holds the lock
        Held,   //!< another holds it
        Failed, //!< the file cannot be made or locked (Error() says why)
    };

    explicit ExclusiveFileLock(QString fileName);
    ~ExclusiveFileLock();
    ExclusiveFileLock(const ExclusiveFileLock&) = delete;
    ExclusiveFileLock& operator=(const ExclusiveFileLock&) = delete;

    Result TryLock();
    //! Lets the lock go and removes the file; TryLock() may take it again.
    void Unlock();
    [[nodiscard]] bool IsLocked() const;
    [[nodiscard]] const QString& Error() const noexcept { return m_error; }

    //! Whether another holds the lock on fileName, found without making the
    //! file. A file whose holder is gone is removed.
    [[nodiscard]] static bool HeldElsewhere(const QString& fileName);

private:
    QString m_fileName;
    QString m_error;
#ifdef Q_OS_WIN
    QLockFile m_lock;
#else
    int m_fd{-1};
#endif
};

} // namespace announcer
