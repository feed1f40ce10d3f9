// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "pcmoutput.h"
#include "pulsecontext.h"

#include <chrono>

struct pa_stream;

namespace announcer {

//! A stream on a PulseAudio server (or PipeWire's PulseAudio service), over
//! libpulse's asynchronous API on a main loop of its own that runs only in
//! wait(): no thread of libpulse's, and no timer while nothing plays. The
//! connection to the server is kept from one stream to the next; a stream
//! held idle is corked, so the server sees no running stream (its sink may
//! suspend, and a ducking module lowers no other program's sound).
//!
//! A server that does not answer within ConnectTimeoutMs fails the opening
//! (NoAnswer); no server at all fails it at once (NoServer).
class PulseOutput final : public PcmOutput {
public:
    static constexpr int ConnectTimeoutMs = 1500;

    //! streamName: what the server shows for the stream ("Media", "Speech").
    PulseOutput(std::string streamName, std::uint64_t bufferUsec, std::uint64_t prebufferUsec,
                AudioLog log);
    ~PulseOutput() override;

    void open(const PcmFormat& format, const std::string& sink) override;
    [[nodiscard]] Status status() override;
    [[nodiscard]] Failure failure() const override { return m_failure; }
    [[nodiscard]] std::size_t writable() override;
    std::size_t write(const void* frames, std::size_t count) override;
    void flush() override;
    std::size_t rewind(std::size_t frames) override;
    void start() override;
    [[nodiscard]] std::uint64_t latency() override;
    void refreshLatency() override;
    [[nodiscard]] bool answers() const override { return true; }
    [[nodiscard]] std::chrono::milliseconds unanswered() const override;
    void setIdle(bool idle) override;
    [[nodiscard]] bool closesWhenIdle() const override { return false; }
    void close() override;
    void wait(int wakeFd, int timeoutMs, bool wantRoom) override;
    //! Closes the stream and the connection: the next open() connects anew.
    void disconnect();

private:
    using Clock = std::chrono::steady_clock;

    void connect();
    void createStream();
    void destroyStream();
    void fail(Failure failure, const std::string& why);

    const std::string m_streamName;
    const std::uint64_t m_bufferUsec;
    const std::uint64_t m_prebufferUsec;
    const AudioLog m_log;
    PulseContext m_server;
    pa_stream* m_stream{nullptr};
    Status m_status{Status::Closed};
    Failure m_failure{Failure::None};
    PcmFormat m_format;
    std::string m_sink;
    Clock::time_point m_deadline;
    bool m_idle{true};
    bool m_timingPending{false};
    Clock::time_point m_timingAsked;
    std::int64_t m_writtenSinceFlush{0};
    std::int64_t m_seekBack{0}; //!< bytes the next write goes back by
    std::uint64_t m_latency{0};
};

} // namespace announcer
