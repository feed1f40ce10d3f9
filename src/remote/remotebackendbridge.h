// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "iremotebackend.h"

#include <QObject>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <set>

namespace announcer {

//! Hands work with the backend from the server's threads to the thread the
//! bridge was made on (the GUI thread) as a queued call, and waits for it at
//! most a time limit, so that a GUI that hangs holds a request no longer
//! than that. Work whose waiter gave up is not run.
//!
//! Call order: run() from any thread but the bridge's own; close() (or the
//! destructor, on the bridge's thread) wakes every waiter and refuses what
//! comes after. The backend outlives the bridge.
class RemoteBackendBridge {
public:
    RemoteBackendBridge(IRemoteBackend& backend, std::chrono::milliseconds limit);
    ~RemoteBackendBridge();
    RemoteBackendBridge(const RemoteBackendBridge&) = delete;
    RemoteBackendBridge& operator=(const RemoteBackendBridge&) = delete;

    //! True once work has run on the bridge's thread; false when the limit
    //! passed first or the bridge is closed.
    bool run(const std::function<void(IRemoteBackend&)>& work);
    void close();

private:
    struct Call {
        std::mutex mutex;
        std::condition_variable finished;
        bool done{false};
        bool abandoned{false};
    };

    IRemoteBackend& m_backend;
    const std::chrono::milliseconds m_limit;
    //! Receives the queued calls; with it go those not yet run.
    std::unique_ptr<QObject> m_receiver;
    std::mutex m_mutex;
    bool m_closed{false};
    std::set<std::shared_ptr<Call>> m_waiting;
};

} // namespace announcer
