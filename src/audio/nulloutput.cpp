// SPDX-License-Identifier: GPL-3.0-or-later
#include "nulloutput.h"

#include <algorithm>

#include <poll.h>

namespace announcer {

// Simulates playback with a clock and frame counters and ignores the samples themselves. Writes
// raise m_written, and played() adds the time since m_started to m_playedBefore; the difference is
// what is still held. The clock stands still while idle, and both setIdle(false) and a write to a
// stream that is not idle can set it going.
NullOutput::NullOutput(std::uint64_t bufferUsec)
    : m_bufferUsec{bufferUsec} {}

void NullOutput::open(const PcmFormat& format, const std::string& /*device*/) {
    m_format = format;
    m_status = Status::Ready;
    m_idle = true;
    flush();
}

std::int64_t NullOutput::played() {
    if (!m_running)
        return m_playedBefore;
    const double seconds = std::chrono::duration<double>(Clock::now() - m_started).count();
    const auto now = m_playedBefore + std::int64_t(seconds * m_format.rate);
    // The clock runs on past the last frame, so the count is capped at what was written.
    return std::min(now, m_written);
}

std::size_t NullOutput::writable() {
    const std::int64_t held = m_written - played();
    // With 9600 frames of buffer and 4000 held, 5600 fit. write() takes any count, so more than
    // the buffer may be held, which gives 0.
    return std::size_t(std::max<std::int64_t>(0, m_format.frames(m_bufferUsec) - held));
}

std::size_t NullOutput::write(const void* /*frames*/, std::size_t count) {
    if (m_running && played() >= m_written) {
        // It ran dry: the clock starts again with these frames.
        m_playedBefore = m_written;
        m_started = Clock::now();
    }
    m_written += std::int64_t(count);
    if (!m_idle)
        start();
    return count;
}

void NullOutput::flush() {
    m_written = 0;
    m_playedBefore = 0;
    m_running = false;
}

std::size_t NullOutput::rewind(std::size_t frames) {
    const auto taken =
        std::size_t(std::clamp<std::int64_t>(m_written - played(), 0, std::int64_t(frames)));
    m_written -= std::int64_t(taken);
    return taken;
}

void NullOutput::start() {
    // Restarting a running clock would lose the time since m_started, which m_playedBefore does
    // not yet include.
    if (m_running || m_idle)
        return;
    m_running = true;
    m_started = Clock::now();
}

std::uint64_t NullOutput::latency() {
    return m_format.usec(m_written - played());
}

void NullOutput::setIdle(bool idle) {
    if (idle == m_idle)
        return;
    if (idle) {
        // Read before m_running is cleared: afterwards played() returns only the old
        // m_playedBefore.
        m_playedBefore = played();
        m_running = false;
    }
    m_idle = idle;
    if (!idle && m_written > m_playedBefore)
        start();
}

void NullOutput::wait(int wakeFd, int timeoutMs, bool wantRoom) {
    if (wantRoom && m_running) {
        // Room comes as the clock plays what is held: 5 ms at a time.
        timeoutMs = timeoutMs < 0 ? 5 : std::min(timeoutMs, 5);
    }
    pollfd wake{wakeFd, POLLIN, 0};
    ::poll(&wake, 1, timeoutMs);
}

} // namespace announcer
