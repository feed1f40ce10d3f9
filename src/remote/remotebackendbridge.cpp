// SPDX-License-Identifier: GPL-3.0-or-later
#include "remotebackendbridge.h"

namespace announcer {

// Carries a function from a calling thread to the thread that owns the receiver object, and blocks
// the caller until it has run, the limit has passed or close() has come. Caller and queued lambda
// share one Call, whose mutex guards done and abandoned; m_mutex guards the closed flag and the
// set through which close() finds the waiters.
RemoteBackendBridge::RemoteBackendBridge(IRemoteBackend& backend, std::chrono::milliseconds limit)
    : m_backend{backend}
    , m_limit{limit}
    , m_receiver{std::make_unique<QObject>()} {}

RemoteBackendBridge::~RemoteBackendBridge() {
    close();
}

bool RemoteBackendBridge::run(const std::function<void(IRemoteBackend&)>& work) {
    auto call = std::make_shared<Call>();
    {
        const std::lock_guard lock(m_mutex);
        if (m_closed)
            return false;
        m_waiting.insert(call);
    }
    // call and work are captured by value, as run() may have returned before the event loop
    // reaches the lambda.
    QMetaObject::invokeMethod(
        m_receiver.get(),
        [call, work, backend = &m_backend] {
            {
                const std::lock_guard lock(call->mutex);
                if (call->abandoned)
                    return;
            }
            work(*backend);
            {
                const std::lock_guard lock(call->mutex);
                call->done = true;
            }
            call->finished.notify_all();
        },
        Qt::QueuedConnection);

    bool done = false;
    {
        std::unique_lock lock(call->mutex);
        call->finished.wait_for(lock, m_limit, [&] { return call->done || call->abandoned; });
        done = call->done;
        call->abandoned = !done;
    }
    // The call's own mutex is released by now: close() takes m_mutex first and a call's mutex
    // second, so holding them here the other way round could deadlock.
    const std::lock_guard lock(m_mutex);
    m_waiting.erase(call);
    return done;
}

void RemoteBackendBridge::close() {
    const std::lock_guard lock(m_mutex);
    m_closed = true;
    for (const std::shared_ptr<Call>& call : m_waiting) {
        {
            const std::lock_guard callLock(call->mutex);
            call->abandoned = true;
        }
        call->finished.notify_all();
    }
}

} // namespace announcer
