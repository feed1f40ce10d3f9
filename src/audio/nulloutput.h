// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "pcmoutput.h"

#include <chrono>

namespace announcer {

//! An output that hears nothing and takes samples at the pace of real time,
//! as a sound card would: what plays to no output lasts as long as it would
//! have sounded.
class NullOutput final : public PcmOutput {
public:
    explicit NullOutput(std::uint64_t bufferUsec);

    void open(const PcmFormat& format, const std::string& device) override;
    [[nodiscard]] Status status() override { return m_status; }
    [[nodiscard]] Failure failure() const override { return Failure::None; }
    [[nodiscard]] std::size_t writable() override;
    std::size_t write(const void* frames, std::size_t count) override;
    void flush() override;
    std::size_t rewind(std::size_t frames) override;
    void start() override;
    [[nodiscard]] std::uint64_t latency() override;
    void setIdle(bool idle) override;
    [[nodiscard]] bool closesWhenIdle() const override { return true; }
    void close() override { m_status = Status::Closed; }
    void wait(int wakeFd, int timeoutMs, bool wantRoom) override;

private:
    using Clock = std::chrono::steady_clock;
    //! Frames played since the last flush.
    [[nodiscard]] std::int64_t played();

    std::uint64_t m_bufferUsec;
    Status m_status{Status::Closed};
    PcmFormat m_format;
    std::int64_t m_written{0};
    std::int64_t m_playedBefore{0}; //!< played before the last start
    bool m_running{false};
    bool m_idle{true};
    Clock::time_point m_started;
};

} // namespace announcer
