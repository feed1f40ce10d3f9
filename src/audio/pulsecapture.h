// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "audiolog.h"
#include "pcmcapture.h"
#include "pulsecontext.h"

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

struct pa_operation;
struct pa_source_info;
struct pa_stream;

namespace announcer {

//! A recording stream from the sound server's default source (PulseAudio,
//! or PipeWire's PulseAudio service), over libpulse's asynchronous API on a
//! loop that runs only in wait(). A default source that is only a sink's
//! monitor (what a server offers when it has no microphone) counts as no
//! source: it would record what the speakers play.
//!
//! A server that does not answer within ConnectTimeoutMs fails the opening
//! (NoAnswer); no server at all fails it at once (NoServer).
class PulseCapture final : public PcmCapture {
public:
    static constexpr int ConnectTimeoutMs = 1500;

    //! streamName: what the server shows for the stream ("Recording").
    PulseCapture(std::string streamName, AudioLog log);
    ~PulseCapture() override;

    void open(const PcmFormat& format) override;
    [[nodiscard]] Status status() override;
    [[nodiscard]] Failure failure() const override { return m_failure; }
    [[nodiscard]] std::string source() const override { return m_description; }
    std::size_t read(void* frames, std::size_t count) override;
    void close() override;
    void wait(int wakeFd, int timeoutMs) override;

private:
    using Clock = std::chrono::steady_clock;
    //! How far the opening is.
    enum class Step { Connecting, AskingServer, AskingSource, Streaming };

    void connect();
    void disconnect();
    //! Cancels the question to the server under way: its answer is not heard.
    void cancelAsking();
    void askServer();
    void askSource(const char* name);
    void sourceFound(const pa_source_info& info);
    void createStream();
    void destroyStream();
    void fail(Failure failure, const std::string& why);

    const std::string m_streamName;
    const AudioLog m_log;
    PulseContext m_server;
    pa_stream* m_stream{nullptr};
    pa_operation* m_asking{nullptr};
    Status m_status{Status::Closed};
    Failure m_failure{Failure::None};
    Step m_step{Step::Connecting};
    PcmFormat m_format;
    Clock::time_point m_deadline;
    std::string m_sourceName;
    std::string m_description;
    bool m_sourceIsMonitor{false};
    //! Captured bytes a read had no room for.
    std::vector<std::uint8_t> m_pending;
};

} // namespace announcer
