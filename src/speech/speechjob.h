// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "iprogressjob.h"

#include <QString>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>

namespace announcer {

//! One utterance given to the speech engine: how far its text has been
//! rendered, its end and outcome, and its cancel. The engine's worker reports
//! progress and the end; any thread reads, waits or cancels.
class SpeechJob final : public IProgressJob {
public:
    //! total: the length of the text in characters (Unicode code points).
    //! onFinished runs once, on the thread that finishes the job, with the
    //! failure that ended it (empty on success or cancel).
    explicit SpeechJob(qint64 total, std::function<void(const QString& error)> onFinished = {});
    SpeechJob(const SpeechJob&) = delete;
    SpeechJob& operator=(const SpeechJob&) = delete;

    //! The characters of the text.
    [[nodiscard]] qint64 total() const override { return m_total; }
    //! The characters rendered so far; Total() once the job has completed.
    [[nodiscard]] qint64 done() const override { return m_done; }
    [[nodiscard]] bool finished() const override;
    //! Stops the utterance as soon as the engine sees it: a queued one is
    //! dropped, one being rendered stops within a few milliseconds, and sound
    //! not yet played is not heard. Cancelling a finished job does nothing.
    void cancel() override;

    [[nodiscard]] bool cancelled() const noexcept { return m_cancelled; }
    //! Waits until the job has finished; timeoutMs < 0 waits without limit.
    //! True when it has.
    bool wait(int timeoutMs) const;
    //! The failure that ended the job; empty while it runs, and when it
    //! completed or was cancelled.
    [[nodiscard]] QString error() const;

    // The engine's side.

    //! Called by the engine that queues the job, to be woken when it is cancelled.
    void setOnCancel(std::function<void()> onCancel);
    //! Progress: characters rendered so far; smaller values than before are ignored.
    void setDone(qint64 done) noexcept;
    //! Ends the job with its outcome (empty: completed, or cancelled when
    //! Cancelled()). Only the first call counts.
    void finish(const QString& error);

private:
    const qint64 m_total;
    std::atomic<qint64> m_done{0};
    std::atomic<bool> m_cancelled{false};
    mutable std::mutex m_mutex;
    mutable std::condition_variable m_finishedChanged;
    bool m_finished{false};
    QString m_error;
    std::function<void(const QString&)> m_onFinished;
    std::function<void()> m_onCancel;
};

} // namespace announcer
