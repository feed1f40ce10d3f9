// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <vector>

#include <poll.h>

struct pa_mainloop;
struct pa_mainloop_api;

namespace announcer {

//! A libpulse main loop that runs only when its owner asks (iterate()): no
//! thread of libpulse's, and no timer while nothing plays or records. Its
//! poll also wakes for a file descriptor of the owner's, so that a command
//! to the owner's thread ends a wait at once.
class PulseLoop {
public:
    PulseLoop();
    ~PulseLoop();
    PulseLoop(const PulseLoop&) = delete;
    PulseLoop& operator=(const PulseLoop&) = delete;

    [[nodiscard]] pa_mainloop_api* api();
    //! Sleeps until the server has news (then handles it), wakeFd is
    //! readable, or timeoutMs (-1: no limit) has passed.
    void iterate(int wakeFd, int timeoutMs);
    //! As iterate(), waking at deadline at the latest (a server that is
    //! being waited for).
    void iterate(int wakeFd, int timeoutMs, std::chrono::steady_clock::time_point deadline);

private:
    static int poll(pollfd* fds, unsigned long count, int timeoutMs, void* self);

    pa_mainloop* m_loop;
    int m_wakeFd{-1};
    std::vector<pollfd> m_fds;
};

} // namespace announcer
