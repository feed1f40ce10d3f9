// SPDX-License-Identifier: GPL-3.0-or-later
#include "pulseloop.h"

#include <pulse/mainloop.h>

#include <algorithm>

namespace announcer {

PulseLoop::PulseLoop()
    : m_loop{pa_mainloop_new()} {
    // libpulse's own poll is replaced by one that also watches the owner's descriptor. It gets
    // this object's address, which therefore must not change.
    pa_mainloop_set_poll_func(m_loop, &PulseLoop::poll, this);
}

PulseLoop::~PulseLoop() {
    pa_mainloop_free(m_loop);
}

pa_mainloop_api* PulseLoop::api() {
    return pa_mainloop_get_api(m_loop);
}

// Polls a copy of libpulse's list with the wake descriptor at its end; a descriptor of -1 is
// ignored by poll().
int PulseLoop::poll(pollfd* fds, unsigned long count, int timeoutMs, void* self) {
    auto* loop = static_cast<PulseLoop*>(self);
    std::vector<pollfd>& all = loop->m_fds;
    all.assign(fds, fds + count);
    all.push_back({loop->m_wakeFd, POLLIN, 0});
    const int ready = ::poll(all.data(), nfds_t(all.size()), timeoutMs);
    if (ready <= 0)
        return ready;
    for (unsigned long i = 0; i < count; ++i)
        fds[i].revents = all[i].revents;
    // libpulse must count only its own descriptors: with one of them and the wake descriptor
    // ready, 2 becomes 1.
    return ready - (all.back().revents ? 1 : 0);
}

void PulseLoop::iterate(int wakeFd, int timeoutMs) {
    m_wakeFd = wakeFd;
    // libpulse takes microseconds, so 20 ms becomes 20000; -1 stays as it is.
    if (pa_mainloop_prepare(m_loop, timeoutMs < 0 ? -1 : timeoutMs * 1000) < 0)
        return;
    pa_mainloop_poll(m_loop);
    pa_mainloop_dispatch(m_loop);
}

void PulseLoop::iterate(int wakeFd, int timeoutMs, std::chrono::steady_clock::time_point deadline) {
    // The cast cuts off fractions, so 1 ms is added to wake just after the deadline rather than
    // spin before it: 12.7 ms left gives 13. A deadline long past gives 0.
    const long long left =
        std::max<long long>(0, std::chrono::duration_cast<std::chrono::milliseconds>(
                                   deadline - std::chrono::steady_clock::now())
                                       .count() +
                                   1);
    iterate(wakeFd, timeoutMs < 0 ? int(left) : int(std::min<long long>(timeoutMs, left)));
}

} // namespace announcer
