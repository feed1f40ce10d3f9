// SPDX-License-Identifier: GPL-3.0-or-later
#include "speechjob.h"

#include <chrono>

namespace announcer {

// Keeps the progress, cancel flag and outcome of one job for the threads that share it. cancel
// sets the flag and wakes the engine through the function given to setOnCancel; the job ends only
// when finish is called, which stores the outcome, runs the owner's callback and then notifies
// waiters. Both callbacks run outside m_mutex, so they may call the job's methods.
SpeechJob::SpeechJob(qint64 total, std::function<void(const QString& error)> onFinished)
    : m_total{total}
    , m_onFinished{std::move(onFinished)} {}

bool SpeechJob::finished() const {
    std::lock_guard lock(m_mutex);
    return m_finished;
}

void SpeechJob::cancel() {
    std::function<void()> wake;
    {
        std::lock_guard lock(m_mutex);
        if (m_finished || m_cancelled)
            return;
        m_cancelled = true;
        // A copy, so that finish can clear m_onCancel while this call still runs.
        wake = m_onCancel;
    }
    if (wake)
        wake();
}

bool SpeechJob::wait(int timeoutMs) const {
    std::unique_lock lock(m_mutex);
    const auto finished = [this] { return m_finished; };
    if (timeoutMs < 0) {
        m_finishedChanged.wait(lock, finished);
        return true;
    }
    return m_finishedChanged.wait_for(lock, std::chrono::milliseconds(timeoutMs), finished);
}

QString SpeechJob::error() const {
    std::lock_guard lock(m_mutex);
    return m_error;
}

void SpeechJob::setOnCancel(std::function<void()> onCancel) {
    std::lock_guard lock(m_mutex);
    m_onCancel = std::move(onCancel);
}

void SpeechJob::setDone(qint64 done) noexcept {
    qint64 was = m_done;
    // A failed exchange reloads was, so the loop also ends when another thread has got further: at
    // 40, setDone(30) changes nothing.
    while (done > was && !m_done.compare_exchange_weak(was, done)) {
    }
}

void SpeechJob::finish(const QString& error) {
    std::function<void(const QString&)> onFinished;
    {
        std::lock_guard lock(m_mutex);
        if (m_finished)
            return;
        m_finished = true;
        m_error = error;
        // A failed or cancelled job keeps the progress it had reached.
        if (error.isEmpty() && !m_cancelled)
            m_done = m_total;
        // The engine that queued the job is not woken any more once it ended.
        m_onCancel = {};
        onFinished = std::move(m_onFinished);
    }
    // The owner's bookkeeping is done before a waiter wakes.
    if (onFinished)
        onFinished(error);
    m_finishedChanged.notify_all();
}

} // namespace announcer
