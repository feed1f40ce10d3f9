// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFile>
#include <QMutex>
#include <QMutexLocker>
#include <QString>
#include <QStringList>

#include <atomic>
#include <chrono>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace announcer {

//! FIFOs that tell whether anyone opened them for reading.
//!
//! A reader that opens a FIFO waits until a writer comes. The watch's thread
//! looks for readers every few milliseconds by opening each FIFO for writing
//! without waiting, which succeeds only while a reader holds it open: it then
//! notes the path and closes again, so the reader sees the end of its data
//! and a faulty program under test goes on instead of hanging.
class FifoWatch {
public:
    FifoWatch()
        : m_thread{[this] { Watch(); }} {}
    ~FifoWatch() {
        m_stop = true;
        m_thread.join();
        for (const QString& path : m_fifos)
            QFile::remove(path);
    }
    FifoWatch(const FifoWatch&) = delete;
    FifoWatch& operator=(const FifoWatch&) = delete;

    //! Makes a FIFO at path; false when it could not be made.
    bool Make(const QString& path) {
        if (::mkfifo(QFile::encodeName(path).constData(), 0600) != 0)
            return false;
        const QMutexLocker lock(&m_mutex);
        m_fifos << path;
        return true;
    }

    //! The FIFOs that were found opened for reading so far.
    [[nodiscard]] QStringList Opened() const {
        const QMutexLocker lock(&m_mutex);
        return m_opened;
    }

private:
    void Watch() {
        while (!m_stop) {
            QStringList fifos;
            {
                const QMutexLocker lock(&m_mutex);
                fifos = m_fifos;
            }
            for (const QString& path : fifos) {
                const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_NONBLOCK);
                if (fd >= 0) {
                    ::close(fd);
                    const QMutexLocker lock(&m_mutex);
                    if (!m_opened.contains(path))
                        m_opened << path;
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }

    mutable QMutex m_mutex;
    QStringList m_fifos;
    QStringList m_opened;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

} // namespace announcer
