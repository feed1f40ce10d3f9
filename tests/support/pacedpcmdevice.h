// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "pcmoutput.h"

#include <algorithm>
#include <atomic>
#include <chrono>

#include <poll.h>

namespace announcer {

//! A sound output without sound: it takes samples at the pace of playback,
//! `speed` times real time, and counts them, so tests see what would have
//! been heard and when, on a machine without a sound card. Mono 16-bit, as
//! speech plays.
class PacedPcmDevice final : public PcmOutput {
public:
    explicit PacedPcmDevice(double speed = 1.0)
        : m_speed{speed} {}

    void open(const PcmFormat& format, const std::string&) override {
        m_rate = format.rate;
        m_ready = true;
        m_taken = m_base = 0;
        m_start = Clock::now();
    }
    [[nodiscard]] Status status() override { return m_ready ? Status::Ready : Status::Closed; }
    [[nodiscard]] Failure failure() const override { return Failure::None; }
    [[nodiscard]] std::size_t writable() override {
        return std::size_t(std::max<long long>(0, Buffer() - (m_taken - played())));
    }
    std::size_t write(const void*, std::size_t count) override {
        if (played() >= m_taken) { // it ran dry: the clock starts again
            m_base = m_taken;
            m_start = Clock::now();
        }
        m_taken += static_cast<long long>(count);
        written += static_cast<long long>(count);
        return count;
    }
    void flush() override {
        ++flushes;
        m_taken = m_base = 0;
        m_start = Clock::now();
    }
    void start() override {}
    [[nodiscard]] std::uint64_t latency() override {
        return std::uint64_t((m_taken - played()) * 1'000'000 / std::max(1, m_rate));
    }
    void setIdle(bool) override {}
    [[nodiscard]] bool closesWhenIdle() const override { return false; }
    void close() override { m_ready = false; }
    void wait(int wakeFd, int timeoutMs, bool wantRoom) override {
        if (wantRoom)
            timeoutMs = timeoutMs < 0 ? 2 : std::min(timeoutMs, 2);
        pollfd wake{wakeFd, POLLIN, 0};
        ::poll(&wake, 1, timeoutMs);
    }

    //! Samples written so far.
    std::atomic<long long> written{0};
    std::atomic<int> flushes{0};

private:
    using Clock = std::chrono::steady_clock;
    [[nodiscard]] long long Buffer() const { return m_rate / 5; }
    [[nodiscard]] long long played() const {
        const double seconds = std::chrono::duration<double>(Clock::now() - m_start).count();
        return std::min(m_taken, m_base + static_cast<long long>(seconds * m_rate * m_speed));
    }

    double m_speed;
    int m_rate{22050};
    bool m_ready{false};
    long long m_taken{0};
    long long m_base{0};
    Clock::time_point m_start{Clock::now()};
};

} // namespace announcer
